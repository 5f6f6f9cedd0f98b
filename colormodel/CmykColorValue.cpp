/*
 * CMYK ink values in percent. checkDeviceCoordinates is the single range and count check:
 * checkCoordinates calls it with CMYK, and it takes any colour space so that extra-ink subclasses
 * share it. Failures are logged through report rather than thrown. The profile comes from
 * ProfilesDirectory.
 */
#include "CmykColorValue.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

#include <cmath>

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("CmykColorValue"), line, text);
}

} // namespace

CmykColorValue::CmykColorValue()
    : DeviceDependentColorValue(CMYK)
{
}

// Used by extra-ink subclasses, which pass their own colour space.
CmykColorValue::CmykColorValue(int colorSpace)
    : DeviceDependentColorValue(colorSpace)
{
}

CmykColorValue::CmykColorValue(const QColor& color)
    : DeviceDependentColorValue(CMYK)
{
    // QColor's ink fractions from 0 to 1 become percent. A failed check is reported, but the value
    // is kept.
    coordinates() = {color.cyanF() * 100.0, color.magentaF() * 100.0, color.yellowF() * 100.0,
                     color.blackF() * 100.0};
    checkCoordinates(coordinates());
}

CmykColorValue::CmykColorValue(const CmykColorValue& other)
    : DeviceDependentColorValue(other)
{
}

bool CmykColorValue::checkDeviceCoordinates(int colorSpace, const QVector<double>& coords)
{
    int status = 0;
    // The expected count comes from the library, so the same check covers four to eight inks.
    const int expected = KVColorSpaceCoordinateCount(colorSpace, &status);
    if (status != kKVStatusOk || expected < 0) {
        report(263, QStringLiteral("Colorspace %1 not supported.").arg(colorSpace));
        return false;
    }
    if (coords.size() != expected) {
        report(263, QStringLiteral("Expected %1 coordinates, got %2.").arg(expected).arg(coords.size()));
        return false;
    }
    for (int i = 0; i < coords.size(); ++i) {
        const double v = coords.at(i);
        // Written as a negated range test so that NaN, which fails every comparison, is also
        // rejected.
        if (!(v >= 0.0 && v <= 100.0)) { // also NaN
            QString values;
            for (double each : coords)
                values += QString::number(each, 'g', 3) + QLatin1Char(' ');
            report(263, QStringLiteral("Bad CMYK value in coordinate %1 of %2: (%3).")
                            .arg(i + 1)
                            .arg(coords.size())
                            .arg(values.trimmed()));
            return false;
        }
    }
    return true;
}

QString CmykColorValue::toString() const
{
    const QVector<double>& inks = coordinates();
    // A missing ink prints as -10000, so a short value is easy to spot in the text.
    const auto at = [&inks](int i) { return i < inks.size() ? inks.at(i) : -10000.0; };
    return QStringLiteral("CMYK = { %1 %2 %3 %4 }").arg(at(0)).arg(at(1)).arg(at(2)).arg(at(3));
}

bool CmykColorValue::isWhite() const
{
    for (double v : coordinates()) {
        // Truncating hundredths lets any value strictly between -0.01 and 0.01 count as zero. For
        // example, 0.009 becomes 0.9, truncated to 0, so it is white; 0.01 becomes 1, so it is
        // not.
        if (std::trunc(v * 100.0) != 0.0)
            return false;
    }
    return true;
}

QString CmykColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->cmykProfile();
}

bool CmykColorValue::checkColorSpace(int colorSpace) const
{
    if (colorSpace == CMYK)
        return true;
    report(317, QStringLiteral("CmykColorValue::checkColorSpace(): KVColorRef must be CMYK (found colorspace=%1).")
                    .arg(colorSpace));
    return false;
}

bool CmykColorValue::checkCoordinates(const QVector<double>& coords) const
{
    return checkDeviceCoordinates(CMYK, coords);
}

} // namespace KVCT
