/*
 * Keeps a patch's measured colours: lookup by condition goes to the list, and a replacement list
 * is cloned in and attached to this patch.
 */
#include "Patch.h"

#include "MeasuredColorValue.h"

namespace KVCT {

bool Patch::measuredColorValue(int mode, MeasuredColorValue** out) const
{
    return measuredColor.find(mode, out);
}

bool Patch::setMeasuredColor(const MeasuredColor& measured)
{
    if (&measured == &measuredColor)
        return true;
    measuredColor.clear();
    measuredColor = measured;
    // The clones have no patch, so each one is pointed at this patch.
    for (MeasuredColorValue* value : measuredColor)
        value->setPatch(this);
    return true;
}

} // namespace KVCT
