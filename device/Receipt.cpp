/*
 * Wraps a library receipt; a new one is created from an identifier and adopted, and identifier
 * reads its text back.
 */
#include "Receipt.h"

#include "DeviceException.h"
#include "LibraryString.h"

namespace KelvraDevice {

Receipt::Receipt(const std::string& identifier)
    : Type(KVReceiptCreate(LibraryString(identifier).ref()), Adopt)
{
    // A failed creation raises "NULL value".
    if (isNull())
        KV_DEVICE_THROW("NULL value");
}

Receipt::Receipt(KVReceiptRef ref, Ownership ownership) : Type(ref, ownership)
{
}

std::string Receipt::identifier() const
{
    auto ref = static_cast<KVReceiptRef>(KV_REQUIRE_REF());
    return LibraryString::text(KVReceiptGetIdentifier(ref));
}

} // namespace KelvraDevice
