#include "DeviceDependentColorValue.h"

#include "RgbColorValue.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("DeviceDependentColorValue"), line, text);
}

const char16_t* utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

DeviceDependentColorValue::DeviceDependentColorValue(int colorSpace)
    : ColorValue(colorSpace)
{
}

bool DeviceDependentColorValue::convertToSrgb(RgbColorValue& out)
{
    out.setCoordinates({0.0, 0.0, 0.0});
    const QString source = profilePath();
    const QString destination = ProfilesDirectory::instance()->srgbProfile();
    int status = 0;
    KVTransformRef transform =
        KVTransformCreateHandleFromTwoProfiles(utf16(source), utf16(destination), 3, &status);
    if (!transform || status != kKVStatusOk) {
        report(84, QStringLiteral("DeviceDependentColorValue::convertToSrgb(): "
                                  "KVTransformCreateHandleFromTwoProfiles() failed. Error=%1.")
                       .arg(status));
        KVTransformRelease(transform);
        return false;
    }
    KVColorRef result = KVTransformDoTransform(transform, kvUpdate(), &status);
    if (!result || status != kKVStatusOk) {
        report(94, QStringLiteral("DeviceDependentColorValue::convertToSrgb(): KVTransformDoTransform() failed. "
                                  "Error=%1.")
                       .arg(status));
        KVColorRelease(result);
        KVTransformRelease(transform);
        return false;
    }
    out.setFromColorRef(result);
    KVColorRelease(result);
    KVTransformRelease(transform);
    return true;
}

bool DeviceDependentColorValue::convertWithTransform(KVTransformRef transform, ColorValue& out)
{
    int status = 0;
    KVColorRef result = KVTransformDoTransform(transform, kvUpdate(), &status);
    if (!result || status != kKVStatusOk) {
        KVColorRelease(result);
        return false;
    }
    out.setFromColorRef(result);
    KVColorRelease(result);
    return true;
}

} // namespace KVCT
