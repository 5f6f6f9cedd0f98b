#pragma once
// The logic shared by the Vireo handheld spectrophotometers: the step table, the response hooks,
// the feature queries and the hardware set-up. Never made by itself; Vireo3DeviceController and
// VireoGen2DeviceController derive from it.

#include "DeviceController.h"
#include "VireoDeviceControllerListener.h"

#include <string>

namespace KelvraDevice {

class VireoDeviceController : public DeviceController
{
public:
    // Stores the measuring mode and selects ModeSelected (not notified); sends the mode when ready.
    void selectMode(const std::string& mode);
    // Starts the configuration cycle again (Connected, or Idle without a usable instrument) and
    // notifies; nothing while the instrument reports a launch error.
    void restart();
    // ClearingCalibration (not notified); with send the instrument's calibration is cleared and its
    // response advances, otherwise the controller advances at once.
    void clearCalibration(bool send);
    // The measuring mode chosen by the caller.
    const std::string& currentMode() const { return m_currentMode; }
    // Sends the scanning direction (in decimal) when ready.
    void setScanningDirection(int direction);

    int calibrationStatus() override;
    int measurementCondition() override;

    // Family operations.
    // Hardware revision E or later (the first character of the revision from 'E' to 'Z').
    virtual bool isRevisionEOrLater(const Device* device);
    virtual void useBasicRecognition();
    // Chooses what the instrument's indicator LED shows (1 to 7); nothing in this class.
    virtual void setIndicatorLed(int led);
    virtual bool hasUVCutFilter();
    virtual bool hasZebraRulerSensor();
    virtual bool hasIndicatorLed();
    virtual bool hasAmbientLight();
    virtual bool hasLowResolution();
    virtual bool hasUVLed();
    virtual bool hasWavelengthLed();
    virtual bool hasUVIllumination();
    // Lets the button calibrate on the plate.
    virtual void enableCalibrationOnButtonPress();
    virtual void configureHardware();

protected:
    explicit VireoDeviceController(const std::string& identifier);

    void onBeginCalibrate(const Command& command) override;
    void onCalibrate(const Command& command, int errorCode) override;
    void onBeginMeasure(const Command& command) override;
    void onMeasure(const Command& command, const std::vector<Measurement>& measurements, int errorCode) override;
    void onSetMode(const Command& command, int errorCode) override;
    void onCommand(const Command& command, int errorCode) override;
    // Lets the button calibrate and sets up the hardware.
    void onConnected() override;
    void onCalibrationStatusChanged(int status) override;
    void performStep() override;
    int nextStep() override;
    void notifyStateChanged() override;

    // Whether a calibration is due for the current mode (black calibration for light modes).
    bool needsCalibration();
    // The ready state for the device's current mode: ReadyForSpot for spot modes, else ReadyForScan.
    int readyStateForDeviceMode();
    // Whether currentMode measures light (emission or ambient) rather than reflectance.
    bool currentModeMeasuresLight() const;
    // Measurements that arrived in a ready state reach the listeners; true when the response was a
    // success (with measurements), false for a failure that the caller handles.
    bool deliverMeasurements(const std::vector<Measurement>& measurements, int errorCode);
    // The family's answer to a failed measurement.
    void failMeasurement(int errorCode, bool resetDirection, bool readyAgainOnMeasureAgain);
    // Sends "no LED on a successful measurement" when the instrument still shows it.
    void switchOffSuccessLed();
    // The calibration reset of the Vireo 3 and second-generation controllers: clearCalibration(clear),
    // and with clear (when ready) the instrument's "Reset" = "All" as well.
    void resetInstrumentCalibration(bool clear);
    // Sends the indicator LED value for led (1 to 7; others as 1) when ready and the LED is free.
    void sendIndicatorLed(int led);

private:
    bool hasFeature(const std::string& key);
    // Whether command is the instrument's calibration reset ("Reset" = "All").
    static bool isCalibrationReset(const Command& command);

    std::string m_currentMode;
    // A calibration reset was sent; its successful answer sends the clearing command.
    bool m_clearAfterReset = false;
};

} // namespace KelvraDevice
