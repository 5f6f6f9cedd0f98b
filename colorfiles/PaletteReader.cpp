/*
 * Turns GIMP palette text into RGB colours: decoded as UTF-8 with its byte-order mark dropped,
 * split into lines, checked for the header line, then read line by line, where the first bad line
 * ends the read with its number and no colours.
 */
#include "PaletteReader.h"

#include "ColorFileReader.h"

#include <QRegularExpression>
#include <QVector>

ImportedColors PaletteReader::read(const QByteArray& bytes, const QString& path)
{
    ImportedColors result;
    auto fail = [&](qint64 line, const QString& problem) {
        // Colours read before the bad line are dropped, so a failure never returns part of a
        // palette.
        result.colors.clear();
        result.error = ColorFileReader::lineError(path, line, problem);
        return result;
    };
    if (bytes.contains('\0'))
        return fail(1, tr("not a palette file (it holds binary data)"));
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Windows line ends are replaced first; the other order would turn each into two breaks and
    // shift every reported line number.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    if (lines.first().trimmed() != QLatin1String("GIMP Palette"))
        return fail(1, tr("not a palette file (the first line must be \"GIMP Palette\")"));

    // Red, green, blue and the name after them.
    static const QRegularExpression colorLine(QStringLiteral("^\\s*(\\S+)\\s+(\\S+)\\s+(\\S+)(?:\\s+(.*))?$"));
    bool inHeader = true;
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].toString();
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // These header lines are skipped only before the first colour: a later "Name:" line is
        // read as a colour and fails.
        if (inHeader && (trimmed.startsWith(QLatin1String("Name:")) || trimmed.startsWith(QLatin1String("Columns:"))))
            continue;
        inHeader = false;
        const QRegularExpressionMatch m = colorLine.match(line);
        ImportedColor color;
        color.deviceKind = ImportedColor::Rgb;
        for (int k = 0; k < 3 && m.hasMatch(); ++k) {
            bool ok = false;
            const double v = m.captured(k + 1).toDouble(&ok);
            if (!ok || !(v >= 0.0 && v <= 255.0))
                return fail(i + 1, tr("\"%1\" is not a value from 0 to 255").arg(m.captured(k + 1).left(40)));
            color.deviceValues.append(v);
        }
        if (!m.hasMatch())
            return fail(i + 1, tr("a color needs red, green and blue from 0 to 255, then its name"));
        color.name = m.captured(4).trimmed();
        result.colors.append(color);
    }
    if (result.colors.isEmpty())
        result.error = ColorFileReader::fileError(path, tr("the palette holds no colors"));
    return result;
}
