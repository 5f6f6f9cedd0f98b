#pragma once
// The controller of the second-generation Vireo handheld spectrophotometers (identifier
// kKVDeviceIdentifierVireo). Adds the launch error check and, from hardware revision E on, the
// indicator LED.

#include "VireoDeviceController.h"

namespace KelvraDevice {

class VireoGen2DeviceController : public VireoDeviceController
{
public:
    VireoGen2DeviceController();

    void setIndicatorLed(int led) override;
    // Clears the calibration: with clear the instrument's calibration is reset as well.
    virtual void resetCalibration(bool clear);

protected:
    void onMeasure(const Command& command, const std::vector<Measurement>& measurements, int errorCode) override;
    void onListenerAddedWhileReady(IDeviceControllerListener* listener) override;
    void onDeviceReady() override;
    void onAttributesChanged(std::map<std::string, std::string> changed) override;
};

} // namespace KelvraDevice
