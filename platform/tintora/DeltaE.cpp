// Colour differences: CIE 1976, CIE94 (graphic arts), CMC l:c and CIEDE2000.

#include "Internal.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kPi / 180.0; }
double degrees(double rad) { return rad * 180.0 / kPi; }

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
    return labOf(reference, r, status) && labOf(sample, s, status);
}

bool positiveWeights(double a, double b, double c, int* status)
{
    if (!(a > 0.0) || !(b > 0.0) || !(c > 0.0) || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) {
        tintora::setStatus(status, kKVStatusInvalidArgument);
        return false;
    }
    return true;
}

// CIEDE2000 of two Lab colours; the weights are checked by the callers.
double deltaE2000(const tintora::Xyz& r, const tintora::Xyz& s, double kL, double kC, double kH, int* status)
{
    const double c1 = std::hypot(r[1], r[2]);
    const double c2 = std::hypot(s[1], s[2]);
    const double cMean = (c1 + c2) / 2.0;
    const double cMean7 = std::pow(cMean, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * r[1];
    const double a2 = (1.0 + g) * s[1];
    const double c1p = std::hypot(a1, r[2]);
    const double c2p = std::hypot(a2, s[2]);
    const double h1p = hueAngle(a1, r[2]);
    const double h2p = hueAngle(a2, s[2]);

    const double dLp = s[0] - r[0];
    const double dCp = c2p - c1p;
    double dhp = 0.0;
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
    double hpMean = h1p + h2p;
    if (c1p * c2p != 0.0) {
        if (std::fabs(h1p - h2p) <= 180.0)
            hpMean = (h1p + h2p) / 2.0;
        else if (h1p + h2p < 360.0)
            hpMean = (h1p + h2p + 360.0) / 2.0;
        else
            hpMean = (h1p + h2p - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(radians(hpMean - 30.0)) + 0.24 * std::cos(radians(2.0 * hpMean))
                   + 0.32 * std::cos(radians(3.0 * hpMean + 6.0)) - 0.20 * std::cos(radians(4.0 * hpMean - 63.0));
    const double dTheta = 30.0 * std::exp(-((hpMean - 275.0) / 25.0) * ((hpMean - 275.0) / 25.0));
    const double cpMean7 = std::pow(cpMean, 7.0);
    const double rC = 2.0 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sC = 1.0 + 0.045 * cpMean;
    const double sH = 1.0 + 0.015 * cpMean * t;
    const double rT = -std::sin(radians(2.0 * dTheta)) * rC;
    const double tL = dLp / (kL * sL);
    const double tC = dCp / (kC * sC);
    const double tH = dHp / (kH * sH);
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
    const double dH2 = std::max(0.0, da * da + db * db - dC * dC);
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
    const double sL = r[0] < 16.0 ? 0.511 : 0.040975 * r[0] / (1.0 + 0.01765 * r[0]);
    const double sC = 0.0638 * c1 / (1.0 + 0.0131 * c1) + 0.638;
    const double c14 = c1 * c1 * c1 * c1;
    const double f = std::sqrt(c14 / (c14 + 1900.0));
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
