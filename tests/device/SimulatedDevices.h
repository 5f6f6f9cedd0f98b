#pragma once
// The set-up of the device suites: the simulated instruments at a fiftieth of their real speed
// and the device centre listening before the first case, and after each case every instrument
// unplugged, gone from the centre, and every answer handled.

#include "DeviceCenter.h"

#include <KelvraDeviceSimulator.h>
#include <SimulatorQuiet.h>

#include <QtTest>

namespace support {

inline void startSimulatedDevices()
{
    KVSimulatorSetTimeScale(0.02);
    KelvraDevice::DeviceCenter::distributedCenter();
}

inline void unplugSimulatedDevices()
{
    KVSimulatorDetachAll();
    QTRY_VERIFY(KelvraDevice::DeviceCenter::distributedCenter().devices().empty());
    QTRY_VERIFY(quiet());
}

} // namespace support
