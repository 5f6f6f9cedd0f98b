#pragma once
// An instrument as the device library reports it: its state, modes and attributes, read live from
// the library, and the way to send it commands.

#include "Command.h"
#include "Receipt.h"
#include "Type.h"

#include <map>
#include <string>
#include <vector>

namespace KelvraDevice {

class Device : public Type
{
public:
    Device() = default;
    explicit Device(KVDeviceRef ref, Ownership ownership = Retain);

    // Texts; an absent library value gives "".
    std::string path() const;
    std::string name() const; // the identifier of the instrument kind
    std::string serialNumber() const;
    std::string mode() const;
    std::vector<std::string> modes() const;

    bool connected() const;
    bool available() const;
    bool enabled() const;
    bool softwareMeasurementAvailable() const;
    int calibrationStatus() const; // 1 calibrated
    // The change bits (kKVDeviceChange...) gathered since the previous read; reading clears them.
    unsigned changesSinceLastUpdate() const;

    // Every attribute whose value is a string.
    std::map<std::string, std::string> attributes() const;
    // The numeric entries of the "Features" attribute dictionary, as booleans.
    std::map<std::string, bool> features() const;
    std::string stringAttributeForKey(const std::string& key) const;
    // A number read as an integer or a string read with atoi; false (out unchanged) otherwise.
    bool intAttributeForKey(const std::string& key, int& out) const;
    int intAttributeForKey(const std::string& key) const;
    // A number read as a float or a string read with atof; 0 otherwise.
    float floatAttributeForKey(const std::string& key) const;
    std::string calibrationMatrix() const;

    // Starts the command; its response arrives through the device centre's response observers.
    Receipt sendCommand(const Command& command) const;

    KVDeviceRef deviceRef() const { return static_cast<KVDeviceRef>(ref()); }

private:
    KVTypeRef attribute(const std::string& key) const;
};

} // namespace KelvraDevice
