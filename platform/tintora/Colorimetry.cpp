// CIE colorimetry between XYZ, Lab, LCh, Yxy and sRGB, and Bradford white adaptation.

#include "Internal.h"

#include <algorithm>
#include <cmath>

namespace tintora {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Matrix = std::array<std::array<double, 3>, 3>;

// Row-major product: row i of `m` times the column vector `v` gives component i.
Xyz mul(const Matrix& m, const Xyz& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Inverse by adjugate over determinant, with no check on `det`. In this file it is called only on
// the constant Bradford and sRGB matrices.
Matrix inverse(const Matrix& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                     - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                     + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r;
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

const Matrix kBradford = {{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
// sRGB primaries with the D65 white (IEC 61966-2-1).
const Matrix kSrgbToXyz = {{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};

// CIE Lab companding with ε = 216/24389 and κ = 24389/27. Above ε it is a cube root, below it the
// linear segment (κt + 16)/116, which meets the cube root at ε. Example: t = 1 gives 1, so L =
// 116·1 − 16 = 100.
double labF(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

// Mirrors labF: it tests f³ against the same ε, so values on the linear segment come back through
// (116f − 16)/κ.
double labFInverse(double f)
{
    constexpr double k = 24389.0 / 27.0;
    const double f3 = f * f * f;
    return f3 > 216.0 / 24389.0 ? f3 : (116.0 * f - 16.0) / k;
}

// IEC 61966-2-1 transfer curve on linear values in 0..1; srgbDecode below is its inverse on
// encoded values in 0..1.
double srgbEncode(double v)
{
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

double srgbDecode(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

// Computed once, on first use, from the standard D50 illuminant's white at index 0. C++ makes the
// static's initialisation run exactly once, even across threads.
Xyz d50White()
{
    static const Xyz white = [] {
        KVIlluminant d50;
        standardIlluminant(kKVIlluminantD50, &d50);
        return d50.white[0];
    }();
    return white;
}

Xyz srgbWhite()
{
    // The row sums of kSrgbToXyz scaled by 100, that is (95.05, 100, 108.9). It is the white that
    // RGB input and output refer to.
    static const Xyz white = mul(kSrgbToXyz, Xyz{100.0, 100.0, 100.0});
    return white;
}

// Compares chromaticity only: each white is divided by its own Y, so (96.42, 100, 82.49) and
// (48.21, 50, 41.245) count as the same.
bool sameWhite(const Xyz& a, const Xyz& b)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] / a[1] - b[i] / b[1]) > 1e-12)
            return false;
    return true;
}

// Lab relative to `white`. A colour equal to the white gives ratios of 1 and so (100, 0, 0).
Xyz xyzToLab(const Xyz& xyz, const Xyz& white)
{
    const double fx = labF(xyz[0] / white[0]);
    const double fy = labF(xyz[1] / white[1]);
    const double fz = labF(xyz[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Xyz labToXyz(const Xyz& lab, const Xyz& white)
{
    const double fy = (lab[0] + 16.0) / 116.0;
    const double fx = fy + lab[1] / 500.0;
    const double fz = fy - lab[2] / 200.0;
    return {white[0] * labFInverse(fx), white[1] * labFInverse(fy), white[2] * labFInverse(fz)};
}

Xyz labToLch(const Xyz& lab)
{
    // Hue in degrees, moved into [0, 360): a = 0, b = −10 gives atan2 = −90, returned as 270.
    double h = std::atan2(lab[2], lab[1]) * 180.0 / kPi;
    if (h < 0.0)
        h += 360.0;
    return {lab[0], std::hypot(lab[1], lab[2]), h};
}

Xyz lchToLab(const Xyz& lch)
{
    const double h = lch[2] * kPi / 180.0;
    return {lch[0], lch[1] * std::cos(h), lch[1] * std::sin(h)};
}

// Output order is (Y, x, y). A sum of zero or less has no chromaticity, so it gets the white's x
// and y with Y = 0.
Xyz xyzToYxy(const Xyz& xyz, const Xyz& white)
{
    const double sum = xyz[0] + xyz[1] + xyz[2];
    if (sum <= 0.0) {
        // Black takes the chromaticity of the white.
        const double ws = white[0] + white[1] + white[2];
        return {0.0, white[0] / ws, white[1] / ws};
    }
    return {xyz[1], xyz[0] / sum, xyz[1] / sum};
}

Xyz yxyToXyz(const Xyz& yxy)
{
    // y ≤ 0 cannot be divided by, so it gives black.
    if (yxy[2] <= 0.0)
        return {0.0, 0.0, 0.0};
    const double Y = yxy[0];
    return {yxy[1] * Y / yxy[2], Y, (1.0 - yxy[1] - yxy[2]) * Y / yxy[2]};
}

// Bradford von Kries adaptation. The colour is first rescaled so that `fromWhite` has Y = 100, and
// both whites are brought to Y = 100, so the result is on a 0..100 scale whatever the source
// white's luminance. Example: Y = 50 against a white with Y = 50 becomes Y = 100. When the
// chromaticities match, only the rescaling is applied. Otherwise each cone response is multiplied
// by target over source.
Xyz adapt(const Xyz& xyz, const Xyz& fromWhite, const Xyz& toWhite)
{
    const double scale = 100.0 / fromWhite[1];
    const Xyz scaled{xyz[0] * scale, xyz[1] * scale, xyz[2] * scale};
    const Xyz from{fromWhite[0] * scale, 100.0, fromWhite[2] * scale};
    const Xyz to{toWhite[0] * 100.0 / toWhite[1], 100.0, toWhite[2] * 100.0 / toWhite[1]};
    if (sameWhite(from, to))
        return scaled;
    static const Matrix bradfordInverse = inverse(kBradford);
    const Xyz src = mul(kBradford, from);
    const Xyz dst = mul(kBradford, to);
    Xyz cone = mul(kBradford, scaled);
    for (int i = 0; i < 3; ++i)
        cone[i] *= dst[i] / src[i];
    return mul(bradfordInverse, cone);
}

// Takes XYZ on a 0..100 scale and returns 0..255 channels, clamped. `clipped` reports a channel
// beyond kClipTolerance outside 0..255 and may be null.
Xyz xyzToSrgb(const Xyz& xyz, bool* clipped)
{
    static const Matrix toRgb = inverse(kSrgbToXyz);
    const Xyz linear = mul(toRgb, Xyz{xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0});
    Xyz rgb;
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        // Encoded without the clip first, to see how far outside the channel lies.
        const double encoded = (linear[i] < 0.0 ? -srgbEncode(-linear[i]) : srgbEncode(linear[i])) * 255.0;
        any = any || encoded < -kClipTolerance || encoded > 255.0 + kClipTolerance;
        rgb[i] = std::clamp(srgbEncode(std::clamp(linear[i], 0.0, 1.0)) * 255.0, 0.0, 255.0);
    }
    if (clipped)
        *clipped = any;
    return rgb;
}

// Clamps in place. It returns true only for values beyond kClipTolerance outside the range: a
// value just outside is still clamped, but not reported.
bool clipToRange(double* values, int count, double low, double high)
{
    bool any = false;
    for (int i = 0; i < count; ++i) {
        any = any || values[i] < low - kClipTolerance || values[i] > high + kClipTolerance;
        values[i] = std::clamp(values[i], low, high);
    }
    return any;
}

// Inverse of xyzToSrgb without the clamp: 0..255 channels become XYZ on a 0..100 scale, so 255 on
// each channel gives srgbWhite.
Xyz srgbToXyz(const Xyz& rgb)
{
    Xyz linear;
    for (int i = 0; i < 3; ++i)
        linear[i] = srgbDecode(rgb[i] / 255.0) * 100.0;
    return mul(kSrgbToXyz, linear);
}

} // namespace tintora
