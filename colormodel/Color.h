#pragma once
// The colour values of one colour, at most one per colour space, owned by the list: deleted
// when replaced, cleared or destroyed, and cloned when the list is copied.

#include "ColorValue.h"
#include "OwningVector.h"

namespace KVCT {

class Patch;

struct ColorValueCloning
{
    // ColorValue::factory(value): null (reported) for a value the factory cannot copy.
    static ColorValue* clone(const ColorValue& value);
};

class Color : public OwningVector<ColorValue, ColorValueCloning>
{
public:
    // The first value of `colorSpace` into `out`; false (out unchanged) when there is none.
    bool find(int colorSpace, ColorValue** out) const;
    // Takes `value` over: replaces (and deletes) the value of the same colour space in place,
    // or appends it. False for null.
    bool add(ColorValue* value);
    // Sets the patch of every value.
    void setPatch(Patch* patch);
};

} // namespace KVCT
