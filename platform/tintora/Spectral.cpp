// Standard illuminants and the weighting of spectra.
//
// Weighting: the 36 samples of a spectrum (380..730 nm, 10 nm) are weighted with the factors of
// the shared CIE weighting (SpectralWeighting.h): the samples are interpolated to 5 nm by
// Sprague's method, held at the first sample's value below 380 nm and the last one's above
// 730 nm, and summed with the 5 nm tables from 360 nm. The white of a perfect reflector is the
// sum of the factors, with Y exactly 100, so it converts to Lab 100, 0, 0 exactly (D50, 2 deg:
// X 96.41, Y 100, Z 82.51).

#include "CieTables.h"
#include "SpectralWeighting.h"
#include "Internal.h"

#include <cmath>

namespace tintora {

namespace {

using namespace cie;

static_assert(std::tuple_size<decltype(KVIlluminant::power)>::value == kCieSampleCount,
              "an illuminant's power at the CIE tables' wavelengths");

void fill(std::array<double, kCieSampleCount>& out, const double* table)
{
    for (int i = 0; i < kCieSampleCount; ++i)
        out[i] = table[i];
}

// CIE daylight at a correlated colour temperature, from the basis functions (CIE 015).
void daylight(std::array<double, kCieSampleCount>& out, double cct)
{
    const double t = cct;
    double x;
    if (t <= 7000.0)
        x = -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063;
    else
        x = -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.237040;
    const double y = -3.000 * x * x + 2.870 * x - 0.275;
    const double m = 0.0241 + 0.2562 * x - 0.7341 * y;
    // The factors are rounded to three decimals, as the CIE does for its tables.
    const double m1 = std::round((-1.3515 - 1.7703 * x + 5.9114 * y) / m * 1000.0) / 1000.0;
    const double m2 = std::round((0.0300 - 31.4424 * x + 30.0717 * y) / m * 1000.0) / 1000.0;
    for (int i = 0; i < kCieSampleCount; ++i)
        out[i] = kDaylightS0[i] + m1 * kDaylightS1[i] + m2 * kDaylightS2[i];
}

void planck(std::array<double, kCieSampleCount>& out, double kelvin)
{
    const double c2 = 1.4388e-2;
    for (int i = 0; i < kCieSampleCount; ++i) {
        const double l = (kCieStartWavelength + kCieInterval * i) * 1e-9;
        out[i] = 1.0 / (std::pow(l, 5.0) * (std::exp(c2 / (l * kelvin)) - 1.0));
    }
    const double at560 = out[static_cast<size_t>((560.0 - kCieStartWavelength) / kCieInterval)];
    for (double& v : out)
        v = v / at560 * 100.0;
}

// The band weights and whites of both observers; false for a light the weighting refuses.
bool computeWeights(KVIlluminant* ill)
{
    for (int obs = 0; obs < 2; ++obs) {
        SpectralWeights w;
        if (!spectralWeights(ill->power.data(), obs, w))
            return false;
        for (int band = 0; band < kSpectralCount; ++band)
            ill->weights[obs][band] = Xyz{w.factors[band][0], w.factors[band][1], w.factors[band][2]};
        ill->white[obs] = Xyz{w.white[0], w.white[1], w.white[2]};
    }
    return true;
}

} // namespace

bool standardIlluminant(int type, KVIlluminant* out)
{
    static const double* const kFluorescent[12] = {
        kIlluminantF1, kIlluminantF2, kIlluminantF3, kIlluminantF4, kIlluminantF5, kIlluminantF6,
        kIlluminantF7, kIlluminantF8, kIlluminantF9, kIlluminantF10, kIlluminantF11, kIlluminantF12};
    switch (type) {
    case kKVIlluminantD50: fill(out->power, kIlluminantD50); break;
    case kKVIlluminantD55: fill(out->power, kIlluminantD55); break;
    case kKVIlluminantD65:
    case kKVIlluminantDaylight: fill(out->power, kIlluminantD65); break;
    case kKVIlluminantD75: daylight(out->power, 7500.0 * 1.4388 / 1.4380); break;
    case kKVIlluminantA:
    case kKVIlluminantTungsten: fill(out->power, kIlluminantA); break;
    case kKVIlluminantStudioTungsten: planck(out->power, 3200.0); break;
    case kKVIlluminantE: fill(out->power, kIlluminantE); break;
    default:
        if (type >= kKVIlluminantF1 && type <= kKVIlluminantF12) {
            fill(out->power, kFluorescent[type - kKVIlluminantF1]);
            break;
        }
        return false;
    }
    out->type = type;
    return computeWeights(out);
}

bool customIlluminant(double start, double interval, const double* values, int count,
                      KVIlluminant* out)
{
    if (!values || count < 2 || !(interval > 0.0) || !std::isfinite(start) || !std::isfinite(interval))
        return false;
    const double end = start + interval * (count - 1);
    if (end < kCieStartWavelength || start > kCieStartWavelength + kCieInterval * (kCieSampleCount - 1))
        return false;
    bool anyPower = false;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]) || values[i] < 0.0)
            return false;
        anyPower = anyPower || values[i] > 0.0;
    }
    if (!anyPower)
        return false;
    // Linear interpolation onto the 5 nm grid; outside the given range the end values hold.
    for (int j = 0; j < kCieSampleCount; ++j) {
        const double nm = kCieStartWavelength + kCieInterval * j;
        double v;
        if (nm <= start) {
            v = values[0];
        } else if (nm >= end) {
            v = values[count - 1];
        } else {
            const double pos = (nm - start) / interval;
            const int i = static_cast<int>(pos);
            const double f = pos - i;
            v = i + 1 < count ? values[i] * (1.0 - f) + values[i + 1] * f : values[i];
        }
        out->power[j] = v;
    }
    out->type = kKVIlluminantCustom;
    return computeWeights(out) && out->white[0][0] > 0.0;
}

Xyz spectralToXyz(const KVIlluminant& illuminant, int observer, const double* values)
{
    Xyz xyz{0.0, 0.0, 0.0};
    const auto& w = illuminant.weights[observer];
    for (int i = 0; i < kSpectralCount; ++i)
        for (int axis = 0; axis < 3; ++axis)
            xyz[axis] += values[i] * w[i][axis];
    return xyz;
}

Xyz emissiveSpectralToXyz(int observer, const double* values)
{
    static const KVIlluminant equalEnergy = [] {
        KVIlluminant e;
        standardIlluminant(kKVIlluminantE, &e);
        return e;
    }();
    return spectralToXyz(equalEnergy, observer, values);
}

} // namespace tintora
