// The colour values' hot paths against the colour-science library doing the same work:
// the screen colour of a Lab value (a cached transform from the Lab profile to the screen),
// a Lab value converted to sRGB, and a CMYK value converted to sRGB through its profile.
// The standard profiles must be in the build's bin/Profiles. The ratios (our time / bare
// time) are printed at the end.

#include "CmykColorValue.h"
#include "LabColorValue.h"
#include "RgbColorValue.h"

#include "ProfilesDirectory.h"
#include "Tintora.h"

#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const char16_t* utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// Walks L* through 10..90 so that no two consecutive colours are the same.
double nextLightness(double l)
{
    return l > 90 ? 10 : l + 0.5;
}

void OurDisplayRGB(benchmark::State& state)
{
    KVCT::LabColorValue lab;
    double l = 50;
    lab.displayRGB(0); // the transform is made once per screen and space, not per colour
    for (auto _ : state) {
        l = nextLightness(l);
        lab.setCoordinates({l, 20, -30});
        QColor shown = lab.displayRGB(0);
        benchmark::DoNotOptimize(shown);
    }
}

void BareDisplayRGB(benchmark::State& state)
{
    const ProfilesDirectory* profiles = ProfilesDirectory::instance();
    int s = 0;
    KVTransformRef t = KVTransformCreateHandleFromTwoProfiles(utf16(profiles->labProfile()),
                                                              utf16(profiles->srgbProfile()), 3, &s);
    double lab[3] = {50, 20, -30};
    double rgb[3];
    for (auto _ : state) {
        lab[0] = nextLightness(lab[0]);
        KVColorRef in = KVColorCreate(lab, 3, kKVColorSpaceLab, 0, &s);
        KVColorRef out = KVTransformDoTransform(t, in, &s);
        KVColorGetCoordinates(out, rgb, 3, &s);
        KVColorRelease(out);
        KVColorRelease(in);
        const auto channel = [&rgb](int i) { return qBound(0, int(rgb[i]), 255); };
        QColor shown = QColor::fromRgb(channel(0), channel(1), channel(2));
        benchmark::DoNotOptimize(shown);
    }
    KVTransformRelease(t);
}

void OurLabToSrgb(benchmark::State& state)
{
    KVCT::LabColorValue lab;
    KVCT::RgbColorValue out;
    double l = 50;
    for (auto _ : state) {
        l = nextLightness(l);
        lab.setCoordinates({l, 20, -30});
        lab.convertToSrgb(out);
        benchmark::DoNotOptimize(out.coordinates().constData());
    }
}

void BareLabToSrgb(benchmark::State& state)
{
    int s = 0;
    KVColorSpaceDefinitionRef srgb = KVCreate_sRGB_ColorSpaceDefinition(&s);
    double lab[3] = {50, 20, -30};
    double rgb[3];
    for (auto _ : state) {
        lab[0] = nextLightness(lab[0]);
        KVColorRef in = KVColorCreate(lab, 3, kKVColorSpaceLab, 0, &s);
        KVColorRef out = KVConvertColorWithColorSpaceDefinition(in, srgb, &s);
        KVColorGetCoordinates(out, rgb, 3, &s);
        KVColorRelease(out);
        KVColorRelease(in);
        benchmark::DoNotOptimize(rgb);
    }
    KVColorSpaceDefinitionRelease(srgb);
}

// For scale: a definition made for every conversion, as the Lab value would without its cache.
void BareLabToSrgbNewDefinition(benchmark::State& state)
{
    int s = 0;
    double lab[3] = {50, 20, -30};
    double rgb[3];
    for (auto _ : state) {
        lab[0] = nextLightness(lab[0]);
        KVColorSpaceDefinitionRef srgb = KVCreate_sRGB_ColorSpaceDefinition(&s);
        KVColorRef in = KVColorCreate(lab, 3, kKVColorSpaceLab, 0, &s);
        KVColorRef out = KVConvertColorWithColorSpaceDefinition(in, srgb, &s);
        KVColorGetCoordinates(out, rgb, 3, &s);
        KVColorRelease(out);
        KVColorRelease(in);
        KVColorSpaceDefinitionRelease(srgb);
        benchmark::DoNotOptimize(rgb);
    }
}

void OurCmykToSrgb(benchmark::State& state)
{
    KVCT::CmykColorValue cmyk;
    KVCT::RgbColorValue out;
    double k = 0;
    for (auto _ : state) {
        k = k > 90 ? 0 : k + 0.5;
        cmyk.setCoordinates({20, 40, 60, k});
        cmyk.convertToSrgb(out);
        benchmark::DoNotOptimize(out.coordinates().constData());
    }
}

// For scale: a transform made for every conversion, as the CMYK value would without its cache.
void BareCmykToSrgbNewTransform(benchmark::State& state)
{
    const ProfilesDirectory* profiles = ProfilesDirectory::instance();
    int s = 0;
    double cmyk[4] = {20, 40, 60, 0};
    double rgb[3];
    for (auto _ : state) {
        cmyk[3] = cmyk[3] > 90 ? 0 : cmyk[3] + 0.5;
        KVTransformRef t = KVTransformCreateHandleFromTwoProfiles(utf16(profiles->cmykProfile()),
                                                                  utf16(profiles->srgbProfile()), 3, &s);
        KVColorRef in = KVColorCreate(cmyk, 4, kKVColorSpaceCMYK, 0, &s);
        KVColorRef out = KVTransformDoTransform(t, in, &s);
        KVColorGetCoordinates(out, rgb, 3, &s);
        KVColorRelease(out);
        KVColorRelease(in);
        KVTransformRelease(t);
        benchmark::DoNotOptimize(rgb);
    }
}

// The same work as the CMYK value does it: one transform for all colours.
void BareCmykToSrgb(benchmark::State& state)
{
    const ProfilesDirectory* profiles = ProfilesDirectory::instance();
    int s = 0;
    KVTransformRef t = KVTransformCreateHandleFromTwoProfiles(utf16(profiles->cmykProfile()),
                                                              utf16(profiles->srgbProfile()), 3, &s);
    double cmyk[4] = {20, 40, 60, 0};
    double rgb[3];
    for (auto _ : state) {
        cmyk[3] = cmyk[3] > 90 ? 0 : cmyk[3] + 0.5;
        KVColorRef in = KVColorCreate(cmyk, 4, kKVColorSpaceCMYK, 0, &s);
        KVColorRef out = KVTransformDoTransform(t, in, &s);
        KVColorGetCoordinates(out, rgb, 3, &s);
        KVColorRelease(out);
        KVColorRelease(in);
        benchmark::DoNotOptimize(rgb);
    }
    KVTransformRelease(t);
}

BENCHMARK(OurDisplayRGB);
BENCHMARK(BareDisplayRGB);
BENCHMARK(OurLabToSrgb);
BENCHMARK(BareLabToSrgb);
BENCHMARK(BareLabToSrgbNewDefinition);
BENCHMARK(OurCmykToSrgb);
BENCHMARK(BareCmykToSrgb);
BENCHMARK(BareCmykToSrgbNewTransform);


} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ProfilesDirectory* profiles = ProfilesDirectory::instance();
    for (const QString& path : {profiles->labProfile(), profiles->srgbProfile(), profiles->cmykProfile()}) {
        if (!QFileInfo::exists(path)) {
            std::fprintf(stderr, "missing profile %s (the build writes the standard profiles)\n", qPrintable(path));
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"OurDisplayRGB", "BareDisplayRGB"},
                             {"OurLabToSrgb", "BareLabToSrgb"},
                             {"OurLabToSrgb", "BareLabToSrgbNewDefinition"},
                             {"OurCmykToSrgb", "BareCmykToSrgb"},
                             {"OurCmykToSrgb", "BareCmykToSrgbNewTransform"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
