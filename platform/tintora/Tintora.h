#pragma once
/*
 * Tintora: the colour-science library. Colour objects, conversions under CIE illuminants and
 * observers, colour differences, ICC profiles and transforms, the CxF3 printer parameters that
 * a printer profile carries, and the desktop's display profile.
 *
 * Conventions
 * - Every object is reached through an opaque handle. Each handle a function returns is owned
 *   by the caller and given back with the Release function of its type; Release accepts null.
 * - Most functions end with `int* status`: 0 (kKVStatusOk) on success, otherwise one of the
 *   KVStatus codes below. `status` may be null when the caller does not care. On failure a
 *   function returns null, 0 or -1 as its declaration says and changes nothing.
 * - Nothing is printed and nothing aborts: errors inside the ICC engine become status codes.
 * - Text: UTF-16 is `char16_t` (null-terminated unless a length is given); names are UTF-8.
 * - Value encodings: XYZ with Y = 100 for the white; Lab as L*, a*, b*; LCh as L*, C*, h in
 *   degrees; Yxy as Y, x, y; RGB 0..255; CMYK and extra inks in percent 0..100; spectral
 *   values as 36 factors (reflectance 0..1, or relative power when emissive) from 380 to
 *   730 nm in 10 nm steps.
 * - Handles are not locked: one handle must not be used by two threads at the same time.
 */

#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

/* Status codes. */
enum KVStatus {
    kKVStatusOk = 0,
    kKVStatusNullArgument = 1,            /* a required handle or pointer was null */
    kKVStatusInvalidArgument = 2,         /* a number out of range, NaN, bad flags */
    kKVStatusOutOfMemory = 3,
    kKVStatusBufferTooSmall = 4,          /* the caller's buffer cannot take the result */
    kKVStatusUnsupportedColorSpace = 10,  /* a colour-space number the function cannot handle */
    kKVStatusCoordinateCountMismatch = 11,/* coordinate count does not fit the colour space */
    kKVStatusColorSpaceMismatch = 12,     /* the colour is not in the space the function needs */
    kKVStatusUnsupportedConversion = 13,  /* no conversion between these two spaces */
    kKVStatusUnknownIlluminant = 20,      /* no spectrum for this illuminant type */
    kKVStatusUnknownObserver = 21,        /* observer other than 0 (1931 2 deg) or 1 (1964 10 deg) */
    kKVStatusNotFound = 30,               /* no user map of that name, no such key */
    kKVStatusFileNotFound = 40,           /* a profile file cannot be opened, or is no regular file */
    kKVStatusInvalidProfile = 41,         /* the file is not a readable ICC profile (or over 64 MB) */
    kKVStatusTransformFailed = 42,        /* the two profiles cannot be joined with this intent */
    kKVStatusEngineError = 43,            /* any other error reported by the ICC engine */
    kKVStatusProfileTruncated = 44,       /* the file ends inside its tag table or a tag */
    kKVStatusNoCxfData = 50,              /* the profile carries no CxF3 document */
    kKVStatusCxfBadEncoding = 51,         /* the CxF tag has an unknown type or a broken zlib stream */
    kKVStatusCxfMalformedXml = 52,        /* the document is not well-formed XML (or not UTF-8) */
    kKVStatusCxfSchemaViolation = 53,     /* well-formed, but not a CxF3 document as the schema says */
    kKVStatusCxfForbiddenDtd = 54,        /* a DTD or an entity declaration: never loaded */
    kKVStatusCxfNoViewingIlluminant = 55, /* no ColorSpecification with a TristimulusSpec */
    kKVStatusCxfUnknownIlluminant = 56,   /* an illuminant we have no spectrum for */
    kKVStatusCxfTooLarge = 57,            /* the document is over 16 MB, as stored or once inflated */
    kKVStatusWriteFailed = 60,            /* a file cannot be written */
    kKVStatusNoDisplayProfile = 110       /* the desktop has no display profile for that monitor */
};

/* The text of a status code ("kKVStatusCxfMalformedXml"); "unknown status" for others. */
const char* KVStatusName(int status);

/* Colour-space numbers. The library knows further numbers that no function here handles. */
enum KVColorSpace {
    kKVColorSpaceXYZ = 0,
    kKVColorSpaceLab = 1,
    kKVColorSpaceGray = 2,      /* only reported for grey ICC profiles */
    kKVColorSpaceYxy = 4,
    kKVColorSpaceRGB = 5,
    kKVColorSpaceCMYK = 9,
    kKVColorSpaceSpectral = 12,
    kKVColorSpaceFiveColor = 13,  /* CMYK + 1 ink */
    kKVColorSpaceSixColor = 14,   /* CMYK + 2 inks */
    kKVColorSpaceSevenColor = 15, /* CMYK + 3 inks */
    kKVColorSpaceEightColor = 16, /* CMYK + 4 inks */
    kKVColorSpaceLCh = 17,
    kKVColorSpaceNone = 29
};

/* Observers: the CIE standard colorimetric observers. */
enum KVObserver {
    kKVObserver1931_2deg = 0,
    kKVObserver1964_10deg = 1
};

/*
 * Illuminant type numbers.
 * - Custom (0): an illuminant made from a spectrum (KVIlluminantCreateWithSpectrum, or a
 *   CxF3 CustomIlluminant); KVIlluminantCreateForStandard refuses it.
 * - Daylight (5): average daylight, the spectrum of D65.
 * - Tungsten (6): a household tungsten lamp, the spectrum of CIE A (a 2856 K Planckian radiator).
 * - StudioTungsten (8): a studio tungsten lamp, a 3200 K Planckian radiator.
 * - D75 (4) follows from the CIE daylight basis functions at a correlated colour temperature
 *   of 7504 K. The others are the CIE tables. 13, 14 and 15 are the fluorescent F4, F5, F6.
 */
enum KVIlluminantType {
    kKVIlluminantCustom = 0,
    kKVIlluminantD50 = 1,
    kKVIlluminantD55 = 2,
    kKVIlluminantD65 = 3,
    kKVIlluminantD75 = 4,
    kKVIlluminantDaylight = 5,
    kKVIlluminantTungsten = 6,
    kKVIlluminantA = 7,
    kKVIlluminantStudioTungsten = 8,
    kKVIlluminantE = 9,
    kKVIlluminantF1 = 10, /* F1 .. F12 are 10 .. 21 */
    kKVIlluminantF12 = 21
};

typedef struct KVColor* KVColorRef;
typedef struct KVColorSpaceDefinition* KVColorSpaceDefinitionRef;
typedef struct KVIlluminant* KVIlluminantRef;
typedef struct KVTransform* KVTransformRef;
typedef struct KVProfile* KVProfileRef;
typedef struct KVBuffer* KVBufferRef;
typedef struct KVCxf3Stream* KVCxf3StreamRef;
typedef struct KVCxf3ProcessFileParams* KVCxf3ProcessFileParamsRef;
typedef struct KVProfilePrinterParams* KVProfilePrinterParamsRef;
typedef struct KVViewingEnvironment* KVViewingEnvironmentRef;
typedef struct KVNameValueMap* KVNameValueMapRef;
typedef struct KVUniString* KVUniStringRef;

/* ---- Colour spaces and colours ---------------------------------------------------------- */

/* Coordinates per space: 3 for XYZ, Lab, Yxy, RGB, LCh; 1 for Gray; 4 for CMYK; 5..8 for
 * 13..16; 36 for spectral; 0 for None. -1 and kKVStatusUnsupportedColorSpace otherwise. */
int KVColorSpaceCoordinateCount(int colorSpace, int* status);

/* A colour of `count` coordinates in `colorSpace`; `options` is reserved and must be 0.
 * A new colour is not emissive and its white point is the D50 2 deg white. */
KVColorRef KVColorCreate(const double* coordinates, int count, int colorSpace, int options,
                         int* status);
KVColorRef KVColorCopy(KVColorRef color, int* status);
void KVColorRelease(KVColorRef color);

int KVColorGetColorSpace(KVColorRef color, int* status);
int KVColorGetNumberOfCoordinates(KVColorRef color, int* status);
/* Copies the coordinates into `buffer` of `bufferCount` doubles (at least the count). */
void KVColorGetCoordinates(KVColorRef color, double* buffer, int bufferCount, int* status);

/* Emissive: a light source rather than a surface. Spectral emissive colours are relative
 * power, taken without an illuminant. */
int KVColorGetEmmisive(KVColorRef color, int* status);
void KVColorSetEmmisive(KVColorRef color, int emissive, int* status);
/* The white (XYZ, any scale) that the colour's XYZ, Lab, Yxy or LCh values refer to.
 * Conversions adapt from it to the target's white (Bradford), scaled so that its Y is 100. */
void KVColorSetWhitePoint(KVColorRef color, double X, double Y, double Z, int* status);
void KVColorGetWhitePoint(KVColorRef color, double* xyz3, int* status);
/* 1 when the conversion that made the colour had to clip a value into the range of its space
 * (RGB 0..255, CMYK and extra inks 0..100) because it lay outside by more than 0.01, else 0.
 * Copies keep it. */
int KVColorIsClipped(KVColorRef color, int* status);

/* User maps: named name-value maps attached to a colour (copied in, copied out). */
void KVColorAddUserMap(KVColorRef color, const char* name, KVNameValueMapRef map, int* status);
/* A copy of the map, or null with kKVStatusNotFound. */
KVNameValueMapRef KVColorGetUserMap(KVColorRef color, const char* name, int* status);
/* Locations: numbers placing the colour on a chart (row, column, ...), at most 16. */
void KVColorSetColorLocations(KVColorRef color, const double* locations, int count, int* status);
int KVColorGetColorLocations(KVColorRef color, double* buffer, int bufferCount, int* status);

KVNameValueMapRef KVNameValueMapCreate(int* status);
/* Adds the entry, or replaces the value of an entry with that name. */
void KVNameValueMapAddValue(KVNameValueMapRef map, const char* name, const char* value,
                            int* status);
int KVNameValueMapGetCount(KVNameValueMapRef map, int* status);
/* The value, valid until the map changes or is released; null with kKVStatusNotFound. */
const char* KVNameValueMapGetValue(KVNameValueMapRef map, const char* name, int* status);
void KVNameValueMapRelease(KVNameValueMapRef map);

/* ---- Illuminants and colour-space definitions ------------------------------------------- */

KVIlluminantRef KVIlluminantCreateForStandard(int type, int* status);
/* A Custom illuminant from `count` relative powers starting at `startWavelength` nm, every
 * `interval` nm (count >= 2, the range overlapping 360..780 nm). */
KVIlluminantRef KVIlluminantCreateWithSpectrum(double startWavelength, double interval,
                                               const double* values, int count, int* status);
KVIlluminantRef KVIlluminantCopy(KVIlluminantRef illuminant, int* status);
int KVIlluminantGetType(KVIlluminantRef illuminant, int* status);
/* The white of a perfect reflector under the illuminant, Y = 100. */
void KVIlluminantGetWhitePoint(KVIlluminantRef illuminant, int observer, double* xyz3,
                               int* status);
void KVIlluminantRelease(KVIlluminantRef illuminant);
/* "Custom", "D50", ..., "F12"; "" for 13..15 and unknown numbers. */
const char* KVIlluminantTypeName(int type);
/* The type for a name as KVIlluminantTypeName gives it (also "F4".."F6"), case-insensitive. */
int KVIlluminantTypeFromName(const char* name, int* status);

/* A target for KVConvertColorWithColorSpaceDefinition: a space (XYZ, Lab, Yxy, LCh or RGB,
 * which means sRGB) under an illuminant and an observer. */
KVColorSpaceDefinitionRef KVCreateColorSpaceWithSpaceIllumAndObserver(int colorSpace,
                                                                      KVIlluminantRef illuminant,
                                                                      int observer, int* status);
/* sRGB: D65, 2 deg. */
KVColorSpaceDefinitionRef KVCreate_sRGB_ColorSpaceDefinition(int* status);
/* Lab under D50, 2 deg. */
KVColorSpaceDefinitionRef KVCreateD502degLabColorSpaceDefinition(int* status);
void KVSetColorSpaceDefinitionIlluminant(KVColorSpaceDefinitionRef definition,
                                         KVIlluminantRef illuminant, int* status);
void KVSetColorSpaceDefinitionObserverCurve(KVColorSpaceDefinitionRef definition, int observer,
                                            int* status);
void KVColorSpaceDefinitionRelease(KVColorSpaceDefinitionRef definition);

/*
 * A new colour in the definition's space. Sources: spectral (36 samples at 10 nm, under the
 * definition's illuminant and observer), XYZ, Lab, Yxy, LCh and RGB (sRGB).
 * Spectral weighting: the 36 samples are interpolated to 5 nm by Sprague's method (held at the
 * first sample's value below 380 nm and the last one's above 730 nm) and summed with the 5 nm
 * CIE tables (360..780 nm). A
 * perfect reflector has the full CIE white of the illuminant (D50 2 deg: 96.41, 100, 82.51)
 * and Lab exactly 100, 0, 0. The result's white point is the definition's white; sRGB results
 * are clipped to 0..255 (KVColorIsClipped says whether that changed a value). The emissive flag
 * is kept.
 */
KVColorRef KVConvertColorWithColorSpaceDefinition(KVColorRef color,
                                                  KVColorSpaceDefinitionRef definition,
                                                  int* status);

/* ---- Colour differences (Lab or LCh colours; the first is the reference) ---------------- */

double KVCalculateDeltaE(KVColorRef reference, KVColorRef sample, int* status);
/* CIE94, graphic arts: K1 0.045, K2 0.015, weights on the reference's chroma. */
double KVCalculateDeltaE94WithLch(KVColorRef reference, KVColorRef sample, double kL, double kC,
                                  double kH, int* status);
/* CMC l:c. */
double KVCalculateDeltaECMC(KVColorRef reference, KVColorRef sample, double l, double c,
                            int* status);
double KVCalculateDeltaE2000(KVColorRef reference, KVColorRef sample, double kL, double kC,
                             double kH, int* status);
/* The same of two Lab values, without making colours (for differences of many colours). */
double KVCalculateDeltaE2000OfLab(const double reference[3], const double sample[3], double kL, double kC,
                                  double kH, int* status);

/* ---- Strings ----------------------------------------------------------------------------- */

/* From UTF-16; `length` in code units, or -1 for null-terminated. */
KVUniStringRef KVUniStringCreate(const char16_t* text, int length, int* status);
/* From the platform's wide characters (UTF-32 on Linux); `length` or -1. */
KVUniStringRef KVUniStringCreateFromWide(const wchar_t* text, int length, int* status);
int KVUniStringGetLength(KVUniStringRef string, int* status);
/* The null-terminated UTF-16 text, valid while the string lives. */
const char16_t* KVUniStringGetCharacters(KVUniStringRef string, int* status);
/* Copies the text as null-terminated UTF-8 into `buffer`; returns the bytes the text needs
 * without the terminator (kKVStatusBufferTooSmall when it does not fit; nothing copied). */
int KVUniStringCopyCStringData(KVUniStringRef string, char* buffer, int bufferSize, int* status);
void KVUniStringRelease(KVUniStringRef string);

/* ---- Byte buffers ------------------------------------------------------------------------ */

KVBufferRef KVBufferCreate(const void* bytes, size_t length, int* status);
const unsigned char* KVBufferGetBytes(KVBufferRef data);
size_t KVBufferGetLength(KVBufferRef data);
void KVBufferRelease(KVBufferRef data);

/* ---- ICC profiles and transforms --------------------------------------------------------- */

/* Opens a profile file, reading its header and tag table; the tags are read when asked for.
 * A file that ends inside its tag table, before the end of a tag the table lists or before
 * the size its header gives is refused
 * with kKVStatusProfileTruncated (KVProfileGetTruncation says where). */
KVProfileRef KVProfileFromPathCreate(KVUniStringRef path, int* status);
/* Where the profile file at `path` is cut short: the signature of the first tag that runs past
 * its end as four letters and a terminator ("" when the tag table itself does, or only the size
 * the header gives), the length the
 * file needs at least and the length it has. kKVStatusNotFound when the file is not cut short
 * (or is no ICC profile at all); nothing is written then. */
void KVProfileGetTruncation(KVUniStringRef path, char* tagText5, unsigned long long* neededLength,
                            unsigned long long* fileLength, int* status);
void KVProfileRelease(KVProfileRef profile);
/* The device class as four letters and a terminator: "prtr", "mntr", "scnr", "abst", ... */
void KVProfileGetDeviceClass(KVProfileRef profile, char* classText5, int* status);
/* The profile's data colour space as a colour-space number. */
int KVProfileGetColorSpace(KVProfileRef profile, int* status);
/* The profile's description (English if there is a choice). */
KVUniStringRef KVProfileCopyDescription(KVProfileRef profile, int* status);

/*
 * A transform between two profile files, null-terminated UTF-16 paths, with an ICC rendering
 * intent (0 perceptual, 1 relative colorimetric, 2 saturation, 3 absolute colorimetric).
 * Data spaces: XYZ, Lab, RGB, CMYK and 5..8 colours.
 */
KVTransformRef KVTransformCreateHandleFromTwoProfiles(const char16_t* sourcePath,
                                                      const char16_t* destinationPath,
                                                      int intent, int* status);
/* A new colour in the destination space; the input must be in the source space. RGB results
 * are clipped to 0..255, CMYK and extra inks to 0..100 (KVColorIsClipped says whether that
 * changed a value); a result that is not a finite number fails with kKVStatusTransformFailed. */
KVColorRef KVTransformDoTransform(KVTransformRef transform, KVColorRef color, int* status);
/* The same for plain values (`count` coordinates of `colorSpace`) without making colours, for
 * many conversions: writes the result's coordinates to `out` (room for `capacity`) and returns
 * their number, 0 with a status on failure (non-finite input: kKVStatusInvalidArgument). */
int KVTransformDoTransformValues(KVTransformRef transform, int colorSpace, const double* values, int count,
                                 double* out, int capacity, int* status);
int KVTransformGetSourceColorSpace(KVTransformRef transform, int* status);
int KVTransformGetDestinationColorSpace(KVTransformRef transform, int* status);
void KVTransformRelease(KVTransformRef transform);

/* ---- CxF3 printer parameters ------------------------------------------------------------
 *
 * A printer profile carries a CxF3 document in its private tag 'CxF ' (0x43784620), either of
 * type 'zxml' (the type, 4 reserved bytes, a zlib stream of UTF-8 XML) or 'utf8' (the type,
 * 4 reserved bytes, UTF-8 XML). The printer's viewing illuminant is the one named in the
 * TristimulusSpec of the first ColorSpecification, in document order, of the document's
 * ColorSpecificationCollection that has a TristimulusSpec: an Illuminant of the schema's list
 * (A, D50, D55, D65, D75, E, F2, F3, F7, F9..F12 are known) or a CustomIlluminant with its
 * spectrum (type Custom). The documents we write hold one such ColorSpecification, Id
 * "PrinterViewingCondition". DTDs and entity declarations are refused, never loaded.
 */

/* The document's UTF-8 bytes, unzipped. kKVStatusNoCxfData when the tag is missing,
 * kKVStatusCxfTooLarge when it would inflate past 16 MB. */
KVBufferRef KVProfileGetCxfDataBuffer(KVProfileRef profile, int* status);
/* A stream over a copy of the document; kKVStatusCxfTooLarge for one over 16 MB. */
KVCxf3StreamRef KVCxf3OpenStream(KVBufferRef data, int* status);
void KVCxf3StreamRelease(KVCxf3StreamRef stream);
/* Processing parameters; the defaults read printer parameters. */
KVCxf3ProcessFileParamsRef KVCxf3ProcessFileParamsCreate(int* status);
void KVCxf3ProcessFileParamsRelease(KVCxf3ProcessFileParamsRef params);
/* Parses the document and returns its printer parameters (the kKVStatusCxf... codes). */
KVProfilePrinterParamsRef KVDataUnmarshalFromCxf3(KVCxf3StreamRef stream,
                                                  KVCxf3ProcessFileParamsRef params, int* status);
void KVProfilePrinterParamsRelease(KVProfilePrinterParamsRef params);
KVViewingEnvironmentRef KVProfilePrinterParamsViewIlluminantCopy(KVProfilePrinterParamsRef params,
                                                                 int* status);
void KVViewingEnvironmentRelease(KVViewingEnvironmentRef environment);
KVIlluminantRef KVViewingEnvironmentCreateIlluminantCopy(KVViewingEnvironmentRef environment,
                                                         int* status);
/* The observer of the viewing condition (0 or 1). */
int KVViewingEnvironmentGetObserver(KVViewingEnvironmentRef environment, int* status);

/* A CxF3 document (UTF-8) of printer parameters viewed under `illuminant` and `observer`.
 * Illuminants without a name in the schema's list are written as a CustomIlluminant. */
KVBufferRef KVCxf3CreatePrinterParamsDocument(KVIlluminantRef illuminant, int observer,
                                            int* status);

/* Tag encodings for KVProfileWriteCxfData. */
enum KVCxfEncoding { kKVCxfEncodingZxml = 0, kKVCxfEncodingUtf8 = 1 };

/*
 * Copies the ICC profile at `sourcePath` to `destinationPath` (UTF-16, may be the same file)
 * with `document` as its 'CxF ' tag, added or replaced; every other tag keeps its bytes, the
 * header keeps its fields but size and profile ID (recomputed). Written to a temporary file
 * and renamed, so a failure leaves the destination as it was.
 */
void KVProfileWriteCxfData(const char16_t* sourcePath, const char16_t* destinationPath,
                           KVBufferRef document, int encoding, int* status);

/* ---- Display profile --------------------------------------------------------------------- */

/* The path of the desktop's display profile for monitor `monitor` (0 = first): colord's
 * default profile of the nth display device (asked over the system D-Bus, at most 1 s, only in a
 * process with a Qt application object), or a copy of the X11 _ICC_PROFILE atom written to the
 * user's cache. Null and kKVStatusNoDisplayProfile when there is none. */
KVUniStringRef KVDisplayProfileGetPathWithMonitorIndex(int monitor, int* status);

#ifdef __cplusplus
}
#endif
