#pragma once
// The CIE tables the spectral conversions weight with: colour-matching functions of the two
// standard observers, the standard illuminants and the daylight basis functions, all at 5 nm
// from 360 to 780 nm (generated into CieTables.cpp by data/make_cie_tables.py).

namespace cie {

constexpr int kCieSampleCount = 85;
constexpr double kCieStartWavelength = 360.0;
constexpr double kCieInterval = 5.0;

extern const double kCie1931X[kCieSampleCount];
extern const double kCie1931Y[kCieSampleCount];
extern const double kCie1931Z[kCieSampleCount];
extern const double kCie1964X[kCieSampleCount];
extern const double kCie1964Y[kCieSampleCount];
extern const double kCie1964Z[kCieSampleCount];

extern const double kIlluminantA[kCieSampleCount];
extern const double kIlluminantD50[kCieSampleCount];
extern const double kIlluminantD55[kCieSampleCount];
extern const double kIlluminantD65[kCieSampleCount];
extern const double kIlluminantE[kCieSampleCount];
extern const double kIlluminantF1[kCieSampleCount];
extern const double kIlluminantF2[kCieSampleCount];
extern const double kIlluminantF3[kCieSampleCount];
extern const double kIlluminantF4[kCieSampleCount];
extern const double kIlluminantF5[kCieSampleCount];
extern const double kIlluminantF6[kCieSampleCount];
extern const double kIlluminantF7[kCieSampleCount];
extern const double kIlluminantF8[kCieSampleCount];
extern const double kIlluminantF9[kCieSampleCount];
extern const double kIlluminantF10[kCieSampleCount];
extern const double kIlluminantF11[kCieSampleCount];
extern const double kIlluminantF12[kCieSampleCount];

extern const double kDaylightS0[kCieSampleCount];
extern const double kDaylightS1[kCieSampleCount];
extern const double kDaylightS2[kCieSampleCount];

} // namespace cie
