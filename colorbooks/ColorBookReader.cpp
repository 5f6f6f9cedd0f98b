/*
 * Reads colour book files: readColorBook checks the path with stat, reads at most
 * kMaxColorBookSize bytes, unscrambles them with the key and hands the text to parseColorBook.
 * parseColorBook refuses nesting deeper than kMaxColorBookDepth before running the JSON parser,
 * then turns each element of the top-level value into a heap-allocated ColorBookEntry through
 * readEntry. Every failure fills the optional ColorBookError by resetting it and setting the
 * fields of its kind, and ColorBookError::text turns it into a translated line. writeColorBook
 * goes the other way, scrambling with the same transform and saving the file whole through
 * QSaveFile.
 */
#include "ColorBookReader.h"

#include "ARACrypt.h"
#include "ColorBookKey.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace {

using json = nlohmann::json;

// Resets `*error` to its defaults, then records the kind, the colour's position, the member name
// and the JSON type name found (empty strings for null pointers). It always returns false, so
// callers can write `return fail(...)`; with a null `error` it only yields false.
bool fail(ColorBookError* error, ColorBookError::Kind kind, std::size_t index, const char* member, const json* found)
{
    if (error) {
        *error = ColorBookError();
        error->kind = kind;
        error->colorIndex = index;
        error->member = member ? member : "";
        error->found = found ? found->type_name() : "";
    }
    return false;
}

// The parser's message without its exception tag and without the bytes it last read (which,
// for a file scrambled with another key, are noise).
std::string parserMessage(const std::string& what)
{
    std::string text = what;
    // Example: "[json.exception.x] bad; last read: 'q'" loses "[json.exception.x] " and "; last
    // read: 'q'" and becomes "bad". A text that does not start with the tag keeps its start even
    // if it contains "] ".
    const std::size_t tagEnd = text.find("] ");
    if (text.rfind("[json.exception.", 0) == 0 && tagEnd != std::string::npos)
        text.erase(0, tagEnd + 2);
    const std::size_t lastRead = text.find("; last read");
    if (lastRead != std::string::npos)
        text.erase(lastRead);
    return text;
}

// The number `name` of the object `parent`; `path` names it in an error.
bool readNumber(const json& parent, const char* name, const char* path, std::size_t index, double* value,
                ColorBookError* error)
{
    // is_number accepts integers as well as floating values, and get<double> converts either. The
    // name stored in an error is `path` ("lab.l"), not the bare `name`.
    const auto it = parent.find(name);
    if (it == parent.end())
        return fail(error, ColorBookError::MissingMember, index, path, nullptr);
    if (!it->is_number())
        return fail(error, ColorBookError::WrongType, index, path, &*it);
    *value = it->get<double>();
    return true;
}

// Gives the member `name` of `element` when it is an object, else null with the error set. The
// pointer points into `element` and is valid only as long as it is.
const json* readObject(const json& element, const char* name, std::size_t index, ColorBookError* error)
{
    const auto it = element.find(name);
    if (it == element.end()) {
        fail(error, ColorBookError::MissingMember, index, name, nullptr);
        return nullptr;
    }
    if (!it->is_object()) {
        fail(error, ColorBookError::WrongType, index, name, &*it);
        return nullptr;
    }
    return &*it;
}

// One colour object, its members in the order "code", "lab" l a b, "rgb" r g b.
bool readEntry(const json& element, std::size_t index, ColorBookEntry* entry, ColorBookError* error)
{
    // The checks run in a fixed order (code, then lab, then rgb), so the first problem in that
    // order is the one reported. On failure `entry` may be partly filled; the caller discards it.
    if (!element.is_object())
        return fail(error, ColorBookError::NotAnObject, index, nullptr, &element);
    const auto code = element.find("code");
    if (code == element.end())
        return fail(error, ColorBookError::MissingMember, index, "code", nullptr);
    if (!code->is_string())
        return fail(error, ColorBookError::WrongType, index, "code", &*code);
    entry->code = code->get_ref<const std::string&>();
    const json* lab = readObject(element, "lab", index, error);
    if (!lab || !readNumber(*lab, "l", "lab.l", index, &entry->lab.l, error)
        || !readNumber(*lab, "a", "lab.a", index, &entry->lab.a, error)
        || !readNumber(*lab, "b", "lab.b", index, &entry->lab.b, error))
        return false;
    const json* rgb = readObject(element, "rgb", index, error);
    return rgb && readNumber(*rgb, "r", "rgb.r", index, &entry->rgb.r, error)
        && readNumber(*rgb, "g", "rgb.g", index, &entry->rgb.g, error)
        && readNumber(*rgb, "b", "rgb.b", index, &entry->rgb.b, error);
}

// The byte (1 = the first) at which arrays and objects nest deeper than `limit`, or 0 when
// they never do. Brackets inside strings do not count; bytes that are no JSON are left to the
// parser to refuse.
std::size_t tooDeepAt(const std::string& text, int limit)
{
    // One pass that tracks only brackets outside strings. Example with limit 2: "[[{" reaches
    // depth 3 at its third byte and gives 3. Inside a string a backslash makes the next byte plain
    // text, so \" does not end the string.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > limit)
                return i + 1;
            break;
        case ']':
        // Closing brackets only lower the depth; whether they match is left to the parser.
        case '}': --depth; break;
        default: break;
        }
    }
    return 0;
}

} // namespace

QString ColorBookError::text() const
{
    // Colours are counted from 1 for people, so colorIndex 0 reads as colour 1.
    const QString colour = QString::number(colorIndex + 1);
    const QString name = QString::fromStdString(member);
    const QString type = QString::fromStdString(found);
    switch (kind) {
    case None:
        return QString();
    case CannotOpen:
        // strerror's text is in the locale's encoding, hence fromLocal8Bit.
        return QCoreApplication::translate("ColorBookReader", "the file cannot be read (%1)")
            .arg(QString::fromLocal8Bit(detail.c_str()));
    case NotJson:
        // A number too large for a double stops the parser without a position.
        if (byteOffset == 0)
            return QCoreApplication::translate("ColorBookReader",
                                               "no JSON document (%1); the file may be scrambled with another key "
                                               "or damaged")
                .arg(QString::fromStdString(detail));
        return QCoreApplication::translate("ColorBookReader",
                                           "no JSON document, parsing stopped at byte %1 (%2); the file may be "
                                           "scrambled with another key or damaged")
            .arg(byteOffset)
            .arg(QString::fromStdString(detail));
    case TooLarge:
        // With the limit at 16 * 1024 * 1024 bytes the first number is 16; the file's actual size
        // follows in bytes.
        return QCoreApplication::translate("ColorBookReader", "the file is larger than %1 MiB (%2 bytes)")
            .arg(kMaxColorBookSize / (1024 * 1024))
            .arg(size);
    case NotAFile:
        return QCoreApplication::translate("ColorBookReader", "not a regular file");
    case TooDeep:
        return QCoreApplication::translate("ColorBookReader",
                                           "arrays and objects are nested deeper than %1 levels (at byte %2)")
            .arg(kMaxColorBookDepth)
            .arg(byteOffset);
    case NotAnObject:
        return QCoreApplication::translate("ColorBookReader", "colour %1 is no object but %2").arg(colour, type);
    case MissingMember:
        return QCoreApplication::translate("ColorBookReader", "colour %1 has no member \"%2\"").arg(colour, name);
    case WrongType:
        // The member name picks the expected type: "code" a string, "lab" and "rgb" objects, and
        // every dotted name such as "lab.l" a number.
        if (member == "code")
            return QCoreApplication::translate("ColorBookReader", "colour %1: \"%2\" must be a string, not %3")
                .arg(colour, name, type);
        if (member == "lab" || member == "rgb")
            return QCoreApplication::translate("ColorBookReader", "colour %1: \"%2\" must be an object, not %3")
                .arg(colour, name, type);
        return QCoreApplication::translate("ColorBookReader", "colour %1: \"%2\" must be a number, not %3")
            .arg(colour, name, type);
    }
    // Reached only for a kind value outside the enumerators.
    return QString();
}

bool parseColorBook(const std::string& text, std::vector<ColorBookEntry*>& entries, ColorBookError* error)
{
    // Runs before parsing because the parser has no nesting limit; a failure here carries only the
    // byte offset.
    if (const std::size_t at = tooDeepAt(text, kMaxColorBookDepth)) {
        if (error) {
            *error = ColorBookError();
            error->kind = ColorBookError::TooDeep;
            error->byteOffset = at;
        }
        return false;
    }
    try {
        json document;
        try {
            document = json::parse(text);
        } catch (const json::parse_error& e) {
            if (error) {
                *error = ColorBookError();
                error->kind = ColorBookError::NotJson;
                // The parser's position when it stopped, which text() reports as the byte.
                error->byteOffset = e.byte;
                error->detail = parserMessage(e.what());
            }
            return false;
        } catch (const json::exception& e) {
            // A number too large for a double, and the like.
            if (error) {
                *error = ColorBookError();
                // No position is known here, so byteOffset stays 0 and text() uses its wording
                // without a byte.
                error->kind = ColorBookError::NotJson;
                error->detail = parserMessage(e.what());
            }
            return false;
        }
        // The top-level value as a container: an array's elements, an object's values in key
        // order, nothing for null, a single other value as itself.
        std::size_t index = 0;
        for (const json& element : document) {
            // Each entry is held by a unique_ptr until readEntry succeeds, so the failing entry is
            // freed while the entries appended before it stay in `entries` for the caller.
            auto entry = std::make_unique<ColorBookEntry>();
            if (!readEntry(element, index, entry.get(), error))
                return false;
            entries.push_back(entry.release());
            ++index;
        }
    } catch (const json::exception& e) {
        // Any other json exception raised while walking the document is reported as NotJson as
        // well; the entries already appended stay.
        if (error) {
            *error = ColorBookError();
            error->kind = ColorBookError::NotJson;
            error->detail = parserMessage(e.what());
        }
        return false;
    }
    // A success leaves `error` at kind None.
    if (error)
        *error = ColorBookError();
    return true;
}

bool readColorBook(const std::string& path, std::vector<ColorBookEntry*>& entries, const std::string& key,
                   ColorBookError* error)
{
    // Records a refusal with a size (TooLarge) or without one (NotAFile, passed 0).
    auto refuse = [&](ColorBookError::Kind kind, std::size_t size) {
        if (error) {
            *error = ColorBookError();
            error->kind = kind;
            error->size = size;
        }
        return false;
    };
    // Checked before opening: opening a pipe would wait for a writer, a device may never end.
    struct stat info;
    // When stat itself fails, these checks are skipped and fopen reports the reason.
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return refuse(ColorBookError::NotAFile, 0);
        if (std::size_t(info.st_size) > kMaxColorBookSize)
            return refuse(ColorBookError::TooLarge, std::size_t(info.st_size));
    }
    // The unique_ptr closes the file on every return.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    // errno is read right after the failing fopen or fread, before other calls can change it.
    auto cannotRead = [&] {
        if (error) {
            *error = ColorBookError();
            error->kind = ColorBookError::CannotOpen;
            error->detail = std::strerror(errno);
        }
        return false;
    };
    if (!file)
        return cannotRead();
    std::string content;
    // The file is read in 64 KiB pieces and the size is checked after each one, so at most one
    // piece beyond the limit is held before the refusal.
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        content.append(buffer, n);
        // A file that grew after the check.
        if (content.size() > kMaxColorBookSize)
            return refuse(ColorBookError::TooLarge, content.size());
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    if (std::ferror(file.get()))
        return cannotRead();
    // Unscrambling with the wrong key still yields bytes; parseColorBook is what refuses them.
    return parseColorBook(unscrambleColorBook(std::move(content), key), entries, error);
}

bool readColorBook(const std::string& path, std::vector<ColorBookEntry*>& entries)
{
    // Uses the built-in book key and gives no error detail.
    return readColorBook(path, entries, kColorBookKey, nullptr);
}

std::string scrambleColorBook(std::string text, const std::string& key)
{
    ARACrypt cipher;
    cipher.transform(key, text);
    return text;
}

std::string unscrambleColorBook(std::string bytes, const std::string& key)
{
    // Unscrambling runs the very same transform as scrambling, with the same key.
    return scrambleColorBook(std::move(bytes), key);
}

bool writeColorBook(const QString& path, const std::string& text, const std::string& key, QString* error)
{
    const std::string bytes = scrambleColorBook(text, key);
    // QSaveFile writes to a temporary file and replaces `path` only on commit. A failed open, a
    // short write (the byte counts differ) or a failed commit leaves the old file in place, and
    // errorString gives the reason.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size())
        && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

void deleteColorBookEntries(std::vector<ColorBookEntry*>& entries)
{
    // Clearing afterwards leaves no dangling pointers in the vector.
    for (ColorBookEntry* entry : entries)
        delete entry;
    entries.clear();
}
