/*
 * Keeps LCh coordinates and reaches transforms through Lab. toLab() builds the Lab form, and the
 * library colour of that form is what gets transformed. Coordinates are checked against fixed
 * ranges for lightness, chroma and hue.
 */
#include "LchColorValue.h"

#include "LabColorValue.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

#include <cmath>

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("LchColorValue"), line, text);
}

constexpr double kPi = 3.14159265358979323846;

} // namespace

LchColorValue::LchColorValue()
    : ColorValue(LCh)
{
}

bool LchColorValue::toLab(LabColorValue& out) const
{
    const QVector<double>& lch = coordinates();
    // A missing coordinate reads as -10000.0. A value without coordinates therefore gives an L* of
    // -10000, which the Lab value refuses, leaving `out` unchanged.
    const auto at = [&lch](int i) { return i < lch.size() ? lch.at(i) : -10000.0; };
    // Degrees to radians. With h = 90, a* comes out as 0 (up to rounding) and b* as C, so (50, 20,
    // 90) becomes about (50, 0, 20).
    const double hue = at(2) * kPi / 180.0;
    out.setCoordinates({at(0), at(1) * std::cos(hue), at(1) * std::sin(hue)});
    return true;
}

QString LchColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->labProfile();
}

bool LchColorValue::convertWithTransform(KVTransformRef transform, ColorValue& out)
{
    // The Lab value is local, and its library colour lives only until the Lab value is destroyed.
    // The transform has to finish within this call.
    LabColorValue lab;
    toLab(lab);
    return transformInto(transform, lab.kvUpdate(), out);
}

bool LchColorValue::checkColorSpace(int colorSpace) const
{
    if (colorSpace == LCh)
        return true;
    report(247, QStringLiteral("LchColorValue::checkColorSpace(): KVColorRef must be LCh (found colorspace=%1).")
                    .arg(colorSpace));
    return false;
}

bool LchColorValue::checkCoordinates(const QVector<double>& coords) const
{
    if (coords.size() != 3) {
        report(113, QStringLiteral("LchColorValue: Expected 3 coordinates, got %1.").arg(coords.size()));
        return false;
    }
    // L* and C* must lie in 0 to 100 and h in 0 to 360, ends included. For example, (50, 120, 30)
    // is refused. A NaN anywhere fails every comparison and is refused too.
    const bool inRange = coords.at(0) >= 0.0 && coords.at(0) <= 100.0 && coords.at(1) >= 0.0
        && coords.at(1) <= 100.0 && coords.at(2) >= 0.0 && coords.at(2) <= 360.0;
    if (!inRange) {
        report(124, QStringLiteral("LchColorValue: bad coordinate value(s) = (%1, %2, %3).")
                        .arg(coords.at(0))
                        .arg(coords.at(1))
                        .arg(coords.at(2)));
        return false;
    }
    return true;
}

} // namespace KVCT
