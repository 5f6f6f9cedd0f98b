#pragma once
// The library's answer to a command: the command (with its receipt), an error code (0 success)
// and, for measuring commands, the measurements.

#include "Command.h"
#include "Measurement.h"
#include "Type.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KelvraDevice {

class CommandResponse : public Type
{
public:
    CommandResponse() = default;
    explicit CommandResponse(KVDeviceCommandResponseRef ref, Ownership ownership = Retain);

    std::string devicePath() const;
    Command command() const;
    int errorCode() const;
    bool containsMeasurements() const;
    // The measurements in library order; empty when the response holds none.
    std::vector<Measurement> measurements() const;
    // Raw data that came with the response, if any.
    std::vector<uint8_t> data() const;

    KVDeviceCommandResponseRef responseRef() const { return static_cast<KVDeviceCommandResponseRef>(ref()); }
};

} // namespace KelvraDevice
