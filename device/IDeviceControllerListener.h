#pragma once
// What a device controller tells its listeners (pages). Every call comes from the controller on
// the GUI thread; a listener may call back into the controller (advance, selectMode, ...).

#include "Measurement.h"

#include <map>
#include <string>
#include <vector>

namespace KelvraDevice {

class DeviceController;

class IDeviceControllerListener
{
public:
    virtual ~IDeviceControllerListener() = default;
    // The controller's state (DeviceController::State, DeviceController::stateName for logs).
    virtual void deviceStateChanged(DeviceController* controller, int state) = 0;
    virtual void measurementsReceived(DeviceController* controller, const std::vector<Measurement>& measurements) = 0;
    virtual void calibrationStarted(DeviceController* controller) = 0;
    virtual void calibrationFinished(DeviceController* controller, bool byHardwareButton, int errorCode) = 0;
    virtual void modeChanged(DeviceController* controller, std::string mode) = 0;
    virtual void calibrationStatusChanged(DeviceController* controller, int status) = 0;
    // An instrument error code (kKVDeviceError...), or the instrument's launch error.
    virtual void deviceError(DeviceController* controller, int errorCode) = 0;
    // The device attributes that are new or have a new value.
    virtual void attributesChanged(DeviceController* controller, std::map<std::string, std::string> changed) = 0;
    // Sent after every device event of the controller's identifier.
    virtual void controllerDeviceChanged(DeviceController* controller) = 0;
};

} // namespace KelvraDevice
