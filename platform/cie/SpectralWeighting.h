#pragma once
// The weighting factors that turn a spectrum of 36 samples (380 nm to 730 nm in 10 nm steps)
// into CIE XYZ under a light source, for one standard observer.
//
// The samples are interpolated to 5 nm by Sprague's method (CIE 167; the two samples beyond
// each end that the method needs are extrapolated from the first and last six), held at the
// first sample's value below 380 nm and the last one's above 730 nm, as nothing is measured
// there, and summed with the 5 nm tables from 360 nm to 780 nm.
// Since the interpolation is linear in the samples, this is one factor per sample and axis.

#include "CieTables.h"

#include <array>

namespace cie {

constexpr int kBandCount = 36;
constexpr double kBandStart = 380.0;
constexpr double kBandInterval = 10.0;

using Tristimulus = std::array<double, 3>;

struct SpectralWeights
{
    // XYZ = sum over the samples i of sample[i] * factors[i], summed in sample order.
    std::array<Tristimulus, kBandCount> factors{};
    // The XYZ of the perfect reflector (every sample 1), summed in the same order: Y is
    // exactly 100.
    Tristimulus white{};
};

// The factors under `power` (kCieSampleCount relative powers at 5 nm from 360 nm) for
// observer 0 (CIE 1931, 2 degrees) or 1 (CIE 1964, 10 degrees). False, with `out` unchanged,
// for another observer or a light without power in the visible.
bool spectralWeights(const double* power, int observer, SpectralWeights& out);

} // namespace cie
