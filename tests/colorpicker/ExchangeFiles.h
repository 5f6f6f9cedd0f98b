/*
 * Turns a byte buffer into an ExchangeFile: readCxf from CxF3 XML and readCgats from CGATS text,
 * each giving one ExchangeColor per Object or per data row, with error left empty on success.
 * readCxf walks the XML once and stores ColorSpecification Ids in maps keyed by colour index, then
 * resolves each colour's illuminant, observer and condition after the walk, so a specification may
 * come before or after the colours that use it. readCgats runs a line-by-line state machine over
 * the words that cgatsWords splits out and fills one CgatsTable per table. On success it then
 * sorts the colours and copies the first table's keywords, declared keywords and fields up to the
 * file. asNumbers converts number text for both readers.
 */
#pragma once
// The exchange files of a colour export read back for the tests, on their own: a CxF3 document
// through QXmlStreamReader, a CGATS text split into its tables, each with its keywords, fields
// and rows.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>

namespace support {

// One colour as read. lab, device and spectrum keep their numbers in the order the file gives
// them: element order in CxF3, field order in CGATS.
struct ExchangeColor
{
    QString name;
    QString id; // the CxF3 Object's Id, the CGATS SAMPLE_ID
    QList<double> lab;
    QList<double> device; // CMYK or RGB as written
    QList<double> spectrum; // empty when none
    QString condition; // the spectrum's measurement condition
    QString labIlluminant; // CxF3: the Illuminant and Observer of the Lab's ColorSpecification
    QString labObserver;
};

// One table of a CGATS text.
struct CgatsTable
{
    QMap<QString, QString> keywords; // keyword -> value (unquoted)
    QStringList declared; // keywords declared with KEYWORD
    QStringList fields; // the data format
    // Counts data lines between BEGIN_DATA and END_DATA; END_DATA checks this against
    // NUMBER_OF_SETS.
    int rows = 0;
};

struct ExchangeFile
{
    QString error; // empty when the file could be read
    QString deviceSpace; // "CMYK" or "RGB"
    // CGATS: the tables in file order; keywords, declared and fields are the first table's.
    QList<CgatsTable> tables;
    // Only readCgats fills these three, and only when it finds no error; readCxf leaves them
    // empty.
    QMap<QString, QString> keywords;
    QStringList declared;
    QStringList fields;
    // CGATS: the rows of every table in the order of their SAMPLE_IDs.
    QList<ExchangeColor> colors;
};

// Appends each converted value, a failed one as 0, and stops at the first failure, so values may
// be partly filled when it returns false; an empty list returns true.
inline bool asNumbers(const QStringList& texts, QList<double>* values)
{
    for (const QString& t : texts) {
        bool ok = false;
        values->append(t.toDouble(&ok));
        if (!ok)
            return false;
    }
    return true;
}

inline ExchangeFile readCxf(const QByteArray& xml)
{
    ExchangeFile file;
    QXmlStreamReader r(xml);
    // ColorSpecification Id -> (illuminant, observer, condition).
    QMap<QString, QStringList> colorSpecs;
    // Keyed by the colour's index in file.colors; the value is the ColorSpecification Id named by
    // that colour's spectrum or Lab element.
    QMap<int, QString> spectrumColorSpec, labColorSpec;
    QString colorSpec;
    QString condition;
    QStringList tristimulus;
    // The list that the following channel elements append to; it keeps pointing at the last
    // ColorCIELab or device target until another one is met.
    QList<double>* values = nullptr;
    while (!r.atEnd()) {
        r.readNext();
        // On the closing tag, the gathered values are stored under the specification's Id. The
        // first Illuminant or Observer read becomes entry 0 and the second entry 1; one that is
        // absent gives an empty string.
        if (r.isEndElement() && r.name() == QLatin1String("ColorSpecification"))
            colorSpecs.insert(colorSpec, {tristimulus.value(0), tristimulus.value(1), condition});
        if (!r.isStartElement())
            continue;
        const QStringRef n = r.name();
        const QXmlStreamAttributes a = r.attributes();
        if (n == QLatin1String("Object")) {
            file.colors.append(ExchangeColor());
            file.colors.last().name = a.value(QLatin1String("Name")).toString();
            file.colors.last().id = a.value(QLatin1String("Id")).toString();
        } else if (n == QLatin1String("ReflectanceSpectrum")) {
            // The spectrum belongs to the most recent Object, so an Object element must come
            // before it.
            spectrumColorSpec.insert(file.colors.size() - 1, a.value(QLatin1String("ColorSpecification")).toString());
            if (!asNumbers(r.readElementText().split(QLatin1Char(' '), Qt::SkipEmptyParts), &file.colors.last().spectrum))
                file.error = QStringLiteral("a spectrum value is not a number");
        } else if (n == QLatin1String("ColorCIELab")) {
            labColorSpec.insert(file.colors.size() - 1, a.value(QLatin1String("ColorSpecification")).toString());
            values = &file.colors.last().lab;
        } else if (n == QLatin1String("ColorCMYK") || n == QLatin1String("ColorRGB")) {
            file.deviceSpace = n == QLatin1String("ColorCMYK") ? QStringLiteral("CMYK") : QStringLiteral("RGB");
            values = &file.colors.last().device;
        } else if (n == QLatin1String("ColorSpecification")) {
            colorSpec = a.value(QLatin1String("Id")).toString();
            condition.clear();
            tristimulus.clear();
        } else if (n == QLatin1String("Illuminant") || n == QLatin1String("Observer")) {
            tristimulus.append(r.readElementText());
        } else if (n == QLatin1String("DeviceIllumination")) {
            const QString custom = a.value(QLatin1String("CustomType")).toString();
            condition = r.readElementText();
            if (!custom.isEmpty())
                condition = custom;
        } else if (values && QStringList{"L", "A", "B", "Cyan", "Magenta", "Yellow", "Black", "R", "G"}.contains(n.toString())) {
            bool ok = false;
            values->append(r.readElementText().toDouble(&ok));
            if (!ok)
                file.error = QStringLiteral("%1 is not a number").arg(n.toString());
        }
    }
    // An XML parse error replaces any number error found earlier.
    if (r.hasError())
        file.error = r.errorString();
    // A colour without a Lab specification, or whose Id was never defined, gets empty illuminant
    // and observer. condition is set only for colours whose spectrum named a specification.
    for (int i = 0; i < file.colors.size(); ++i) {
        ExchangeColor& c = file.colors[i];
        const QStringList lab = colorSpecs.value(labColorSpec.value(i));
        c.labIlluminant = lab.value(0);
        c.labObserver = lab.value(1);
        if (spectrumColorSpec.contains(i))
            c.condition = colorSpecs.value(spectrumColorSpec.value(i)).value(2);
    }
    return file;
}

// The words of a CGATS line: blank-separated, a quoted string one word without its quotes (a
// doubled quote inside stands for one).
inline QStringList cgatsWords(const QString& line, bool* ok)
{
    QStringList words;
    *ok = true;
    int i = 0;
    while (i < line.size()) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        QString word;
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                        word += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                word += line.at(i++);
            }
            *ok = *ok && closed && (i == line.size() || line.at(i).isSpace());
        } else {
            while (i < line.size() && !line.at(i).isSpace())
                word += line.at(i++);
        }
        words.append(word);
    }
    return words;
}

// Every table of the text must begin with "CGATS.17" and hold numbers in each numeric field.
inline ExchangeFile readCgats(const QByteArray& bytes)
{
    ExchangeFile file;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // Between expects a CGATS.17 line; Header takes keywords; Format collects field names; Data
    // reads rows until END_DATA returns to Between.
    enum { Between, Header, Format, Data } part = Between;
    CgatsTable* table = nullptr;
    // The loop stops at the first error, even where a branch sets error without a break.
    for (int k = 0; k < lines.size() && file.error.isEmpty(); ++k) {
        const QString& line = lines.at(k);
        bool ok = true;
        const QStringList words = cgatsWords(line, &ok);
        if (!ok) {
            file.error = QStringLiteral("line %1: a badly quoted string").arg(k + 1);
            break;
        }
        if (words.isEmpty())
            continue;
        if (part == Between) {
            // This compares the whole line, not the words, so a trailing carriage return or any
            // extra blank makes the table fail. The text is split on newlines only.
            if (line != QLatin1String("CGATS.17")) {
                file.error = QStringLiteral("line %1: a table that does not begin with CGATS.17").arg(k + 1);
                break;
            }
            file.tables.append(CgatsTable());
            table = &file.tables.last();
            part = Header;
        } else if (part == Header) {
            if (words.first() == QLatin1String("BEGIN_DATA_FORMAT")) {
                part = Format;
            } else if (words.first() == QLatin1String("BEGIN_DATA")) {
                part = Data;
            } else if (words.size() != 2) {
                file.error = QStringLiteral("line %1: a keyword without one value").arg(k + 1);
            } else if (words.first() == QLatin1String("KEYWORD")) {
                table->declared.append(words.at(1));
            } else {
                table->keywords.insert(words.first(), words.at(1));
            }
        } else if (part == Format) {
            if (words.first() == QLatin1String("END_DATA_FORMAT"))
                part = Header;
            else
                table->fields += words;
        } else if (part == Data) {
            if (words.first() == QLatin1String("END_DATA")) {
                // A missing keyword converts to 0, so a table without NUMBER_OF_SETS passes only
                // with zero rows. The same holds for NUMBER_OF_FIELDS.
                if (table->keywords.value(QStringLiteral("NUMBER_OF_SETS")).toInt() != table->rows)
                    file.error = QStringLiteral("line %1: NUMBER_OF_SETS is not the number of rows").arg(k + 1);
                if (table->keywords.value(QStringLiteral("NUMBER_OF_FIELDS")).toInt() != table->fields.size())
                    file.error = QStringLiteral("line %1: NUMBER_OF_FIELDS does not count the fields").arg(k + 1);
                part = Between;
                continue;
            }
            // Each row must have exactly one word per field, e.g. 3 values for 4 fields is an
            // error.
            if (words.size() != table->fields.size()) {
                file.error = QStringLiteral("line %1: %2 values for %3 fields").arg(k + 1).arg(words.size()).arg(table->fields.size());
                break;
            }
            ++table->rows;
            ExchangeColor c;
            for (int f = 0; f < words.size(); ++f) {
                const QString& field = table->fields.at(f);
                // The field-name prefix chooses the list. SAMPLE_ID and SAMPLE_NAME are taken as
                // text below, and any other field is skipped.
                QList<double>* into = field.startsWith(QLatin1String("LAB_"))        ? &c.lab
                                      : field.startsWith(QLatin1String("CMYK_"))     ? &c.device
                                      : field.startsWith(QLatin1String("RGB_"))      ? &c.device
                                      : field.startsWith(QLatin1String("SPECTRAL_")) ? &c.spectrum
                                                                                     : nullptr;
                if (field == QLatin1String("SAMPLE_ID"))
                    c.id = words.at(f);
                else if (field == QLatin1String("SAMPLE_NAME"))
                    c.name = words.at(f);
                else if (into && !asNumbers({words.at(f)}, into))
                    file.error = QStringLiteral("line %1: \"%2\" is not a number").arg(k + 1).arg(words.at(f));
            }
            // Only rows with spectral values take the table's MEASUREMENT_CONDITION.
            if (!c.spectrum.isEmpty())
                c.condition = table->keywords.value(QStringLiteral("MEASUREMENT_CONDITION"));
            file.colors.append(c);
        }
    }
    // Text that ends inside a table, past its CGATS.17 line but before END_DATA, is reported here.
    if (file.error.isEmpty() && part != Between)
        file.error = QStringLiteral("no END_DATA");
    if (file.error.isEmpty() && file.tables.isEmpty())
        file.error = QStringLiteral("no table");
    if (!file.error.isEmpty())
        return file;
    // The sort is numeric, not textual: ids "10" and "2" give 2 then 10. A non-numeric id converts
    // to 0 and sorts first. The stable sort keeps equal ids, such as the same id in two tables, in
    // file order.
    std::stable_sort(file.colors.begin(), file.colors.end(),
                     [](const ExchangeColor& a, const ExchangeColor& b) { return a.id.toInt() < b.id.toInt(); });
    file.keywords = file.tables.first().keywords;
    file.declared = file.tables.first().declared;
    file.fields = file.tables.first().fields;
    // The device space comes from the first table's field names: CMYK_C gives CMYK, else RGB_R
    // gives RGB, else empty.
    file.deviceSpace = file.fields.contains(QLatin1String("CMYK_C")) ? QStringLiteral("CMYK")
                       : file.fields.contains(QLatin1String("RGB_R")) ? QStringLiteral("RGB")
                                                                       : QString();
    return file;
}

} // namespace support
