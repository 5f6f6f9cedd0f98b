/*
 * Holds a CIE Yxy colour. A measurement is reversed into (Y, x, y) order. The colour-space and
 * coordinate checks accept only Yxy, and only three non-negative, finite values. The screen colour
 * goes through the cached D50 Lab definition and LabColorValue's display colour. Unlike XYZ, a
 * failed screen conversion is not reported and leaves rgb as it was.
 */
#include "YxyColorValue.h"

#include "LabColorValue.h"
#include "LibraryCache.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

#include <cmath>

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("YxyColorValue"), line, text);
}

} // namespace

YxyColorValue::YxyColorValue()
    : ColorValue(Yxy)
{
    coordinates() = {0.0, 0.0, 0.0};
}

void YxyColorValue::setFromMeasurement(const KelvraDevice::MeasurementRep& rep)
{
    // A refused measurement leaves the stored coordinates as they were.
    if (!takeMeasurement(rep))
        return;
    QVector<double>& stored = coordinates();
    // Reverses the order in place: the instrument's (0.35, 0.32, 40) is stored as (40, 0.32,
    // 0.35).
    stored = {stored.at(2), stored.at(1), stored.at(0)};
}

QString YxyColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->xyzProfile();
}

bool YxyColorValue::setDisplayRGB(int display, QColor& rgb)
{
    int status = 0;
    // The cached definition is shared and is not released here.
    KVColorSpaceDefinitionRef definition = LibraryCache::d50LabDefinition(&status);
    if (!definition)
        return false;
    KVColorRef converted = KVConvertColorWithColorSpaceDefinition(kvUpdate(), definition, &status);
    // Released even when it is non-null with a bad status; rgb is not touched on this path.
    if (!converted || status != kKVStatusOk) {
        KVColorRelease(converted);
        return false;
    }
    LabColorValue lab;
    lab.setFromColorRef(converted);
    KVColorRelease(converted);
    rgb = lab.displayRGB(display);
    return true;
}

bool YxyColorValue::convertWithTransform(KVTransformRef, ColorValue&)
{
    return false;
}

bool YxyColorValue::checkColorSpace(int colorSpace) const
{
    if (colorSpace == Yxy)
        return true;
    report(355, QStringLiteral("YxyColorValue::checkColorSpace(): KVColorRef must be Yxy (found colorspace=%1).")
                    .arg(colorSpace));
    return false;
}

bool YxyColorValue::checkCoordinates(const QVector<double>& coords) const
{
    if (coords.size() != 3) {
        report(117, QStringLiteral("YxyColorValue: Expected 3 coordinates, got %1.").arg(coords.size()));
        return false;
    }
    for (double v : coords) {
        // NaN fails the comparison too. Any bad value reports all three values at once.
        if (!(v >= 0.0) || !std::isfinite(v)) {
            report(128, QStringLiteral("YxyColorValue: bad coordinate value(s) = (%1, %2, %3).")
                            .arg(coords.at(0))
                            .arg(coords.at(1))
                            .arg(coords.at(2)));
            return false;
        }
    }
    return true;
}

} // namespace KVCT
