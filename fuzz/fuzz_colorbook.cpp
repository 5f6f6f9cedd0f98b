// Colour book files: the bytes of a book file through readColorBook (scrambled with the book
// key), and the same bytes as unscrambled JSON through the parsing behind it.

#include "ColorBookReader.h"
#include "FuzzInput.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput file(data, size);
    if (!file.isValid())
        return 0;
    std::vector<ColorBookEntry*> entries;
    readColorBook(QFile::encodeName(file.path()).toStdString(), entries);
    deleteColorBookEntries(entries);
    ColorBookError error;
    if (!parseColorBook(std::string(reinterpret_cast<const char*>(data), size), entries, &error))
        error.text();
    deleteColorBookEntries(entries);
    return 0;
}
