/*
 * Specialises the shared Vireo controller for second-generation instruments: a launch error stops
 * the ready path and becomes Error, the indicator LED is driven only from hardware revision E, and
 * a failed measurement also resets the scanning direction.
 */
#include "VireoGen2DeviceController.h"

#include "DeviceKeys.h"

namespace KelvraDevice {

VireoGen2DeviceController::VireoGen2DeviceController()
    : VireoDeviceController(DeviceKeys::texts().kKVDeviceIdentifierVireo)
{
}

void VireoGen2DeviceController::setIndicatorLed(int led)
{
    // Before revision E, or without a device, the call does nothing.
    if (isRevisionEOrLater(device()))
        sendIndicatorLed(led);
}

void VireoGen2DeviceController::resetCalibration(bool clear)
{
    resetInstrumentCalibration(clear);
}

void VireoGen2DeviceController::onMeasure(const Command&, const std::vector<Measurement>& measurements, int errorCode)
{
    if (!deliverMeasurements(measurements, errorCode))
        failMeasurement(errorCode, true, false);
}

void VireoGen2DeviceController::onListenerAddedWhileReady(IDeviceControllerListener* listener)
{
    const int launchError = lastLaunchErrorCode();
    // With a launch error only the new listener is told, the state becomes Error without
    // notification, and the base handling is skipped.
    if (launchError != 0) {
        setState(Error, false);
        callListener(listener, [this, launchError](IDeviceControllerListener* l) { l->deviceError(this, launchError); });
        return;
    }
    VireoDeviceController::onListenerAddedWhileReady(listener);
}

void VireoGen2DeviceController::onDeviceReady()
{
    const int launchError = lastLaunchErrorCode();
    if (launchError != 0) {
        setState(Error, false);
        notifyError(launchError);
        return;
    }
    if (isRevisionEOrLater(device()))
        switchOffSuccessLed();
    VireoDeviceController::onDeviceReady();
}

void VireoGen2DeviceController::onAttributesChanged(std::map<std::string, std::string> changed)
{
    forEachListener<VireoDeviceControllerListener>(
        [this, &changed](VireoDeviceControllerListener* l) { l->attributesChanged(this, changed); });
}

} // namespace KelvraDevice
