#pragma once
// Reads the swatches of an Adobe Swatch Exchange file through the swatch library: Lab swatches
// as Lab, RGB and CMYK swatches with their device values (RGB 0..255, CMYK in percent), in file
// order; Gray swatches are counted as skipped. Values that are not finite or lie outside their range are
// refused with the swatch named. No widgets.

#include "ImportedColors.h"

#include <QCoreApplication>
#include <QString>

class AseColorReader
{
    Q_DECLARE_TR_FUNCTIONS(AseColorReader)

public:
    static ImportedColors read(const QString& path);
};
