#pragma once
// Writes the ICC profiles we make ourselves (the generic Lab and sRGB profiles), each to a
// file through a temporary file, so a failure never leaves half a profile.

#include <QString>

class ProfileMaker
{
public:
    // A Lab identity profile (colour-space class, Lab data, D50).
    static bool writeLabProfile(const QString& path, QString* error);
    // The sRGB display profile (IEC 61966-2-1).
    static bool writeSrgbProfile(const QString& path, QString* error);
};
