// Which instrument a handheld controller follows (the model constraint, a second or replacement
// instrument, disabling) and what it knows of it: the model, the generation-2 revisions, the
// indicator LED, and what it answers with no instrument at all.

#include "HandheldTestSupport.h"

#include "DeviceCenter.h"
#include "DeviceKeys.h"

#include "SimulatedDevices.h"

#include <KelvraDeviceSimulator.h>

#include <QtTest>

#include <QDeadlineTimer>
#include <QThread>

#include <memory>

using namespace KelvraDevice;

// Slots run once per data row in the order they are declared; each one builds its own controller
// and recorder, so no controller outlives its test.
class TestHandheldInstruments : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase runs once before the first test, so the simulated devices are started once for
    // the whole run.
    void initTestCase() { support::startSimulatedDevices(); }

    // cleanup runs after every test function and every data row, so the next row starts with no
    // instruments in the centre; modelConstraint relies on this when it waits for the device list
    // to become non-empty.
    void cleanup() { support::unplugSimulatedDevices(); }

    // Each row pairs a variant with a constraint and says whether the instrument is dropped again.
    // Constraint 0 keeps the standard model and drops PLUS, 1 keeps PLUS and drops the standard
    // model, 2 keeps PLUS M3, and -1 keeps any variant.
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

    void modelConstraint()
    {
        QFETCH(int, variant);
        QFETCH(int, constraint);
        QFETCH(bool, lost);
        VireoRecorder page;
        Vireo3DeviceController c;
        // The constraint is set before observing starts and before the listener is added, so the
        // first device event is already judged by it.
        c.setModelConstraint(constraint);
        c.startObserving();
        c.addListener(&page);
        // A rejected instrument is ready only for a moment: wait for it in the centre instead.
        KVSimulatorAttach(kKVSimFamilyVireo3, variant);
        QTRY_VERIFY(!DeviceCenter::distributedCenter().devices().empty());
        // The set-up commands change attributes; the variant is checked then.
        QTRY_VERIFY(quiet());
        QTRY_VERIFY(quiet());
        if (lost) {
            QCOMPARE(c.state(), int(DeviceController::Idle));
            // A dropped instrument is still connected first and then let go, so the listener hears
            // Idle, Connected, Idle and never gets an attributes call.
            QVERIFY(page.heardInOrder({DeviceController::Idle, DeviceController::Connected, DeviceController::Idle}));
            QVERIFY(!page.has("attributes"));
        } else {
            QCOMPARE(c.state(), int(DeviceController::Connected));
            QVERIFY(page.has("attributes"));
        }
    }

    // -1 and 1 are stored as given and 2 is stored as 1. 5 and -2 are rejected and leave the
    // earlier value.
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
        // Starting from a known 0 makes the rejected rows checkable: a refused value must leave 0
        // in place.
        c.setModelConstraint(0);
        c.setModelConstraint(value);
        QCOMPARE(c.modelConstraint(), stored);
    }

    // An empty headSensor leaves the head key as the instrument reports it. A "Head3" key raises a
    // standard instrument to model type 2 without making it PLUS. An "Ambient" head key turns on
    // the ambient-head answers for a PLUS instrument.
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
        // The callback gets the new simulator id and writes the head key only for rows that give
        // one.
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
        // Every model type the controller reports must have exactly one entry in deviceModelNames.
        QCOMPARE(DeviceController::deviceModelNames().count(c.modelType()), size_t(1));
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

        // The recorder is cleared before the listener is removed and added again. Afterwards
        // page.events holds only what the re-added listener and the plate event produce, and the
        // test expects only the "state Idle" that addListener reports.
        page.clear();
        c.removeListener(&page);
        c.addListener(&page);
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        QTRY_VERIFY(quiet());
        QCOMPARE(page.events, QStringList{"state Idle"});
        QCOMPARE(c.state(), int(DeviceController::Idle));

        // Accepting any variant again takes it up with its next event.
        c.setModelConstraint(-1);
        // Once the constraint is lifted, taking the instrument off the plate supplies the next
        // device event. That event makes the controller accept the instrument and run the steps to
        // NeedsCalibration.
        KVSimulatorSetOnPlate(id, false);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
    }

    // Two instruments are plugged in. The controller follows the first one, and when that one is
    // detached it takes up the second, passing through Idle, Connected and NeedsCalibration again.
    void secondInstrumentTakesOver()
    {
        VireoRecorder page;
        page.drive = true;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        const int first = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        const int second = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Plus);
        // Both instruments must be known to the centre before the first is detached, so the
        // takeover is tested and not a fresh attach.
        QTRY_COMPARE(DeviceCenter::distributedCenter().devicesWithName(keys().kKVDeviceIdentifierVireo3).size(),
                     size_t(2));
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        const std::string followed = c.devicePath();
        // The path is copied into a std::string before the reference from KVSimulatorCopyDevice is
        // given back with KVRelease.
        KVDeviceRef firstRef = KVSimulatorCopyDevice(first);
        const std::string firstPath = KVStringGetCString(KVDeviceGetPath(firstRef));
        KVRelease(firstRef);
        QCOMPARE(followed, firstPath);

        page.clear();
        KVSimulatorDetach(first);
        QTRY_VERIFY(c.devicePath() != followed);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        QVERIFY(c.isReady());
        QVERIFY(page.heardInOrder({DeviceController::Idle, DeviceController::Connected, DeviceController::NeedsCalibration}));
        QVERIFY(c.isPlusModel());
        // second is only checked to be a positive simulator id; the takeover is checked through
        // isPlusModel, because only the second instrument is a PLUS.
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
        // The loop yields without processing Qt events, so the GUI thread hears nothing until the
        // library has finished both the detach and the attach. It gives up after 5000 ms, and the
        // QCOMPARE then fails.
        QDeadlineTimer deadline(5000);
        while (KVSimulatorPendingWork() > 0 && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        QCOMPARE(KVSimulatorPendingWork(), 0);

        // QTRY processes events again. The non-empty check rules out passing at the moment when no
        // instrument is followed at all.
        QTRY_VERIFY(!c.devicePath().empty() && c.devicePath() != followed);
        QTRY_COMPARE(c.state(), int(DeviceController::NeedsCalibration));
        QVERIFY(c.isReady());
        QVERIFY(c.isPlusModel());
        QVERIFY(second > 0);
    }

    // disable takes the controller to Idle and makes it not ready while the instrument stays
    // attached; enable brings it back to Connected without a new attach.
    void disabledInstrumentIsNotUsable()
    {
        VireoRecorder page;
        Vireo3DeviceController c;
        c.startObserving();
        c.addListener(&page);
        attach(c, kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_VERIFY(quiet());
        QVERIFY(c.isEnabled());
        c.disable();
        QTRY_COMPARE(c.state(), int(DeviceController::Idle));
        QVERIFY(!c.isReady());
        QVERIFY(!c.isEnabled());
        c.enable();
        QTRY_COMPARE(c.state(), int(DeviceController::Connected));
        QVERIFY(c.isReady());
    }

    // hardwareSetting says whether the "K46823E" attribute reads "true" after set-up. condition is
    // the expected measurement condition; revision D gives 0 and revision E gives 2.
    void vireoGen2_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("lowResolution");
        QTest::addColumn<bool>("revisionE");
        QTest::addColumn<bool>("hardwareSetting"); // "K46823E" sent
        QTest::addColumn<int>("condition");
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
        // The low-resolution feature is written in every row, including the rows where it is
        // false, so hasLowResolution follows the row and not the simulator's default.
        attach(c, kKVSimFamilyVireoGen2, variant, [&](int id) {
            KVSimulatorSetFeature(id, keys().kKVDeviceVireoFeatureHasLowResolution.c_str(), lowResolution);
        });
        QTRY_VERIFY(quiet());
        QCOMPARE(c.isRevisionEOrLater(c.device()), revisionE);
        QCOMPARE(c.hasLowResolution(), lowResolution);
        QCOMPARE(c.hasUVCutFilter(), revisionE);
        // An attribute that was never set reads as an empty string, which is what the rows without
        // the hardware setting expect.
        QCOMPARE(attribute(c, "K46823E"), std::string(hardwareSetting ? "true" : ""));
        QCOMPARE(attribute(c, keys().kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication),
                 revisionE ? keys().kKVDeviceTrue : keys().kKVDeviceFalse);
        QCOMPARE(attribute(c, keys().kKVDeviceAttributeCalibratesOnButtonPress), keys().kKVDeviceTrue);
        QCOMPARE(c.measurementCondition(), condition);
        QCOMPARE(c.state(), int(DeviceController::Connected));

        // Only revision E waits for a receipt after setIndicatorLed. On revision D the LED
        // attribute is still empty after things settle.
        c.setIndicatorLed(4);
        QCOMPARE(c.isAwaitingReceipt(), revisionE);
        QTRY_VERIFY(quiet());
        QCOMPARE(attribute(c, keys().kKVDeviceVireoAttributeIndicatorLed),
                 revisionE ? keys().kKVDeviceVireoIndicatorLedWaitForScanLeft : std::string());
    }

    // LED numbers 0 and 1 both give the succeeded value. 2 to 7 each give their own value, and 9
    // falls back to the succeeded value.
    void indicatorLed_data()
    {
        QTest::addColumn<int>("led");
        QTest::addColumn<QString>("value");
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
        // The attribute is first set to "none" and allowed to settle, so the value read at the end
        // comes from setIndicatorLed and not from an earlier state.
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
        // With the success indication switched back to "false", setIndicatorLed(2) does not wait
        // for a receipt.
        KVSimulatorSetStringAttribute(id, keys().kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication.c_str(),
                                      "false");
        QTRY_VERIFY(quiet());
        c.setIndicatorLed(2);
        // This is checked straight after the call, without QTRY, so it is the synchronous answer.
        QVERIFY(!c.isAwaitingReceipt());
    }

    // With no instrument, Vireo 3 reports condition 0 and no ambient light. Gen 2 and Pocketa
    // report -1 and say they can measure ambient light.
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
        // addListener reports the current state at once, so the listener hears "state Idle" even
        // though no instrument exists.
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
        // measure and calibrate are called with no device to show that neither starts anything: no
        // receipt is awaited afterwards.
        c->measure();
        c->calibrate();
        QVERIFY(!c->isAwaitingReceipt());
        // Even a state forced to Connected ends as Idle once advance runs with no device.
        c->setState(DeviceController::Connected, false);
        c->advance();
        QCOMPARE(c->state(), int(DeviceController::Idle));
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestHandheldInstruments)
#include "tst_handheldinstruments.moc"
