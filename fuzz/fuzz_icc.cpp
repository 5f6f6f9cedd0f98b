// An ICC profile as the colour picker and `colortool profile` take it: opened, its header
// facts and printer parameters read, and the transforms between Lab and it created and used.

#include "FuzzInput.h"
#include "PrinterParameters.h"
#include "Tintora.h"

#include <lcms2.h>

#include <cstdlib>
#include <string>

namespace {

std::u16string utf16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

// A Lab profile in memory for the whole run, as the host keeps one.
const std::u16string& labProfile()
{
    static const std::u16string path = [] {
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        cmsUInt32Number size = 0;
        cmsSaveProfileToMem(lab, nullptr, &size);
        std::string bytes(size, '\0');
        cmsSaveProfileToMem(lab, &bytes[0], &size);
        cmsCloseProfile(lab);
        static FuzzInput file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        return utf16(file.path());
    }();
    return path;
}

void transform(const char16_t* from, const char16_t* to, const double* values, int count)
{
    int status = 0;
    KVTransformRef t = KVTransformCreateHandleFromTwoProfiles(from, to, 1, &status);
    if (!t)
        return;
    const int space = KVTransformGetSourceColorSpace(t, &status);
    KVColorRef in = KVColorCreate(values, count, space, 0, &status);
    KVColorRelease(KVTransformDoTransform(t, in, &status));
    KVColorRelease(in);
    KVTransformRelease(t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput file(data, size);
    if (!file.isValid())
        return 0;
    const std::u16string path = utf16(file.path());
    int status = 0;
    KVUniStringRef name = KVUniStringCreate(path.c_str(), -1, &status);
    KVProfileRef profile = KVProfileFromPathCreate(name, &status);
    if (!profile) {
        char tag[5];
        unsigned long long needed = 0, length = 0;
        KVProfileGetTruncation(name, tag, &needed, &length, &status);
        if (status == kKVStatusOk && needed <= length)
            std::abort(); // a cut-short profile needs more than it has
        KVUniStringRelease(name);
        return 0;
    }
    KVUniStringRelease(name);
    char deviceClass[5];
    KVProfileGetDeviceClass(profile, deviceClass, &status);
    const int space = KVProfileGetColorSpace(profile, &status);
    KVUniStringRelease(KVProfileCopyDescription(profile, &status));
    status = 0;
    KVBufferRef document = KVProfileGetCxfDataBuffer(profile, &status);
    if (document)
        readViewingIlluminant(document);
    KVBufferRelease(document);
    KVProfileRelease(profile);

    // The page's transforms: Lab to the printer and back.
    const double lab[3] = {50, 20, -30};
    const double device[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    transform(labProfile().c_str(), path.c_str(), lab, 3);
    if (space >= 0)
        transform(path.c_str(), labProfile().c_str(), device, space == kKVColorSpaceRGB ? 3 : space == kKVColorSpaceCMYK ? 4 : space >= kKVColorSpaceFiveColor && space <= kKVColorSpaceEightColor ? space - kKVColorSpaceFiveColor + 5 : 3);
    return 0;
}
