#pragma once
// Receives device events from the device centre, always on the GUI thread: 1 a device appeared,
// 2 it is gone, 3 something changed (Device::changesSinceLastUpdate says what).

namespace KelvraDevice {

class Device;

class IDeviceObserver
{
public:
    virtual ~IDeviceObserver() = default;
    virtual void deviceChanged(const Device& device, int event) = 0;
};

} // namespace KelvraDevice
