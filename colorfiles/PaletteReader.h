#pragma once
// Reads the colours of a palette of painting and drawing programs (.gpl): "GIMP Palette" on the
// first line, the palette's "Name:" and "Columns:", comments after #, then one line per colour:
// red, green and blue 0..255 and the colour's name (the rest of the line, which may be empty).
// The colours are RGB swatches of the screen. No widgets.

#include "ImportedColors.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class PaletteReader
{
    Q_DECLARE_TR_FUNCTIONS(PaletteReader)

public:
    // The colours of the text `bytes`; `path` names the file in error texts.
    static ImportedColors read(const QByteArray& bytes, const QString& path);
};
