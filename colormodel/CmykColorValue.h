#pragma once
// A CMYK device value: cyan, magenta, yellow and black in percent (0 to 100), described by the
// CMYK profile. Also the base of the values with one to four extra inks, which share its ink
// check and its text.

#include "DeviceDependentColorValue.h"

namespace KVCT {

class CmykColorValue : public DeviceDependentColorValue
{
public:
    CmykColorValue();
    // The CMYK form of a screen colour, each ink in percent.
    explicit CmykColorValue(const QColor& color);
    // Copies the value; the screen colour is not copied.
    CmykColorValue(const CmykColorValue& other);

    using ColorValue::checkColorSpace;

    // A screen colour kept beside the ink values; invalid until set, never copied.
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    // The shared ink check of `colorSpace` (9, or 13 to 16 with extra inks): the library's
    // coordinate count for the space, and every ink from 0 to 100. Failures are reported.
    static bool checkDeviceCoordinates(int colorSpace, const QVector<double>& coords);

    // "CMYK = { C M Y K }"; the extra inks are not shown.
    QString toString() const override;
    // Every ink above -0.01 and below 0.01 (true for no inks).
    bool isWhite() const override;
    QString profilePath() const override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;

protected:
    explicit CmykColorValue(int colorSpace);

private:
    QColor m_color;
};

} // namespace KVCT
