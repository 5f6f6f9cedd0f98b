#pragma once
// Small ICC profiles made by the tests themselves: a CMYK and an RGB printer profile (class
// 'prtr') with or without CxF3 printer parameters, the generic Lab profile where the host keeps
// it, and an sRGB display profile.

#include <QString>

namespace PrinterProfileFixture {

// A CMYK printer profile: a simple ink model (full black replacement), tables both ways.
bool writeCmykPrinterProfile(const QString& path);
// An RGB printer profile: sRGB primaries, device class 'prtr'.
bool writeRgbPrinterProfile(const QString& path);
// Adds CxF3 printer parameters viewed under `illuminant` (a type number) to the profile.
bool addViewingIlluminant(const QString& path, int illuminant);
// The generic Lab profile at defaultLabProfilePath() and an sRGB display profile at
// `displayPath`, which becomes the default display profile.
bool installStandardProfiles(const QString& displayPath);

} // namespace PrinterProfileFixture
