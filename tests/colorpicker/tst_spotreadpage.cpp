// The colour picker page with an instrument driven through spotread (a fake spotread of ours,
// tests/fakespotread): from the instrument's arrival through its calibration to a measured colour
// in the list, as with the simulated Vireo, and through each way a reading or the program fails,
// none of which changes the list. Also timed: from the instrument's button to the entry.

#include "PageTestSupport.h"

#include "DeviceCenter.h"
#include "DeviceController.h"
#include "DeviceKeys.h"
#include "Vireo3DeviceController.h"

#include <KelvraDeviceSpotread.h>

#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace KelvraDevice;

namespace {

Vireo3DeviceController* controller()
{
    return dynamic_cast<Vireo3DeviceController*>(
        DeviceController::controllerForIdentifier(DeviceKeys::texts().kKVDeviceIdentifierVireo3));
}

// The fake's light blue (readings.txt, lines 0 and 2) and saturated red (line 1), as reflectance
// factors, and their CIELAB under D50 (2-degree observer) as Argyll 2.3.1's spec2cie computes it.
double lightBlue(double nm)
{
    const double x = (nm - 470.0) / 45.0;
    return 0.30 + 0.45 * std::exp(-0.5 * x * x);
}

double saturatedRed(double nm)
{
    return 0.04 + 0.82 / (1.0 + std::exp(-(nm - 600.0) / 12.0));
}

const double kBlueLab[3] = {70.2296, -10.5415, -27.7119};
const double kRedLab[3] = {52.1189, 64.5429, 48.9073};

// The codes of the instruments' answers to readings, as the page's thread hears them.
struct ReadingAnswers : ICommandResponseObserver
{
    ReadingAnswers() { DeviceCenter::distributedCenter().registerCommandResponseObserver(this, "", true); }
    ~ReadingAnswers() override { DeviceCenter::distributedCenter().unregisterCommandResponseObserver(this, ""); }
    void commandResponse(const CommandResponse& response) override
    {
        if (response.command().name() == DeviceKeys::texts().kKVDeviceCommandMeasure)
            codes.append(response.errorCode());
    }
    QList<int> codes;
};

// The times (ms on `clock`) at which the library hands out the answers to readings, on its own
// thread, before the device layer takes them to the page's thread.
struct LibraryAnswerTimes
{
    explicit LibraryAnswerTimes(const QElapsedTimer* clock) : clock(clock)
    {
        KVDeviceCenterRegisterCommandResponseObserver(KVDeviceCenterGetDistributedCenter(), this, nullptr, &take, true);
    }
    ~LibraryAnswerTimes() { KVDeviceCenterUnregisterCommandResponseObserver(KVDeviceCenterGetDistributedCenter(), this, nullptr); }
    static void take(void* context, KVDeviceCommandResponseRef response)
    {
        auto* self = static_cast<LibraryAnswerTimes*>(context);
        KVDeviceCommandRef command = KVDeviceCommandResponseCopyCommand(response);
        const bool reading = KVEqual(KVDeviceCommandGetCommandName(command), kKVDeviceCommandMeasure);
        KVRelease(command);
        if (!reading)
            return;
        std::lock_guard<std::mutex> lock(self->mutex);
        self->times.append(self->clock->nsecsElapsed() / 1e6);
    }
    QVector<double> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return times;
    }
    const QElapsedTimer* clock;
    std::mutex mutex;
    QVector<double> times;
};

} // namespace

class TestSpotreadPage : public QObject
{
    Q_OBJECT

    QString m_demo;

    static QString banner(const support::Page& p) { return p.child<QLabel>("textLabel")->text(); }

    // A shown page with the D50 press profile and the fake's instrument connected (calibrated
    // where the faults say so).
    void connect(const support::Page& p, const QByteArray& faults = QByteArray(), int first = 0)
    {
        const bool calibrated = faults.contains("calibrated");
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        qputenv("FAKE_SPOTREAD_FAULTS", faults);
        qputenv("FAKE_SPOTREAD_FIRST", QByteArray::number(first));
        QCOMPARE(banner(p), QStringLiteral("Please connect your Vireo 3"));
        QVERIFY(KVSpotreadAttach(KV_FAKE_SPOTREAD, 1) > 0);
        QTRY_COMPARE(banner(p), calibrated ? QStringLiteral("Fake Spectro connected. Ready to measure.")
                                           : QStringLiteral("Fake Spectro connected. Calibration needed."));
        QTRY_COMPARE(controller()->state(),
                     int(calibrated ? DeviceController::ReadyForSpot : DeviceController::NeedsCalibration));
        QVERIFY(p.child<QPushButton>("calibrateButton")->isEnabled());
    }

    // Calibrates with the page's button (the user has put the instrument on its white reference).
    static void calibrate(const support::Page& p)
    {
        p.click("calibrateButton");
        QTRY_COMPARE(banner(p), QStringLiteral("Fake Spectro connected. Ready to measure."));
        QTRY_COMPARE(controller()->state(), int(DeviceController::ReadyForSpot));
    }

    // Takes a reading with the instrument's button.
    static void press()
    {
        int ids[1] = {0};
        QCOMPARE(KVSpotreadListInstruments(ids, 1), 1);
        QCOMPARE(KVSpotreadPressButton(ids[0]), int(kKVSpotreadOk));
    }

private slots:
    void initTestCase()
    {
        qputenv("FAKE_SPOTREAD_READINGS", KV_FAKE_SPOTREAD_READINGS);
        qputenv("FAKE_SPOTREAD_DELAY_MS", "10");
        KVSpotreadSetTimeLimits(10, 2);
        m_demo = support::installProfiles();
        QVERIFY(controller());
    }

    void cleanup()
    {
        KVSpotreadDetachAll();
        QTRY_VERIFY(DeviceCenter::distributedCenter().devices().empty());
        QTRY_COMPARE(controller()->state(), int(DeviceController::Idle));
        controller()->setModelConstraint(-1);
    }

    void fromArrivalToAMeasuredColour_data()
    {
        QTest::addColumn<int>("reading"); // its line in readings.txt
        QTest::addColumn<bool>("blue");
        QTest::newRow("light blue, 10 nm steps") << 0 << true;
        QTest::newRow("saturated red, 10 nm steps") << 1 << false;
        QTest::newRow("light blue, 3.333 nm steps") << 2 << true;
    }

    void fromArrivalToAMeasuredColour()
    {
        QFETCH(int, reading);
        QFETCH(bool, blue);
        support::Page p;
        connect(p, QByteArray(), reading);
        calibrate(p);
        press();
        QTRY_COMPARE(p.page.colorEntries().size(), 1);
        QVERIFY(p.names().front().startsWith(QStringLiteral("Measured Color ")));
        const ColorObjectWidget* entry = p.entry(0);
        const double* expected = blue ? kBlueLab : kRedLab;
        const double dE = std::sqrt(std::pow(entry->cieLab[0] - expected[0], 2) + std::pow(entry->cieLab[1] - expected[1], 2)
                                    + std::pow(entry->cieLab[2] - expected[2], 2));
        QVERIFY2(dE < 0.1, qPrintable(QStringLiteral("%1 %2 %3: dE %4")
                                          .arg(entry->cieLab[0])
                                          .arg(entry->cieLab[1])
                                          .arg(entry->cieLab[2])
                                          .arg(dE)));
        QCOMPARE(entry->measured.condition, QStringLiteral("M0"));
        QCOMPARE(entry->measured.reflectance.size(), 36);
        for (int i = 0; i < 36; ++i) {
            const double nm = 380.0 + 10.0 * i;
            QVERIFY(std::fabs(entry->measured.reflectance[i] - (blue ? lightBlue(nm) : saturatedRed(nm))) < 1e-6);
        }
        // Measured by the instrument's button: a beep confirms it.
        QTRY_COMPARE(p.prompts->beeps, 1);
    }

    void failedReadingsLeaveTheList_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("stays"); // the instrument stays connected
        QTest::newRow("misread") << QByteArray("misread") << int(kKVDeviceErrorMeasureAgain) << true;
        QTest::newRow("communication failure") << QByteArray("comms-failure") << int(kKVDeviceErrorHardware) << true;
        QTest::newRow("needs a calibration") << QByteArray("needs-calibration") << int(kKVDeviceErrorNotCalibrated) << true;
        QTest::newRow("program dies while reading") << QByteArray("die-reading") << int(kKVDeviceErrorNotConnected) << false;
        QTest::newRow("no answer in time") << QByteArray("silent-reading") << int(kKVDeviceErrorTimedOut) << false;
    }

    // A reading that fails adds nothing and changes nothing in the list; where the instrument stays,
    // the next reading (after a calibration, where spotread asks for one) is a colour again.
    void failedReadingsLeaveTheList()
    {
        QFETCH(QByteArray, fault);
        QFETCH(int, code);
        QFETCH(bool, stays);
        support::Page p;
        connect(p, fault);
        calibrate(p);
        p.add(50, 10, -10, QStringLiteral("Typed"));
        const QStringList before = p.names();
        ReadingAnswers answers;
        press();
        QTRY_COMPARE(answers.codes, QList<int>{code});
        if (!stays)
            QTRY_COMPARE(banner(p), QStringLiteral("Please connect your Vireo 3"));
        QCOMPARE(p.names(), before);
        if (!stays)
            return;
        if (code == kKVDeviceErrorNotCalibrated) {
            QTRY_COMPARE(controller()->state(), int(DeviceController::NeedsCalibration));
            QVERIFY(p.child<QPushButton>("calibrateButton")->isEnabled());
            calibrate(p);
        }
        press();
        QTRY_COMPARE(p.page.colorEntries().size(), 2);
        QCOMPARE(p.names().front(), QStringLiteral("Typed"));
        QVERIFY(p.names().back().startsWith(QStringLiteral("Measured Color ")));
    }

    void failedCalibration()
    {
        support::Page p;
        connect(p, "calibration-fails");
        p.click("calibrateButton");
        QTRY_COMPARE(banner(p), QStringLiteral("Device not on plate"));
        QCOMPARE(p.child<QPushButton>("calibrateButton")->text(), QStringLiteral("Calibrate"));
        calibrate(p);
    }

    void instrumentDetached()
    {
        support::Page p;
        connect(p);
        calibrate(p);
        KVSpotreadDetachAll();
        QTRY_COMPARE(banner(p), QStringLiteral("Please connect your Vireo 3"));
    }

    // The library's own part of a measurement: from the instrument's button (a key to the fake,
    // which takes no time to read) to the entry in the list.
    void timeFromButtonToEntry()
    {
        qputenv("FAKE_SPOTREAD_DELAY_MS", "0");
        support::Page p;
        connect(p, "calibrated");
        QVector<double> ms;
        QElapsedTimer timer;
        LibraryAnswerTimes answers(&timer);
        QObject::connect(p.list()->model(), &QAbstractItemModel::rowsInserted, p.list(),
                         [&] { ms.append(timer.nsecsElapsed() / 1e6); });
        for (int i = 1; i <= 20; ++i) {
            timer.start();
            press();
            QTRY_COMPARE(ms.size(), i);
            QTRY_COMPARE(p.page.colorEntries().size(), i);
            QTRY_VERIFY(!controller()->isAwaitingReceipt());
        }
        const QVector<double> library = answers.taken();
        QCOMPARE(library.size(), ms.size());
        QVector<double> page;
        for (int i = 0; i < ms.size(); ++i)
            page.append(ms[i] - library[i]);
        auto median = [](QVector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        qInfo("from the button to the entry: median %.1f ms (fastest %.1f, slowest %.1f); of it, to the reading's "
              "answer from the library %.1f ms, from there through the device layer and the page %.1f ms "
              "(medians of 20 readings)",
              median(ms), *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
              median(library), median(page));
        qputenv("FAKE_SPOTREAD_DELAY_MS", "10");
    }
};

QTEST_MAIN(TestSpotreadPage)
#include "tst_spotreadpage.moc"
