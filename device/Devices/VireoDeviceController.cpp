/*
 * Drives a Vireo instrument through a cycle of states: a connected instrument has its calibration
 * cleared and its mode selected, then either waits for calibration or becomes ready for spot or
 * scan measurements, and a ready or failed state leads back to Connected. nextStep gives the state
 * that follows each one, and the response hooks move the cycle on through advance or setState when
 * the instrument answers. The caller's chosen mode, kept in m_currentMode, decides which
 * calibration counts, while the mode the device reports decides the ready state. A calibration
 * reset and the clearing command after it are chained through m_clearAfterReset.
 */
#include "VireoDeviceController.h"

#include "DeviceKeys.h"

namespace KelvraDevice {

// Starts with spot reflectance as the chosen mode until selectMode changes it.
VireoDeviceController::VireoDeviceController(const std::string& identifier)
    : DeviceController(identifier), m_currentMode(DeviceKeys::texts().kKVDeviceModeSpotReflectance)
{
}

// ---- Caller operations --------------------------------------------------------------------------

void VireoDeviceController::selectMode(const std::string& mode)
{
    // The mode is stored before the readiness check, so calibration checks follow it even when
    // nothing is sent to the instrument.
    m_currentMode = mode;
    setState(ModeSelected, false);
    if (isReady())
        setMode(mode);
}

void VireoDeviceController::restart()
{
    // A nonzero launch error leaves the state as it is; otherwise a ready instrument restarts at
    // Connected and one that is not ready at Idle.
    if (lastLaunchErrorCode() == 0)
        setState(isReady() ? Connected : Idle, true);
}

void VireoDeviceController::clearCalibration(bool send)
{
    // Without send, advance moves on from ClearingCalibration at once; with send, the answer in
    // onCommand advances, or an error sets Error.
    setState(ClearingCalibration, false);
    if (send)
        sendCommand(Command(DeviceKeys::texts().kKVDeviceCommandClearCalibration));
    else
        advance();
}

void VireoDeviceController::resetInstrumentCalibration(bool clear)
{
    // With clear false, or while not ready, this falls back to clearCalibration(clear), so clear
    // true on an instrument that is not ready still sends the clearing command, only without the
    // reset.
    if (clear && isReady()) {
        // The reset goes first, and the clearing command follows its successful answer: the
        // controller hears only the response of its last command, so both answers are heard and a
        // failed reset is reported like any failed command.
        setState(ClearingCalibration, false);
        m_clearAfterReset = true;
        sendSetAttribute(DeviceKeys::texts().kKVDeviceAttributeReset, "All");
        return;
    }
    clearCalibration(clear);
}

bool VireoDeviceController::isCalibrationReset(const Command& command)
{
    // Matches any set-attribute command whose key argument is the reset attribute; its value is
    // not checked.
    const DeviceKeys& k = DeviceKeys::texts();
    return command.name() == k.kKVDeviceCommandSetAttribute
           && command.argumentForKey(k.kKVDeviceCommandArgKey) == k.kKVDeviceAttributeReset;
}

void VireoDeviceController::setScanningDirection(int direction)
{
    // Nothing is sent while not ready or without a device; direction 1, for example, goes out as
    // the text "1".
    if (isReady() && device())
        sendSetAttribute(DeviceKeys::texts().kKVDeviceVireoAttributeScanningDirection, std::to_string(direction));
}

// ---- Queries ------------------------------------------------------------------------------------

bool VireoDeviceController::currentModeMeasuresLight() const
{
    // Reads the caller's chosen mode, not the mode the device reports, so a mode selected but not
    // yet sent already counts.
    const DeviceKeys& k = DeviceKeys::texts();
    return m_currentMode == k.kKVDeviceModeSpotEmission || m_currentMode == k.kKVDeviceModeSpotAmbientLight;
}

int VireoDeviceController::calibrationStatus()
{
    if (!device())
        return 0;
    // Light modes count only the black calibration, giving 1 when it is done and 0 when not;
    // reflectance modes use the generic status.
    if (currentModeMeasuresLight())
        return isBlackCalibrated() ? 1 : 0;
    return DeviceController::calibrationStatus();
}

bool VireoDeviceController::needsCalibration()
{
    // No device means nothing to calibrate; for reflectance, any status other than 1 means a
    // calibration is due.
    if (!device())
        return false;
    if (currentModeMeasuresLight())
        return !isBlackCalibrated();
    return calibrationStatus() != 1;
}

int VireoDeviceController::measurementCondition()
{
    const Device* d = device();
    int illuminationMode = 0;
    // Traced: illumination mode 0 gives 2 and mode 1 gives 0; no device, a missing attribute or
    // any other mode gives -1.
    if (!d || !d->intAttributeForKey(DeviceKeys::texts().kKVDeviceAttributeIlluminationMode, illuminationMode))
        return -1;
    if (illuminationMode == 0)
        return 2;
    if (illuminationMode == 1)
        return 0;
    return -1;
}

bool VireoDeviceController::isRevisionEOrLater(const Device* device)
{
    if (!device)
        return false;
    const std::string revision = device->stringAttributeForKey(DeviceKeys::texts().kKVDeviceHardwareRevision);
    // Only an uppercase first letter from E to Z counts: "F1" is true, "D1" is false, and a
    // lowercase "e" is false because it sorts after 'Z'.
    return !revision.empty() && revision[0] >= 'E' && revision[0] <= 'Z';
}

void VireoDeviceController::useBasicRecognition()
{
    setRecognition(DeviceKeys::texts().kKVDeviceVireoRecognitionBasic);
}

void VireoDeviceController::setIndicatorLed(int)
{
}

bool VireoDeviceController::hasFeature(const std::string& key)
{
    const Device* d = device();
    if (!d)
        return false;
    // The feature map is copied from the device; a key that is absent and a key mapped to false
    // both read as false.
    const std::map<std::string, bool> features = d->features();
    auto found = features.find(key);
    return found != features.end() && found->second;
}

bool VireoDeviceController::hasUVCutFilter()
{
    return hasFeature(DeviceKeys::texts().kKVDeviceVireoFeatureHasUVCutFilter);
}

bool VireoDeviceController::hasZebraRulerSensor()
{
    return hasFeature(DeviceKeys::texts().kKVDeviceVireoFeatureHasZebraRulerSensor);
}

bool VireoDeviceController::hasIndicatorLed()
{
    return hasFeature(DeviceKeys::texts().kKVDeviceVireoFeatureHasIndicatorLed);
}

bool VireoDeviceController::hasAmbientLight()
{
    return hasFeature(DeviceKeys::texts().kKVDeviceVireoFeatureHasAmbientLight);
}

bool VireoDeviceController::hasLowResolution()
{
    return hasFeature(DeviceKeys::texts().kKVDeviceVireoFeatureHasLowResolution);
}

bool VireoDeviceController::hasUVLed()
{
    return hasFeature(DeviceKeys::texts().kKVDeviceVireoFeatureHasUVLed);
}

bool VireoDeviceController::hasWavelengthLed()
{
    return hasFeature(DeviceKeys::texts().kKVDeviceVireoFeatureHasWavelengthLed);
}

bool VireoDeviceController::hasUVIllumination()
{
    return hasUVLed();
}

// ---- Set-up commands ----------------------------------------------------------------------------

void VireoDeviceController::enableCalibrationOnButtonPress()
{
    const DeviceKeys& k = DeviceKeys::texts();
    // Sends only when the instrument reports the false value; any other value, true included,
    // sends nothing.
    if (deviceStringAttribute(k.kKVDeviceAttributeCalibratesOnButtonPress) == k.kKVDeviceFalse)
        sendSetAttribute(k.kKVDeviceAttributeCalibratesOnButtonPress, k.kKVDeviceTrue);
}

void VireoDeviceController::configureHardware()
{
    const Device* d = device();
    // The attribute is sent only to an instrument before revision E that lacks the low-resolution
    // feature.
    if (!d || isRevisionEOrLater(d) || hasLowResolution())
        return;
    sendSetAttribute("K46823E", DeviceKeys::texts().kKVDeviceTrue);
}

void VireoDeviceController::switchOffSuccessLed()
{
    const DeviceKeys& k = DeviceKeys::texts();
    if (isReady() && device()
        && deviceStringAttribute(k.kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication) == k.kKVDeviceFalse)
        sendSetAttribute(k.kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication, k.kKVDeviceTrue);
}

void VireoDeviceController::sendIndicatorLed(int led)
{
    const DeviceKeys& k = DeviceKeys::texts();
    // Defaults to the success indication, so led 1, 0, 8 or any value outside 2 to 7 sends it; the
    // switch replaces it only for 2 to 7.
    const std::string* value = &k.kKVDeviceVireoIndicatorLedMeasureSucceeded;
    switch (led) {
    case 2: value = &k.kKVDeviceVireoIndicatorLedMeasureFailed; break;
    case 3: value = &k.kKVDeviceVireoIndicatorLedMeasureWrongRow; break;
    case 4: value = &k.kKVDeviceVireoIndicatorLedWaitForScanLeft; break;
    case 5: value = &k.kKVDeviceVireoIndicatorLedWaitForScanRight; break;
    case 6: value = &k.kKVDeviceVireoIndicatorLedWaitForScan; break;
    case 7: value = &k.kKVDeviceVireoIndicatorLedOff; break;
    default: break; // 1, and anything out of range
    }
    // The value is chosen before this check, but nothing is sent to an instrument that is not
    // ready.
    if (!isReady())
        return;
    Command command(k.kKVDeviceCommandSetAttribute);
    command.setArgumentForKey(k.kKVDeviceVireoAttributeIndicatorLed, k.kKVDeviceCommandArgKey);
    command.setArgumentForKey(*value, k.kKVDeviceCommandArgValue);
    // The LED is ours only while the instrument does not light it on success by itself.
    if (deviceStringAttribute(k.kKVDeviceVireoAttributeOnMeasurementSuccessNoLedIndication) == k.kKVDeviceTrue)
        sendCommand(command);
}

// ---- Steps --------------------------------------------------------------------------------------

int VireoDeviceController::readyStateForDeviceMode()
{
    const DeviceKeys& k = DeviceKeys::texts();
    const std::string current = mode();
    // Uses the mode the device reports: the five spot modes give ReadyForSpot and any other mode
    // gives ReadyForScan.
    if (current == k.kKVDeviceModeSpotEmission || current == k.kKVDeviceModeSpotReflectance
        || current == k.kKVDeviceModeSpotReflectanceDual || current == k.kKVDeviceModeSpotAmbientLight
        || current == k.kKVDeviceModeSpotM3Reflectance)
        return ReadyForSpot;
    return ReadyForScan;
}

int VireoDeviceController::nextStep()
{
    // Worked cycle: Connected, then ClearingCalibration, then ModeSelected, then NeedsCalibration
    // while a calibration is due, else ReadyForSpot or ReadyForScan; a ready or Error state
    // returns to Connected, and without a device every state leads to Idle.
    if (!device())
        return Idle;
    switch (state()) {
    case Idle: return Idle;
    case Connected: return ClearingCalibration;
    case ClearingCalibration: return ModeSelected;
    case NeedsCalibration:
    case ModeSelected: return needsCalibration() ? int(NeedsCalibration) : readyStateForDeviceMode();
    case ReadyForSpot:
    case ReadyForScan:
    case Error: return Connected;
    default: KV_DEVICE_THROW("nextStep undefined");
    }
}

void VireoDeviceController::performStep()
{
}

void VireoDeviceController::notifyStateChanged()
{
    const int current = state();
    // The state is read once before the loop, so every listener is told the same state even if one
    // changes it from its callback.
    forEachListener([this, current](IDeviceControllerListener* l) { l->deviceStateChanged(this, current); });
}

// ---- Response hooks -----------------------------------------------------------------------------

void VireoDeviceController::onBeginCalibrate(const Command&)
{
    forEachListener([this](IDeviceControllerListener* l) { l->calibrationStarted(this); });
}

void VireoDeviceController::onCalibrate(const Command& command, int errorCode)
{
    // A failed calibration reports the code and sets Error, but the listeners still get
    // calibrationFinished with that code.
    if (errorCode != 0) {
        notifyError(errorCode);
        setState(Error, true);
    }
    const bool byButton = startedByHardwareButton(command);
    forEachListener(
        [this, byButton, errorCode](IDeviceControllerListener* l) { l->calibrationFinished(this, byButton, errorCode); });
}

void VireoDeviceController::onBeginMeasure(const Command& command)
{
    const bool byButton = startedByHardwareButton(command);
    forEachListener<VireoDeviceControllerListener>(
        [this, byButton](VireoDeviceControllerListener* l) { l->measurementStarted(this, byButton); });
}

bool VireoDeviceController::deliverMeasurements(const std::vector<Measurement>& measurements, int errorCode)
{
    // A nonzero code or an empty list is a failure; a success outside the two ready states still
    // returns true but reaches no listener.
    if (errorCode != 0 || measurements.empty())
        return false;
    if (state() == ReadyForSpot || state() == ReadyForScan)
        forEachListener([this, &measurements](IDeviceControllerListener* l) { l->measurementsReceived(this, measurements); });
    return true;
}

void VireoDeviceController::failMeasurement(int errorCode, bool resetDirection, bool readyAgainOnMeasureAgain)
{
    // The direction goes back to 1 only when asked and only in dual scanning reflectance mode.
    if (resetDirection && mode() == DeviceKeys::texts().kKVDeviceModeScanningReflectanceDual)
        setScanningDirection(1);
    notifyError(errorCode);
    // Only with readyAgainOnMeasureAgain and the measure-again code does the state return to
    // ReadyForSpot; every other failure ends in Error.
    const bool again = readyAgainOnMeasureAgain && errorCode == kKVDeviceErrorMeasureAgain;
    setState(again ? ReadyForSpot : Error, true);
}

void VireoDeviceController::onMeasure(const Command&, const std::vector<Measurement>& measurements, int errorCode)
{
    // Both flags are false, so a failed measurement here never resets the direction and always
    // ends in Error.
    if (!deliverMeasurements(measurements, errorCode))
        failMeasurement(errorCode, false, false);
}

void VireoDeviceController::onSetMode(const Command&, int errorCode)
{
    if (errorCode != 0) {
        notifyError(errorCode);
        setState(Error, true);
        return;
    }
    // In Idle the mode answer is taken without telling listeners or advancing.
    if (state() == Idle)
        return;
    const std::string current = mode();
    forEachListener([this, &current](IDeviceControllerListener* l) { l->modeChanged(this, current); });
    advance();
}

void VireoDeviceController::onCommand(const Command& command, int errorCode)
{
    // The flag is cleared on any answer to the reset, success or failure, so a failed reset ends
    // in Error without a clearing command.
    const bool resetAnswered = m_clearAfterReset && isCalibrationReset(command);
    if (resetAnswered)
        m_clearAfterReset = false;
    if (errorCode == 0) {
        // A successful clear advances the cycle; a successful reset sends the clearing command,
        // whose own answer then advances; other successful commands change nothing.
        if (command.name() == DeviceKeys::texts().kKVDeviceCommandClearCalibration)
            advance();
        else if (resetAnswered)
            clearCalibration(true);
        return;
    }
    notifyError(errorCode);
    setState(Error, true);
}

void VireoDeviceController::onCalibrationStatusChanged(int status)
{
    // Status 0 sets NeedsCalibration and notifies before the listeners get the status; other
    // statuses leave the state alone.
    if (status == 0)
        setState(NeedsCalibration, true);
    forEachListener([this, status](IDeviceControllerListener* l) { l->calibrationStatusChanged(this, status); });
}

// ---- Device hooks -------------------------------------------------------------------------------

void VireoDeviceController::onConnected()
{
    // Both steps send only when the instrument's reported attributes call for it.
    enableCalibrationOnButtonPress();
    configureHardware();
}

} // namespace KelvraDevice
