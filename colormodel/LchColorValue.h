#pragma once
// A CIE LCh colour (L*, C*, h in degrees), the polar form of Lab. It has no coordinates until
// it is given some, and it reaches the screen and device spaces through Lab.

#include "ColorValue.h"

namespace KVCT {

class LabColorValue;

class LchColorValue : public ColorValue
{
public:
    LchColorValue();
    LchColorValue(const LchColorValue& other) = default;

    using ColorValue::checkColorSpace;

    // Gives `out` the Lab form (L, C cos h, C sin h) through its setCoordinates(); a missing
    // coordinate counts as -10000.0. True even when `out` refuses the coordinates.
    bool toLab(LabColorValue& out) const;

    QString profilePath() const override;
    bool convertWithTransform(KVTransformRef transform, ColorValue& out) override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;
};

} // namespace KVCT
