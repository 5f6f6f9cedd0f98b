/*
 * Implements the counted handle: constructors and assignment take one count on each non-null
 * reference (Adopt takes over the caller's count instead), and deallocate, which the destructor
 * runs, gives that count back once and empties the handle.
 */
#include "Type.h"

#include "DeviceException.h"

namespace KelvraDevice {

Type::Type(KVTypeRef ref, Ownership ownership) : m_ref(ref), m_owned(ref != nullptr)
{
    if (m_ref && ownership == Retain)
        KVRetain(m_ref);
}

Type::Type(const Type& other) : m_ref(other.m_ref), m_owned(other.m_ref != nullptr)
{
    if (m_ref)
        KVRetain(m_ref);
}

Type& Type::operator=(const Type& other)
{
    if (this != &other) {
        // The new reference is retained before the old one is released, so a reference that both
        // handles share is never released down to nothing in between.
        KVTypeRef previous = m_owned ? m_ref : nullptr;
        m_ref = other.m_ref;
        m_owned = m_ref != nullptr;
        if (m_ref)
            KVRetain(m_ref);
        if (previous)
            KVRelease(previous);
    }
    return *this;
}

Type::~Type()
{
    deallocate();
}

void Type::deallocate()
{
    if (m_ref && m_owned)
        KVRelease(m_ref);
    m_ref = nullptr;
    m_owned = false;
}

bool Type::isEqualTo(const Type& other) const
{
    KVTypeRef ref = KV_REQUIRE_REF();
    return other.m_ref && KVEqual(ref, other.m_ref);
}

KVTypeRef Type::requireRef(int line, const char* function, const char* file) const
{
    if (!m_ref)
        throw DeviceException(line, function, file, "NULL KVTypeRef");
    return m_ref;
}

} // namespace KelvraDevice
