#include "SpectralWeighting.h"

#include <cmath>

namespace cie {

namespace {

using Coefficients = std::array<double, kBandCount>;

// Sample `index` as a combination of the samples: itself inside the range; the two points
// beyond either end extrapolated as Sprague's method prescribes (CIE 167).
Coefficients point(int index)
{
    static constexpr double kNear[6] = {508.0, -540.0, 488.0, -367.0, 144.0, -24.0};
    static constexpr double kFar[6] = {884.0, -1960.0, 3033.0, -2648.0, 1080.0, -180.0};
    Coefficients c{};
    if (index >= 0 && index < kBandCount) {
        c[index] = 1.0;
    } else if (index == -1 || index == -2) {
        const double* f = index == -1 ? kNear : kFar;
        for (int k = 0; k < 6; ++k)
            c[k] = f[k] / 209.0;
    } else {
        const double* f = index == kBandCount ? kNear : kFar;
        for (int k = 0; k < 6; ++k)
            c[kBandCount - 1 - k] = f[k] / 209.0;
    }
    return c;
}

// The value halfway between samples m and m + 1 by Sprague's quintic through samples m - 2
// to m + 3: the polynomial's coefficients a0..a5 (times 24) as combinations of those six
// points, evaluated at x = 1/2.
Coefficients midpoint(int m)
{
    static constexpr double kPolynomial[6][6] = {
        {0.0, 0.0, 24.0, 0.0, 0.0, 0.0},
        {2.0, -16.0, 0.0, 16.0, -2.0, 0.0},
        {-1.0, 16.0, -30.0, 16.0, -1.0, 0.0},
        {-9.0, 39.0, -70.0, 66.0, -33.0, 7.0},
        {13.0, -64.0, 126.0, -124.0, 61.0, -12.0},
        {-5.0, 25.0, -50.0, 50.0, -25.0, 5.0},
    };
    Coefficients c{};
    for (int p = 0; p < 6; ++p) {
        double weight = 0.0;
        for (int power = 0; power < 6; ++power)
            weight += kPolynomial[power][p] * std::pow(0.5, power);
        const Coefficients pointCoefficients = point(m - 2 + p);
        for (int i = 0; i < kBandCount; ++i)
            c[i] += weight / 24.0 * pointCoefficients[i];
    }
    return c;
}

// The samples each 5 nm value is made of, with their coefficients: at most six per value.
struct Terms
{
    int count = 0;
    std::array<int, 6> sample{};
    std::array<double, 6> coefficient{};
};

const std::array<Terms, kCieSampleCount>& sprague()
{
    static const auto table = [] {
        std::array<Terms, kCieSampleCount> t{};
        for (int j = 0; j < kCieSampleCount; ++j) {
            const double nm = kCieStartWavelength + kCieInterval * j;
            Coefficients c{};
            // 5 nm steps from the first sample: even ones fall on a sample, odd ones between two.
            const int step = static_cast<int>(std::lround((nm - kBandStart) / kCieInterval));
            if (step < 0)
                c[0] = 1.0;
            else if (step > 2 * (kBandCount - 1))
                c[kBandCount - 1] = 1.0;
            else if (step % 2 == 0)
                c[step / 2] = 1.0;
            else
                c = midpoint(step / 2);
            for (int i = 0; i < kBandCount; ++i) {
                if (c[i] != 0.0 && t[j].count < 6) {
                    t[j].sample[t[j].count] = i;
                    t[j].coefficient[t[j].count] = c[i];
                    ++t[j].count;
                }
            }
        }
        return t;
    }();
    return table;
}

} // namespace

bool spectralWeights(const double* power, int observer, SpectralWeights& out)
{
    static const double* const kObservers[2][3] = {
        {kCie1931X, kCie1931Y, kCie1931Z},
        {kCie1964X, kCie1964Y, kCie1964Z},
    };
    if (!power || observer < 0 || observer > 1)
        return false;
    const auto& terms = sprague();
    SpectralWeights w;
    for (int j = 0; j < kCieSampleCount; ++j) {
        for (int axis = 0; axis < 3; ++axis) {
            const double product = power[j] * kObservers[observer][axis][j];
            for (int k = 0; k < terms[j].count; ++k)
                w.factors[terms[j].sample[k]][axis] += terms[j].coefficient[k] * product;
        }
    }
    double sumY = 0.0;
    for (const Tristimulus& f : w.factors)
        sumY += f[1];
    if (!(sumY > 0.0) || !std::isfinite(sumY))
        return false;
    for (Tristimulus& f : w.factors)
        for (double& v : f)
            v *= 100.0 / sumY;

    // The white is the sum in sample order, as a spectrum's XYZ is summed. Its Y is made
    // exactly 100 by the last Y factor, the last one added: it takes what the others leave to
    // 100, which the subtraction gives exactly (Sterbenz), and so does the final addition.
    double others = 0.0;
    for (int i = 0; i + 1 < kBandCount; ++i)
        others += w.factors[i][1];
    w.factors[kBandCount - 1][1] = 100.0 - others;
    const auto sum = [&w](int axis) {
        double s = 0.0;
        for (const Tristimulus& f : w.factors)
            s += f[axis];
        return s;
    };
    w.white = {sum(0), sum(1), sum(2)};
    out = w;
    return true;
}

} // namespace cie
