/*
 * Ties the eight-ink device value to the CMYK + 4 profile and accepts only the EightColor space.
 * Coordinates go through the shared device check with that space.
 */
#include "EightColorValue.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

namespace KVCT {

EightColorValue::EightColorValue()
    : CmykColorValue(EightColor)
{
}

QString EightColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->cmykPlus4Profile();
}

bool EightColorValue::checkColorSpace(int colorSpace) const
{
    // Any other colour space is reported with its number and refused.
    if (colorSpace == EightColor)
        return true;
    LogStream::reportError(QStringLiteral("EightColorValue"), 183,
        QStringLiteral("EightColorValue::checkColorSpace(): KVColorRef must be 8Color (found colorspace=%1).")
            .arg(colorSpace));
    return false;
}

bool EightColorValue::checkCoordinates(const QVector<double>& coords) const
{
    return checkDeviceCoordinates(EightColor, coords);
}

} // namespace KVCT
