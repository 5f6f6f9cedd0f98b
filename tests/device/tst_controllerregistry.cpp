// The process-wide controller registry, the controller factory, the model names and state texts,
// and a measuring session through the registry's Vireo 3 controller as the measuring page runs it.

#include "ControllerRecorder.h"

#include "DeviceCenter.h"
#include "DeviceKeys.h"

#include "SimulatedDevices.h"

#include <KelvraDeviceSimulator.h>

#include <QtTest>

#include <QTranslator>

#include <memory>
#include <thread>

using namespace KelvraDevice;

namespace {

// Returns the concrete controller class as text so a data row can name the expected type. Null
// gives "null" and an unlisted type gives "other". The casts are tried in order and the first one
// that succeeds decides, so a class that matches more than one cast gets the earliest name.
QString kindOf(DeviceController* c)
{
    if (!c)
        return QStringLiteral("null");
    if (dynamic_cast<Vireo3DeviceController*>(c))
        return QStringLiteral("Vireo3DeviceController");
    if (dynamic_cast<VireoGen2DeviceController*>(c))
        return QStringLiteral("VireoGen2DeviceController");
    if (dynamic_cast<PocketaDeviceController*>(c))
        return QStringLiteral("PocketaDeviceController");
    if (dynamic_cast<Tabula3DeviceController*>(c))
        return QStringLiteral("Tabula3DeviceController");
    if (dynamic_cast<TabulaDeviceController*>(c))
        return QStringLiteral("TabulaDeviceController");
    if (dynamic_cast<StratorDeviceController*>(c))
        return QStringLiteral("StratorDeviceController");
    return QStringLiteral("other");
}

} // namespace


class TestControllerRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { support::startSimulatedDevices(); }

    void cleanup() { support::unplugSimulatedDevices(); }

    // Each row pairs an identifier with the expected controller kind. The last three rows expect
    // no controller for a lower-cased Vireo 3 identifier, an unknown name and an empty string, so
    // matching must be exact.
    void createController_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("kind");
        // The device keys are std::string, but the column holds QString.
        const auto id = [](const std::string& k) { return QString::fromStdString(k); };
        QTest::newRow("Vireo 3") << id(keys().kKVDeviceIdentifierVireo3) << "Vireo3DeviceController";
        QTest::newRow("Vireo") << id(keys().kKVDeviceIdentifierVireo) << "VireoGen2DeviceController";
        QTest::newRow("Pocketa") << id(keys().kKVDeviceIdentifierPocketa) << "PocketaDeviceController";
        QTest::newRow("Tabula") << id(keys().kKVDeviceIdentifierTabula) << "TabulaDeviceController";
        QTest::newRow("Tabula 3") << id(keys().kKVDeviceIdentifierTabula3) << "Tabula3DeviceController";
        QTest::newRow("Strator") << id(keys().kKVDeviceIdentifierStrator) << "StratorDeviceController";
        QTest::newRow("case differs") << id(keys().kKVDeviceIdentifierVireo3).toLower() << "null";
        QTest::newRow("unknown") << "Spectrograph" << "null";
        QTest::newRow("empty") << QString() << "null";
    }

    void createController()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, kind);
        // The factory hands back a new controller that this test owns, so unique_ptr deletes it at
        // the end of each row. An identifier it does not know gives null.
        std::unique_ptr<DeviceController> c(DeviceController::createController(identifier.toStdString()));
        QCOMPARE(kindOf(c.get()), kind);
        // A controller made directly must echo its identifier, start Idle, and be neither ready
        // nor observing. Registry controllers, by contrast, are expected to observe already.
        if (c) {
            QCOMPARE(QString::fromStdString(c->identifier()), identifier);
            QCOMPARE(c->state(), int(DeviceController::Idle));
            QVERIFY(!c->isReady());
            QVERIFY(!c->isObserving());
        }
    }

    void oneControllerPerIdentifier()
    {
        // The first request for an identifier makes a controller that is already observing. Later
        // requests must return the same pointer, and a different identifier must give a different
        // controller.
        DeviceController* first = DeviceController::controllerForIdentifier(keys().kKVDeviceIdentifierVireo);
        QVERIFY(first);
        QVERIFY(first->isObserving());
        QCOMPARE(DeviceController::controllerForIdentifier(keys().kKVDeviceIdentifierVireo), first);
        QVERIFY(DeviceController::controllerForIdentifier(keys().kKVDeviceIdentifierPocketa) != first);

        // Requests from several threads at once still make one controller.
        std::vector<DeviceController*> seen(4, nullptr);
        // Four threads make the first Vireo 3 request at once. Each writes only its own slot, so
        // the vector needs no lock, and joining every thread comes before any slot is read.
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&seen, i] {
                seen[i] = DeviceController::controllerForIdentifier(keys().kKVDeviceIdentifierVireo3);
            });
        for (std::thread& t : threads)
            t.join();
        // Every slot must be non-null and equal, so only one controller was made. A later call
        // from the test thread must return that same one.
        QVERIFY(seen[0]);
        for (DeviceController* c : seen)
            QCOMPARE(c, seen[0]);
        QCOMPARE(DeviceController::controllerForIdentifier(keys().kKVDeviceIdentifierVireo3), seen[0]);
    }

    void unknownIdentifierIsAskedAgain()
    {
        // Two calls in a row must both give null. An unknown identifier yields no controller on
        // the second request either.
        QVERIFY(DeviceController::controllerForIdentifier("Spectrograph") == nullptr);
        QVERIFY(DeviceController::controllerForIdentifier("Spectrograph") == nullptr);
    }

    void modelNames()
    {
        // Product names stay as they are in every language; "unknown" follows the translator
        // installed at the time of the request, whatever was asked before.
        const std::map<int, QString> english = DeviceController::deviceModelNames();
        QTranslator german;
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Translations");
        // The German catalogue is loaded from the Translations folder beside the executable. If it
        // cannot be loaded, the test fails here.
        QVERIFY(german.load(QStringLiteral("ColorPickerWorkflow_de_DE"), folder));
        QCoreApplication::installTranslator(&german);
        const std::map<int, QString> names = DeviceController::deviceModelNames();
        // The translator is removed right after the request, so every later request runs
        // untranslated again.
        QCoreApplication::removeTranslator(&german);

        // Keys are model types, with -1 for unknown. Keys 3 and 5 are absent, so the map has gaps
        // and names.at(c->modelType()) throws for such a type.
        QCOMPARE(names.size(), size_t(15));
        QCOMPARE(names.at(-1), QStringLiteral("unbekannt"));
        QCOMPARE(names.at(0), QStringLiteral("Vireo 3"));
        QCOMPARE(names.at(1), QStringLiteral("Vireo 3 PLUS"));
        QCOMPARE(names.at(2), QStringLiteral("Vireo 3 PLUS M3"));
        QCOMPARE(names.at(4), QStringLiteral("Vireo 2"));
        QCOMPARE(names.at(18), QStringLiteral("Lumet PLUS"));
        QCOMPARE(names.count(3), size_t(0));
        QCOMPARE(names.count(5), size_t(0));
        QCOMPARE(english.at(-1), QStringLiteral("unknown"));
        // Once the translator is gone, the names must equal the English set again, so no earlier
        // translated result is reused.
        QCOMPARE(DeviceController::deviceModelNames(), english);
        std::map<int, QString> sameButLanguage = names;
        // Putting back only the -1 entry makes the maps equal, so that entry is the only one that
        // changes with language.
        sameButLanguage[-1] = english.at(-1);
        QCOMPARE(sameButLanguage, english);
    }

    void stateNames_data()
    {
        // The named states are not contiguous: 0 to 4, 6, 104, 200, 201 and 302. State 5 has no
        // name and falls back to "State " plus the number.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Idle";
        QTest::newRow("1") << 1 << "Connected";
        QTest::newRow("2") << 2 << "NeedsCalibration";
        QTest::newRow("3") << 3 << "ReadyForSpot";
        QTest::newRow("4") << 4 << "ReadyForScan";
        QTest::newRow("6") << 6 << "Error";
        QTest::newRow("200") << 200 << "ModeSelected";
        QTest::newRow("201") << 201 << "ClearingCalibration";
        QTest::newRow("104") << 104 << "Parked";
        QTest::newRow("302") << 302 << "ChartInDevice";
        QTest::newRow("5") << 5 << "State 5";
    }

    void stateNames()
    {
        QFETCH(int, state);
        QFETCH(QString, name);
        QCOMPARE(DeviceController::stateName(state), name);
    }

    // Shown, the page takes the controller, chooses the mode and listens; hidden, it hears nothing.
    void measuringSessionThroughTheRegistry()
    {
        // The cast gives null if the registry returns a controller of another class, and QVERIFY
        // then stops the test.
        auto* c = dynamic_cast<Vireo3DeviceController*>(
            DeviceController::controllerForIdentifier(keys().kKVDeviceIdentifierVireo3));
        QVERIFY(c);
        VireoRecorder page;
        page.drive = true;
        page.followHead = true;
        // With no instrument attached, the model type is 0, which the names table maps to "Vireo
        // 3".
        QCOMPARE(c->modelType(), 0);
        // The mode is chosen before listening starts. Adding a listener reports the current state
        // once at once, so the page sees exactly "state Idle".
        c->selectMode(keys().kKVDeviceModeSpotReflectance);
        c->addListener(&page);
        QCOMPARE(page.events, QStringList{"state Idle"});

        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        // Setting the sample's Lab values on the simulator gives the later button measurement
        // known values.
        KVSimulatorSetSampleLab(id, 48, -30, 12);
        // After attaching, the controller reaches NeedsCalibration without being asked. Waiting
        // for quiet() keeps late callbacks out of the next step.
        QTRY_COMPARE(c->state(), int(DeviceController::NeedsCalibration));
        QTRY_VERIFY(quiet());
        QCOMPARE(DeviceController::deviceModelNames().at(c->modelType()), QStringLiteral("Vireo 3"));

        // The instrument is put on its plate before calibrate, which brings it to ReadyForSpot. It
        // is lifted off again before measuring.
        KVSimulatorSetOnPlate(id, true);
        QTRY_VERIFY(quiet());
        c->calibrate();
        QTRY_COMPARE(c->state(), int(DeviceController::ReadyForSpot));
        KVSimulatorSetOnPlate(id, false);
        QTRY_VERIFY(quiet());

        // The log is cleared so only events from the button press count. These are the start
        // notice with its source, then a batch of one measurement.
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_COMPARE(page.measurements.size(), size_t(1));
        QCOMPARE(page.events, (QStringList{"measurement started button", "measurements 1"}));

        // Hidden: no calls any more, whatever the instrument does.
        c->removeListener(&page);
        // With the listener removed, a button press, a detach and the return to Idle must leave
        // the page's log empty.
        page.clear();
        KVSimulatorPressButton(id);
        QTRY_VERIFY(quiet());
        KVSimulatorDetach(id);
        QTRY_COMPARE(c->state(), int(DeviceController::Idle));
        QTRY_VERIFY(quiet());
        QVERIFY(page.events.isEmpty());

        // Shown again: the controller tells the current state at once.
        c->addListener(&page);
        QCOMPARE(page.events, QStringList{"state Idle"});
        c->removeListener(&page);
    }
};

// Creates the application object and runs each private slot as a test, with the _data slots
// feeding their rows.
QTEST_MAIN(TestControllerRegistry)
#include "tst_controllerregistry.moc"
