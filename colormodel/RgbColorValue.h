#pragma once
// An RGB device value: R, G, B from 0 to 255, described by the sRGB profile. Every screen
// colour and every conversion to sRGB arrives in one of these.

#include "DeviceDependentColorValue.h"

namespace KVCT {

class RgbColorValue : public DeviceDependentColorValue
{
public:
    RgbColorValue();
    RgbColorValue(const RgbColorValue& other);

    using ColorValue::checkColorSpace;

    // The value as a screen colour, kept beside the coordinates; invalid until set.
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    // All channels at least 255 and below 255.01 (true for no channels).
    bool isWhite() const override;
    // `out` becomes a copy of this value.
    bool convertToSrgb(RgbColorValue& out) override;
    QString profilePath() const override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;

private:
    QColor m_color;
};

} // namespace KVCT
