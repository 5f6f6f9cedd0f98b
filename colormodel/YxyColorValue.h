#pragma once
// A CIE Yxy colour (Y, x, y). Instruments give it as y, x, Y; it reaches the screen through
// Lab under D50, 2 degrees.

#include "ColorValue.h"

namespace KVCT {

class YxyColorValue : public ColorValue
{
public:
    YxyColorValue();
    YxyColorValue(const YxyColorValue& other) = default;

    using ColorValue::checkColorSpace;

    // Stores the instrument's (y, x, Y) as (Y, x, y).
    void setFromMeasurement(const KelvraDevice::MeasurementRep& rep) override;
    QString profilePath() const override;
    bool setDisplayRGB(int display, QColor& rgb) override;
    bool convertWithTransform(KVTransformRef transform, ColorValue& out) override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;
};

} // namespace KVCT
