// The handheld instrument controllers against simulated instruments: the sequences a user causes
// (connecting, choosing the mode, calibrating on and off the plate, measuring with the button,
// changing the head, unplugging) and the failures on the way (launch errors, measure-again, lost
// instruments, foreign responses, undefined steps), checked through the states and listener calls.

#include "ControllerRecorder.h"

#include "CommandResponse.h"
#include "DeviceCenter.h"
#include "DeviceKeys.h"
#include "MeasurementRep.h"

#include "SimulatedDevices.h"

#include <KelvraDeviceSimulator.h>

#include <QtTest>

#include <QDeadlineTimer>
#include <QThread>

#include <functional>
#include <memory>

using namespace KelvraDevice;

namespace {

// Any family other than the two Vireo ones gets a Pocketa controller, which is how the Pocketa
// rows get theirs.
std::unique_ptr<DeviceController> makeController(int family)
{
    switch (family) {
    case kKVSimFamilyVireo3: return std::make_unique<Vireo3DeviceController>();
    case kKVSimFamilyVireoGen2: return std::make_unique<VireoGen2DeviceController>();
    default: return std::make_unique<PocketaDeviceController>();
    }
}

// A recorder of the right listener family for a controller.
struct Listener
{
    // Both recorders exist; only the one matching the family is handed to the controller and read
    // back.
    explicit Listener(int family) : pocketa(family == kKVSimFamilyPocketa) {}
    // The static_cast gives both branches of the conditional one type.
    IDeviceControllerListener* listener() { return pocketa ? static_cast<IDeviceControllerListener*>(&p) : &v; }
    // Both recorders share RecorderLog, so tests read events and measurements the same way for any
    // family.
    RecorderLog& log() { return pocketa ? static_cast<RecorderLog&>(p) : v; }
    bool pocketa;
    VireoRecorder v;
    PocketaRecorder p;
};

// Hears the responses after the controller has handled them, and notes the controller's receipt flag.
struct ResponseWatcher : ICommandResponseObserver
{
    // Registers in the constructor and unregisters in the destructor with the same key, so the
    // watcher hears responses only while it is in scope.
    explicit ResponseWatcher(DeviceController& c) : controller(c)
    {
        DeviceCenter::distributedCenter().registerCommandResponseObserver(this, "", true);
    }
    ~ResponseWatcher() override { DeviceCenter::distributedCenter().unregisterCommandResponseObserver(this, ""); }
    void commandResponse(const CommandResponse& response) override
    {
        // Each entry is the command name with the controller's receipt flag at that moment, e.g.
        // "Measure awaiting=1".
        seen << QStringLiteral("%1 awaiting=%2")
                    .arg(QString::fromStdString(response.command().name()))
                    .arg(controller.isAwaitingReceipt() ? 1 : 0);
    }
    DeviceController& controller;
    QStringList seen;
};

} // namespace


class TestHandheldControllers : public QObject
{
    Q_OBJECT

    // Plugs in an instrument (set up first by prepare, before it is enumerated) and waits until
    // the controller follows it.
    int attach(DeviceController& c, int family, int variant, const std::function<void(int)>& prepare = {})
    {
        // prepare runs straight after the attach call, before the controller can pick the
        // instrument up.
        const int id = KVSimulatorAttach(family, variant);
        if (prepare)
            prepare(id);
        // QTRY_VERIFY returns from the enclosing function on failure, which an int function cannot
        // do with a bare return; the immediately called void lambda gives it one to return from.
        [&] { QTRY_VERIFY(c.isReady()); }();
        return id;
    }

    // Brings a driven controller to a calibrated ready state with the instrument off the plate.
    void calibrateReady(DeviceController& c, int id, int readyState)
    {
        // Calibration off the plate fails with error 41, so the instrument goes on the plate
        // first.
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        c.calibrate();
        // readyState is the state the controller's mode leads to, ReadyForSpot or ReadyForScan.
        QTRY_COMPARE(c.state(), readyState);
        QTRY_VERIFY(quiet());
        // Taken off the plate afterwards so a following button press measures instead of
        // calibrating.
        KVSimulatorSetOnPlate(id, false);
        QTRY_VERIFY(quiet());
    }

private slots:
    // Simulated devices start once for the class; cleanup unplugs them after each test so every
    // test begins with no instrument.
    void initTestCase() { support::startSimulatedDevices(); }

    void cleanup() { support::unplugSimulatedDevices(); }

    void connectCalibrateAndMeasure()
    {
        VireoRecorder page;
        page.drive = true;
        Vireo3DeviceController c;
        c.startObserving();
        // The mode is chosen before any instrument, and adding the listener reports the current
        // state at once.
        c.selectMode(keys().kKVDeviceModeSpotReflectance);
        c.addListener(&page);
        QCOMPARE(page.events, QStringList{"state Idle"});

        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        // The sample colour set here is what the measurements below are checked against.
        QVERIFY(KVSimulatorSetSampleLab(id, 62, 18, -24) == kKVSimOk);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        // With the recorder driving, connection runs through clearing the calibration and
        // selecting the mode before it asks for calibration.
        QVERIFY(page.heardInOrder({DeviceController::Idle, DeviceController::Connected,
                                   DeviceController::ClearingCalibration, DeviceController::ModeSelected,
                                   DeviceController::NeedsCalibration}));
        QTRY_VERIFY(quiet());
        // The set-up lets the button calibrate and leaves the LED to the controller.
        QCOMPARE(attribute(c, keys().kKVDeviceAttributeCalibratesOnButtonPress), keys().kKVDeviceTrue);
        QCOMPARE(attribute(c, keys().kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication), keys().kKVDeviceTrue);
        QCOMPARE(c.devicePath(), c.device()->path());

        // Off the plate the calibration fails.
        page.clear();
        // Off the plate: the start, "error 41" and the Error state come in that order, then the
        // finish with the same code.
        c.calibrate();
        QTRY_VERIFY(page.has("calibration finished software 41"));
        QCOMPARE(page.events.mid(0, 3), (QStringList{"calibration started", "error 41", "state Error"}));
        QCOMPARE(c.state(), int(DeviceController::Error));

        // On the plate it succeeds; the steps run again to the ready state.
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        page.clear();
        c.calibrate();
        // On the plate the same call leads to ReadyForSpot, with calibration status 1 and source
        // 0.
        QTRY_COMPARE(c.state(), int(DeviceController::ReadyForSpot));
        QVERIFY(page.has("calibration status 1"));
        QVERIFY(page.has("calibration finished software 0"));
        QCOMPARE(c.calibrationStatus(), 1);
        QCOMPARE(c.calibrationSource(), 0);

        // A measurement with the instrument's button.
        KVSimulatorSetOnPlate(id, false);
        QTRY_VERIFY(quiet());
        page.clear();
        // The button measures off the plate; the recorder hears the start from the button and one
        // measurement.
        QCOMPARE(KVSimulatorPressButton(id), int(kKVSimOk));
        QTRY_COMPARE(page.measurements.size(), size_t(1));
        QCOMPARE(page.events, (QStringList{"measurement started button", "measurements 1"}));
        const Measurement& m = page.measurements[0].at(0);
        bool sawM0Lab = false;
        // Only the M0-lit Lab representations are checked; others are skipped, but at least one M0
        // Lab must be present.
        for (const MeasurementRep& rep : m.representationsOfColorSpace(keys().kKVDeviceColorSpaceLab)) {
            if (rep.attributeForKey(keys().kKVDeviceAttributeIllumination) != keys().kKVDeviceIlluminationM0)
                continue;
            sawM0Lab = true;
            const std::vector<double> lab = rep.values();
            QCOMPARE(lab.size(), size_t(3));
            // Each value must lie within 0.05 of 62, 18 and -24; the b value is compared by adding
            // 24.
            QVERIFY(std::abs(lab[0] - 62) < 0.05 && std::abs(lab[1] - 18) < 0.05 && std::abs(lab[2] + 24) < 0.05);
        }
        QVERIFY(sawM0Lab);
        QCOMPARE(c.measurementCondition(), 0);

        // And one started by the software.
        page.clear();
        // A software measurement is reported as started by the software and leaves the ready state
        // as it was.
        c.measure();
        QTRY_COMPARE(page.measurements.size(), size_t(1));
        QCOMPARE(page.events, (QStringList{"measurement started software", "measurements 1"}));
        QCOMPARE(c.state(), int(DeviceController::ReadyForSpot));
    }

    // On the plate the button calibrates instead of measuring: the controller reaches ReadyForSpot
    // and no measurement is reported.
    void buttonCalibratesOnThePlate()
    {
        VireoRecorder page;
        page.drive = true;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_COMPARE(c.state(), int(DeviceController::ReadyForSpot));
        QVERIFY(page.has("calibration started"));
        QVERIFY(page.has("calibration finished button 0"));
        QVERIFY(!page.has("measurements 1"));
    }

    void headChangeToM3()
    {
        VireoRecorder page;
        page.drive = true;
        page.followHead = true;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Plus);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        calibrateReady(c, id, DeviceController::ReadyForSpot);
        // Before the head change a PLUS instrument reports model type 1 and measurement condition
        // 0.
        QCOMPARE(c.modelType(), 1);
        QVERIFY(c.isPlusModel());
        QCOMPARE(c.measurementCondition(), 0);

        page.clear();
        // After the M3 head is attached the controller needs calibrating again, with status 0, the
        // mode switched to SpotM3Reflectance, model type 2, constraint 1 and measurement condition
        // 3.
        QCOMPARE(KVSimulatorChangeHead(id, kKVSimHeadM3), int(kKVSimOk));
        QTRY_VERIFY(page.m3Mode);
        QTRY_VERIFY(quiet());
        QCOMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QVERIFY(page.has("calibration status 0"));
        QCOMPARE(page.lastChanged[keys().kKVDeviceVireoAttributeHeadSensorKey], std::string("M3;Attached"));
        QCOMPARE(c.currentMode(), keys().kKVDeviceModeSpotM3Reflectance);
        QCOMPARE(c.mode(), keys().kKVDeviceModeSpotM3Reflectance);
        QVERIFY(page.has(QStringLiteral("mode %1").arg(QString::fromStdString(keys().kKVDeviceModeSpotM3Reflectance))));
        QCOMPARE(c.modelType(), 2);
        QCOMPARE(c.modelConstraint(), 1);
        QCOMPARE(c.measurementCondition(), 3);

        // A second report of the M3 head changes nothing.
        page.clear();
        // Reporting the same head value again leaves the mode as it is.
        KVSimulatorSetStringAttribute(id, keys().kKVDeviceVireoAttributeHeadSensorKey.c_str(), "M3;Attached");
        QTRY_VERIFY(quiet());
        QCOMPARE(c.currentMode(), keys().kKVDeviceModeSpotM3Reflectance);

        calibrateReady(c, id, DeviceController::ReadyForSpot);
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_COMPARE(page.measurements.size(), size_t(1));
        const Measurement& m = page.measurements[0].at(0);
        QVERIFY(m.representationCount() > 0);
        // After recalibrating, every representation of a button measurement is M3-lit.
        for (const MeasurementRep& rep : m.representations())
            QCOMPARE(rep.attributeForKey(keys().kKVDeviceAttributeIllumination), keys().kKVDeviceIlluminationM3);
    }

    // Constraint 0 accepts only the standard instrument, 1 only a PLUS, 2 a PLUS M3, and -1 any of
    // them; lost says whether the instrument is turned away.
    void modelConstraint_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("constraint");
        QTest::addColumn<bool>("lost");
        QTest::newRow("PLUS under constraint 0") << int(kKVSimVireo3Plus) << 0 << true;
        QTest::newRow("standard under constraint 0") << int(kKVSimVireo3Standard) << 0 << false;
        QTest::newRow("standard under constraint 1") << int(kKVSimVireo3Standard) << 1 << true;
        QTest::newRow("PLUS under constraint 1") << int(kKVSimVireo3Plus) << 1 << false;
        QTest::newRow("PLUS M3 under constraint 2") << int(kKVSimVireo3PlusM3) << 2 << false;
        QTest::newRow("PLUS without constraint") << int(kKVSimVireo3Plus) << -1 << false;
    }

    // The recorder is not set to drive here, so an accepted instrument stays in Connected.
    void modelConstraint()
    {
        QFETCH(int, variant);
        QFETCH(int, constraint);
        QFETCH(bool, lost);
        VireoRecorder page;
        Vireo3DeviceController c;
        c.setModelConstraint(constraint);
        c.startObserving();
        c.addListener(&page);
        // A rejected instrument is ready only for a moment: wait for it in the centre instead.
        KVSimulatorAttach(kKVSimFamilyVireo3, variant);
        QTRY_VERIFY(!DeviceCenter::distributedCenter().devices().empty());
        // The set-up commands change attributes; the variant is checked then.
        QTRY_VERIFY(quiet());
        QTRY_VERIFY(quiet());
        // A rejected instrument goes Idle, Connected and back to Idle, and its attributes are
        // never passed on.
        if (lost) {
            QCOMPARE(c.state(), int(DeviceController::Idle));
            QVERIFY(page.heardInOrder({DeviceController::Idle, DeviceController::Connected, DeviceController::Idle}));
            QVERIFY(!page.has("attributes"));
        } else {
            QCOMPARE(c.state(), int(DeviceController::Connected));
            QVERIFY(page.has("attributes"));
        }
    }

    // Starting from 0: -1 and 1 are kept, 2 is stored as 1, and 5 and -2 leave the 0 in place.
    void setModelConstraint_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("-1") << -1 << -1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2 counts as 1") << 2 << 1;
        QTest::newRow("5 is ignored") << 5 << 0;
        QTest::newRow("-2 is ignored") << -2 << 0;
    }

    void setModelConstraint()
    {
        QFETCH(int, value);
        QFETCH(int, stored);
        Vireo3DeviceController c;
        // Setting 0 first makes an ignored value show up as 0 whatever the constructor starts
        // with.
        c.setModelConstraint(0);
        c.setModelConstraint(value);
        QCOMPARE(c.modelConstraint(), stored);
    }

    // A head sensor value containing 3 gives model type 2 even on a standard instrument without
    // making it PLUS; an ambient head on a PLUS keeps type 1 and adds the ambient features.
    void modelType_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("headSensor"); // empty: as the instrument reports it
        QTest::addColumn<int>("modelType");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<bool>("ambientHead");
        QTest::newRow("standard") << int(kKVSimVireo3Standard) << QString() << 0 << false << false;
        QTest::newRow("PLUS") << int(kKVSimVireo3Plus) << QString() << 1 << true << false;
        QTest::newRow("PLUS M3") << int(kKVSimVireo3PlusM3) << QString() << 2 << true << false;
        QTest::newRow("a 3 in the head key") << int(kKVSimVireo3Standard) << "Head3;Attached" << 2 << false << false;
        QTest::newRow("ambient head") << int(kKVSimVireo3Plus) << "Ambient;Attached" << 1 << true << true;
    }

    void modelType()
    {
        QFETCH(int, variant);
        QFETCH(QString, headSensor);
        QFETCH(int, modelType);
        QFETCH(bool, plus);
        QFETCH(bool, ambientHead);
        Vireo3DeviceController c;
        c.startObserving();
        // The head sensor is set before the controller sees the instrument, so the model is judged
        // from the overridden value.
        attach(c, kKVSimFamilyVireo3, variant, [&](int id) {
            if (!headSensor.isEmpty())
                KVSimulatorSetStringAttribute(id, keys().kKVDeviceVireoAttributeHeadSensorKey.c_str(),
                                              headSensor.toUtf8().constData());
        });
        QCOMPARE(c.modelType(), modelType);
        QCOMPARE(c.isPlusModel(), plus);
        QCOMPARE(c.hasPlusHandheldFeatures(), plus);
        QCOMPARE(c.hasAmbientHead(), ambientHead);
        QCOMPARE(c.canMeasureAmbientLight(), ambientHead);
        // Every model type a controller reports is a key of deviceModelNames.
        QCOMPARE(DeviceController::deviceModelNames().count(c.modelType()), size_t(1));
    }

    // checked is false for Pocketa: its controller stays in Connected instead of going to Error.
    void launchError_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("checked"); // the family reports the launch error by itself
        QTest::newRow("Vireo 3") << int(kKVSimFamilyVireo3) << true;
        QTest::newRow("Vireo gen 2") << int(kKVSimFamilyVireoGen2) << true;
        QTest::newRow("Pocketa") << int(kKVSimFamilyPocketa) << false;
    }

    void launchError()
    {
        QFETCH(int, family);
        QFETCH(bool, checked);
        Listener first(family);
        std::unique_ptr<DeviceController> c = makeController(family);
        c->startObserving();
        c->addListener(first.listener());
        // The launch error is set before the controller takes the instrument up, so it is seen
        // during connection.
        const int id = attach(*c, family, 0, [](int id) { KVSimulatorSetLaunchError(id, 62); });
        QTRY_VERIFY(quiet());
        QCOMPARE(c->lastLaunchErrorCode(), 62);
        if (checked) {
            QCOMPARE(c->state(), int(DeviceController::Error));
            // mid(1) skips the "state Idle" heard when the listener was added.
            QCOMPARE(first.log().events.mid(1), QStringList{"error 62"});
            // A listener added now hears the error too.
            Listener second(family);
            c->addListener(second.listener());
            // A listener added while the error persists is told the error instead of a state.
            QCOMPARE(second.log().events, QStringList{"error 62"});
            c->removeListener(second.listener());
        } else {
            QCOMPARE(c->state(), int(DeviceController::Connected));
        }
        // The steps are refused while the error persists.
        const int before = c->state();
        first.log().clear();
        // While the error persists, advancing repeats the error and leaves the state as it was; a
        // Vireo restart also leaves it.
        c->advance();
        QCOMPARE(first.log().events, QStringList{"error 62"});
        QCOMPARE(c->state(), before);
        if (auto* vireo = dynamic_cast<VireoDeviceController*>(c.get())) {
            vireo->restart();
            QCOMPARE(c->state(), before);
        }
        // Once the instrument is fine the steps run again.
        KVSimulatorSetLaunchError(id, 0);
        QTRY_COMPARE(c->lastLaunchErrorCode(), 0);
        QTRY_VERIFY(quiet());
        // Putting every family into Error makes the following advance start from the same place.
        c->setState(DeviceController::Error, false);
        first.log().clear();
        c->advance();
        QCOMPARE(c->state(), int(DeviceController::Connected));
        QCOMPARE(first.log().events, QStringList{"state Connected"});
    }

    // Codes are injected into the Measure command; code -1 injects 0 and is reported as "error 0".
    // With 80, a Vireo 3 stays ready while Vireo gen 2 and Pocketa go to Error; in scanning dual
    // mode it drops from ReadyForScan to ReadyForSpot.
    void failedMeasurement_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("mode"); // empty: the controller's starting mode
        QTest::addColumn<int>("code");     // -1: a success without measurements
        QTest::addColumn<int>("readyState");
        QTest::addColumn<int>("stateAfter");
        QTest::addColumn<int>("reported");
        const int spot = DeviceController::ReadyForSpot;
        const int scan = DeviceController::ReadyForScan;
        const int error = DeviceController::Error;
        QTest::newRow("Vireo 3, measure again") << int(kKVSimFamilyVireo3) << QString() << 80 << spot << spot << 80;
        QTest::newRow("Vireo 3, hardware") << int(kKVSimFamilyVireo3) << QString() << 28 << spot << error << 28;
        QTest::newRow("Vireo 3, empty") << int(kKVSimFamilyVireo3) << QString() << -1 << spot << error << 0;
        QTest::newRow("Vireo 3, scanning dual")
            << int(kKVSimFamilyVireo3) << QString::fromStdString(keys().kKVDeviceModeScanningReflectanceDual) << 80
            << scan << spot << 80;
        QTest::newRow("Vireo gen 2, measure again") << int(kKVSimFamilyVireoGen2) << QString() << 80 << spot << error << 80;
        QTest::newRow("Pocketa, measure again") << int(kKVSimFamilyPocketa) << QString() << 80 << scan << error << 80;
    }

    void failedMeasurement()
    {
        QFETCH(int, family);
        QFETCH(QString, mode);
        QFETCH(int, code);
        QFETCH(int, readyState);
        QFETCH(int, stateAfter);
        QFETCH(int, reported);
        Listener page(family);
        page.log().drive = true;
        std::unique_ptr<DeviceController> c = makeController(family);
        c->startObserving();
        c->addListener(page.listener());
        // Scanning direction "2" is set before connection for every family, so the scanning dual
        // row can show it being reset.
        const int id = attach(*c, family, 0, [](int id) {
            KVSimulatorSetStringAttribute(id, keys().kKVDeviceVireoAttributeScanningDirection.c_str(), "2");
        });
        QTRY_COMPARE(c->state(), int(DeviceController::NeedsCalibration));
        if (!mode.isEmpty()) {
            // mode is only non-empty in a Vireo 3 row, so the static_cast always meets a Vireo
            // controller.
            static_cast<VireoDeviceController*>(c.get())->selectMode(mode.toStdString());
            QTRY_COMPARE(c->mode(), mode.toStdString());
            QTRY_VERIFY(quiet());
        }
        calibrateReady(*c, id, readyState);

        // The injected error is armed before the button press that triggers it.
        KVSimulatorInjectError(id, keys().kKVDeviceCommandMeasure.c_str(), code < 0 ? 0 : code);
        QTRY_VERIFY(quiet());
        page.log().clear();
        KVSimulatorPressButton(id);
        // The test waits for the reported error and then for the remaining work before reading the
        // final state.
        QTRY_VERIFY(page.log().has(QStringLiteral("error %1").arg(reported)));
        QTRY_VERIFY(quiet());
        QCOMPARE(c->state(), stateAfter);
        QCOMPARE(page.log().lastState(), stateAfter);
        QVERIFY(page.log().measurements.empty());
        // After the failed scanning dual measurement the direction reads "1" although it was set
        // to "2".
        if (!mode.isEmpty())
            QCOMPARE(attribute(*c, keys().kKVDeviceVireoAttributeScanningDirection), std::string("1"));
    }

    void unpluggedMidMeasurement()
    {
        VireoRecorder page;
        page.drive = true;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        calibrateReady(c, id, DeviceController::ReadyForSpot);

        // The instrument vanishes at its next Measure command, so it is gone while a button
        // measurement is running.
        KVSimulatorArmFault(id, kKVSimFaultVanish, keys().kKVDeviceCommandMeasure.c_str(), 0);
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_COMPARE(c.state(), int(DeviceController::Idle));
        QTRY_VERIFY(quiet());
        QVERIFY(!c.isReady());
        QVERIFY(c.devicePath().empty());
        QVERIFY(c.device() == nullptr);
        QVERIFY(page.measurements.empty());
        // The started measurement ends with "not connected" before the controller goes Idle.
        const int started = int(page.events.indexOf("measurement started button"));
        const int error = int(page.events.indexOf("error 3"));
        QVERIFY(started >= 0);
        QVERIFY(error > started);
        QVERIFY(int(page.events.indexOf("state Idle", error)) > error);
        QCOMPARE(page.count("error 3"), 1);
        QCOMPARE(page.lastState(), int(DeviceController::Idle));

        // Plugged in again, it is taken up and needs calibrating.
        attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QVERIFY(!c.devicePath().empty());
    }

    // Both the software call and the button lead to the same sequence; only the source word in the
    // finish event differs.
    void unpluggedMidCalibration_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("by the software") << false;
        QTest::newRow("by the button") << true;
    }

    void unpluggedMidCalibration()
    {
        QFETCH(bool, byButton);
        VireoRecorder page;
        page.drive = true;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        // On the plate the calibration would succeed, so the vanishing is what ends it.
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        KVSimulatorArmFault(id, kKVSimFaultVanish, keys().kKVDeviceCommandCalibrate.c_str(), 0);
        page.clear();
        if (byButton)
            KVSimulatorPressButton(id);
        else
            c.calibrate();
        QTRY_COMPARE(c.state(), int(DeviceController::Idle));
        QTRY_VERIFY(quiet());
        const QString finished = QStringLiteral("calibration finished %1 3").arg(byButton ? "button" : "software");
        // Unlike a lost measurement, no separate error event comes: the finish carries code 3 and
        // is followed directly by Idle.
        QCOMPARE(page.events, (QStringList{"calibration started", finished, "state Idle"}));
    }

    // A Vireo 3 turned away by the model constraint stays away: a listener removed and added again
    // (the page hidden and shown) and later device events do not take it through the steps again.
    void rejectedModelStaysAway()
    {
        VireoRecorder page;
        page.drive = true;
        Vireo3DeviceController c;
        c.setModelConstraint(0);
        c.startObserving();
        c.addListener(&page);
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Plus);
        QTRY_VERIFY(!DeviceCenter::distributedCenter().devices().empty());
        QTRY_VERIFY(quiet());
        QTRY_VERIFY(quiet());
        QCOMPARE(c.state(), int(DeviceController::Idle));
        QVERIFY(!c.isReady());

        page.clear();
        c.removeListener(&page);
        c.addListener(&page);
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        QTRY_VERIFY(quiet());
        // Re-adding the listener only reports Idle, and the plate change does not bring the
        // rejected instrument back.
        QCOMPARE(page.events, QStringList{"state Idle"});
        QCOMPARE(c.state(), int(DeviceController::Idle));

        // Accepting any variant again takes it up with its next event.
        c.setModelConstraint(-1);
        // With any variant accepted, the next plate event leads the controller to
        // NeedsCalibration.
        KVSimulatorSetOnPlate(id, false);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
    }

    void secondInstrumentTakesOver()
    {
        VireoRecorder page;
        page.drive = true;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        const int first = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        const int second = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Plus);
        // Both instruments must be known to the centre before the controller's choice is checked.
        QTRY_COMPARE(DeviceCenter::distributedCenter().devicesWithName(keys().kKVDeviceIdentifierVireo3).size(),
                     size_t(2));
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        const std::string followed = c.devicePath();
        KVDeviceRef firstRef = KVSimulatorCopyDevice(first);
        // The path is copied into the string before the device reference is released.
        const std::string firstPath = KVStringGetCString(KVDeviceGetPath(firstRef));
        KVRelease(firstRef);
        // With two instruments present the controller follows the first one attached.
        QCOMPARE(followed, firstPath);

        page.clear();
        KVSimulatorDetach(first);
        // When the followed instrument goes, the controller moves to the other one and runs
        // through Idle, Connected and NeedsCalibration again; the PLUS model shows it is the
        // second instrument.
        QTRY_VERIFY(c.devicePath() != followed);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        QVERIFY(c.isReady());
        QVERIFY(page.heardInOrder({DeviceController::Idle, DeviceController::Connected, DeviceController::NeedsCalibration}));
        QVERIFY(c.isPlusModel());
        QVERIFY(second > 0);
    }

    // The followed instrument goes while the next one is already plugged in but not yet known to
    // the centre: the next one is taken up when it is announced.
    void replacementNotYetAnnounced()
    {
        VireoRecorder page;
        page.drive = true;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        const int first = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        const std::string followed = c.devicePath();

        // Both happen in the library before the GUI thread hears of either.
        KVSimulatorDetach(first);
        const int second = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Plus);
        QDeadlineTimer deadline(5000);
        // The loop yields without running the event loop, so the library finishes both the detach
        // and the attach before the GUI thread handles either; it gives up after 5 seconds.
        while (KVSimulatorPendingWork() > 0 && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        QCOMPARE(KVSimulatorPendingWork(), 0);

        // Only the QTRY macros process events, so the controller hears of both changes here.
        QTRY_VERIFY(!c.devicePath().empty() && c.devicePath() != followed);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QVERIFY(c.isReady());
        QVERIFY(c.isPlusModel());
        QVERIFY(second > 0);
    }

    void disabledInstrumentIsNotUsable()
    {
        VireoRecorder page;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(quiet());
        QVERIFY(c.isEnabled());
        // Disabling drops the controller to Idle; enabling takes it back to Connected, where it
        // stays since the recorder does not drive.
        c.disable();
        QTRY_COMPARE(c.state(), int(DeviceController::Idle));
        QVERIFY(!c.isReady());
        QVERIFY(!c.isEnabled());
        c.enable();
        QTRY_COMPARE(c.state(), int(DeviceController::Connected));
        QVERIFY(c.isReady());
    }

    void foreignReceipts()
    {
        VireoRecorder page;
        page.drive = true;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        calibrateReady(c, id, DeviceController::ReadyForSpot);
        ResponseWatcher watcher(c);

        // A button measurement answered while a command of ours is pending is not ours.
        page.clear();
        KVSimulatorPressButton(id);
        // Sent before the event loop runs, so the controller's SetAttribute is pending when the
        // button's responses arrive.
        c.setScanningDirection(2);
        QVERIFY(c.isAwaitingReceipt());
        QTRY_VERIFY(quiet());
        // The measurement responses arrive while the controller awaits its receipt, are not
        // reported to the listener, and the wait ends only with the SetAttribute response.
        QCOMPARE(watcher.seen, (QStringList{"BeginMeasure awaiting=1", "Measure awaiting=1", "SetAttribute awaiting=0"}));
        QVERIFY(!page.has("measurement started button"));
        QVERIFY(page.measurements.empty());

        // A calibration start is taken whoever started it, and ends the wait.
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        watcher.seen.clear();
        page.clear();
        KVSimulatorPressButton(id);
        c.setScanningDirection(1);
        QTRY_VERIFY(quiet());
        // A button calibration is reported, and the wait has already ended when its first response
        // is handled, so every entry shows awaiting=0.
        QCOMPARE(watcher.seen,
                 (QStringList{"BeginCalibrate awaiting=0", "Calibrate awaiting=0", "SetAttribute awaiting=0"}));
        QVERIFY(page.has("calibration started"));
        QVERIFY(page.has("calibration finished button 0"));
    }

    void measurementOutsideReadyStatesIsDropped()
    {
        VireoRecorder page;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        c.calibrate();
        QTRY_COMPARE(c.calibrationStatus(), 1);
        KVSimulatorSetOnPlate(id, false);
        QTRY_VERIFY(quiet());
        // The state is forced out of the ready states after a successful calibration, so the
        // button measurement is reported as started and then dropped.
        c.setState(DeviceController::NeedsCalibration, false);
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_VERIFY(page.has("measurement started button"));
        QTRY_VERIFY(quiet());
        QCOMPARE(page.events, QStringList{"measurement started button"});
        QCOMPARE(c.state(), int(DeviceController::NeedsCalibration));
    }

    void listeners()
    {
        VireoRecorder a;
        VireoRecorder b;
        Vireo3DeviceController c;
        c.addListener(&a);
        // A second add of the same listener and a null listener are ignored, but each accepted add
        // reports the current state at once.
        c.addListener(&a);
        c.addListener(nullptr);
        QCOMPARE(a.events, QStringList{"state Idle"});
        QCOMPARE(c.listeners().size(), size_t(1));
        // Removing a listener that was never added, or null, changes nothing.
        c.removeListener(&b);
        c.removeListener(nullptr);
        QCOMPARE(c.listeners().size(), size_t(1));

        // A listener removed during a notification hears nothing more, not even that one.
        c.addListener(&b);
        a.clear();
        b.clear();
        // With b set as a's removeOnState, b hears neither that state change nor the restart that
        // follows, and only a stays registered.
        a.removeOnState = &b;
        c.setState(DeviceController::Connected, true);
        QCOMPARE(a.events, QStringList{"state Connected"});
        QVERIFY(b.events.isEmpty());
        c.restart();
        QVERIFY(b.events.isEmpty());
        QCOMPARE(a.events.size(), 2);
        QCOMPARE(c.listeners(), std::vector<IDeviceControllerListener*>{&a});

        // A listener added during a notification hears the state from being added, not that one.
        VireoRecorder late;
        a.clear();
        // A listener added from inside a notification is told the state it finds on adding, Idle
        // here without an instrument ready, not the Error being announced.
        a.addOnState = &late;
        c.setState(DeviceController::Error, true);
        QCOMPARE(a.events, QStringList{"state Error"});
        QCOMPARE(late.events, QStringList{"state Idle"}); // not ready: told Idle on adding
        QCOMPARE(c.listeners(), (std::vector<IDeviceControllerListener*>{&a, &late}));
    }

    void undefinedStep()
    {
        LogCapture log;
        VireoRecorder page;
        VireoRecorder other;
        other.recordDeviceChanges = true;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        c.addListener(&other);
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(quiet());

        // Called directly, the failure reaches the caller and leaves the controller in Error.
        c.setState(5, false);
        // State 5 has no next step: advancing raises, leaves the controller in Error, and the next
        // advance recovers to Connected.
        QVERIFY_EXCEPTION_THROWN(c.advance(), DeviceException);
        QCOMPARE(c.state(), int(DeviceController::Error));
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::Connected));

        // Raised in a listener's call: reported, and the other listeners still hear the event.
        c.setState(5, false);
        page.advanceOnDeviceChange = true;
        page.clear();
        other.clear();
        // Changing an attribute makes both listeners hear a device change; page advances from
        // inside that call and hits the undefined step.
        KVSimulatorSetStringAttribute(id, "Remark", "first");
        QTRY_VERIFY(log.lines().size() == 1);
        page.advanceOnDeviceChange = false;
        // The failure inside a listener's call is logged, not raised; the line is printed if the
        // check fails.
        QVERIFY2(log.lines().at(0).startsWith("ERROR VireoDeviceController.cpp:"), qPrintable(log.lines().at(0)));
        QVERIFY2(log.lines().at(0).endsWith("nextStep undefined"), qPrintable(log.lines().at(0)));
        QTRY_VERIFY(other.has("device changed"));
        QTRY_VERIFY(quiet());

        // Raised in the controller's own response handling: reported, and the controller stays usable.
        c.setState(5, false);
        // The mode command's response runs the undefined step inside the controller's response
        // handling; it is logged as a second line and the controller ends in Error but can advance
        // again.
        c.setMode(keys().kKVDeviceModeSpotReflectance);
        QTRY_COMPARE(log.lines().size(), 2);
        QVERIFY(log.lines().at(1).endsWith("nextStep undefined"));
        QVERIFY(log.lines().at(1).contains("command response"));
        QCOMPARE(c.state(), int(DeviceController::Error));
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::Connected));
        QTRY_VERIFY(quiet());
    }

    void pocketaStartsInIdleWithoutUndefinedStep()
    {
        PocketaDeviceController c;
        c.startObserving();
        attach(c, kKVSimFamilyPocketa, kKVSimPocketaStandard);
        QTRY_VERIFY(quiet());
        // For a Pocketa controller advancing from Idle keeps Idle without raising, while state 7
        // raises.
        c.setState(DeviceController::Idle, false);
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::Idle));
        c.setState(7, false);
        QVERIFY_EXCEPTION_THROWN(c.advance(), DeviceException);
    }

    void pocketaSession()
    {
        PocketaRecorder page;
        page.drive = true;
        PocketaDeviceController c;
        c.startObserving();
        c.addListener(&page);
        // The Pocketa controller starts in scanning reflectance mode before any instrument is
        // attached.
        QCOMPARE(c.currentMode(), keys().kKVDeviceModeScanningReflectance);
        const int id = attach(c, kKVSimFamilyPocketa, kKVSimPocketaStandard);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QVERIFY(page.heardInOrder({DeviceController::Connected, DeviceController::ClearingCalibration,
                                   DeviceController::ModeSelected, DeviceController::NeedsCalibration}));
        QTRY_VERIFY(quiet());
        QCOMPARE(attribute(c, keys().kKVDeviceAttributeAutoCalibratesOnButtonPress), keys().kKVDeviceTrue);

        // The button calibrates on the plate; from NeedsCalibration the mode decides the ready state.
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        page.clear();
        KVSimulatorPressButton(id);
        // Because the mode is a scanning one, calibrating from NeedsCalibration leads to
        // ReadyForScan.
        QTRY_COMPARE(c.state(), int(DeviceController::ReadyForScan));
        QVERIFY(page.has("calibration started"));
        QVERIFY(page.has("calibration finished button 0"));

        KVSimulatorSetOnPlate(id, false);
        QTRY_VERIFY(quiet());
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_COMPARE(page.measurements.size(), size_t(1));
        QCOMPARE(page.events, (QStringList{"measurement started button", "measurements 1"}));
        // A Pocketa measurement reports measurement condition -1.
        QCOMPARE(c.measurementCondition(), -1);

        // A new mode is heard once, from the instrument, and leads to the spot state.
        page.clear();
        c.selectMode(keys().kKVDeviceModeSpotReflectance);
        QTRY_COMPARE(c.state(), int(DeviceController::ReadyForSpot));
        QTRY_VERIFY(quiet());
        // The new mode is reported once, from the instrument's answer, not also when it was asked
        // for.
        QCOMPARE(page.count(QStringLiteral("mode %1").arg(QString::fromStdString(keys().kKVDeviceModeSpotReflectance))),
                 1);
    }

    void vireoGen2_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("lowResolution");
        QTest::addColumn<bool>("revisionE");
        QTest::addColumn<bool>("hardwareSetting"); // "K46823E" sent
        QTest::addColumn<int>("condition");
        // Only a full-resolution revision D instrument gets the "K46823E" setting; revision E also
        // gets the LED setting true and measurement condition 2.
        QTest::newRow("revision D") << int(kKVSimVireoGen2RevisionD) << false << false << true << 0;
        QTest::newRow("revision D, low resolution") << int(kKVSimVireoGen2RevisionD) << true << false << false << 0;
        QTest::newRow("revision E") << int(kKVSimVireoGen2RevisionEUVCut) << false << true << false << 2;
    }

    void vireoGen2()
    {
        QFETCH(int, variant);
        QFETCH(bool, lowResolution);
        QFETCH(bool, revisionE);
        QFETCH(bool, hardwareSetting);
        QFETCH(int, condition);
        VireoRecorder page;
        VireoGen2DeviceController c;
        c.startObserving();
        c.addListener(&page);
        // The low-resolution feature is set before the controller sees the instrument.
        attach(c, kKVSimFamilyVireoGen2, variant, [&](int id) {
            KVSimulatorSetFeature(id, keys().kKVDeviceVireoFeatureHasLowResolution.c_str(), lowResolution);
        });
        QTRY_VERIFY(quiet());
        QCOMPARE(c.isRevisionEOrLater(c.device()), revisionE);
        QCOMPARE(c.hasLowResolution(), lowResolution);
        QCOMPARE(c.hasUVCutFilter(), revisionE);
        // An attribute that was never sent reads back empty.
        QCOMPARE(attribute(c, "K46823E"), std::string(hardwareSetting ? "true" : ""));
        QCOMPARE(attribute(c, keys().kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication),
                 revisionE ? keys().kKVDeviceTrue : keys().kKVDeviceFalse);
        QCOMPARE(attribute(c, keys().kKVDeviceAttributeCalibratesOnButtonPress), keys().kKVDeviceTrue);
        QCOMPARE(c.measurementCondition(), condition);
        QCOMPARE(c.state(), int(DeviceController::Connected));

        // Only a revision E instrument gets a command for the LED, so only it leaves the
        // controller awaiting a receipt and shows WaitForScanLeft.
        c.setIndicatorLed(4);
        QCOMPARE(c.isAwaitingReceipt(), revisionE);
        QTRY_VERIFY(quiet());
        QCOMPARE(attribute(c, keys().kKVDeviceVireoAttributeIndicatorLed),
                 revisionE ? keys().kKVDeviceVireoIndicatorLedWaitForScanLeft : std::string());
    }

    void indicatorLed_data()
    {
        QTest::addColumn<int>("led");
        QTest::addColumn<QString>("value");
        // 0 and 1 both give MeasureSucceeded, 2 to 7 give one value each, and 9 falls back to
        // MeasureSucceeded.
        const auto key = [](const std::string& k) { return QString::fromStdString(k); };
        QTest::newRow("0") << 0 << key(keys().kKVDeviceVireoIndicatorLedMeasureSucceeded);
        QTest::newRow("1") << 1 << key(keys().kKVDeviceVireoIndicatorLedMeasureSucceeded);
        QTest::newRow("2") << 2 << key(keys().kKVDeviceVireoIndicatorLedMeasureFailed);
        QTest::newRow("3") << 3 << key(keys().kKVDeviceVireoIndicatorLedMeasureWrongRow);
        QTest::newRow("4") << 4 << key(keys().kKVDeviceVireoIndicatorLedWaitForScanLeft);
        QTest::newRow("5") << 5 << key(keys().kKVDeviceVireoIndicatorLedWaitForScanRight);
        QTest::newRow("6") << 6 << key(keys().kKVDeviceVireoIndicatorLedWaitForScan);
        QTest::newRow("7") << 7 << key(keys().kKVDeviceVireoIndicatorLedOff);
        QTest::newRow("9") << 9 << key(keys().kKVDeviceVireoIndicatorLedMeasureSucceeded);
    }

    void indicatorLed()
    {
        QFETCH(int, led);
        QFETCH(QString, value);
        Vireo3DeviceController c;
        c.startObserving();
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(quiet());
        // The attribute is first set to "none" so each row reads what setIndicatorLed writes, not
        // a value left from set-up.
        KVSimulatorSetStringAttribute(id, keys().kKVDeviceVireoAttributeIndicatorLed.c_str(), "none");
        QTRY_VERIFY(quiet());
        c.setIndicatorLed(led);
        QTRY_VERIFY(quiet());
        QCOMPARE(QString::fromStdString(attribute(c, keys().kKVDeviceVireoAttributeIndicatorLed)), value);
    }

    void indicatorLedWaitsForTheInstrument()
    {
        Vireo3DeviceController c;
        c.startObserving();
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(quiet());
        // When the instrument reports the LED setting false, setIndicatorLed sends nothing and no
        // receipt is awaited.
        KVSimulatorSetStringAttribute(id, keys().kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication.c_str(),
                                      "false");
        QTRY_VERIFY(quiet());
        c.setIndicatorLed(2);
        QVERIFY(!c.isAwaitingReceipt());
    }

    void calibrationSource_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("source");
        QTest::newRow("white tile") << "WhiteTile" << 0;
        QTest::newRow("substrate") << "Substrate" << 1;
        QTest::newRow("projector") << "Projector" << 2;
        QTest::newRow("ambient") << "Ambient" << 3;
        // Any position other than the four known ones gives source -1.
        QTest::newRow("unknown") << "Elsewhere" << -1;
    }

    void calibrationSource()
    {
        QFETCH(QString, position);
        QFETCH(int, source);
        Vireo3DeviceController c;
        c.startObserving();
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        KVSimulatorSetStringAttribute(id, keys().kKVDeviceAttributeSensorPosition.c_str(), position.toUtf8().constData());
        QTRY_COMPARE(c.calibrationSource(), source);
    }

    void lampRestoreNotice()
    {
        VireoRecorder page;
        VireoRecorder other;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        c.addListener(&other);
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(quiet());
        ModalBoxAnswerer answerer;
        // A successful lamp restore shows the same notice twice and leaves the controller in
        // Connected.
        c.sendCommand(Command(keys().kKVDeviceCommandLampRestore));
        QTRY_COMPARE(answerer.seen.size(), 2);
        QTRY_VERIFY(quiet());
        const QString expected = QStringLiteral(
            "Precision Calibration|A precision calibration is necessary.\n This process can take several minutes.");
        QCOMPARE(answerer.seen, (QStringList{expected, expected}));
        QCOMPARE(c.state(), int(DeviceController::Connected));

        // A failed one shows nothing and is an error.
        KVSimulatorInjectError(id, keys().kKVDeviceCommandLampRestore.c_str(), 62);
        QTRY_VERIFY(quiet());
        page.clear();
        c.sendCommand(Command(keys().kKVDeviceCommandLampRestore));
        QTRY_VERIFY(page.has("error 62"));
        QTRY_VERIFY(quiet());
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(c.state(), int(DeviceController::Error));
    }

    void resetCalibration_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("Vireo 3") << int(kKVSimFamilyVireo3);
        QTest::newRow("Vireo gen 2") << int(kKVSimFamilyVireoGen2);
    }

    void resetCalibration()
    {
        QFETCH(int, family);
        VireoRecorder page;
        page.drive = true;
        std::unique_ptr<DeviceController> c = makeController(family);
        c->startObserving();
        c->addListener(&page);
        const int id = attach(*c, family, 0);
        QTRY_COMPARE(c->state(), int(DeviceController::NeedsCalibration));
        calibrateReady(*c, id, DeviceController::ReadyForSpot);
        page.clear();
        // resetCalibration is called through the concrete controller type.
        if (auto* v3 = dynamic_cast<Vireo3DeviceController*>(c.get()))
            v3->resetCalibration(true);
        else
            static_cast<VireoGen2DeviceController*>(c.get())->resetCalibration(true);
        // The reset switches to ClearingCalibration at once and reaches NeedsCalibration only when
        // the response comes, with status 0 and no receipt awaited.
        QCOMPARE(c->state(), int(DeviceController::ClearingCalibration));
        QTRY_COMPARE(c->state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        QCOMPARE(c->calibrationStatus(), 0);
        QVERIFY(!c->isAwaitingReceipt());

        // Uncalibrated, nothing else moves the steps on: the clearing response must.
        if (auto* v3 = dynamic_cast<Vireo3DeviceController*>(c.get()))
            v3->resetCalibration(true);
        else
            static_cast<VireoGen2DeviceController*>(c.get())->resetCalibration(true);
        // From NeedsCalibration the reset still goes through ClearingCalibration and comes back
        // only through the clearing response.
        QCOMPARE(c->state(), int(DeviceController::ClearingCalibration));
        QTRY_COMPARE(c->state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        QCOMPARE(c->state(), int(DeviceController::NeedsCalibration));

        // A reset the instrument refuses is reported like any failed command.
        calibrateReady(*c, id, DeviceController::ReadyForSpot);
        // The reset goes out as a SetAttribute command, so the hardware error injected there,
        // reported as 28, fails it; the controller ends in Error and keeps calibration status 1.
        KVSimulatorInjectError(id, keys().kKVDeviceCommandSetAttribute.c_str(), kKVDeviceErrorHardware);
        page.clear();
        if (auto* v3 = dynamic_cast<Vireo3DeviceController*>(c.get()))
            v3->resetCalibration(true);
        else
            static_cast<VireoGen2DeviceController*>(c.get())->resetCalibration(true);
        QTRY_VERIFY(page.has("error 28"));
        QTRY_VERIFY(quiet());
        QCOMPARE(c->state(), int(DeviceController::Error));
        QCOMPARE(c->calibrationStatus(), 1);
    }

    // Without an instrument a Vireo 3 reports condition 0 and no ambient light, the other families
    // -1 and ambient light.
    void withoutInstrument_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("condition");
        QTest::addColumn<bool>("ambient");
        QTest::newRow("Vireo 3") << int(kKVSimFamilyVireo3) << 0 << false;
        QTest::newRow("Vireo gen 2") << int(kKVSimFamilyVireoGen2) << -1 << true;
        QTest::newRow("Pocketa") << int(kKVSimFamilyPocketa) << -1 << true;
    }

    void withoutInstrument()
    {
        QFETCH(int, family);
        QFETCH(int, condition);
        QFETCH(bool, ambient);
        Listener page(family);
        std::unique_ptr<DeviceController> c = makeController(family);
        c->startObserving();
        QVERIFY(c->isObserving());
        c->addListener(page.listener());
        // Observing without an instrument, a new listener hears Idle and every query gives its
        // empty or default value.
        QCOMPARE(page.log().events, QStringList{"state Idle"});
        QVERIFY(c->device() == nullptr);
        QCOMPARE(c->mode(), std::string());
        QVERIFY(c->modes().empty());
        QVERIFY(!c->supportsMode(keys().kKVDeviceModeSpotReflectance));
        QCOMPARE(c->calibrationStatus(), 0);
        QVERIFY(!c->isBlackCalibrated());
        QCOMPARE(c->calibrationSource(), -1);
        QCOMPARE(c->lastLaunchErrorCode(), 0);
        QCOMPARE(c->measurementCondition(), condition);
        QVERIFY(!c->isEnabled());
        QVERIFY(!c->isReady());
        QCOMPARE(c->serialNumber(), std::string());
        QVERIFY(c->canMeasureSpots());
        QVERIFY(!c->hasPlusChartReaderFeatures());
        QCOMPARE(c->canMeasureAmbientLight(), ambient);
        // Measuring and calibrating with no instrument send nothing: no receipt is awaited
        // afterwards.
        c->measure();
        c->calibrate();
        QVERIFY(!c->isAwaitingReceipt());
        c->setState(DeviceController::Connected, false);
        // Advancing from Connected without an instrument falls back to Idle.
        c->advance();
        QCOMPARE(c->state(), int(DeviceController::Idle));
    }
};

QTEST_MAIN(TestHandheldControllers)
#include "tst_handheldcontrollers.moc"
