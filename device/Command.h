#pragma once
// A command for an instrument: a name and string arguments. Sending it (Device::sendCommand) gives
// it the device path and a receipt; the result arrives later as a CommandResponse.

#include "Receipt.h"
#include "Type.h"

#include <string>

namespace KelvraDevice {

class Command : public Type
{
public:
    Command() = default;
    // A new command with that name.
    explicit Command(const std::string& name);
    explicit Command(KVDeviceCommandRef ref, Ownership ownership = Retain);

    void setArgumentForKey(const std::string& value, const std::string& key);
    void setIntArgumentForKey(int value, const std::string& key);     // "%d"
    void setFloatArgumentForKey(float value, const std::string& key); // "%f"
    // The argument, or "" when there is none.
    std::string argumentForKey(const std::string& key) const;
    // The argument read with atof.
    float floatAttributeForKey(const std::string& key) const;

    std::string name() const;
    std::string devicePath() const; // "" until sent
    Receipt receipt() const;        // raises "NULL value" until sent

    KVDeviceCommandRef commandRef() const;
};

} // namespace KelvraDevice
