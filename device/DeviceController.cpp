/*
 * Base controller that follows one instrument kind, named by its identifier, through the device
 * centre and turns the instrument's events and command responses into states, hooks and listener
 * calls. controllerForIdentifier builds one controller per identifier from controllerFamilies and
 * starts it observing. Device events pass through handleDeviceEvent, which picks the path to
 * follow, works out readiness and calls the ready and lost hooks, and then through applyChanges,
 * which turns the library's change mask into on...Changed hooks. Responses pass through
 * handleResponse, which filters by path and by the awaited receipt, tracks begun calibrations and
 * measurements, and dispatches to per-command hooks. Subclasses supply nextStep and performStep,
 * which advance runs as one step.
 */
#include "DeviceController.h"

#include "ControllerFamilies.h"
#include "DeviceCenter.h"
#include "DeviceKeys.h"

#include <LogStream.h>

#include <QMutex>
#include <QMutexLocker>

// Debug output (steps, responses) is off unless asked for: QT_LOGGING_RULES="kelvra.device.controller.debug=true".
Q_LOGGING_CATEGORY(lcDeviceController, "kelvra.device.controller", QtInfoMsg)

namespace KelvraDevice {

namespace {

QString locationOf(const char* where, const std::string& identifier)
{
    // For example, identifier "X" with where "device event" gives "X (device event)".
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(identifier), QLatin1String(where));
}

} // namespace

QString DeviceController::stateName(int state)
{
    switch (state) {
    case Idle: return QStringLiteral("Idle");
    case Connected: return QStringLiteral("Connected");
    case NeedsCalibration: return QStringLiteral("NeedsCalibration");
    case ReadyForSpot: return QStringLiteral("ReadyForSpot");
    case ReadyForScan: return QStringLiteral("ReadyForScan");
    case Error: return QStringLiteral("Error");
    case ModeSelected: return QStringLiteral("ModeSelected");
    case ClearingCalibration: return QStringLiteral("ClearingCalibration");
    // The chart readers' own states (Tabula above 100, Strator above 300).
    case 100: return QStringLiteral("Calibrated");
    case 101: return QStringLiteral("TopLeftCorner");
    case 102: return QStringLiteral("BottomLeftCorner");
    case 103: return QStringLiteral("BottomRightCorner");
    case 104: return QStringLiteral("Parked");
    case 105: return QStringLiteral("CornersMeasured");
    case 106: return QStringLiteral("SpotMeasuring");
    case 107: return QStringLiteral("ScanStopped");
    case 108: return QStringLiteral("ScanFinished");
    case 300: return QStringLiteral("ChartSetUp");
    case 301: return QStringLiteral("WaitingForChart");
    case 302: return QStringLiteral("ChartInDevice");
    case 303: return QStringLiteral("Prescanned");
    case 304: return QStringLiteral("ReadStopped");
    case 305: return QStringLiteral("ChartRead");
    // Any value not matched above gives "State " followed by the number.
    default: return QStringLiteral("State %1").arg(state);
    }
}

// ---- Registry -----------------------------------------------------------------------------------

DeviceController* DeviceController::controllerForIdentifier(const std::string& identifier)
{
    static QMutex lock;
    // The map is never freed, so controllers live for the whole process. The mutex serialises
    // lookup and creation, so two callers asking for the same identifier get the same controller.
    static auto* registry = new std::map<std::string, DeviceController*>;
    QMutexLocker locker(&lock);
    auto found = registry->find(identifier);
    if (found != registry->end())
        return found->second;
    // An unknown identifier yields null and is not stored, so every later call for it tries again
    // and logs again.
    DeviceController* controller = createController(identifier);
    if (controller) {
        (*registry)[identifier] = controller;
        // Observing starts only once the controller is stored; the constructor registers nothing.
        controller->startObserving();
    }
    return controller;
}

DeviceController* DeviceController::createController(const std::string& identifier)
{
    const DeviceKeys& k = DeviceKeys::texts();
    // family.identifier is a pointer to a DeviceKeys member. The first family whose text equals
    // the identifier creates the controller.
    for (const ControllerFamily& family : controllerFamilies())
        if (identifier == k.*family.identifier)
            return family.create();
    qCDebug(lcDeviceController) << "no controller for identifier" << QString::fromStdString(identifier);
    return nullptr;
}

std::map<int, QString> DeviceController::deviceModelNames()
{
    // The product names are the same in every language; only "unknown" is translated, at each
    // request, so that the table follows the translator installed at the time.
    static const auto* names = new std::map<int, QString>{
        {0, QStringLiteral("Vireo 3")},
        {1, QStringLiteral("Vireo 3 PLUS")},
        {2, QStringLiteral("Vireo 3 PLUS M3")},
        {4, QStringLiteral("Vireo 2")},
        {6, QStringLiteral("Tabula 2")},
        {7, QStringLiteral("Tabula 3")},
        {8, QStringLiteral("Tabula 3 PLUS")},
        {9, QStringLiteral("Tabula 3 PLUS M3")},
        {11, QStringLiteral("Strator")},
        {12, QStringLiteral("Strator XL")},
        {13, QStringLiteral("Strator 2")},
        {14, QStringLiteral("Strator 2 XL")},
        {15, QStringLiteral("Lumet")},
        {18, QStringLiteral("Lumet PLUS")},
    };
    // The shared table is copied so that the translated "unknown" entry, under key -1, can be
    // added per call.
    std::map<int, QString> result = *names;
    result.emplace(-1, tr("unknown"));
    return result;
}

// ---- Life, listeners and steps ------------------------------------------------------------------

DeviceController::DeviceController(const std::string& identifier)
    : m_identifier(identifier), m_lastReceipt(std::string())
{
}

DeviceController::~DeviceController()
{
    // Unregisters under the same identifier used in startObserving. This drops the centre's
    // counts, so callbacks still queued for this object are discarded before it is freed.
    if (m_observing) {
        DeviceCenter& center = DeviceCenter::distributedCenter();
        center.unregisterDeviceObserver(this, m_identifier);
        center.unregisterCommandResponseObserver(this, m_identifier);
        m_observing = false;
    }
    m_devicePath.clear();
    m_ready = false;
    m_lastReceipt.deallocate();
}

void DeviceController::startObserving()
{
    DeviceCenter& center = DeviceCenter::distributedCenter();
    center.registerDeviceObserver(this, m_identifier);
    // true also asks for responses of commands the instrument started itself; trackStartedCommand
    // tells these apart through startedByHardwareButton.
    center.registerCommandResponseObserver(this, m_identifier, true);
    m_observing = true;
}

void DeviceController::addListener(IDeviceControllerListener* listener)
{
    // Null and duplicate listeners are ignored. A new listener is told the current state at once
    // through one of the two hooks.
    if (!listener || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        return;
    m_listeners.push_back(listener);
    if (m_ready)
        onListenerAddedWhileReady(listener);
    else
        onListenerAddedWhileNotReady(listener);
}

void DeviceController::removeListener(IDeviceControllerListener* listener)
{
    if (!listener)
        return;
    auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end())
        m_listeners.erase(found);
}

void DeviceController::setState(int state, bool notify)
{
    // This only logs. The state is stored, and listeners are notified when notify is set, even if
    // the value is unchanged.
    if (state != m_state)
        qCDebug(lcDeviceController).noquote() << QString::fromStdString(m_identifier) << stateName(m_state) << "->"
                                              << stateName(state);
    m_state = state;
    if (notify)
        notifyStateChanged();
}

void DeviceController::notifyError(int code)
{
    qCDebug(lcDeviceController).noquote() << QString::fromStdString(m_identifier) << "error" << code << "in"
                                          << stateName(m_state);
    forEachListener([this, code](IDeviceControllerListener* l) { l->deviceError(this, code); });
}

void DeviceController::advance()
{
    // A non-zero launch error stops the step before nextStep runs. Listeners get the code and the
    // state stays as it was.
    const int launchError = lastLaunchErrorCode();
    if (launchError != 0) {
        notifyError(launchError);
        return;
    }
    int next = m_state;
    try {
        next = nextStep();
    } catch (const DeviceException&) {
        // No step leads on from here: fall back to Error, from where the next step starts over.
        setState(Error, true);
        // Rethrown after listeners hear Error, so the caller still sees the failure.
        throw;
    }
    // The new state is stored silently so performStep sees it; listeners hear of it only after the
    // step has run.
    setState(next, false);
    performStep();
    notifyStateChanged();
}

void DeviceController::sendCommand(const Command& command)
{
    const Device* target = device();
    // With no followed device the command is dropped, and m_awaitingReceipt keeps its old value.
    if (!target)
        return;
    m_lastReceipt = target->sendCommand(command);
    // handleResponse now skips responses carrying any other receipt, apart from BeginCalibrate,
    // until one gets through.
    m_awaitingReceipt = true;
}

const Device* DeviceController::device() const
{
    // Looked up by path on each call, because the centre deletes its Device on detach. Null means
    // nothing is followed or the device has gone.
    return DeviceCenter::distributedCenter().deviceByPath(m_devicePath);
}

// ---- Device events ------------------------------------------------------------------------------

void DeviceController::deviceChanged(const Device& device, int event)
{
    // Caught here so that a failing hook is logged and reported inside the queued delivery instead
    // of escaping it.
    try {
        handleDeviceEvent(device, event);
    } catch (const DeviceException& e) {
        reportFailure(e, "device event");
    } catch (const std::exception& e) {
        reportFailure(e, "device event");
    }
}

void DeviceController::handleDeviceEvent(const Device& changed, int event)
{
    const std::string path = changed.path();
    // The first event seen for this identifier picks the path to follow. Events for other paths
    // only reach the listener call at the end.
    if (m_devicePath.empty())
        m_devicePath = path;
    if (path == m_devicePath) {
        const Device* known = device();
        // Usable means the followed device is connected, available and enabled, or it reports a
        // launch error; in both cases acceptsDevice must also agree.
        const bool usable = (lastLaunchErrorCode() != 0
                             || (known && known->connected() && known->available() && known->enabled()))
                            && acceptsDevice();
        // Hooks run only when readiness flips. For example, a second change event while still
        // usable reaches only applyChanges. Clearing m_awaitingReceipt stops a wait begun in the
        // previous session.
        if (usable != m_ready) {
            m_ready = usable;
            m_awaitingReceipt = false;
            if (usable) {
                onDeviceReady();
            } else {
                // Begun calibrations and measurements are ended with a not-connected error before
                // onDeviceLost moves to Idle.
                endInterruptedCommands();
                onDeviceLost();
            }
        }
        if (event == kKVDeviceEventChanged) {
            applyChanges();
        } else if (event == kKVDeviceEventDetached) {
            // Follow another instrument of the same kind, if the centre already knows one;
            // otherwise the next one to appear is taken up.
            const Device* next = nullptr;
            // The library is asked for devices of this kind, but only a path the centre already
            // caches is taken, because device() reads that cache.
            for (const Device& candidate : DeviceCenter::distributedCenter().devicesWithName(m_identifier)) {
                const std::string candidatePath = candidate.path();
                if (candidatePath != m_devicePath) {
                    next = DeviceCenter::distributedCenter().deviceByPath(candidatePath);
                    break;
                }
            }
            // The begun-command flags are cleared on detach whether or not another device is
            // found.
            m_calibrationStarted = false;
            m_measurementStarted = false;
            // On a switch, readiness, state and receipt wait are reset without notifying. A change
            // event is then replayed for the new path, so the normal readiness logic announces it.
            if (next) {
                m_ready = false;
                m_state = Idle;
                m_awaitingReceipt = false;
                m_devicePath = next->path();
                // The recursion gets a copy, not a reference into the centre's cache, whose
                // entries are deleted on detach.
                const Device followed = *next;
                handleDeviceEvent(followed, kKVDeviceEventChanged);
            } else {
                m_devicePath.clear();
            }
        }
    }
    // Listeners hear about every event for this identifier, including events for paths that are
    // not followed.
    forEachListener([this](IDeviceControllerListener* l) { l->controllerDeviceChanged(this); });
}

void DeviceController::applyChanges()
{
    const Device* current = device();
    if (!current)
        return;
    // The mask gathers the bits since the last read, so it is read on every change event, and
    // applied only while the instrument is usable.
    const unsigned mask = current->changesSinceLastUpdate();
    // While not ready the mask is still read and then dropped, so bits gathered in that time never
    // reach the hooks later.
    if (!m_ready)
        return;
    // Hooks reach listeners, which may run nested event loops; the device is looked up afresh.
    if (mask & kKVDeviceChangeCalibrationStatus)
        if (const Device* d = device())
            onCalibrationStatusChanged(d->calibrationStatus());
    if (mask & kKVDeviceChangeMode)
        if (const Device* d = device())
            onModeChanged(d->mode());
    if (mask & kKVDeviceChangeModes)
        if (const Device* d = device())
            onModesChanged(d->modes());
    if (mask & kKVDeviceChangeSoftwareMeasurement)
        if (const Device* d = device())
            onSoftwareMeasurementAvailableChanged(d->softwareMeasurementAvailable());
    if (mask & kKVDeviceChangeAttributes) {
        if (const Device* d = device()) {
            std::map<std::string, std::string> now = d->attributes();
            std::map<std::string, std::string> changed;
            // Only string attributes take part. For example, cache {A:1, B:2} and now {A:1, B:3,
            // C:4} give changed {B:3, C:4}, and the cache becomes now.
            for (const auto& entry : now) {
                auto before = m_attributeCache.find(entry.first);
                if (before == m_attributeCache.end() || before->second != entry.second)
                    changed.insert(entry);
            }
            m_attributeCache = std::move(now);
            if (!changed.empty())
                onAttributesChanged(changed);
        }
    }
}

// ---- Responses ----------------------------------------------------------------------------------

void DeviceController::commandResponse(const CommandResponse& response)
{
    try {
        handleResponse(response);
    } catch (const DeviceException& e) {
        reportFailure(e, "command response");
    } catch (const std::exception& e) {
        reportFailure(e, "command response");
    }
}

void DeviceController::handleResponse(const CommandResponse& response)
{
    // Responses from other devices of the same kind are ignored.
    if (response.devicePath() != m_devicePath)
        return;
    const DeviceKeys& k = DeviceKeys::texts();
    const Command command = response.command();
    const std::string name = command.name();
    const int code = response.errorCode();
    if (m_awaitingReceipt) {
        // While a receipt is awaited, only its own response or a BeginCalibrate gets through, and
        // the first one that does ends the wait.
        if (name != k.kKVDeviceCommandBeginCalibrate && !command.receipt().isEqualTo(m_lastReceipt))
            return;
        m_awaitingReceipt = false;
    }
    qCDebug(lcDeviceController).noquote() << QString::fromStdString(m_identifier) << "response"
                                          << QString::fromStdString(name) << "code" << code << "in"
                                          << stateName(m_state);
    // Tracking runs before dispatch, so the hooks already see the started flags updated.
    trackStartedCommand(name, command);
    if (name == k.kKVDeviceCommandBeginCalibrate) {
        onBeginCalibrate(command);
    } else if (name == k.kKVDeviceCommandCalibrate || name == k.kKVDeviceVireoCommandCalibrateBlack) {
        onCalibrate(command, code);
    } else if (name == k.kKVDeviceCommandCancelMeasure) {
        onCancelMeasure(command);
    } else if (name == k.kKVDeviceCommandBeginMeasure) {
        onBeginMeasure(command);
    } else if (name == k.kKVDeviceCommandMeasure) {
        // A Measure response without measurements passes an empty list, together with the error
        // code.
        onMeasure(command, response.containsMeasurements() ? response.measurements() : std::vector<Measurement>(),
                  code);
    } else if (name == k.kKVDeviceCommandSetMode) {
        onSetMode(command, code);
    } else if (name == k.kKVDeviceStratorCommandPrescan) {
        onPrescan(command, code);
    } else if (!handleCommandResponse(response)) {
        onCommand(command, code);
    }
}

void DeviceController::trackStartedCommand(const std::string& name, const Command& command)
{
    const DeviceKeys& k = DeviceKeys::texts();
    if (name == k.kKVDeviceCommandBeginCalibrate) {
        m_calibrationStarted = true;
        // Remembered so that an interrupted calibration can tell listeners whether the button
        // started it.
        m_calibrationByButton = startedByHardwareButton(command);
    } else if (name == k.kKVDeviceCommandCalibrate || name == k.kKVDeviceVireoCommandCalibrateBlack) {
        m_calibrationStarted = false;
    } else if (name == k.kKVDeviceCommandBeginMeasure) {
        m_measurementStarted = true;
    } else if (name == k.kKVDeviceCommandMeasure || name == k.kKVDeviceCommandCancelMeasure) {
        m_measurementStarted = false;
    }
}

void DeviceController::endInterruptedCommands()
{
    if (m_calibrationStarted) {
        m_calibrationStarted = false;
        const bool byButton = m_calibrationByButton;
        // A begun calibration ends with calibrationFinished carrying kKVDeviceErrorNotConnected,
        // while a begun measurement ends with a plain error.
        forEachListener([this, byButton](IDeviceControllerListener* l) {
            l->calibrationFinished(this, byButton, kKVDeviceErrorNotConnected);
        });
    }
    if (m_measurementStarted) {
        m_measurementStarted = false;
        notifyError(kKVDeviceErrorNotConnected);
    }
}

void DeviceController::markNotReady()
{
    // Resets readiness and the pending flags without calling hooks or listeners, so nothing
    // cleared this way is reported as interrupted.
    m_ready = false;
    m_awaitingReceipt = false;
    m_calibrationStarted = false;
    m_measurementStarted = false;
}

bool DeviceController::acceptsDevice()
{
    return true;
}

// ---- Failures -----------------------------------------------------------------------------------

void DeviceController::reportFailure(const DeviceException& e, const char* where) const
{
    // Logged as a warning and also handed to LogStream, with the exception's own file and line.
    qCWarning(lcDeviceController).noquote() << locationOf(where, m_identifier) << e.what() << "raised in"
                                            << QString::fromStdString(e.function()) << "in" << stateName(m_state);
    LogStream::reportError(QString::fromStdString(e.file()), e.line(),
                           QStringLiteral("%1: %2").arg(locationOf(where, m_identifier), QString::fromUtf8(e.what())));
}

void DeviceController::reportFailure(const std::exception& e, const char* where) const
{
    qCWarning(lcDeviceController).noquote() << locationOf(where, m_identifier) << e.what();
    // A plain std::exception carries no origin, so this file and line are passed instead.
    LogStream::reportError(QStringLiteral(__FILE__), __LINE__,
                           QStringLiteral("%1: %2").arg(locationOf(where, m_identifier), QString::fromUtf8(e.what())));
}

// ---- Helpers ------------------------------------------------------------------------------------

bool DeviceController::startedByHardwareButton(const Command& command)
{
    const DeviceKeys& k = DeviceKeys::texts();
    // True only when the Source argument equals the Hardware value.
    return command.argumentForKey(k.kKVDeviceCommandArgSource) == k.kKVDeviceCommandArgHardware;
}

std::string DeviceController::deviceStringAttribute(const std::string& key) const
{
    const Device* d = device();
    return d ? d->stringAttributeForKey(key) : std::string();
}

void DeviceController::sendSetAttribute(const std::string& key, const std::string& value)
{
    const DeviceKeys& k = DeviceKeys::texts();
    Command command(k.kKVDeviceCommandSetAttribute);
    // setArgumentForKey takes the value first and the key second: here the attribute key is stored
    // under the Key argument.
    command.setArgumentForKey(key, k.kKVDeviceCommandArgKey);
    command.setArgumentForKey(value, k.kKVDeviceCommandArgValue);
    sendCommand(command);
}

// ---- Virtual operations -------------------------------------------------------------------------

void DeviceController::measure()
{
    // Fire-and-forget: the outcome comes back later through commandResponse.
    sendCommand(Command("Measure"));
}

void DeviceController::enable()
{
    sendCommand(Command("Enable"));
}

bool DeviceController::isEnabled()
{
    const Device* d = device();
    return d && d->enabled();
}

void DeviceController::disable()
{
    sendCommand(Command("Disable"));
}

void DeviceController::calibrate()
{
    sendCommand(Command("Calibrate"));
}

void DeviceController::calibrateBlack()
{
    sendCommand(Command("CalibrateBlack"));
}

int DeviceController::calibrationStatus()
{
    const Device* d = device();
    if (!d)
        return 0;
    const int status = d->calibrationStatus();
    // Only -1 and 1 pass through. Any other status, for example 2, and a missing device both read
    // as 0.
    return status == -1 || status == 1 ? status : 0;
}

bool DeviceController::isBlackCalibrated()
{
    // Anything but the exact text "true", including an absent attribute, reads as false.
    return deviceStringAttribute("IsBlackCalibrated") == "true";
}

int DeviceController::calibrationSource()
{
    // Maps the sensor position text to 0 to 3; any other text, or no device, gives -1.
    const std::string position = deviceStringAttribute("SensorPosition");
    if (position == "WhiteTile")
        return 0;
    if (position == "Substrate")
        return 1;
    if (position == "Projector")
        return 2;
    if (position == "Ambient")
        return 3;
    return -1;
}

std::string DeviceController::mode()
{
    const Device* d = device();
    return d ? d->mode() : std::string();
}

void DeviceController::setMode(std::string mode)
{
    Command command("SetMode");
    // Value first, then key, as in sendSetAttribute.
    command.setArgumentForKey(mode, "Mode");
    sendCommand(command);
}

bool DeviceController::supportsMode(std::string mode)
{
    const std::vector<std::string> all = modes();
    return std::find(all.begin(), all.end(), mode) != all.end();
}

std::vector<std::string> DeviceController::modes()
{
    const Device* d = device();
    return d ? d->modes() : std::vector<std::string>();
}

int DeviceController::measurementCondition()
{
    return -1;
}

void DeviceController::setRecognition(std::string value)
{
    // Sent only while ready and only when the value differs, so repeating the current value sends
    // nothing.
    if (!m_ready || !device())
        return;
    const std::string key = DeviceKeys::texts().kKVDeviceVireoAttributeRecognition;
    if (deviceStringAttribute(key) != value)
        sendSetAttribute(key, value);
}

int DeviceController::lastLaunchErrorCode()
{
    const Device* d = device();
    int code = 0;
    // code stays 0 when there is no device or the attribute is neither a number nor a string; a
    // string is read with atoi.
    if (d)
        d->intAttributeForKey(DeviceKeys::texts().kKVDeviceLastLaunchErrorCode, code);
    return code;
}

std::string DeviceController::serialNumber()
{
    const Device* d = device();
    return d ? d->serialNumber() : std::string();
}

std::string DeviceController::calibrationMatrix()
{
    const Device* d = device();
    return d ? d->calibrationMatrix() : std::string();
}

bool DeviceController::canMeasureSpots()
{
    return true;
}

bool DeviceController::hasPlusHandheldFeatures()
{
    return false;
}

bool DeviceController::hasPlusChartReaderFeatures()
{
    return false;
}

bool DeviceController::canMeasureAmbientLight()
{
    return true;
}

bool DeviceController::isReady()
{
    return m_ready;
}

void DeviceController::onBeginCalibrate(const Command&)
{
}

void DeviceController::onBeginMeasure(const Command&)
{
}

void DeviceController::onSetMode(const Command&, int)
{
}

void DeviceController::onCommand(const Command&, int)
{
}

void DeviceController::onCancelMeasure(const Command&)
{
}

void DeviceController::onPrescan(const Command&, int)
{
}

void DeviceController::onCalibrationStatusChanged(int)
{
}

void DeviceController::onModeChanged(std::string)
{
}

void DeviceController::onModesChanged(std::vector<std::string>)
{
}

void DeviceController::onSoftwareMeasurementAvailableChanged(bool)
{
}

void DeviceController::onAttributesChanged(std::map<std::string, std::string>)
{
}

bool DeviceController::handleCommandResponse(const CommandResponse&)
{
    // Returning false passes the response on to onCommand.
    return false;
}

// ---- Listener and device hooks ------------------------------------------------------------------

void DeviceController::onListenerAddedWhileReady(IDeviceControllerListener* listener)
{
    // A listener added mid-session hears only the current state. One added while Idle or Error
    // moves the controller to Connected without notifying the others, and then runs onConnected.
    if (state() != Idle && state() != Error) {
        const int current = state();
        callListener(listener, [this, current](IDeviceControllerListener* l) { l->deviceStateChanged(this, current); });
        return;
    }
    setState(Connected, false);
    callListener(listener, [this](IDeviceControllerListener* l) { l->deviceStateChanged(this, Connected); });
    onConnected();
}

void DeviceController::onDeviceReady()
{
    if (state() != Idle && state() != Error) {
        // Re-announces the unchanged current state to every listener.
        setState(state(), true);
        return;
    }
    setState(Connected, true);
    onConnected();
}

void DeviceController::onListenerAddedWhileNotReady(IDeviceControllerListener* listener)
{
    // Stored without notifying the other listeners; only the new listener hears Idle.
    setState(Idle, false);
    callListener(listener, [this](IDeviceControllerListener* l) { l->deviceStateChanged(this, Idle); });
}

void DeviceController::onDeviceLost()
{
    // Told to every listener, after endInterruptedCommands has reported any begun commands.
    setState(Idle, true);
}

void DeviceController::onConnected()
{
}

} // namespace KelvraDevice
