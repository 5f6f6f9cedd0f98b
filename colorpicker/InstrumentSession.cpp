/*
 * Relays the instrument controller's listener calls to the device status row, the lamp and the
 * condition box, and turns measurements into Lab colours. The controller is looked up by
 * identifier on each use; calls that need it do nothing without one. deviceStateChanged and
 * calibrationFinished advance the controller through its states after a connection. Each single
 * measurement is converted under the chosen condition. With several readings per colour,
 * colorMeasured fires only for the completed average; a change of condition, head or reading
 * count, or a disconnection, discards an unfinished set.
 */
#include "InstrumentSession.h"

#include "Device.h"
#include "DeviceKeys.h"
#include "MeasuredColorValue.h"
#include "MeasurementConversion.h"
#include "UserPrompts.h"
#include "Vireo3DeviceController.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLocale>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// The wait between a measurement by the instrument's button and the beep that confirms it.
constexpr int kButtonBeepDelayMs = 400 + 500;

// The process's Vireo 3 controller, or null when there is none of that type.
KelvraDevice::Vireo3DeviceController* vireo3Controller()
{
    // The dynamic_cast yields null both when nothing is registered under the identifier and when
    // the registered controller is of another type, so every caller checks.
    return dynamic_cast<KelvraDevice::Vireo3DeviceController*>(KelvraDevice::DeviceController::controllerForIdentifier(
        KelvraDevice::DeviceKeys::texts().kKVDeviceIdentifierVireo3));
}

} // namespace

InstrumentSession::InstrumentSession(TitleWidget* banner, LightWidget* lamp, QPushButton* calibrateButton,
                                     QComboBox* conditionBox, std::shared_ptr<UserPrompts> prompts, QObject* parent)
    : QObject(parent)
    , m_row(banner, lamp, calibrateButton)
    , m_conditionBox(conditionBox)
    , m_prompts(std::move(prompts))
    , m_calibrationTimer(new QTimer(this))
{
    m_calibrationTimer->setObjectName(QStringLiteral("calibrationBlinkTimer"));
    // The lamp blinks in 400 ms steps, one blinkLamp per timeout.
    m_calibrationTimer->setInterval(400);

    // The row stays "not connected" until deviceConnected reports an instrument.
    m_row.showNotConnected();

    const QString conditionTips[] = {
        tr("M0: incandescent light; its ultraviolet is not defined"),
        tr("M1: daylight (D50) with its ultraviolet, for papers with optical brighteners"),
        tr("M2: ultraviolet excluded, optical brighteners do not show"),
        tr("M3: polarised light, ultraviolet excluded (M3 head)"),
    };
    // Tooltips are assigned by index, so row i of the box gets the i-th text, M0 first.
    for (int i = 0; i < m_conditionBox->count(); ++i)
        m_conditionBox->setItemData(i, conditionTips[i], Qt::ToolTipRole);
}

void InstrumentSession::setPrompts(std::shared_ptr<UserPrompts> prompts)
{
    m_prompts = std::move(prompts);
}

void InstrumentSession::listen(KelvraDevice::IDeviceControllerListener* listener)
{
    if (KelvraDevice::Vireo3DeviceController* controller = vireo3Controller())
        controller->addListener(listener);
    // The timer's connection is made here and undone in stopListening. calibrationStarted while
    // nobody listens therefore starts the timer without any blinking.
    connect(m_calibrationTimer, &QTimer::timeout, this, &InstrumentSession::blinkLamp);
}

void InstrumentSession::stopListening(KelvraDevice::IDeviceControllerListener* listener)
{
    if (KelvraDevice::Vireo3DeviceController* controller = vireo3Controller())
        controller->removeListener(listener);
    disconnect(m_calibrationTimer, &QTimer::timeout, this, &InstrumentSession::blinkLamp);
    // The end of a calibration is not heard while nobody listens: the row stops showing one,
    // and shows the instrument's state as it is told again.
    m_calibrationTimer->stop();
    m_row.endBlink();
    m_row.showCalibrate();
    m_row.endActivity();
}

void InstrumentSession::selectDeviceMode()
{
    KelvraDevice::Vireo3DeviceController* controller = vireo3Controller();
    if (!controller)
        return;
    const KelvraDevice::DeviceKeys& k = KelvraDevice::DeviceKeys::texts();
    const int model = controller->modelType();
    // Models 0 and 1 get the standard spot reflectance mode and model 2 the M3 one. Any other
    // model is only logged and left without a mode.
    if (model == 0 || model == 1)
        controller->selectMode(k.kKVDeviceModeSpotReflectance);
    else if (model == 2)
        controller->selectMode(k.kKVDeviceModeSpotM3Reflectance);
    else
        emit logError(QStringLiteral("Connected device %1 not supported in  Valtrine")
                          .arg(QString::fromStdString(controller->identifier())));
}

void InstrumentSession::updateConditionChoices(bool connected)
{
    auto* model = qobject_cast<QStandardItemModel*>(m_conditionBox->model());
    // Rows can be enabled and disabled only through a QStandardItemModel; a box with another model
    // keeps all its choices.
    if (!model)
        return;
    int firstOffered = -1;
    for (int i = 0; i < model->rowCount(); ++i) {
        const bool m3 = i == KVCT::MeasuredColorValue::M3;
        // Connected with the standard head, every row but the M3 row is offered; with the M3 head
        // only the M3 row. Disconnected, every row is offered.
        const bool offered = !connected || m3 == m_m3Mode;
        if (QStandardItem* item = model->item(i))
            item->setEnabled(offered);
        if (offered && firstOffered < 0)
            firstOffered = i;
    }
    const QStandardItem* current = model->item(m_conditionBox->currentIndex());
    // A current choice that was just disabled moves to the first offered row. An index of -1
    // yields a null item and no change.
    if (current && !current->isEnabled() && firstOffered >= 0)
        m_conditionBox->setCurrentIndex(firstOffered);
}

void InstrumentSession::restartSteps(KelvraDevice::Vireo3DeviceController* controller)
{
    if (controller->lastLaunchErrorCode() == 0)
        controller->restart();
}

void InstrumentSession::deviceStateChanged(KelvraDevice::DeviceController* controller, int state)
{
    using KelvraDevice::DeviceController;
    // Only the instrument's own controller type is handled; any other controller is logged and
    // ignored.
    auto* vireo3 = dynamic_cast<KelvraDevice::Vireo3DeviceController*>(controller);
    if (!vireo3) {
        emit logError(QStringLiteral("Unable to get Vireo3 device controller"));
        return;
    }
    switch (state) {
    case DeviceController::Connected:
        // Connected and ModeSelected only push the controller on to its next step.
        vireo3->advance();
        break;
    case DeviceController::NeedsCalibration:
        m_row.enableCalibrateButton(true);
        m_row.showLampWarning();
        break;
    case DeviceController::ReadyForSpot:
        // Ready without a calibration (it was cleared meanwhile): run the steps again. Ready
        // with one the row did not hear of (it ended while the page was not shown): say so.
        if (vireo3->calibrationStatus() != 1) {
            restartSteps(vireo3);
        } else if (!m_row.showsReady()) {
            m_row.enableCalibrateButton(true);
            m_row.showReady(m_deviceName);
        }
        break;
    case DeviceController::ModeSelected:
        vireo3->advance();
        break;
    case DeviceController::ClearingCalibration:
        vireo3->resetCalibration(false);
        break;
    default: // Idle, ReadyForScan, Error and the chart readers' states
        break;
    }
}

bool InstrumentSession::deviceConnected(KelvraDevice::DeviceController* controller)
{
    auto* vireo3 = dynamic_cast<KelvraDevice::Vireo3DeviceController*>(controller);
    if (!vireo3)
        return false;
    // The reported model is stored and handed back to the controller as its model constraint.
    m_deviceType = vireo3->modelType();
    vireo3->setModelConstraint(m_deviceType);
    const std::map<int, QString> names = KelvraDevice::DeviceController::deviceModelNames();
    const auto name = names.find(m_deviceType);
    // A model missing from deviceModelNames leaves the name empty unless the device supplies its
    // own product name below.
    m_deviceName = name != names.end() ? name->second : QString();
    // An instrument that tells its own name (one driven through spotread) goes by it.
    if (const KelvraDevice::Device* device = vireo3->device()) {
        const std::string own = device->stringAttributeForKey(KelvraDevice::DeviceKeys::texts().kKVDeviceAttributeProductName);
        if (!own.empty())
            m_deviceName = QString::fromStdString(own);
    }

    // The row first asks for calibration. It switches to ready only when the registered controller
    // already reports status 1, so an instrument that is still calibrated skips the prompt.
    m_row.showNeedsCalibration(m_deviceName);
    updateConditionChoices(true);
    KelvraDevice::Vireo3DeviceController* registered = vireo3Controller();
    if (registered && registered->calibrationStatus() == 1) {
        m_row.enableCalibrateButton(true);
        m_row.showReady(m_deviceName);
    }
    return true;
}

void InstrumentSession::deviceDisconnected()
{
    discardReadings(tr("the instrument was disconnected"));
    // The next instrument may offer other conditions: its fallbacks are told afresh.
    m_reportedFallbacks.clear();
    // Passing false offers every condition again until the next instrument connects.
    updateConditionChoices(false);
    m_calibrationTimer->stop();
    m_row.showCalibrate();
    m_row.enableCalibrateButton(false);
    m_row.showNotConnected();
}

void InstrumentSession::calibrate()
{
    // The outcome returns through calibrationStarted and calibrationFinished.
    if (KelvraDevice::Vireo3DeviceController* controller = vireo3Controller())
        controller->calibrate();
}

void InstrumentSession::blinkLamp()
{
    m_row.blink();
}

void InstrumentSession::calibrationStarted()
{
    // The lamp blinks only if listen has connected the timer to blinkLamp.
    m_calibrationTimer->start(400);
    m_row.showCalibrating();
    m_row.showActivity(tr("Calibrating…"));
}

void InstrumentSession::calibrationFinished(KelvraDevice::DeviceController* controller, int errorCode)
{
    m_calibrationTimer->stop();
    m_row.endBlink();
    m_row.showCalibrate();
    // Error code 0 means success: the row shows ready, the log confirms it, and the controller
    // moves on. Any other code asks for the instrument to be put on its plate.
    if (errorCode == 0) {
        m_row.showReady(m_deviceName);
        // The log's last line says so too, not an earlier failure.
        emit logMessage(tr("%1 calibrated.").arg(m_deviceName));
        controller->advance();
    } else {
        m_row.showNotOnPlate();
    }
}

void InstrumentSession::calibrationStatusChanged(int status)
{
    // Every status other than 1 changes nothing here.
    if (status != 1)
        return;
    m_calibrationTimer->stop();
    m_row.showCalibrate();
    m_row.showLampReady();
}

void InstrumentSession::deviceError(KelvraDevice::DeviceController* controller, int errorCode)
{
    m_row.endActivity();
    // Outside NeedsCalibration, hardware, lamp and sensor failures disable Calibrate and are
    // logged, and any other code only beeps. In NeedsCalibration, codes below 1 are ignored and
    // the rest are logged as calibration errors with a hint.
    if (controller->state() != KelvraDevice::DeviceController::NeedsCalibration) {
        if (errorCode == kKVDeviceErrorHardware || errorCode == kKVDeviceErrorLampFailure
            || errorCode == kKVDeviceErrorSensorFailure) {
            m_row.enableCalibrateButton(false);
            emit logError(tr("Vireo 3 HW error."));
        } else {
            m_prompts->beep();
        }
        return;
    }
    if (errorCode < 1)
        return;
    emit logError(tr("Calibration error"));
    emit logMessage(tr("Put the instrument on its white tile and press Calibrate."));
    // A calibration status of -1 puts the row back into its calibrating display.
    if (controller->calibrationStatus() == -1)
        m_row.showCalibrating();
}

void InstrumentSession::attributesChanged(const std::map<std::string, std::string>& changed)
{
    const KelvraDevice::DeviceKeys& k = KelvraDevice::DeviceKeys::texts();
    const auto head = changed.find(k.kKVDeviceVireoAttributeHeadSensorKey);
    if (head == changed.end())
        return;
    // The head's kind is the text before the first ';', or the whole value when there is none:
    // "M3;x" gives "M3".
    const std::string kind = head->second.substr(0, head->second.find(';'));
    KelvraDevice::Vireo3DeviceController* controller = vireo3Controller();
    if (!controller)
        return;
    controller->setModelConstraint(controller->modelType());
    // Only a switch between "Standard" and "M3" flips m_m3Mode, discards the unfinished set and
    // selects the matching mode. The choices are refreshed and the steps restarted either way.
    if (m_m3Mode && kind == "Standard") {
        m_m3Mode = false;
        discardReadings(tr("the measuring head changed"));
        controller->selectMode(k.kKVDeviceModeSpotReflectance);
    } else if (!m_m3Mode && kind == "M3") {
        m_m3Mode = true;
        discardReadings(tr("the measuring head changed"));
        controller->selectMode(k.kKVDeviceModeSpotM3Reflectance);
    }
    updateConditionChoices(true);
    restartSteps(controller);
}

void InstrumentSession::measurementStarted(KelvraDevice::DeviceController* controller, bool byHardwareButton)
{
    // A controller left in Error is advanced before the measurement goes on.
    if (controller->state() == KelvraDevice::DeviceController::Error)
        controller->advance();
    m_row.showActivity(tr("Measuring…"));
    // The beep confirms a measurement by the button once the instrument has finished reading;
    // the window stays responsive meanwhile.
    if (byHardwareButton) {
        // Each measurement gets its beep, also when the button is pressed again before the
        // previous one sounded.
        auto* beep = new QTimer(this);
        beep->setObjectName(QStringLiteral("buttonBeepTimer"));
        beep->setSingleShot(true);
        beep->setTimerType(Qt::PreciseTimer); // the wait is never shorter than 900 ms
        connect(beep, &QTimer::timeout, this, [this, beep] {
            m_prompts->beep();
            beep->deleteLater();
        });
        beep->start(kButtonBeepDelayMs);
    }
}

void InstrumentSession::measurementsReceived(const std::vector<KelvraDevice::Measurement>& measurements,
                                             int illuminant)
{
    m_row.endActivity();
    // An illuminant of -1 means there is no printer profile: the user is told and the measurement
    // is dropped.
    if (illuminant == -1) {
        m_prompts->information(nullptr, QGuiApplication::applicationDisplayName(),
                               QObject::tr("Please load ICC Profile before measuring."));
        return;
    }
    // Only a single measurement makes a colour; batches of any other size are ignored.
    if (measurements.size() != 1)
        return;
    double lab[3];
    MeasuredSpectrum spectrum;
    const int condition = measurementCondition();
    if (!MeasurementConversion::labOf(measurements.front(), illuminant, lab, &spectrum, condition))
        return;
    // spectrum.condition names the condition the conversion actually used, which may differ from
    // the one chosen.
    reportConditionFallback(condition, spectrum.condition);
    // With one reading per colour, each measurement is a colour at once; with more, the averager
    // collects them first.
    if (m_averager.readingsPerColor() > 1)
        takeReading(lab, spectrum, illuminant);
    else
        emit colorMeasured(lab[0], lab[1], lab[2], spectrum);
}

// ---- Measurement condition and averaged readings ----------------------------------------------

int InstrumentSession::measurementCondition() const
{
    // An index of -1 (an empty box or no selection) counts as condition 0, M0.
    return std::max(0, m_conditionBox->currentIndex());
}

void InstrumentSession::conditionChanged()
{
    discardReadings(tr("the measurement condition changed"));
}

void InstrumentSession::setReadingsPerColor(int count)
{
    discardReadings(tr("the number of readings changed"));
    m_averager.setReadingsPerColor(count);
}

void InstrumentSession::reportConditionFallback(int chosen, const QString& used)
{
    const QString wanted = MeasurementConversion::conditionName(chosen);
    // M0, else M3, is what the page takes by default: no news.
    if (chosen == KVCT::MeasuredColorValue::M0 || used == wanted)
        return;
    // An instrument named X asked for M2 gives the key "X/M2". Each instrument and condition is
    // logged once until deviceDisconnected clears the set.
    const QString key = m_deviceName + QLatin1Char('/') + wanted;
    if (m_reportedFallbacks.contains(key))
        return;
    m_reportedFallbacks.insert(key);
    emit logMessage(tr("The %1 gives no %2 readings; its %3 readings are used instead.")
                        .arg(m_deviceName.isEmpty() ? tr("instrument") : m_deviceName, wanted, used));
}

void InstrumentSession::takeReading(const double lab[3], const MeasuredSpectrum& spectrum, int illuminant)
{
    // The total is read before add, which may complete and close the set.
    const int total = m_averager.readingsPerColor();
    const ReadingAverager::Step step = m_averager.add(lab, spectrum);
    // A rejected reading leaves the set as it was, so the same reading number is taken again.
    if (!step.accepted) {
        emit logMessage(tr("A reading with values that are not numbers was left out; measure again."));
        return;
    }
    // A suspect reading is still kept. The message shows its ΔE 2000 distance with two decimals in
    // the user's locale, for example 3.4567 as 3.46 in English.
    if (step.suspect)
        emit logMessage(tr("Reading %1 of %2 lies %3 from the average of the readings before it; measure the "
                           "colour again if the instrument was not placed as intended.")
                            .arg(step.taken)
                            .arg(total)
                            .arg(QString(QChar(0x2206)) + QStringLiteral("E 2000 ")
                                 + QLocale().toString(step.deltaE, 'f', 2)));
    // The row shows progress such as 2 of 3 until the last reading completes the set.
    if (!step.complete) {
        m_row.showReadingProgress(step.taken, total);
        return;
    }
    m_row.endReadingProgress();
    ReadingAverager::Average average;
    if (!m_averager.takeAverage(illuminant, &average))
        return; // the conversion reported why
    emit colorMeasured(average.lab[0], average.lab[1], average.lab[2], average.spectrum);
}

void InstrumentSession::discardReadings(const QString& why)
{
    const int total = m_averager.readingsPerColor();
    // discard returns how many readings it dropped; with none there is nothing to end or report.
    const int taken = m_averager.discard();
    if (taken == 0)
        return;
    m_row.endReadingProgress();
    emit logMessage(tr("Readings of an unfinished colour discarded (%1 of %2): %3.").arg(taken).arg(total).arg(why));
}
