/*
 * Keeps CIELAB coordinates together with a library illuminant and observer, checks them, and hands
 * Lab values to transforms after rebuilding the library colour. The accessors fall back to
 * -10000.0 for a coordinate the value lacks. Illuminant and observer are copied with the value and
 * reset when it is loaded from a Lab library colour.
 */
#include "LabColorValue.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

#include <cmath>

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("LabColorValue"), line, text);
}

} // namespace

LabColorValue::LabColorValue()
    : ColorValue(Lab)
{
    // Unlike an LCh value, a default Lab value has coordinates at once: black, (0, 0, 0).
    coordinates() = {0.0, 0.0, 0.0};
}

LabColorValue::LabColorValue(const LabColorValue& other)
    : ColorValue(other)
    , m_illuminant(other.m_illuminant)
    , m_observer(other.m_observer)
{
}

double LabColorValue::L() const
{
    return coordinates().size() > 0 ? coordinates().at(0) : -10000.0;
}

double LabColorValue::a() const
{
    return coordinates().size() > 1 ? coordinates().at(1) : -10000.0;
}

double LabColorValue::b() const
{
    return coordinates().size() > 2 ? coordinates().at(2) : -10000.0;
}

void LabColorValue::setFromColorRef(KVColorRef ref)
{
    setColorRef(ref);
    // The reset happens only when the library colour is Lab. checkColorSpace(ref) also passes a
    // null ref, so clearing the colour resets the illuminant and observer as well.
    if (checkColorSpace(ref)) {
        m_illuminant = 1;
        m_observer = 0;
    }
}

QString LabColorValue::toString() const
{
    return QStringLiteral("L : %1\t a : %2\t b : %3\n").arg(L()).arg(a()).arg(b());
}

QString LabColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->labProfile();
}

bool LabColorValue::convertWithTransform(KVTransformRef transform, ColorValue& out)
{
    return transformInto(transform, kvUpdate(), out);
}

bool LabColorValue::checkColorSpace(int colorSpace) const
{
    if (colorSpace == Lab)
        return true;
    report(148, QStringLiteral("LabColorValue::checkColorSpace(): KVColorRef must be Lab (found colorspace=%1).")
                    .arg(colorSpace));
    return false;
}

bool LabColorValue::checkCoordinates(const QVector<double>& coords) const
{
    if (coords.size() != 3) {
        report(205, QStringLiteral("LabColorValue: Expected 3 coordinates, got %1.").arg(coords.size()));
        return false;
    }
    // L* from 0 up, a* and b* free; none of them NaN or infinite.
    if (!(coords.at(0) >= 0.0) || !std::isfinite(coords.at(0)) || !std::isfinite(coords.at(1))
        || !std::isfinite(coords.at(2))) {
        report(219, QStringLiteral("LabColorValue: bad coordinate value(s) = (%1, %2, %3).")
                        .arg(coords.at(0))
                        .arg(coords.at(1))
                        .arg(coords.at(2)));
        return false;
    }
    return true;
}

} // namespace KVCT
