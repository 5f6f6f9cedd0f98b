#pragma once
// The exchange files of a colour export read back for the tests, on their own: a CxF3 document
// through QXmlStreamReader, a CGATS text split into its keywords, fields and rows.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace support {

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

struct ExchangeFile
{
    QString error; // empty when the file could be read
    QString deviceSpace; // "CMYK" or "RGB"
    QMap<QString, QString> keywords; // CGATS: keyword -> value (unquoted)
    QStringList declared; // CGATS: keywords declared with KEYWORD
    QStringList fields; // CGATS: the data format
    QList<ExchangeColor> colors;
};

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
    QMap<int, QString> spectrumColorSpec, labColorSpec;
    QString colorSpec;
    QString condition;
    QStringList tristimulus;
    QList<double>* values = nullptr;
    while (!r.atEnd()) {
        r.readNext();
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
    if (r.hasError())
        file.error = r.errorString();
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

inline ExchangeFile readCgats(const QByteArray& bytes)
{
    ExchangeFile file;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (lines.value(0) != QLatin1String("CGATS.17")) {
        file.error = QStringLiteral("no CGATS.17 first line");
        return file;
    }
    enum { Header, Format, Data, Done } part = Header;
    int sets = -1;
    for (int k = 1; k < lines.size() && file.error.isEmpty(); ++k) {
        const QString& line = lines.at(k);
        bool ok = true;
        const QStringList words = cgatsWords(line, &ok);
        if (!ok) {
            file.error = QStringLiteral("line %1: a badly quoted string").arg(k + 1);
            break;
        }
        if (words.isEmpty())
            continue;
        if (part == Header) {
            if (words.first() == QLatin1String("BEGIN_DATA_FORMAT")) {
                part = Format;
            } else if (words.first() == QLatin1String("BEGIN_DATA")) {
                part = Data;
            } else if (words.size() != 2) {
                file.error = QStringLiteral("line %1: a keyword without one value").arg(k + 1);
            } else if (words.first() == QLatin1String("KEYWORD")) {
                file.declared.append(words.at(1));
            } else {
                file.keywords.insert(words.first(), words.at(1));
                if (words.first() == QLatin1String("NUMBER_OF_SETS"))
                    sets = words.at(1).toInt();
            }
        } else if (part == Format) {
            if (words.first() == QLatin1String("END_DATA_FORMAT"))
                part = Header;
            else
                file.fields += words;
        } else if (part == Data) {
            if (words.first() == QLatin1String("END_DATA")) {
                part = Done;
                continue;
            }
            if (words.size() != file.fields.size()) {
                file.error = QStringLiteral("line %1: %2 values for %3 fields").arg(k + 1).arg(words.size()).arg(file.fields.size());
                break;
            }
            ExchangeColor c;
            for (int f = 0; f < words.size(); ++f) {
                const QString& field = file.fields.at(f);
                QList<double>* into = field.startsWith(QLatin1String("LAB_"))        ? &c.lab
                                      : field.startsWith(QLatin1String("CMYK_"))     ? &c.device
                                      : field.startsWith(QLatin1String("RGB_"))      ? &c.device
                                      : field.startsWith(QLatin1String("SPECTRAL_")) ? &c.spectrum
                                                                                     : nullptr;
                if (field == QLatin1String("SAMPLE_ID"))
                    c.id = words.at(f);
                else if (field == QLatin1String("SAMPLE_NAME"))
                    c.name = words.at(f);
                else if (into && !(into == &c.spectrum && words.at(f).isEmpty()) && !asNumbers({words.at(f)}, into))
                    file.error = QStringLiteral("line %1: \"%2\" is not a number").arg(k + 1).arg(words.at(f));
            }
            if (!c.spectrum.isEmpty())
                c.condition = file.keywords.value(QStringLiteral("MEASUREMENT_CONDITION"));
            file.colors.append(c);
        } else if (part == Done) {
            file.error = QStringLiteral("line %1: text after END_DATA").arg(k + 1);
        }
    }
    if (file.error.isEmpty() && part != Done)
        file.error = QStringLiteral("no END_DATA");
    if (file.error.isEmpty() && sets != file.colors.size())
        file.error = QStringLiteral("NUMBER_OF_SETS %1 for %2 rows").arg(sets).arg(file.colors.size());
    if (file.error.isEmpty() && file.keywords.value(QStringLiteral("NUMBER_OF_FIELDS")).toInt() != file.fields.size())
        file.error = QStringLiteral("NUMBER_OF_FIELDS does not count the fields");
    file.deviceSpace = file.fields.contains(QLatin1String("CMYK_C")) ? QStringLiteral("CMYK")
                       : file.fields.contains(QLatin1String("RGB_R")) ? QStringLiteral("RGB")
                                                                       : QString();
    return file;
}

} // namespace support
