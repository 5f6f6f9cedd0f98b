/*
 * Wraps a library command handle. It builds one from a name, stores each argument as a string
 * under a key, and reads back the name, device path, arguments and receipt. Integer and float
 * arguments are formatted as text before they are stored, and the float reader parses that text
 * back. Each accessor first checks the handle with KV_REQUIRE_REF.
 */
#include "Command.h"

#include "DeviceException.h"
#include "LibraryString.h"

#include <cstdio>
#include <cstdlib>

namespace KelvraDevice {

// The created reference is adopted rather than retained, and a null result raises "NULL value". A
// command built from a name therefore always has a handle.
Command::Command(const std::string& name) : Type(KVDeviceCommandCreate(LibraryString(name).ref()), Adopt)
{
    if (isNull())
        KV_DEVICE_THROW("NULL value");
}

Command::Command(KVDeviceCommandRef ref, Ownership ownership) : Type(ref, ownership)
{
}

KVDeviceCommandRef Command::commandRef() const
{
    // ref() is read as a const pointer. The const is cast away because the library functions take
    // a non-const command reference.
    return static_cast<KVDeviceCommandRef>(const_cast<void*>(ref()));
}

void Command::setArgumentForKey(const std::string& value, const std::string& key)
{
    KV_REQUIRE_REF();
    KVDeviceCommandSetArgument(commandRef(), LibraryString(value).ref(), LibraryString(key).ref());
}

void Command::setIntArgumentForKey(int value, const std::string& key)
{
    char text[32];
    // For example, 42 is stored as "42"; 32 bytes hold any int.
    std::snprintf(text, sizeof text, "%d", value);
    setArgumentForKey(text, key);
}

void Command::setFloatArgumentForKey(float value, const std::string& key)
{
    char text[64];
    // "%f" gives six decimals, so 0.25f is stored as "0.250000". The float is widened to double,
    // as printf requires.
    std::snprintf(text, sizeof text, "%f", double(value));
    setArgumentForKey(text, key);
}

std::string Command::argumentForKey(const std::string& key) const
{
    KV_REQUIRE_REF();
    return LibraryString::text(KVDeviceCommandGetArgument(commandRef(), LibraryString(key).ref()));
}

float Command::floatAttributeForKey(const std::string& key) const
{
    // atof gives 0 for text it cannot read, so a missing argument ("") reads as 0.0f, the same as
    // a stored "0".
    return float(std::atof(argumentForKey(key).c_str()));
}

std::string Command::name() const
{
    KV_REQUIRE_REF();
    return LibraryString::text(KVDeviceCommandGetCommandName(commandRef()));
}

std::string Command::devicePath() const
{
    KV_REQUIRE_REF();
    return LibraryString::text(KVDeviceCommandGetDevicePath(commandRef()));
}

Receipt Command::receipt() const
{
    KV_REQUIRE_REF();
    KVReceiptRef receipt = KVDeviceCommandGetReceipt(commandRef());
    if (!receipt)
        KV_DEVICE_THROW("NULL value");
    // The receipt is wrapped with the default ownership, unlike the copied command in
    // CommandResponse::command(), which is adopted.
    return Receipt(receipt);
}

} // namespace KelvraDevice
