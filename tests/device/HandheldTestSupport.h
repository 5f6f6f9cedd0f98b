#pragma once
// What the handheld controller suites share: a controller and a recorder of each handheld family,
// plugging in an instrument until the controller follows it, and calibrating a controller to ready.

#include "ControllerRecorder.h"

#include <KelvraDeviceSimulator.h>

#include <QtTest>

#include <functional>
#include <memory>

inline std::unique_ptr<KelvraDevice::DeviceController> makeController(int family)
{
    switch (family) {
    case kKVSimFamilyVireo3: return std::make_unique<KelvraDevice::Vireo3DeviceController>();
    case kKVSimFamilyVireoGen2: return std::make_unique<KelvraDevice::VireoGen2DeviceController>();
    default: return std::make_unique<KelvraDevice::PocketaDeviceController>();
    }
}

// A recorder of the right listener family for a controller.
struct Listener
{
    explicit Listener(int family) : pocketa(family == kKVSimFamilyPocketa) {}
    KelvraDevice::IDeviceControllerListener* listener()
    {
        return pocketa ? static_cast<KelvraDevice::IDeviceControllerListener*>(&p) : &v;
    }
    RecorderLog& log() { return pocketa ? static_cast<RecorderLog&>(p) : v; }
    bool pocketa;
    VireoRecorder v;
    PocketaRecorder p;
};

// Plugs in an instrument (set up first by prepare, before it is enumerated) and waits until
// the controller follows it.
inline int attach(KelvraDevice::DeviceController& c, int family, int variant,
                  const std::function<void(int)>& prepare = {})
{
    const int id = KVSimulatorAttach(family, variant);
    if (prepare)
        prepare(id);
    [&] { QTRY_VERIFY(c.isReady()); }();
    return id;
}

// Brings a driven controller to a calibrated ready state with the instrument off the plate.
inline void calibrateReady(KelvraDevice::DeviceController& c, int id, int readyState)
{
    KVSimulatorSetOnPlate(id, true);
    QTRY_VERIFY(quiet());
    c.calibrate();
    QTRY_COMPARE(c.state(), readyState);
    QTRY_VERIFY(quiet());
    KVSimulatorSetOnPlate(id, false);
    QTRY_VERIFY(quiet());
}
