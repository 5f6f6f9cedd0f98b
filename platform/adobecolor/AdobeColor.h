#pragma once
/*
 * The swatch library: builds palettes of named colours and writes them as Adobe Swatch
 * Exchange (.ase) files, and reads such files back.
 *
 * File layout (all numbers big-endian):
 *   "ASEF", version 1.0 (two uint16), uint32 block count, then the blocks. A colour block is
 *   uint16 type 0x0001, uint32 length of what follows, uint16 name length in UTF-16 units
 *   counting the terminating zero, the name in UTF-16BE with its zero, the model as four
 *   characters ("RGB ", "CMYK", "LAB ", "Gray"), one float32 per coordinate and a uint16
 *   colour type (0 global, 1 spot, 2 normal). Group blocks (0xC001 start, 0xC002 end) are
 *   skipped when reading; this library writes none.
 *
 * Handles are counted: every Create, Copy and Read gives the caller one reference, released
 * with the matching Release. A palette keeps its own reference to each colour added to it.
 * Text is UTF-16 (char16_t); characters outside the Basic Multilingual Plane are surrogate
 * pairs.
 */

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ACPalette* ACPaletteRef;
typedef struct ACColor* ACColorRef;
typedef struct ACString* ACStringRef;

/* Colour spaces of a swatch. */
enum {
    kACColorSpaceRGB = 0,  /* 3 coordinates */
    kACColorSpaceLab = 1,  /* 3 coordinates: L 0..1 (×100), a and b in their own units */
    kACColorSpaceCMYK = 2, /* 4 coordinates */
    kACColorSpaceGray = 3  /* 1 coordinate */
};

/* Colour types of a swatch. */
enum {
    kACColorTypeGlobal = 0,
    kACColorTypeSpot = 1,
    kACColorTypeNormal = 2
};

/* Status codes of ACPaletteReadASEFromFile. */
enum {
    kACStatusOK = 0,
    kACStatusBadArgument = 1,   /* a null handle or path */
    kACStatusCannotOpen = 2,    /* the file cannot be read */
    kACStatusNotASE = 3,        /* no "ASEF" signature */
    kACStatusBadVersion = 4,    /* a version other than 1.x */
    kACStatusTruncated = 5,     /* the file ends inside a block or the block count is too high */
    kACStatusBadBlock = 6,      /* a block whose lengths, name or model do not add up */
    kACStatusNotRegularFile = 7, /* the path names a folder, a device, a FIFO or a socket */
    kACStatusTooLarge = 8       /* the file is larger than kACMaxFileSize bytes */
};

/* The largest swatch file ACPaletteReadASEFromFile reads (64 MiB). */
enum { kACMaxFileSize = 64 * 1024 * 1024 };

/* Strings. ACStringCreateWithWideString copies a zero-terminated UTF-16 text. */
ACStringRef ACStringCreateWithWideString(const char16_t* text);
ACStringRef ACStringCreateWithCharacters(const char16_t* characters, size_t length);
size_t ACStringGetLength(ACStringRef string);
/* Copies at most `capacity` UTF-16 units; returns the string's length. */
size_t ACStringGetCharacters(ACStringRef string, char16_t* buffer, size_t capacity);
void ACStringRelease(ACStringRef string);

/* Colours. A new colour has no name, all coordinates 0 and the type normal. An unknown
 * colour space gives null. */
ACColorRef ACColorCreateWithColorSpace(int colorSpace);
int ACColorGetColorSpace(ACColorRef color);
int ACColorGetCoordinateCount(ACColorRef color);
/* Copies the name's text; a null string clears the name. */
void ACColorSetName(ACColorRef color, ACStringRef name);
/* The colour's name as a new string (the caller releases it), or null when it has none. */
ACStringRef ACColorCopyName(ACColorRef color);
/* Takes min(count, coordinate count) values; the others keep their value. Values are kept as
 * given and clamped to 0..1 (L of Lab included; a and b of Lab unclamped) when written. */
void ACColorSetCoordinates(ACColorRef color, const double* values, int count);
/* Copies min(capacity, coordinate count) values; returns the coordinate count. */
int ACColorGetCoordinates(ACColorRef color, double* values, int capacity);
void ACColorSetType(ACColorRef color, int type);
int ACColorGetType(ACColorRef color);
void ACColorRelease(ACColorRef color);

/* Palettes. */
ACPaletteRef ACPaletteCreate(void);
void ACPaletteAddColor(ACPaletteRef palette, ACColorRef color);
int ACPaletteGetColorCount(ACPaletteRef palette);
/* A borrowed colour of the palette, or null when the index is out of range. */
ACColorRef ACPaletteGetColorAtIndex(ACPaletteRef palette, int index);
/* Writes the palette to the file at `path` (UTF-16), through a temporary file in the same
 * folder that replaces the target only when complete: a failed write leaves no partial file
 * and any existing file as it was. False when the file cannot be written or a name is longer
 * than a swatch name can be (65534 UTF-16 units). */
bool ACPaletteWriteASEToFile(ACPaletteRef palette, ACStringRef path);
/* Reads an .ase file: only a regular file of at most kACMaxFileSize bytes. Returns a new
 * palette, or null with a non-zero status. */
ACPaletteRef ACPaletteReadASEFromFile(ACStringRef path, int* status);
void ACPaletteRelease(ACPaletteRef palette);

#ifdef __cplusplus
}
#endif
