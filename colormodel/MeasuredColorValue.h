#pragma once
// The colour values of one measurement under one illumination condition (M0..M3, ambient,
// emissive), at most one per colour space, and the ambient light level when the instrument
// gave one.

#include "Color.h"

#include <QObject>

namespace KelvraDevice {
class MeasurementRep;
}

namespace KVCT {

class Patch;

class MeasuredColorValue : public QObject
{
public:
    // Illumination conditions (illuminationMode).
    enum IlluminationMode { NoMode = -1, M0 = 0, M1 = 1, M2 = 2, M3 = 3, Ambient = 5, Emissive = 6 };

    explicit MeasuredColorValue(int mode = NoMode, Patch* patch = nullptr);
    // Copies the mode, the light level and every colour value; the copy has no patch.
    MeasuredColorValue(const MeasuredColorValue& other);
    MeasuredColorValue& operator=(const MeasuredColorValue&) = delete;

    // Adds the representation's colour value (replacing one of the same colour space), or takes
    // its light level for a "LUX" representation. False, with a notice, when the colour space
    // has no value class or the representation's values are refused.
    bool setFromMeasurementRep(const KelvraDevice::MeasurementRep& rep);
    // A new value of colour space `space` (owned by the caller) from the representation's
    // values, as setFromMeasurementRep() makes it; null, with the same notices, when the space
    // has no value class or the values are refused.
    static ColorValue* colorValueOf(const KelvraDevice::MeasurementRep& rep, int space);
    // Sets `patch` and the patch of every colour value.
    void setPatch(Patch* patch);

    int illuminationMode = NoMode;
    // The colour values, owned.
    Color colors;
    // The patch the values belong to, borrowed; null by default.
    Patch* patch = nullptr;
    // The ambient light level in lux; -1.0 until the instrument gave one.
    double lux = -1.0;
};

} // namespace KVCT
