/*
 * Approximates a printer's gamut in Lab from a grid of device values and gives its outline at a
 * lightness. sample walks the faces of the device cube and keeps the Lab of each point that
 * converts; the constructor drops non-finite triples and sorts by L*, so outlineAt can
 * binary-search a thin lightness slice. The outline has kHueSteps points around the slice's a*b*
 * centroid, one per hue bin, at the farthest sample's distance once empty bins are bridged and
 * dents raised; contains tests a point against that polygon.
 */
#include "GamutBoundary.h"

#include "ColorConversions.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

bool finite(const GamutBoundary::Lab& lab)
{
    return std::isfinite(lab[0]) && std::isfinite(lab[1]) && std::isfinite(lab[2]);
}

// Calls `visit` with every grid point of `channels` device values (0..100 in `steps` steps)
// that has at least `extremes` values at 0 or 100.
template<typename Visit> void forEachFacePoint(int channels, int steps, int extremes, Visit visit)
{
    // Sized for at most four channels.
    std::array<int, 4> index{};
    std::array<double, 4> device{};
    // steps raised to channels, e.g. 5 steps in 3 channels give 125 points.
    int total = 1;
    for (int c = 0; c < channels; ++c)
        total *= steps;
    for (int n = 0; n < total; ++n) {
        // n is read as digits in base `steps`, channel 0 lowest: with 5 steps n = 7 gives indices
        // 2, 1, 0, device values 50, 25, 0 and one extreme.
        int rest = n;
        int atExtreme = 0;
        for (int c = 0; c < channels; ++c) {
            index[size_t(c)] = rest % steps;
            rest /= steps;
            atExtreme += index[size_t(c)] == 0 || index[size_t(c)] == steps - 1;
            device[size_t(c)] = 100.0 * index[size_t(c)] / (steps - 1);
        }
        if (atExtreme >= extremes)
            visit(device.data());
    }
}

} // namespace

GamutBoundary::GamutBoundary(std::vector<Lab> samples)
    : m_samples(std::move(samples))
{
    m_samples.erase(std::remove_if(m_samples.begin(), m_samples.end(), [](const Lab& s) { return !finite(s); }),
                    m_samples.end());
    // Sorted by L* alone, which lower_bound in outlineAt and front() and back() need.
    std::sort(m_samples.begin(), m_samples.end(), [](const Lab& x, const Lab& y) { return x[0] < y[0]; });
}

GamutBoundary GamutBoundary::sample(ColorConversions& conversions)
{
    std::vector<Lab> samples;
    auto keep = [&samples](const double lab[3]) { samples.push_back({float(lab[0]), float(lab[1]), float(lab[2])}); };
    if (conversions.printerColorSpace() == QLatin1String("CMYK")) {
        // CMYK keeps points with at least two channels at 0 or 100.
        forEachFacePoint(4, kCmykSteps, 2, [&](const double* cmyk) {
            double lab[3];
            if (conversions.cmykToLab(cmyk, lab))
                keep(lab);
        });
    } else if (conversions.printerColorSpace() == QLatin1String("RGB")) {
        forEachFacePoint(3, kRgbSteps, 1, [&](const double* percent) {
            // Percent to 0..255, e.g. 100 gives 255.
            const double rgb[3] = {percent[0] * 2.55, percent[1] * 2.55, percent[2] * 2.55};
            double lab[3];
            if (conversions.rgbToLab(rgb, lab))
                keep(lab);
        });
    }
    return GamutBoundary(std::move(samples));
}

double GamutBoundary::minimumLightness() const
{
    return m_samples.empty() ? 0.0 : double(m_samples.front()[0]);
}

double GamutBoundary::maximumLightness() const
{
    return m_samples.empty() ? 0.0 : double(m_samples.back()[0]);
}

QPolygonF GamutBoundary::outlineAt(double lightness) const
{
    if (!std::isfinite(lightness))
        return {};
    const auto byLightness = [](const Lab& s, double l) { return double(s[0]) < l; };
    // Takes the samples with L* from lightness minus kSliceHalfWidth up to, not including,
    // lightness plus it.
    const auto first = std::lower_bound(m_samples.begin(), m_samples.end(), lightness - kSliceHalfWidth, byLightness);
    const auto last = std::lower_bound(first, m_samples.end(), lightness + kSliceHalfWidth, byLightness);
    const auto count = last - first;
    // Too thin a slice gives an empty outline, which contains() treats as outside.
    if (count < kMinimumSliceSamples)
        return {};

    // The slice's centre lies inside it; the outline is seen from there.
    double centreA = 0, centreB = 0;
    for (auto s = first; s != last; ++s) {
        centreA += double((*s)[1]);
        centreB += double((*s)[2]);
    }
    centreA /= double(count);
    centreB /= double(count);

    constexpr double step = 2 * M_PI / kHueSteps;
    std::array<double, kHueSteps> radius;
    // -1 marks a bin without a sample; real radii are at least 0.
    radius.fill(-1);
    for (auto s = first; s != last; ++s) {
        const double da = double((*s)[1]) - centreA;
        const double db = double((*s)[2]) - centreB;
        // atan2's range -π..π is shifted to 0..2π; the clamp keeps an angle of exactly π, e.g. da
        // < 0 and db = 0, in the last bin.
        const int bin = std::clamp(int(std::floor((std::atan2(db, da) + M_PI) / step)), 0, kHueSteps - 1);
        radius[size_t(bin)] = std::max(radius[size_t(bin)], std::hypot(da, db));
    }

    // Hues without a sample take the line between their neighbours that have one.
    const auto at = [](int i) { return size_t((i % kHueSteps + kHueSteps) % kHueSteps); };
    std::array<double, kHueSteps> bridged = radius;
    for (int i = 0; i < kHueSteps; ++i) {
        if (radius[at(i)] >= 0)
            continue;
        int before = 1, after = 1;
        // The search relies on at least one bin holding a sample.
        while (radius[at(i - before)] < 0)
            ++before;
        while (radius[at(i + after)] < 0)
            ++after;
        // With before 1 and after 3 the weight is 0.25, a quarter of the way from the earlier
        // neighbour.
        const double weight = double(before) / double(before + after);
        bridged[at(i)] = radius[at(i - before)] + weight * (radius[at(i + after)] - radius[at(i - before)]);
    }
    // A hue whose farthest sample lies short of its neighbours' is a gap between grid points,
    // not a dent of the gamut: it is raised to their middle.
    std::array<double, kHueSteps> smooth = bridged;
    for (int i = 0; i < kHueSteps; ++i)
        smooth[at(i)] = std::max(bridged[at(i)], (bridged[at(i - 1)] + bridged[at(i + 1)]) / 2);

    QPolygonF outline;
    outline.reserve(kHueSteps);
    for (int i = 0; i < kHueSteps; ++i) {
        // Each point sits at its bin's middle angle, starting from -π as the bins do.
        const double angle = -M_PI + (i + 0.5) * step;
        outline.append(QPointF(centreA + smooth[size_t(i)] * std::cos(angle), centreB + smooth[size_t(i)] * std::sin(angle)));
    }
    return outline;
}

bool GamutBoundary::contains(double lightness, double a, double b) const
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    const QPolygonF outline = outlineAt(lightness);
    return !outline.isEmpty() && outline.containsPoint(QPointF(a, b), Qt::OddEvenFill);
}
