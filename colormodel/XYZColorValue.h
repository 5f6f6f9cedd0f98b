#pragma once
// A CIE XYZ colour (Y = 100 for the white). Its light mode says how it reaches the screen:
// as a surface colour through Lab (0), or as a light source against a fixed white point (1).

#include "ColorValue.h"

namespace KVCT {

class LabColorValue;

class XYZColorValue : public ColorValue
{
public:
    enum LightMode { Surface = 0, LightSource = 1 };

    XYZColorValue();
    XYZColorValue(const XYZColorValue& other);

    using ColorValue::checkColorSpace;

    // The three coordinates; -10000.0 for one the value does not have.
    double X() const;
    double Y() const;
    double Z() const;

    int lightMode() const { return m_lightMode; }
    void setLightMode(int lightMode) { m_lightMode = lightMode; }

    // Converts into `out` as Lab under the library's standard `illuminant` and `observer`.
    bool convertTo(LabColorValue& out, int illuminant, int observer);

    QString toString() const override;
    QString profilePath() const override;
    bool setDisplayRGB(int display, QColor& rgb) override;
    bool convertWithTransform(KVTransformRef transform, ColorValue& out) override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;

    // The process-wide white point of light sources: (95.0, 100.0, 108.9), light mode 1.
    static const XYZColorValue& whitePoint();

private:
    // The light-source path: this colour, emissive against the white point, as sRGB.
    bool emissiveToScreen(QColor& rgb);

    int m_lightMode = LightSource;
};

} // namespace KVCT
