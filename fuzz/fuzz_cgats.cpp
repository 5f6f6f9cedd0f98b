// A CGATS text file through the reader with which the colour picker imports colours. Besides the
// sanitizers, what the reader promises is checked: a file read holds at least one colour, each
// with finite Lab in range or a spectrum of the library's 36 finite samples, and device values in
// their range; a refused file holds none.

#include "CgatsColorReader.h"
#include "ImportedColorsCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkImportedColors(CgatsColorReader::read(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)), QStringLiteral("fuzz.txt")));
    return 0;
}
