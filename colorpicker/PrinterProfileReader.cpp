/*
 * Reads printer profiles through the library's C functions: the device class and colour space, and
 * the viewing illuminant held in the profile's embedded CxF data. Each library object is held in a
 * unique_ptr whose deleter calls the matching release function, so any early return frees what was
 * made so far. The library reports through a status int passed by pointer.
 */
#include "PrinterProfileReader.h"

#include "Tintora.h"

#include <memory>

namespace {

struct StringRelease
{
    void operator()(KVUniString* s) const { KVUniStringRelease(s); }
};
struct ProfileRelease
{
    void operator()(KVProfile* p) const { KVProfileRelease(p); }
};
struct DataRelease
{
    void operator()(KVData* d) const { KVDataRelease(d); }
};
struct StreamRelease
{
    void operator()(KVCxf3Stream* s) const { KVCxf3StreamRelease(s); }
};
struct ParamsRelease
{
    void operator()(KVCxf3ProcessFileParams* p) const { KVCxf3ProcessFileParamsRelease(p); }
};
struct PrinterParamsRelease
{
    void operator()(KVProfilePrinterParams* p) const { KVProfilePrinterParamsRelease(p); }
};
struct EnvironmentRelease
{
    void operator()(KVViewingEnvironment* e) const { KVViewingEnvironmentRelease(e); }
};
struct IlluminantRelease
{
    void operator()(KVIlluminant* i) const { KVIlluminantRelease(i); }
};

using Profile = std::unique_ptr<KVProfile, ProfileRelease>;

// Builds the library's UTF-16 string from the path, then opens the profile from it; the string is
// released on return either way, and null comes back when either step fails, with the reason in
// `status`.
Profile openProfile(const QString& path, int* status)
{
    std::unique_ptr<KVUniString, StringRelease> text(
        KVUniStringCreate(reinterpret_cast<const char16_t*>(path.utf16()), path.size(), status));
    if (!text)
        return nullptr;
    return Profile(KVProfileFromPathCreate(text.get(), status));
}

} // namespace

bool PrinterProfileReader::readProfileInfo(const QString& path, QString* colorSpace, QString* deviceClass)
{
    int status = kKVStatusOk;
    Profile profile = openProfile(path, &status);
    if (!profile)
        return true;
    // Four bytes of class signature plus a terminating zero, so fromLatin1 stops at the end of the
    // signature.
    char classText[5] = {0, 0, 0, 0, 0};
    KVProfileGetDeviceClass(profile.get(), classText, &status);
    const QString deviceClassText = status == kKVStatusOk ? QString::fromLatin1(classText) : QString();
    if (deviceClass)
        *deviceClass = deviceClassText;
    // The colour space is read only for printer-class profiles; for other classes `colorSpace` is
    // left untouched.
    if (deviceClassText == QLatin1String("prtr")) {
        const int space = KVProfileGetColorSpace(profile.get(), &status);
        const QString text = status == kKVStatusOk ? colorSpaceText(space) : QString();
        if (!text.isEmpty() && colorSpace)
            *colorSpace = text;
    }
    return true;
}

bool PrinterProfileReader::isSupportedPrinterProfile(const QString& path)
{
    QString colorSpace, deviceClass;
    readProfileInfo(path, &colorSpace, &deviceClass);
    // Supported means a printer-class profile in CMYK or RGB; five- to eight-colour spaces come
    // back as "CMYK+n" and are refused.
    return deviceClass == QLatin1String("prtr")
        && (colorSpace == QLatin1String("CMYK") || colorSpace == QLatin1String("RGB"));
}

bool PrinterProfileReader::readProfileIlluminant(const QString& path, int* illuminant, int* status)
{
    int s = kKVStatusOk;
    int type = -1;
    // The lambda lets each failed step simply return, releasing the objects made before it in
    // reverse order, while `s` keeps the status of the call that failed.
    [&] {
        Profile profile = openProfile(path, &s);
        if (!profile)
            return;
        std::unique_ptr<KVData, DataRelease> data(KVProfileGetCxfDataBuffer(profile.get(), &s));
        if (!data)
            return;
        std::unique_ptr<KVCxf3Stream, StreamRelease> stream(KVCxf3OpenStream(data.get(), &s));
        if (!stream)
            return;
        std::unique_ptr<KVCxf3ProcessFileParams, ParamsRelease> params(KVCxf3ProcessFileParamsCreate(&s));
        if (!params)
            return;
        std::unique_ptr<KVProfilePrinterParams, PrinterParamsRelease> printer(
            KVDataUnmarshalFromCxf3(stream.get(), params.get(), &s));
        if (!printer)
            return;
        std::unique_ptr<KVViewingEnvironment, EnvironmentRelease> environment(
            KVProfilePrinterParamsViewIlluminantCopy(printer.get(), &s));
        if (!environment)
            return;
        std::unique_ptr<KVIlluminant, IlluminantRelease> light(
            KVViewingEnvironmentCreateIlluminantCopy(environment.get(), &s));
        if (!light)
            return;
        const int t = KVIlluminantGetType(light.get(), &s);
        // The type is taken only on a good status; a negative type counts as failure below too.
        if (s == kKVStatusOk)
            type = t;
    }();
    // The status is passed out even on failure, so the caller can tell why.
    if (status)
        *status = s;
    if (s != kKVStatusOk || type < 0)
        return false;
    if (illuminant)
        *illuminant = type;
    return true;
}

QString PrinterProfileReader::colorSpaceText(int colorSpace)
{
    switch (colorSpace) {
    case kKVColorSpaceRGB:
        return QStringLiteral("RGB");
    case kKVColorSpaceCMYK:
        return QStringLiteral("CMYK");
    case kKVColorSpaceFiveColor:
    case kKVColorSpaceSixColor:
    case kKVColorSpaceSevenColor:
    case kKVColorSpaceEightColor:
        // Five to eight colours become CMYK+1 ... CMYK+4, counting on the four constants being
        // consecutive; e.g. kKVColorSpaceSixColor gives CMYK+2.
        return QStringLiteral("CMYK+%1").arg(colorSpace - kKVColorSpaceFiveColor + 1);
    default:
        return QString();
    }
}

QString PrinterProfileReader::illuminantName(int illuminant)
{
    static const char* const names[] = {"Custom", "D50", "D55", "D65", "D75", "Daylight", "Tungsten", "A",
                                        "StudioTungsten", "E", "F1", "F2", "F3", "", "", "", "F7", "F8", "F9",
                                        "F10", "F11", "F12"};
    // The type indexes the table; anything outside it gives an empty string.
    if (illuminant < 0 || illuminant >= int(sizeof(names) / sizeof(names[0])))
        return QString();
    return QString::fromLatin1(names[illuminant]);
}
