// The colour-science library's hot paths against the bare ICC engine doing the same work:
// one Lab colour through a Lab -> sRGB transform, and a 36-band spectrum to Lab.
// The ratio is printed at the end (our time / bare time).

#include "ProfileMaker.h"
#include "Tintora.h"

#include <QTemporaryDir>

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

namespace {

struct Fixture
{
    QTemporaryDir dir;
    QString lab;
    QString srgb;
    Fixture()
    {
        lab = dir.filePath(QStringLiteral("lab.icc"));
        srgb = dir.filePath(QStringLiteral("srgb.icc"));
        ProfileMaker::writeLabProfile(lab, nullptr);
        ProfileMaker::writeSrgbProfile(srgb, nullptr);
    }
};

Fixture& fixture()
{
    // A function-local static, so both profiles are written once, on the first benchmark that
    // asks, and both transform benchmarks read the same two files; the temporary folder and the
    // files go away when the program exits.
    static Fixture f;
    return f;
}

std::u16string u16(const QString& s)
{
    // Copies the QString's UTF-16 code units into a std::u16string so that c_str() gives the
    // null-terminated char16_t path the library's profile calls take; the length is in code units,
    // not characters.
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

std::array<double, 36> sampleSpectrum()
{
    std::array<double, 36> r;
    for (int i = 0; i < 36; ++i)
        r[size_t(i)] = 0.2 + 0.6 * (i / 35.0) * (i / 35.0);
    return r;
}

void OurTransform(benchmark::State& state)
{
    int s = 0;
    const std::u16string src = u16(fixture().lab), dst = u16(fixture().srgb);
    // Intent 1 is the same rendering intent the bare benchmark passes to cmsCreateTransform, so
    // both sides do the same conversion.
    KVTransformRef t = KVTransformCreateHandleFromTwoProfiles(src.c_str(), dst.c_str(), 1, &s);
    double lab[3] = {50, 20, -30};
    double rgb[3];
    for (auto _ : state) {
        // L* rises by 0.5 each iteration and wraps from above 90 back to 10, so each pass converts
        // a different colour; for example 90.5 becomes 10.
        lab[0] = lab[0] > 90 ? 10 : lab[0] + 0.5;
        KVColorRef in = KVColorCreate(lab, 3, kKVColorSpaceLab, 0, &s);
        KVColorRef out = KVTransformDoTransform(t, in, &s);
        KVColorGetCoordinates(out, rgb, 3, &s);
        KVColorRelease(out);
        KVColorRelease(in);
        benchmark::DoNotOptimize(rgb);
    }
    KVTransformRelease(t);
}

void BareTransform(benchmark::State& state)
{
    cmsHPROFILE a = cmsOpenProfileFromFile(QFile::encodeName(fixture().lab).constData(), "r");
    cmsHPROFILE b = cmsOpenProfileFromFile(QFile::encodeName(fixture().srgb).constData(), "r");
    // The profiles can be closed right after the transform is built, because only the transform is
    // used in the loop.
    cmsHTRANSFORM t = cmsCreateTransform(a, TYPE_Lab_DBL, b, TYPE_RGB_DBL, 1, 0);
    cmsCloseProfile(a);
    cmsCloseProfile(b);
    double lab[3] = {50, 20, -30};
    double rgb[3];
    for (auto _ : state) {
        lab[0] = lab[0] > 90 ? 10 : lab[0] + 0.5;
        cmsDoTransform(t, lab, rgb, 1);
        // Scales each channel of the engine's output by 255, so the bare loop also pays for this
        // step.
        for (double& v : rgb)
            v *= 255.0;
        benchmark::DoNotOptimize(rgb);
    }
    cmsDeleteTransform(t);
}

void OurSpectralToLab(benchmark::State& state)
{
    int s = 0;
    KVIlluminantRef d50 = KVIlluminantCreateForStandard(kKVIlluminantD50, &s);
    KVColorSpaceDefinitionRef def = KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceLab, d50, 0, &s);
    std::array<double, 36> r = sampleSpectrum();
    double lab[3];
    for (auto _ : state) {
        // The first band cycles from 0.1 to 0.9 in steps of 0.01, so each conversion gets a
        // different spectrum.
        r[0] = r[0] > 0.9 ? 0.1 : r[0] + 0.01;
        KVColorRef c = KVColorCreate(r.data(), 36, kKVColorSpaceSpectral, 0, &s);
        KVColorRef out = KVConvertColorWithColorSpaceDefinition(c, def, &s);
        KVColorGetCoordinates(out, lab, 3, &s);
        KVColorRelease(out);
        KVColorRelease(c);
        benchmark::DoNotOptimize(lab);
    }
    KVColorSpaceDefinitionRelease(def);
    KVIlluminantRelease(d50);
}

// The same weighting done by hand: weights taken once from the library (unit impulses), then
// a dot product and the engine's XYZ -> Lab.
void BareSpectralToLab(benchmark::State& state)
{
    int s = 0;
    KVIlluminantRef d50 = KVIlluminantCreateForStandard(kKVIlluminantD50, &s);
    KVColorSpaceDefinitionRef def = KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceXYZ, d50, 0, &s);
    double weights[36][3];
    for (int i = 0; i < 36; ++i) {
        double impulse[36] = {};
        impulse[i] = 1.0;
        KVColorRef c = KVColorCreate(impulse, 36, kKVColorSpaceSpectral, 0, &s);
        KVColorRef out = KVConvertColorWithColorSpaceDefinition(c, def, &s);
        KVColorGetCoordinates(out, weights[i], 3, &s);
        KVColorRelease(out);
        KVColorRelease(c);
    }
    double white[3];
    KVIlluminantGetWhitePoint(d50, 0, white, &s);
    // The library's white point is divided by 100 for X and Z, with Y set to 1, because cmsXYZ2Lab
    // takes its white point with Y = 1.
    const cmsCIEXYZ wp{white[0] / 100.0, 1.0, white[2] / 100.0};
    KVColorSpaceDefinitionRelease(def);
    KVIlluminantRelease(d50);
    std::array<double, 36> r = sampleSpectrum();
    for (auto _ : state) {
        r[0] = r[0] > 0.9 ? 0.1 : r[0] + 0.01;
        cmsCIEXYZ xyz{0, 0, 0};
        for (int i = 0; i < 36; ++i) {
            // Each band's weights are divided by 100, so the summed XYZ is on the same scale as
            // the white point; a spectrum of all ones gives the illuminant's own XYZ.
            xyz.X += r[size_t(i)] * weights[i][0] / 100.0;
            xyz.Y += r[size_t(i)] * weights[i][1] / 100.0;
            xyz.Z += r[size_t(i)] * weights[i][2] / 100.0;
        }
        cmsCIELab lab;
        cmsXYZ2Lab(&wp, &lab, &xyz);
        benchmark::DoNotOptimize(lab);
    }
}

BENCHMARK(OurTransform);
BENCHMARK(BareTransform);
BENCHMARK(OurSpectralToLab);
BENCHMARK(BareSpectralToLab);


} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Each pair names our benchmark and then its bare one, and must match the function names
    // registered above for the ratio to be printed.
    RatioReporter reporter({{"OurTransform", "BareTransform"}, {"OurSpectralToLab", "BareSpectralToLab"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
