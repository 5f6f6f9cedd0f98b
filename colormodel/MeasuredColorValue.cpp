/*
 * Builds the colour values of one illumination condition from instrument representations.
 * setFromMeasurementRep maps the representation's space name and stores a LUX representation as
 * the light level. Any other name goes through colorValueOf, which makes a value with the factory
 * and fills it from the representation.
 */
#include "MeasuredColorValue.h"

#include "ColorSpace.h"
#include "ColorValue.h"

#include "DeviceKeys.h"
#include "MeasurementRep.h"

#include "LogStream.h"

namespace KVCT {

MeasuredColorValue::MeasuredColorValue(int mode, Patch* patch)
    : illuminationMode(mode)
    , patch(patch)
{
}

// The QObject base is not copied and the patch is left null. Patch::setMeasuredColor re-attaches
// copies through setPatch.
MeasuredColorValue::MeasuredColorValue(const MeasuredColorValue& other)
    : QObject()
    , illuminationMode(other.illuminationMode)
    , colors(other.colors)
    , lux(other.lux)
{
}

bool MeasuredColorValue::setFromMeasurementRep(const KelvraDevice::MeasurementRep& rep)
{
    const std::string name = rep.colorSpace();
    int space = None;
    if (!colorSpaceOfDeviceName(name, &space)) {
        if (name == KelvraDevice::DeviceKeys::texts().kKVDeviceColorSpaceLux) {
            const std::vector<double> values = rep.values();
            if (values.empty()) {
                LogStream::reportMessage(QStringLiteral("Unable to create color value from KelvraDevice::Measurement"));
                return false;
            }
            // Only the first value is taken as the light level; any others are ignored.
            lux = values.front();
            return true;
        }
        // Reset because the lookup may have written to `space`, so the factory below is asked for
        // None whatever the failed lookup left.
        space = None;
    }
    ColorValue* value = colorValueOf(rep, space);
    if (!value)
        return false;
    // The value gets this element's patch before it is added. colors.add replaces a value of the
    // same colour space.
    value->setPatch(patch);
    colors.add(value);
    return true;
}

ColorValue* MeasuredColorValue::colorValueOf(const KelvraDevice::MeasurementRep& rep, int space)
{
    ColorValue* value = ColorValue::factory(space);
    if (!value) {
        LogStream::reportMessage(QStringLiteral("Unable to create color value from colorspace [%1]").arg(space));
        return nullptr;
    }
    // A new Lab or XYZ value starts at 0, 0, 0: start empty, so that refused values are not
    // mistaken for a measured black.
    value->coordinates().clear();
    value->setFromMeasurement(rep);
    // No coordinates after setFromMeasurement means the values were refused, and the half-made
    // value is deleted.
    if (!value->hasCoordinates()) {
        LogStream::reportMessage(QStringLiteral("Unable to create color value from KelvraDevice::Measurement"));
        delete value;
        return nullptr;
    }
    return value;
}

void MeasuredColorValue::setPatch(Patch* newPatch)
{
    patch = newPatch;
    // The colour values are updated too, so library colours built from them carry the same patch's
    // location.
    colors.setPatch(newPatch);
}

} // namespace KVCT
