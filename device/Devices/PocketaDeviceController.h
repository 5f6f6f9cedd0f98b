#pragma once
// The controller of the Pocketa low-cost handheld spectrophotometer (identifier
// kKVDeviceIdentifierPocketa). Starts in scanning reflectance; lets the button calibrate on the plate.

#include "DeviceController.h"
#include "PocketaDeviceControllerListener.h"

#include <string>

namespace KelvraDevice {

class PocketaDeviceController : public DeviceController
{
public:
    PocketaDeviceController();

    // Stores the measuring mode and selects ModeSelected (not notified); sends the mode when ready.
    void selectMode(const std::string& mode);
    // Starts the configuration cycle again (Connected, or Idle without a usable instrument) and
    // notifies; nothing while the instrument reports a launch error.
    void restart();
    // ClearingCalibration (not notified); with send the instrument's calibration is cleared and its
    // response advances, otherwise the controller advances at once.
    void clearCalibration(bool send);
    const std::string& currentMode() const { return m_currentMode; }

    int calibrationStatus() override;
    // Lets the button calibrate on the plate ("AutoCalibratesOnButtonPress").
    void enableCalibrationOnButtonPress();

protected:
    void onBeginCalibrate(const Command& command) override;
    void onCalibrate(const Command& command, int errorCode) override;
    void onBeginMeasure(const Command& command) override;
    void onMeasure(const Command& command, const std::vector<Measurement>& measurements, int errorCode) override;
    void onSetMode(const Command& command, int errorCode) override;
    void onCommand(const Command& command, int errorCode) override;
    // Lets the button calibrate.
    void onConnected() override;
    void onCalibrationStatusChanged(int status) override;
    void onModeChanged(std::string mode) override;
    void onModesChanged(std::vector<std::string> modes) override;
    void performStep() override;
    int nextStep() override;
    void notifyStateChanged() override;

private:
    bool currentModeMeasuresLight() const;
    bool needsCalibration();
    int readyStateForDeviceMode();

    std::string m_currentMode;
};

} // namespace KelvraDevice
