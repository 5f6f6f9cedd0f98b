/*
 * Wraps device-library strings: a created string lives as long as the object and is released in
 * the destructor, while text reads a library value back, giving "" for null or non-string refs.
 */
#include "LibraryString.h"

namespace KelvraDevice {

LibraryString::LibraryString(const std::string& text) : m_ref(KVConstStringCreateWithCString(text.c_str()))
{
}

LibraryString::~LibraryString()
{
    KVRelease(m_ref);
}

std::string LibraryString::text(KVTypeRef ref)
{
    const char* chars = isString(ref) ? KVStringGetCString(static_cast<KVStringRef>(ref)) : nullptr;
    return chars ? std::string(chars) : std::string();
}

bool LibraryString::isString(KVTypeRef ref)
{
    return ref && KVGetTypeID(ref) == KVStringGetTypeID();
}

bool LibraryString::isNumber(KVTypeRef ref)
{
    return ref && KVGetTypeID(ref) == KVNumberGetTypeID();
}

} // namespace KelvraDevice
