#pragma once
// Reads the colours of a CGATS text file (the first data table): names from SAMPLE_NAME, else
// SAMPLE_ID; Lab from LAB_L, LAB_A, LAB_B; spectra from SPECTRAL_nnn fields of any evenly
// spaced wavelengths, as reflectance factors (0..1; as percent when every spectral value of the
// file lies in 0..100 and some exceed 1.5), resampled onto the library's grid. A row whose
// spectral fields are all empty ("") has no spectrum. The keywords MEASUREMENT_CONDITION,
// ILLUMINATION_NAME and OBSERVER_ANGLE are read where present. No widgets.

#include "ImportedColors.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class CgatsColorReader
{
    Q_DECLARE_TR_FUNCTIONS(CgatsColorReader)

public:
    // The colours of the text `bytes`; `path` names the file in error texts.
    static ImportedColors read(const QByteArray& bytes, const QString& path);

    // The values of one line: words separated by blanks, quoted strings with doubled quotes
    // inside, up to a # outside quotes. False, with `problem`, for a quote that is not closed.
    static bool splitLine(const QString& line, QStringList* values, QString* problem);
};
