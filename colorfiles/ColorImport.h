#pragma once
// Turns the colours read from an exchange file into what the colour list takes: a name and CIE
// Lab per colour, in file order, with its spectrum kept. A colour with a spectrum takes its Lab
// from the spectrum under the printer profile's viewing illuminant (2-degree observer), as a
// measurement does, also when the file gives Lab values as well: the file's Lab may be for
// another illuminant, and the entry's Lab must agree with its spectrum. Other colours take the
// file's Lab; swatches of RGB or CMYK values are converted to Lab through the profiles (RGB as
// ColorConversions::rgbToLab does, CMYK through a CMYK printer profile). What was done and
// what was left out is told in notes for the host's log. Device values the file gives in the
// printer's colour space (CMYK with a CMYK printer, RGB with an RGB one) stay with the entry as
// its edited device values, so that what was printed can be set against the profile's values.
// No widgets.

#include "ImportedColors.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

class ColorConversions;

class ColorImport
{
    Q_DECLARE_TR_FUNCTIONS(ColorImport)

public:
    struct Entry
    {
        QString name;
        double lab[3] = {0, 0, 0};
        MeasuredSpectrum spectrum;
        // The file's device values in the printer's colour space (CMYK percent, RGB 0..255);
        // empty where it gives none.
        QVector<double> editedDevice;
    };

    struct Result
    {
        QVector<Entry> entries;
        // What the import did, for the log.
        QStringList notes;
        // Colours of the file that were left out, for the log (an error there).
        QStringList problems;
    };

    // The entries of `colors` (read from the file at `path`) under the standard illuminant
    // `illuminant` of the loaded printer profile and the profiles of `conversions`.
    static Result prepare(const ImportedColors& colors, const QString& path, int illuminant,
                          ColorConversions& conversions);
};
