// Instruments behind a spotread program, seen through the device library's C interface: a fake
// spotread of ours (tests/fakespotread) holds spotread's dialogue and fails on request. The
// instrument arrives as a device with the name and serial number spotread reports, calibrates and
// measures on command (the spectra are the fake's, on the library's wavelengths), answers its
// own switch as hardware, and every failure ends in the library's error and never in a wait
// without end. Where Argyll's spotread is installed, its "no instrument" path is followed too.

#include "LibraryRecorder.h"

#include <KelvraDeviceSpotread.h>

#include <QStandardPaths>
#include <QtTest>

#include <cmath>

using namespace support;

namespace {

// Path of the fake spotread program, fixed at build time.
const char* const kFake = KV_FAKE_SPOTREAD;

// The library's log lines.
class LogCapture
{
public:
    // The mutex keeps take and all from touching the list at once, so lines logged while a test
    // reads are never seen half-added.
    LogCapture() { KVLogSetHandler(&LogCapture::take, this); }
    ~LogCapture() { KVLogSetHandler(nullptr, nullptr); }
    // Lines are joined with no separator because each line carries its own newline. Searches can
    // therefore span a line end, as in "reading:\n".
    QString all()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines.join(QString());
    }

private:
    static void take(void* context, int, const char* line)
    {
        auto* self = static_cast<LogCapture*>(context);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_lines << QString::fromUtf8(line);
    }
    std::mutex m_mutex;
    QStringList m_lines;
};

// The result code is ignored, so for an unknown id callers get whatever the call leaves in a
// zeroed struct.
KVSpotreadInfo infoOf(int id)
{
    KVSpotreadInfo info{};
    KVSpotreadGetInstrumentInfo(id, &info);
    return info;
}

// The centre's device at `path` (counted), or null.
KVDeviceRef deviceAt(const std::string& path)
{
    // The centre's lookup gives no count, so the device is retained here for the caller.
    // KVRetain(nullptr) returns null, so a missing device comes back as null.
    KVStringRef p = KVConstStringCreateWithCString(path.c_str());
    KVDeviceRef device = KVDeviceCenterGetDeviceByPath(KVDeviceCenterGetDistributedCenter(), p);
    KVRelease(p);
    return static_cast<KVDeviceRef>(KVRetain(device));
}

size_t devicesInTheCentre()
{
    // A null name lists every device. The copied array is counted and is released once it has been
    // measured.
    KVArrayRef all = KVDeviceCenterCopyDevicesWithName(KVDeviceCenterGetDistributedCenter(), nullptr);
    const size_t count = KVArrayGetCount(all);
    KVRelease(all);
    return count;
}

// The values of the measurement's colour of that space.
std::vector<double> valuesOf(KVMeasurementSetRef set, KVStringRef space)
{
    // Only the set's first measurement is read, and the first colour whose space equals the one
    // asked for. An empty vector means that space is absent.
    KVMeasurementRef m = KVMeasurementSetGetMeasurementAtIndex(set, 0);
    for (size_t i = 0; i < KVMeasurementGetColorCount(m); ++i) {
        KVMeasurementColorRef c = KVMeasurementGetColorAtIndex(m, i);
        if (KVEqual(KVMeasurementColorGetColorSpace(c), space)) {
            const double* v = KVMeasurementColorGetValues(c);
            return std::vector<double>(v, v + KVMeasurementColorGetValueCount(c));
        }
    }
    return {};
}

// The fake's light blue and saturated red (readings.txt), as reflectance factors.
double lightBlue(double nm)
{
    // A bell curve centred on 470 nm with width 45 nm on a floor of 0.30. At 470 nm it gives 0.30
    // + 0.45 = 0.75; at 515 nm, one width away, it gives about 0.57.
    const double x = (nm - 470.0) / 45.0;
    return 0.30 + 0.45 * std::exp(-0.5 * x * x);
}

double saturatedRed(double nm)
{
    // A logistic step from 0.04 up towards 0.86 centred on 600 nm. At 600 nm it gives 0.04 + 0.41
    // = 0.45.
    return 0.04 + 0.82 / (1.0 + std::exp(-(nm - 600.0) / 12.0));
}

} // namespace

class TestSpotreadInstruments : public QObject
{
    Q_OBJECT

    // Starts the fake with `faults` and waits for its device; returns the instrument's id, the
    // device (counted) in *device.
    static int attach(Recorder& recorder, const QByteArray& faults, KVDeviceRef* device)
    {
        // The fake reads its faults from the environment when it starts, so the variable must be
        // set before KVSpotreadAttach. cleanup unsets it.
        qputenv("FAKE_SPOTREAD_FAULTS", faults);
        const int id = KVSpotreadAttach(kFake, 1);
        // QVERIFY and QTRY return from the enclosing function, and that only compiles in a
        // function returning void, so the lambda lets the helper still return an int. On failure,
        // *device can stay null.
        [&] {
            QVERIFY(id > 0);
            QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventAttached));
            *device = deviceAt(recorder.events().front().path);
            QVERIFY(*device);
        }();
        return id;
    }

    // Sends the command and waits for its answer; returns its code.
    static int answer(Recorder& recorder, KVDeviceRef device, KVStringRef command,
                      const std::vector<std::pair<KVStringRef, std::string>>& arguments = {})
    {
        const std::string name = text(command);
        // The codes already recorded under the name are counted before sending, so an earlier
        // answer to the same command is not taken as this one's. The wait ends at exactly one more
        // code.
        const size_t before = recorder.codes(name).size();
        send(device, command, arguments);
        // Stays -1 if no answer arrives within the wait.
        int code = -1;
        [&] {
            QTRY_COMPARE(recorder.codes(name).size(), before + 1);
            code = recorder.codes(name).back();
        }();
        return code;
    }

private slots:
    void initTestCase()
    {
        // The readings file and a 10 ms delay in the fake's replies hold for every test.
        qputenv("FAKE_SPOTREAD_READINGS", KV_FAKE_SPOTREAD_READINGS);
        qputenv("FAKE_SPOTREAD_DELAY_MS", "10");
    }

    // Resets the limits to 10 and 10, because some tests lower them. The log texts in failures
    // show the limits counted in seconds.
    void init() { KVSpotreadSetTimeLimits(10, 10); }

    void cleanup()
    {
        // Devices leave the centre after detaching without the test waiting for them, hence the
        // QTRY. Each test must leave no instrument listed.
        KVSpotreadDetachAll();
        QCOMPARE(KVSpotreadListInstruments(nullptr, 0), 0);
        QTRY_COMPARE(devicesInTheCentre(), size_t(0));
        qunsetenv("FAKE_SPOTREAD_FAULTS");
    }

    void arrival_data()
    {
        QTest::addColumn<QByteArray>("faults");
        QTest::addColumn<int>("calibrated");
        QTest::newRow("to be calibrated") << QByteArray() << 0;
        // With the "calibrated" fault, the fake reports a calibration kept from earlier, so the
        // device arrives with status 1.
        QTest::newRow("calibration kept from before") << QByteArray("calibrated") << 1;
    }

    // A handheld of the Vireo 3 family with the name and serial number spotread reported.
    void arrival()
    {
        QFETCH(QByteArray, faults);
        QFETCH(int, calibrated);
        Recorder recorder;
        KVDeviceRef device = nullptr;
        const int id = attach(recorder, faults, &device);
        QVERIFY(device);
        // The arrival event is delivered on the library's worker thread, not on the test's thread.
        QVERIFY(recorder.events().front().onWorkerThread);
        QCOMPARE(text(KVDeviceGetName(device)), std::string("Vireo3"));
        QCOMPARE(text(KVDeviceGetSerialNumber(device)), std::string("5012345"));
        QCOMPARE(attribute(device, kKVDeviceAttributeProductName), std::string("Fake Spectro"));
        QCOMPARE(attribute(device, kKVDeviceVireoDeviceTypeKey), std::string("Spotread"));
        QCOMPARE(text(KVDeviceGetMode(device)), std::string("SpotReflectance"));
        QVERIFY(KVDeviceIsConnected(device) && KVDeviceIsAvailable(device) && KVDeviceIsEnabled(device));
        // The device's calibration status and the instrument info's calibrated flag agree in both
        // rows.
        QCOMPARE(KVDeviceGetCalibrationStatus(device), calibrated);
        const KVSpotreadInfo info = infoOf(id);
        QCOMPARE(info.state, int(kKVSpotreadReady));
        QCOMPARE(info.calibrated, calibrated);
        QCOMPARE(QString::fromUtf8(info.name), QStringLiteral("Fake Spectro"));
        QCOMPARE(QString::fromUtf8(info.serial), QStringLiteral("5012345"));
        QCOMPARE(info.port, 1);
        KVRelease(device);
    }

    // Calibrated on command, then three readings: the fake's light blue and red in 10 nm steps and
    // the blue again in 3.333 nm steps, each on the library's wavelengths with spotread's XYZ and Lab.
    void calibrateAndMeasure()
    {
        Recorder recorder;
        KVDeviceRef device = nullptr;
        attach(recorder, QByteArray(), &device);
        QCOMPARE(answer(recorder, device, kKVDeviceCommandCalibrate), 0);
        // A Calibrate command is answered with a BeginCalibrate code before the Calibrate code.
        QCOMPARE(recorder.codes("BeginCalibrate"), std::vector<int>{0});
        QCOMPARE(KVDeviceGetCalibrationStatus(device), 1);

        std::vector<std::vector<double>> spectra;
        for (int reading = 0; reading < 3; ++reading) {
            QCOMPARE(answer(recorder, device, kKVDeviceCommandMeasure), 0);
            Response measured;
            // The loop keeps overwriting, so measured ends as the latest Measure response, the one
            // for this reading.
            for (const Response& r : recorder.responses())
                if (r.name == "Measure")
                    measured = r;
            // A reading started by command has an empty source; one started by the switch has
            // "hardware".
            QCOMPARE(measured.source, std::string());
            spectra.push_back(valuesOf(measured.set, kKVDeviceColorSpaceSpectral));
            // 36 values: 380 nm to 730 nm in 10 nm steps (380 + 10 × 35 = 730).
            QCOMPARE(spectra.back().size(), size_t(36));
            const std::vector<double> lab = valuesOf(measured.set, kKVDeviceColorSpaceLab);
            const std::vector<double> xyz = valuesOf(measured.set, kKVDeviceColorSpaceXYZ);
            // Reading 1 is the red; readings 0 and 2 are the blue and give the same Lab and XYZ.
            QCOMPARE(lab, (reading == 1 ? std::vector<double>{52.1189, 64.5429, 48.9073}
                                        : std::vector<double>{70.2296, -10.5415, -27.7119}));
            QCOMPARE(xyz[1], reading == 1 ? 20.2502 : 41.0766);
        }
        QCOMPARE(recorder.codes("BeginMeasure"), (std::vector<int>{0, 0, 0}));
        // The third reading arrives in 3.333 nm steps yet matches the curves on the 10 nm grid to
        // within 1e-6, so the library resamples it onto its own wavelengths.
        for (int i = 0; i < 36; ++i) {
            const double nm = 380.0 + 10.0 * i;
            QVERIFY(std::fabs(spectra[0][size_t(i)] - lightBlue(nm)) < 1e-6);
            QVERIFY(std::fabs(spectra[1][size_t(i)] - saturatedRed(nm)) < 1e-6);
            QVERIFY(std::fabs(spectra[2][size_t(i)] - lightBlue(nm)) < 1e-6);
        }
        KVRelease(device);
    }

    void readingByTheSwitch_data()
    {
        QTest::addColumn<bool>("pressed"); // by KVSpotreadPressButton, else by the instrument itself
        QTest::newRow("the instrument's switch") << false;
        QTest::newRow("as if by the switch") << true;
    }

    // A reading with the instrument's switch (or as if) comes as the hardware's.
    void readingByTheSwitch()
    {
        QFETCH(bool, pressed);
        Recorder recorder;
        KVDeviceRef device = nullptr;
        // With "switch-reading", the fake takes a reading without any command; in the pressed row,
        // KVSpotreadPressButton triggers one instead. Both rows start calibrated, so the reading
        // can proceed.
        const int id = attach(recorder, pressed ? "calibrated" : "calibrated,switch-reading", &device);
        if (pressed)
            QCOMPARE(KVSpotreadPressButton(id), int(kKVSpotreadOk));
        QTRY_COMPARE(recorder.codes("Measure"), std::vector<int>{0});
        Response begin, measured;
        QVERIFY(recorder.find("BeginMeasure", begin) && recorder.find("Measure", measured));
        QCOMPARE(begin.source, std::string("hardware"));
        QCOMPARE(measured.source, std::string("hardware"));
        QCOMPARE(valuesOf(measured.set, kKVDeviceColorSpaceSpectral).size(), size_t(36));
        // An id that was never attached is refused with the unknown-instrument error.
        QCOMPARE(KVSpotreadPressButton(id + 100), int(kKVSpotreadErrorUnknown));
        KVRelease(device);
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("faults");
        QTest::addColumn<bool>("calibrateFirst");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("calibratedAfter"); // -1: the program has ended
        QTest::newRow("calibration fails") << QByteArray("calibration-fails") << false << "Calibrate"
                                           << int(kKVDeviceErrorNotOnPlate) << 0;
        QTest::newRow("reading needs a calibration") << QByteArray("needs-calibration") << true << "Measure"
                                                     << int(kKVDeviceErrorNotCalibrated) << 0;
        QTest::newRow("misread") << QByteArray("misread") << true << "Measure" << int(kKVDeviceErrorMeasureAgain) << 1;
        QTest::newRow("communication failure") << QByteArray("comms-failure") << true << "Measure"
                                               << int(kKVDeviceErrorHardware) << 1;
        QTest::newRow("program dies while reading") << QByteArray("die-reading") << true << "Measure"
                                                    << int(kKVDeviceErrorNotConnected) << -1;
        QTest::newRow("no answer to a reading") << QByteArray("silent-reading") << true << "Measure"
                                                << int(kKVDeviceErrorTimedOut) << -1;
    }

    // Each failure in a command's answer; the instrument recovers where spotread goes on, and
    // where the program ended the device leaves and the log says what spotread printed last.
    void failures()
    {
        QFETCH(QByteArray, faults);
        QFETCH(bool, calibrateFirst);
        QFETCH(QString, command);
        QFETCH(int, code);
        QFETCH(int, calibratedAfter);
        // A 1 s answer limit makes the silent-reading row end quickly, and the log then says
        // "within 1 s".
        KVSpotreadSetTimeLimits(10, 1);
        LogCapture log;
        Recorder recorder;
        KVDeviceRef device = nullptr;
        const int id = attach(recorder, faults, &device);
        if (calibrateFirst)
            QCOMPARE(answer(recorder, device, kKVDeviceCommandCalibrate), 0);
        // Only Measure and Calibrate appear in the rows; any other text falls to Calibrate.
        KVStringRef name = command == QLatin1String("Measure") ? kKVDeviceCommandMeasure : kKVDeviceCommandCalibrate;
        QCOMPARE(answer(recorder, device, name), code);

        // In the rows where the program ended, the device leaves and the info keeps the error: a
        // time-out as itself, and every other ending as not connected.
        if (calibratedAfter < 0) {
            QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventDetached));
            const KVSpotreadInfo info = infoOf(id);
            QCOMPARE(info.state, int(kKVSpotreadEnded));
            QCOMPARE(info.error, code == kKVDeviceErrorTimedOut ? code : int(kKVDeviceErrorNotConnected));
            QVERIFY2(log.all().contains(QStringLiteral("spotread printed last: ")), qPrintable(log.all()));
            if (code == kKVDeviceErrorTimedOut)
                QVERIFY2(log.all().contains(QStringLiteral("no answer within 1 s; spotread printed last: ")) &&
                             log.all().contains(QStringLiteral("any other key to take a reading:\n")),
                         qPrintable(log.all()));
            // After the end, a command is answered at once with not connected rather than left
            // waiting.
            QCOMPARE(answer(recorder, device, kKVDeviceCommandMeasure), int(kKVDeviceErrorNotConnected));
        } else {
            // QTRY because the status may change after the failure's answer has been recorded.
            QTRY_COMPARE(KVDeviceGetCalibrationStatus(device), calibratedAfter);
            QVERIFY2(log.all().contains(QStringLiteral("failed (error %1)").arg(code)), qPrintable(log.all()));
            if (calibratedAfter == 0) {
                // Nothing is read before the calibration spotread waits for.
                QCOMPARE(answer(recorder, device, kKVDeviceCommandMeasure), int(kKVDeviceErrorNotCalibrated));
                // After the calibration, the same device reads normally, which the measure below
                // checks in every recovering row.
                QCOMPARE(answer(recorder, device, kKVDeviceCommandCalibrate), 0);
            }
            QCOMPARE(answer(recorder, device, kKVDeviceCommandMeasure), 0);
            // A recovered instrument is back in the ready state.
            QCOMPARE(infoOf(id).state, int(kKVSpotreadReady));
        }
        KVRelease(device);
    }

    void startFailures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("port");
        QTest::addColumn<QByteArray>("faults");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("logged");
        // The logged text ends with the system's error text for a failed start.
        QTest::newRow("program missing") << "/nonexistent/spotread" << 1 << QByteArray() << int(kKVDeviceErrorProgramMissing)
                                         << "cannot start \"/nonexistent/spotread\": No such file or directory";
        // The fake plays spotread finding nothing at port 2, and that last printed line is logged.
        QTest::newRow("no instrument at the port") << QString::fromUtf8(kFake) << 2 << QByteArray()
                                                   << int(kKVDeviceErrorNoInstrument)
                                                   << "printed last: spotread: Error - No instrument at port 2";
        QTest::newRow("no instrument answers in time") << QString::fromUtf8(kFake) << 1 << QByteArray("silent-start")
                                                       << int(kKVDeviceErrorTimedOut)
                                                       << "no instrument answered within 1 s; spotread printed last: nothing";
        // "false" is found through PATH and exits with status 1 before any instrument answers,
        // which counts as not connected.
        QTest::newRow("program ends at once, found in PATH") << "false" << 1 << QByteArray()
                                                             << int(kKVDeviceErrorNotConnected) << "exit status 1";
    }

    // Before any instrument answers: no device ever arrives, and the end comes within the limit.
    void startFailures()
    {
        QFETCH(QString, program);
        QFETCH(int, port);
        QFETCH(QByteArray, faults);
        QFETCH(int, error);
        QFETCH(QString, logged);
        // With 1 s limits, every row ends well inside the 5000 ms wait below.
        KVSpotreadSetTimeLimits(1, 1);
        qputenv("FAKE_SPOTREAD_FAULTS", faults);
        LogCapture log;
        Recorder recorder;
        const int id = KVSpotreadAttach(program.toUtf8().constData(), port);
        QVERIFY(id > 0);
        QTRY_COMPARE_WITH_TIMEOUT(infoOf(id).state, int(kKVSpotreadEnded), 5000);
        QCOMPARE(infoOf(id).error, error);
        QVERIFY2(log.all().contains(logged), qPrintable(log.all()));
        QVERIFY(recorder.events().empty());
        QCOMPARE(KVSpotreadListInstruments(nullptr, 0), 1); // listed with its error until detached
        // After detaching, the id is unknown to both the info call and a second detach, so
        // detaching twice is refused rather than repeated.
        QCOMPARE(KVSpotreadDetach(id), int(kKVSpotreadOk));
        KVSpotreadInfo gone{};
        QCOMPARE(KVSpotreadGetInstrumentInfo(id, &gone), int(kKVSpotreadErrorUnknown));
        QCOMPARE(KVSpotreadDetach(id), int(kKVSpotreadErrorUnknown));
    }

    void badArguments()
    {
        // A null or empty program or port 0 is refused before anything starts, and nothing is
        // listed.
        QCOMPARE(KVSpotreadAttach(nullptr, 1), int(kKVSpotreadErrorBadArgument));
        QCOMPARE(KVSpotreadAttach("", 1), int(kKVSpotreadErrorBadArgument));
        QCOMPARE(KVSpotreadAttach(kFake, 0), int(kKVSpotreadErrorBadArgument));
        QCOMPARE(KVSpotreadListInstruments(nullptr, 0), 0);
    }

    void detach_data()
    {
        QTest::addColumn<QByteArray>("faults");
        QTest::newRow("waiting for a key") << QByteArray("calibrated");
        QTest::newRow("in a reading that does not end") << QByteArray("calibrated,silent-reading");
    }

    // Detached, the program ends (asked to, or killed) and its device leaves; a reading under way
    // fails.
    void detach()
    {
        QFETCH(QByteArray, faults);
        Recorder recorder;
        KVDeviceRef device = nullptr;
        const int id = attach(recorder, faults, &device);
        // Only the silent-reading row sends a Measure, and it waits for BeginMeasure so that the
        // detach strikes a reading already under way.
        const bool reading = faults.contains("silent-reading");
        if (reading) {
            send(device, kKVDeviceCommandMeasure);
            QTRY_COMPARE(recorder.codes("BeginMeasure"), std::vector<int>{0});
        }
        QCOMPARE(KVSpotreadDetach(id), int(kKVSpotreadOk));
        QCOMPARE(KVSpotreadListInstruments(nullptr, 0), 0);
        QTRY_VERIFY(recorder.hasEvent(kKVDeviceEventDetached));
        // The reading under way is answered with not connected; without a reading, no Measure
        // answer appears at all.
        QTRY_COMPARE(recorder.codes("Measure"), reading ? std::vector<int>{kKVDeviceErrorNotConnected} : std::vector<int>{});
        KVRelease(device);
    }

    void otherCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("code");
        // Only SpotReflectance is accepted; SpotEmission is refused as unsupported.
        QTest::newRow("spot reflectance") << "SetMode" << "Mode" << "SpotReflectance" << int(kKVDeviceErrorNone);
        QTest::newRow("emission") << "SetMode" << "Mode" << "SpotEmission" << int(kKVDeviceErrorUnsupportedMode);
        QTest::newRow("attribute") << "SetAttribute" << "key" << "Anything" << int(kKVDeviceErrorNone);
        // SetAttribute without the "key" argument is refused as a bad argument.
        QTest::newRow("attribute without its key") << "SetAttribute" << "value" << "true" << int(kKVDeviceErrorBadArgument);
        // An empty key means the command is sent with no arguments.
        QTest::newRow("unknown command") << "LampRestore" << "" << "" << int(kKVDeviceErrorUnknownCommand);
    }

    void otherCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, code);
        Recorder recorder;
        KVDeviceRef device = nullptr;
        attach(recorder, QByteArray(), &device);
        // The command and key are built from text, so they match the library's constants by
        // equality, as keyTexts shows for the same texts.
        KVStringRef name = KVConstStringCreateWithCString(command.toUtf8().constData());
        KVStringRef keyName = KVConstStringCreateWithCString(key.toUtf8().constData());
        std::vector<std::pair<KVStringRef, std::string>> arguments;
        if (!key.isEmpty())
            arguments.emplace_back(keyName, value.toStdString());
        // The attribute named by "key" ("Anything") is given the value "yes" through the value
        // argument, which is what the check below reads back.
        if (command == QLatin1String("SetAttribute") && key == QLatin1String("key"))
            arguments.emplace_back(kKVDeviceCommandArgValue, "yes");
        QCOMPARE(answer(recorder, device, name, arguments), code);
        if (command == QLatin1String("SetAttribute") && code == 0) {
            KVStringRef anything = KVConstStringCreateWithCString("Anything");
            // QTRY because the attribute can be stored after the command's answer is recorded.
            QTRY_COMPARE(attribute(device, anything), std::string("yes"));
            KVRelease(anything);
        }
        KVRelease(keyName);
        KVRelease(name);
        KVRelease(device);
    }

    // Argyll's own spotread, where it is installed, without an instrument: the library's error
    // within the time limit (on machines whose ports do not answer, the limit ends the search).
    void realSpotreadWithoutInstrument()
    {
        const QString spotread = QStandardPaths::findExecutable(QStringLiteral("spotread"));
        if (spotread.isEmpty())
            QSKIP("Argyll's spotread is not installed");
        // Restores 10 s limits, enough for a real search of the port, within the 15 s wait below.
        KVSpotreadSetTimeLimits(10, 10);
        LogCapture log;
        Recorder recorder;
        const int id = KVSpotreadAttach(spotread.toUtf8().constData(), 1);
        // Waits until the instrument leaves the starting state, either ended or ready.
        QTRY_VERIFY_WITH_TIMEOUT(infoOf(id).state != kKVSpotreadStarting, 15000);
        const KVSpotreadInfo info = infoOf(id);
        // The test skips when an instrument actually answered, since it only follows the "no
        // instrument" path.
        if (info.state != kKVSpotreadEnded)
            QSKIP("an instrument answered at spotread's port 1");
        // Ports that report nothing give the no-instrument error; ports that never answer run out
        // the limit and give a time-out.
        QVERIFY2(info.error == kKVDeviceErrorNoInstrument || info.error == kKVDeviceErrorTimedOut,
                 qPrintable(QString::number(info.error)));
        QVERIFY(recorder.events().empty());
        QVERIFY2(log.all().contains(QStringLiteral("spotread printed last: ")), qPrintable(log.all()));
        qInfo("spotread ended with error %d: %s", info.error, qPrintable(log.all().trimmed()));
    }
};

QTEST_GUILESS_MAIN(TestSpotreadInstruments)
#include "tst_spotreadinstruments.moc"
