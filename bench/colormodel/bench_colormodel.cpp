// The colour values' hot paths against the colour-science library doing the same work:
// the screen colour of a Lab value (a cached transform from the Lab profile to the screen),
// a Lab value converted to sRGB, a CMYK value converted to sRGB through its profile, and an
// instrument measurement turned into its measured colour and its M0 spectrum into Lab.
// The standard profiles must be in the build's bin/Profiles. The ratios (our time / bare
// time) are printed at the end.

#include "CmykColorValue.h"
#include "LabColorValue.h"
#include "MeasuredColor.h"
#include "MeasuredColorValue.h"
#include "RgbColorValue.h"
#include "SpectralColorValue.h"

#include "Measurement.h"

#include "ProfilesDirectory.h"
#include "Tintora.h"

#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// A Vireo 3 measurement as the instrument reports it: a spectrum, Lab, XYZ and yxY under each
// of M0, M1 and M2.
KelvraDevice::Measurement vireoMeasurement()
{
    std::vector<double> spectrum;
    for (int i = 0; i < 36; ++i)
        spectrum.push_back(0.1 + 0.7 * std::exp(-0.5 * std::pow((380.0 + 10.0 * i - 450.0) / 40.0, 2.0)));
    const std::vector<double> lab{45.0, 10.0, -45.0};
    const std::vector<double> xyz{17.0, 14.5, 45.0};
    const std::vector<double> yxy{0.19, 0.22, 14.5};
    std::vector<KVTypeRef> colors;
    const struct
    {
        KVStringRef space;
        const std::vector<double>* values;
    } spaces[] = {{kKVDeviceColorSpaceSpectral, &spectrum},
                  {kKVDeviceColorSpaceLab, &lab},
                  {kKVDeviceColorSpaceXYZ, &xyz},
                  {kKVDeviceColorSpaceYxy, &yxy}};
    for (const auto& space : spaces) {
        for (KVStringRef condition : {kKVDeviceIlluminationM0, kKVDeviceIlluminationM1, kKVDeviceIlluminationM2}) {
            KVStringRef key = kKVDeviceAttributeIllumination;
            KVTypeRef value = condition;
            KVDictionaryRef attributes = KVDictionaryCreate(&key, &value, 1);
            const bool spectral = space.values == &spectrum;
            colors.push_back(KVMeasurementColorCreate(space.space, space.values->data(), space.values->size(),
                                                      spectral ? 380.0 : 0.0, spectral ? 730.0 : 0.0,
                                                      spectral ? 10.0 : 0.0, attributes));
            KVRelease(attributes);
        }
    }
    KVArrayRef array = KVArrayCreate(colors.data(), colors.size());
    for (KVTypeRef color : colors)
        KVRelease(color);
    KVMeasurementRef measurement = KVMeasurementCreate(kKVDeviceMeasurementModeReflective, array);
    KVRelease(array);
    return KelvraDevice::Measurement(measurement, KelvraDevice::Measurement::Adopt);
}

// What the measuring flow does with a measurement: its M0 (else M3) spectrum taken into a
// spectral value, and that spectrum as Lab under the printer profile's illuminant (D65 here).
void OurMeasurementToLab(benchmark::State& state)
{
    const KelvraDevice::Measurement measurement = vireoMeasurement();
    KVCT::LabColorValue lab;
    for (auto _ : state) {
        const std::unique_ptr<KVCT::SpectralColorValue> spectrum = KVCT::MeasuredColor::spectrumOf(
            measurement, {KVCT::MeasuredColorValue::M0, KVCT::MeasuredColorValue::M3});
        if (!spectrum || !spectrum->convertTo(lab, kKVIlluminantD65, 0)) {
            state.SkipWithError("conversion failed");
            break;
        }
        benchmark::DoNotOptimize(lab.coordinates().constData());
    }
}

// A spectrum's values into a library colour, converted to Lab under a new D65 illuminant.
void bareSpectrumToLab(KVMeasurementColorRef spectrum, double lab[3])
{
    int s = 0;
    KVColorRef color = KVColorCreate(KVMeasurementColorGetValues(spectrum),
                                     int(KVMeasurementColorGetValueCount(spectrum)), kKVColorSpaceSpectral, 0, &s);
    KVIlluminantRef d65 = KVIlluminantCreateForStandard(kKVIlluminantD65, &s);
    KVColorSpaceDefinitionRef definition = KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceLab, d65, 0, &s);
    KVColorRef out = KVConvertColorWithColorSpaceDefinition(color, definition, &s);
    KVColorGetCoordinates(out, lab, 3, &s);
    KVColorRelease(out);
    KVColorSpaceDefinitionRelease(definition);
    KVIlluminantRelease(d65);
    KVColorRelease(color);
}

// The same conversion straight from the library: the M0 spectrum to Lab.
void BareMeasurementToLab(benchmark::State& state)
{
    const KelvraDevice::Measurement measurement = vireoMeasurement();
    auto m = static_cast<KVMeasurementRef>(measurement.ref());
    double lab[3];
    for (auto _ : state) {
        bareSpectrumToLab(KVMeasurementGetColorAtIndex(m, 0), lab);
        benchmark::DoNotOptimize(lab);
    }
}

// The whole of the measured colour's work straight from the library: every representation's
// values into a library colour marked emissive (as the measured colour keeps them), then the
// M0 spectrum to Lab as above.
void BareMeasurementToColorsAndLab(benchmark::State& state)
{
    const KelvraDevice::Measurement measurement = vireoMeasurement();
    auto m = static_cast<KVMeasurementRef>(measurement.ref());
    const size_t count = KVMeasurementGetColorCount(m);
    const int spaces[] = {kKVColorSpaceSpectral, kKVColorSpaceLab, kKVColorSpaceXYZ, kKVColorSpaceYxy};
    std::vector<KVColorRef> colors(count);
    double lab[3];
    for (auto _ : state) {
        int s = 0;
        for (size_t i = 0; i < count; ++i) {
            KVMeasurementColorRef rep = KVMeasurementGetColorAtIndex(m, i);
            colors[i] = KVColorCreate(KVMeasurementColorGetValues(rep), int(KVMeasurementColorGetValueCount(rep)),
                                      spaces[i / 3], 0, &s);
            KVColorSetEmmisive(colors[i], 1, &s);
        }
        bareSpectrumToLab(KVMeasurementGetColorAtIndex(m, 0), lab);
        for (KVColorRef c : colors)
            KVColorRelease(c);
        benchmark::DoNotOptimize(lab);
    }
}

BENCHMARK(OurDisplayRGB);
BENCHMARK(BareDisplayRGB);
BENCHMARK(OurLabToSrgb);
BENCHMARK(BareLabToSrgb);
BENCHMARK(BareLabToSrgbNewDefinition);
BENCHMARK(OurCmykToSrgb);
BENCHMARK(BareCmykToSrgb);
BENCHMARK(BareCmykToSrgbNewTransform);
BENCHMARK(OurMeasurementToLab);
BENCHMARK(BareMeasurementToLab);
BENCHMARK(BareMeasurementToColorsAndLab);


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
                             {"OurCmykToSrgb", "BareCmykToSrgbNewTransform"},
                             {"OurMeasurementToLab", "BareMeasurementToLab"},
                             {"OurMeasurementToLab", "BareMeasurementToColorsAndLab"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
