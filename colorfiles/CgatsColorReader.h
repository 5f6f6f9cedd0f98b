#pragma once
// Reads the colours of a CGATS text file, of every table that has colour data, as other tools
// write them (any word of the file's kind on the first line, LF, CR LF or CR line ends): names
// from SAMPLE_NAME, else SAMPLE_ID, else SAMPLE_LOC; Lab from LAB_L, LAB_A, LAB_B, else from
// XYZ_X, XYZ_Y, XYZ_Z under the table's illuminant; spectra from SPECTRAL_nnn (or SPEC_nnn)
// fields of any evenly spaced wavelengths, as reflectance factors (0..1; as percent when every
// spectral value of the table lies in 0..100 and some exceed 1.5), resampled onto the library's
// grid; device values from CMYK_C ... CMYK_K (percent) or RGB_R, RGB_G, RGB_B (0..255; percent
// in the characterisation files whose kind is CTI1, CTI2 or CTI3). A row whose spectral fields
// are all empty ("") has no spectrum. Each table's keywords MEASUREMENT_CONDITION,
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
