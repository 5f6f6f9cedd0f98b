// The colour picker's conversions against the bare ICC engine doing the same conversions on the
// same profiles (the build's demo printer profiles): what a new colour needs (Lab to screen, to
// the printer, device RGB, and the gamut check: the device values back to Lab and their ΔE 2000)
// with a CMYK and with an RGB printer profile, and the recalculation of 1,000 entries, once over
// the conversions alone and once through the page (which also repaints the entries' patches and
// sets the gamut marks of the rows in view), and through the page until the gamut checks it
// leaves for idle time are done. PageAddColor is the page's addColor of a new entry;
// PageRemoveAll and PageDeleteAll empty a list of 1,000 entries (leaving the step; Select All and
// Delete), with no bare counterpart.
// PageRecalculateClosest is the page's recalculation with "Closest match" as its printer values.
// Also the listing of a colour directory of 500 profiles, first and again, against the engine
// opening each of them.
// The gamut check of ours is the closest match through the printer's device -> Lab direction
// (dozens of conversions a colour, see bench/colormath/bench_closestmatch); the bare side makes
// the table's single round trip, so the ratios that include the check say what it costs.
// The ratios (ours / bare, CPU time; medians when repeated) are printed at the end. On a shared
// machine run it with --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true, so
// that changes of load fall on both sides of each ratio.

#include "ApplicationPaths.h"
#include "ColorConversions.h"
#include "ColorPickerViewerPage.h"
#include "PrinterProfileCatalog.h"
#include "ProfilesDirectory.h"
#include "Tintora.h"
#include "WorkflowEvents.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BareList.h"
#include "PageBenchHome.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEntries = 1000;

// The build's profiles: the generic Lab profile, sRGB as the display, the demo printers.
struct Profiles
{
    QString lab, display, cmyk, rgb;
    Profiles()
    {
        const QString installed = installedProfilesFolder();
        lab = installed + QLatin1String(ProfileFiles::kGenericLab);
        display = installed + QLatin1String(ProfileFiles::kSrgb);
        cmyk = installed + QStringLiteral("Demo/Demo-CMYK-Press-D50.icc");
        rgb = installed + QStringLiteral("Demo/Demo-RGB-Printer-D65.icc");
    }
};

Profiles& profiles()
{
    static Profiles p;
    return p;
}

// Lab colours spread over the gamut, the same for every benchmark.
const std::vector<std::array<double, 3>>& sampleLabs()
{
    static const std::vector<std::array<double, 3>> labs = [] {
        std::vector<std::array<double, 3>> v;
        for (int i = 0; i < kEntries; ++i)
            v.push_back({10.0 + (i * 37 % 85), -60.0 + (i * 53 % 120), -60.0 + (i * 71 % 120)});
        return v;
    }();
    return labs;
}

void useProfiles(ColorConversions& c, bool cmyk)
{
    c.setLabProfilePath(profiles().lab);
    c.setDisplayProfilePath(profiles().display);
    c.setPrinterProfile(cmyk ? profiles().cmyk : profiles().rgb, cmyk ? QStringLiteral("CMYK") : QStringLiteral("RGB"));
}

// The engine's transforms for the same three conversions: Lab to display, Lab to printer (CMYK
// or RGB), and Lab to device RGB (the display with a CMYK printer, the printer with an RGB one).
struct BareTransforms
{
    cmsHTRANSFORM screen = nullptr, printer = nullptr, deviceRgb = nullptr, back = nullptr;
    bool cmyk;
    explicit BareTransforms(bool withCmyk)
        : cmyk(withCmyk)
    {
        cmsHPROFILE lab = cmsOpenProfileFromFile(QFile::encodeName(profiles().lab).constData(), "r");
        cmsHPROFILE display = cmsOpenProfileFromFile(QFile::encodeName(profiles().display).constData(), "r");
        cmsHPROFILE out = cmsOpenProfileFromFile(
            QFile::encodeName(withCmyk ? profiles().cmyk : profiles().rgb).constData(), "r");
        screen = cmsCreateTransform(lab, TYPE_Lab_DBL, display, TYPE_RGB_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
        if (withCmyk) {
            printer = cmsCreateTransform(lab, TYPE_Lab_DBL, out, TYPE_CMYK_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
            deviceRgb = screen;
        } else {
            deviceRgb = cmsCreateTransform(lab, TYPE_Lab_DBL, out, TYPE_RGB_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
        }
        back = cmsCreateTransform(out, withCmyk ? TYPE_CMYK_DBL : TYPE_RGB_DBL, lab, TYPE_Lab_DBL,
                                  INTENT_ABSOLUTE_COLORIMETRIC, 0);
        cmsCloseProfile(lab);
        cmsCloseProfile(display);
        cmsCloseProfile(out);
    }
    ~BareTransforms()
    {
        cmsDeleteTransform(screen);
        if (printer)
            cmsDeleteTransform(printer);
        if (deviceRgb != screen)
            cmsDeleteTransform(deviceRgb);
        cmsDeleteTransform(back);
    }
    // What an entry takes from its Lab, as ColorConversions::entryValues computes it.
    void entryValues(const double* lab, double* displayRgb, double* cmykOut, double* rgbOut) const
    {
        cmsDoTransform(screen, lab, displayRgb, 1);
        for (int i = 0; i < 3; ++i)
            displayRgb[i] *= 255.0;
        if (cmyk)
            cmsDoTransform(printer, lab, cmykOut, 1);
        else
            cmykOut[0] = cmykOut[1] = cmykOut[2] = cmykOut[3] = 0;
        cmsDoTransform(deviceRgb, lab, rgbOut, 1);
        // The gamut check: the printer's values back to Lab, and their ΔE 2000.
        cmsCIELab in{lab[0], lab[1], lab[2]}, returned;
        if (cmyk) {
            cmsDoTransform(back, cmykOut, &returned, 1);
        } else {
            double rgb01[3] = {rgbOut[0], rgbOut[1], rgbOut[2]};
            cmsDoTransform(back, rgb01, &returned, 1);
        }
        benchmark::DoNotOptimize(cmsCIE2000DeltaE(&in, &returned, 1, 1, 1));
        for (int i = 0; i < 3; ++i)
            rgbOut[i] *= 255.0;
    }
};

void OurAddColor(benchmark::State& state)
{
    ColorConversions c;
    useProfiles(c, state.range(0) != 0);
    const auto& labs = sampleLabs();
    size_t i = 0;
    ColorConversions::EntryValues v;
    for (auto _ : state) {
        c.entryValues(labs[i].data(), &v);
        benchmark::DoNotOptimize(v);
        i = (i + 1) % labs.size();
    }
}

void BareAddColor(benchmark::State& state)
{
    BareTransforms t(state.range(0) != 0);
    const auto& labs = sampleLabs();
    size_t i = 0;
    double rgb[3], cmyk[4], device[3];
    for (auto _ : state) {
        t.entryValues(labs[i].data(), rgb, cmyk, device);
        benchmark::DoNotOptimize(rgb);
        benchmark::DoNotOptimize(cmyk);
        benchmark::DoNotOptimize(device);
        i = (i + 1) % labs.size();
    }
}

// The colour-science library's own calls for the same three conversions, transforms made once:
// the floor under ColorConversions (what it adds is the lookup of its kept transform).
void LibraryAddColor(benchmark::State& state)
{
    const bool cmyk = state.range(0) != 0;
    auto u16 = [](const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); };
    int st = 0;
    const QString printer = cmyk ? profiles().cmyk : profiles().rgb;
    KVTransformRef screen = KVTransformCreateHandleFromTwoProfiles(u16(profiles().lab), u16(profiles().display), 3, &st);
    KVTransformRef toPrinter = KVTransformCreateHandleFromTwoProfiles(u16(profiles().lab), u16(printer), 3, &st);
    KVTransformRef deviceRgb = cmyk ? screen : toPrinter;
    KVTransformRef back = KVTransformCreateHandleFromTwoProfiles(u16(printer), u16(profiles().lab), 3, &st);
    auto run = [&st](KVTransformRef t, const double* in, double* out, int n, int space = kKVColorSpaceLab) {
        KVColorRef c = KVColorCreate(in, space == kKVColorSpaceCMYK ? 4 : 3, space, 0, &st);
        KVColorRef r = KVTransformDoTransform(t, c, &st);
        if (KVColorGetNumberOfCoordinates(r, &st) == n)
            KVColorGetCoordinates(r, out, n, &st);
        KVColorRelease(r);
        KVColorRelease(c);
    };
    const auto& labs = sampleLabs();
    size_t i = 0;
    double rgb[3], cmykOut[4] = {0, 0, 0, 0}, device[3];
    for (auto _ : state) {
        run(screen, labs[i].data(), rgb, 3);
        if (cmyk)
            run(toPrinter, labs[i].data(), cmykOut, 4);
        run(deviceRgb, labs[i].data(), device, 3);
        double returned[3];
        if (cmyk)
            run(back, cmykOut, returned, 3, kKVColorSpaceCMYK);
        else
            run(back, device, returned, 3, kKVColorSpaceRGB);
        KVColorRef a = KVColorCreate(labs[i].data(), 3, kKVColorSpaceLab, 0, &st);
        KVColorRef b = KVColorCreate(returned, 3, kKVColorSpaceLab, 0, &st);
        benchmark::DoNotOptimize(KVCalculateDeltaE2000(a, b, 1, 1, 1, &st));
        KVColorRelease(b);
        KVColorRelease(a);
        benchmark::DoNotOptimize(rgb);
        benchmark::DoNotOptimize(cmykOut);
        benchmark::DoNotOptimize(device);
        i = (i + 1) % labs.size();
    }
    KVTransformRelease(screen);
    KVTransformRelease(toPrinter);
    KVTransformRelease(back);
}

void OurRecalculate(benchmark::State& state)
{
    ColorConversions c;
    useProfiles(c, true);
    std::vector<ColorConversions::EntryValues> values(kEntries);
    for (auto _ : state) {
        for (int i = 0; i < kEntries; ++i)
            c.entryValues(sampleLabs()[size_t(i)].data(), &values[size_t(i)]);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BareRecalculate(benchmark::State& state)
{
    BareTransforms t(true);
    std::vector<std::array<double, 10>> values(kEntries);
    for (auto _ : state) {
        for (int i = 0; i < kEntries; ++i) {
            auto& v = values[size_t(i)];
            t.entryValues(sampleLabs()[size_t(i)].data(), v.data(), v.data() + 3, v.data() + 7);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// The demo press and 1,000 entries on the page.
void fillPage(ColorPickerViewerPage& page)
{
    page.setPrinterProfile(profiles().cmyk);
    for (int i = 0; i < kEntries; ++i) {
        const auto& lab = sampleLabs()[size_t(i)];
        page.addColor(ManualLab, lab[0], lab[1], lab[2], QStringLiteral("Colour %1").arg(i));
    }
}

// The page's recalculateDeviceValues over 1,000 entries: the conversions, the entries' patches
// and looks, and showing the first entry.
void PageRecalculate(benchmark::State& state)
{
    setDefaultDisplayProfile(profiles().display);
    ColorPickerViewerPage page(std::make_shared<WorkflowEvents>());
    fillPage(page);
    for (auto _ : state)
        page.recalculateDeviceValues();
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// The same with the gamut checks the recalculation leaves for idle time (a long list's entries
// out of view): until the last mark is set.
void PageRecalculateAndIdleChecks(benchmark::State& state)
{
    setDefaultDisplayProfile(profiles().display);
    ColorPickerViewerPage page(std::make_shared<WorkflowEvents>());
    fillPage(page);
    for (auto _ : state) {
        page.recalculateDeviceValues();
        while (page.gamutChecksPending())
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// The page's recalculation with "Closest match" as its printer values: every entry's device
// values refined through the profile's device -> Lab direction, its gamut mark from that match.
void PageRecalculateClosest(benchmark::State& state)
{
    setDefaultDisplayProfile(profiles().display);
    ColorPickerViewerPage page(std::make_shared<WorkflowEvents>());
    page.setPrinterValues(ColorConversions::PrinterValues::ClosestMatch); // asks nothing: the list is empty
    fillPage(page);
    for (auto _ : state)
        page.recalculateDeviceValues();
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// The page's addColor: the entry's values, its widget and patch, its gamut mark, and showing it
// as the current colour. The list is emptied (untimed) every 500 entries.
void PageAddColor(benchmark::State& state)
{
    setDefaultDisplayProfile(profiles().display);
    ColorPickerViewerPage page(std::make_shared<WorkflowEvents>());
    page.setPrinterProfile(profiles().cmyk);
    size_t i = 0;
    for (auto _ : state) {
        const auto& lab = sampleLabs()[i % sampleLabs().size()];
        page.addColor(ManualLab, lab[0], lab[1], lab[2], QStringLiteral("Colour"));
        if (++i % 500 == 0) {
            state.PauseTiming();
            page.removeAllColors();
            state.ResumeTiming();
        }
    }
}

// A plain item appended to a list that is not shown, as the page's list is not in PageAddColor,
// made current and scrolled to; emptied (untimed) every 500 items.
void BareListAddItem(benchmark::State& state)
{
    BareList bare(false);
    size_t i = 0;
    for (auto _ : state) {
        bare.append(1);
        if (++i % 500 == 0) {
            state.PauseTiming();
            bare.list.clear();
            state.ResumeTiming();
        }
    }
}

// The same on a shown page until the window is idle again: the new entry laid out and painted
// as the current colour, the one before it restyled, the panel showing the new colour.
void PageAddColorShown(benchmark::State& state)
{
    setDefaultDisplayProfile(profiles().display);
    ColorPickerViewerPage page(std::make_shared<WorkflowEvents>());
    page.resize(968, 714);
    page.show();
    page.setPrinterProfile(profiles().cmyk);
    untilIdle();
    size_t i = 0;
    for (auto _ : state) {
        const auto& lab = sampleLabs()[i % sampleLabs().size()];
        page.addColor(ManualLab, lab[0], lab[1], lab[2], QStringLiteral("Colour"));
        untilIdle();
        if (++i % 500 == 0) {
            state.PauseTiming();
            page.removeAllColors();
            untilIdle();
            state.ResumeTiming();
        }
    }
}

void BareListAddItemShown(benchmark::State& state)
{
    BareList bare(true);
    untilIdle();
    size_t i = 0;
    for (auto _ : state) {
        bare.append(1);
        untilIdle();
        if (++i % 500 == 0) {
            state.PauseTiming();
            bare.list.clear();
            untilIdle();
            state.ResumeTiming();
        }
    }
}

// A colour directory of 500 profiles: the two demo printers and the sRGB display profile in turn,
// 100 to a subfolder.
constexpr int kListedProfiles = 500;

const QString& profileFolder()
{
    static QTemporaryDir dir;
    static const bool filled = [] {
        const QString sources[] = {profiles().cmyk, profiles().rgb, profiles().display};
        for (int i = 0; i < kListedProfiles; ++i) {
            const QString sub = dir.filePath(QStringLiteral("set%1").arg(i / 100));
            QDir().mkpath(sub);
            QFile::copy(sources[i % 3], sub + QStringLiteral("/profile%1.icc").arg(i));
        }
        return true;
    }();
    Q_UNUSED(filled);
    static const QString path = dir.path();
    return path;
}

// The first listing of the folder, which opens every profile, as the page does when it is
// first shown.
void OurListProfilesFirst(benchmark::State& state)
{
    const QString folder = profileFolder();
    for (auto _ : state) {
        PrinterProfileCatalog catalog;
        benchmark::DoNotOptimize(catalog.list(folder));
    }
    state.SetItemsProcessed(state.iterations() * kListedProfiles);
}

// Listing again, as each later showing of the page does: nothing changed, nothing is opened.
void OurListProfilesAgain(benchmark::State& state)
{
    const QString folder = profileFolder();
    PrinterProfileCatalog catalog;
    catalog.list(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog.list(folder));
    state.SetItemsProcessed(state.iterations() * kListedProfiles);
}

// The ICC engine opening each profile of the folder and reading its class and colour space.
void BareListProfiles(benchmark::State& state)
{
    const QString folder = profileFolder();
    for (auto _ : state) {
        QStringList printers;
        QDirIterator it(folder, {QStringLiteral("*.icc")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            cmsHPROFILE h = cmsOpenProfileFromFile(QFile::encodeName(path).constData(), "r");
            if (h && cmsGetDeviceClass(h) == cmsSigOutputClass
                && (cmsGetColorSpace(h) == cmsSigCmykData || cmsGetColorSpace(h) == cmsSigRgbData))
                printers.append(path);
            if (h)
                cmsCloseProfile(h);
        }
        printers.sort();
        benchmark::DoNotOptimize(printers);
    }
    state.SetItemsProcessed(state.iterations() * kListedProfiles);
}

BENCHMARK(OurAddColor)->Arg(1)->ArgName("cmyk");
BENCHMARK(LibraryAddColor)->Arg(1)->ArgName("cmyk");
BENCHMARK(BareAddColor)->Arg(1)->ArgName("cmyk");
BENCHMARK(OurAddColor)->Arg(0)->ArgName("cmyk");
BENCHMARK(LibraryAddColor)->Arg(0)->ArgName("cmyk");
BENCHMARK(BareAddColor)->Arg(0)->ArgName("cmyk");
BENCHMARK(OurRecalculate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareRecalculate)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageRecalculate)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageRecalculateAndIdleChecks)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageRecalculateClosest)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageAddColor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareListAddItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageAddColorShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareListAddItemShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurListProfilesFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(OurListProfilesAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BareListProfiles)->Unit(benchmark::kMillisecond);


// A list of 1,000 entries made with the events the window would have handled meanwhile.
void refillPage(ColorPickerViewerPage& page, benchmark::State& state)
{
    state.PauseTiming();
    QCoreApplication::processEvents();
    fillPage(page);
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

// Emptying a list of 1,000 entries, as leaving the step does, until the window is idle again
// (the entry widgets are deleted by the event loop).
void PageRemoveAll(benchmark::State& state)
{
    setDefaultDisplayProfile(profiles().display);
    ColorPickerViewerPage page(std::make_shared<WorkflowEvents>());
    for (auto _ : state) {
        refillPage(page, state);
        page.removeAllColors();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(PageRemoveAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// Select All, and Delete (kept for Ctrl+Z) on a list of 1,000 entries, each until the window is
// idle again.
void PageDeleteAll(benchmark::State& state)
{
    setDefaultDisplayProfile(profiles().display);
    ColorPickerViewerPage page(std::make_shared<WorkflowEvents>());
    for (auto _ : state) {
        refillPage(page, state);
        QMetaObject::invokeMethod(&page, "on_selectAllColorsButton_clicked");
        QCoreApplication::processEvents();
        QMetaObject::invokeMethod(&page, "deleteListWidgetItem");
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(PageDeleteAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// A list of 1,000 plain items, refilled (untimed) like the page's.
void refillBareList(BareList& bare, benchmark::State& state)
{
    state.PauseTiming();
    QCoreApplication::processEvents();
    bare.append(kEntries);
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

void BareListRemoveAll(benchmark::State& state)
{
    BareList bare(false);
    for (auto _ : state) {
        refillBareList(bare, state);
        bare.list.clear();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BareListRemoveAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BareListDeleteAll(benchmark::State& state)
{
    BareList bare(false);
    for (auto _ : state) {
        refillBareList(bare, state);
        bare.selectAndDeleteAll();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BareListDeleteAll)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runPageBenchmarks(argc, argv,
                             {{"OurAddColor/cmyk:1", "BareAddColor/cmyk:1"},
                              {"OurAddColor/cmyk:0", "BareAddColor/cmyk:0"},
                              {"LibraryAddColor/cmyk:1", "BareAddColor/cmyk:1"},
                              {"LibraryAddColor/cmyk:0", "BareAddColor/cmyk:0"},
                              {"OurRecalculate", "BareRecalculate"},
                              {"PageRecalculate", "BareRecalculate"},
                              {"PageRecalculateAndIdleChecks", "PageRecalculate"},
                              {"PageRecalculateClosest", "PageRecalculate"},
                              {"OurListProfilesFirst", "BareListProfiles"},
                              {"OurListProfilesAgain", "BareListProfiles"},
                              {"PageAddColor", "BareListAddItem"},
                              {"PageAddColorShown", "BareListAddItemShown"},
                              {"PageRemoveAll/iterations:5", "BareListRemoveAll/iterations:5"},
                              {"PageDeleteAll/iterations:5", "BareListDeleteAll/iterations:5"}});
}
