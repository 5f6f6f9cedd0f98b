// A measurement on its way to the colour list, against the bare libraries doing the same work.
// One real response of a simulated Vireo 3 (taken once, with the page driving the instrument) is
// turned into CIELAB under the D50 printer profile's illuminant:
//   OurMeasurementToLab   its M0 spectrum alone into a SpectralColorValue, that to Lab;
//   BareMeasurementToLab  the M0 spectrum read from the response with the device library's calls
//                         and converted with the colour-science library's calls;
// and then into a list entry:
//   OurMeasurementToEntry the page's measurementsReceived: the above and addColor (the entry's
//                         screen, CMYK and device RGB values, its widget and list row);
//   BareMeasurementToEntry the bare Lab and the same three conversions with the ICC engine.
// The ratios (ours / bare, CPU time) are printed at the end. On a shared machine run it with
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.

#include "ApplicationPaths.h"
#include "ColorPickerViewerPage.h"
#include "DeviceController.h"
#include "DeviceKeys.h"
#include "MeasurementConversion.h"
#include "ProfilesDirectory.h"
#include "Tintora.h"
#include "Vireo3DeviceController.h"
#include "WorkflowEvents.h"

#include <KelvraDeviceSimulator.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "PageBenchHome.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using KelvraDevice::DeviceController;
using KelvraDevice::Measurement;

// Entries added before the list is emptied again (outside the timing).
constexpr int kListLength = 200;

struct Setup
{
    QString lab, display, cmyk;
    std::unique_ptr<ColorPickerViewerPage> page;
    KelvraDevice::Vireo3DeviceController* controller = nullptr;
    std::vector<Measurement> measurements;
};

Setup& setup()
{
    static Setup s;
    return s;
}

// Hears the measurements the controller delivers.
class Catcher : public KelvraDevice::VireoDeviceControllerListener
{
public:
    void deviceStateChanged(DeviceController*, int) override {}
    void measurementsReceived(DeviceController*, const std::vector<Measurement>& list) override { got = list; }
    void calibrationStarted(DeviceController*) override {}
    void calibrationFinished(DeviceController*, bool, int) override {}
    void modeChanged(DeviceController*, std::string) override {}
    void calibrationStatusChanged(DeviceController*, int) override {}
    void deviceError(DeviceController*, int) override {}
    void attributesChanged(DeviceController*, std::map<std::string, std::string>) override {}
    void controllerDeviceChanged(DeviceController*) override {}
    void measurementStarted(DeviceController*, bool) override {}
    std::vector<Measurement> got;
};

bool waitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done() && KVSimulatorPendingWork() == 0)
            return true;
    }
    return false;
}

// A shown page with the D50 printer profile, a calibrated simulated Vireo 3 and one of its
// measurements of a saturated blue.
bool prepare()
{
    Setup& s = setup();
    const QString installed = installedProfilesFolder();
    s.lab = installed + QLatin1String(ProfileFiles::kGenericLab);
    s.display = installed + QLatin1String(ProfileFiles::kSrgb);
    s.cmyk = installed + QStringLiteral("Demo/Demo-CMYK-Press-D50.icc");
    setDefaultDisplayProfile(s.display);

    KVSimulatorSetTimeScale(0);
    s.page = std::make_unique<ColorPickerViewerPage>(std::make_shared<WorkflowEvents>());
    s.page->show();
    if (!s.page->setPrinterProfile(s.cmyk))
        return false;
    s.controller = dynamic_cast<KelvraDevice::Vireo3DeviceController*>(
        DeviceController::controllerForIdentifier(KelvraDevice::DeviceKeys::texts().kKVDeviceIdentifierVireo3));
    // Listening before the instrument comes: a Vireo 3 controller starts its steps afresh for a
    // listener added while it is ready.
    Catcher catcher;
    if (s.controller)
        s.controller->addListener(&catcher);
    const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
    if (!s.controller || id <= 0
        || !waitFor([&] { return s.controller->state() == DeviceController::NeedsCalibration; })) {
        std::fprintf(stderr, "the simulated Vireo 3 did not come up (state %d)\n", s.controller ? s.controller->state() : -1);
        if (s.controller)
            s.controller->removeListener(&catcher);
        return false;
    }
    KVSimulatorSetOnPlate(id, true);
    waitFor([] { return true; });
    s.controller->calibrate();
    if (!waitFor([&] { return s.controller->state() == DeviceController::ReadyForSpot; })) {
        std::fprintf(stderr, "the simulated Vireo 3 did not calibrate (state %d)\n", s.controller->state());
        s.controller->removeListener(&catcher);
        return false;
    }
    KVSimulatorSetOnPlate(id, false);
    KVSimulatorSetSampleLab(id, 40, 10, -50);
    waitFor([] { return true; });
    s.controller->measure();
    const bool measured = waitFor([&] { return !catcher.got.empty(); });
    s.controller->removeListener(&catcher);
    s.measurements = catcher.got;
    s.page->removeAllColors();
    return measured && s.measurements.size() == 1;
}

// The bare device and colour-science library calls from the response to CIELAB under D50.
bool bareLab(const Measurement& m, double lab[3])
{
    KVMeasurementRef ref = static_cast<KVMeasurementRef>(m.ref());
    const double* samples = nullptr;
    size_t count = 0;
    for (size_t i = 0; i < KVMeasurementGetColorCount(ref) && !samples; ++i) {
        KVMeasurementColorRef color = KVMeasurementGetColorAtIndex(ref, i);
        KVStringRef condition = KVMeasurementColorGetAttribute(color, kKVDeviceAttributeIllumination);
        if (KVEqual(KVMeasurementColorGetColorSpace(color), kKVDeviceColorSpaceSpectral)
            && KVEqual(condition, kKVDeviceIlluminationM0)) {
            samples = KVMeasurementColorGetValues(color);
            count = KVMeasurementColorGetValueCount(color);
        }
    }
    if (!samples)
        return false;
    int st = 0;
    KVColorRef color = KVColorCreate(samples, int(count), kKVColorSpaceSpectral, 0, &st);
    KVIlluminantRef d50 = KVIlluminantCreateForStandard(kKVIlluminantD50, &st);
    KVColorSpaceDefinitionRef labSpace = KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceLab, d50, 0, &st);
    KVColorRef result = KVConvertColorWithColorSpaceDefinition(color, labSpace, &st);
    KVColorGetCoordinates(result, lab, 3, &st);
    KVColorRelease(result);
    KVColorSpaceDefinitionRelease(labSpace);
    KVIlluminantRelease(d50);
    KVColorRelease(color);
    return st == 0;
}

// The ICC engine's transforms for the entry's three conversions with the CMYK printer profile.
struct BareTransforms
{
    cmsHTRANSFORM screen = nullptr, printer = nullptr;
    BareTransforms()
    {
        cmsHPROFILE lab = cmsOpenProfileFromFile(QFile::encodeName(setup().lab).constData(), "r");
        cmsHPROFILE display = cmsOpenProfileFromFile(QFile::encodeName(setup().display).constData(), "r");
        cmsHPROFILE out = cmsOpenProfileFromFile(QFile::encodeName(setup().cmyk).constData(), "r");
        screen = cmsCreateTransform(lab, TYPE_Lab_DBL, display, TYPE_RGB_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
        printer = cmsCreateTransform(lab, TYPE_Lab_DBL, out, TYPE_CMYK_DBL, INTENT_ABSOLUTE_COLORIMETRIC, 0);
        cmsCloseProfile(lab);
        cmsCloseProfile(display);
        cmsCloseProfile(out);
    }
    ~BareTransforms()
    {
        cmsDeleteTransform(screen);
        cmsDeleteTransform(printer);
    }
};

void OurMeasurementToLab(benchmark::State& state)
{
    double lab[3];
    for (auto _ : state) {
        if (!MeasurementConversion::labOf(setup().measurements.front(), kKVIlluminantD50, lab))
            state.SkipWithError("no Lab");
        benchmark::DoNotOptimize(lab);
    }
}

void BareMeasurementToLab(benchmark::State& state)
{
    double lab[3];
    for (auto _ : state) {
        if (!bareLab(setup().measurements.front(), lab))
            state.SkipWithError("no Lab");
        benchmark::DoNotOptimize(lab);
    }
}

void OurMeasurementToEntry(benchmark::State& state)
{
    Setup& s = setup();
    int added = 0;
    for (auto _ : state) {
        s.page->measurementsReceived(s.controller, s.measurements);
        if (++added == kListLength) {
            state.PauseTiming();
            s.page->removeAllColors();
            added = 0;
            state.ResumeTiming();
        }
    }
    s.page->removeAllColors();
}

void BareMeasurementToEntry(benchmark::State& state)
{
    BareTransforms t;
    double lab[3], rgb[3], cmyk[4], device[3];
    for (auto _ : state) {
        if (!bareLab(setup().measurements.front(), lab))
            state.SkipWithError("no Lab");
        cmsDoTransform(t.screen, lab, rgb, 1);
        cmsDoTransform(t.printer, lab, cmyk, 1);
        cmsDoTransform(t.screen, lab, device, 1);
        benchmark::DoNotOptimize(rgb);
        benchmark::DoNotOptimize(cmyk);
        benchmark::DoNotOptimize(device);
    }
}

BENCHMARK(OurMeasurementToLab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareMeasurementToLab)->Unit(benchmark::kMicrosecond);
BENCHMARK(OurMeasurementToEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareMeasurementToEntry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    PageBenchHome home;
    QApplication app(argc, argv);
    PageBenchHome::installGenericLabProfile();
    if (!prepare()) {
        std::fprintf(stderr, "the simulated instrument gave no measurement\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"OurMeasurementToLab", "BareMeasurementToLab"},
                            {"OurMeasurementToEntry", "BareMeasurementToEntry"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    setup().page.reset();
    KVSimulatorDetachAll();
    return 0;
}
