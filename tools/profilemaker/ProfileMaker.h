#pragma once
// Writes the ICC profiles we make ourselves: the generic Lab, XYZ, sRGB and linear RGB
// profiles and printer profiles of a PrinterModel. Each goes to its file through a temporary
// file, so a failure never leaves half a profile.

#include "PrinterModel.h"

#include <QByteArray>
#include <QString>

class ProfileMaker
{
public:
    // A Lab identity profile (colour-space class, Lab data, D50).
    static bool writeLabProfile(const QString& path, QString* error);
    // The sRGB display profile (IEC 61966-2-1).
    static bool writeSrgbProfile(const QString& path, QString* error);
    // An XYZ identity profile (colour-space class, XYZ data).
    static bool writeXyzProfile(const QString& path, QString* error);
    // RGB with the sRGB primaries and a linear tone curve (display class).
    static bool writeLinearRgbProfile(const QString& path, QString* error);
    // An abstract Lab to Lab identity, for previews.
    static bool writeLabPreviewProfile(const QString& path, QString* error);

    // The bytes of a printer profile (class 'prtr', PCS Lab) built from the model: device to
    // Lab and Lab to device tables, the paper as media white. Empty on failure.
    static QByteArray printerProfile(const PrinterModel& model, const QString& description, QString* error);
    static bool writeBytes(const QString& path, const QByteArray& bytes, QString* error);
};
