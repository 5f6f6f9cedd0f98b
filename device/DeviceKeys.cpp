/*
 * Fills each key text member from the library once, and keeps the single instance for the whole
 * process.
 */
#include "DeviceKeys.h"

#include "LibraryString.h"

namespace KelvraDevice {

DeviceKeys::DeviceKeys()
{
#define KV_DEVICE_KEY_TEXT_READ(keyName, keyText) keyName = LibraryString::text(::keyName);
    KV_DEVICE_KEYS(KV_DEVICE_KEY_TEXT_READ)
#undef KV_DEVICE_KEY_TEXT_READ
}

const DeviceKeys& DeviceKeys::texts()
{
    static const DeviceKeys* keys = new DeviceKeys;
    return *keys;
}

} // namespace KelvraDevice
