#pragma once
// A CIELAB colour (L*, a*, b*) under a library illuminant and observer (D50, 2 degrees by
// default). Reaches the screen through the Lab profile; the value through which spectral,
// XYZ, Yxy and LCh values are shown.

#include "ColorValue.h"

namespace KVCT {

class LabColorValue : public ColorValue
{
public:
    LabColorValue();
    LabColorValue(const LabColorValue& other);

    using ColorValue::checkColorSpace;

    // The three coordinates; -10000.0 for one the value does not have.
    double L() const;
    double a() const;
    double b() const;

    // The library's illuminant and observer numbers under which the value is meant.
    int illuminant() const { return m_illuminant; }
    int observer() const { return m_observer; }
    void setIlluminant(int illuminant) { m_illuminant = illuminant; }
    void setObserver(int observer) { m_observer = observer; }

    // As ColorValue::setFromColorRef(); a Lab colour also resets illuminant and observer to
    // D50 (1) and 2 degrees (0).
    void setFromColorRef(KVColorRef ref);

    QString toString() const override;
    QString profilePath() const override;
    bool convertWithTransform(KVTransformRef transform, ColorValue& out) override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;

private:
    int m_illuminant = 1;
    int m_observer = 0;
};

} // namespace KVCT
