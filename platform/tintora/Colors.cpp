// Colour objects, name-value maps, illuminants, colour-space definitions and the conversions
// between device-independent spaces.

#include "Internal.h"

#include <cmath>
#include <cstring>
#include <new>
#include <strings.h>

using tintora::setStatus;
using tintora::Xyz;

namespace {

// Most locations a colour may hold; KVColorSetColorLocations rejects larger counts.
constexpr int kMaxLocations = 16;

// Accepts exactly the two observer constants. They are also used as the index into an illuminant's
// `white`, so every such index is checked here first.
bool validObserver(int observer)
{
    return observer == kKVObserver1931_2deg || observer == kKVObserver1964_10deg;
}

// Allocates without throwing and reports kKVStatusOk or kKVStatusOutOfMemory through setStatus.
// The forwarded arguments let the Copy functions copy-construct from an existing object.
template<typename T, typename... Args>
T* make(int* status, Args&&... args)
{
    T* p = new (std::nothrow) T(std::forward<Args>(args)...);
    setStatus(status, p ? kKVStatusOk : kKVStatusOutOfMemory);
    return p;
}

// First three coordinates. It is used only for the spaces that KVColorSpaceCoordinateCount gives
// three coordinates.
Xyz triple(const KVColor* c)
{
    return {c->coordinates[0], c->coordinates[1], c->coordinates[2]};
}

} // namespace

extern "C" {

// Returns each status constant's own identifier as a static string, and "unknown status" for any
// other value, so it never returns null.
const char* KVStatusName(int status)
{
    switch (status) {
    case kKVStatusOk: return "kKVStatusOk";
    case kKVStatusNullArgument: return "kKVStatusNullArgument";
    case kKVStatusInvalidArgument: return "kKVStatusInvalidArgument";
    case kKVStatusOutOfMemory: return "kKVStatusOutOfMemory";
    case kKVStatusBufferTooSmall: return "kKVStatusBufferTooSmall";
    case kKVStatusUnsupportedColorSpace: return "kKVStatusUnsupportedColorSpace";
    case kKVStatusCoordinateCountMismatch: return "kKVStatusCoordinateCountMismatch";
    case kKVStatusColorSpaceMismatch: return "kKVStatusColorSpaceMismatch";
    case kKVStatusUnsupportedConversion: return "kKVStatusUnsupportedConversion";
    case kKVStatusUnknownIlluminant: return "kKVStatusUnknownIlluminant";
    case kKVStatusUnknownObserver: return "kKVStatusUnknownObserver";
    case kKVStatusNotFound: return "kKVStatusNotFound";
    case kKVStatusFileNotFound: return "kKVStatusFileNotFound";
    case kKVStatusInvalidProfile: return "kKVStatusInvalidProfile";
    case kKVStatusTransformFailed: return "kKVStatusTransformFailed";
    case kKVStatusEngineError: return "kKVStatusEngineError";
    case kKVStatusProfileTruncated: return "kKVStatusProfileTruncated";
    case kKVStatusNoCxfData: return "kKVStatusNoCxfData";
    case kKVStatusCxfBadEncoding: return "kKVStatusCxfBadEncoding";
    case kKVStatusCxfMalformedXml: return "kKVStatusCxfMalformedXml";
    case kKVStatusCxfSchemaViolation: return "kKVStatusCxfSchemaViolation";
    case kKVStatusCxfForbiddenDtd: return "kKVStatusCxfForbiddenDtd";
    case kKVStatusCxfNoViewingIlluminant: return "kKVStatusCxfNoViewingIlluminant";
    case kKVStatusCxfUnknownIlluminant: return "kKVStatusCxfUnknownIlluminant";
    case kKVStatusCxfTooLarge: return "kKVStatusCxfTooLarge";
    case kKVStatusWriteFailed: return "kKVStatusWriteFailed";
    case kKVStatusNoDisplayProfile: return "kKVStatusNoDisplayProfile";
    default: return "unknown status";
    }
}

// −1 with kKVStatusUnsupportedColorSpace marks an unknown space, while kKVColorSpaceNone is valid
// with 0 coordinates.
int KVColorSpaceCoordinateCount(int colorSpace, int* status)
{
    int count = -1;
    switch (colorSpace) {
    case kKVColorSpaceXYZ:
    case kKVColorSpaceLab:
    case kKVColorSpaceYxy:
    case kKVColorSpaceRGB:
    case kKVColorSpaceLCh: count = 3; break;
    case kKVColorSpaceGray: count = 1; break;
    case kKVColorSpaceCMYK: count = 4; break;
    case kKVColorSpaceFiveColor: count = 5; break;
    case kKVColorSpaceSixColor: count = 6; break;
    case kKVColorSpaceSevenColor: count = 7; break;
    case kKVColorSpaceEightColor: count = 8; break;
    case kKVColorSpaceSpectral: count = tintora::kSpectralCount; break;
    case kKVColorSpaceNone: count = 0; break;
    default: break;
    }
    setStatus(status, count < 0 ? kKVStatusUnsupportedColorSpace : kKVStatusOk);
    return count;
}

// Checks run in order: space, options (only 0 accepted), count, pointer, finiteness. Lab given 4
// coordinates fails with kKVStatusCoordinateCountMismatch. None with count 0 and null coordinates
// succeeds. Every new colour gets the D50 white whatever its space.
KVColorRef KVColorCreate(const double* coordinates, int count, int colorSpace, int options,
                         int* status)
{
    int s = kKVStatusOk;
    const int expected = KVColorSpaceCoordinateCount(colorSpace, &s);
    if (s != kKVStatusOk) {
        setStatus(status, s);
        return nullptr;
    }
    if (options != 0) {
        setStatus(status, kKVStatusInvalidArgument);
        return nullptr;
    }
    if (count != expected) {
        setStatus(status, kKVStatusCoordinateCountMismatch);
        return nullptr;
    }
    if (count > 0 && !coordinates) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(coordinates[i])) {
            setStatus(status, kKVStatusInvalidArgument);
            return nullptr;
        }
    }
    KVColor* color = make<KVColor>(status);
    if (!color)
        return nullptr;
    color->colorSpace = colorSpace;
    color->coordinates.assign(coordinates, coordinates + count);
    color->white = tintora::d50White();
    return color;
}

// Copy-constructs a new object from `*color`. The caller releases it with KVColorRelease.
KVColorRef KVColorCopy(KVColorRef color, int* status)
{
    if (!color) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    return make<KVColor>(status, *color);
}

// Deleting null does nothing, so a null colour may be released.
void KVColorRelease(KVColorRef color)
{
    delete color;
}

// −1 and kKVStatusNullArgument on a null colour; this holds for the count getter below too.
int KVColorGetColorSpace(KVColorRef color, int* status)
{
    if (!color) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    setStatus(status, kKVStatusOk);
    return color->colorSpace;
}

int KVColorGetNumberOfCoordinates(KVColorRef color, int* status)
{
    if (!color) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    setStatus(status, kKVStatusOk);
    return static_cast<int>(color->coordinates.size());
}

// The buffer must hold every coordinate (kSpectralCount for spectral colours). Ask
// KVColorGetNumberOfCoordinates first, since this call does not report the size. A null buffer
// passes only for a colour with no coordinates.
void KVColorGetCoordinates(KVColorRef color, double* buffer, int bufferCount, int* status)
{
    if (!color || (!buffer && !color->coordinates.empty())) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    if (bufferCount < static_cast<int>(color->coordinates.size())) {
        setStatus(status, kKVStatusBufferTooSmall);
        return;
    }
    if (!color->coordinates.empty())
        std::memcpy(buffer, color->coordinates.data(), color->coordinates.size() * sizeof(double));
    setStatus(status, kKVStatusOk);
}

// A null colour also returns 0, the same as a non-emissive colour, so only `status` tells the two
// apart.
int KVColorGetEmmisive(KVColorRef color, int* status)
{
    if (!color) {
        setStatus(status, kKVStatusNullArgument);
        return 0;
    }
    setStatus(status, kKVStatusOk);
    return color->emissive ? 1 : 0;
}

// Any nonzero value counts as emissive.
void KVColorSetEmmisive(KVColorRef color, int emissive, int* status)
{
    if (!color) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    color->emissive = emissive != 0;
    setStatus(status, kKVStatusOk);
}

// `!(X > 0.0)` also rejects NaN. This white is the one a Lab or LCh source is decoded against
// during conversion; spectral and RGB sources ignore it.
void KVColorSetWhitePoint(KVColorRef color, double X, double Y, double Z, int* status)
{
    if (!color) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    if (!(X > 0.0) || !(Y > 0.0) || !(Z > 0.0) || !std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) {
        setStatus(status, kKVStatusInvalidArgument);
        return;
    }
    color->white = {X, Y, Z};
    setStatus(status, kKVStatusOk);
}

void KVColorGetWhitePoint(KVColorRef color, double* xyz3, int* status)
{
    if (!color || !xyz3) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    for (int i = 0; i < 3; ++i)
        xyz3[i] = color->white[i];
    setStatus(status, kKVStatusOk);
}

// Set only by a conversion to RGB in which a channel fell beyond the clip tolerance.
int KVColorIsClipped(KVColorRef color, int* status)
{
    if (!color) {
        setStatus(status, kKVStatusNullArgument);
        return 0;
    }
    setStatus(status, kKVStatusOk);
    return color->clipped ? 1 : 0;
}

// Copies the map's entries, so the caller may release `map` afterwards. A second map under the
// same name replaces the first.
void KVColorAddUserMap(KVColorRef color, const char* name, KVNameValueMapRef map, int* status)
{
    if (!color || !name || !map) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    color->userMaps[name] = map->entries;
    setStatus(status, kKVStatusOk);
}

// Returns a new map holding a copy of the entries, which the caller releases with
// KVNameValueMapRelease. An unknown name gives null with kKVStatusNotFound.
KVNameValueMapRef KVColorGetUserMap(KVColorRef color, const char* name, int* status)
{
    if (!color || !name) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    const auto it = color->userMaps.find(name);
    if (it == color->userMaps.end()) {
        setStatus(status, kKVStatusNotFound);
        return nullptr;
    }
    KVNameValueMap* map = make<KVNameValueMap>(status);
    if (map)
        map->entries = it->second;
    return map;
}

// Counts from 0 to kMaxLocations are accepted; 0 clears the locations, and a null pointer is
// allowed only then. A non-finite value rejects the whole call and leaves the old locations.
void KVColorSetColorLocations(KVColorRef color, const double* locations, int count, int* status)
{
    if (!color || (count > 0 && !locations)) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    if (count < 0 || count > kMaxLocations) {
        setStatus(status, kKVStatusInvalidArgument);
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(locations[i])) {
            setStatus(status, kKVStatusInvalidArgument);
            return;
        }
    }
    color->locations.assign(locations, locations + count);
    setStatus(status, kKVStatusOk);
}

// Returns the number of locations even when the buffer is too small, so a call with a null buffer
// and bufferCount 0 works as a size query. Example: 5 stored, bufferCount 3 →
// kKVStatusBufferTooSmall and 5.
int KVColorGetColorLocations(KVColorRef color, double* buffer, int bufferCount, int* status)
{
    if (!color || (!buffer && bufferCount > 0)) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    const int n = static_cast<int>(color->locations.size());
    if (bufferCount < n) {
        setStatus(status, kKVStatusBufferTooSmall);
        return n;
    }
    for (int i = 0; i < n; ++i)
        buffer[i] = color->locations[i];
    setStatus(status, kKVStatusOk);
    return n;
}

// The caller owns the empty map and releases it with KVNameValueMapRelease.
KVNameValueMapRef KVNameValueMapCreate(int* status)
{
    return make<KVNameValueMap>(status);
}

// Names are compared exactly, case included. An existing name has its value replaced in place,
// keeping its position, and a new name is appended.
void KVNameValueMapAddValue(KVNameValueMapRef map, const char* name, const char* value, int* status)
{
    if (!map || !name || !value) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    for (auto& entry : map->entries) {
        if (entry.first == name) {
            entry.second = value;
            setStatus(status, kKVStatusOk);
            return;
        }
    }
    map->entries.emplace_back(name, value);
    setStatus(status, kKVStatusOk);
}

int KVNameValueMapGetCount(KVNameValueMapRef map, int* status)
{
    if (!map) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    setStatus(status, kKVStatusOk);
    return static_cast<int>(map->entries.size());
}

// The returned string belongs to the map and must not be used after the map is released.
const char* KVNameValueMapGetValue(KVNameValueMapRef map, const char* name, int* status)
{
    if (!map || !name) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    for (const auto& entry : map->entries) {
        if (entry.first == name) {
            setStatus(status, kKVStatusOk);
            return entry.second.c_str();
        }
    }
    setStatus(status, kKVStatusNotFound);
    return nullptr;
}

void KVNameValueMapRelease(KVNameValueMapRef map)
{
    delete map;
}

// Types that standardIlluminant does not know give null with kKVStatusUnknownIlluminant.
KVIlluminantRef KVIlluminantCreateForStandard(int type, int* status)
{
    KVIlluminant ill;
    if (!tintora::standardIlluminant(type, &ill)) {
        setStatus(status, kKVStatusUnknownIlluminant);
        return nullptr;
    }
    return make<KVIlluminant>(status, ill);
}

// Every rejection by customIlluminant is reported as kKVStatusInvalidArgument.
KVIlluminantRef KVIlluminantCreateWithSpectrum(double startWavelength, double interval,
                                               const double* values, int count, int* status)
{
    if (!values) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    KVIlluminant ill;
    if (!tintora::customIlluminant(startWavelength, interval, values, count, &ill)) {
        setStatus(status, kKVStatusInvalidArgument);
        return nullptr;
    }
    return make<KVIlluminant>(status, ill);
}

KVIlluminantRef KVIlluminantCopy(KVIlluminantRef illuminant, int* status)
{
    if (!illuminant) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    return make<KVIlluminant>(status, *illuminant);
}

int KVIlluminantGetType(KVIlluminantRef illuminant, int* status)
{
    if (!illuminant) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    setStatus(status, kKVStatusOk);
    return illuminant->type;
}

// The observer is checked before it is used to pick the white.
void KVIlluminantGetWhitePoint(KVIlluminantRef illuminant, int observer, double* xyz3, int* status)
{
    if (!illuminant || !xyz3) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    if (!validObserver(observer)) {
        setStatus(status, kKVStatusUnknownObserver);
        return;
    }
    for (int i = 0; i < 3; ++i)
        xyz3[i] = illuminant->white[observer][i];
    setStatus(status, kKVStatusOk);
}

void KVIlluminantRelease(KVIlluminantRef illuminant)
{
    delete illuminant;
}

// The table is indexed by type value: "D65" sits at index 3, so type 3 is D65. Types 13 to 15 have
// empty names, and types outside 0..F12 give "".
const char* KVIlluminantTypeName(int type)
{
    static const char* const kNames[] = {"Custom", "D50", "D55", "D65", "D75", "Daylight", "Tungsten", "A",
                                         "StudioTungsten", "E", "F1", "F2", "F3", "", "", "", "F7", "F8",
                                         "F9", "F10", "F11", "F12"};
    if (type < 0 || type > kKVIlluminantF12)
        return "";
    return kNames[type];
}

// Walks every type from 0 to F12, matching case-insensitively, so "d65" gives 3. For types 13 to
// 15 it substitutes "F4", "F5" and "F6", so those names parse even though KVIlluminantTypeName
// returns "" for them. Empty candidates are skipped, so "" never matches.
int KVIlluminantTypeFromName(const char* name, int* status)
{
    if (!name) {
        setStatus(status, kKVStatusNullArgument);
        return -1;
    }
    for (int type = 0; type <= kKVIlluminantF12; ++type) {
        const char* candidate = KVIlluminantTypeName(type);
        if (type >= 13 && type <= 15) {
            static const char* const kF[] = {"F4", "F5", "F6"};
            candidate = kF[type - 13];
        }
        if (*candidate && strcasecmp(candidate, name) == 0) {
            setStatus(status, kKVStatusOk);
            return type;
        }
    }
    setStatus(status, kKVStatusUnknownIlluminant);
    return -1;
}

// Only XYZ, Lab, Yxy, LCh and RGB can be targets. The illuminant is copied by value, so the caller
// may release it afterwards.
KVColorSpaceDefinitionRef KVCreateColorSpaceWithSpaceIllumAndObserver(int colorSpace,
                                                                      KVIlluminantRef illuminant,
                                                                      int observer, int* status)
{
    if (!illuminant) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    switch (colorSpace) {
    case kKVColorSpaceXYZ:
    case kKVColorSpaceLab:
    case kKVColorSpaceYxy:
    case kKVColorSpaceLCh:
    case kKVColorSpaceRGB: break;
    default: setStatus(status, kKVStatusUnsupportedColorSpace); return nullptr;
    }
    if (!validObserver(observer)) {
        setStatus(status, kKVStatusUnknownObserver);
        return nullptr;
    }
    KVColorSpaceDefinition* def = make<KVColorSpaceDefinition>(status);
    if (def) {
        def->colorSpace = colorSpace;
        def->illuminant = *illuminant;
        def->observer = observer;
    }
    return def;
}

// sRGB with D65 and the 1931 2° observer; the result of standardIlluminant is not checked here.
KVColorSpaceDefinitionRef KVCreate_sRGB_ColorSpaceDefinition(int* status)
{
    KVIlluminant d65;
    tintora::standardIlluminant(kKVIlluminantD65, &d65);
    return KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceRGB, &d65, kKVObserver1931_2deg, status);
}

// Lab under D50 with the 1931 2° observer.
KVColorSpaceDefinitionRef KVCreateD502degLabColorSpaceDefinition(int* status)
{
    KVIlluminant d50;
    tintora::standardIlluminant(kKVIlluminantD50, &d50);
    return KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceLab, &d50, kKVObserver1931_2deg, status);
}

// Copies the illuminant; the definition's colour space is not checked.
void KVSetColorSpaceDefinitionIlluminant(KVColorSpaceDefinitionRef definition,
                                         KVIlluminantRef illuminant, int* status)
{
    if (!definition || !illuminant) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    definition->illuminant = *illuminant;
    setStatus(status, kKVStatusOk);
}

void KVSetColorSpaceDefinitionObserverCurve(KVColorSpaceDefinitionRef definition, int observer,
                                            int* status)
{
    if (!definition) {
        setStatus(status, kKVStatusNullArgument);
        return;
    }
    if (!validObserver(observer)) {
        setStatus(status, kKVStatusUnknownObserver);
        return;
    }
    definition->observer = observer;
    setStatus(status, kKVStatusOk);
}

void KVColorSpaceDefinitionRelease(KVColorSpaceDefinitionRef definition)
{
    delete definition;
}

// Works in three steps: the source becomes XYZ together with the white it refers to, it is adapted
// to the target white, then it is encoded in the target space. Example: Lab (50, 0, 0) with a D50
// white converted to Lab under D65 stays neutral, because Bradford maps white to white, and gives
// (50, 0, 0). Sources without an XYZ path, such as Gray or CMYK, fail with
// kKVStatusUnsupportedConversion.
KVColorRef KVConvertColorWithColorSpaceDefinition(KVColorRef color,
                                                  KVColorSpaceDefinitionRef definition, int* status)
{
    if (!color || !definition) {
        setStatus(status, kKVStatusNullArgument);
        return nullptr;
    }
    // The source as XYZ together with the white it refers to.
    Xyz xyz;
    Xyz sourceWhite = color->white;
    switch (color->colorSpace) {
    case kKVColorSpaceSpectral:
        // An emissive spectrum needs no illuminant, so it takes the fixed white (100, 100, 100). A
        // reflective one is integrated under the definition's illuminant and refers to that
        // illuminant's white.
        if (color->emissive) {
            xyz = tintora::emissiveSpectralToXyz(definition->observer, color->coordinates.data());
            sourceWhite = {100.0, 100.0, 100.0};
        } else {
            xyz = tintora::spectralToXyz(definition->illuminant, definition->observer, color->coordinates.data());
            sourceWhite = definition->illuminant.white[definition->observer];
        }
        break;
    case kKVColorSpaceXYZ: xyz = triple(color); break;
    case kKVColorSpaceYxy: xyz = tintora::yxyToXyz(triple(color)); break;
    case kKVColorSpaceLab: xyz = tintora::labToXyz(triple(color), sourceWhite); break;
    case kKVColorSpaceLCh: xyz = tintora::labToXyz(tintora::lchToLab(triple(color)), sourceWhite); break;
    case kKVColorSpaceRGB:
        xyz = tintora::srgbToXyz(triple(color));
        sourceWhite = tintora::srgbWhite();
        break;
    default: setStatus(status, kKVStatusUnsupportedConversion); return nullptr;
    }

    // An RGB target always uses the sRGB white, so the definition's illuminant has no effect
    // there.
    const Xyz targetWhite = definition->colorSpace == kKVColorSpaceRGB
                                ? tintora::srgbWhite()
                                : definition->illuminant.white[definition->observer];
    const Xyz adapted = tintora::adapt(xyz, sourceWhite, targetWhite);
    Xyz out;
    bool clipped = false;
    switch (definition->colorSpace) {
    case kKVColorSpaceXYZ: out = adapted; break;
    case kKVColorSpaceLab: out = tintora::xyzToLab(adapted, targetWhite); break;
    case kKVColorSpaceLCh: out = tintora::labToLch(tintora::xyzToLab(adapted, targetWhite)); break;
    case kKVColorSpaceYxy: out = tintora::xyzToYxy(adapted, targetWhite); break;
    case kKVColorSpaceRGB: out = tintora::xyzToSrgb(adapted, &clipped); break;
    default: setStatus(status, kKVStatusUnsupportedColorSpace); return nullptr;
    }
    // A non-finite result, for example from a white with a zero component, is refused rather than
    // stored.
    for (double v : out) {
        if (!std::isfinite(v)) {
            setStatus(status, kKVStatusInvalidArgument);
            return nullptr;
        }
    }
    // The new colour carries over only the emissive flag from the source. Its white is the target
    // white, and `clipped` can be true only for RGB output.
    KVColor* result = make<KVColor>(status);
    if (!result)
        return nullptr;
    result->colorSpace = definition->colorSpace;
    result->coordinates.assign(out.begin(), out.end());
    result->emissive = color->emissive;
    result->white = targetWhite;
    result->clipped = clipped;
    return result;
}

} // extern "C"
