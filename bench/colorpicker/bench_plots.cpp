// The plot panel's gamut boundary on the build's demo CMYK press profile.
// - Sampling: GamutBoundary::sample (the faces of the CMYK cube to Lab, colour by colour through
//   the colour-science library's kept transform) against the bare ICC engine converting the
//   same device values in one batch.
// - A new L*: the outline at a lightness not asked before, alone, and the panel drawn again with
//   it (outline, axes, points, spectrum) against the painter drawing the finished outline alone.
// The ratios (ours / bare, CPU time; medians when repeated) are printed at the end. On a shared
// machine run it with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.

#include "ApplicationPaths.h"
#include "ColorConversions.h"
#include "ColorPlotsWidget.h"
#include "GamutBoundary.h"
#include "GamutBoundaryCache.h"
#include "ProfilesDirectory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "PageBenchHome.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

const QSize kPanelSize(384, 180);

struct Profiles
{
    QString lab = installedProfilesFolder() + QLatin1String(ProfileFiles::kGenericLab);
    QString display = installedProfilesFolder() + QLatin1String(ProfileFiles::kSrgb);
    QString cmyk = installedProfilesFolder() + QStringLiteral("Demo/Demo-CMYK-Press-D50.icc");
};

const Profiles& profiles()
{
    static const Profiles p;
    return p;
}

// The lightness of the n-th new L*: never the same twice in a run of a benchmark.
double lightnessAt(int64_t n)
{
    return 20.0 + std::fmod(double(n) * 0.6180339887 * 70.0, 70.0);
}

void OurGamutSampling(benchmark::State& state)
{
    ColorConversions c;
    c.setLabProfilePath(profiles().lab);
    c.setDisplayProfilePath(profiles().display);
    c.setPrinterProfile(profiles().cmyk, QStringLiteral("CMYK"));
    int samples = 0;
    for (auto _ : state) {
        const GamutBoundary gamut = GamutBoundary::sample(c);
        samples = gamut.sampleCount();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = samples;
}

void BareGamutSampling(benchmark::State& state)
{
    cmsHPROFILE lab = cmsOpenProfileFromFile(QFile::encodeName(profiles().lab).constData(), "r");
    cmsHPROFILE press = cmsOpenProfileFromFile(QFile::encodeName(profiles().cmyk).constData(), "r");
    cmsHTRANSFORM toLab = cmsCreateTransform(press, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
    cmsCloseProfile(lab);
    cmsCloseProfile(press);
    // The same grid points as GamutBoundary::sample: two inks or more at 0 or 100 %.
    std::vector<double> cmyk;
    const int steps = GamutBoundary::kCmykSteps;
    for (int c = 0; c < steps; ++c)
        for (int m = 0; m < steps; ++m)
            for (int y = 0; y < steps; ++y)
                for (int k = 0; k < steps; ++k) {
                    const std::array<int, 4> i = {c, m, y, k};
                    int extremes = 0;
                    for (int v : i)
                        extremes += v == 0 || v == steps - 1;
                    if (extremes >= 2)
                        for (int v : i)
                            cmyk.push_back(100.0 * v / (steps - 1));
                }
    const auto n = cmsUInt32Number(cmyk.size() / 4);
    std::vector<double> labs(n * 3);
    for (auto _ : state) {
        cmsDoTransform(toLab, cmyk.data(), labs.data(), n);
        benchmark::DoNotOptimize(labs.data());
    }
    cmsDeleteTransform(toLab);
}

const GamutBoundary& demoGamut()
{
    static const GamutBoundary gamut = [] {
        ColorConversions c;
        c.setLabProfilePath(profiles().lab);
        c.setDisplayProfilePath(profiles().display);
        c.setPrinterProfile(profiles().cmyk, QStringLiteral("CMYK"));
        return GamutBoundary::sample(c);
    }();
    return gamut;
}

void OurOutlineAtNewLightness(benchmark::State& state)
{
    const GamutBoundary& gamut = demoGamut();
    int64_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(gamut.outlineAt(lightnessAt(n++)));
}

ColorPlotsWidget::Entry entryAt(double lightness)
{
    ColorPlotsWidget::Entry e;
    e.lab = {{{lightness, -30, 40}, {lightness + 0.5, -28, 37}, {lightness - 2, -25, 35}}};
    e.color = {QColor(90, 170, 80), QColor(95, 165, 85), QColor(85, 150, 80)};
    for (int i = 0; i < MeasuredSpectrum::kSampleCount; ++i)
        e.spectrum.reflectance.append(0.05 + 0.5 * std::exp(-std::pow((i - 15) / 6.0, 2)));
    e.spectrum.condition = QStringLiteral("M0");
    return e;
}

// The panel as the page shows it, with the printer's boundary sampled.
void OurDrawAtNewLightness(benchmark::State& state)
{
    ColorPlotsWidget plots;
    plots.resize(kPanelSize);
    plots.setPrinter({defaultLabProfilePath(), profiles().display, profiles().cmyk, QStringLiteral("CMYK")});
    QElapsedTimer waited;
    waited.start();
    while (plots.isSampling() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    QImage image(kPanelSize, QImage::Format_ARGB32_Premultiplied);
    int64_t n = 0;
    for (auto _ : state) {
        plots.setEntry(entryAt(lightnessAt(n++)));
        plots.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

// The painter alone drawing an outline of the same size, antialiased, on the same image.
void BareDrawOutline(benchmark::State& state)
{
    const QPolygonF outline = demoGamut().outlineAt(60);
    QImage image(kPanelSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(280, 95);
        painter.scale(0.6, -0.6);
        painter.setPen(QPen(Qt::darkGray, 1.2));
        painter.setBrush(Qt::lightGray);
        painter.drawPolygon(outline);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

BENCHMARK(OurGamutSampling)->Unit(benchmark::kMillisecond);
BENCHMARK(BareGamutSampling)->Unit(benchmark::kMillisecond);
BENCHMARK(OurOutlineAtNewLightness)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurDrawAtNewLightness)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareDrawOutline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runPageBenchmarks(argc, argv, RatioReporter::Pairs{{"OurGamutSampling", "BareGamutSampling"},
                            {"OurDrawAtNewLightness", "BareDrawOutline"}});
}
