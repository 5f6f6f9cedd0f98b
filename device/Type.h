#pragma once
// The base of the device layer's value handles: one counted device-library reference. Every
// handle that holds a reference keeps one count on it and gives it back when it is destroyed,
// reassigned or deallocated.

#include <KelvraDevice.h>

namespace KelvraDevice {

class Type
{
public:
    // Retain: the handle takes a count of its own. Adopt: it takes over the count the caller holds
    // (for references that a Create or Copy call returned).
    enum Ownership { Retain, Adopt };

    Type() = default;
    explicit Type(KVTypeRef ref, Ownership ownership = Retain);
    Type(const Type& other);
    Type& operator=(const Type& other);
    virtual ~Type();

    // Gives the count back; the handle is empty afterwards.
    void deallocate();
    // Library equality of the two references; raises "NULL KVTypeRef" when this handle is empty.
    bool isEqualTo(const Type& other) const;
    // The raw reference (null when empty); the handle keeps its count.
    KVTypeRef ref() const { return m_ref; }
    bool isNull() const { return m_ref == nullptr; }
    // Whether the handle holds a count on its reference.
    bool ownsReference() const { return m_owned; }

protected:
    // The reference, or a DeviceException "NULL KVTypeRef" located at the caller.
    KVTypeRef requireRef(int line, const char* function, const char* file) const;

private:
    KVTypeRef m_ref = nullptr;
    bool m_owned = false;
};

} // namespace KelvraDevice

// The handle's reference inside a member function, or the exception located there.
#define KV_REQUIRE_REF() requireRef(__LINE__, __PRETTY_FUNCTION__, __FILE__)
