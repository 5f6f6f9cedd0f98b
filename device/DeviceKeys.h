#pragma once
// The device library's key strings as text, read once from the library: identifiers, command
// names and arguments, modes and attribute keys. Controllers compare and build commands with them.

#include <KelvraDevice.h>

#include <string>

namespace KelvraDevice {

class DeviceKeys
{
public:
    // The texts, read from the library on first use and kept for the rest of the process.
    static const DeviceKeys& texts();

#define KV_DEVICE_KEY_TEXT_MEMBER(keyName, keyText) std::string keyName;
    KV_DEVICE_KEYS(KV_DEVICE_KEY_TEXT_MEMBER)
#undef KV_DEVICE_KEY_TEXT_MEMBER

private:
    DeviceKeys();
};

} // namespace KelvraDevice
