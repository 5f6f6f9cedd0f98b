#pragma once
// Reading colour book files: a JSON document scrambled with the book cipher, whose top-level
// value holds colour objects with "code", "lab" {"l","a","b"} and "rgb" {"r","g","b"}.

#include "ColorBookEntry.h"

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

// What made a book unreadable, and where.
struct ColorBookError
{
    enum Kind {
        None,
        CannotOpen, // the file cannot be opened or read
        NotJson, // the unscrambled text is no JSON document (wrong key, damaged file)
        NotAnObject, // an element of the top-level value is no object
        MissingMember, // a colour lacks "code", "lab", "rgb" or one of their numbers
        WrongType, // a member is of the wrong JSON type
        TooDeep, // arrays and objects nest deeper than kMaxColorBookDepth
        TooLarge, // the file is larger than kMaxColorBookSize bytes
        NotAFile // the path names a folder, a device or a pipe
    };
    Kind kind = None;
    std::size_t byteOffset = 0; // NotJson, TooDeep: the byte at which reading stopped (1 = the first)
    std::size_t colorIndex = 0; // the others: the element's position, 0 = the first
    std::string member; // MissingMember, WrongType: "code", "lab", "lab.l" ...
    std::string found; // NotAnObject, WrongType: the JSON type found ("string", "null" ...)
    std::string detail; // NotJson: the parser's message; CannotOpen: the system's
    std::size_t size = 0; // TooLarge: the file's size in bytes

    // One line for people, translated, without the file's name.
    QString text() const;
};

// How deep a book's arrays and objects may nest. A book needs three levels (the colours, a
// colour, its "lab" or "rgb"); the parser itself has no limit, and a file of nothing but
// opening brackets would take gigabytes of memory.
constexpr int kMaxColorBookDepth = 64;
// The largest book file read: books are read whole on the GUI thread each time the colour
// picker is shown. A book of 100,000 colours takes some 12 MB.
constexpr std::size_t kMaxColorBookSize = 16 * 1024 * 1024;

// Reads the book at `path` (a narrow path) with the book key and appends one heap-allocated
// entry per colour, in the document's order. False when the file is no regular file, larger
// than kMaxColorBookSize, cannot be opened, is no JSON document or has a colour of the wrong form; the entries appended before the failing colour
// stay in `entries` (the caller owns them).
bool readColorBook(const std::string& path, std::vector<ColorBookEntry*>& entries);
// The same with another key, telling what went wrong in `error` (may be null).
bool readColorBook(const std::string& path, std::vector<ColorBookEntry*>& entries, const std::string& key,
                   ColorBookError* error);
// Reads an unscrambled book text (a UTF-8 byte-order mark allowed) as readColorBook does.
bool parseColorBook(const std::string& text, std::vector<ColorBookEntry*>& entries, ColorBookError* error);

// The file content for a book text: the text scrambled with `key`.
std::string scrambleColorBook(std::string text, const std::string& key);
// The text of a book file's content: `bytes` unscrambled with `key`.
std::string unscrambleColorBook(std::string bytes, const std::string& key);
// Writes `text` scrambled with `key` as the book file `path`, whole or not at all; false with
// the reason in `error` (may be null).
bool writeColorBook(const QString& path, const std::string& text, const std::string& key, QString* error);

// Deletes the entries and empties the vector.
void deleteColorBookEntries(std::vector<ColorBookEntry*>& entries);
