/*
 * Reads a device handle's properties and attributes into standard C++ types, and sends commands to
 * the device. The per-key getters go through attribute(); the typed ones accept a number or a
 * string and fall back to zero. modes() and attributes() copy library collections entry by entry
 * and raise "NULL value" when the collection is null. features() instead returns an empty map.
 * sendCommand returns the library's receipt, adopted.
 */
#include "Device.h"

#include "DeviceException.h"
#include "LibraryString.h"

#include <cstdlib>

namespace KelvraDevice {

Device::Device(KVDeviceRef ref, Ownership ownership) : Type(ref, ownership)
{
}

std::string Device::path() const
{
    KV_REQUIRE_REF();
    return LibraryString::text(KVDeviceGetPath(deviceRef()));
}

std::string Device::name() const
{
    KV_REQUIRE_REF();
    return LibraryString::text(KVDeviceGetName(deviceRef()));
}

std::string Device::serialNumber() const
{
    KV_REQUIRE_REF();
    return LibraryString::text(KVDeviceGetSerialNumber(deviceRef()));
}

std::string Device::mode() const
{
    KV_REQUIRE_REF();
    return LibraryString::text(KVDeviceGetMode(deviceRef()));
}

std::vector<std::string> Device::modes() const
{
    KV_REQUIRE_REF();
    // A null mode list raises "NULL value". Otherwise each entry is turned into text, in library
    // order.
    KVArrayRef modes = KVDeviceGetModes(deviceRef());
    if (!modes)
        KV_DEVICE_THROW("NULL value");
    std::vector<std::string> result;
    for (size_t i = 0; i < KVArrayGetCount(modes); ++i)
        result.push_back(LibraryString::text(KVArrayGetValueAtIndex(modes, i)));
    return result;
}

bool Device::connected() const
{
    KV_REQUIRE_REF();
    return KVDeviceIsConnected(deviceRef());
}

bool Device::available() const
{
    KV_REQUIRE_REF();
    return KVDeviceIsAvailable(deviceRef());
}

bool Device::enabled() const
{
    KV_REQUIRE_REF();
    return KVDeviceIsEnabled(deviceRef());
}

bool Device::softwareMeasurementAvailable() const
{
    KV_REQUIRE_REF();
    return KVDeviceIsSoftwareMeasurementAvailable(deviceRef());
}

int Device::calibrationStatus() const
{
    KV_REQUIRE_REF();
    return KVDeviceGetCalibrationStatus(deviceRef());
}

unsigned Device::changesSinceLastUpdate() const
{
    KV_REQUIRE_REF();
    return KVDeviceGetChanges(deviceRef());
}

std::map<std::string, std::string> Device::attributes() const
{
    KV_REQUIRE_REF();
    KVDictionaryRef attributes = KVDeviceGetAttributes(deviceRef());
    if (!attributes)
        KV_DEVICE_THROW("NULL value");
    std::map<std::string, std::string> result;
    for (size_t i = 0; i < KVDictionaryGetCount(attributes); ++i) {
        KVTypeRef value = KVDictionaryGetValueAtIndex(attributes, i);
        // Only entries whose value is a string are kept, so the map can have fewer entries than
        // the dictionary.
        if (LibraryString::isString(value))
            result[LibraryString::text(KVDictionaryGetKeyAtIndex(attributes, i))] = LibraryString::text(value);
    }
    return result;
}

std::map<std::string, bool> Device::features() const
{
    KVTypeRef features = attribute("Features");
    std::map<std::string, bool> result;
    // A missing "Features" attribute, or one that isn't a dictionary, gives an empty map rather
    // than an error.
    if (!features || KVGetTypeID(features) != KVDictionaryGetTypeID())
        return result;
    auto dictionary = static_cast<KVDictionaryRef>(features);
    for (size_t i = 0; i < KVDictionaryGetCount(dictionary); ++i) {
        KVTypeRef value = KVDictionaryGetValueAtIndex(dictionary, i);
        // Numeric entries become flags: 1 or 0.5 gives true, and 0 gives false. Entries that
        // aren't numbers are skipped.
        if (LibraryString::isNumber(value))
            result[LibraryString::text(KVDictionaryGetKeyAtIndex(dictionary, i))] =
                KVNumberGetDouble(static_cast<KVNumberRef>(value)) != 0.0;
    }
    return result;
}

KVTypeRef Device::attribute(const std::string& key) const
{
    // Every per-key getter passes through here, so this one check covers them all.
    KV_REQUIRE_REF();
    return KVDeviceGetAttributeForKey(deviceRef(), LibraryString(key).ref());
}

std::string Device::stringAttributeForKey(const std::string& key) const
{
    return LibraryString::text(attribute(key));
}

bool Device::intAttributeForKey(const std::string& key, int& out) const
{
    KVTypeRef value = attribute(key);
    if (LibraryString::isNumber(value)) {
        // A number is read through the integer getter. A string is parsed with atoi, so "12px"
        // gives 12 and "abc" gives 0; both cases return true. Any other value, or none, returns
        // false and leaves out untouched.
        out = int(KVNumberGetInteger(static_cast<KVNumberRef>(value)));
        return true;
    }
    if (LibraryString::isString(value)) {
        out = std::atoi(LibraryString::text(value).c_str());
        return true;
    }
    return false;
}

int Device::intAttributeForKey(const std::string& key) const
{
    // This defaults to 0, so a missing key and a stored 0 look the same. Use the two-argument form
    // to tell them apart.
    int value = 0;
    intAttributeForKey(key, value);
    return value;
}

float Device::floatAttributeForKey(const std::string& key) const
{
    // The rules match the int reader: a number is read as a double and narrowed to float, a string
    // goes through atof, and anything else gives 0.0f.
    KVTypeRef value = attribute(key);
    if (LibraryString::isNumber(value))
        return float(KVNumberGetDouble(static_cast<KVNumberRef>(value)));
    if (LibraryString::isString(value))
        return float(std::atof(LibraryString::text(value).c_str()));
    return 0.0f;
}

std::string Device::calibrationMatrix() const
{
    return stringAttributeForKey("CalibrationMatrixToken");
}

Receipt Device::sendCommand(const Command& command) const
{
    KV_REQUIRE_REF();
    // A null command raises "NULL KVTypeRef" before the library is called. A null receipt after
    // sending raises "NULL value".
    if (command.isNull())
        KV_DEVICE_THROW("NULL KVTypeRef");
    KVReceiptRef receipt = KVDeviceSendCommand(deviceRef(), command.commandRef());
    if (!receipt)
        KV_DEVICE_THROW("NULL value");
    return Receipt(receipt, Adopt);
}

} // namespace KelvraDevice
