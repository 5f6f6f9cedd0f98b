/*
 * The seven-ink value: a CMYK value built for the SevenColor space. It takes its profile from the
 * CMYK + 3 entry of the shared profiles folder, and accepts only SevenColor colours and the
 * coordinates that checkDeviceCoordinates allows for SevenColor.
 */
#include "SevenColorValue.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

namespace KVCT {

SevenColorValue::SevenColorValue()
    : CmykColorValue(SevenColor)
{
}

QString SevenColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->cmykPlus3Profile();
}

bool SevenColorValue::checkColorSpace(int colorSpace) const
{
    if (colorSpace == SevenColor)
        return true;
    // Error number 176 is passed to the log unchanged.
    LogStream::reportError(QStringLiteral("SevenColorValue"), 176,
        QStringLiteral("SevenColorValue::checkColorSpace(): KVColorRef must be 7Color (found colorspace=%1).")
            .arg(colorSpace));
    return false;
}

bool SevenColorValue::checkCoordinates(const QVector<double>& coords) const
{
    return checkDeviceCoordinates(SevenColor, coords);
}

} // namespace KVCT
