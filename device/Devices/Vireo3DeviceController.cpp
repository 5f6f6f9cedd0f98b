/*
 * Adapts the Vireo handheld controller to the Vireo 3, where the instrument's type and head-sensor
 * attributes decide its variant, plus features, ambient-light support and measurement condition. A
 * model constraint set by the caller filters instruments. When attributes arrive for one that does
 * not match, its path is remembered and the controller drops back to Idle; acceptsDevice keeps
 * refusing that path until another instrument shows up. Launch errors divert the ready and
 * listener hooks to Error, and a successful lamp restore is followed by a precision-calibration
 * message.
 */
#include "Vireo3DeviceController.h"

#include "DeviceKeys.h"

#include <QApplication>
#include <QMessageBox>

namespace KelvraDevice {

Vireo3DeviceController::Vireo3DeviceController() : VireoDeviceController(DeviceKeys::texts().kKVDeviceIdentifierVireo3)
{
}

// ---- Model ----------------------------------------------------------------------------------------

int Vireo3DeviceController::vireo3Variant()
{
    const DeviceKeys& k = DeviceKeys::texts();
    const std::string type = deviceStringAttribute(k.kKVDeviceVireoDeviceTypeKey);
    // Gives 0 when the type attribute is empty; 1 for the standard type; 2 for any other type,
    // which isPlusModel treats as plus.
    if (type.empty())
        return 0;
    return type == k.kKVDeviceVireoDeviceTypeVireo3SA ? 1 : 2;
}

bool Vireo3DeviceController::isPlusModel()
{
    return vireo3Variant() == 2;
}

int Vireo3DeviceController::modelType()
{
    const std::string head = deviceStringAttribute(DeviceKeys::texts().kKVDeviceVireoAttributeHeadSensorKey);
    if (head.find_first_of("M3") != std::string::npos)
        return 2;
    return vireo3Variant() == 2 ? 1 : 0;
}

bool Vireo3DeviceController::hasAmbientHead()
{
    const DeviceKeys& k = DeviceKeys::texts();
    // False without an instrument; otherwise the head sensor text must contain the ambient-head
    // key.
    if (!device())
        return false;
    return deviceStringAttribute(k.kKVDeviceVireoAttributeHeadSensorKey).find(k.kKVDeviceVireoDeviceAmientHead)
           != std::string::npos;
}

void Vireo3DeviceController::setModelConstraint(int constraint)
{
    // Values outside -1 to 2 are ignored, and 2 is stored as 1, so only -1, 0 and 1 are ever kept.
    if (constraint < -1 || constraint > 2)
        return;
    m_modelConstraint = constraint == 2 ? 1 : constraint;
}

int Vireo3DeviceController::measurementCondition()
{
    const DeviceKeys& k = DeviceKeys::texts();
    return deviceStringAttribute(k.kKVDeviceAttributeIllumination) == k.kKVDeviceIlluminationM3 ? 3 : 0;
}

bool Vireo3DeviceController::hasPlusHandheldFeatures()
{
    return isPlusModel();
}

bool Vireo3DeviceController::canMeasureAmbientLight()
{
    return hasAmbientHead();
}

void Vireo3DeviceController::setIndicatorLed(int led)
{
    sendIndicatorLed(led);
}

void Vireo3DeviceController::resetCalibration(bool clear)
{
    resetInstrumentCalibration(clear);
}

// ---- Hooks ----------------------------------------------------------------------------------------

void Vireo3DeviceController::onMeasure(const Command&, const std::vector<Measurement>& measurements, int errorCode)
{
    // When the measurements cannot be delivered, the failure goes through failMeasurement with the
    // same error code.
    if (!deliverMeasurements(measurements, errorCode))
        failMeasurement(errorCode, true, true);
}

void Vireo3DeviceController::onListenerAddedWhileReady(IDeviceControllerListener* listener)
{
    const int launchError = lastLaunchErrorCode();
    // A stored launch error sets Error without a general notification and is told only to the new
    // listener. Otherwise the new listener hears Connected and calibration by button press is
    // enabled.
    if (launchError != 0) {
        setState(Error, false);
        callListener(listener, [this, launchError](IDeviceControllerListener* l) { l->deviceError(this, launchError); });
        return;
    }
    setState(Connected, false);
    callListener(listener, [this](IDeviceControllerListener* l) { l->deviceStateChanged(this, Connected); });
    enableCalibrationOnButtonPress();
}

void Vireo3DeviceController::onDeviceReady()
{
    const int launchError = lastLaunchErrorCode();
    // On a launch error the base ready handling is skipped: the state becomes Error without a
    // state notification, but every listener hears the error.
    if (launchError != 0) {
        setState(Error, false);
        notifyError(launchError);
        return;
    }
    switchOffSuccessLed();
    VireoDeviceController::onDeviceReady();
}

bool Vireo3DeviceController::matchesModelConstraint()
{
    const int variant = vireo3Variant();
    // An unknown variant or constraint -1 accepts any instrument; constraint 0 needs variant 1,
    // and constraint 1 needs variant 2.
    if (variant == 0 || m_modelConstraint == -1)
        return true;
    return (m_modelConstraint == 0 && variant == 1) || (m_modelConstraint == 1 && variant == 2);
}

bool Vireo3DeviceController::acceptsDevice()
{
    // The remembered instrument is judged again against the current constraint, so it is accepted
    // once setModelConstraint allows its variant.
    if (m_rejectedPath.empty())
        return true;
    if (m_rejectedPath != devicePath()) {
        m_rejectedPath.clear(); // another instrument: it is judged when its attributes come
        return true;
    }
    return matchesModelConstraint();
}

void Vireo3DeviceController::onAttributesChanged(std::map<std::string, std::string> changed)
{
    if (!matchesModelConstraint()) {
        // Not ready any more, so that a listener added later is not driven into the steps with it.
        m_rejectedPath = devicePath();
        markNotReady();
        onDeviceLost();
        setState(Idle, false);
        return;
    }
    forEachListener<VireoDeviceControllerListener>(
        [this, &changed](VireoDeviceControllerListener* l) { l->attributesChanged(this, changed); });
}

bool Vireo3DeviceController::handleCommandResponse(const CommandResponse& response)
{
    // Only a successful lamp restore answer leads to the message; returning false in every case
    // leaves the response to the caller.
    if (response.errorCode() != 0 || response.command().name() != DeviceKeys::texts().kKVDeviceCommandLampRestore)
        return false;
    const QString title = tr("Precision Calibration");
    const QString text = tr("A precision calibration is necessary.\n This process can take several minutes.");
    // The message is shown once per listener: as a modal box when a QApplication exists, otherwise
    // as a warning in the log.
    forEachListener([&title, &text](IDeviceControllerListener*) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            qCWarning(lcDeviceController).noquote() << title << text; // no widgets to show it with
            return;
        }
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    });
    return false;
}

} // namespace KelvraDevice
