/*
 * The six-ink value: a CMYK value built for the SixColor space. It takes its profile from the CMYK
 * + 2 entry of the shared profiles folder, and accepts only SixColor colours and the coordinates
 * that checkDeviceCoordinates allows for SixColor.
 */
#include "SixColorValue.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

namespace KVCT {

SixColorValue::SixColorValue()
    : CmykColorValue(SixColor)
{
}

QString SixColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->cmykPlus2Profile();
}

bool SixColorValue::checkColorSpace(int colorSpace) const
{
    if (colorSpace == SixColor)
        return true;
    // Error number 172 is passed to the log unchanged.
    LogStream::reportError(QStringLiteral("SixColorValue"), 172,
        QStringLiteral("SixColorValue::checkColorSpace(): KVColorRef must be 6Color (found colorspace=%1).")
            .arg(colorSpace));
    return false;
}

bool SixColorValue::checkCoordinates(const QVector<double>& coords) const
{
    return checkDeviceCoordinates(SixColor, coords);
}

} // namespace KVCT
