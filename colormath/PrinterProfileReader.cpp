/*
 * Reads an ICC printer profile through the colour-science library and turns the library's status
 * codes into texts for the user. Every library object is held in a unique_ptr with a matching
 * deleter, so each early return hands it back to the library. openProfile is the shared first
 * step, and readProfileInfo, readProfileIlluminant and unsupportedProfileProblem each open the
 * file anew. isSupportedPrinterProfile builds on readProfileInfo. profileProblem joins
 * fileStatusText (which turns to truncationText for a file that is cut short) with remedyText, and
 * both fall back to statusText.
 */
#include "PrinterProfileReader.h"

#include <QFileInfo>

#include "Tintora.h"

#include <memory>

namespace {

// Deleters that let unique_ptr hand each library object to its own release function when the
// pointer leaves scope.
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
    void operator()(KVBuffer* d) const { KVBufferRelease(d); }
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

// The library takes the path as its own UTF-16 string. A failure to build it returns null with
// `status` already set by the library. The string is released on return, after the profile has
// been created from it.
Profile openProfile(const QString& path, int* status)
{
    std::unique_ptr<KVUniString, StringRelease> text(
        KVUniStringCreate(reinterpret_cast<const char16_t*>(path.utf16()), path.size(), status));
    if (!text)
        return nullptr;
    return Profile(KVProfileFromPathCreate(text.get(), status));
}

} // namespace

// The device class is read first and written out even when empty. The colour space is read only
// for a "prtr" class, so `colorSpace` keeps its earlier value for any other class or an unopenable
// file. A file that cannot be opened also returns true, leaving both outputs as they were.
bool PrinterProfileReader::readProfileInfo(const QString& path, QString* colorSpace, QString* deviceClass)
{
    int status = kKVStatusOk;
    Profile profile = openProfile(path, &status);
    if (!profile)
        return true;
    // Four class characters plus a terminating zero; the zeros keep the text terminated whatever
    // the library writes.
    char classText[5] = {0, 0, 0, 0, 0};
    KVProfileGetDeviceClass(profile.get(), classText, &status);
    // A failed read yields an empty class, which then matches no class below.
    const QString deviceClassText = status == kKVStatusOk ? QString::fromLatin1(classText) : QString();
    if (deviceClass)
        *deviceClass = deviceClassText;
    if (deviceClassText == QLatin1String("prtr")) {
        const int space = KVProfileGetColorSpace(profile.get(), &status);
        // colorSpaceText is empty for spaces without a text, and the check below then keeps
        // `colorSpace` unchanged.
        const QString text = status == kKVStatusOk ? colorSpaceText(space) : QString();
        if (!text.isEmpty() && colorSpace)
            *colorSpace = text;
    }
    return true;
}

// Both texts start empty, so a file that cannot be opened, or a space without a text, compares
// unequal and gives false.
bool PrinterProfileReader::isSupportedPrinterProfile(const QString& path)
{
    QString colorSpace, deviceClass;
    readProfileInfo(path, &colorSpace, &deviceClass);
    return deviceClass == QLatin1String("prtr")
        && (colorSpace == QLatin1String("CMYK") || colorSpace == QLatin1String("RGB"));
}

// Each step needs the object made by the one before it. The lambda returns at the first null, and
// the unique_ptrs release everything made so far in reverse order, before `status` is written.
bool PrinterProfileReader::readProfileIlluminant(const QString& path, int* illuminant, int* status)
{
    int s = kKVStatusOk;
    // Stays -1 unless the last step succeeds, so a step that returns null while leaving `s` at ok
    // still ends in false below.
    int type = -1;
    [&] {
        Profile profile = openProfile(path, &s);
        if (!profile)
            return;
        std::unique_ptr<KVBuffer, DataRelease> data(KVProfileGetCxfDataBuffer(profile.get(), &s));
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
        if (s == kKVStatusOk)
            type = t;
    }();
    if (status)
        *status = s;
    // Any failing step, or a chain that stopped early with no type, gives false, and `illuminant`
    // is left as it was.
    if (s != kKVStatusOk || type < 0)
        return false;
    if (illuminant)
        *illuminant = type;
    return true;
}

// Extra-ink spaces are numbered by their offset from the five-colour number plus one, so
// five-colour gives "CMYK+1".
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
        return QStringLiteral("CMYK+%1").arg(colorSpace - kKVColorSpaceFiveColor + 1);
    default:
        return QString();
    }
}

// Indexed directly by the library's illuminant type number. Indices 13 to 15 hold empty texts,
// which come back as an empty string just as an out-of-range number does.
QString PrinterProfileReader::illuminantName(int illuminant)
{
    static const char* const names[] = {"Custom", "D50", "D55", "D65", "D75", "Daylight", "Tungsten", "A",
                                        "StudioTungsten", "E", "F1", "F2", "F3", "", "", "", "F7", "F8", "F9",
                                        "F10", "F11", "F12"};
    // Rejects negative numbers and any number past the table's last entry, so the lookup never
    // reads outside the array.
    if (illuminant < 0 || illuminant >= int(sizeof(names) / sizeof(names[0])))
        return QString();
    return QString::fromLatin1(names[illuminant]);
}

// Every known code maps to a translatable sentence; an unknown code still returns text, with its
// number included.
QString PrinterProfileReader::statusText(int status)
{
    switch (status) {
    case kKVStatusOk: return tr("no error");
    case kKVStatusNullArgument:
    case kKVStatusInvalidArgument: return tr("a value is missing or out of range");
    case kKVStatusOutOfMemory: return tr("not enough memory");
    case kKVStatusBufferTooSmall: return tr("a text is too long");
    case kKVStatusUnsupportedColorSpace: return tr("this colour space is not supported");
    case kKVStatusCoordinateCountMismatch: return tr("the number of values does not fit the colour space");
    case kKVStatusColorSpaceMismatch: return tr("the colour is in the wrong colour space");
    case kKVStatusUnsupportedConversion: return tr("there is no conversion between these colour spaces");
    case kKVStatusUnknownIlluminant: return tr("unknown illuminant");
    case kKVStatusUnknownObserver: return tr("unknown observer");
    case kKVStatusNotFound: return tr("not found");
    case kKVStatusFileNotFound: return tr("no such file");
    case kKVStatusInvalidProfile: return tr("not a readable ICC profile");
    case kKVStatusTransformFailed: return tr("the profiles cannot be joined with this intent");
    case kKVStatusEngineError: return tr("the colour engine reported an error");
    case kKVStatusProfileTruncated: return tr("the file is cut short");
    case kKVStatusNoCxfData: return tr("no viewing illuminant (the profile carries no printer parameters)");
    case kKVStatusCxfBadEncoding: return tr("CxF tag: unknown encoding or damaged compressed data");
    case kKVStatusCxfMalformedXml: return tr("CxF tag: the printer parameters are not well-formed XML");
    case kKVStatusCxfSchemaViolation: return tr("CxF tag: the printer parameters are not a valid CxF3 document");
    case kKVStatusCxfForbiddenDtd: return tr("CxF tag: the printer parameters contain a DTD, which is never loaded");
    case kKVStatusCxfNoViewingIlluminant: return tr("no viewing illuminant");
    case kKVStatusCxfUnknownIlluminant: return tr("CxF tag: the viewing illuminant is not one we know");
    case kKVStatusCxfTooLarge: return tr("CxF tag: the printer parameters are larger than 16 MB once unpacked");
    case kKVStatusWriteFailed: return tr("cannot be written");
    case kKVStatusNoDisplayProfile: return tr("the desktop has no display profile");
    default: return tr("unknown error %1").arg(status);
    }
}

// Asks the library where the file stops short. If the string cannot be built or the query fails,
// the generic truncation text is returned. An empty tag means the file is too short as a whole.
// Otherwise the named tag runs past the end. Both numbers are unsigned byte counts.
QString PrinterProfileReader::truncationText(const QString& path)
{
    int status = kKVStatusOk;
    std::unique_ptr<KVUniString, StringRelease> text(
        KVUniStringCreate(reinterpret_cast<const char16_t*>(path.utf16()), path.size(), &status));
    char tag[5] = {0, 0, 0, 0, 0};
    unsigned long long needed = 0, length = 0;
    if (text)
        KVProfileGetTruncation(text.get(), tag, &needed, &length, &status);
    if (!text || status != kKVStatusOk)
        return statusText(kKVStatusProfileTruncated);
    if (tag[0] == '\0')
        return tr("the file is cut short: it should be at least %1 bytes long, it has %2")
            .arg(needed)
            .arg(length);
    return tr("the file is cut short: tag '%1' runs past the end (it should be at least %2 bytes long, it has %3)")
        .arg(QString::fromLatin1(tag))
        .arg(needed)
        .arg(length);
}

// Only two statuses look at the file itself. A truncation gets the detailed text. "File not found"
// is split by what is actually on disk: an existing non-file, an existing but unreadable file, or
// (when nothing exists) the library's own text.
QString PrinterProfileReader::fileStatusText(const QString& path, int status)
{
    if (status == kKVStatusProfileTruncated)
        return truncationText(path);
    // The library answers "file not found" for everything it refuses to read as a file.
    if (status == kKVStatusFileNotFound) {
        const QFileInfo info(path);
        if (info.exists() && !info.isFile())
            return tr("not a regular file");
        if (info.exists())
            return tr("cannot be read");
    }
    return statusText(status);
}

// All CxF-related failures share one remedy, because each one means the profile lacks usable
// printer parameters.
QString PrinterProfileReader::remedyText(int status)
{
    switch (status) {
    case kKVStatusNoCxfData:
    case kKVStatusCxfBadEncoding:
    case kKVStatusCxfMalformedXml:
    case kKVStatusCxfSchemaViolation:
    case kKVStatusCxfForbiddenDtd:
    case kKVStatusCxfNoViewingIlluminant:
    case kKVStatusCxfUnknownIlluminant:
    case kKVStatusCxfTooLarge:
        return tr("add printer parameters with `colortool set-illuminant`");
    case kKVStatusFileNotFound: return tr("check that the file is still there and may be read");
    case kKVStatusInvalidProfile:
    case kKVStatusProfileTruncated: return tr("choose an ICC profile that is not damaged");
    default: return QString();
    }
}

// The profile is opened again only to tell the reasons apart. If it does not open, the library's
// status explains why. If it opens, the file is readable but failed the class or colour-space test
// of isSupportedPrinterProfile.
QString PrinterProfileReader::unsupportedProfileProblem(const QString& path)
{
    int status = kKVStatusOk;
    if (!openProfile(path, &status))
        return profileProblem(path, status);
    return tr("Printer profile %1: not a printer profile in RGB or CMYK").arg(path);
}

// The remedy part and its separator appear only when remedyText has something to suggest for this
// status.
QString PrinterProfileReader::profileProblem(const QString& path, int status)
{
    const QString remedy = remedyText(status);
    const QString problem = fileStatusText(path, status);
    return remedy.isEmpty() ? tr("Printer profile %1: %2").arg(path, problem)
                            : tr("Printer profile %1: %2: %3").arg(path, problem, remedy);
}
