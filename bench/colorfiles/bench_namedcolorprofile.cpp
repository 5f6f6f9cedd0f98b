// A named color profile of 2,000 colours: our writer (adding the colours, checking them and
// making the profile's bytes) against bare LittleCMS appending the same colours to a named
// colour list and saving the same profile to memory. For the record, our writer's whole export
// to a file (written in one piece). The time per iteration is the time for 2,000 colours; the
// ratio (ours / bare, CPU time; medians when repeated) is printed at the end. On a shared
// machine run it with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.

#include "NamedColorProfileWriter.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kColors = 2000;

struct Color
{
    QString name;
    std::string utf8;
    double lab[3];
    double cmyk[4];
    double rgb[3];
};

// Names like a colour book's, every tenth too long for the profile; values spread over the
// ranges.
const std::vector<Color>& colors()
{
    static const std::vector<Color> list = [] {
        std::vector<Color> made;
        for (int i = 0; i < kColors; ++i) {
            Color c;
            c.name = i % 10 == 9 ? QStringLiteral("PIGMENTA %1 Extra Long Bench Name Coated").arg(10000 + i)
                                 : QStringLiteral("PIGMENTA %1 C").arg(10000 + i);
            c.utf8 = c.name.toStdString();
            c.lab[0] = 5 + (i % 90);
            c.lab[1] = (i % 200) - 100.5;
            c.lab[2] = 90.25 - (i % 180);
            for (int k = 0; k < 4; ++k)
                c.cmyk[k] = ((i * (k + 3)) % 101) * 1.0;
            for (int k = 0; k < 3; ++k)
                c.rgb[k] = (i * (k + 7)) % 256;
            made.push_back(c);
        }
        return made;
    }();
    return list;
}

NamedColorProfileWriter filled()
{
    NamedColorProfileWriter writer(QStringLiteral("CMYK"));
    for (const Color& c : colors())
        writer.addColor(c.name, c.lab, c.cmyk, c.rgb);
    return writer;
}

void OursNamedColorProfile(benchmark::State& state)
{
    colors();
    for (auto _ : state) {
        QString error;
        const QByteArray bytes = filled().document(QStringLiteral("bench"), &error);
        if (bytes.isEmpty())
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(bytes.constData());
    }
}

void BareNamedColorProfile(benchmark::State& state)
{
    colors();
    for (auto _ : state) {
        cmsNAMEDCOLORLIST* list = cmsAllocNamedColorList(nullptr, kColors, 4, "", "");
        for (const Color& c : colors()) {
            const cmsCIELab lab{c.lab[0], c.lab[1], c.lab[2]};
            cmsUInt16Number pcs[3];
            cmsFloat2LabEncodedV2(pcs, &lab);
            cmsUInt16Number device[cmsMAXCHANNELS] = {};
            for (int k = 0; k < 4; ++k)
                device[k] = cmsUInt16Number(std::lround(c.cmyk[k] / 100.0 * 65535.0));
            cmsAppendNamedColor(list, c.utf8.c_str(), pcs, device);
        }
        cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
        cmsSetProfileVersion(h, 2.4);
        cmsSetDeviceClass(h, cmsSigNamedColorClass);
        cmsSetColorSpace(h, cmsSigCmykData);
        cmsSetPCS(h, cmsSigLabData);
        cmsMLU* text = cmsMLUalloc(nullptr, 1);
        cmsMLUsetWide(text, "en", "US", L"bench");
        cmsWriteTag(h, cmsSigProfileDescriptionTag, text);
        cmsWriteTag(h, cmsSigCopyrightTag, text);
        cmsMLUfree(text);
        cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
        cmsWriteTag(h, cmsSigNamedColor2Tag, list);
        cmsUInt32Number size = 0;
        cmsSaveProfileToMem(h, nullptr, &size);
        std::vector<char> bytes(size);
        cmsSaveProfileToMem(h, bytes.data(), &size);
        benchmark::DoNotOptimize(bytes.data());
        cmsCloseProfile(h);
        cmsFreeNamedColorList(list);
    }
}

void OursNamedColorProfileToFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.icc"));
    colors();
    for (auto _ : state) {
        QString error;
        if (!filled().write(path, &error))
            state.SkipWithError(qPrintable(error));
    }
}

} // namespace

BENCHMARK(OursNamedColorProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BareNamedColorProfile)->Unit(benchmark::kMillisecond);
BENCHMARK(OursNamedColorProfileToFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(RatioReporter::Pairs{{"OursNamedColorProfile", "BareNamedColorProfile"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
