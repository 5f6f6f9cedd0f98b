/*
 * Converts device values to sRGB with a transform from the value's own profile to the sRGB
 * profile, taken from LibraryCache, and runs given transforms on them. Both paths first rebuild
 * the library colour from the current coordinates with kvUpdate(), then hand the result to the
 * output value through transformInto().
 */
#include "DeviceDependentColorValue.h"

#include "LibraryCache.h"
#include "RgbColorValue.h"

#include "LogStream.h"

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("DeviceDependentColorValue"), line, text);
}

} // namespace

DeviceDependentColorValue::DeviceDependentColorValue(int colorSpace)
    : ColorValue(colorSpace)
{
}

bool DeviceDependentColorValue::convertToSrgb(RgbColorValue& out)
{
    // One transform per profile for the life of the process: making one takes milliseconds.
    int status = 0;
    KVTransformRef transform = LibraryCache::transformToSrgb(profilePath(), &status);
    // When the transform cannot be made, `out` is given three zero coordinates, so a caller that
    // ignores the false still finds three coordinates in it.
    if (!transform || status != kKVStatusOk) {
        out.setCoordinates(threeZeros());
        report(84, QStringLiteral("DeviceDependentColorValue::convertToSrgb(): "
                                  "KVTransformCreateHandleFromTwoProfiles() failed. Error=%1.")
                       .arg(status));
        return false;
    }
    // On a failed transform, `out` again gets three zeros, and the library's status from
    // transformInto() goes into the report.
    if (!transformInto(transform, kvUpdate(), out, &status)) {
        out.setCoordinates(threeZeros());
        report(94, QStringLiteral("DeviceDependentColorValue::convertToSrgb(): KVTransformDoTransform() failed. "
                                  "Error=%1.")
                       .arg(status));
        return false;
    }
    return true;
}

bool DeviceDependentColorValue::convertWithTransform(KVTransformRef transform, ColorValue& out)
{
    return transformInto(transform, kvUpdate(), out);
}

} // namespace KVCT
