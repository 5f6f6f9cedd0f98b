/*
 * Maps a spectrum sampled at start, start + step, ... onto the library's fixed grid. Each grid
 * wavelength is turned into a fractional sample position, which is clamped at the ends, snapped to
 * a sample when within kOnSample, or linearly interpolated.
 */
#include "SpectralResampling.h"

#include "MeasuredSpectrum.h"

#include <cmath>

namespace {

// A wavelength this close to a sample's (in steps) is taken as that sample.
constexpr double kOnSample = 1e-9;

} // namespace

QVector<double> resampleToLibraryGrid(double start, double step, const QVector<double>& samples)
{
    const int n = samples.size();
    if (n == 0 || !std::isfinite(start) || !std::isfinite(step) || !(step > 0.0))
        return {};
    constexpr int kCount = MeasuredSpectrum::kSampleCount;
    constexpr double kStart = MeasuredSpectrum::kStartWavelength;
    constexpr double kInterval = MeasuredSpectrum::kInterval;
    // Exact comparisons are intended here: only a spectrum already on the grid is returned
    // unchanged.
    if (n == kCount && start == kStart && step == kInterval)
        return samples;

    QVector<double> grid(kCount);
    for (int g = 0; g < kCount; ++g) {
        // The grid wavelength expressed in sample steps. For example, with start 400 and step 5, g
        // = 0 (380 nm) gives -4, which takes the first sample, and g = 3 (410 nm) gives 2, which
        // is exactly sample 2. With start 380 and step 20, g = 1 gives 0.5, the mean of samples 0
        // and 1.
        const double position = (kStart + kInterval * g - start) / step;
        if (position <= kOnSample) {
            grid[g] = samples.first();
            continue;
        }
        if (position >= n - 1 - kOnSample) {
            grid[g] = samples.last();
            continue;
        }
        const int below = int(std::floor(position));
        const double f = position - below;
        if (f <= kOnSample)
            grid[g] = samples.at(below);
        else if (f >= 1.0 - kOnSample)
            grid[g] = samples.at(below + 1);
        else
            grid[g] = samples.at(below) * (1.0 - f) + samples.at(below + 1) * f;
    }
    return grid;
}
