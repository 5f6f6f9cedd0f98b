// An .ase swatch file through our reader, and every colour of what it gives back.

#include "AdobeColor.h"
#include "FuzzInput.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput file(data, size);
    if (!file.isValid())
        return 0;
    const QString path = file.path();
    // The reader takes a wide-string name, so the UTF-16 code units of the memfd path are copied
    // into a char16_t string that also supplies the terminator.
    const std::u16string text(reinterpret_cast<const char16_t*>(path.utf16()), std::size_t(path.size()));
    ACStringRef name = ACStringCreateWithWideString(text.c_str());
    int status = 0;
    ACPaletteRef palette = ACPaletteReadASEFromFile(name, &status);
    ACStringRelease(name);
    if (!palette)
        return 0;
    // Every colour is read back: its coordinates into a four-slot buffer, its type, and its name
    // copied into 64 characters, so each accessor runs on what the parser built.
    for (int i = 0; i < ACPaletteGetColorCount(palette); ++i) {
        ACColorRef color = ACPaletteGetColorAtIndex(palette, i);
        double values[4];
        ACColorGetCoordinates(color, values, 4);
        ACColorGetType(color);
        ACStringRef colorName = ACColorCopyName(color);
        char16_t characters[64];
        if (colorName)
            ACStringGetCharacters(colorName, characters, 64);
        ACStringRelease(colorName);
    }
    ACPaletteRelease(palette);
    return 0;
}
