#pragma once
// Reads a colour exchange file the user chose for the colour list: CxF3 (.cxf), Adobe Swatch
// Exchange (.ase), a palette (.gpl) or CGATS text (any other name), each by its reader, after
// the checks every reader shares: only regular files of at most kMaxFileSize bytes are read.
// Also the checks of the values the readers find (Lab ranges, spectra and their wavelengths)
// and the error texts that name the file and the place at fault. No widgets.

#include "ImportedColors.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

class ColorFileReader
{
    Q_DECLARE_TR_FUNCTIONS(ColorFileReader)

public:
    static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
    // Spectra must cover at least this range; the library's grid is filled from them.
    static constexpr double kShortestStart = 400.0;
    static constexpr double kShortestEnd = 700.0;
    // A file holds at most this many samples per spectrum.
    static constexpr int kMostSamples = 1000;

    // The colours of the file at `path`, chosen by its suffix.
    static ImportedColors read(const QString& path);

    // The whole file at `path`: false, with `error` naming the file, when it is missing, no
    // regular file, larger than kMaxFileSize or cannot be read.
    static bool readFile(const QString& path, QByteArray* bytes, QString* error);

    // Why `lab` cannot be a colour of the list (not finite, L* outside 0..100, a* or b* outside
    // -128..128); empty when it can.
    static QString labProblem(const double lab[3]);
    // Why `values` (reflectance factors from `start` nm in steps of `step` nm) cannot be a
    // colour's spectrum; empty when they can.
    static QString spectrumProblem(double start, double step, const QVector<double>& values);
    // "M0" .. "M3" for a measurement condition as files name it ("M1", "M1_Daylight"); empty
    // for anything else.
    static QString condition(const QString& text);

    // The error texts: the file's name, then the place at fault, then `problem`.
    static QString fileError(const QString& path, const QString& problem);
    static QString lineError(const QString& path, qint64 line, const QString& problem);
    static QString elementError(const QString& path, const QString& element, qint64 line, const QString& problem);
};
