// The page's device row with a simulated Vireo 3: connecting, calibrating (and failing to), the blink,
// the head change, the instrument's errors, the beep after a measurement by the button, and what the
// row and the host's log say meanwhile.

#include "MeasuringTestSupport.h"

#include "LightWidget.h"
#include "LightWidgetBase.h"

#include <KelvraDeviceSimulator.h>

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace KelvraDevice;

namespace {

// Counts the mode commands answered by the instruments.
struct ModeCommands : ICommandResponseObserver
{
    ModeCommands() { DeviceCenter::distributedCenter().registerCommandResponseObserver(this, "", true); }
    ~ModeCommands() override { DeviceCenter::distributedCenter().unregisterCommandResponseObserver(this, ""); }
    void commandResponse(const CommandResponse& response) override
    {
        if (response.command().name() == keys().kKVDeviceCommandSetMode)
            ++count;
    }
    int count = 0;
};

} // namespace

class TestDeviceRow : public QObject, public MeasuringFixture
{
    Q_OBJECT

    static QString calibrateText(const support::Page& p) { return p.child<QPushButton>("calibrateButton")->text(); }
    static LightWidgetBase* lamp(const support::Page& p) { return p.child<LightWidget>("lightsWidget")->lamp(); }

private slots:
    void initTestCase() { initMeasuring(); }

    void cleanup() { cleanupMeasuring(); }

    void connectAndCalibrate()
    {
        support::Page p;
        QCOMPARE(banner(p), QStringLiteral("Please connect your Vireo 3"));
        QVERIFY(!p.child<QPushButton>("calibrateButton")->isEnabled());
        QCOMPARE(lamp(p)->color, QColor(255, 212, 0));

        const int id = attach();
        QCOMPARE(banner(p), QStringLiteral("Vireo 3 connected. Calibration needed."));
        QCOMPARE(p.page.deviceName(), QStringLiteral("Vireo 3"));
        QCOMPARE(p.page.deviceType(), 0);
        QVERIFY(p.child<QPushButton>("calibrateButton")->isEnabled());

        // Off the plate the calibration fails.
        p.click("calibrateButton");
        QTRY_COMPARE(banner(p), QStringLiteral("Device not on plate"));
        QTRY_VERIFY(quiet());
        QCOMPARE(calibrateText(p), QStringLiteral("Calibrate"));
        QVERIFY(lamp(p)->isOn());

        calibrate(p, id);
        QCOMPARE(banner(p), QStringLiteral("Vireo 3 connected. Ready to measure."));
        QCOMPARE(lamp(p)->color, QColor(55, 132, 233));
        QVERIFY(lamp(p)->isOn());
        QCOMPARE(calibrateText(p), QStringLiteral("Calibrate"));

        // Unplugged, the row says so again.
        KVSimulatorDetach(id);
        QTRY_COMPARE(banner(p), QStringLiteral("Please connect your Vireo 3"));
        QVERIFY(!p.child<QPushButton>("calibrateButton")->isEnabled());
        QCOMPARE(lamp(p)->color, QColor(255, 212, 0));
        QVERIFY(p.prompts->informations.isEmpty());
    }

    // The page hidden and shown again hears the state at once; a calibrated instrument is ready.
    void showingAgainReplaysTheState()
    {
        support::Page p;
        const int id = attach(kKVSimVireo3Plus);
        calibrate(p, id);
        p.page.hide();
        p.page.show();
        QTRY_VERIFY(quiet());
        QTRY_COMPARE(banner(p), QStringLiteral("Vireo 3 PLUS connected. Ready to measure."));
        QCOMPARE(controller()->state(), int(DeviceController::ReadyForSpot));
    }

    // A calibration by the instrument's button blinks the lamp every 400 ms until it ends.
    void calibrationByButtonBlinks()
    {
        support::Page p;
        const int id = attach();
        QTimer* blink = p.page.findChild<QTimer*>(QStringLiteral("calibrationBlinkTimer"));
        QVERIFY(blink);
        QVERIFY(!blink->isActive());
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        KVSimulatorSetTimeScale(3.0); // the calibration takes some 5 s

        KVSimulatorPressButton(id);
        QTRY_COMPARE(calibrateText(p), QStringLiteral("Calibrating..."));
        QVERIFY(blink->isActive());
        QCOMPARE(blink->interval(), 400);
        // Each tick turns the lamp off or on; the first may leave a lit lamp lit, as the blink
        // goes on from the process's blink phase. The ticks are made here, one after the other
        // without the event loop, so that the end of the calibration cannot come between them.
        QVERIFY(QMetaObject::invokeMethod(blink, "timeout"));
        for (int tick = 0; tick < 4; ++tick) {
            const bool wasOn = lamp(p)->isOn();
            QVERIFY(QMetaObject::invokeMethod(blink, "timeout"));
            QCOMPARE(lamp(p)->isOn(), !wasOn);
        }

        // Over: the timer stops and the lamp is lit in the ready colour.
        QTRY_COMPARE_WITH_TIMEOUT(controller()->state(), int(DeviceController::ReadyForSpot), 30000);
        QVERIFY(!blink->isActive());
        QVERIFY(lamp(p)->isOn());
        QCOMPARE(lamp(p)->color, QColor(55, 132, 233));
        QCOMPARE(calibrateText(p), QStringLiteral("Calibrate"));
        QCOMPARE(banner(p), QStringLiteral("Vireo 3 connected. Ready to measure."));
    }

    void headChangeSwitchesTheModeOnce()
    {
        support::Page p;
        const int id = attach(kKVSimVireo3Plus);
        calibrate(p, id);
        QVERIFY(!p.page.m3Mode());
        ModeCommands modes;
        QCOMPARE(KVSimulatorChangeHead(id, kKVSimHeadM3), int(kKVSimOk));
        QTRY_VERIFY(p.page.m3Mode());
        QTRY_COMPARE(controller()->state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        QCOMPARE(modes.count, 1);
        QCOMPARE(controller()->currentMode(), keys().kKVDeviceModeSpotM3Reflectance);
        QCOMPARE(controller()->mode(), keys().kKVDeviceModeSpotM3Reflectance);
        QCOMPARE(controller()->modelConstraint(), 1);
        QCOMPARE(banner(p), QStringLiteral("Vireo 3 PLUS M3 connected. Calibration needed."));

        // A second report of the M3 head changes nothing.
        KVSimulatorSetStringAttribute(id, keys().kKVDeviceVireoAttributeHeadSensorKey.c_str(), "M3;Reattached");
        QTRY_VERIFY(quiet());
        QTRY_VERIFY(quiet());
        QCOMPARE(modes.count, 1);
        QVERIFY(p.page.m3Mode());

        // Back to the standard head: the standard mode again.
        QCOMPARE(KVSimulatorChangeHead(id, kKVSimHeadStandard), int(kKVSimOk));
        QTRY_VERIFY(!p.page.m3Mode());
        QTRY_VERIFY(quiet());
        QCOMPARE(modes.count, 2);
        QCOMPARE(controller()->currentMode(), keys().kKVDeviceModeSpotReflectance);
    }

    void deviceErrors_data()
    {
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<bool>("beep");
        QTest::addColumn<bool>("calibrateEnabled");
        QTest::newRow("hardware") << true << int(kKVDeviceErrorHardware) << "Vireo 3 HW error." << false << false;
        QTest::newRow("lamp") << true << int(kKVDeviceErrorLampFailure) << "Vireo 3 HW error." << false << false;
        QTest::newRow("sensor") << true << int(kKVDeviceErrorSensorFailure) << "Vireo 3 HW error." << false << false;
        QTest::newRow("measure again") << true << int(kKVDeviceErrorMeasureAgain) << "" << true << true;
        QTest::newRow("while calibration is needed") << false << int(kKVDeviceErrorHardware) << "Calibration error"
                                                     << false << true;
    }

    void deviceErrors()
    {
        QFETCH(bool, calibrated);
        QFETCH(int, code);
        QFETCH(QString, logged);
        QFETCH(bool, beep);
        QFETCH(bool, calibrateEnabled);
        support::Page p;
        const int id = attach();
        if (calibrated)
            calibrate(p, id);
        QSignalSpy errors(&p.page, &ColorPickerViewerPage::sgLogError);
        KVSimulatorInjectError(id, nullptr, code);
        controller()->measure(); // answered with the code
        QTRY_VERIFY(errors.size() + p.prompts->beeps > 0);
        QTRY_VERIFY(quiet());
        QStringList texts;
        for (const QList<QVariant>& e : qAsConst(errors))
            texts << e.at(0).toString();
        QCOMPARE(texts, logged.isEmpty() ? QStringList() : QStringList{logged});
        QCOMPARE(p.prompts->beeps > 0, beep);
        QCOMPARE(p.child<QPushButton>("calibrateButton")->isEnabled(), calibrateEnabled);
        QCOMPARE(p.page.colorEntries().size(), 0);
    }

    // The beep after a measurement by the instrument's button comes 900 ms later, from a timer
    // of its own: the window goes on working meanwhile, and the entry is in the list before the
    // beep.
    void buttonBeepWaitsWithoutBlocking()
    {
        support::Page p;
        const int id = attach();
        calibrate(p, id);
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        KVSimulatorPressButton(id);
        QTRY_COMPARE(p.page.colorEntries().size(), 1);
        QPointer<QTimer> beep = p.page.findChild<QTimer*>(QStringLiteral("buttonBeepTimer"));
        QVERIFY(beep);
        QCOMPARE(beep->interval(), 900);
        QVERIFY(beep->isSingleShot());
        QCOMPARE(beep->timerType(), Qt::PreciseTimer); // never shorter than its interval
        QVERIFY(beep->isActive());
        QCOMPARE(p.prompts->beeps, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!beep || !beep->isActive(), 10000);
        QCOMPARE(p.prompts->beeps, 1);

        // A measurement started by the software does not beep: no beep is on its way.
        controller()->measure();
        QTRY_COMPARE(p.page.colorEntries().size(), 2);
        QTRY_VERIFY(quiet());
        QVERIFY(p.page.findChildren<QTimer*>(QStringLiteral("buttonBeepTimer")).isEmpty());
        QCOMPARE(p.prompts->beeps, 1);
    }

    // The device row and the log tell what happens: a calibration off the plate says what to
    // do, while the instrument calibrates or measures the banner says so, and a good
    // calibration is the log's last line.
    void theRowAndTheLogTellWhatHappens()
    {
        support::Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        const int id = attach();
        QSignalSpy messages(&p.page, &ColorPickerViewerPage::sgLogMessage);
        QSignalSpy errors(&p.page, &ColorPickerViewerPage::sgLogError);
        p.click("calibrateButton");
        QTRY_COMPARE(banner(p), QStringLiteral("Device not on plate"));
        QTRY_VERIFY(quiet());
        QCOMPARE(texts(errors), QStringList{QStringLiteral("Calibration error")});
        QCOMPARE(texts(messages), QStringList{QStringLiteral("Put the instrument on its white tile and press Calibrate.")});

        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        KVSimulatorSetTimeScale(1.0); // a calibration takes about 1.5 s, a measurement about 1 s
        p.click("calibrateButton");
        QTRY_COMPARE(banner(p), QStringLiteral("Calibrating…"));
        QTRY_COMPARE_WITH_TIMEOUT(banner(p), QStringLiteral("Vireo 3 connected. Ready to measure."), 5000);
        QCOMPARE(texts(messages).last(), QStringLiteral("Vireo 3 calibrated."));
        KVSimulatorSetOnPlate(id, false);
        QTRY_VERIFY(quiet());

        QCOMPARE(KVSimulatorPressButton(id), int(kKVSimOk));
        QTRY_COMPARE(banner(p), QStringLiteral("Measuring…"));
        QTRY_COMPARE_WITH_TIMEOUT(p.page.colorEntries().size(), 1, 5000);
        QCOMPARE(banner(p), QStringLiteral("Vireo 3 connected. Ready to measure."));
    }

    // Two presses of the button in quick succession: each measurement gets its beep.
    void everyPressBeeps()
    {
        support::Page p;
        const int id = readyToMeasure(p);
        MeasuredSpectra spectra;
        measure(id, spectra);
        measure(id, spectra);
        QCOMPARE(p.page.colorEntries().size(), 2);
        auto beepsPending = [&p] { return !p.page.findChildren<QTimer*>(QStringLiteral("buttonBeepTimer")).isEmpty(); };
        QVERIFY(beepsPending());
        QTRY_VERIFY_WITH_TIMEOUT(!beepsPending(), 5000);
        QCOMPARE(p.prompts->beeps, 2);
    }

    // Leaving the step while the instrument calibrates and coming back after the calibration
    // ended: the row shows the instrument ready, and the lamp no longer blinks.
    void leavingWhileCalibratingAndComingBack()
    {
        support::Page p;
        const int id = attach();
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        KVSimulatorSetTimeScale(1.0); // a calibration takes about 1.5 s
        p.click("calibrateButton");
        QTRY_COMPARE(calibrateText(p), QStringLiteral("Calibrating..."));
        auto* blink = p.page.findChild<QTimer*>(QStringLiteral("calibrationBlinkTimer"));
        QVERIFY(blink);
        QVERIFY(blink->isActive());
        p.page.hide();
        QTRY_COMPARE_WITH_TIMEOUT(controller()->calibrationStatus(), 1, 5000);
        KVSimulatorSetTimeScale(0.02);
        QTRY_VERIFY(quiet());

        p.page.show();
        QTRY_VERIFY(quiet());
        QTRY_COMPARE(banner(p), QStringLiteral("Vireo 3 connected. Ready to measure."));
        QCOMPARE(calibrateText(p), QStringLiteral("Calibrate"));
        QVERIFY(!blink->isActive());
        QVERIFY(lamp(p)->isOn());
        QCOMPARE(lamp(p)->color, QColor(55, 132, 233));
        QVERIFY(p.child<QPushButton>("calibrateButton")->isEnabled());
    }
};

QTEST_MAIN(TestDeviceRow)
#include "tst_devicerow.moc"
