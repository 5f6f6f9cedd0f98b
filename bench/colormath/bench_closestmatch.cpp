// The closest match of printer values against the bare engine doing the same conversions: one
// Lab colour matched through a CMYK printer profile (the table's answer refined through the
// device -> Lab direction) against the bare LittleCMS transform making as many device -> Lab
// conversions as the match took on average. On a press profile of our profile maker and, where
// the machine has it, ghostscript's default CMYK profile (made elsewhere). The ratio is
// printed at the end; the time per iteration is the time per colour.

#include "ColorConversions.h"
#include "PrinterModel.h"
#include "ProfileMaker.h"

#include <QFile>
#include <QTemporaryDir>

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

const char* const kGhostscriptCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

struct Printer
{
    QString path;
    std::vector<std::array<double, 3>> labs; // colours to match, some beyond the gamut
    std::vector<std::array<double, 4>> tables; // the table's values of each
    double evaluationsPerColour = 0;
    // The colours that took the most conversions (the search's bound), for the worst case.
    std::vector<std::array<double, 3>> hardestLabs;
    std::vector<std::array<double, 4>> hardestTables;
};

struct Fixture
{
    QTemporaryDir dir;
    QString lab;
    Printer press;
    Printer ghostscript;

    Fixture()
    {
        lab = dir.filePath(QStringLiteral("lab.icc"));
        ProfileMaker::writeLabProfile(lab, nullptr);
        press.path = dir.filePath(QStringLiteral("press.icc"));
        ProfileMaker::writeBytes(press.path,
                                 ProfileMaker::printerProfile(PrinterModel(PrinterModel::CoatedPress),
                                                              QStringLiteral("press"), nullptr),
                                 nullptr);
        prepare(press);
        if (QFile::exists(QString::fromLatin1(kGhostscriptCmyk))) {
            ghostscript.path = QString::fromLatin1(kGhostscriptCmyk);
            prepare(ghostscript);
        }
    }

    void use(ColorConversions& c, const Printer& printer) const
    {
        c.setLabProfilePath(lab);
        c.setDisplayProfilePath(lab);
        c.setPrinterProfile(printer.path, QStringLiteral("CMYK"));
    }

    // 1,000 colours: nine in ten printed from device values within 290 % ink, one in ten
    // anywhere in Lab.
    void prepare(Printer& printer)
    {
        ColorConversions c;
        use(c, printer);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> ink(0.0, 100.0), l(5.0, 95.0), ab(-100.0, 100.0);
        long evaluations = 0;
        for (int i = 0; i < 1000; ++i) {
            std::array<double, 3> lab;
            if (i % 10 == 9) {
                lab = {l(random), ab(random), ab(random)};
            } else {
                std::array<double, 4> device;
                do
                    device = {ink(random), ink(random), ink(random), ink(random)};
                while (device[0] + device[1] + device[2] + device[3] > 290.0);
                c.cmykToLab(device.data(), lab.data());
            }
            std::array<double, 4> table;
            c.labToCmyk(lab.data(), table.data());
            ClosestMatch::Result match;
            c.closestMatch(lab.data(), table.data(), &match);
            evaluations += match.evaluations;
            if (match.evaluations >= ClosestMatch::kMostEvaluations - 5) {
                printer.hardestLabs.push_back(lab);
                printer.hardestTables.push_back(table);
            }
            printer.labs.push_back(lab);
            printer.tables.push_back(table);
        }
        printer.evaluationsPerColour = double(evaluations) / 1000.0;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void ours(benchmark::State& state, const Printer& printer, bool hardest = false)
{
    const auto& labs = hardest ? printer.hardestLabs : printer.labs;
    const auto& tables = hardest ? printer.hardestTables : printer.tables;
    if (printer.path.isEmpty() || labs.empty()) {
        state.SkipWithError("profile missing");
        return;
    }
    ColorConversions c;
    fixture().use(c, printer);
    c.printerInkLimit(); // once per profile, not per colour
    size_t i = 0;
    for (auto _ : state) {
        ClosestMatch::Result match;
        c.closestMatch(labs[i].data(), tables[i].data(), &match);
        benchmark::DoNotOptimize(match);
        i = (i + 1) % labs.size();
    }
    state.counters["conversions/colour"] = hardest ? double(ClosestMatch::kMostEvaluations) : printer.evaluationsPerColour;
    state.counters["colours"] = double(labs.size());
}

void bare(benchmark::State& state, const Printer& printer)
{
    if (printer.path.isEmpty()) {
        state.SkipWithError("profile missing");
        return;
    }
    cmsHPROFILE device = cmsOpenProfileFromFile(QFile::encodeName(printer.path).constData(), "r");
    cmsHPROFILE lab = cmsOpenProfileFromFile(QFile::encodeName(fixture().lab).constData(), "r");
    cmsHTRANSFORM t = cmsCreateTransform(device, TYPE_CMYK_DBL, lab, TYPE_Lab_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
    cmsCloseProfile(device);
    cmsCloseProfile(lab);
    const int perColour = int(std::lround(printer.evaluationsPerColour));
    size_t i = 0;
    for (auto _ : state) {
        double out[3];
        for (int e = 0; e < perColour; ++e) {
            double cmyk[4] = {printer.tables[i][0], printer.tables[i][1], printer.tables[i][2], printer.tables[i][3] + e * 1e-3};
            cmsDoTransform(t, cmyk, out, 1);
            benchmark::DoNotOptimize(out);
        }
        i = (i + 1) % printer.tables.size();
    }
    cmsDeleteTransform(t);
}

void OursClosestMatchPress(benchmark::State& state) { ours(state, fixture().press); }
void BareForwardPress(benchmark::State& state) { bare(state, fixture().press); }
void OursClosestMatchGhostscript(benchmark::State& state) { ours(state, fixture().ghostscript); }
// The colours whose search ran to its bound: the slowest a colour takes.
void OursClosestMatchHardestPress(benchmark::State& state) { ours(state, fixture().press, true); }
void OursClosestMatchHardestGhostscript(benchmark::State& state) { ours(state, fixture().ghostscript, true); }
void BareForwardGhostscript(benchmark::State& state) { bare(state, fixture().ghostscript); }

} // namespace

BENCHMARK(OursClosestMatchPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareForwardPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursClosestMatchGhostscript)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareForwardGhostscript)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursClosestMatchHardestPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursClosestMatchHardestGhostscript)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"OursClosestMatchPress", "BareForwardPress"},
                            {"OursClosestMatchGhostscript", "BareForwardGhostscript"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
