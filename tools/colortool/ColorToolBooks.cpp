// colortool book: colour book files as the colour picker reads them (JSON scrambled with the
// book cipher): packing, unpacking, listing and searching them.

#include "ColorTool.h"

#include "ApplicationPaths.h"
#include "ColorBookKey.h"
#include "ColorBookReader.h"
#include "ColorDifference.h"
#include "ColorFileReader.h"
#include "LabUnder.h"
#include "Tintora.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// The entries of one book, released with it.
struct BookEntries
{
    // Holds the book's name relative to the searched folder without ".json", e.g. "sub/Pastels".
    QString name;
    // Owns the entries as raw pointers; the destructor frees them all with deleteColorBookEntries.
    std::vector<ColorBookEntry*> list;
    BookEntries() = default;
    // Moving swaps with this object's empty default members, so the source ends up empty and its
    // destructor frees nothing. Declaring the moves also removes the implicit copies, so one list
    // is never freed twice, even when std::vector moves books around.
    BookEntries(BookEntries&& other) noexcept { *this = std::move(other); }
    BookEntries& operator=(BookEntries&& other) noexcept
    {
        // Swapping instead of assigning means a move-assigned target hands its old entries to the
        // source, and the source's destructor frees them.
        std::swap(name, other.name);
        std::swap(list, other.list);
        return *this;
    }
    ~BookEntries() { deleteColorBookEntries(list); }
};

// Returns an empty string on success, else the file's error text; *bytes is left untouched when
// the open fails.
QString readAll(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    *bytes = file.readAll();
    // The error is checked after readAll as well, so a failed read is not taken for a short file.
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QString();
}

} // namespace

// Appended after printHelp's text, starting with a blank line as a separator.
void ColorTool::printBookHelp()
{
    m_out << tr("\n"
                "Colour books (JSON scrambled with the book key, as the colour picker reads them):\n"
                "  book pack [--key KEY] IN.json OUT.json\n"
                "      Scrambles a JSON book into a book file. The JSON text is an array of\n"
                "      colours {\"code\": NAME, \"lab\": {\"l\", \"a\", \"b\"}, \"rgb\": {\"r\", \"g\", \"b\"}}.\n"
                "  book pack [--key KEY] --from FILE OUT.json\n"
                "      Makes a book of the colours of a CxF3, CGATS, swatch (.ase) or\n"
                "      palette (.gpl) file: their names and Lab (from a spectrum under D50,\n"
                "      2 degrees; RGB swatches and palette colours through sRGB), with RGB\n"
                "      from Lab through sRGB. Of a name given twice the first colour is\n"
                "      kept; CMYK swatches are left out.\n"
                "  book unpack [--key KEY] BOOK.json\n"
                "      Writes the JSON text of a book file to the standard output.\n"
                "  book list [--key KEY] BOOK.json\n"
                "      One line per colour: name, tab, L* a* b*, tab, R G B.\n"
                "  book find [--key KEY] [--folder DIR] TEXT\n"
                "      The colours whose names contain TEXT (any letter case) in the books of\n"
                "      DIR and its subfolders (by default the colour book folder): book,\n"
                "      tab, name, tab, L* a* b*, tab, R G B.\n"
                "  book nearest [--key KEY] [--folder DIR] [--count N] L a b\n"
                "      The N (default 5) colours of those books closest to L* a* b* by\n"
                "      Delta E 2000: Delta E, tab, book, tab, name, tab, L* a* b*.\n"
                "  Without --key the program's own book key is used.\n");
}

// Runs one book subcommand, with the book key from --key or the program's own key.
int ColorTool::book(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return usage(tr("book needs pack, unpack, list, find or nearest."));
    const QString command = arguments.first();
    Options options;
    // One set of options is parsed for every subcommand; each subcommand ignores the ones it does
    // not use, and find refuses --count itself.
    if (!parseOptions(arguments.mid(1),
                      {QStringLiteral("key"), QStringLiteral("folder"), QStringLiteral("count"), QStringLiteral("from")},
                      &options))
        return BadUsage;
    // An explicit --key must not be empty; its text is passed on as UTF-8 bytes.
    std::string key = kColorBookKey;
    if (options.values.contains(QStringLiteral("key"))) {
        key = options.values.value(QStringLiteral("key")).toStdString();
        if (key.empty())
            return usage(tr("The key must not be empty."));
    }
    if (command == QLatin1String("pack"))
        return packBook(options, key);
    if (command == QLatin1String("unpack"))
        return unpackBook(options, key);
    if (command == QLatin1String("list"))
        return listBook(options, key);
    if (command == QLatin1String("find"))
        return findInBooks(options, key, false);
    if (command == QLatin1String("nearest"))
        return findInBooks(options, key, true);
    return usage(tr("Unknown book command \"%1\"; use pack, unpack, list, find or nearest.").arg(command));
}

// Scrambles a JSON book file with the key, or makes a book from a colour file when --from is
// given.
int ColorTool::packBook(const Options& options, const std::string& key)
{
    if (options.values.contains(QStringLiteral("from")))
        return packBookFromColors(options, key);
    if (options.positional.size() != 2)
        return usage(tr("book pack needs IN.json and OUT.json."));
    const QString in = options.positional.at(0);
    const QString out = options.positional.at(1);
    QByteArray text;
    const QString readError = readAll(in, &text);
    if (!readError.isEmpty())
        return fail(tr("Cannot read %1 (%2).").arg(in, readError));
    // Only a text the colour picker can read is packed.
    BookEntries entries;
    ColorBookError error;
    // Parsing the JSON with the colour picker's book parser refuses a text the picker could not
    // read; the parsed entries are only used for this check and are freed with entries.
    if (!parseColorBook(text.toStdString(), entries.list, &error))
        return fail(QStringLiteral("%1: %2").arg(in, error.text()));
    QString writeError;
    // The original JSON text is scrambled as read, not re-serialised, so its layout and any extra
    // fields are kept.
    if (!writeColorBook(out, text.toStdString(), key, &writeError))
        return fail(tr("Cannot write %1 (%2).").arg(out, writeError));
    return Success;
}

// Makes a book from the colours of a CxF3, CGATS, swatch or palette file.
int ColorTool::packBookFromColors(const Options& options, const std::string& key)
{
    if (options.positional.size() != 1)
        return usage(tr("book pack --from FILE needs one OUT.json."));
    const QString from = options.values.value(QStringLiteral("from"));
    const QString out = options.positional.first();
    const ImportedColors colors = ColorFileReader::read(from);
    if (!colors.ok())
        return fail(colors.error);

    // Lab <-> sRGB as the build's demo books are made (relative colorimetric), and spectra to
    // Lab under D50 and the 2 degree observer.
    const QString lab = profilePath(QStringLiteral("lab"));
    const QString srgb = profilePath(QStringLiteral("srgb"));
    int status = 0;
    // Intent 1 in both directions; both creations write one status, so the message shows the last
    // code written. An empty path from profilePath makes the creation fail and ends here.
    Held<KVTransformRef, KVTransformRelease> toRgb{KVTransformCreateHandleFromTwoProfiles(
        reinterpret_cast<const char16_t*>(lab.utf16()), reinterpret_cast<const char16_t*>(srgb.utf16()), 1, &status)};
    Held<KVTransformRef, KVTransformRelease> fromRgb{KVTransformCreateHandleFromTwoProfiles(
        reinterpret_cast<const char16_t*>(srgb.utf16()), reinterpret_cast<const char16_t*>(lab.utf16()), 1, &status)};
    const LabUnder labD50(kKVIlluminantD50, kKVObserver1931_2deg);
    if (!toRgb.ref || !fromRgb.ref || !labD50.isValid())
        return fail(tr("The conversions between Lab and sRGB cannot be made: %1.")
                        .arg(QString::fromLatin1(KVStatusName(status))));
    // The buffer holds 8 values so a transform that writes more than three channels stays in
    // bounds. Three values are copied out even on failure, so callers rely only on the result:
    // true just for status 0 with exactly three values.
    auto convert = [](KVTransformRef t, int space, const double* in, double* out) {
        int s = 0;
        double buffer[8];
        const int n = KVTransformDoTransformValues(t, space, in, 3, buffer, 8, &s);
        std::copy(buffer, buffer + 3, out);
        return s == 0 && n == 3;
    };
    // Keeps two decimals: 52.3456 becomes 5234.56, rounds to 5235, giving 52.35.
    auto rounded = [](double v) { return std::round(v * 100.0) / 100.0; };

    QJsonArray book;
    QSet<QString> names;
    int repeated = 0;
    int cmyk = 0;
    for (int i = 0; i < colors.colors.size(); ++i) {
        const ImportedColor& color = colors.colors[i];
        // A colour the file leaves nameless is named after its place in the file.
        const QString name = color.name.isEmpty() ? tr("Colour %1").arg(i + 1) : color.name;
        double l[3] = {color.lab[0], color.lab[1], color.lab[2]};
        bool ok = color.hasLab;
        // Lab sources in order: a spectrum (under D50, 2 degrees) overrides stored Lab; stored Lab
        // comes next; then RGB through sRGB. Only CMYK colours without Lab are skipped and
        // counted. Any other colour without Lab leaves ok false and fails the whole command.
        if (!color.spectrum.isEmpty()) {
            ok = labD50.fromSpectrum(color.spectrum.reflectance, l);
        } else if (!ok && color.deviceKind == ImportedColor::Rgb) {
            ok = convert(fromRgb.ref, kKVColorSpaceRGB, color.deviceValues.constData(), l);
        } else if (!ok && color.deviceKind == ImportedColor::Cmyk) {
            ++cmyk;
            continue;
        }
        double rgb[3];
        // One colour that cannot be converted stops the command before anything is written. This
        // runs before the duplicate check, so repeated names must also convert.
        if (!ok || !convert(toRgb.ref, kKVColorSpaceLab, l, rgb))
            return fail(tr("%1: the colour \"%2\" cannot be converted.").arg(from, name));
        // Names are compared exactly, including letter case; the first colour of a name is kept.
        if (names.contains(name)) {
            ++repeated;
            continue;
        }
        names.insert(name);
        // RGB channels are clamped to 0..255 before rounding; Lab values are not clamped.
        auto channel = [&rounded](double v) { return rounded(std::clamp(v, 0.0, 255.0)); };
        book.append(QJsonObject{
            {QStringLiteral("code"), name},
            {QStringLiteral("lab"),
             QJsonObject{{QStringLiteral("l"), rounded(l[0])}, {QStringLiteral("a"), rounded(l[1])}, {QStringLiteral("b"), rounded(l[2])}}},
            {QStringLiteral("rgb"), QJsonObject{{QStringLiteral("r"), channel(rgb[0])},
                                                {QStringLiteral("g"), channel(rgb[1])},
                                                {QStringLiteral("b"), channel(rgb[2])}}}});
    }
    // These counts are messages only; they do not change the exit status.
    if (repeated > 0)
        m_err << "colortool: " << tr("Colours left out for a name given before: %1.").arg(repeated) << '\n';
    if (cmyk > 0)
        m_err << "colortool: " << tr("CMYK swatches left out (their Lab needs a printer profile): %1.").arg(cmyk) << '\n';
    // A file that yields no colour at all is a failure, and no book file is written.
    if (book.isEmpty())
        return fail(tr("%1 holds no colour for a book.").arg(from));
    QString writeError;
    if (!writeColorBook(out, QJsonDocument(book).toJson(QJsonDocument::Indented).toStdString(), key, &writeError))
        return fail(tr("Cannot write %1 (%2).").arg(out, writeError));
    return Success;
}

// Writes the unscrambled JSON text of a book to the standard output.
int ColorTool::unpackBook(const Options& options, const std::string& key)
{
    if (options.positional.size() != 1)
        return usage(tr("book unpack needs one book file."));
    const QString path = options.positional.first();
    QByteArray bytes;
    const QString readError = readAll(path, &bytes);
    if (!readError.isEmpty())
        return fail(tr("Cannot read %1 (%2).").arg(path, readError));
    const std::string text = unscrambleColorBook(bytes.toStdString(), key);
    BookEntries entries;
    ColorBookError error;
    // The text is parsed before it is printed, so a wrong key, which yields text the parser
    // refuses, gives an error and no output.
    if (!parseColorBook(text, entries.list, &error))
        return fail(QStringLiteral("%1: %2").arg(path, error.text()));
    // Flushing first keeps any text already buffered in the old encoding before the stream
    // switches to UTF-8.
    m_out.flush();
    m_out.setCodec("UTF-8");
    m_out << QString::fromStdString(text);
    // A missing final newline is added, so the output always ends a line.
    if (!text.empty() && text.back() != '\n')
        m_out << '\n';
    return Success;
}

int ColorTool::listBook(const Options& options, const std::string& key)
{
    if (options.positional.size() != 1)
        return usage(tr("book list needs one book file."));
    const QString path = options.positional.first();
    BookEntries entries;
    ColorBookError error;
    // The reader takes the path in the local file-name encoding; entries print in the book's
    // order.
    if (!readColorBook(QFile::encodeName(path).toStdString(), entries.list, key, &error))
        return fail(QStringLiteral("%1: %2").arg(path, error.text()));
    m_out.setCodec("UTF-8");
    for (const ColorBookEntry* e : entries.list)
        m_out << QString::fromStdString(e->code) << '\t' << formatNumber(e->lab.l) << ' ' << formatNumber(e->lab.a) << ' '
              << formatNumber(e->lab.b) << '\t' << formatNumber(e->rgb.r) << ' ' << formatNumber(e->rgb.g) << ' '
              << formatNumber(e->rgb.b) << '\n';
    return Success;
}

// Lists the colours of every book under a folder whose names contain a text, or the colours
// nearest to a Lab value.
int ColorTool::findInBooks(const Options& options, const std::string& key, bool nearest)
{
    double lab[3] = {0, 0, 0};
    int count = 5;
    QString text;
    if (nearest) {
        if (options.positional.size() != 3)
            return usage(tr("book nearest needs three numbers: L a b."));
        std::vector<double> v;
        QString bad;
        if (!parseNumbers(options.positional, &v, &bad))
            return fail(tr("\"%1\" is not a number.").arg(bad));
        std::copy(v.begin(), v.end(), lab);
        // --count is only read for nearest; for find it is refused below with the unknown-option
        // message.
        if (options.values.contains(QStringLiteral("count"))) {
            bool ok = false;
            count = options.values.value(QStringLiteral("count")).toInt(&ok);
            if (!ok || count < 1)
                return usage(tr("The count must be a whole number of at least 1."));
        }
    } else {
        if (options.positional.size() != 1 || options.positional.first().isEmpty())
            return usage(tr("book find needs the text to look for."));
        if (options.values.contains(QStringLiteral("count")))
            return usage(tr("Unknown option --%1.").arg(QStringLiteral("count")));
        text = options.positional.first();
    }

    // colorBookFolder() is called even when --folder is given, because it is the default argument
    // to value().
    QString folder = options.values.value(QStringLiteral("folder"), colorBookFolder());
    if (!QFileInfo(folder).isDir())
        return fail(tr("There is no folder %1.").arg(folder));
    const QDir base(QFileInfo(folder).absoluteFilePath());

    // Every book of the folder; a file that is no book is reported and skipped.
    std::vector<BookEntries> books;
    bool bad = false;
    QDirIterator files(folder, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        BookEntries entries;
        ColorBookError error;
        // A file that is not a readable book is reported and skipped; bad makes the exit status 1
        // even when other books match.
        if (!readColorBook(QFile::encodeName(path).toStdString(), entries.list, key, &error)) {
            fail(QStringLiteral("%1: %2").arg(path, error.text()));
            bad = true;
            continue;
        }
        entries.name = base.relativeFilePath(QFileInfo(path).absoluteFilePath());
        entries.name.chop(5);
        books.push_back(std::move(entries));
    }
    // Sorting by name makes the output independent of the order the folder is read in.
    std::sort(books.begin(), books.end(), [](const BookEntries& x, const BookEntries& y) { return x.name < y.name; });

    // The pointers point into books and its entry lists, so books must not change while matches is
    // in use.
    struct Match
    {
        double deltaE;
        const BookEntries* book;
        const ColorBookEntry* entry;
    };
    std::vector<Match> matches;
    for (const BookEntries& b : books) {
        for (const ColorBookEntry* e : b.list) {
            if (nearest) {
                const double sample[3] = {e->lab.l, e->lab.a, e->lab.b};
                double deltaE = 0;
                // The query Lab is the reference; entries whose ΔE cannot be computed or is not
                // finite are left out.
                if (ColorDifference::computeDeltaE(DeltaE2000, lab, sample, &deltaE) && std::isfinite(deltaE))
                    matches.push_back({deltaE, &b, e});
            } else if (QString::fromStdString(e->code).contains(text, Qt::CaseInsensitive)) {
                matches.push_back({0, &b, e});
            }
        }
    }
    if (nearest) {
        // The stable sort keeps ties in book-name and in-book order; the list is then cut to
        // count.
        std::stable_sort(matches.begin(), matches.end(), [](const Match& x, const Match& y) { return x.deltaE < y.deltaE; });
        if (int(matches.size()) > count)
            matches.resize(size_t(count));
    }

    m_out.setCodec("UTF-8");
    for (const Match& m : matches) {
        const ColorBookEntry& e = *m.entry;
        // ΔE prints with two fixed decimals, not through formatNumber.
        if (nearest)
            m_out << QString::number(m.deltaE, 'f', 2) << '\t';
        m_out << m.book->name << '\t' << QString::fromStdString(e.code) << '\t' << formatNumber(e.lab.l) << ' '
              << formatNumber(e.lab.a) << ' ' << formatNumber(e.lab.b);
        if (!nearest)
            m_out << '\t' << formatNumber(e.rgb.r) << ' ' << formatNumber(e.rgb.g) << ' ' << formatNumber(e.rgb.b);
        m_out << '\n';
    }
    // Finding nothing is an error (exit 1), whether the books are empty or no name contains the
    // text.
    if (matches.empty()) {
        if (nearest)
            fail(tr("There are no colours in the books of %1.").arg(folder));
        else
            fail(tr("No colour's name contains \"%1\".").arg(text));
        return BadInput;
    }
    return bad ? BadInput : Success;
}
