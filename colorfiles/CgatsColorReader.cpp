#include "CgatsColorReader.h"

#include "ColorFileReader.h"
#include "LabUnder.h"
#include "SpectralResampling.h"

#include <QRegularExpression>
#include <QVector>

#include <cmath>
#include <limits>

namespace {

// Values above this in a file whose spectral values all lie in 0..100 mean percent.
constexpr double kPercentHint = 1.5;

struct Row
{
    qint64 line = 0;
    QString name;
    bool hasLab = false;
    double lab[3] = {0, 0, 0};
    QVector<double> spectrum; // empty: none
};


struct Failure
{
    QString text;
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

ImportedColors CgatsColorReader::read(const QByteArray& bytes, const QString& path)
{
    ImportedColors result;
    enum Stage { Identifier, Header, Format, Data, Done } stage = Identifier;
    QStringList fields;
    int declaredFields = -1;
    int declaredSets = -1;
    QString condition;
    QVector<QStringList> rows;
    QVector<qint64> rowLines;
    qint64 lineNumber = 0;
    qint64 formatEndLine = 0;

    auto fail = [&](qint64 line, const QString& problem) {
        throw Failure{ColorFileReader::lineError(path, line, problem)};
    };
    auto count = [&](const QStringList& values, qint64 line) {
        bool ok = false;
        const int n = values.value(1).toInt(&ok);
        if (!ok || n < 0)
            fail(line, tr("%1 needs a whole number").arg(values.first()));
        return n;
    };

    // Any token of printable characters names the file's kind: "CGATS.17", "IT8.7/2", "CTI3" ...
    static const QRegularExpression identifier(QStringLiteral("^\\s*[A-Za-z0-9][!-~]*(\\s|$)"));
    try {
        if (bytes.contains('\0'))
            throw Failure{ColorFileReader::fileError(path, tr("not a CGATS text file (it holds binary data)"))};
        // Lines end with LF, CR LF or a lone CR.
        QString text = QString::fromUtf8(bytes);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
        for (const QStringRef& rawLine : lines) {
            ++lineNumber;
            const QString line = rawLine.toString();
            QStringList values;
            QString problem;
            if (!splitLine(line, &values, &problem))
                fail(lineNumber, problem);
            if (values.isEmpty() || stage == Done)
                continue;
            const QString& keyword = values.first();
            switch (stage) {
            case Identifier:
                // The first line names the file's kind ("CGATS.17", or a maker's own word).
                if (!identifier.match(line).hasMatch() || keyword == QLatin1String("BEGIN_DATA_FORMAT")
                    || keyword == QLatin1String("BEGIN_DATA"))
                    fail(lineNumber, tr("not a CGATS text file (the first line must name its kind, as CGATS.17 does)"));
                stage = Header;
                break;
            case Header:
                if (keyword == QLatin1String("BEGIN_DATA_FORMAT")) {
                    stage = Format;
                } else if (keyword == QLatin1String("BEGIN_DATA")) {
                    if (formatEndLine == 0)
                        fail(lineNumber, tr("BEGIN_DATA comes before the data format (BEGIN_DATA_FORMAT)"));
                    stage = Data;
                } else if (keyword == QLatin1String("NUMBER_OF_FIELDS")) {
                    declaredFields = count(values, lineNumber);
                } else if (keyword == QLatin1String("NUMBER_OF_SETS")) {
                    declaredSets = count(values, lineNumber);
                } else if (keyword == QLatin1String("MEASUREMENT_CONDITION")) {
                    condition = ColorFileReader::condition(values.value(1));
                } else if (keyword == QLatin1String("ILLUMINATION_NAME")) {
                    result.labIlluminant = values.value(1).trimmed();
                } else if (keyword == QLatin1String("OBSERVER_ANGLE")) {
                    result.labObserver = values.value(1).trimmed();
                }
                break;
            case Format:
                for (const QString& v : qAsConst(values)) {
                    if (v == QLatin1String("END_DATA_FORMAT")) {
                        stage = Header;
                        formatEndLine = lineNumber;
                        break;
                    }
                    fields.append(v);
                }
                if (stage == Header && declaredFields >= 0 && declaredFields != fields.size())
                    fail(lineNumber, tr("NUMBER_OF_FIELDS says %1, the data format names %2")
                                         .arg(declaredFields)
                                         .arg(fields.size()));
                break;
            case Data:
                if (keyword == QLatin1String("END_DATA")) {
                    if (declaredSets >= 0 && declaredSets != rows.size())
                        fail(lineNumber,
                             tr("NUMBER_OF_SETS says %1, the data has %2 sets").arg(declaredSets).arg(rows.size()));
                    stage = Done;
                    break;
                }
                if (values.size() != fields.size())
                    fail(lineNumber,
                         tr("%1 values, the data format names %2 fields").arg(values.size()).arg(fields.size()));
                rows.append(values);
                rowLines.append(lineNumber);
                break;
            case Done: break;
            }
        }
        if (stage == Identifier)
            throw Failure{ColorFileReader::fileError(path, tr("the file is empty"))};
        if (stage == Format)
            fail(lineNumber, tr("the file ends inside the data format (END_DATA_FORMAT is missing)"));
        if (stage == Data)
            fail(lineNumber, tr("the file ends inside the data (END_DATA is missing)"));
        if (stage != Done)
            fail(lineNumber, tr("the file has no data (BEGIN_DATA_FORMAT ... BEGIN_DATA ... END_DATA)"));

        // The fields the colour list takes.
        // Names from SAMPLE_NAME, else SAMPLE_ID, else a chart's patch location (SAMPLE_LOC).
        const int nameField = fields.indexOf(QStringLiteral("SAMPLE_NAME"));
        int idField = fields.indexOf(QStringLiteral("SAMPLE_ID"));
        if (idField < 0)
            idField = fields.indexOf(QStringLiteral("SAMPLE_LOC"));
        const int labFields[3] = {fields.indexOf(QStringLiteral("LAB_L")), fields.indexOf(QStringLiteral("LAB_A")),
                                  fields.indexOf(QStringLiteral("LAB_B"))};
        const int labCount = int(labFields[0] >= 0) + int(labFields[1] >= 0) + int(labFields[2] >= 0);
        if (labCount != 0 && labCount != 3)
            fail(formatEndLine, tr("LAB_L, LAB_A and LAB_B must come together"));
        // XYZ where the file gives no Lab: Lab under the file's illuminant (D50 unless it says).
        const int xyzFields[3] = {fields.indexOf(QStringLiteral("XYZ_X")), fields.indexOf(QStringLiteral("XYZ_Y")),
                                  fields.indexOf(QStringLiteral("XYZ_Z"))};
        const int xyzCount = int(xyzFields[0] >= 0) + int(xyzFields[1] >= 0) + int(xyzFields[2] >= 0);
        const bool fromXyz = labCount == 0 && xyzCount == 3;
        if (labCount == 0 && xyzCount != 0 && xyzCount != 3)
            fail(formatEndLine, tr("XYZ_X, XYZ_Y and XYZ_Z must come together"));
        // Lab of XYZ under the illuminant and observer the file names (D50, 2 degrees by default).
        const LabUnder xyzToLab(result.labIlluminant, result.labObserver);
        if (fromXyz && !xyzToLab.isValid())
            throw Failure{ColorFileReader::fileError(
                path, tr("its XYZ values are under an illuminant the program does not know (\"%1\")").arg(result.labIlluminant))};
        // SPECTRAL_380, SPECTRAL_NM380, SPECTRAL_NM_380, and SPEC_380 as measuring tools write them.
        static const QRegularExpression spectralName(QStringLiteral("^SPEC(?:TRAL)?_(?:NM_?)?(\\d+(?:\\.\\d+)?)$"));
        QVector<int> spectralFields;
        QVector<double> wavelengths;
        for (int f = 0; f < fields.size(); ++f) {
            const QRegularExpressionMatch m = spectralName.match(fields[f]);
            if (m.hasMatch()) {
                spectralFields.append(f);
                wavelengths.append(m.captured(1).toDouble());
            }
        }
        double start = 0.0;
        double step = 0.0;
        if (!spectralFields.isEmpty()) {
            start = wavelengths.first();
            step = wavelengths.size() > 1 ? wavelengths[1] - wavelengths[0] : 0.0;
            for (int k = 1; k < wavelengths.size(); ++k) {
                if (!(step > 0.0) || std::fabs(wavelengths[k] - (start + step * k)) > 1e-6)
                    fail(formatEndLine, tr("the SPECTRAL_ fields must name evenly spaced wavelengths in ascending order"));
            }
        }
        if (labCount == 0 && !fromXyz && spectralFields.isEmpty())
            fail(formatEndLine, tr("the data format has neither LAB_L, LAB_A, LAB_B nor XYZ_X, XYZ_Y, XYZ_Z nor SPECTRAL_ fields"));

        // The values, checked as numbers first: percent or factors is a question of the whole file.
        QVector<Row> parsed;
        bool allPercentRange = true;
        bool someAbovePercentHint = false;
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList& values = rows[r];
            Row row;
            row.line = rowLines[r];
            row.name = nameField >= 0 ? values[nameField] : idField >= 0 ? values[idField] : QString();
            if (row.name.isEmpty() && nameField >= 0 && idField >= 0)
                row.name = values[idField];
            if (labCount == 3 || fromXyz) {
                const int* columns = fromXyz ? xyzFields : labFields;
                double read[3] = {0, 0, 0};
                int empties = 0;
                for (int k = 0; k < 3; ++k) {
                    bool empty = false;
                    if (!numberOrEmpty(values[columns[k]], &read[k], &empty))
                        fail(row.line, tr("%1 \"%2\" is not a number").arg(fields[columns[k]], values[columns[k]].left(40)));
                    empties += empty;
                }
                if (empties != 0 && empties != 3)
                    fail(row.line, tr("the Lab values are incomplete"));
                row.hasLab = empties == 0;
                if (fromXyz && row.hasLab && !xyzToLab.fromXyz(read, row.lab))
                    fail(row.line, tr("the XYZ values cannot be taken to Lab"));
                else if (!fromXyz)
                    std::copy(read, read + 3, row.lab);
            }
            int empties = 0;
            for (int k = 0; k < spectralFields.size(); ++k) {
                const QString& value = values[spectralFields[k]];
                double v = 0.0;
                bool empty = false;
                if (!numberOrEmpty(value, &v, &empty))
                    fail(row.line, tr("%1 \"%2\" is not a number").arg(fields[spectralFields[k]], value.left(40)));
                empties += empty;
                if (!empty) {
                    row.spectrum.append(v);
                    allPercentRange = allPercentRange && v >= 0.0 && v <= 100.0;
                    someAbovePercentHint = someAbovePercentHint || v > kPercentHint;
                }
            }
            if (empties != 0 && empties != spectralFields.size())
                fail(row.line, tr("the spectral values are incomplete"));
            if (!row.hasLab && row.spectrum.isEmpty())
                fail(row.line, tr("the row has neither Lab values nor a spectrum"));
            parsed.append(row);
        }
        const double scale = allPercentRange && someAbovePercentHint ? 0.01 : 1.0;

        for (const Row& row : qAsConst(parsed)) {
            ImportedColor color;
            color.name = row.name;
            if (row.hasLab) {
                const QString problem = ColorFileReader::labProblem(row.lab);
                if (!problem.isEmpty())
                    fail(row.line, problem);
                std::copy(row.lab, row.lab + 3, color.lab);
                color.hasLab = true;
            }
            if (!row.spectrum.isEmpty()) {
                QVector<double> factors = row.spectrum;
                for (double& v : factors)
                    v *= scale;
                const QString problem = ColorFileReader::spectrumProblem(start, step, factors);
                if (!problem.isEmpty())
                    fail(row.line, problem);
                color.spectrum.reflectance = resampleToLibraryGrid(start, step, factors);
                color.spectrum.condition = condition;
            }
            result.colors.append(color);
        }
        if (result.colors.isEmpty())
            throw Failure{ColorFileReader::fileError(path, tr("the data holds no colours"))};
    } catch (const Failure& failure) {
        result.colors.clear();
        result.error = failure.text;
    }
    return result;
}
