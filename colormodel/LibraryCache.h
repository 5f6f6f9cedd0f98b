#pragma once
// Process-wide library objects that the colour values use on every conversion and never
// change: the sRGB and D50 Lab definitions and the transforms from a device profile to sRGB.
// Each is made on first success and kept until the process ends; a failure is not kept, so
// the next call tries again and its caller reports again. GUI thread only, like the values.
// The caller never releases what these return.

#include "Tintora.h"

#include <QString>

namespace KVCT {

class LibraryCache
{
public:
    // KVCreate_sRGB_ColorSpaceDefinition(), made once.
    static KVColorSpaceDefinitionRef srgbDefinition(int* status);
    // KVCreateD502degLabColorSpaceDefinition(), made once.
    static KVColorSpaceDefinitionRef d50LabDefinition(int* status);
    // The absolute colorimetric transform from the profile at `sourcePath` to the standard
    // sRGB profile, made once per source path.
    static KVTransformRef transformToSrgb(const QString& sourcePath, int* status);
};

} // namespace KVCT
