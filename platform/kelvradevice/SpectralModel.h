#pragma once
// Inside the simulator: reflectance spectra of the simulated samples, 380 nm to 730 nm in 10 nm
// steps, their CIE XYZ and CIELAB under D50 with the 1931 2-degree observer, and the search for a
// smooth reflectance that has a given CIELAB colour.

#include <array>
#include <cstddef>

namespace kvsim {

constexpr int kSampleCount = 36;
constexpr double kStartWavelength = 380.0;
constexpr double kInterval = 10.0;
constexpr double kEndWavelength = kStartWavelength + kInterval * (kSampleCount - 1);

using Spectrum = std::array<double, kSampleCount>;

struct Tristimulus
{
    double X, Y, Z;
};

struct Lab
{
    double L, a, b;
};

// XYZ scaled so that the perfect reflecting diffuser has Y = 100, with the CIE weighting the
// colour-science library uses (Sprague interpolation to 5 nm, constant beyond the last sample).
Tristimulus spectrumToXYZ(const Spectrum& reflectance);
Tristimulus whitePoint();
Lab xyzToLab(const Tristimulus& xyz);

// A smooth reflectance (values strictly between 0 and 1, no step above 0.35 and no bend above 0.1
// between neighbouring samples) whose CIELAB lies within 0.05 (CIE 1976) of target. False, with
// out unchanged, when no such reflectance is found (the colour lies outside what a surface can
// show, or is not a valid CIELAB colour).
bool reflectanceForLab(const Lab& target, Spectrum& out);

// Resamples values (count samples from start in steps of interval nm) to the instrument's
// wavelengths by linear interpolation. False when the samples are not finite, lie outside
// 0..1.5, or do not cover 400 nm to 700 nm.
bool resampleReflectance(const double* values, size_t count, double start, double interval,
                         Spectrum& out);

// The reflectance of the calibration plate's white tile.
Spectrum whiteTileReflectance();

// The radiance factor that an optical brightener of `strength` adds to a sample's reflectance
// when lit with the ultraviolet content of CIE D50 (the M1 condition): a blue band peaking at
// `strength` at 440 nm, steep towards the violet and with a long tail into the green. Zero
// everywhere for strength 0.
Spectrum brightenerEmission(double strength);

// How much of the brightener's D50 emission a measurement condition excites: M1 all of it, M0
// (incandescent light, little ultraviolet) a part, M2 and M3 (ultraviolet excluded) none.
// `condition` is the illumination text "M0" ... "M3".
double brightenerExcitation(const char* condition);

} // namespace kvsim
