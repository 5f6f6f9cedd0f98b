// A palette (.gpl) through the reader with which the colour picker imports colours. Besides the
// sanitizers, what the reader promises is checked: a file read holds at least one colour, each
// with RGB values 0..255; a refused file holds none.

#include "PaletteReader.h"
#include "ImportedColorsCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkImportedColors(PaletteReader::read(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)), QStringLiteral("fuzz.gpl")));
    return 0;
}
