// The device centre: device events and command responses reach observers on the GUI thread,
// the centre keeps its devices by path, and a device may vanish while it is observed.

#include "CommandResponse.h"
#include "Device.h"
#include "DeviceCenter.h"
#include "DeviceException.h"

#include "SimulatedDevices.h"

#include <KelvraDeviceSimulator.h>

#include <QtTest>

#include <QDeadlineTimer>
#include <QThread>

#include <cmath>

using namespace KelvraDevice;

namespace {

bool onGuiThread()
{
    // Compares the calling thread with the thread that owns the application object. The recorders
    // note this on every callback.
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Records each device callback with its event code, a copy of the device handle, the thread it ran
// on, and the connected flag read at that moment. The flag is captured during the call because the
// stored handle is only examined later.
struct DeviceRecorder : IDeviceObserver
{
    struct Seen
    {
        int event;
        Device device;
        bool guiThread;
        bool connected;
    };
    void deviceChanged(const Device& device, int event) override
    {
        seen.push_back({event, device, onGuiThread(), device.connected()});
    }
    int count(int event) const
    {
        // Counts the recorded callbacks with the given event code by a linear scan.
        return int(std::count_if(seen.begin(), seen.end(), [event](const Seen& s) { return s.event == event; }));
    }
    std::vector<Seen> seen;
};

// guiThread starts true and is ANDed on each response. One callback off the GUI thread leaves it
// false for good, and with no responses it stays true.
struct ResponseRecorder : ICommandResponseObserver
{
    void commandResponse(const CommandResponse& response) override
    {
        responses.push_back(response);
        guiThread = guiThread && onGuiThread();
    }
    const CommandResponse* find(const std::string& name) const
    {
        for (const CommandResponse& r : responses)
            if (r.command().name() == name)
                return &r;
        return nullptr;
    }
    std::vector<CommandResponse> responses;
    bool guiThread = true;
};

// Waits until the library has delivered everything, without letting the GUI thread run what it
// was handed.
bool libraryIdleWithoutEvents()
{
    // Yields for at most five seconds while the simulator reports pending work, and returns false
    // if work remains. It never processes events, so callbacks queued for the GUI thread stay
    // queued.
    QDeadlineTimer deadline(5000);
    while (KVSimulatorPendingWork() > 0 && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    return KVSimulatorPendingWork() == 0;
}

struct QuietLog
{
    static void drop(void*, int, const char*) {}
    QuietLog() { KVLogSetHandler(&drop, nullptr); }
    ~QuietLog() { KVLogSetHandler(nullptr, nullptr); }
};

} // namespace

class TestDeviceCenter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { support::startSimulatedDevices(); }

    void cleanup() { support::unplugSimulatedDevices(); }

    void oneCentre()
    {
        // Two calls yield the same object, so there is one centre. An unknown path gives null.
        QCOMPARE(&DeviceCenter::distributedCenter(), &DeviceCenter::distributedCenter());
        QVERIFY(!DeviceCenter::distributedCenter().isNull());
        QVERIFY(DeviceCenter::distributedCenter().deviceByPath("usb:/nowhere") == nullptr);
    }

    void eventsReachObserversOnTheGuiThread()
    {
        DeviceCenter& center = DeviceCenter::distributedCenter();
        DeviceRecorder vireo3;
        DeviceRecorder all;
        // The first observer hears only devices named "Vireo3", while the empty name hears every
        // device.
        center.registerDeviceObserver(&vireo3, "Vireo3");
        center.registerDeviceObserver(&all, "");
        const int v3 = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        const int pocketa = KVSimulatorAttach(kKVSimFamilyPocketa, kKVSimPocketaStandard);
        // QTRY processes events while it waits. Both attaches reach the catch-all observer, and
        // only one reaches the filtered one.
        QTRY_COMPARE(all.count(kKVDeviceEventAttached), 2);
        QCOMPARE(vireo3.count(kKVDeviceEventAttached), 1);
        QVERIFY(vireo3.seen.front().guiThread);
        QCOMPARE(vireo3.seen.front().device.name(), std::string("Vireo3"));

        const std::string path = vireo3.seen.front().device.path();
        // The centre keeps its own entry per path, which must equal the handle delivered with the
        // attach event.
        const Device* cached = center.deviceByPath(path);
        QVERIFY(cached);
        QVERIFY(cached->isEqualTo(vireo3.seen.front().device));
        QCOMPARE(center.devices().size(), size_t(2));
        QCOMPARE(center.devicesWithName("Pocketa").size(), size_t(1));
        // An empty name also matches every device when listing.
        QCOMPARE(center.devicesWithName("").size(), size_t(2));

        // Putting the instrument on its plate yields one Changed event whose change mask is
        // exactly the attributes flag. The cached entry shows the new sensor position, so the
        // centre updates its cache.
        KVSimulatorSetOnPlate(v3, true);
        QTRY_COMPARE(vireo3.count(kKVDeviceEventChanged), 1);
        QCOMPARE(vireo3.seen.back().device.changesSinceLastUpdate(), unsigned(kKVDeviceChangeAttributes));
        QCOMPARE(cached->stringAttributeForKey("SensorPosition"), std::string("WhiteTile"));

        // The Pocketa detach reaches only the catch-all observer, and the centre drops that path.
        KVSimulatorDetach(pocketa);
        QTRY_COMPARE(all.count(kKVDeviceEventDetached), 1);
        QCOMPARE(vireo3.count(kKVDeviceEventDetached), 0);
        QCOMPARE(center.devices().size(), size_t(1));

        // The recorders live on the stack, so they must be unregistered before the function
        // returns.
        center.unregisterDeviceObserver(&vireo3, "Vireo3");
        center.unregisterDeviceObserver(&all, "");
        for (const auto& s : all.seen)
            QVERIFY(s.guiThread);
    }

    void responsesReachObserversOnTheGuiThread()
    {
        DeviceCenter& center = DeviceCenter::distributedCenter();
        DeviceRecorder devices;
        ResponseRecorder responses;
        center.registerDeviceObserver(&devices, "Vireo3");
        center.registerCommandResponseObserver(&responses, "Vireo3", true);
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3Standard);
        QTRY_COMPARE(devices.count(kKVDeviceEventAttached), 1);
        const Device* device = center.deviceByPath(devices.seen.front().device.path());
        QVERIFY(device);

        KVSimulatorSetOnPlate(id, true);
        // The receipt returned by sendCommand must match the one carried by the response's
        // command. The response must also carry the device path, both on itself and on its
        // command.
        const Receipt calibration = device->sendCommand(Command("Calibrate"));
        QTRY_VERIFY(responses.find("Calibrate"));
        const CommandResponse* calibrated = responses.find("Calibrate");
        QCOMPARE(calibrated->errorCode(), 0);
        QVERIFY(calibrated->command().receipt().isEqualTo(calibration));
        QCOMPARE(calibrated->devicePath(), device->path());
        QCOMPARE(calibrated->command().devicePath(), device->path());
        QVERIFY(!calibrated->containsMeasurements());
        QVERIFY(calibrated->measurements().empty());
        // A BeginCalibrate response is delivered as well, and the device then reports calibration
        // status 1.
        QVERIFY(responses.find("BeginCalibrate"));
        QCOMPARE(device->calibrationStatus(), 1);

        KVSimulatorSetOnPlate(id, false);
        // A button press produces a Measure response whose command has the argument source
        // "hardware". It carries one measurement built from the Lab values set just before.
        QCOMPARE(KVSimulatorSetSampleLab(id, 62.0, 18.0, -24.0), int(kKVSimOk));
        KVSimulatorPressButton(id);
        QTRY_VERIFY(responses.find("Measure"));
        const CommandResponse* measured = responses.find("Measure");
        QCOMPARE(measured->errorCode(), 0);
        QCOMPARE(measured->command().argumentForKey("source"), std::string("hardware"));
        QVERIFY(measured->containsMeasurements());
        const std::vector<Measurement> measurements = measured->measurements();
        QCOMPARE(measurements.size(), size_t(1));
        const Measurement& m = measurements.front();
        // The measurement offers four colour spaces with three Lab representations; the first is
        // under M0 illumination. Its values must be within 0.05 of the simulator's sample.
        QCOMPARE(m.colorSpaces(), (std::vector<std::string>{"Spectral", "Lab", "XYZ", "yxY"}));
        const std::vector<MeasurementRep> labs = m.representationsOfColorSpace("Lab");
        QCOMPARE(labs.size(), size_t(3));
        QCOMPARE(labs.front().attributeForKey("Illumination"), std::string("M0"));
        const std::vector<double> lab = labs.front().values();
        QVERIFY(std::fabs(lab[0] - 62.0) < 0.05 && std::fabs(lab[1] - 18.0) < 0.05 && std::fabs(lab[2] + 24.0) < 0.05);
        double start = 0, end = 0, interval = 0;
        // spectralRange fills its three out-parameters and returns true for the spectral
        // representation at index 0. Only the end, 730, is checked, along with the count of 36
        // values.
        QVERIFY(m.representationAtIndex(0).spectralRange(start, end, interval));
        QCOMPARE(end, 730.0);
        QCOMPARE(m.representationAtIndex(0).values().size(), size_t(36));
        // This holds only if every response so far ran on the GUI thread.
        QVERIFY(responses.guiThread);

        center.unregisterDeviceObserver(&devices, "Vireo3");
        center.unregisterCommandResponseObserver(&responses, "Vireo3");
    }

    void deviceVanishesWhileObserved()
    {
        DeviceCenter& center = DeviceCenter::distributedCenter();
        DeviceRecorder devices;
        ResponseRecorder responses;
        center.registerDeviceObserver(&devices, "Vireo3");
        center.registerCommandResponseObserver(&responses, "Vireo3", true);
        const int id = KVSimulatorAttach(kKVSimFamilyVireo3, kKVSimVireo3PlusM3);
        QTRY_COMPARE(devices.count(kKVDeviceEventAttached), 1);
        const std::string path = devices.seen.front().device.path();
        // The fault makes the instrument vanish when it receives Calibrate, and the command is
        // then sent to the centre's cached device.
        KVSimulatorArmFault(id, kKVSimFaultVanish, "Calibrate", 0);
        center.deviceByPath(path)->sendCommand(Command("Calibrate"));

        // The device is reported detached, and the pending Calibrate is still answered, with the
        // not-connected error code. The centre then forgets the path.
        QTRY_COMPARE(devices.count(kKVDeviceEventDetached), 1);
        QTRY_VERIFY(responses.find("Calibrate"));
        QCOMPARE(responses.find("Calibrate")->errorCode(), int(kKVDeviceErrorNotConnected));
        QVERIFY(responses.find("BeginCalibrate"));
        QVERIFY(center.deviceByPath(path) == nullptr);
        // The handle delivered with the event stays readable.
        const DeviceRecorder::Seen& gone = devices.seen.back();
        QCOMPARE(gone.device.path(), path);
        QVERIFY(!gone.connected);
        QCOMPARE(gone.device.stringAttributeForKey("HeadSensor"), std::string("M3;Attached"));
        QVERIFY(center.devicesWithName("Vireo3").empty());

        center.unregisterDeviceObserver(&devices, "Vireo3");
        center.unregisterCommandResponseObserver(&responses, "Vireo3");
    }

    // Callbacks already handed to the GUI thread are not delivered to an observer that left.
    void unregisteredObserversHearNothingMore()
    {
        DeviceCenter& center = DeviceCenter::distributedCenter();
        DeviceRecorder devices;
        ResponseRecorder responses;
        center.registerDeviceObserver(&devices, "");
        center.registerCommandResponseObserver(&responses, "", true);
        const int id = KVSimulatorAttach(kKVSimFamilyVireoGen2, kKVSimVireoGen2RevisionD);
        // The wait lets the library finish the attach without processing events. The empty log
        // proves the attach callback is still queued for the GUI thread.
        QVERIFY(libraryIdleWithoutEvents());
        QVERIFY(devices.seen.empty());
        center.unregisterDeviceObserver(&devices, "");
        center.unregisterCommandResponseObserver(&responses, "");
        // QTRY now processes the queued work. The centre records the device while the unregistered
        // recorder stays empty, so queued callbacks for it were dropped.
        QTRY_COMPARE(center.devices().size(), size_t(1)); // the centre's own observer still works
        QVERIFY(devices.seen.empty());

        KVDeviceRef ref = KVSimulatorCopyDevice(id);
        // The simulator's reference is adopted into a temporary Device just to send a command
        // outside the centre's cache.
        Device(ref, Type::Adopt).sendCommand(Command("ClearCalibration"));
        // Waiting for the library and then flushing the event queue ensures any response would
        // have arrived before the empty check.
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
        QCoreApplication::processEvents();
        QVERIFY(responses.responses.empty());
    }

    void registeringTwiceDeliversOnce()
    {
        DeviceCenter& center = DeviceCenter::distributedCenter();
        DeviceRecorder devices;
        center.registerDeviceObserver(&devices, "Pocketa");
        // Registering the same observer twice with the same name must deliver each event once.
        // This still holds after the library is idle and the event queue is flushed.
        center.registerDeviceObserver(&devices, "Pocketa");
        KVSimulatorAttach(kKVSimFamilyPocketa, kKVSimPocketaStandard);
        QTRY_COMPARE(devices.count(kKVDeviceEventAttached), 1);
        QTRY_COMPARE(KVSimulatorPendingWork(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(devices.count(kKVDeviceEventAttached), 1);
        center.unregisterDeviceObserver(&devices, "Pocketa");
        // A single unregister removes the observer completely.
        QVERIFY(!center.isRegistered(&devices));
    }

    void nullObserversRaise()
    {
        QuietLog quiet;
        DeviceCenter& center = DeviceCenter::distributedCenter();
        // Returns the DeviceException message, or an empty string if nothing was thrown, so a call
        // that fails to throw fails the comparison. Each of the four calls must throw "NULL
        // value".
        auto message = [](const std::function<void()>& work) {
            try {
                work();
            } catch (const DeviceException& e) {
                return std::string(e.what());
            }
            return std::string();
        };
        QCOMPARE(message([&] { center.registerDeviceObserver(nullptr, ""); }), std::string("NULL value"));
        QCOMPARE(message([&] { center.unregisterDeviceObserver(nullptr, "Vireo3"); }), std::string("NULL value"));
        QCOMPARE(message([&] { center.registerCommandResponseObserver(nullptr, "", true); }), std::string("NULL value"));
        QCOMPARE(message([&] { center.unregisterCommandResponseObserver(nullptr, ""); }), std::string("NULL value"));
    }
};

// Runs the tests under a QCoreApplication without a GUI. The "GUI thread" here is the application
// object's thread, which the centre uses to deliver callbacks.
QTEST_GUILESS_MAIN(TestDeviceCenter)
#include "tst_devicecenter.moc"
