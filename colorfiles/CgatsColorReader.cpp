#include "CgatsColorReader.h"

#include "ColorFileReader.h"
#include "LabUnder.h"
#include "SpectralResampling.h"

#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Values above this in a file whose spectral values all lie in 0..100 mean percent.
constexpr double kPercentHint = 1.5;

struct Failure
{
    QString text;
};

[[noreturn]] void failAt(const QString& path, qint64 line, const QString& problem)
{
    throw Failure{ColorFileReader::lineError(path, line, problem)};
}

// One table of the file: the word of its kind, the keywords the colour list uses, its fields and
// its data rows with their line numbers.
struct Table
{
    QString kind;
    QString condition;
    QString illuminant;
    QString observer;
    int declaredFields = -1;
    int declaredSets = -1;
    QStringList fields;
    qint64 formatEndLine = 0;
    QVector<QStringList> rows;
    QVector<qint64> rowLines;
};

// Where a table keeps what the colour list takes; -1 for a field it does not have.
struct Columns
{
    int name = -1;
    int id = -1;
    int lab[3] = {-1, -1, -1};
    int xyz[3] = {-1, -1, -1};
    bool fromXyz = false;
    QVector<int> spectral;
    double start = 0.0;
    double step = 0.0;
    ImportedColor::DeviceKind deviceKind = ImportedColor::NoDevice;
    QVector<int> device;
    // The largest device value in the file and in the colour list (RGB 0..255, CMYK percent).
    double deviceFileTop = 0.0;
    double deviceTop = 0.0;

    bool hasColorData() const { return lab[0] >= 0 || fromXyz || !spectral.isEmpty(); }
};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A value of a data row: a number, or empty for "", or a failure for anything else.
bool numberOrEmpty(const QString& value, double* number, bool* empty)
{
    *empty = value.isEmpty();
    if (*empty)
        return true;
    bool ok = false;
    *number = value.toDouble(&ok);
    return ok;
}

} // namespace

bool CgatsColorReader::splitLine(const QString& line, QStringList* values, QString* problem)
{
    values->clear();
    int i = 0;
    const int n = line.size();
    while (i < n) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == QLatin1Char('#'))
            break;
        QString value;
        if (line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += line[i++];
            }
            if (!closed) {
                *problem = tr("a quoted text is not closed");
                return false;
            }
        } else {
            while (i < n && !isBlank(line[i]))
                value += line[i++];
        }
        values->append(value);
    }
    return true;
}


namespace {

bool isReservedWord(const QString& word)
{
    return word == QLatin1String("BEGIN_DATA_FORMAT") || word == QLatin1String("END_DATA_FORMAT")
        || word == QLatin1String("BEGIN_DATA") || word == QLatin1String("END_DATA");
}

// The tables of the file, each complete from its data format to END_DATA.
QVector<Table> readTables(const QByteArray& bytes, const QString& path)
{
    if (bytes.contains('\0'))
        throw Failure{ColorFileReader::fileError(path, CgatsColorReader::tr("not a CGATS text file (it holds binary data)"))};
    // Any token of printable characters names the file's kind: "CGATS.17", "IT8.7/2", "CTI3" ...
    static const QRegularExpression identifier(QStringLiteral("^\\s*[A-Za-z0-9][!-~]*(\\s|$)"));
    // Lines end with LF, CR LF or a lone CR.
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    enum Stage { Identifier, Header, Format, Data, Between } stage = Identifier;
    QVector<Table> tables(1);
    qint64 lineNumber = 0;
    auto count = [&](const QStringList& values) {
        bool ok = false;
        const int n = values.value(1).toInt(&ok);
        if (!ok || n < 0)
            failAt(path, lineNumber, CgatsColorReader::tr("%1 needs a whole number").arg(values.first()));
        return n;
    };
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    for (const QStringRef& rawLine : lines) {
        ++lineNumber;
        const QString line = rawLine.toString();
        QStringList values;
        QString problem;
        if (!CgatsColorReader::splitLine(line, &values, &problem))
            failAt(path, lineNumber, problem);
        if (values.isEmpty())
            continue;
        const QString& keyword = values.first();
        if (stage == Between) {
            // Another table, which may begin with the word of its kind as the file does.
            tables.append(Table());
            stage = Header;
            if (values.size() == 1 && !isReservedWord(keyword) && identifier.match(line).hasMatch()) {
                tables.last().kind = keyword;
                continue;
            }
        }
        Table& table = tables.last();
        switch (stage) {
        case Identifier:
            // The first line names the file's kind ("CGATS.17", or a maker's own word).
            if (!identifier.match(line).hasMatch() || isReservedWord(keyword))
                failAt(path, lineNumber,
                       CgatsColorReader::tr("not a CGATS text file (the first line must name its kind, as CGATS.17 does)"));
            table.kind = keyword;
            stage = Header;
            break;
        case Header:
            if (keyword == QLatin1String("BEGIN_DATA_FORMAT")) {
                stage = Format;
            } else if (keyword == QLatin1String("BEGIN_DATA")) {
                if (table.formatEndLine == 0)
                    failAt(path, lineNumber, CgatsColorReader::tr("BEGIN_DATA comes before the data format (BEGIN_DATA_FORMAT)"));
                stage = Data;
            } else if (keyword == QLatin1String("NUMBER_OF_FIELDS")) {
                table.declaredFields = count(values);
            } else if (keyword == QLatin1String("NUMBER_OF_SETS")) {
                table.declaredSets = count(values);
            } else if (keyword == QLatin1String("MEASUREMENT_CONDITION")) {
                table.condition = ColorFileReader::condition(values.value(1));
            } else if (keyword == QLatin1String("ILLUMINATION_NAME")) {
                table.illuminant = values.value(1).trimmed();
            } else if (keyword == QLatin1String("OBSERVER_ANGLE")) {
                table.observer = values.value(1).trimmed();
            }
            break;
        case Format:
            for (const QString& v : qAsConst(values)) {
                if (v == QLatin1String("END_DATA_FORMAT")) {
                    stage = Header;
                    table.formatEndLine = lineNumber;
                    break;
                }
                table.fields.append(v);
            }
            if (stage == Header && table.declaredFields >= 0 && table.declaredFields != table.fields.size())
                failAt(path, lineNumber,
                       CgatsColorReader::tr("NUMBER_OF_FIELDS says %1, the data format names %2")
                           .arg(table.declaredFields)
                           .arg(table.fields.size()));
            break;
        case Data:
            if (keyword == QLatin1String("END_DATA")) {
                if (table.declaredSets >= 0 && table.declaredSets != table.rows.size())
                    failAt(path, lineNumber,
                           CgatsColorReader::tr("NUMBER_OF_SETS says %1, the data has %2 sets")
                               .arg(table.declaredSets)
                               .arg(table.rows.size()));
                stage = Between;
                break;
            }
            if (values.size() != table.fields.size())
                failAt(path, lineNumber,
                       CgatsColorReader::tr("%1 values, the data format names %2 fields").arg(values.size()).arg(table.fields.size()));
            table.rows.append(values);
            table.rowLines.append(lineNumber);
            break;
        case Between: break;
        }
    }
    switch (stage) {
    case Identifier: throw Failure{ColorFileReader::fileError(path, CgatsColorReader::tr("the file is empty"))};
    case Format: failAt(path, lineNumber, CgatsColorReader::tr("the file ends inside the data format (END_DATA_FORMAT is missing)"));
    case Data: failAt(path, lineNumber, CgatsColorReader::tr("the file ends inside the data (END_DATA is missing)"));
    case Header:
        if (tables.size() == 1)
            failAt(path, lineNumber, CgatsColorReader::tr("the file has no data (BEGIN_DATA_FORMAT ... BEGIN_DATA ... END_DATA)"));
        // Words after the last table that begin no data of their own add nothing.
        tables.removeLast();
        break;
    case Between: break;
    }
    return tables;
}

// The fields of `table` the colour list takes; a failure for fields that cannot be read.
Columns columnsOf(const Table& table, const QString& path)
{
    const QStringList& fields = table.fields;
    auto group = [&](const char* const (&names)[3], int* columns, const QString& together) {
        for (int k = 0; k < 3; ++k)
            columns[k] = int(fields.indexOf(QLatin1String(names[k])));
        const int present = int(columns[0] >= 0) + int(columns[1] >= 0) + int(columns[2] >= 0);
        if (present != 0 && present != 3)
            failAt(path, table.formatEndLine, together);
        return present == 3;
    };

    Columns c;
    // Names from SAMPLE_NAME, else SAMPLE_ID, else a chart's patch location (SAMPLE_LOC).
    c.name = int(fields.indexOf(QStringLiteral("SAMPLE_NAME")));
    c.id = int(fields.indexOf(QStringLiteral("SAMPLE_ID")));
    if (c.id < 0)
        c.id = int(fields.indexOf(QStringLiteral("SAMPLE_LOC")));
    const bool lab = group({"LAB_L", "LAB_A", "LAB_B"}, c.lab, CgatsColorReader::tr("LAB_L, LAB_A and LAB_B must come together"));
    // XYZ where the table gives no Lab: Lab under the table's illuminant (D50 unless it says).
    int xyz[3];
    if (!lab && group({"XYZ_X", "XYZ_Y", "XYZ_Z"}, xyz, CgatsColorReader::tr("XYZ_X, XYZ_Y and XYZ_Z must come together"))) {
        std::copy(xyz, xyz + 3, c.xyz);
        c.fromXyz = true;
    }
    // SPECTRAL_380, SPECTRAL_NM380, SPECTRAL_NM_380, and SPEC_380 as measuring tools write them.
    static const QRegularExpression spectralName(QStringLiteral("^SPEC(?:TRAL)?_(?:NM_?)?(\\d+(?:\\.\\d+)?)$"));
    QVector<double> wavelengths;
    for (int f = 0; f < fields.size(); ++f) {
        const QRegularExpressionMatch m = spectralName.match(fields[f]);
        if (m.hasMatch()) {
            c.spectral.append(f);
            wavelengths.append(m.captured(1).toDouble());
        }
    }
    if (!c.spectral.isEmpty()) {
        c.start = wavelengths.first();
        c.step = wavelengths.size() > 1 ? wavelengths[1] - wavelengths[0] : 0.0;
        for (int k = 1; k < wavelengths.size(); ++k) {
            if (!(c.step > 0.0) || std::fabs(wavelengths[k] - (c.start + c.step * k)) > 1e-6)
                failAt(path, table.formatEndLine,
                       CgatsColorReader::tr("the SPECTRAL_ fields must name evenly spaced wavelengths in ascending order"));
        }
    }
    // The device values the colours were made with: CMYK in percent; RGB 0..255, or in percent as
    // the characterisation files (CTI1, CTI2, CTI3) give them.
    const int cmyk[4] = {int(fields.indexOf(QStringLiteral("CMYK_C"))), int(fields.indexOf(QStringLiteral("CMYK_M"))),
                         int(fields.indexOf(QStringLiteral("CMYK_Y"))), int(fields.indexOf(QStringLiteral("CMYK_K")))};
    int rgb[3];
    if (std::all_of(cmyk, cmyk + 4, [](int f) { return f >= 0; })) {
        c.deviceKind = ImportedColor::Cmyk;
        c.device = {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
        c.deviceFileTop = c.deviceTop = 100.0;
    } else if (group({"RGB_R", "RGB_G", "RGB_B"}, rgb, CgatsColorReader::tr("RGB_R, RGB_G and RGB_B must come together"))) {
        c.deviceKind = ImportedColor::Rgb;
        c.device = {rgb[0], rgb[1], rgb[2]};
        c.deviceTop = 255.0;
        c.deviceFileTop = table.kind.startsWith(QLatin1String("CTI")) ? 100.0 : 255.0;
    }
    return c;
}

// The colours of `table`, in its order, appended to `result`; their SAMPLE_IDs to `ids` (-1
// where a row has none that is a whole number).
void appendColors(const Table& table, const Columns& columns, const QString& path, ImportedColors* result,
                  QVector<qint64>* ids)
{
    const QStringList& fields = table.fields;
    // Lab of XYZ under the illuminant and observer the table names (D50, 2 degrees by default).
    const LabUnder xyzToLab(table.illuminant, table.observer);
    if (columns.fromXyz && !xyzToLab.isValid())
        throw Failure{ColorFileReader::fileError(
            path, CgatsColorReader::tr("its XYZ values are under an illuminant the program does not know (\"%1\")").arg(table.illuminant))};

    // A field's value as a number, or empty for "".
    auto number = [&](const QStringList& values, int column, qint64 line, bool* empty) {
        double v = 0.0;
        if (!numberOrEmpty(values[column], &v, empty))
            failAt(path, line, CgatsColorReader::tr("%1 \"%2\" is not a number").arg(fields[column], values[column].left(40)));
        return v;
    };

    // The values, checked as numbers first: percent or factors is a question of the whole table.
    QVector<ImportedColor> colors;
    QVector<QVector<double>> spectra;
    bool allPercentRange = true;
    bool someAbovePercentHint = false;
    for (int r = 0; r < table.rows.size(); ++r) {
        const QStringList& values = table.rows[r];
        const qint64 line = table.rowLines[r];
        ImportedColor color;
        color.name = columns.name >= 0 ? values[columns.name] : columns.id >= 0 ? values[columns.id] : QString();
        if (color.name.isEmpty() && columns.name >= 0 && columns.id >= 0)
            color.name = values[columns.id];
        bool idOk = false;
        const qint64 id = columns.id >= 0 ? values[columns.id].toLongLong(&idOk) : -1;
        ids->append(idOk ? id : -1);

        if (columns.lab[0] >= 0 || columns.fromXyz) {
            const int* fromColumns = columns.fromXyz ? columns.xyz : columns.lab;
            double read[3] = {0, 0, 0};
            int empties = 0;
            for (int k = 0; k < 3; ++k) {
                bool empty = false;
                read[k] = number(values, fromColumns[k], line, &empty);
                empties += empty;
            }
            if (empties != 0 && empties != 3)
                failAt(path, line, CgatsColorReader::tr("the Lab values are incomplete"));
            color.hasLab = empties == 0;
            if (columns.fromXyz && color.hasLab && !xyzToLab.fromXyz(read, color.lab))
                failAt(path, line, CgatsColorReader::tr("the XYZ values cannot be taken to Lab"));
            else if (!columns.fromXyz)
                std::copy(read, read + 3, color.lab);
            if (color.hasLab) {
                const QString problem = ColorFileReader::labProblem(color.lab);
                if (!problem.isEmpty())
                    failAt(path, line, problem);
            }
        }

        QVector<double> spectrum;
        int empties = 0;
        for (int column : columns.spectral) {
            bool empty = false;
            const double v = number(values, column, line, &empty);
            empties += empty;
            if (!empty) {
                spectrum.append(v);
                allPercentRange = allPercentRange && v >= 0.0 && v <= 100.0;
                someAbovePercentHint = someAbovePercentHint || v > kPercentHint;
            }
        }
        if (empties != 0 && empties != columns.spectral.size())
            failAt(path, line, CgatsColorReader::tr("the spectral values are incomplete"));
        if (!color.hasLab && spectrum.isEmpty())
            failAt(path, line, CgatsColorReader::tr("the row has neither Lab values nor a spectrum"));

        QVector<double> device;
        for (int column : columns.device) {
            bool empty = false;
            const double v = number(values, column, line, &empty);
            if (empty)
                break;
            if (!(v >= 0.0 && v <= columns.deviceFileTop))
                failAt(path, line, CgatsColorReader::tr("%1 %2 is outside 0 to %3").arg(fields[column], values[column].left(40),
                                                                            QString::number(columns.deviceFileTop)));
            device.append(columns.deviceFileTop == columns.deviceTop ? v : v * columns.deviceTop / columns.deviceFileTop);
        }
        if (!device.isEmpty() && device.size() != columns.device.size())
            failAt(path, line, CgatsColorReader::tr("the device values are incomplete"));
        if (!device.isEmpty()) {
            color.deviceKind = columns.deviceKind;
            color.deviceValues = device;
        }
        colors.append(color);
        spectra.append(spectrum);
    }

    const double scale = allPercentRange && someAbovePercentHint ? 0.01 : 1.0;
    for (int r = 0; r < colors.size(); ++r) {
        ImportedColor& color = colors[r];
        QVector<double> factors = spectra[r];
        if (factors.isEmpty())
            continue;
        for (double& v : factors)
            v *= scale;
        const QString problem = ColorFileReader::spectrumProblem(columns.start, columns.step, factors);
        if (!problem.isEmpty())
            failAt(path, table.rowLines[r], problem);
        color.spectrum.reflectance = resampleToLibraryGrid(columns.start, columns.step, factors);
        color.spectrum.condition = table.condition;
    }
    result->colors += colors;
}

// Colours of several tables in the order of their SAMPLE_IDs, when every colour has one of its
// own that is a whole number (a file whose rows were parted into tables by kind, as the colour
// picker exports them); otherwise in file order.
void orderByIds(ImportedColors* result, const QVector<qint64>& ids)
{
    if (std::any_of(ids.begin(), ids.end(), [](qint64 id) { return id < 0; }))
        return;
    QVector<int> order(ids.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&ids](int a, int b) { return ids[a] < ids[b]; });
    for (int k = 1; k < order.size(); ++k) {
        if (ids[order[k]] == ids[order[k - 1]])
            return;
    }
    QVector<ImportedColor> ordered;
    ordered.reserve(order.size());
    for (int i : order)
        ordered.append(result->colors[i]);
    result->colors = ordered;
}

} // namespace

ImportedColors CgatsColorReader::read(const QByteArray& bytes, const QString& path)
{
    ImportedColors result;
    try {
        const QVector<Table> tables = readTables(bytes, path);
        // Every table with colour data counts; the others (a calibration's curves, a chart's
        // layout) are passed over.
        QVector<qint64> ids;
        result.tables = 0;
        for (const Table& table : tables) {
            const Columns columns = columnsOf(table, path);
            if (!columns.hasColorData())
                continue;
            if (result.tables++ == 0) {
                result.labIlluminant = table.illuminant;
                result.labObserver = table.observer;
            }
            appendColors(table, columns, path, &result, &ids);
        }
        if (result.tables == 0)
            failAt(path, tables.first().formatEndLine,
                   tr("the data format has neither LAB_L, LAB_A, LAB_B nor XYZ_X, XYZ_Y, XYZ_Z nor SPECTRAL_ fields"));
        if (result.tables > 1)
            orderByIds(&result, ids);
        if (result.colors.isEmpty())
            throw Failure{ColorFileReader::fileError(path, tr("the data holds no colours"))};
    } catch (const Failure& failure) {
        result.colors.clear();
        result.error = failure.text;
    }
    return result;
}
