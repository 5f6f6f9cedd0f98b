/*
 * Collects colours, per-colour tags and file tags, and turns them into a CxF3 XML document or a
 * CGATS.17 text. addColor and addTag fill m_colors in call order, so a tag always goes to the
 * colour added last. setExactValues and setCreated change only how the output is rendered.
 * document first runs problem() over every colour and tag and returns an empty array with the
 * reason on any fault, so cxf3 and cgats never see a non-finite value, an unwritable name or a
 * spectrum off the grid. write hands the bytes to writeWhole, which replaces the target through
 * QSaveFile only after a complete write.
 */
#include "ColorExchangeWriter.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringView>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

// Warnings go to this category when document refuses the colours and when a file cannot be saved.
Q_LOGGING_CATEGORY(lcColorExchange, "kv.colorpicker.exchange")

namespace {

const char* const kCxfNamespace = "http://colorexchangeformat.com/CxF3-core";
// Id of the one Lab specification; every ColorCIELab, ColorCMYK and ColorRGB element refers to it,
// and cxf3 writes it into every document, even one without colours.
const char* const kLabColorSpec = "CIELab_D50_2";
const char* const kDescription = "Colors exported from the Color Picker";

// Decimals written: Lab and device values to a ten-thousandth, reflectance factors to a
// millionth.
constexpr int kValueDecimals = 4;
constexpr int kReflectanceDecimals = 6;
// Decimals of the values of a file the program reads back as its own.
constexpr int kExactDecimals = 10;
// What the CxF3 core schema takes as a reflectance factor (both ends excluded).
constexpr double kLowestReflectance = -0.1;
// problem refuses values at or beyond either end, so exactly -0.1 or 3.0 is refused too.
constexpr double kHighestReflectance = 3.0;

// With count zero this is true, so the empty reflectance of an unmeasured colour passes.
bool allFinite(const double* values, int count)
{
    return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

// The CxF3 name of a measurement condition; empty for one it has no name for.
QString deviceIllumination(const QString& condition)
{
    // Only the exact texts M0..M3 have a CxF3 name; anything else, empty included, yields empty,
    // and cxf3 then writes the condition as a custom illumination.
    if (condition == QLatin1String("M0"))
        return QStringLiteral("M0_Incandescent");
    if (condition == QLatin1String("M1"))
        return QStringLiteral("M1_Daylight");
    if (condition == QLatin1String("M2"))
        return QStringLiteral("M2_UVExcluded");
    if (condition == QLatin1String("M3"))
        return QStringLiteral("M3_Polarized");
    return QString();
}

// A CGATS string: in double quotes, a quote inside doubled.
QString quoted(const QString& text)
{
    // A quote inside is doubled, so a"b becomes "a""b" with the outer quotes.
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

// Only the exact text "CMYK" selects CMYK values; "CMYK+1", "RGB" and empty all give device RGB.
// Output starts rounded to 4 and 6 decimals.
ColorExchangeWriter::ColorExchangeWriter(const QString& printerColorSpace)
    : m_cmyk(printerColorSpace == QLatin1String("CMYK"))
    , m_valueDecimals(kValueDecimals)
    , m_reflectanceDecimals(kReflectanceDecimals)
{
}

void ColorExchangeWriter::addTag(const QString& name, const QString& value)
{
    // With no colour yet the tag is dropped without notice, so addTag must follow the addColor it
    // belongs to.
    if (!m_colors.isEmpty())
        m_colors.last().tags.append({name, value});
}

void ColorExchangeWriter::addFileTag(const QString& name, const QString& value)
{
    m_fileTags.append({name, value});
}

void ColorExchangeWriter::setExactValues(bool exact)
{
    // Both precisions switch together; passing false restores 4 and 6 decimals.
    m_valueDecimals = exact ? kExactDecimals : kValueDecimals;
    m_reflectanceDecimals = exact ? kExactDecimals : kReflectanceDecimals;
}

void ColorExchangeWriter::addColor(const QString& name, const double lab[3], const double editedCmyk[4],
                                   const double deviceRgb[3], const MeasuredSpectrum& measured)
{
    // Tags start empty; the device values are the 4 CMYK or 3 RGB values chosen by m_cmyk at
    // construction.
    m_colors.append(Color{name, {lab[0], lab[1], lab[2]}, deviceValues(m_cmyk, editedCmyk, deviceRgb), measured, {}});
}

std::vector<double> ColorExchangeWriter::deviceValues(bool cmyk, const double editedCmyk[4], const double deviceRgb[3])
{
    // Reads exactly 4 values from editedCmyk or 3 from deviceRgb; the other array is not read.
    return cmyk ? std::vector<double>(editedCmyk, editedCmyk + 4) : std::vector<double>(deviceRgb, deviceRgb + 3);
}

QString ColorExchangeWriter::decimal(double value, int decimals)
{
    // The 'f' format of QString::number always uses '.', whatever the locale.
    QString text = QString::number(value, 'f', decimals);
    // Zeros are trimmed only after a point, so integer zeros stay: 12.3400 gives "12.34", 5.0000
    // gives "5", 100 stays "100".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative such as -0.00001 at 4 decimals prints as "-0.0000", is trimmed to "-0" and
    // then written as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString ColorExchangeWriter::suffix(Format format)
{
    return format == Cxf3 ? QStringLiteral("cxf") : QStringLiteral("txt");
}

QString ColorExchangeWriter::originator()
{
    return QStringLiteral("Color Picker");
}

// Checks in this order: file tags, then for each colour its name, its tags, finiteness, L* below
// zero, spectrum length and reflectance range. The first fault found is returned, with colours
// numbered from 1.
QString ColorExchangeWriter::problem() const
{
    for (const auto& tag : m_fileTags) {
        if (!isWritableName(tag.first) || !isWritableName(tag.second))
            return tr("A note of the file holds a line break or another character that the file cannot hold.");
    }
    for (int i = 0; i < m_colors.size(); ++i) {
        const Color& c = m_colors.at(i);
        const int number = i + 1;
        if (!isWritableName(c.name))
            return unwritableNameReason(number);
        for (const auto& tag : c.tags) {
            if (!isWritableName(tag.first) || !isWritableName(tag.second))
                return tr("A note of color %1 holds a line break or another character that the file cannot hold.")
                    .arg(number);
        }
        const QVector<double>& r = c.measured.reflectance;
        if (!allFinite(c.lab, 3) || !allFinite(c.device.data(), int(c.device.size()))
            || !allFinite(r.constData(), r.size()))
            return notFiniteReason(number, c.name);
        if (c.lab[0] < 0)
            return tr("Color %1 (\"%2\") has a negative L*.").arg(QString::number(number), c.name);
        // An empty reflectance means an unmeasured colour and is allowed; any other size must be
        // exactly kSampleCount.
        if (!r.isEmpty() && r.size() != MeasuredSpectrum::kSampleCount)
            return tr("Color %1 (\"%2\") has a spectrum of %3 values instead of %4 from 380 to 730 nm.")
                .arg(QString::number(number), c.name, QString::number(r.size()),
                     QString::number(MeasuredSpectrum::kSampleCount));
        if (std::any_of(r.begin(), r.end(), [](double v) { return v <= kLowestReflectance || v >= kHighestReflectance; }))
            return tr("Color %1 (\"%2\") has a reflectance factor outside -0.1 to 3.").arg(QString::number(number), c.name);
    }
    return QString();
}

QByteArray ColorExchangeWriter::document(Format format, QString* error) const
{
    const QString fault = problem();
    if (!fault.isEmpty()) {
        if (error)
            *error = fault;
        return QByteArray();
    }
    // An unset creation time becomes the current time; either is converted to UTC so both formats
    // write the same ISO stamp.
    const QDateTime created = (m_created.isValid() ? m_created : QDateTime::currentDateTimeUtc()).toUTC();
    return format == Cxf3 ? cxf3(created) : cgats(created);
}

bool ColorExchangeWriter::write(const QString& path, Format format, QString* error) const
{
    QString reason;
    const QByteArray bytes = document(format, &reason);
    // Both formats always produce at least a header, so an empty array here only comes from a
    // fault that problem() reported.
    if (bytes.isEmpty()) {
        qCWarning(lcColorExchange) << "not written:" << reason;
        if (error)
            *error = reason;
        return false;
    }
    return writeWhole(path, bytes, error);
}

// isValidUtf16 refuses unpaired surrogates. The test below then refuses every code below 0x20,
// tab, LF and CR among them, as well as 0xFFFE and 0xFFFF.
bool ColorExchangeWriter::isWritableName(const QString& name)
{
    // Names go into XML attributes, CGATS strings and palette lines: control characters and
    // what is no character at all cannot.
    if (!QStringView(name).isValidUtf16())
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF;
    });
}

QString ColorExchangeWriter::unwritableNameReason(int number)
{
    return tr("The name of color %1 holds a line break or another character that the file cannot hold.").arg(number);
}

QString ColorExchangeWriter::notFiniteReason(int number, const QString& name)
{
    return tr("Color %1 (\"%2\") has a value that is not a finite number.").arg(QString::number(number), name);
}

bool ColorExchangeWriter::writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit; without a commit
    // the temporary is discarded and an existing file stays untouched.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    // A short write counts as a failure, and cancelWriting keeps any later commit from publishing
    // it.
    if (written && file.write(bytes) != bytes.size()) {
        written = false;
        file.cancelWriting();
    }
    if (written)
        written = file.commit();
    if (!written) {
        qCWarning(lcColorExchange) << "cannot write" << path << file.errorString();
        if (error)
            *error = tr("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return written;
}

// The document has three parts in order: FileInformation, an ObjectCollection only when there are
// colours, and the ColorSpecificationCollection. Object ids Color1, Color2 ... are positions in
// the export, so repeated names stay distinct.
QByteArray ColorExchangeWriter::cxf3(const QDateTime& created) const
{
    const QString ns = QLatin1String(kCxfNamespace);
    const QString when = created.toString(Qt::ISODate);
    const QString labColorSpec = QLatin1String(kLabColorSpec);

    // One ColorSpecification per measurement condition of the measured colours, in the order they
    // first come.
    QStringList conditions;
    // The empty condition of a measured colour with an unknown condition is kept as its own entry.
    // For example, the conditions M2, "", M2, M1 give Spectrum1 for M2, Spectrum2 for "" and
    // Spectrum3 for M1.
    for (const Color& c : m_colors) {
        if (!c.measured.isEmpty() && !conditions.contains(c.measured.condition))
            conditions.append(c.measured.condition);
    }
    auto spectralColorSpec = [&](const QString& condition) {
        // Each measured condition is in the list, so indexOf is never -1 here and ids start at
        // Spectrum1.
        return QStringLiteral("Spectrum%1").arg(conditions.indexOf(condition) + 1);
    };

    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeNamespace(ns, QStringLiteral("cc"));
    w.writeStartElement(ns, QStringLiteral("CxF"));

    w.writeStartElement(ns, QStringLiteral("FileInformation"));
    w.writeTextElement(ns, QStringLiteral("Creator"), originator());
    w.writeTextElement(ns, QStringLiteral("CreationDate"), when);
    w.writeTextElement(ns, QStringLiteral("Description"), QLatin1String(kDescription));
    for (const auto& tag : m_fileTags) {
        w.writeEmptyElement(ns, QStringLiteral("Tag"));
        w.writeAttribute(QStringLiteral("Name"), tag.first);
        w.writeAttribute(QStringLiteral("Value"), tag.second);
    }
    w.writeEndElement(); // FileInformation

    w.writeStartElement(ns, QStringLiteral("Resources"));
    if (!m_colors.isEmpty()) {
        w.writeStartElement(ns, QStringLiteral("ObjectCollection"));
        for (int i = 0; i < m_colors.size(); ++i) {
            const Color& c = m_colors.at(i);
            w.writeStartElement(ns, QStringLiteral("Object"));
            w.writeAttribute(QStringLiteral("ObjectType"), QStringLiteral("Standard"));
            w.writeAttribute(QStringLiteral("Name"), c.name);
            w.writeAttribute(QStringLiteral("Id"), QStringLiteral("Color%1").arg(i + 1));
            w.writeTextElement(ns, QStringLiteral("CreationDate"), when);

            w.writeStartElement(ns, QStringLiteral("ColorValues"));
            if (!c.measured.isEmpty()) {
                QStringList values;
                // Only the values and StartWL go here; the step between wavelengths is in the
                // referenced specification's WavelengthRange.
                for (double v : c.measured.reflectance)
                    values.append(ColorExchangeWriter::decimal(v, m_reflectanceDecimals));
                w.writeStartElement(ns, QStringLiteral("ReflectanceSpectrum"));
                w.writeAttribute(QStringLiteral("StartWL"), QString::number(MeasuredSpectrum::kStartWavelength));
                w.writeAttribute(QStringLiteral("ColorSpecification"), spectralColorSpec(c.measured.condition));
                w.writeCharacters(values.join(QLatin1Char(' ')));
                w.writeEndElement();
            }
            w.writeStartElement(ns, QStringLiteral("ColorCIELab"));
            w.writeAttribute(QStringLiteral("ColorSpecification"), labColorSpec);
            w.writeTextElement(ns, QStringLiteral("L"), ColorExchangeWriter::decimal(c.lab[0], m_valueDecimals));
            w.writeTextElement(ns, QStringLiteral("A"), ColorExchangeWriter::decimal(c.lab[1], m_valueDecimals));
            w.writeTextElement(ns, QStringLiteral("B"), ColorExchangeWriter::decimal(c.lab[2], m_valueDecimals));
            w.writeEndElement(); // ColorCIELab
            w.writeEndElement(); // ColorValues

            w.writeStartElement(ns, QStringLiteral("DeviceColorValues"));
            // CMYK is clamped to 0..100 and written with the value decimals. RGB is clamped to
            // 0..255 and rounded, so 127.6 becomes 128, -3 becomes 0 and 300 becomes 255.
            if (m_cmyk) {
                w.writeStartElement(ns, QStringLiteral("ColorCMYK"));
                w.writeAttribute(QStringLiteral("ColorSpecification"), labColorSpec);
                const char* const inks[] = {"Cyan", "Magenta", "Yellow", "Black"};
                for (int k = 0; k < 4; ++k)
                    w.writeTextElement(ns, QLatin1String(inks[k]), ColorExchangeWriter::decimal(qBound(0.0, c.device[k], 100.0), m_valueDecimals));
            } else {
                // The schema takes whole numbers only.
                w.writeStartElement(ns, QStringLiteral("ColorRGB"));
                w.writeAttribute(QStringLiteral("ColorSpecification"), labColorSpec);
                const char* const channels[] = {"R", "G", "B"};
                for (int k = 0; k < 3; ++k)
                    w.writeTextElement(ns, QLatin1String(channels[k]),
                                       QString::number(std::lround(qBound(0.0, c.device[k], 255.0))));
            }
            w.writeEndElement(); // ColorCMYK or ColorRGB
            w.writeEndElement(); // DeviceColorValues
            // The TagCollection is written only for a colour that has tags.
            if (!c.tags.isEmpty()) {
                w.writeStartElement(ns, QStringLiteral("TagCollection"));
                w.writeAttribute(QStringLiteral("Name"), originator());
                for (const auto& tag : c.tags) {
                    w.writeEmptyElement(ns, QStringLiteral("Tag"));
                    w.writeAttribute(QStringLiteral("Name"), tag.first);
                    w.writeAttribute(QStringLiteral("Value"), tag.second);
                }
                w.writeEndElement(); // TagCollection
            }
            w.writeEndElement(); // Object
        }
        w.writeEndElement(); // ObjectCollection
    }

    // Used by the Lab specification and by every spectral one, so all of them state the same
    // geometry.
    auto writeGeometry = [&] {
        // The handheld instruments measure at 45 degrees to the sample and 0 degrees to its
        // normal, with annular illumination.
        w.writeStartElement(ns, QStringLiteral("GeometryChoice"));
        w.writeStartElement(ns, QStringLiteral("SingleAngle"));
        w.writeTextElement(ns, QStringLiteral("SingleAngleConfiguration"), QStringLiteral("Annular"));
        w.writeTextElement(ns, QStringLiteral("IlluminationAngle"), QStringLiteral("45"));
        w.writeTextElement(ns, QStringLiteral("MeasurementAngle"), QStringLiteral("0"));
        w.writeEndElement(); // SingleAngle
        w.writeEndElement(); // GeometryChoice
    };

    // The Lab specification is always written, since every object's Lab and device values refer to
    // it.
    w.writeStartElement(ns, QStringLiteral("ColorSpecificationCollection"));
    w.writeStartElement(ns, QStringLiteral("ColorSpecification"));
    w.writeAttribute(QStringLiteral("Id"), labColorSpec);
    w.writeStartElement(ns, QStringLiteral("TristimulusSpec"));
    w.writeTextElement(ns, QStringLiteral("Illuminant"), QStringLiteral("D50"));
    w.writeTextElement(ns, QStringLiteral("Observer"), QStringLiteral("2_Degree"));
    w.writeTextElement(ns, QStringLiteral("Method"), QStringLiteral("unknown"));
    w.writeEndElement(); // TristimulusSpec
    w.writeStartElement(ns, QStringLiteral("MeasurementSpec"));
    w.writeTextElement(ns, QStringLiteral("MeasurementType"), QStringLiteral("Colorimetric_Reflectance"));
    writeGeometry();
    w.writeEndElement(); // MeasurementSpec
    w.writeEndElement(); // ColorSpecification

    for (const QString& condition : conditions) {
        w.writeStartElement(ns, QStringLiteral("ColorSpecification"));
        w.writeAttribute(QStringLiteral("Id"), spectralColorSpec(condition));
        w.writeStartElement(ns, QStringLiteral("MeasurementSpec"));
        w.writeTextElement(ns, QStringLiteral("MeasurementType"), QStringLiteral("Spectrum_Reflectance"));
        writeGeometry();
        w.writeStartElement(ns, QStringLiteral("WavelengthRange"));
        w.writeAttribute(QStringLiteral("StartWL"), QString::number(MeasuredSpectrum::kStartWavelength));
        w.writeAttribute(QStringLiteral("Increment"), QString::number(MeasuredSpectrum::kInterval));
        w.writeEndElement(); // WavelengthRange
        w.writeTextElement(ns, QStringLiteral("LuminanceUnitsType"), QStringLiteral("normalized"));
        // A condition without a name of its own is kept as a custom illumination; a reading
        // whose condition is not known says nothing about it.
        if (!condition.isEmpty()) {
            w.writeStartElement(ns, QStringLiteral("Device"));
            w.writeStartElement(ns, QStringLiteral("DeviceIllumination"));
            // For example, M2 becomes M2_UVExcluded, while any other non-empty condition becomes
            // the text Custom with the condition in CustomType.
            const QString illumination = deviceIllumination(condition);
            if (illumination.isEmpty()) {
                w.writeAttribute(QStringLiteral("CustomType"), condition);
                w.writeCharacters(QStringLiteral("Custom"));
            } else {
                w.writeCharacters(illumination);
            }
            w.writeEndElement(); // DeviceIllumination
            w.writeEndElement(); // Device
        }
        w.writeEndElement(); // MeasurementSpec
        w.writeEndElement(); // ColorSpecification
    }
    w.writeEndElement(); // ColorSpecificationCollection
    w.writeEndElement(); // Resources
    w.writeEndElement(); // CxF
    w.writeEndDocument();
    return xml;
}

QByteArray ColorExchangeWriter::cgats(const QDateTime& created) const
{
    // One table per kind of colour, in the order the kinds first come: the colours measured
    // under each condition, with their spectra and the condition in the table's header, and
    // the colours without a spectrum. Each row's SAMPLE_ID is its place in the export, so the
    // list's order can be put together again; no numeric field is ever left empty.
    struct Table
    {
        bool measured = false;
        QString condition;
        QVector<int> rows;
    };
    QVector<Table> tables;
    for (int i = 0; i < m_colors.size(); ++i) {
        const MeasuredSpectrum& m = m_colors.at(i).measured;
        // A colour joins the first table with the same measured flag and condition. For example,
        // the colours [M1 measured, unmeasured, M1 measured] give two tables: rows 0 and 2, then
        // row 1.
        auto same = [&m](const Table& t) { return t.measured == !m.isEmpty() && t.condition == m.condition; };
        auto table = std::find_if(tables.begin(), tables.end(), same);
        if (table == tables.end())
            table = tables.insert(tables.end(), Table{!m.isEmpty(), m.condition, {}});
        table->rows.append(i);
    }
    // With no colours, one unmeasured table with NUMBER_OF_SETS 0 keeps the text a complete CGATS
    // file.
    if (tables.isEmpty())
        tables.append(Table());

    QString text;
    auto line = [&text](const QString& l) { text += l + QLatin1Char('\n'); };
    // Each table repeats its whole header, so declared keywords get their KEYWORD line again in
    // every table.
    auto keyword = [&](const char* name, const QString& value, bool declare) {
        // Keywords the format does not define are declared before their first use.
        if (declare)
            line(QStringLiteral("KEYWORD\t\"%1\"").arg(QLatin1String(name)));
        line(QLatin1String(name) + QLatin1Char('\t') + quoted(value));
    };
    // Device values are clamped to 0..100 for CMYK and 0..255 for RGB before they are written.
    const double top = m_cmyk ? 100.0 : 255.0;
    for (const Table& table : qAsConst(tables)) {
        QStringList fields = {QStringLiteral("SAMPLE_ID"), QStringLiteral("SAMPLE_NAME"), QStringLiteral("LAB_L"),
                              QStringLiteral("LAB_A"), QStringLiteral("LAB_B")};
        if (m_cmyk)
            fields << QStringLiteral("CMYK_C") << QStringLiteral("CMYK_M") << QStringLiteral("CMYK_Y") << QStringLiteral("CMYK_K");
        else
            fields << QStringLiteral("RGB_R") << QStringLiteral("RGB_G") << QStringLiteral("RGB_B");
        // Only measured tables get spectral fields, named from kStartWavelength in steps of
        // kInterval. problem() has made every reflectance in them exactly kSampleCount long, so
        // each row fills every field.
        if (table.measured) {
            for (int k = 0; k < MeasuredSpectrum::kSampleCount; ++k)
                fields << QStringLiteral("SPECTRAL_%1").arg(MeasuredSpectrum::kStartWavelength + k * MeasuredSpectrum::kInterval);
        }
        line(QStringLiteral("CGATS.17"));
        keyword("ORIGINATOR", originator(), false);
        keyword("CREATED", created.toString(Qt::ISODate), false);
        keyword("DESCRIPTOR", QLatin1String(kDescription), false);
        keyword("ILLUMINATION_NAME", QStringLiteral("D50"), true);
        keyword("OBSERVER_ANGLE", QStringLiteral("2"), true);
        // A measured table with an empty condition writes no MEASUREMENT_CONDITION at all.
        if (table.measured && !table.condition.isEmpty())
            keyword("MEASUREMENT_CONDITION", table.condition, true);
        line(QStringLiteral("NUMBER_OF_FIELDS\t%1").arg(fields.size()));
        line(QStringLiteral("BEGIN_DATA_FORMAT"));
        line(fields.join(QLatin1Char('\t')));
        line(QStringLiteral("END_DATA_FORMAT"));
        line(QStringLiteral("NUMBER_OF_SETS\t%1").arg(table.rows.size()));
        line(QStringLiteral("BEGIN_DATA"));
        for (int i : table.rows) {
            const Color& c = m_colors.at(i);
            // SAMPLE_ID is the position in the whole export, not in this table. In the example
            // above, the second table's only row has SAMPLE_ID 2.
            QStringList row = {QString::number(i + 1), quoted(c.name)};
            for (double v : c.lab)
                row << ColorExchangeWriter::decimal(v, m_valueDecimals);
            for (double v : c.device)
                row << ColorExchangeWriter::decimal(qBound(0.0, v, top), m_valueDecimals);
            // Rows of an unmeasured table have empty reflectance, so nothing is added and the row
            // matches that table's shorter field list.
            for (double v : c.measured.reflectance)
                row << ColorExchangeWriter::decimal(v, m_reflectanceDecimals);
            line(row.join(QLatin1Char('\t')));
        }
        line(QStringLiteral("END_DATA"));
    }
    // UTF-8 text with LF line ends.
    return text.toUtf8();
}
