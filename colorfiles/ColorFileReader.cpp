/*
 * Opens a colour file by its suffix and hands it to the matching reader: ASE by path, CxF, GPL
 * palettes, and CGATS for every other suffix. The checks and message texts that readers share are
 * also here: Lab and spectrum ranges, the measurement condition name, and errors by file, by line
 * or by element. readFile keeps every read within kMaxFileSize bytes, even when the file grows
 * while it is read.
 */
#include "ColorFileReader.h"

#include "AseColorReader.h"
#include "CgatsColorReader.h"
#include "CxfColorReader.h"
#include "PaletteReader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Reflectance factors beyond these are no reflectance (the CxF3 limits, which leave room for
// fluorescence).
constexpr double kLowestReflectance = -0.1;
constexpr double kHighestReflectance = 3.0;

bool within(double v, double low, double high)
{
    return std::isfinite(v) && v >= low && v <= high;
}

} // namespace

ImportedColors ColorFileReader::read(const QString& path)
{
    // The suffix is compared in lower case, so Colors.CXF is read as CxF. An ASE file is opened by
    // its own reader, before readFile.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ase"))
        return AseColorReader::read(path);
    ImportedColors result;
    QByteArray bytes;
    // On failure the result holds only the error text.
    if (!readFile(path, &bytes, &result.error))
        return result;
    if (suffix == QLatin1String("cxf"))
        return CxfColorReader::read(bytes, path);
    if (suffix == QLatin1String("gpl"))
        return PaletteReader::read(bytes, path);
    return CgatsColorReader::read(bytes, path);
}

bool ColorFileReader::readFile(const QString& path, QByteArray* bytes, QString* error)
{
    // Checked before opening: opening a FIFO would wait for a writer, a device may never end.
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = fileError(path, tr("the file does not exist"));
        return false;
    }
    if (!info.isFile()) {
        *error = fileError(path, tr("not a regular file"));
        return false;
    }
    if (info.size() > kMaxFileSize) {
        *error = fileError(path, tr("the file is larger than %1 MiB").arg(kMaxFileSize / (1024 * 1024)));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = fileError(path, tr("the file cannot be read"));
        return false;
    }
    // What the file holds, never more than the limit, also when the file grew since it was
    // looked at; a buffer of the limit's size is never made for a small file.
    QByteArray data;
    // One byte beyond the limit is reserved because reading that extra byte is how growth past the
    // limit is detected.
    data.reserve(int(std::min(info.size(), kMaxFileSize)) + 1);
    char chunk[65536];
    while (data.size() <= kMaxFileSize) {
        // At most kMaxFileSize + 1 bytes are read in total. For example, a file that grew to the
        // limit plus 10 bytes stops after limit + 1 bytes and is refused below.
        const qint64 n = file.read(chunk, std::min<qint64>(sizeof chunk, kMaxFileSize + 1 - data.size()));
        // Zero means end of file; a negative value is a read error, which the file.error() test
        // below reports.
        if (n <= 0)
            break;
        data.append(chunk, int(n));
    }
    if (data.size() > kMaxFileSize) {
        *error = fileError(path, tr("the file is larger than %1 MiB").arg(kMaxFileSize / (1024 * 1024)));
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        *error = fileError(path, tr("the file cannot be read"));
        return false;
    }
    *bytes = data;
    return true;
}

QString ColorFileReader::labProblem(const double lab[3])
{
    // The bounds are inclusive, and NaN or infinity always fails within().
    if (within(lab[0], 0.0, 100.0) && within(lab[1], -128.0, 128.0) && within(lab[2], -128.0, 128.0))
        return QString();
    return tr("Lab %1 %2 %3 is outside L* 0..100, a* and b* -128..128")
        .arg(lab[0])
        .arg(lab[1])
        .arg(lab[2]);
}

QString ColorFileReader::spectrumProblem(double start, double step, const QVector<double>& values)
{
    if (values.size() < 2 || values.size() > kMostSamples)
        return tr("a spectrum needs 2 to %1 values, this one has %2").arg(kMostSamples).arg(values.size());
    // !(step > 0.0) also refuses a NaN step.
    if (!std::isfinite(start) || !std::isfinite(step) || !(step > 0.0))
        return tr("the spectrum's wavelengths (from %1 nm in steps of %2 nm) are not usable").arg(start).arg(step);
    // For example, a start of 380 with a step of 10 and 36 values gives an end of 730.
    const double end = start + step * (values.size() - 1);
    if (start > kShortestStart || end < kShortestEnd)
        return tr("the spectrum covers %1..%2 nm; at least %3..%4 nm are needed")
            .arg(start)
            .arg(end)
            .arg(kShortestStart)
            .arg(kShortestEnd);
    for (int i = 0; i < values.size(); ++i) {
        const double v = values[i];
        // Both ends are exclusive, and NaN fails the test.
        if (!std::isfinite(v) || !(v > kLowestReflectance) || !(v < kHighestReflectance))
            return tr("the reflectance %1 at %2 nm is not a reflectance factor (0..1)").arg(v).arg(start + step * i);
    }
    return QString();
}

QString ColorFileReader::condition(const QString& text)
{
    const QString t = text.trimmed();
    // After trimming, "m2" gives "M2" and "M1_Daylight" gives "M1"; "M4", "M12" and "M" give
    // empty.
    if (t.size() >= 2 && t[0].toUpper() == QLatin1Char('M') && t[1] >= QLatin1Char('0') && t[1] <= QLatin1Char('3')
        && (t.size() == 2 || t[2] == QLatin1Char('_')))
        return QStringLiteral("M") + t[1];
    return QString();
}

QString ColorFileReader::fileError(const QString& path, const QString& problem)
{
    return tr("%1: %2").arg(QFileInfo(path).fileName(), problem);
}

QString ColorFileReader::lineError(const QString& path, qint64 line, const QString& problem)
{
    return tr("%1, line %2: %3").arg(QFileInfo(path).fileName(), QString::number(line), problem);
}

QString ColorFileReader::elementError(const QString& path, const QString& element, qint64 line, const QString& problem)
{
    return tr("%1, element %2 on line %3: %4").arg(QFileInfo(path).fileName(), element, QString::number(line), problem);
}
