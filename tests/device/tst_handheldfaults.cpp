// The failures on the way through a handheld controller's steps: launch errors, failed and
// measure-again measurements, instruments unplugged mid-step, foreign responses, measurements out of
// turn, listeners changing during a notification and undefined steps.

#include "HandheldTestSupport.h"

#include "CommandResponse.h"
#include "DeviceCenter.h"
#include "DeviceKeys.h"

#include "SimulatedDevices.h"

#include <KelvraDeviceSimulator.h>

#include <QtTest>

#include <memory>

using namespace KelvraDevice;

namespace {

// Hears the responses after the controller has handled them, and notes the controller's receipt flag.
struct ResponseWatcher : ICommandResponseObserver
{
    // Registration in the constructor is paired with unregistration in the destructor under the
    // same empty name, so a watcher on the stack records only while it is in scope, and the
    // referenced controller must outlive it.
    explicit ResponseWatcher(DeviceController& c) : controller(c)
    {
        DeviceCenter::distributedCenter().registerCommandResponseObserver(this, "", true);
    }
    ~ResponseWatcher() override { DeviceCenter::distributedCenter().unregisterCommandResponseObserver(this, ""); }
    // Each response becomes one entry such as "Measure awaiting=1", which samples the controller's
    // receipt flag at the moment this observer is called, after the controller has handled that
    // response.
    void commandResponse(const CommandResponse& response) override
    {
        seen << QStringLiteral("%1 awaiting=%2")
                    .arg(QString::fromStdString(response.command().name()))
                    .arg(controller.isAwaitingReceipt() ? 1 : 0);
    }
    DeviceController& controller;
    // Entries are kept in arrival order, and the tests clear the list between phases.
    QStringList seen;
};

} // namespace

// Each slot drives a real controller against simulated instruments. QtTest runs cleanup after
// every test function, so each function starts with no simulated instrument plugged in.
class TestHandheldFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { support::startSimulatedDevices(); }

    void cleanup() { support::unplugSimulatedDevices(); }

    // The checked flag marks families whose controller itself moves to Error and reports the
    // launch error to listeners. For the Pocketa row the state stays Connected, though the code is
    // still recorded.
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
        // The launch error 62 is set through the callback passed to attach, and the id returned is
        // used below to clear it again.
        const int id = attach(*c, family, 0, [](int id) { KVSimulatorSetLaunchError(id, 62); });
        QTRY_VERIFY(quiet());
        QCOMPARE(c->lastLaunchErrorCode(), 62);
        if (checked) {
            QCOMPARE(c->state(), int(DeviceController::Error));
            // mid(1) skips the listener's first event, so exactly one further event, "error 62",
            // is expected.
            QCOMPARE(first.log().events.mid(1), QStringList{"error 62"});
            // A listener added now hears the error too.
            Listener second(family);
            c->addListener(second.listener());
            QCOMPARE(second.log().events, QStringList{"error 62"});
            c->removeListener(second.listener());
        } else {
            QCOMPARE(c->state(), int(DeviceController::Connected));
        }
        // The steps are refused while the error persists.
        const int before = c->state();
        first.log().clear();
        c->advance();
        QCOMPARE(first.log().events, QStringList{"error 62"});
        QCOMPARE(c->state(), before);
        // Only Vireo controllers are restarted here, and restart must not lift the refusal either.
        if (auto* vireo = dynamic_cast<VireoDeviceController*>(c.get())) {
            vireo->restart();
            QCOMPARE(c->state(), before);
        }
        // Once the instrument is fine the steps run again.
        KVSimulatorSetLaunchError(id, 0);
        QTRY_COMPARE(c->lastLaunchErrorCode(), 0);
        QTRY_VERIFY(quiet());
        // Clearing the error on the simulator updates lastLaunchErrorCode, which the test waits
        // for. Both kinds of family are then put in Error, so one advance is expected to give
        // Connected and a single "state Connected" event.
        c->setState(DeviceController::Error, false);
        first.log().clear();
        c->advance();
        QCOMPARE(c->state(), int(DeviceController::Connected));
        QCOMPARE(first.log().events, QStringList{"state Connected"});
    }

    // A code of -1 injects 0, a success carrying no measurements, and the row expects error 0.
    // readyState is where calibration leaves the controller, and stateAfter is where the failure
    // leaves it. For example, code 80 keeps Vireo 3 in ReadyForSpot but moves Vireo gen 2 to
    // Error.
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
        // In the scanning dual mode, calibration leaves ReadyForScan and the failed measurement
        // falls back to ReadyForSpot. The scanning direction is also expected back at "1".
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
        // Direction "2" is set on the simulator at attach, so the final check can see it changed
        // to "1" after a failure in a selected mode.
        const int id = attach(*c, family, 0, [](int id) {
            KVSimulatorSetStringAttribute(id, keys().kKVDeviceVireoAttributeScanningDirection.c_str(), "2");
        });
        QTRY_COMPARE(c->state(), int(DeviceController::NeedsCalibration));
        if (!mode.isEmpty()) {
            // Only the Vireo 3 row gives a mode, so casting to the Vireo controller holds for
            // every row that reaches this line.
            static_cast<VireoDeviceController*>(c.get())->selectMode(mode.toStdString());
            QTRY_COMPARE(c->mode(), mode.toStdString());
            QTRY_VERIFY(quiet());
        }
        calibrateReady(*c, id, readyState);

        // The error is injected on the measure command, so the next button press fails with that
        // code.
        KVSimulatorInjectError(id, keys().kKVDeviceCommandMeasure.c_str(), code < 0 ? 0 : code);
        QTRY_VERIFY(quiet());
        page.log().clear();
        KVSimulatorPressButton(id);
        QTRY_VERIFY(page.log().has(QStringLiteral("error %1").arg(reported)));
        QTRY_VERIFY(quiet());
        QCOMPARE(c->state(), stateAfter);
        QCOMPARE(page.log().lastState(), stateAfter);
        // No row may deliver a measurement to the listener after a failed attempt.
        QVERIFY(page.log().measurements.empty());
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

        // The vanish fault is armed on the measure command, so the instrument disappears while the
        // button measurement runs.
        KVSimulatorArmFault(id, kKVSimFaultVanish, keys().kKVDeviceCommandMeasure.c_str(), 0);
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_COMPARE(c.state(), int(DeviceController::Idle));
        QTRY_VERIFY(quiet());
        // After the vanish, the controller has dropped the instrument entirely: it is not ready,
        // has no path and holds no device.
        QVERIFY(!c.isReady());
        QVERIFY(c.devicePath().empty());
        QVERIFY(c.device() == nullptr);
        QVERIFY(page.measurements.empty());
        // The started measurement ends with "not connected" before the controller goes Idle.
        const int started = int(page.events.indexOf("measurement started button"));
        const int error = int(page.events.indexOf("error 3"));
        QVERIFY(started >= 0);
        QVERIFY(error > started);
        // Searching from the error's index proves that Idle comes after the error. The count
        // proves error 3 is reported only once, not a second time for the unplugging.
        QVERIFY(int(page.events.indexOf("state Idle", error)) > error);
        QCOMPARE(page.count("error 3"), 1);
        QCOMPARE(page.lastState(), int(DeviceController::Idle));

        // Plugged in again, it is taken up and needs calibrating.
        attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QVERIFY(!c.devicePath().empty());
    }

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
        // The instrument is put on its plate before the calibration is started in either row.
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
        // The exact list shows three events in order: the start, the end with error 3 tagged by
        // its source, and then the single Idle state.
        QCOMPARE(page.events, (QStringList{"calibration started", finished, "state Idle"}));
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
        // setScanningDirection sends a command right after the press, so the controller is
        // awaiting its receipt while the button measurement's responses arrive.
        c.setScanningDirection(2);
        QVERIFY(c.isAwaitingReceipt());
        QTRY_VERIFY(quiet());
        // Both measurement responses pass while awaiting=1, and only the SetAttribute response
        // clears the flag. The listener gets no start event and no measurement.
        QCOMPARE(watcher.seen, (QStringList{"BeginMeasure awaiting=1", "Measure awaiting=1", "SetAttribute awaiting=0"}));
        QVERIFY(!page.has("measurement started button"));
        QVERIFY(page.measurements.empty());

        // A calibration start is taken whoever started it, and ends the wait.
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        watcher.seen.clear();
        page.clear();
        KVSimulatorPressButton(id);
        // This time the calibration responses already show awaiting=0, because taking up the
        // calibration start ends the wait before the SetAttribute response arrives.
        c.setScanningDirection(1);
        QTRY_VERIFY(quiet());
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
        // Forcing NeedsCalibration after a successful calibration (status 1) puts the controller
        // outside both ready states, although the instrument itself could measure.
        c.setState(DeviceController::NeedsCalibration, false);
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_VERIFY(page.has("measurement started button"));
        QTRY_VERIFY(quiet());
        // Only the start event reaches the listener. The measurement itself is dropped, and the
        // state is left unchanged.
        QCOMPARE(page.events, QStringList{"measurement started button"});
        QCOMPARE(c.state(), int(DeviceController::NeedsCalibration));
    }

    void listeners()
    {
        VireoRecorder a;
        VireoRecorder b;
        Vireo3DeviceController c;
        // Adding the same listener twice and adding null leave a single listener. The newcomer is
        // told the current state once, which is Idle with no device attached.
        c.addListener(&a);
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
        // a removes b inside its own state handler. Because b was added after a, b is skipped for
        // the Connected event already being delivered.
        a.removeOnState = &b;
        c.setState(DeviceController::Connected, true);
        QCOMPARE(a.events, QStringList{"state Connected"});
        QVERIFY(b.events.isEmpty());
        // restart gives a one more event and b none, which shows that b has really been removed.
        c.restart();
        QVERIFY(b.events.isEmpty());
        QCOMPARE(a.events.size(), 2);
        QCOMPARE(c.listeners(), std::vector<IDeviceControllerListener*>{&a});

        // A listener added during a notification hears the state from being added, not that one.
        VireoRecorder late;
        a.clear();
        // a adds late while the Error state is being delivered. late hears only the state it is
        // told on being added, and comes after a in the listener order.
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
        QVERIFY_EXCEPTION_THROWN(c.advance(), DeviceException);
        QCOMPARE(c.state(), int(DeviceController::Error));
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::Connected));

        // Raised in a listener's call: reported, and the other listeners still hear the event.
        c.setState(5, false);
        // page calls advance from its device-change handler, so the exception arises inside a
        // notification. The log must gain exactly one ERROR line, and other, added after page,
        // must still hear the change.
        page.advanceOnDeviceChange = true;
        page.clear();
        other.clear();
        KVSimulatorSetStringAttribute(id, "Remark", "first");
        QTRY_VERIFY(log.lines().size() == 1);
        page.advanceOnDeviceChange = false;
        QVERIFY2(log.lines().at(0).startsWith("ERROR VireoDeviceController.cpp:"), qPrintable(log.lines().at(0)));
        QVERIFY2(log.lines().at(0).endsWith("nextStep undefined"), qPrintable(log.lines().at(0)));
        QTRY_VERIFY(other.has("device changed"));
        QTRY_VERIFY(quiet());

        // Raised in the controller's own response handling: reported, and the controller stays usable.
        c.setState(5, false);
        // setMode makes the controller handle a command response while in state 5. The second
        // logged line names the command response, and the controller ends in Error but can still
        // advance.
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
        // For Pocketa, advancing from Idle stays in Idle without throwing, while state 7 has no
        // next step and throws.
        c.setState(DeviceController::Idle, false);
        c.advance();
        QCOMPARE(c.state(), int(DeviceController::Idle));
        c.setState(7, false);
        QVERIFY_EXCEPTION_THROWN(c.advance(), DeviceException);
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test function, with
// its _data rows where they exist.
QTEST_MAIN(TestHandheldFaults)
#include "tst_handheldfaults.moc"
