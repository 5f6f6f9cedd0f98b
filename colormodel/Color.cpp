#include "Color.h"

#include "ColorValue.h"

namespace KVCT {

// Cloning goes through the factory, so the copy is of the same concrete class as the original.
ColorValue* ColorValueCloning::clone(const ColorValue& value)
{
    return ColorValue::factory(value);
}

bool Color::find(int colorSpace, ColorValue** out) const
{
    for (ColorValue* value : *this) {
        if (value && value->colorSpace() == colorSpace) {
            if (out)
                *out = value;
            return true;
        }
    }
    return false;
}

// A value of an existing colour space takes that slot in place, keeping the list's order. The
// pointer comparison stops re-adding a held value from deleting it.
bool Color::add(ColorValue* value)
{
    if (!value)
        return false;
    for (ColorValue*& held : *this) {
        if (held && held->colorSpace() == value->colorSpace()) {
            if (held != value)
                delete held;
            held = value;
            return true;
        }
    }
    append(value);
    return true;
}

void Color::setPatch(Patch* patch)
{
    for (ColorValue* value : *this) {
        if (value)
            value->setPatch(patch);
    }
}

} // namespace KVCT
