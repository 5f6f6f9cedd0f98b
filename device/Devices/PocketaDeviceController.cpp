/*
 * Drives the Pocketa instrument from Connected, through clearing its calibration and sending the
 * chosen mode, to NeedsCalibration or a spot or scan ready state. Caller operations set a state
 * without notifying and send a command; its successful response calls advance(), which takes the
 * next state from nextStep(). A failed response reports its code and moves to Error, whose next
 * step is Connected.
 */
#include "PocketaDeviceController.h"

#include "DeviceKeys.h"

namespace KelvraDevice {

PocketaDeviceController::PocketaDeviceController()
    : DeviceController(DeviceKeys::texts().kKVDeviceIdentifierPocketa),
      m_currentMode(DeviceKeys::texts().kKVDeviceModeScanningReflectance)
{
}

// ---- Caller operations --------------------------------------------------------------------------

void PocketaDeviceController::selectMode(const std::string& mode)
{
    m_currentMode = mode;
    // The choice is stored even when not ready, so calibrationStatus and needsCalibration judge by
    // it before the instrument reports the mode.
    setState(ModeSelected, false);
    if (isReady())
        setMode(mode);
}

void PocketaDeviceController::restart()
{
    // A nonzero launch error leaves the state untouched; otherwise listeners hear Connected or
    // Idle at once.
    if (lastLaunchErrorCode() == 0)
        setState(isReady() ? Connected : Idle, true);
}

void PocketaDeviceController::clearCalibration(bool send)
{
    setState(ClearingCalibration, false);
    // With send, onCommand advances once the clear succeeds. Either way the next step is
    // ModeSelected.
    if (send)
        sendCommand(Command(DeviceKeys::texts().kKVDeviceCommandClearCalibration));
    else
        advance();
}

void PocketaDeviceController::enableCalibrationOnButtonPress()
{
    // Only an attribute reading exactly "false" triggers the set, so "true", any other value, or
    // no device ("") sends nothing.
    if (deviceStringAttribute("AutoCalibratesOnButtonPress") == "false")
        sendSetAttribute("AutoCalibratesOnButtonPress", "true");
}

// ---- Calibration and steps ----------------------------------------------------------------------

bool PocketaDeviceController::currentModeMeasuresLight() const
{
    const DeviceKeys& k = DeviceKeys::texts();
    return m_currentMode == k.kKVDeviceModeSpotEmission || m_currentMode == k.kKVDeviceModeSpotAmbientLight;
}

int PocketaDeviceController::calibrationStatus()
{
    if (!device())
        return 0;
    // Emission and ambient light modes depend only on black calibration: 1 when it is done, 0
    // otherwise.
    if (currentModeMeasuresLight())
        return isBlackCalibrated() ? 1 : 0;
    return DeviceController::calibrationStatus();
}

bool PocketaDeviceController::needsCalibration()
{
    if (!device())
        return false;
    if (currentModeMeasuresLight())
        return !isBlackCalibrated();
    // Any status other than 1, including -1, counts as needing calibration.
    return calibrationStatus() != 1;
}

int PocketaDeviceController::readyStateForDeviceMode()
{
    const DeviceKeys& k = DeviceKeys::texts();
    // Uses the instrument's reported mode, not m_currentMode. Any mode outside the three spot
    // modes, even an empty one, gives ReadyForScan.
    const std::string current = mode();
    if (current == k.kKVDeviceModeSpotEmission || current == k.kKVDeviceModeSpotReflectance
        || current == k.kKVDeviceModeSpotAmbientLight)
        return ReadyForSpot;
    return ReadyForScan;
}

int PocketaDeviceController::nextStep()
{
    // Without a device, every state leads to Idle. Example: a device in spot emission mode without
    // black calibration goes from Connected to ClearingCalibration, then ModeSelected, then
    // NeedsCalibration, then ReadyForSpot.
    if (!device())
        return Idle;
    switch (state()) {
    case Idle: return Idle; // as the Vireo family: nothing to do without a usable instrument
    case Connected: return ClearingCalibration;
    case ClearingCalibration: return ModeSelected;
    case ModeSelected: return needsCalibration() ? int(NeedsCalibration) : readyStateForDeviceMode();
    case NeedsCalibration: return readyStateForDeviceMode();
    case ReadyForSpot:
    case ReadyForScan:
    case Error: return Connected;
    default: KV_DEVICE_THROW("nextStep undefined");
    }
}

void PocketaDeviceController::performStep()
{
}

void PocketaDeviceController::notifyStateChanged()
{
    // Captured once, so every listener hears the same state even if one of them changes it.
    const int current = state();
    forEachListener([this, current](IDeviceControllerListener* l) { l->deviceStateChanged(this, current); });
}

// ---- Response hooks -----------------------------------------------------------------------------

void PocketaDeviceController::onBeginCalibrate(const Command&)
{
    forEachListener([this](IDeviceControllerListener* l) { l->calibrationStarted(this); });
}

void PocketaDeviceController::onCalibrate(const Command& command, int errorCode)
{
    // A failure also moves to Error, yet listeners still hear calibrationFinished with the code.
    if (errorCode != 0) {
        notifyError(errorCode);
        setState(Error, true);
    }
    const bool byButton = command.argumentForKey("source") == "hardware";
    forEachListener(
        [this, byButton, errorCode](IDeviceControllerListener* l) { l->calibrationFinished(this, byButton, errorCode); });
}

void PocketaDeviceController::onBeginMeasure(const Command& command)
{
    const bool byButton = command.argumentForKey("source") == "hardware";
    forEachListener<PocketaDeviceControllerListener>(
        [this, byButton](PocketaDeviceControllerListener* l) { l->measurementStarted(this, byButton); });
}

void PocketaDeviceController::onMeasure(const Command&, const std::vector<Measurement>& measurements, int errorCode)
{
    // Measurements that arrive outside the two ready states are dropped without an error. A
    // success with an empty list is reported as error 0.
    if (errorCode == 0 && !measurements.empty()) {
        if (state() == ReadyForSpot || state() == ReadyForScan)
            forEachListener(
                [this, &measurements](IDeviceControllerListener* l) { l->measurementsReceived(this, measurements); });
        return;
    }
    notifyError(errorCode);
    setState(Error, true);
}

void PocketaDeviceController::onSetMode(const Command&, int errorCode)
{
    if (errorCode != 0) {
        notifyError(errorCode);
        setState(Error, true);
        return;
    }
    // Listeners hear the new mode from the device's mode change (onModeChanged).
    if (state() != Idle)
        advance();
}

void PocketaDeviceController::onCommand(const Command& command, int errorCode)
{
    if (errorCode == 0) {
        // Only a successful ClearCalibration moves on, from ClearingCalibration to ModeSelected;
        // other successes change nothing.
        if (command.name() == DeviceKeys::texts().kKVDeviceCommandClearCalibration)
            advance();
        return;
    }
    notifyError(errorCode);
    setState(Error, true);
}

void PocketaDeviceController::onCalibrationStatusChanged(int status)
{
    // Status 0 drops to NeedsCalibration before listeners hear the status; other values leave the
    // state as it is.
    if (status == 0)
        setState(NeedsCalibration, true);
    forEachListener([this, status](IDeviceControllerListener* l) { l->calibrationStatusChanged(this, status); });
}

void PocketaDeviceController::onModeChanged(std::string mode)
{
    forEachListener([this, &mode](IDeviceControllerListener* l) { l->modeChanged(this, mode); });
}

void PocketaDeviceController::onModesChanged(std::vector<std::string> modes)
{
    // An empty mode list is taken as needing calibration; a non-empty one changes nothing.
    if (modes.empty())
        setState(NeedsCalibration, true);
}

// ---- Device hooks -------------------------------------------------------------------------------

void PocketaDeviceController::onConnected()
{
    enableCalibrationOnButtonPress();
}

} // namespace KelvraDevice
