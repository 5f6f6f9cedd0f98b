// The handheld instruments as a user works with them: connecting, calibrating on and off the plate,
// measuring with the button or from the software, changing the head, the calibration source, the
// precision calibration notice and resetting the calibration, checked through states and listener calls.

#include "HandheldTestSupport.h"

#include "Command.h"
#include "DeviceKeys.h"
#include "MeasurementRep.h"

#include "SimulatedDevices.h"

#include <KelvraDeviceSimulator.h>

#include <QtTest>

#include <memory>

using namespace KelvraDevice;

// As in the instrument tests, every test builds its own controller, and cleanup unplugs the
// simulated instruments after each test and each row.
class TestHandheldSessions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { support::startSimulatedDevices(); }

    void cleanup() { support::unplugSimulatedDevices(); }

    void connectCalibrateAndMeasure()
    {
        VireoRecorder page;
        page.drive = true;
        Vireo3DeviceController c;
        c.startObserving();
        // The mode is chosen before any instrument appears, so ModeSelected falls between
        // ClearingCalibration and NeedsCalibration in the steps heard later.
        c.selectMode(keys().kKVDeviceModeSpotReflectance);
        c.addListener(&page);
        QCOMPARE(page.events, QStringList{"state Idle"});

        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        // The simulated sample's Lab values are fixed here, so the button measurement below can be
        // checked against 62, 18 and -24 within 0.05.
        QVERIFY(KVSimulatorSetSampleLab(id, 62, 18, -24) == kKVSimOk);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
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
        c.calibrate();
        // The test waits for the finished call and then checks that the first three events were
        // started, error 41 and state Error, in that order.
        QTRY_VERIFY(page.has("calibration finished software 41"));
        QCOMPARE(page.events.mid(0, 3), (QStringList{"calibration started", "error 41", "state Error"}));
        QCOMPARE(c.state(), int(DeviceController::Error));

        // On the plate it succeeds; the steps run again to the ready state.
        KVSimulatorSetOnPlate(id, true);
        // The plate change is allowed to settle before the recorder is cleared, so its events do
        // not mix with the calibration's.
        QTRY_VERIFY(quiet());
        page.clear();
        c.calibrate();
        QTRY_COMPARE(c.state(), int(DeviceController::ReadyForSpot));
        QVERIFY(page.has("calibration status 1"));
        QVERIFY(page.has("calibration finished software 0"));
        QCOMPARE(c.calibrationStatus(), 1);
        // Source 0 is the value the calibrationSource rows give for "WhiteTile".
        QCOMPARE(c.calibrationSource(), 0);

        // A measurement with the instrument's button.
        KVSimulatorSetOnPlate(id, false);
        QTRY_VERIFY(quiet());
        page.clear();
        // Off the plate, the button measures instead of calibrating.
        QCOMPARE(KVSimulatorPressButton(id), int(kKVSimOk));
        QTRY_COMPARE(page.measurements.size(), size_t(1));
        QCOMPARE(page.events, (QStringList{"measurement started button", "measurements 1"}));
        // measurements[0] is the first batch the listener received, and at(0) is its first
        // measurement.
        const Measurement& m = page.measurements[0].at(0);
        bool sawM0Lab = false;
        // Only the M0 Lab representations are compared; other illuminations are skipped. sawM0Lab
        // guards against the loop finding none. For example, lab[2] + 24 is 0 when b is -24.
        for (const MeasurementRep& rep : m.representationsOfColorSpace(keys().kKVDeviceColorSpaceLab)) {
            if (rep.attributeForKey(keys().kKVDeviceAttributeIllumination) != keys().kKVDeviceIlluminationM0)
                continue;
            sawM0Lab = true;
            const std::vector<double> lab = rep.values();
            QCOMPARE(lab.size(), size_t(3));
            QVERIFY(std::abs(lab[0] - 62) < 0.05 && std::abs(lab[1] - 18) < 0.05 && std::abs(lab[2] + 24) < 0.05);
        }
        QVERIFY(sawM0Lab);
        QCOMPARE(c.measurementCondition(), 0);

        // And one started by the software.
        page.clear();
        // A measurement started by the software is reported with "software" and leaves the
        // controller in ReadyForSpot.
        c.measure();
        QTRY_COMPARE(page.measurements.size(), size_t(1));
        QCOMPARE(page.events, (QStringList{"measurement started software", "measurements 1"}));
        QCOMPARE(c.state(), int(DeviceController::ReadyForSpot));
    }

    // On the plate, a button press calibrates instead of measuring, so the calibration is reported
    // as finished by the button with 0 and no measurement arrives.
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
        QCOMPARE(c.modelType(), 1);
        QVERIFY(c.isPlusModel());
        QCOMPARE(c.measurementCondition(), 0);

        page.clear();
        // Changing the head to M3 is expected to drop the calibration (status 0), return the
        // controller to NeedsCalibration and switch it to the M3 spot mode.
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
        // The constraint reads 1 after the change although this test never set one; model type 2
        // and condition 3 come with the M3 head.
        QCOMPARE(c.modelConstraint(), 1);
        QCOMPARE(c.measurementCondition(), 3);

        // A second report of the M3 head changes nothing.
        page.clear();
        // Reporting the same head key again must leave the M3 mode in place and must not start
        // another switch.
        KVSimulatorSetStringAttribute(id, keys().kKVDeviceVireoAttributeHeadSensorKey.c_str(), "M3;Attached");
        QTRY_VERIFY(quiet());
        QCOMPARE(c.currentMode(), keys().kKVDeviceModeSpotM3Reflectance);

        // The head change cleared the calibration, so it is calibrated again before the
        // measurement.
        calibrateReady(c, id, DeviceController::ReadyForSpot);
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_COMPARE(page.measurements.size(), size_t(1));
        const Measurement& m = page.measurements[0].at(0);
        // The count check keeps the loop below from passing when there are no representations;
        // every representation must carry M3 illumination.
        QVERIFY(m.representationCount() > 0);
        for (const MeasurementRep& rep : m.representations())
            QCOMPARE(rep.attributeForKey(keys().kKVDeviceAttributeIllumination), keys().kKVDeviceIlluminationM3);
    }

    void pocketaSession()
    {
        PocketaRecorder page;
        page.drive = true;
        PocketaDeviceController c;
        c.startObserving();
        c.addListener(&page);
        // A Pocketa controller starts in the scanning mode before any instrument appears, which is
        // why its button calibration ends in ReadyForScan.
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
        QTRY_COMPARE(c.state(), int(DeviceController::ReadyForScan));
        QVERIFY(page.has("calibration started"));
        QVERIFY(page.has("calibration finished button 0"));

        KVSimulatorSetOnPlate(id, false);
        QTRY_VERIFY(quiet());
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_COMPARE(page.measurements.size(), size_t(1));
        QCOMPARE(page.events, (QStringList{"measurement started button", "measurements 1"}));
        // A Pocketa measurement reports condition -1, the same answer it gives with no instrument.
        QCOMPARE(c.measurementCondition(), -1);

        // A new mode is heard once, from the instrument, and leads to the spot state.
        page.clear();
        c.selectMode(keys().kKVDeviceModeSpotReflectance);
        QTRY_COMPARE(c.state(), int(DeviceController::ReadyForSpot));
        QTRY_VERIFY(quiet());
        // After things settle, the new mode must have been heard exactly once, as reported by the
        // instrument.
        QCOMPARE(page.count(QStringLiteral("mode %1").arg(QString::fromStdString(keys().kKVDeviceModeSpotReflectance))),
                 1);
    }

    // Each sensor position string maps to a source number; a position outside these four gives -1.
    void calibrationSource_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("source");
        QTest::newRow("white tile") << "WhiteTile" << 0;
        QTest::newRow("substrate") << "Substrate" << 1;
        QTest::newRow("projector") << "Projector" << 2;
        QTest::newRow("ambient") << "Ambient" << 3;
        QTest::newRow("unknown") << "Elsewhere" << -1;
    }

    void calibrationSource()
    {
        QFETCH(QString, position);
        QFETCH(int, source);
        Vireo3DeviceController c;
        c.startObserving();
        const int id = attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        // The position is written after attach; QTRY waits for it to reach the controller as a
        // device event.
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
        c.sendCommand(Command(keys().kKVDeviceCommandLampRestore));
        // With two listeners attached, the test expects the notice twice, both times with the same
        // text.
        QTRY_COMPARE(answerer.seen.size(), 2);
        QTRY_VERIFY(quiet());
        const QString expected = QStringLiteral(
            "Precision Calibration|A precision calibration is necessary.\n This process can take several minutes.");
        QCOMPARE(answerer.seen, (QStringList{expected, expected}));
        QCOMPARE(c.state(), int(DeviceController::Connected));

        // A failed one shows nothing and is an error.
        KVSimulatorInjectError(id, keys().kKVDeviceCommandLampRestore.c_str(), 62);
        // The error injected for the lamp restore command makes the next send report "error 62".
        // The answerer still holds 2 notices, so no notice was shown, and the state ends as Error.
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
        // Variant 0 is passed for both families.
        const int id = attach(*c, family, 0);
        QTRY_COMPARE(c->state(), int(DeviceController::NeedsCalibration));
        calibrateReady(*c, id, DeviceController::ReadyForSpot);
        page.clear();
        // resetCalibration is called on the concrete type. The static_cast depends on the rows
        // giving only Vireo 3 or gen 2.
        if (auto* v3 = dynamic_cast<Vireo3DeviceController*>(c.get()))
            v3->resetCalibration(true);
        else
            static_cast<VireoGen2DeviceController*>(c.get())->resetCalibration(true);
        // ClearingCalibration is checked straight after the call, before any event is processed.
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
        QCOMPARE(c->state(), int(DeviceController::ClearingCalibration));
        QTRY_COMPARE(c->state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        // The state is read again after quiet, to show that no later event moves it past
        // NeedsCalibration.
        QCOMPARE(c->state(), int(DeviceController::NeedsCalibration));

        // A reset the instrument refuses is reported like any failed command.
        calibrateReady(*c, id, DeviceController::ReadyForSpot);
        // A failure injected on the set-attribute command makes the reset fail. The test expects
        // "error 28" and the Error state, with the calibration status still at 1.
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
};

QTEST_MAIN(TestHandheldSessions)
#include "tst_handheldsessions.moc"
