#pragma once
// A listener of the Vireo family controllers: also hears when a measurement starts.

#include "IDeviceControllerListener.h"

namespace KelvraDevice {

class VireoDeviceControllerListener : public IDeviceControllerListener
{
public:
    // byHardwareButton: the instrument's own button started it.
    virtual void measurementStarted(DeviceController* controller, bool byHardwareButton) = 0;
};

} // namespace KelvraDevice
