// Colour differences: CIE 1976, CIE94 (graphic arts), CMC l:c and CIEDE2000.

#include "Internal.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kPi / 180.0; }
double degrees(double rad) { return rad * 180.0 / kPi; }

// Hue in degrees in 0..360: atan2 gives -180..180, so negatives are shifted up; a = -1, b = -1
// gives -135, returned as 225. A neutral colour (a = b = 0) gets hue 0.
double hueAngle(double a, double b)
{
    if (a == 0.0 && b == 0.0)
        return 0.0;
    double h = degrees(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
}

// The Lab values of a Lab or LCh colour.
bool labOf(KVColorRef color, tintora::Xyz* lab, int* status)
{
    // Null gives NullArgument and any space but Lab or LCh gives ColorSpaceMismatch, so the
    // colour-difference functions take only Lab or LCh colours.
    if (!color) {
        tintora::setStatus(status, kKVStatusNullArgument);
        return false;
    }
    if (color->colorSpace == kKVColorSpaceLab) {
        *lab = {color->coordinates[0], color->coordinates[1], color->coordinates[2]};
        return true;
    }
    if (color->colorSpace == kKVColorSpaceLCh) {
        *lab = tintora::lchToLab({color->coordinates[0], color->coordinates[1], color->coordinates[2]});
        return true;
    }
    tintora::setStatus(status, kKVStatusColorSpaceMismatch);
    return false;
}

bool labPair(KVColorRef reference, KVColorRef sample, tintora::Xyz* r, tintora::Xyz* s, int* status)
{
    // The && stops at the first failure, so the status names the reference's problem before the
    // sample is looked at. On failure the callers return 0.0, which only the status tells apart
    // from a zero difference.
    return labOf(reference, r, status) && labOf(sample, s, status);
}

bool positiveWeights(double a, double b, double c, int* status)
{
    // Written as !(x > 0) so that NaN, which fails every comparison, is refused along with zero
    // and negatives; isfinite refuses infinity.
    if (!(a > 0.0) || !(b > 0.0) || !(c > 0.0) || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) {
        tintora::setStatus(status, kKVStatusInvalidArgument);
        return false;
    }
    return true;
}

// x to the power 7 by multiplying, and 25 to the power 7.
double pow7(double x)
{
    const double x2 = x * x;
    return x2 * x2 * x2 * x;
}
constexpr double k25Pow7 = 6103515625.0;

// CIEDE2000 of two Lab colours; the weights are checked by the callers. The hue weighting T
// takes its four cosines from one sine and cosine of the mean hue (multiple-angle formulas):
// the same terms at a fraction of the time, which the gamut check of long colour lists needs.
double deltaE2000(const tintora::Xyz& r, const tintora::Xyz& s, double kL, double kC, double kH, int* status)
{
    const double c1 = std::sqrt(r[1] * r[1] + r[2] * r[2]);
    const double c2 = std::sqrt(s[1] * s[1] + s[2] * s[2]);
    const double cMean7 = pow7((c1 + c2) / 2.0);
    // G stretches a* of near-neutral colours: with a mean chroma of 0, G = 0.5 and a* is scaled by
    // 1.5; at a mean chroma of 25, cMean7 equals 25^7 and G = 0.5(1 - sqrt(0.5)), about 0.146.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + k25Pow7)));
    const double a1 = (1.0 + g) * r[1];
    const double a2 = (1.0 + g) * s[1];
    const double c1p = std::sqrt(a1 * a1 + r[2] * r[2]);
    const double c2p = std::sqrt(a2 * a2 + s[2] * s[2]);
    const double h1p = hueAngle(a1, r[2]);
    const double h2p = hueAngle(a2, s[2]);

    const double dLp = s[0] - r[0];
    const double dCp = c2p - c1p;
    double dhp = 0.0;
    // When either chroma is zero the hue difference is taken as 0. Otherwise it is wrapped into
    // -180..180: h1 = 350, h2 = 10 gives -340, then 20.
    if (c1p * c2p != 0.0) {
        dhp = h2p - h1p;
        if (dhp > 180.0)
            dhp -= 360.0;
        else if (dhp < -180.0)
            dhp += 360.0;
    }
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(radians(dhp / 2.0));

    const double lMean = (r[0] + s[0]) / 2.0;
    const double cpMean = (c1p + c2p) / 2.0;
    // With a zero chroma the mean hue stays the plain sum. Otherwise it is taken on the short arc:
    // h1 = 350 and h2 = 10 differ by 340 and sum to 360, so the last branch gives (360 - 360) / 2
    // = 0.
    double hpMean = h1p + h2p;
    if (c1p * c2p != 0.0) {
        if (std::fabs(h1p - h2p) <= 180.0)
            hpMean = (h1p + h2p) / 2.0;
        else if (h1p + h2p < 360.0)
            hpMean = (h1p + h2p + 360.0) / 2.0;
        else
            hpMean = (h1p + h2p - 360.0) / 2.0;
    }
    // T = 1 - 0.17 cos(h - 30°) + 0.24 cos(2h) + 0.32 cos(3h + 6°) - 0.20 cos(4h - 63°).
    const double c = std::cos(radians(hpMean));
    const double sn = std::sin(radians(hpMean));
    const double cos2 = 2.0 * c * c - 1.0;
    const double sin2 = 2.0 * sn * c;
    const double cos3 = c * (4.0 * c * c - 3.0);
    const double sin3 = sn * (3.0 - 4.0 * sn * sn);
    const double cos4 = 2.0 * cos2 * cos2 - 1.0;
    const double sin4 = 2.0 * sin2 * cos2;
    // The terms use cos(h - 30°) = cos h cos 30° + sin h sin 30°, cos(3h + 6°) = cos 3h cos 6° -
    // sin 3h sin 6°, and the same for cos(4h - 63°) with a plus. These constants are computed
    // once, on the first call.
    static const double cos30 = std::cos(radians(30.0)), sin30 = 0.5;
    static const double cos6 = std::cos(radians(6.0)), sin6 = std::sin(radians(6.0));
    static const double cos63 = std::cos(radians(63.0)), sin63 = std::sin(radians(63.0));
    const double t = 1.0 - 0.17 * (c * cos30 + sn * sin30) + 0.24 * cos2 + 0.32 * (cos3 * cos6 - sin3 * sin6)
                   - 0.20 * (cos4 * cos63 + sin4 * sin63);
    // This is a bump that peaks at 30 degrees when the mean hue is 275 and narrows with a width of
    // 25 degrees. With rC it forms the rotation term rT, which couples the chroma and hue
    // differences.
    const double dTheta = 30.0 * std::exp(-((hpMean - 275.0) / 25.0) * ((hpMean - 275.0) / 25.0));
    const double cpMean7 = pow7(cpMean);
    const double rC = 2.0 * std::sqrt(cpMean7 / (cpMean7 + k25Pow7));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sC = 1.0 + 0.045 * cpMean;
    const double sH = 1.0 + 0.015 * cpMean * t;
    const double rT = -std::sin(radians(2.0 * dTheta)) * rC;
    const double tL = dLp / (kL * sL);
    const double tC = dCp / (kC * sC);
    const double tH = dHp / (kH * sH);
    // Only the success status is set here; the callers report failures before they call.
    tintora::setStatus(status, kKVStatusOk);
    return std::sqrt(tL * tL + tC * tC + tH * tH + rT * tC * tH);
}

} // namespace

extern "C" {

double KVCalculateDeltaE(KVColorRef reference, KVColorRef sample, int* status)
{
    tintora::Xyz r, s;
    if (!labPair(reference, sample, &r, &s, status))
        return 0.0;
    tintora::setStatus(status, kKVStatusOk);
    // There are no weights to check, so only the colour spaces can fail.
    return std::sqrt((r[0] - s[0]) * (r[0] - s[0]) + (r[1] - s[1]) * (r[1] - s[1]) + (r[2] - s[2]) * (r[2] - s[2]));
}

double KVCalculateDeltaE94WithLch(KVColorRef reference, KVColorRef sample, double kL, double kC,
                                  double kH, int* status)
{
    tintora::Xyz r, s;
    if (!labPair(reference, sample, &r, &s, status) || !positiveWeights(kL, kC, kH, status))
        return 0.0;
    const double c1 = std::hypot(r[1], r[2]);
    const double c2 = std::hypot(s[1], s[2]);
    const double dL = r[0] - s[0];
    const double dC = c1 - c2;
    const double da = r[1] - s[1];
    const double db = r[2] - s[2];
    // The squared hue difference is the Lab distance left after the chroma difference. It is
    // clamped at 0 because rounding can make it slightly negative when the hues match.
    const double dH2 = std::max(0.0, da * da + db * db - dC * dC);
    // SC and SH come from the reference's chroma only, so swapping the reference and the sample
    // can change the result.
    const double sC = 1.0 + 0.045 * c1;
    const double sH = 1.0 + 0.015 * c1;
    const double tL = dL / kL;
    const double tC = dC / (kC * sC);
    tintora::setStatus(status, kKVStatusOk);
    return std::sqrt(tL * tL + tC * tC + dH2 / ((kH * sH) * (kH * sH)));
}

double KVCalculateDeltaECMC(KVColorRef reference, KVColorRef sample, double l, double c,
                            int* status)
{
    tintora::Xyz r, s;
    // CMC has only two weights; the 1.0 fills the third slot of positiveWeights, which always
    // passes.
    if (!labPair(reference, sample, &r, &s, status) || !positiveWeights(l, c, 1.0, status))
        return 0.0;
    const double c1 = std::hypot(r[1], r[2]);
    const double c2 = std::hypot(s[1], s[2]);
    const double h1 = hueAngle(r[1], r[2]);
    const double dL = r[0] - s[0];
    const double dC = c1 - c2;
    const double da = r[1] - s[1];
    const double db = r[2] - s[2];
    const double dH2 = std::max(0.0, da * da + db * db - dC * dC);
    // SL is fixed at 0.511 for a reference lightness below 16; from 16 up it grows with L.
    const double sL = r[0] < 16.0 ? 0.511 : 0.040975 * r[0] / (1.0 + 0.01765 * r[0]);
    const double sC = 0.0638 * c1 / (1.0 + 0.0131 * c1) + 0.638;
    const double c14 = c1 * c1 * c1 * c1;
    const double f = std::sqrt(c14 / (c14 + 1900.0));
    // T depends on the reference hue: the first form is used between 164 and 345 degrees, and the
    // second otherwise.
    const double t = (h1 >= 164.0 && h1 <= 345.0) ? 0.56 + std::fabs(0.2 * std::cos(radians(h1 + 168.0)))
                                                  : 0.36 + std::fabs(0.4 * std::cos(radians(h1 + 35.0)));
    const double sH = sC * (f * t + 1.0 - f);
    const double tL = dL / (l * sL);
    const double tC = dC / (c * sC);
    tintora::setStatus(status, kKVStatusOk);
    return std::sqrt(tL * tL + tC * tC + dH2 / (sH * sH));
}

double KVCalculateDeltaE2000(KVColorRef reference, KVColorRef sample, double kL, double kC,
                             double kH, int* status)
{
    tintora::Xyz r, s;
    if (!labPair(reference, sample, &r, &s, status) || !positiveWeights(kL, kC, kH, status))
        return 0.0;
    return deltaE2000(r, s, kL, kC, kH, status);
}

double KVCalculateDeltaE2000OfLab(const double reference[3], const double sample[3], double kL, double kC,
                                  double kH, int* status)
{
    if (!reference || !sample) {
        tintora::setStatus(status, kKVStatusNullArgument);
        return 0.0;
    }
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(reference[i]) || !std::isfinite(sample[i])) {
            tintora::setStatus(status, kKVStatusInvalidArgument); // as a colour of them would be refused
            return 0.0;
        }
    }
    if (!positiveWeights(kL, kC, kH, status))
        return 0.0;
    return deltaE2000({reference[0], reference[1], reference[2]}, {sample[0], sample[1], sample[2]}, kL, kC, kH,
                      status);
}

} // extern "C"
