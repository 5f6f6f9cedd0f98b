// Reflectance spectra of the simulated samples and their colorimetry under D50, 2-degree observer.

#include "SpectralModel.h"

#include "SpectralWeighting.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kvsim {

namespace {

// Weights of each instrument sample for X, Y and Z under D50 with the 1931 2-degree observer: the
// CIE weighting shared with the colour-science library, so that the instrument's XYZ and Lab of a
// spectrum are the ones that library computes from the same samples.
struct Weights
{
    std::array<double, kSampleCount> x{}, y{}, z{};
    Tristimulus white{};
};

const Weights& weights()
{
    static_assert(kSampleCount == cie::kBandCount, "the instrument samples on the CIE weighting's bands");
    static const Weights w = [] {
        Weights r;
        cie::SpectralWeights d50;
        cie::spectralWeights(cie::kIlluminantD50, 0, d50);
        for (int s = 0; s < kSampleCount; ++s) {
            r.x[s] = d50.factors[s][0];
            r.y[s] = d50.factors[s][1];
            r.z[s] = d50.factors[s][2];
        }
        r.white = {d50.white[0], d50.white[1], d50.white[2]};
        return r;
    }();
    return w;
}

double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

// The reflectance is a logistic function of a smooth curve: a constant plus Gaussian bumps. The
// logistic keeps it inside (0, 1); the bumps keep it smooth.
constexpr int kParams = 8;
constexpr double kBumpWidth = 32.0;
constexpr double kMaxStep = 0.35; // largest change between neighbouring samples
constexpr double kMaxBend = 0.1;  // largest distance of a sample from its neighbours' mean

double basis(int k, double nm)
{
    if (k == 0)
        return 1.0;
    const double centre = 400.0 + 50.0 * (k - 1);
    const double d = (nm - centre) / kBumpWidth;
    return std::exp(-0.5 * d * d);
}

using Params = std::array<double, kParams>;

Spectrum reflectanceOf(const Params& c)
{
    Spectrum r{};
    for (int s = 0; s < kSampleCount; ++s) {
        double f = 0.0;
        const double nm = kStartWavelength + kInterval * s;
        for (int k = 0; k < kParams; ++k)
            f += c[k] * basis(k, nm);
        r[s] = 1.0 / (1.0 + std::exp(-f));
    }
    return r;
}

Lab labOf(const Params& c)
{
    return xyzToLab(spectrumToXYZ(reflectanceOf(c)));
}

double distance(const Lab& a, const Lab& b)
{
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// Solves the 3x3 system m x = v by Cramer's rule; false when singular.
bool solve3(const double m[3][3], const double v[3], double x[3])
{
    auto det = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
            + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    if (std::fabs(d) < 1e-300)
        return false;
    for (int col = 0; col < 3; ++col) {
        double t[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                t[r][c] = c == col ? v[r] : m[r][c];
        x[col] = det(t) / d;
    }
    return true;
}

} // namespace

Tristimulus spectrumToXYZ(const Spectrum& reflectance)
{
    const Weights& w = weights();
    Tristimulus t{0, 0, 0};
    for (int s = 0; s < kSampleCount; ++s) {
        t.X += w.x[s] * reflectance[s];
        t.Y += w.y[s] * reflectance[s];
        t.Z += w.z[s] * reflectance[s];
    }
    return t;
}

Tristimulus whitePoint()
{
    return weights().white;
}

Lab xyzToLab(const Tristimulus& xyz)
{
    const Tristimulus& n = weights().white;
    const double fx = labF(xyz.X / n.X);
    const double fy = labF(xyz.Y / n.Y);
    const double fz = labF(xyz.Z / n.Z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

bool reflectanceForLab(const Lab& target, Spectrum& out)
{
    if (!std::isfinite(target.L) || !std::isfinite(target.a) || !std::isfinite(target.b)
        || target.L <= 0.0 || target.L >= 100.0)
        return false;

    // Start from the flat grey of the right lightness.
    Params c{};
    const double fy = (target.L + 16.0) / 116.0;
    const double y = fy > 6.0 / 29.0 ? fy * fy * fy : (target.L / (24389.0 / 27.0));
    const double grey = std::clamp(y, 1e-4, 1.0 - 1e-4);
    c[0] = std::log(grey / (1.0 - grey));

    Lab current = labOf(c);
    double error = distance(current, target);
    double damping = 1e-3;
    for (int iteration = 0; iteration < 400 && error > 0.01; ++iteration) {
        // Numerical Jacobian of L*, a*, b* against the parameters.
        double jac[3][kParams];
        for (int k = 0; k < kParams; ++k) {
            Params p = c;
            const double h = 1e-6;
            p[k] += h;
            const Lab moved = labOf(p);
            jac[0][k] = (moved.L - current.L) / h;
            jac[1][k] = (moved.a - current.a) / h;
            jac[2][k] = (moved.b - current.b) / h;
        }
        const double residual[3] = {target.L - current.L, target.a - current.a, target.b - current.b};
        bool improved = false;
        for (int attempt = 0; attempt < 20 && !improved; ++attempt) {
            // Damped least-norm step: dc = J^T (J J^T + damping I)^-1 residual.
            double m[3][3];
            for (int r = 0; r < 3; ++r)
                for (int s = 0; s < 3; ++s) {
                    double sum = 0.0;
                    for (int k = 0; k < kParams; ++k)
                        sum += jac[r][k] * jac[s][k];
                    m[r][s] = sum + (r == s ? damping : 0.0);
                }
            double yv[3];
            if (!solve3(m, residual, yv)) {
                damping *= 10.0;
                continue;
            }
            Params next = c;
            for (int k = 0; k < kParams; ++k)
                next[k] += jac[0][k] * yv[0] + jac[1][k] * yv[1] + jac[2][k] * yv[2];
            const Lab nextLab = labOf(next);
            const double nextError = distance(nextLab, target);
            if (std::isfinite(nextError) && nextError < error) {
                c = next;
                current = nextLab;
                error = nextError;
                damping = std::max(damping * 0.3, 1e-9);
                improved = true;
            } else {
                damping *= 8.0;
            }
        }
        if (!improved)
            break;
    }
    if (!(error <= 0.05))
        return false;
    // Only colours that real surfaces show: no reflectance of a pigment or dye jumps by more than
    // about a third within 10 nm or bends sharply; such solutions are the edge of what is reachable.
    const Spectrum r = reflectanceOf(c);
    for (int s = 0; s + 1 < kSampleCount; ++s) {
        if (std::fabs(r[s + 1] - r[s]) > kMaxStep)
            return false;
        if (s > 0 && std::fabs(r[s] - 0.5 * (r[s - 1] + r[s + 1])) > kMaxBend)
            return false;
    }
    out = r;
    return true;
}

bool resampleReflectance(const double* values, size_t count, double start, double interval,
                         Spectrum& out)
{
    if (!values || count < 2 || !std::isfinite(start) || !std::isfinite(interval) || interval <= 0.0)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i]) || values[i] < 0.0 || values[i] > 1.5)
            return false;
    const double end = start + interval * double(count - 1);
    if (start > 400.0 || end < 700.0)
        return false;
    Spectrum r{};
    for (int s = 0; s < kSampleCount; ++s) {
        const double nm = kStartWavelength + kInterval * s;
        const double pos = std::clamp((nm - start) / interval, 0.0, double(count - 1));
        const size_t i = std::min(size_t(pos), count - 2);
        const double t = pos - double(i);
        r[s] = values[i] * (1.0 - t) + values[i + 1] * t;
    }
    out = r;
    return true;
}

Spectrum whiteTileReflectance()
{
    // A ceramic tile: nearly flat, slightly lower in the violet.
    Spectrum r{};
    for (int s = 0; s < kSampleCount; ++s) {
        const double nm = kStartWavelength + kInterval * s;
        r[s] = 0.89 - 0.05 * std::exp(-(nm - 380.0) / 40.0);
    }
    return r;
}

Spectrum brightenerEmission(double strength)
{
    constexpr double kPeak = 440.0;
    constexpr double kVioletWidth = 14.0; // below the peak
    constexpr double kGreenWidth = 32.0;  // above it
    Spectrum e{};
    for (int s = 0; s < kSampleCount; ++s) {
        const double nm = kStartWavelength + kInterval * s;
        const double d = (nm - kPeak) / (nm < kPeak ? kVioletWidth : kGreenWidth);
        e[s] = strength * std::exp(-0.5 * d * d);
    }
    return e;
}

double brightenerExcitation(const char* condition)
{
    const std::string c = condition ? condition : "";
    if (c == "M1")
        return 1.0;
    if (c == "M0")
        return 0.6;
    return 0.0;
}

} // namespace kvsim
