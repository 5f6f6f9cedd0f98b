/*
 * The RGB value class. Its checks accept only the RGB space and exactly three channels within
 * 0..255, reporting what they found otherwise. Conversion to sRGB is a plain copy, with the screen
 * colour copied alongside.
 */
#include "RgbColorValue.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

#include <cmath>

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("RgbColorValue"), line, text);
}

} // namespace

RgbColorValue::RgbColorValue()
    : DeviceDependentColorValue(RGB)
{
}

RgbColorValue::RgbColorValue(const RgbColorValue& other)
    : DeviceDependentColorValue(other)
    , m_color(other.m_color)
{
}

bool RgbColorValue::isWhite() const
{
    for (double v : coordinates()) {
        // Compares whole hundredths. For example, 255.004 gives 25500.4, which truncates to 25500
        // and counts as white; 254.999 gives 25499 and 255.01 gives 25501, and neither counts.
        if (std::trunc(v * 100.0) != 25500.0)
            return false;
    }
    return true;
}

bool RgbColorValue::convertToSrgb(RgbColorValue& out)
{
    out.assignFrom(*this);
    // The screen colour sits outside the coordinates, so it is copied apart from assignFrom.
    out.m_color = m_color;
    return true;
}

QString RgbColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->srgbProfile();
}

bool RgbColorValue::checkColorSpace(int colorSpace) const
{
    if (colorSpace == RGB)
        return true;
    report(270, QStringLiteral("RgbColorValue::checkColorSpace(): KVColorRef must be RGB (found colorspace=%1).")
                    .arg(colorSpace));
    return false;
}

bool RgbColorValue::checkCoordinates(const QVector<double>& coords) const
{
    if (coords.size() != 3) {
        report(193, QStringLiteral("RgbColorValue: Expected 3 coordinates, got %1.").arg(coords.size()));
        return false;
    }
    for (double v : coords) {
        // Written as a negated range test, so a NaN channel is refused too.
        if (!(v >= 0.0 && v <= 255.0)) {
            // Exactly three coordinates are known at this point, so the first three can be
            // printed.
            report(204, QStringLiteral("RgbColorValue: bad coordinate value(s) = (%1, %2, %3).")
                            .arg(coords.at(0))
                            .arg(coords.at(1))
                            .arg(coords.at(2)));
            return false;
        }
    }
    return true;
}

} // namespace KVCT
