#pragma once
// The abstract base of device values (RGB channels, CMYK inks with up to four extra inks):
// their conversion to sRGB and through a transform, both by way of their own ICC profile.

#include "ColorValue.h"

namespace KVCT {

class DeviceDependentColorValue : public ColorValue
{
public:
    using ColorValue::checkColorSpace;

    // Converts through the transform from profilePath() to the sRGB profile, made on the first
    // successful call for that profile and kept.
    bool convertToSrgb(RgbColorValue& out) override;
    // Runs `transform` on this value; false, without a report, when it fails.
    bool convertWithTransform(KVTransformRef transform, ColorValue& out) override;

protected:
    explicit DeviceDependentColorValue(int colorSpace);
    DeviceDependentColorValue(const DeviceDependentColorValue& other) = default;
};

} // namespace KVCT
