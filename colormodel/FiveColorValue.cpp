/*
 * Ties the five-ink device value to the CMYK + 1 profile and accepts only the FiveColor space.
 * Coordinates go through the shared device check with that space.
 */
#include "FiveColorValue.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

namespace KVCT {

FiveColorValue::FiveColorValue()
    : CmykColorValue(FiveColor)
{
}

QString FiveColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->cmykPlus1Profile();
}

bool FiveColorValue::checkColorSpace(int colorSpace) const
{
    // Any other colour space is reported with its number and refused.
    if (colorSpace == FiveColor)
        return true;
    LogStream::reportError(QStringLiteral("FiveColorValue"), 162,
        QStringLiteral("FiveColorValue::checkColorSpace(): KVColorRef must be 5Color (found colorspace=%1).")
            .arg(colorSpace));
    return false;
}

bool FiveColorValue::checkCoordinates(const QVector<double>& coords) const
{
    return checkDeviceCoordinates(FiveColor, coords);
}

} // namespace KVCT
