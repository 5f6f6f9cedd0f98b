/*
 * Builds the text of a GIMP palette, a header with the title and kColumns followed by one line per
 * colour, and has ColorExchangeWriter write it whole.
 */
#include "PaletteWriter.h"

#include "ColorExchangeWriter.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Columns the palette asks a program to show its colours in.
constexpr int kColumns = 8;

} // namespace

void PaletteWriter::addColor(const QString& name, const double screenRgb[3])
{
    m_colors.append(Color{name, {screenRgb[0], screenRgb[1], screenRgb[2]}});
}

QByteArray PaletteWriter::document(const QString& title, QString* error) const
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QByteArray();
    };
    if (!ColorExchangeWriter::isWritableName(title))
        return fail(tr("The palette name holds a line break or another character that the file cannot hold."));
    QString text = QStringLiteral("GIMP Palette\nName: %1\nColumns: %2\n#\n").arg(title).arg(kColumns);
    for (int i = 0; i < m_colors.size(); ++i) {
        const Color& c = m_colors.at(i);
        if (!ColorExchangeWriter::isWritableName(c.name))
            return fail(ColorExchangeWriter::unwritableNameReason(i + 1));
        int rgb[3];
        for (int k = 0; k < 3; ++k) {
            // Infinities and NaN are refused rather than clamped; finite values are then brought
            // into range and rounded, so 254.6 writes 255 and -3 writes 0.
            if (!std::isfinite(c.rgb[k]))
                return fail(ColorExchangeWriter::notFiniteReason(i + 1, c.name));
            rgb[k] = int(std::lround(std::clamp(c.rgb[k], 0.0, 255.0)));
        }
        // Each value is right-aligned in three places (7 becomes "  7"), then a tab and the name.
        text += QStringLiteral("%1 %2 %3\t%4\n")
                    .arg(rgb[0], 3)
                    .arg(rgb[1], 3)
                    .arg(rgb[2], 3)
                    .arg(c.name);
    }
    return text.toUtf8();
}

bool PaletteWriter::write(const QString& path, QString* error) const
{
    const QByteArray bytes = document(QFileInfo(path).completeBaseName(), error);
    // The header makes a successful document non-empty, so an empty one means document failed and
    // has already set `error`; a path "a.b.gpl" gives the title "a.b".
    return !bytes.isEmpty() && ColorExchangeWriter::writeWhole(path, bytes, error);
}
