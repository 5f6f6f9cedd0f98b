// The simulated instruments behind the device library: enumeration, commands and their responses,
// the button, heads, injected errors and faults, and measurements whose spectra have the sample's
// colour when computed independently (CIE tables from colord-data, CIELAB and CIEDE2000 by LittleCMS).

#include "ColordTables.h"
#include "LibraryRecorder.h"

#include <KelvraDevice.h>
#include <KelvraDeviceSimulator.h>

#include <lcms2.h>

#include <QtTest>

#include <mutex>
#include <QThread>

#include <cmath>
#include <string>
#include <vector>

using namespace support;

namespace {

// CIELAB (D50, 2-degree observer) of a 380..730 nm / 10 nm reflectance, summed at 5 nm from
// 360 to 780 nm from colord-data's tables with linear interpolation and the reflectance held
// beyond its ends, white point from LittleCMS.
bool independentLab(const std::vector<double>& reflectance, cmsCIELab* lab)
{
    // The 380..730 nm range at 10 nm steps holds 36 samples, since (730 - 380) / 10 + 1 = 36; any
    // other length returns false at once and leaves *lab untouched.
    if (reflectance.size() != 36)
        return false;
    const ColordSum sum(linearBetween(reflectance), QStringLiteral("D50"));
    // The summed XYZ is passed to LittleCMS as it is, so it must already be on its scale, where
    // the white has Y 1; the instrument's own XYZ is divided by 100 before the same conversion
    // below.
    const cmsCIEXYZ xyz = {sum.xyz[0], sum.xyz[1], sum.xyz[2]};
    cmsXYZ2Lab(cmsD50_XYZ(), lab, &xyz);
    // *lab is written even when the sum is invalid, so callers must check the return value before
    // trusting it.
    return sum.valid;
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows its namesake runs
// once per row; cleanup runs after every test, so each test starts with no instruments attached.
class TestKVSimulator : public QObject
{
    Q_OBJECT

    // Plugs in an instrument and calibrates it on the plate, where it stays; *device is counted.
    static void attachCalibrated(Recorder& recorder, int family, int variant, int* id, KVDeviceRef* device)
    {
        *id = KVSimulatorAttach(family, variant);
        // A failing QTRY_VERIFY here returns from this helper only, not from the test, which is
        // why every caller checks QTest::currentTestFailed() before using *device.
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
        *device = KVSimulatorCopyDevice(*id);
        // The instrument goes on the plate before calibrating, because calibrating off the plate
        // ends with kKVDeviceErrorNotOnPlate (see calibrateNeedsThePlate); tests that measure take
        // it off again.
        KVSimulatorSetOnPlate(*id, true);
        send(*device, kKVDeviceCommandCalibrate);
        Response calibrated;
        // The recorder keeps a response named after the command, which arrives after the matching
        // Begin response; its code 0 means the calibration succeeded.
        QTRY_VERIFY(recorder.find("Calibrate", calibrated)); // held on the plate until done
        QCOMPARE(calibrated.code, 0);
    }

private slots:
    // A scale of 1.0 is real time (cancelMeasure's 4.0 is four times slower), so 0.02 runs every
    // simulated delay at a fiftieth of its length.
    void initTestCase() { KVSimulatorSetTimeScale(0.02); }

    void cleanup()
    {
        // The scale is reset here as well, because a test that slows the simulator and then fails
        // returns before restoring it.
        KVSimulatorSetTimeScale(0.02);
        KVSimulatorDetachAll();
        // Detaching is asynchronous; the centre is checked only once no simulated work is left, so
        // a device still being removed is not counted as a leak.
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
        // The copied array is owned by the test and released below; an empty array means no device
        // from this test outlives it.
        KVArrayRef all = KVDeviceCenterCopyDevicesWithName(KVDeviceCenterGetDistributedCenter(), nullptr);
        QCOMPARE(KVArrayGetCount(all), size_t(0));
        KVRelease(all);
    }

    // Columns give the instrument, the name the device reports, the device type and head sensor
    // attributes (expected empty for the older families), and whether the M3 reflectance mode is
    // offered.
    void attachAnnouncesOnLibraryThread_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("deviceType");
        QTest::addColumn<QString>("head");
        QTest::addColumn<bool>("m3Mode");
        QTest::newRow("Vireo 3") << int(kKVSimFamilyVireo3) << int(kKVSimVireo3Standard) << "Vireo3" << "Vireo3SA"
                                 << "Standard;Attached" << false;
        QTest::newRow("Vireo 3 PLUS") << int(kKVSimFamilyVireo3) << int(kKVSimVireo3Plus) << "Vireo3" << "Vireo3Plus"
                                      << "Standard;Attached" << false;
        QTest::newRow("Vireo 3 PLUS M3") << int(kKVSimFamilyVireo3) << int(kKVSimVireo3PlusM3) << "Vireo3"
                                         << "Vireo3Plus" << "M3;Attached" << true;
        QTest::newRow("Vireo gen 2") << int(kKVSimFamilyVireoGen2) << int(kKVSimVireoGen2RevisionD) << "Vireo" << ""
                                     << "" << false;
        QTest::newRow("Pocketa") << int(kKVSimFamilyPocketa) << int(kKVSimPocketaStandard) << "Pocketa" << "" << ""
                                 << false;
    }

    void attachAnnouncesOnLibraryThread()
    {
        QFETCH(int, family);
        QFETCH(int, variant);
        QFETCH(QString, identifier);
        QFETCH(QString, deviceType);
        QFETCH(QString, head);
        QFETCH(bool, m3Mode);
        Recorder recorder;
        // A positive id means the attach succeeded; badArguments shows the failing calls returning
        // error codes instead.
        const int id = KVSimulatorAttach(family, variant);
        QVERIFY(id > 0);
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
        // The first recorded event is the attach, and it must arrive on the library's worker
        // thread rather than the test's thread.
        const Event e = recorder.events().front();
        QVERIFY(e.onWorkerThread);

        // The event carries the path as a std::string, so it is turned into a library string for
        // the lookup and released straight after.
        KVStringRef path = KVConstStringCreateWithCString(e.path.c_str());
        // Unlike the devices obtained with KVSimulatorCopyDevice elsewhere, this one is looked up
        // and never released by the test.
        KVDeviceRef device = KVDeviceCenterGetDeviceByPath(KVDeviceCenterGetDistributedCenter(), path);
        KVRelease(path);
        QVERIFY(device);
        QCOMPARE(QString::fromStdString(text(KVDeviceGetName(device))), identifier);
        QVERIFY(KVDeviceIsConnected(device) && KVDeviceIsAvailable(device) && KVDeviceIsEnabled(device));
        // A freshly attached instrument reports calibration status 0; a successful calibration
        // turns it to 1 (see calibrateNeedsThePlate).
        QCOMPARE(KVDeviceGetCalibrationStatus(device), 0);
        QCOMPARE(QString::fromStdString(attribute(device, kKVDeviceVireoDeviceTypeKey)), deviceType);
        QCOMPARE(QString::fromStdString(attribute(device, kKVDeviceVireoAttributeHeadSensorKey)), head);
        QCOMPARE(hasMode(device, kKVDeviceModeSpotM3Reflectance), m3Mode);
        // Whatever mode the instrument starts in must be one of the modes it lists.
        QVERIFY(hasMode(device, KVDeviceGetMode(device)));
        // The launch error code is a number, not a string.
        KVTypeRef launch = KVDeviceGetAttributeForKey(device, kKVDeviceLastLaunchErrorCode);
        QCOMPARE(KVGetTypeID(launch), KVNumberGetTypeID());
        // A fresh attach reports launch error 0; injectedErrorAndLaunchError shows a set value
        // coming through the same attribute.
        QCOMPARE(KVNumberGetInteger(static_cast<KVNumberRef>(launch)), 0L);
    }

    void instrumentList()
    {
        const int first = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3PlusM3);
        const int second = KVSimulatorAttach(kKVSimFamilyPocketa, kKVSimPocketaStandard);
        // The buffer holds a single id, yet the call returns the total count, 2; only as many ids
        // as fit are written, starting with the first instrument attached.
        int ids[1] = {0};
        QCOMPARE(KVSimulatorListInstruments(ids, 1), 2);
        QCOMPARE(ids[0], first);
        KVSimInstrumentInfo info{};
        QCOMPARE(KVSimulatorGetInstrumentInfo(first, &info), int(kKVSimOk));
        QCOMPARE(info.family, int(kKVSimFamilyVireo3));
        QCOMPARE(info.variant, int(kKVSimVireo3PlusM3));
        QCOMPARE(info.head, int(kKVSimHeadM3));
        // An instrument starts off the plate.
        QVERIFY(!info.onPlate);
        // Presence is retried, because the instrument becomes present only some time after the
        // attach call returns.
        QTRY_VERIFY(KVSimulatorGetInstrumentInfo(first, &info) == kKVSimOk && info.present);
        KVSimulatorDetach(second);
        // Once detached, the id is unknown to every query.
        QCOMPARE(KVSimulatorGetInstrumentInfo(second, &info), int(kKVSimErrorUnknownInstrument));
        // A null buffer of size 0 still returns the count, now 1 after the detach.
        QCOMPARE(KVSimulatorListInstruments(nullptr, 0), 1);
    }

    void badArguments()
    {
        // Family 7 and Vireo 3 variant 3 are both refused, and no instrument is created.
        QCOMPARE(KVSimulatorAttach(7, 0), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorAttach(kKVSimFamilyVireo3, 3), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorSetOnPlate(9999, true), int(kKVSimErrorUnknownInstrument));
        QCOMPARE(KVSimulatorPressButton(9999), int(kKVSimErrorUnknownInstrument));
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        // A Lab outside the sample gamut is refused, and so is a NaN component.
        QCOMPARE(KVSimulatorSetSampleLab(id, 50, 150, 150), int(kKVSimErrorOutOfGamut));
        QCOMPARE(KVSimulatorSetSampleLab(id, std::nan(""), 0, 0), int(kKVSimErrorOutOfGamut));
        const double narrow[] = {0.5, 0.5, 0.5};
        // Three samples from 450 nm at 10 nm cover only 450..470 nm and are refused, while
        // sampleBySpectrum's 400..700 nm at 20 nm is accepted.
        QCOMPARE(KVSimulatorSetSampleSpectrum(id, narrow, 3, 450, 10), int(kKVSimErrorBadArgument));
        const double negative[] = {0.5, -0.1, 0.5, 0.5};
        // Any negative reflectance refuses the whole spectrum, even when its length and spacing
        // are acceptable.
        QCOMPARE(KVSimulatorSetSampleSpectrum(id, negative, 4, 380, 100), int(kKVSimErrorBadArgument));
        // The standard variant cannot take the M3 head; headChange shows the Plus variant
        // accepting it.
        QCOMPARE(KVSimulatorChangeHead(id, kKVSimHeadM3), int(kKVSimErrorNotSupported));
        QCOMPARE(KVSimulatorArmFault(id, 5, nullptr, 0), int(kKVSimErrorBadArgument));
        // Strengths from 0 to 0.5 are accepted (the brightener rows use 0, 0.12 and 0.5), while
        // just outside that range, NaN and infinity are refused.
        for (double strength : {-0.01, 0.51, double(NAN), double(INFINITY)})
            QCOMPARE(KVSimulatorSetSampleBrightener(id, strength), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorSetSampleBrightener(9999, 0.1), int(kKVSimErrorUnknownInstrument));

        // Chart calls: only for chart readers, with a chart in range, placed at finite positions.
        QCOMPARE(KVSimulatorAttach(kKVSimFamilyStrator, 1), int(kKVSimErrorBadArgument));
        // Chart and head calls on the spot instrument are refused as unsupported, not as bad
        // arguments.
        QCOMPARE(KVSimulatorSetChart(id, 3, 4, 0), int(kKVSimErrorNotSupported));
        QCOMPARE(KVSimulatorMoveHead(id, 1, 1), int(kKVSimErrorNotSupported));
        const int table = KVSimulatorAttach(kKVSimFamilyTabula, kKVSimTabulaVireoGen2);
        const int reader = KVSimulatorAttach(kKVSimFamilyStrator, kKVSimStratorStandard);
        // Before any chart is set, laying it or colouring a patch fails with kKVSimErrorNoChart.
        QCOMPARE(KVSimulatorLayChart(table, 10, 10, 5, 5), int(kKVSimErrorNoChart));
        QCOMPARE(KVSimulatorSetChartPatchLab(table, 0, 0, 50, 0, 0), int(kKVSimErrorNoChart));
        QCOMPARE(KVSimulatorSetChart(table, 0, 4, 0), int(kKVSimErrorBadArgument)); // a table's chart has rows
        QCOMPARE(KVSimulatorSetChart(table, 101, 4, 0), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorSetChart(table, 3, 0, 0), int(kKVSimErrorBadArgument));
        // A last row of 5 cannot exceed the 4 columns.
        QCOMPARE(KVSimulatorSetChart(table, 3, 4, 5), int(kKVSimErrorBadArgument));
        // With 3 rows of 4 and the third argument 2, rows 0..2 and columns 0..3 exist except past
        // the second patch of the last row: (2,2) is refused, (3,0) lies beyond the rows and
        // column -1 is never valid.
        QCOMPARE(KVSimulatorSetChart(table, 3, 4, 2), int(kKVSimOk));
        QCOMPARE(KVSimulatorSetChartPatchLab(table, 2, 2, 50, 0, 0), int(kKVSimErrorBadArgument)); // short last row
        QCOMPARE(KVSimulatorSetChartPatchLab(table, 3, 0, 50, 0, 0), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorSetChartPatchLab(table, 0, -1, 50, 0, 0), int(kKVSimErrorBadArgument));
        // Once the patch exists, its colour is checked like a sample's: an out-of-gamut Lab or a
        // negative reflectance is refused.
        QCOMPARE(KVSimulatorSetChartPatchLab(table, 0, 0, 50, 150, 150), int(kKVSimErrorOutOfGamut));
        QCOMPARE(KVSimulatorSetChartPatchSpectrum(table, 0, 0, negative, 4, 380, 100), int(kKVSimErrorBadArgument));
        // Each position and size must be finite and non-zero; NaN, 0 and infinity are refused in
        // turn.
        QCOMPARE(KVSimulatorLayChart(table, std::nan(""), 10, 5, 5), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorLayChart(table, 10, 10, 0, 5), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorLayChart(table, 10, 10, 5, INFINITY), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorMoveHead(table, 10, -INFINITY), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorFeedChart(table), int(kKVSimErrorNotSupported));
        // Firmware versions must fit in 0..0xFFFF, so -1 and 0x10000 are refused; the reader does
        // not take a firmware version at all.
        QCOMPARE(KVSimulatorSetFirmwareVersion(table, -1), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorSetFirmwareVersion(table, 0x10000), int(kKVSimErrorBadArgument));
        QCOMPARE(KVSimulatorSetFirmwareVersion(reader, 0x105), int(kKVSimErrorNotSupported));
        // A reader feeds its chart instead of having it laid, and it can neither feed nor remove
        // one before a chart is set.
        QCOMPARE(KVSimulatorFeedChart(reader), int(kKVSimErrorNoChart));
        QCOMPARE(KVSimulatorRemoveChart(reader), int(kKVSimErrorNoChart));
        QCOMPARE(KVSimulatorLayChart(reader, 10, 10, 5, 5), int(kKVSimErrorNotSupported));
        QCOMPARE(KVSimulatorSetChart(reader, 0, 4, 0), int(kKVSimOk)); // a reader takes a chart without rows
        // The reader's chart has no rows, so even patch (0,0) does not exist.
        QCOMPARE(KVSimulatorSetChartPatchLab(reader, 0, 0, 50, 0, 0), int(kKVSimErrorBadArgument));
        KVSimInstrumentInfo info{};
        // Feeding places the chart, as chartPlaced reports, and removing it clears that flag
        // again.
        QCOMPARE(KVSimulatorFeedChart(reader), int(kKVSimOk));
        QCOMPARE(KVSimulatorGetInstrumentInfo(reader, &info), int(kKVSimOk));
        QVERIFY(info.chartPlaced);
        QCOMPARE(KVSimulatorRemoveChart(reader), int(kKVSimOk));
        QCOMPARE(KVSimulatorGetInstrumentInfo(reader, &info), int(kKVSimOk));
        QVERIFY(!info.chartPlaced);
    }

    void calibrateNeedsThePlate_data()
    {
        QTest::addColumn<bool>("onPlate");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("status");
        // Each row pairs plate position with the expected final code and the calibration status
        // afterwards: 1 on the plate, unchanged 0 off it.
        QTest::newRow("on the plate") << true << int(kKVDeviceErrorNone) << 1;
        QTest::newRow("off the plate") << false << int(kKVDeviceErrorNotOnPlate) << 0;
    }

    void calibrateNeedsThePlate()
    {
        QFETCH(bool, onPlate);
        QFETCH(int, code);
        QFETCH(int, status);
        Recorder recorder;
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
        KVSimulatorSetOnPlate(id, onPlate);
        KVDeviceRef device = KVSimulatorCopyDevice(id);
        // The plate change must reach the device before its change bits are cleared; otherwise it
        // could show up in the bits read after the calibration and mix with the calibration
        // change.
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventChanged));
        KVDeviceGetChanges(device); // clears the plate change
        // send returns the command's receipt, which the final response must echo.
        const std::string receipt = send(device, kKVDeviceCommandCalibrate);

        // A calibration answers twice, Begin first, whether or not it succeeds.
        QTRY_COMPARE(recorder.responseNames().size(), size_t(2));
        QCOMPARE(recorder.responseNames(), (std::vector<std::string>{"BeginCalibrate", "Calibrate"}));
        Response done;
        QVERIFY(recorder.find("Calibrate", done));
        QCOMPARE(done.code, code);
        QCOMPARE(done.receipt, receipt);
        // Commands sent by software carry an empty source; button presses carry "hardware" (see
        // buttonPress).
        QCOMPARE(done.source, std::string());
        QCOMPARE(KVDeviceGetCalibrationStatus(device), status);
        const unsigned changes = KVDeviceGetChanges(device);
        // The calibration status bit is set only when the status actually changed, which here
        // means only on success.
        QCOMPARE(bool(changes & kKVDeviceChangeCalibrationStatus), status == 1);
        QCOMPARE(KVDeviceGetChanges(device), 0u); // reading cleared them
        KVRelease(device);
    }

    void measurementHasTheSampleColour_data()
    {
        QTest::addColumn<int>("variant");
        // Each row gives the illumination conditions expected in every colour space and in that
        // order, the sample Lab, and whether to switch to M3 mode first.
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<double>("L");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("m3Mode"); // the M3 reflectance mode is chosen before measuring
        const QStringList m012 = {"M0", "M1", "M2"};
        const QStringList m3 = {"M3"};
        QTest::newRow("grey") << int(kKVSimVireo3Standard) << m012 << 50.0 << 0.0 << 0.0 << false;
        QTest::newRow("paper") << int(kKVSimVireo3Standard) << m012 << 95.0 << 0.5 << -3.0 << false;
        QTest::newRow("red") << int(kKVSimVireo3Plus) << m012 << 48.0 << 68.0 << 48.0 << false;
        QTest::newRow("green") << int(kKVSimVireo3Standard) << m012 << 55.0 << -60.0 << 30.0 << false;
        QTest::newRow("blue") << int(kKVSimVireo3Standard) << m012 << 30.0 << 20.0 << -55.0 << false;
        QTest::newRow("yellow") << int(kKVSimVireo3Standard) << m012 << 88.0 << -5.0 << 90.0 << false;
        QTest::newRow("black") << int(kKVSimVireo3Standard) << m012 << 8.0 << 0.0 << 0.0 << false;
        QTest::newRow("M3 head") << int(kKVSimVireo3PlusM3) << m3 << 62.0 << 25.0 << 35.0 << true;
        // The M3 head measures M3 only, also in the standard reflectance mode.
        QTest::newRow("M3 head, standard mode") << int(kKVSimVireo3PlusM3) << m3 << 62.0 << 25.0 << 35.0 << false;
    }

    void measurementHasTheSampleColour()
    {
        QFETCH(int, variant);
        QFETCH(QStringList, conditions);
        QFETCH(double, L);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, m3Mode);
        Recorder recorder;
        int id = 0;
        KVDeviceRef device = nullptr;
        // The helper leaves the instrument calibrated and on the plate; it returns early on
        // failure, so this test stops before using a null device.
        attachCalibrated(recorder, kKVSimFamilyVireo3, variant, &id, &device);
        if (QTest::currentTestFailed())
            return;
        if (m3Mode) {
            KVStringRef mode = kKVDeviceModeSpotM3Reflectance;
            // The mode command is not awaited; the measurement sent after it is expected to be
            // handled after it.
            send(device, kKVDeviceCommandSetMode, {{kKVDeviceCommandArgMode, text(mode)}});
        }
        // The sample is read off the plate, and it is set after the calibration so that
        // calibrating does not depend on it.
        KVSimulatorSetOnPlate(id, false);
        QCOMPARE(KVSimulatorSetSampleLab(id, L, a, b), int(kKVSimOk));
        send(device, kKVDeviceCommandMeasure);
        Response measured;
        QTRY_VERIFY(recorder.find("Measure", measured));
        QCOMPARE(measured.code, 0);
        QVERIFY(measured.set);
        QCOMPARE(KVMeasurementSetGetCount(measured.set), size_t(1));
        KVMeasurementRef m = KVMeasurementSetGetMeasurementAtIndex(measured.set, 0);
        QCOMPARE(text(KVMeasurementGetMode(m)), std::string("Reflective"));

        KVArrayRef spaces = KVMeasurementCopyColorSpaces(m);
        QStringList spaceNames;
        for (size_t i = 0; i < KVArrayGetCount(spaces); ++i)
            spaceNames << QString::fromStdString(text(KVArrayGetValueAtIndex(spaces, i)));
        KVRelease(spaces);
        // The spaces come in this fixed order; the yxY check below relies on XYZ coming just
        // before yxY.
        QCOMPARE(spaceNames, (QStringList{"Spectral", "Lab", "XYZ", "yxY"}));
        // Each space holds one colour per condition: 4 × 3 = 12 colours for M0/M1/M2 and 4 for the
        // M3 head.
        QCOMPARE(KVMeasurementGetColorCount(m), size_t(4 * conditions.size()));

        const cmsCIELab target = {L, a, b};
        for (size_t i = 0; i < KVMeasurementGetColorCount(m); ++i) {
            KVMeasurementColorRef color = KVMeasurementGetColorAtIndex(m, i);
            const std::string space = text(KVMeasurementColorGetColorSpace(color));
            const QString condition = QString::fromStdString(text(KVMeasurementColorGetAttribute(color, kKVDeviceAttributeIllumination)));
            // Colours are grouped by space and repeat the conditions in order within each group;
            // with three conditions, index 5 is the Lab colour for M2, since 5 % 3 = 2.
            QCOMPARE(condition, conditions.at(int(i % size_t(conditions.size()))));
            const double* v = KVMeasurementColorGetValues(color);
            const size_t n = KVMeasurementColorGetValueCount(color);
            if (space == "Spectral") {
                double start = 0, end = 0, interval = 0;
                QVERIFY(KVMeasurementColorGetSpectralRange(color, &start, &end, &interval));
                QCOMPARE(start, 380.0);
                QCOMPARE(end, 730.0);
                QCOMPARE(interval, 10.0);
                // 380..730 nm at 10 nm gives the 36 samples that independentLab requires.
                QCOMPARE(n, size_t(36));
                std::vector<double> r(v, v + n);
                for (size_t k = 0; k < n; ++k)
                    QVERIFY2(r[k] > 0.0 && r[k] < 1.0, "reflectance outside (0, 1)");
                // Smooth: no sample strays far from its neighbours' mean.
                for (size_t k = 1; k + 1 < n; ++k)
                    QVERIFY2(std::fabs(r[k] - 0.5 * (r[k - 1] + r[k + 1])) < 0.06, "spectrum not smooth");
                cmsCIELab lab;
                QVERIFY(independentLab(r, &lab));
                // With weights 1, 1, 1 this is plain CIEDE2000; under 0.5 the spectrum's own
                // colour matches the requested sample.
                const double de = cmsCIE2000DeltaE(&target, &lab, 1, 1, 1);
                QVERIFY2(de < 0.5, qPrintable(QStringLiteral("dE00 %1 (%2 %3 %4)").arg(de).arg(lab.L).arg(lab.a).arg(lab.b)));
            } else if (space == "Lab") {
                QCOMPARE(n, size_t(3));
                // The reported Lab must match the requested one to within 0.05 in each component,
                // much tighter than the spectrum check.
                QVERIFY(std::fabs(v[0] - L) < 0.05 && std::fabs(v[1] - a) < 0.05 && std::fabs(v[2] - b) < 0.05);
                QCOMPARE(text(KVMeasurementColorGetAttribute(color, kKVDeviceColorAttributeIlluminant)), std::string("D50"));
            } else if (space == "XYZ") {
                QCOMPARE(n, size_t(3));
                // The instrument's XYZ is on a 0..100 scale, so it is divided by 100 for
                // LittleCMS, whose D50 white has Y 1.
                const cmsCIEXYZ xyz = {v[0] / 100.0, v[1] / 100.0, v[2] / 100.0};
                cmsCIELab lab;
                cmsXYZ2Lab(cmsD50_XYZ(), &lab, &xyz);
                QVERIFY(cmsCIE2000DeltaE(&target, &lab, 1, 1, 1) < 0.5);
            } else if (space == "yxY") {
                // y, x, Y in that order, consistent with the XYZ representation.
                KVMeasurementColorRef xyzColor = KVMeasurementGetColorAtIndex(m, i - size_t(conditions.size()));
                const double* x = KVMeasurementColorGetValues(xyzColor);
                // With X, Y, Z as x[0], x[1], x[2], y = Y / sum comes first, x = X / sum second
                // and Y itself last, each to within 1e-9.
                const double sum = x[0] + x[1] + x[2];
                QVERIFY(std::fabs(v[0] - x[1] / sum) < 1e-9);
                QVERIFY(std::fabs(v[1] - x[0] / sum) < 1e-9);
                QVERIFY(std::fabs(v[2] - x[1]) < 1e-9);
            } else {
                QFAIL("unexpected colour space");
            }
        }
        KVRelease(device);
    }

    void sampleBySpectrum()
    {
        Recorder recorder;
        int id = 0;
        KVDeviceRef device = nullptr;
        // The Pocketa reports a single M0 condition here, so the spectrum is colour 0 of the
        // measurement.
        attachCalibrated(recorder, kKVSimFamilyPocketa, kKVSimPocketaStandard, &id, &device);
        if (QTest::currentTestFailed())
            return;
        // An orange ramp given at 20 nm from 400 nm to 700 nm.
        std::vector<double> values;
        // Sixteen samples from 400 to 700 nm follow a logistic rise from about 0.05 to 0.85,
        // centred on 580 nm; at 580 nm the value is 0.05 + 0.8 / 2 = 0.45.
        for (double nm = 400; nm <= 700; nm += 20)
            values.push_back(0.05 + 0.8 / (1.0 + std::exp(-(nm - 580.0) / 15.0)));
        QCOMPARE(KVSimulatorSetSampleSpectrum(id, values.data(), values.size(), 400, 20), int(kKVSimOk));
        KVSimulatorSetOnPlate(id, false);
        send(device, kKVDeviceCommandMeasure);
        Response measured;
        QTRY_VERIFY(recorder.find("Measure", measured));
        QCOMPARE(measured.code, 0);
        KVMeasurementColorRef spectrum = KVMeasurementGetColorAtIndex(KVMeasurementSetGetMeasurementAtIndex(measured.set, 0), 0);
        const double* r = KVMeasurementColorGetValues(spectrum);
        // Output index k is 380 + 10k nm, so index 2 is 400 nm and equals the first given sample.
        QCOMPARE(r[2], values[0]);                 // 400 nm
        QCOMPARE(r[0], values[0]);                 // held below the first sample
        // Index 22 is 600 nm, the given sample values[10]; interpolating exactly at a sample point
        // reproduces it up to rounding.
        QVERIFY(std::fabs(r[22] - values[10]) < 1e-12); // 600 nm
        // Index 35 is 730 nm, past the last given sample at 700 nm, so that sample's value is
        // held.
        QCOMPARE(r[35], values.back());            // held beyond 700 nm
        QCOMPARE(text(KVMeasurementColorGetAttribute(spectrum, kKVDeviceAttributeIllumination)), std::string("M0"));
        KVRelease(device);
    }

    // An optical brightener fluoresces blue under ultraviolet light: M1 (D50's ultraviolet) shows
    // the most of it, M0 part of it, M2 and the M3 head none; M2 reads the bare sample. Choosing
    // another sample takes the brightener away.
    void brightenerShowsUnderUltraviolet_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<double>("strength");
        QTest::addColumn<bool>("newSampleAfter");
        // The rank in this list orders the fluorescence: M1 (rank 0) must read above M0 (rank 1),
        // and conditions absent from it must read the bare paper.
        QTest::addColumn<QStringList>("fluorescing"); // the conditions that read above the sample, brightest first
        QTest::addColumn<QStringList>("conditions");
        const QStringList m012 = {"M0", "M1", "M2"};
        QTest::newRow("no brightener") << int(kKVSimVireo3Standard) << 0.0 << false << QStringList() << m012;
        QTest::newRow("brightener") << int(kKVSimVireo3Standard) << 0.12 << false << QStringList{"M1", "M0"} << m012;
        QTest::newRow("strongest brightener") << int(kKVSimVireo3Plus) << 0.5 << false << QStringList{"M1", "M0"} << m012;
        QTest::newRow("brightener, M3 head") << int(kKVSimVireo3PlusM3) << 0.12 << false << QStringList() << QStringList{"M3"};
        QTest::newRow("brightener, then another sample") << int(kKVSimVireo3Standard) << 0.12 << true << QStringList() << m012;
    }

    void brightenerShowsUnderUltraviolet()
    {
        QFETCH(int, variant);
        QFETCH(double, strength);
        QFETCH(bool, newSampleAfter);
        QFETCH(QStringList, fluorescing);
        QFETCH(QStringList, conditions);
        Recorder recorder;
        int id = 0;
        KVDeviceRef device = nullptr;
        attachCalibrated(recorder, kKVSimFamilyVireo3, variant, &id, &device);
        if (QTest::currentTestFailed())
            return;
        KVSimulatorSetOnPlate(id, false);
        // A white paper whose brightener absorbs the violet.
        std::vector<double> paper;
        // The paper rises from about 0.28 at 380 nm to 0.86 at long wavelengths, with its midpoint
        // at 405 nm; at 440 nm it is about 0.848.
        for (double nm = 380; nm <= 730; nm += 10)
            paper.push_back(0.24 + 0.62 / (1.0 + std::exp(-(nm - 405.0) / 9.0)));
        QCOMPARE(KVSimulatorSetSampleSpectrum(id, paper.data(), paper.size(), 380, 10), int(kKVSimOk));
        QCOMPARE(KVSimulatorSetSampleBrightener(id, strength), int(kKVSimOk));
        // Setting the spectrum again after the brightener removes the brightener, so that row
        // expects no fluorescing conditions.
        if (newSampleAfter)
            QCOMPARE(KVSimulatorSetSampleSpectrum(id, paper.data(), paper.size(), 380, 10), int(kKVSimOk));
        send(device, kKVDeviceCommandMeasure);
        Response measured;
        QTRY_VERIFY(recorder.find("Measure", measured));
        QCOMPARE(measured.code, 0);
        KVMeasurementRef m = KVMeasurementSetGetMeasurementAtIndex(measured.set, 0);

        QMap<QString, std::vector<double>> spectra;
        QMap<QString, std::vector<double>> labs;
        for (size_t i = 0; i < KVMeasurementGetColorCount(m); ++i) {
            KVMeasurementColorRef color = KVMeasurementGetColorAtIndex(m, i);
            const std::string space = text(KVMeasurementColorGetColorSpace(color));
            const QString condition = QString::fromStdString(text(KVMeasurementColorGetAttribute(color, kKVDeviceAttributeIllumination)));
            const double* v = KVMeasurementColorGetValues(color);
            const std::vector<double> values(v, v + KVMeasurementColorGetValueCount(color));
            if (space == "Spectral")
                spectra[condition] = values;
            else if (space == "Lab")
                labs[condition] = values;
        }
        // QMap keeps its keys sorted, and M0 < M1 < M2 matches the listed order, so this compares
        // the set and the order of conditions reported.
        QCOMPARE(QStringList(spectra.keys()), conditions);
        // Above 600 nm nothing fluoresces: every condition reads the sample.
        for (const QString& c : conditions) {
            const std::vector<double>& r = spectra[c];
            QCOMPARE(r.size(), paper.size());
            // Index 22 is 600 nm; from there to 730 nm every condition must return the paper to
            // within 1e-5.
            for (size_t k = 22; k < r.size(); ++k)
                QVERIFY2(std::fabs(r[k] - paper[k]) < 1e-5, qPrintable(QStringLiteral("%1 at %2 nm").arg(c).arg(380 + 10 * k)));
            // The instrument's Lab is the spectrum's (computed independently, with linear rather
            // than Sprague interpolation, which parts on a narrow emission band).
            cmsCIELab lab;
            QVERIFY(independentLab(r, &lab));
            const cmsCIELab reported = {labs[c][0], labs[c][1], labs[c][2]};
            const double de = cmsCIE2000DeltaE(&reported, &lab, 1, 1, 1);
            QVERIFY2(de < 0.5, qPrintable(QStringLiteral("%1: dE00 %2").arg(c).arg(de)));
        }
        // From 400 nm to 480 nm the brightener's blue rises above the sample, M1 above M0; the
        // conditions without ultraviolet read the sample itself.
        for (const QString& c : conditions) {
            // indexOf gives -1 for conditions that must not fluoresce.
            const int rank = fluorescing.indexOf(c);
            // Indices 2..10 cover 400..480 nm, the band where the brightener emits.
            for (size_t k = 2; k <= 10; ++k) {
                const double above = spectra[c][k] - paper[k];
                const QString where = QStringLiteral("%1 at %2 nm: %3").arg(c).arg(380 + 10 * k).arg(above);
                if (rank < 0)
                    QVERIFY2(std::fabs(above) < 1e-12, qPrintable(where));
                else
                    QVERIFY2(above > 0, qPrintable(where));
                // M0, at rank 1, is compared with M1, the condition just before it in the list, at
                // every wavelength of the band.
                if (rank > 0)
                    QVERIFY2(spectra[fluorescing[rank - 1]][k] > spectra[c][k], qPrintable(where));
            }
        }
        // At the peak the M1 reading gains the strength given; the paper looks bluer by it.
        if (!fluorescing.isEmpty()) {
            // Index 6 is 440 nm, where M1 gains exactly the given strength: with 0.12, about 0.848
            // + 0.12 = 0.968.
            QVERIFY(std::fabs(spectra["M1"][6] - paper[6] - strength) < 1e-12);
            // Each step towards more ultraviolet must lower b* by more than 1, so M1 looks bluer
            // than M0, which looks bluer than M2.
            QVERIFY2(labs["M1"][2] < labs["M0"][2] - 1 && labs["M0"][2] < labs["M2"][2] - 1,
                     qPrintable(QStringLiteral("b* M1 %1, M0 %2, M2 %3").arg(labs["M1"][2]).arg(labs["M0"][2]).arg(labs["M2"][2])));
        }
        KVRelease(device);
    }

    void measureNeedsCalibration()
    {
        Recorder recorder;
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
        KVDeviceRef device = KVSimulatorCopyDevice(id);
        // Nothing calibrates the instrument before this measurement, so it must be refused with no
        // measurement set.
        send(device, kKVDeviceCommandMeasure);
        Response measured;
        QTRY_VERIFY(recorder.find("Measure", measured));
        QCOMPARE(measured.code, int(kKVDeviceErrorNotCalibrated));
        QVERIFY(!measured.set);
        KVRelease(device);
    }

    void buttonPress_data()
    {
        QTest::addColumn<bool>("onPlate");
        QTest::addColumn<bool>("calibratesOnButton");
        QTest::addColumn<QString>("command");
        QTest::newRow("on the plate, button calibrates") << true << true << "Calibrate";
        QTest::newRow("on the plate, button measures") << true << false << "Measure";
        // Off the plate, the button measures even though it is set to calibrate.
        QTest::newRow("off the plate") << false << true << "Measure";
    }

    void buttonPress()
    {
        QFETCH(bool, onPlate);
        QFETCH(bool, calibratesOnButton);
        QFETCH(QString, command);
        Recorder recorder;
        // This recorder must miss the responses to the button's work, as the final count shows.
        Recorder softwareOnly(false);
        int id = 0;
        KVDeviceRef device = nullptr;
        attachCalibrated(recorder, kKVSimFamilyVireo3, kKVSimVireo3Standard, &id, &device);
        if (calibratesOnButton)
            send(device, kKVDeviceCommandSetAttribute,
                 {{kKVDeviceCommandArgKey, text(kKVDeviceAttributeCalibratesOnButtonPress)}, {kKVDeviceCommandArgValue, "true"}});
        // Two responses come from the helper's calibration (Begin and final), and a SetAttribute
        // adds a single third one with no Begin.
        QTRY_COMPARE(softwareOnly.responses().size(), size_t(calibratesOnButton ? 3 : 2));
        KVSimulatorSetOnPlate(id, onPlate);
        QCOMPARE(KVSimulatorPressButton(id), int(kKVSimOk));
        // A button press adds a Begin and a final response, two in all.
        QTRY_COMPARE(recorder.responses().size(), softwareOnly.responses().size() + 2);
        const std::vector<Response> all = recorder.responses();
        const Response& begin = all[all.size() - 2];
        const Response& done = all.back();
        QCOMPARE(QString::fromStdString(done.name), command);
        QCOMPARE(QString::fromStdString(begin.name), QStringLiteral("Begin") + command);
        QCOMPARE(done.source, std::string("hardware"));
        QCOMPARE(done.code, 0);
        QCOMPARE(begin.receipt, done.receipt);
        // Waiting until no work is left ensures nothing late arrives before the two recorders'
        // counts are compared.
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
        QCOMPARE(softwareOnly.responses().size(), all.size() - 2); // button work is not theirs
        KVRelease(device);
    }

    void headChange()
    {
        Recorder recorder;
        int id = 0;
        KVDeviceRef device = nullptr;
        attachCalibrated(recorder, kKVSimFamilyVireo3, kKVSimVireo3Plus, &id, &device);
        // The calibration must have settled before its change bits are cleared, or its change
        // could be counted as the head change's.
        QTRY_COMPARE(KVDeviceGetCalibrationStatus(device), 1);
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
        KVDeviceGetChanges(device);
        const size_t before = recorder.events().size();

        QCOMPARE(KVSimulatorChangeHead(id, kKVSimHeadM3), int(kKVSimOk));
        // Exactly one Changed event announces the head change, and it carries the attribute, mode
        // and calibration changes together.
        QTRY_COMPARE(recorder.events().size(), before + 1);
        QCOMPARE(recorder.events().back().event, int(kKVDeviceEventChanged));
        const unsigned changes = KVDeviceGetChanges(device);
        QVERIFY(changes & kKVDeviceChangeAttributes);
        QVERIFY(changes & kKVDeviceChangeModes);
        QVERIFY(changes & kKVDeviceChangeCalibrationStatus);
        QCOMPARE(attribute(device, kKVDeviceVireoAttributeHeadSensorKey), std::string("M3;Attached"));
        QCOMPARE(attribute(device, kKVDeviceAttributeIllumination), std::string("M3"));
        QVERIFY(hasMode(device, kKVDeviceModeSpotM3Reflectance));
        // A new head makes the instrument uncalibrated again.
        QCOMPARE(KVDeviceGetCalibrationStatus(device), 0);

        QCOMPARE(KVSimulatorChangeHead(id, kKVSimHeadAmbient), int(kKVSimOk));
        // Retried, because the ambient head's attributes arrive asynchronously.
        QTRY_COMPARE(attribute(device, kKVDeviceAttributeSensorPosition), std::string("Ambient"));
        QVERIFY(!hasMode(device, kKVDeviceModeSpotM3Reflectance));
        QVERIFY(hasMode(device, kKVDeviceModeSpotAmbientLight));
        KVRelease(device);
    }

    void commandAnswers_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("code");
        QTest::newRow("known mode") << int(kKVSimFamilyVireo3) << "SetMode" << "Mode" << "ScanningReflectance" << int(kKVDeviceErrorNone);
        // Variant 0 of Vireo 3 does not offer the M3 reflectance mode, so the mode is refused.
        QTest::newRow("unknown mode") << int(kKVSimFamilyVireo3) << "SetMode" << "Mode" << "SpotM3Reflectance" << int(kKVDeviceErrorUnsupportedMode);
        QTest::newRow("mode missing") << int(kKVSimFamilyVireo3) << "SetMode" << "" << "" << int(kKVDeviceErrorBadArgument);
        // The only argument is named "value", so SetAttribute is refused for lack of a key.
        QTest::newRow("attribute without key") << int(kKVSimFamilyVireo3) << "SetAttribute" << "value" << "true" << int(kKVDeviceErrorBadArgument);
        QTest::newRow("clear calibration") << int(kKVSimFamilyVireo3) << "ClearCalibration" << "" << "" << int(kKVDeviceErrorNone);
        QTest::newRow("lamp restore") << int(kKVSimFamilyVireo3) << "LampRestore" << "" << "" << int(kKVDeviceErrorNone);
        QTest::newRow("unknown command") << int(kKVSimFamilyVireo3) << "Polish" << "" << "" << int(kKVDeviceErrorUnknownCommand);
        // Chart readers.
        QTest::newRow("table: firmware") << int(kKVSimFamilyTabula) << "GetOption" << "key" << "TABULA_FirmwareVersion"
                                         << int(kKVDeviceErrorNone);
        // The same firmware option that a Tabula answers is refused by a Tabula 3.
        QTest::newRow("table: other option") << int(kKVSimFamilyTabula3) << "GetOption" << "key"
                                             << "TABULA_FirmwareVersion" << int(kKVDeviceErrorBadArgument);
        QTest::newRow("table: position without y") << int(kKVSimFamilyTabula) << "SetDevicePosition" << "x" << "20"
                                                   << int(kKVDeviceErrorBadArgument);
        QTest::newRow("table: scan uncalibrated") << int(kKVSimFamilyTabula) << "Measure" << "ChartNumberOfRows" << "3"
                                                  << int(kKVDeviceErrorNotCalibrated);
        QTest::newRow("table: no prescan") << int(kKVSimFamilyTabula) << "Prescan" << "" << "" << int(kKVDeviceErrorUnknownCommand);
        QTest::newRow("reader: prescan without chart") << int(kKVSimFamilyStrator) << "Prescan" << "" << ""
                                                       << int(kKVDeviceErrorNoChart);
        QTest::newRow("reader: measure without chart") << int(kKVSimFamilyStrator) << "Measure" << "" << ""
                                                       << int(kKVDeviceErrorNoChart);
        QTest::newRow("reader: no head to move") << int(kKVSimFamilyStrator) << "SetDevicePosition" << "x" << "1"
                                                 << int(kKVDeviceErrorUnknownCommand);
    }

    void commandAnswers()
    {
        QFETCH(int, family);
        QFETCH(QString, command);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, code);
        Recorder recorder;
        // Every row uses variant 0 of its family.
        const int id = KVSimulatorAttach(family, 0);
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
        KVDeviceRef device = KVSimulatorCopyDevice(id);
        KVStringRef name = KVConstStringCreateWithCString(qPrintable(command));
        KVStringRef keyRef = KVConstStringCreateWithCString(qPrintable(key));
        std::vector<std::pair<KVStringRef, std::string>> args;
        if (!key.isEmpty())
            args.push_back({keyRef, value.toStdString()});
        send(device, name, args);
        // The library strings are released once send has returned.
        KVRelease(name);
        KVRelease(keyRef);
        Response done;
        QTRY_VERIFY(recorder.find(command.toStdString(), done));
        QCOMPARE(done.code, code);
        // A successful SetMode shows at once in the device's current mode.
        if (command == "SetMode" && code == 0)
            QCOMPARE(QString::fromStdString(text(KVDeviceGetMode(device))), value);
        KVRelease(device);
    }

    void setAttributeStoresTheValue()
    {
        Recorder recorder;
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
        KVDeviceRef device = KVSimulatorCopyDevice(id);
        // The dictionary is read before the change to check that it is not altered in place.
        KVDictionaryRef before = KVDeviceGetAttributes(device);
        send(device, kKVDeviceCommandSetAttribute,
             {{kKVDeviceCommandArgKey, "K46823E"}, {kKVDeviceCommandArgValue, "true"}});
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventChanged));
        KVStringRef key = KVConstStringCreateWithCString("K46823E");
        QCOMPARE(attribute(device, key), std::string("true"));
        KVRelease(key);
        // The dictionary read before the change is still valid and unchanged.
        QCOMPARE(KVDictionaryGetCount(before) + 1, KVDictionaryGetCount(KVDeviceGetAttributes(device)));
        QVERIFY(KVDeviceGetChanges(device) & kKVDeviceChangeAttributes);
        KVRelease(device);
    }

    void injectedErrorAndLaunchError()
    {
        Recorder recorder;
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
        KVDeviceRef device = KVSimulatorCopyDevice(id);
        KVSimulatorSetOnPlate(id, true);
        // The injected error applies to one Measure only; the calibration and the second
        // measurement are not affected.
        QCOMPARE(KVSimulatorInjectError(id, "Measure", kKVDeviceErrorMeasureAgain), int(kKVSimOk));
        send(device, kKVDeviceCommandCalibrate);
        send(device, kKVDeviceCommandMeasure);
        send(device, kKVDeviceCommandMeasure);
        // Every command answers with Begin and final, so three commands give six responses, whose
        // odd indices are the final answers in sending order.
        QTRY_COMPARE(recorder.responseNames().size(), size_t(6));
        const std::vector<Response> all = recorder.responses();
        QCOMPARE(all[1].code, 0);                                     // the calibration is untouched
        QCOMPARE(all[3].code, int(kKVDeviceErrorMeasureAgain));       // the first measurement fails
        QCOMPARE(all[5].code, 0);                                     // the next one works

        QCOMPARE(KVSimulatorSetLaunchError(id, 62), int(kKVSimOk));
        // Retried, because the launch error reaches the device attribute asynchronously, as the
        // number that was set.
        QTRY_COMPARE(KVNumberGetInteger(static_cast<KVNumberRef>(KVDeviceGetAttributeForKey(device, kKVDeviceLastLaunchErrorCode))), 62L);
        KVRelease(device);
    }

    void faults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("code");
        QTest::newRow("fails") << int(kKVSimFaultFail) << int(kKVDeviceErrorHardware);
        QTest::newRow("vanishes") << int(kKVSimFaultVanish) << int(kKVDeviceErrorNotConnected);
    }

    void faults()
    {
        QFETCH(int, fault);
        QFETCH(int, code);
        Recorder recorder;
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
        KVDeviceRef device = KVSimulatorCopyDevice(id);
        KVSimulatorSetOnPlate(id, true);
        // The fault is armed on Calibrate, so the SetMode sent after it shows whether the
        // instrument survives.
        KVSimulatorArmFault(id, fault, "Calibrate", 0);
        send(device, kKVDeviceCommandCalibrate);
        send(device, kKVDeviceCommandSetMode, {{kKVDeviceCommandArgMode, "SpotReflectance"}});
        // Three responses: the calibration's Begin and final, then SetMode, which has no Begin.
        QTRY_COMPARE(recorder.responseNames().size(), size_t(3));
        const std::vector<Response> all = recorder.responses();
        QCOMPARE(all[0].name, std::string("BeginCalibrate"));
        QCOMPARE(all[1].name, std::string("Calibrate"));
        QCOMPARE(all[1].code, code);
        // After a plain failure the instrument still answers, while after vanishing every later
        // command fails as not connected.
        QCOMPARE(all[2].code, fault == kKVSimFaultVanish ? int(kKVDeviceErrorNotConnected) : 0);
        QCOMPARE(KVDeviceGetCalibrationStatus(device), 0);
        const bool gone = fault == kKVSimFaultVanish;
        QCOMPARE(recorder.hasEvent(kKVDeviceEventDetached), gone);
        // A vanished device can no longer be found by its path, yet the test's own reference can
        // still be queried.
        QCOMPARE(!KVDeviceCenterGetDeviceByPath(KVDeviceCenterGetDistributedCenter(), KVDeviceGetPath(device)), gone);
        QCOMPARE(KVDeviceIsConnected(device), !gone);
        KVRelease(device);
    }

    void cancelMeasure()
    {
        Recorder recorder;
        int id = 0;
        KVDeviceRef device = nullptr;
        attachCalibrated(recorder, kKVSimFamilyVireo3, kKVSimVireo3Standard, &id, &device);
        // Four times slower than a real instrument, the measurement is surely still running
        // when the cancel arrives (2.8 s between its start and its end), however slow the build.
        KVSimulatorSetTimeScale(4.0);
        send(device, kKVDeviceCommandMeasure);
        Response begun;
        QTRY_VERIFY(recorder.find("BeginMeasure", begun));
        send(device, kKVDeviceCommandCancelMeasure);
        // The fast scale is restored only after the cancel has been sent, so the rest of the work
        // finishes quickly.
        KVSimulatorSetTimeScale(0.02);
        Response measured, cancelled;
        QTRY_VERIFY(recorder.find("CancelMeasure", cancelled));
        QVERIFY(recorder.find("Measure", measured));
        QCOMPARE(measured.code, int(kKVDeviceErrorCancelled));
        QCOMPARE(cancelled.code, 0);
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
        // Five responses: the helper's two, BeginMeasure, the cancelled Measure and CancelMeasure;
        // no further Measure completes.
        QCOMPARE(recorder.responses().size(), size_t(5)); // the cancelled measurement never finishes
        KVRelease(device);
    }

    void detachFailsPendingCommands()
    {
        Recorder recorder;
        const int id = KVSimulatorAttach(kKVSimFamilyVireoGen2, kKVSimVireoGen2RevisionEUVCut);
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
        KVDeviceRef device = KVSimulatorCopyDevice(id);
        // Slowed down tenfold, so that unplugging (0.1 s) surely comes before the first command
        // has even begun (0.6 s), however slow the build.
        KVSimulatorSetTimeScale(10.0);
        send(device, kKVDeviceCommandClearCalibration);
        send(device, kKVDeviceCommandSetMode, {{kKVDeviceCommandArgMode, "SpotEmission"}});
        QCOMPARE(KVSimulatorDetach(id), int(kKVSimOk));
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventDetached));
        // The scale is restored only after the detach is seen, so both queued commands are still
        // pending when the instrument goes away.
        KVSimulatorSetTimeScale(0.02);
        // Both queued commands answer, and both fail as not connected.
        QTRY_COMPARE(recorder.responses().size(), size_t(2));
        for (const Response& r : recorder.responses())
            QCOMPARE(r.code, int(kKVDeviceErrorNotConnected));
        // Commands sent afterwards fail the same way.
        send(device, kKVDeviceCommandMeasure);
        QTRY_COMPARE(recorder.responses().size(), size_t(3));
        QCOMPARE(recorder.responses().back().code, int(kKVDeviceErrorNotConnected));
        QVERIFY(!KVDeviceIsConnected(device));
        KVRelease(device);
    }

    void registeringAnnouncesPresentDevicesAndUnregisteringStops()
    {
        // The instrument is attached before any recorder exists, so each recorder learns of it
        // only on registering.
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        {
            Recorder first;
            QTRY_VERIFY(first.hasEvent(kKVDeviceEventAttached));
        }
        Recorder late;
        QTRY_VERIFY(late.hasEvent(kKVDeviceEventAttached));
        // After stop, neither the plate change nor the detach reaches this recorder, so it keeps
        // only the attach.
        late.stop();
        KVSimulatorSetOnPlate(id, true);
        KVSimulatorDetach(id);
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
        QCOMPARE(late.events().size(), size_t(1));
    }

    void emissionAndAmbientModes()
    {
        Recorder recorder;
        const int id = KVSimulatorAttach(kKVSimFamilyVireoGen2, kKVSimVireoGen2RevisionD);
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
        KVDeviceRef device = KVSimulatorCopyDevice(id);
        // No calibration is sent, yet the ambient measurement succeeds, unlike the reflective one
        // in measureNeedsCalibration.
        send(device, kKVDeviceCommandSetMode, {{kKVDeviceCommandArgMode, "SpotAmbientLight"}});
        send(device, kKVDeviceCommandMeasure);
        Response measured;
        QTRY_VERIFY(recorder.find("Measure", measured));
        QCOMPARE(measured.code, 0);
        KVMeasurementRef m = KVMeasurementSetGetMeasurementAtIndex(measured.set, 0);
        QCOMPARE(text(KVMeasurementGetMode(m)), std::string("Ambient"));
        // Lux is the last colour of an ambient measurement, and it must be positive.
        KVMeasurementColorRef lux = KVMeasurementGetColorAtIndex(m, KVMeasurementGetColorCount(m) - 1);
        QCOMPARE(text(KVMeasurementColorGetColorSpace(lux)), std::string("LUX"));
        QVERIFY(KVMeasurementColorGetValues(lux)[0] > 0);
        KVRelease(device);
    }

    void objectsAreReleased()
    {
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
        // Objects are counted only once all earlier work has ended, so leftovers from earlier
        // tests do not skew the difference.
        const long before = KVSimulatorLiveObjectCount();
        {
            Recorder recorder;
            int id = 0;
            KVDeviceRef device = nullptr;
            attachCalibrated(recorder, kKVSimFamilyVireo3, kKVSimVireo3Standard, &id, &device);
            send(device, kKVDeviceCommandMeasure);
            // Four responses: Begin and final for the calibration and for the measurement.
            QTRY_COMPARE(recorder.responses().size(), size_t(4));
            KVRelease(device);
        }
        KVSimulatorDetachAll();
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
        // What remains is the detached device the centre keeps for references it handed out.
        const long remaining = KVSimulatorLiveObjectCount() - before;
        // At least one object must remain (the detached device), and fewer than 120 in all, so a
        // leak of this test's objects shows up as a large count.
        QVERIFY2(remaining > 0 && remaining < 120, qPrintable(QString::number(remaining)));
    }
};

// The tests need an event loop for QTRY but no GUI, and the moc include is required because this
// .cpp file defines a Q_OBJECT class.
QTEST_GUILESS_MAIN(TestKVSimulator)
#include "tst_kvsimulator.moc"
