#pragma once
// Follows one kind of instrument, named by its library identifier: whether one is present and
// usable, the commands sent to it and their responses, and a small state machine whose state it
// reports to its listeners. One controller exists per identifier for the whole process
// (controllerForIdentifier); the instrument families derive from it. Runs on the GUI thread only.

#include "Command.h"
#include "CommandResponse.h"
#include "Device.h"
#include "DeviceException.h"
#include "ICommandResponseObserver.h"
#include "IDeviceControllerListener.h"
#include "IDeviceObserver.h"
#include "Measurement.h"
#include "Receipt.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcDeviceController)

namespace KelvraDevice {

class DeviceController : public IDeviceObserver, public ICommandResponseObserver
{
    Q_DECLARE_TR_FUNCTIONS(DeviceController)

public:
    // The states shared by every family; chart readers add their own above 100.
    enum State {
        Idle = 0,                 // no usable instrument
        Connected = 1,            // an instrument became usable; a configuration cycle starts
        NeedsCalibration = 2,     // the instrument must be calibrated before measuring
        ReadyForSpot = 3,         // ready; the current mode is a spot mode
        ReadyForScan = 4,         // ready; the current mode is a scanning mode
        Error = 6,                // the last command failed
        ModeSelected = 200,       // a measuring mode was chosen and sent
        ClearingCalibration = 201 // a calibration reset was sent
    };
    // "ReadyForSpot" for 3; other numbers as "State <n>".
    static QString stateName(int state);

    // The process's controller for an identifier, made and set observing on first request; null
    // for an identifier without a controller (asked again on every request). Not owned by the
    // caller; thread-safe.
    static DeviceController* controllerForIdentifier(const std::string& identifier);
    // A new controller for the identifier (from the table of controllerFamilies()), or null.
    static DeviceController* createController(const std::string& identifier);
    // Display names by model number (-1 "unknown", 0 "Vireo 3", ...).
    static std::map<int, QString> deviceModelNames();

    DeviceController(const DeviceController&) = delete;
    DeviceController& operator=(const DeviceController&) = delete;

    // Registers the controller with the device centre for its identifier.
    void startObserving();
    // Null and a listener already there are ignored. The new listener hears the current state at once.
    void addListener(IDeviceControllerListener* listener);
    // After this returns the listener receives no further calls.
    void removeListener(IDeviceControllerListener* listener);
    void setState(int state, bool notify);
    // deviceError(this, code) to every listener.
    void notifyError(int code);
    // Runs one step of the state machine: nextStep(), performStep(), then the listeners hear the
    // state. Refused (listeners hear deviceError) while the instrument reports a launch error.
    // An undefined step raises DeviceException "nextStep undefined" and leaves the controller in
    // Error, from where the next advance() starts over.
    void advance();
    // Sends the command to the followed instrument, if there is one; remembers its receipt.
    void sendCommand(const Command& command);
    // The followed instrument as the device centre knows it, or null.
    const Device* device() const;
    int state() const { return m_state; }

    const std::string& identifier() const { return m_identifier; }
    const std::string& devicePath() const { return m_devicePath; }
    bool isObserving() const { return m_observing; }
    // A command was sent and its response (or a calibration start) has not come yet.
    bool isAwaitingReceipt() const { return m_awaitingReceipt; }
    const std::vector<IDeviceControllerListener*>& listeners() const { return m_listeners; }

    // Device centre callback.
    void deviceChanged(const Device& device, int event) override;
    ~DeviceController() override;
    virtual void measure();
    virtual void enable();
    virtual bool isEnabled();
    virtual void disable();
    virtual void calibrate();
    virtual void calibrateBlack();
    // -1, 0 or 1 (calibrated).
    virtual int calibrationStatus();
    virtual bool isBlackCalibrated();
    // Where the sensor is: 0 white tile, 1 substrate, 2 projector, 3 ambient, -1 unknown.
    virtual int calibrationSource();
    virtual std::string mode();
    virtual void setMode(std::string mode);
    virtual bool supportsMode(std::string mode);
    virtual std::vector<std::string> modes();
    // 0 to 3 for the measurement conditions M0 to M3; -1 when not known.
    virtual int measurementCondition();
    virtual void setRecognition(std::string value);
    // The instrument's launch error code, 0 when there is none.
    virtual int lastLaunchErrorCode();
    virtual std::string serialNumber();
    virtual std::string calibrationMatrix();
    // Capabilities: spot measuring, PLUS handheld features, PLUS chart-reader features, ambient light.
    virtual bool canMeasureSpots();
    virtual bool hasPlusHandheldFeatures();
    virtual bool hasPlusChartReaderFeatures();
    virtual bool canMeasureAmbientLight();
    virtual bool isReady();

protected:
    explicit DeviceController(const std::string& identifier);

    // Response hooks, called from commandResponse.
    virtual void onBeginCalibrate(const Command& command);
    // For "Calibrate" and "CalibrateBlack".
    virtual void onCalibrate(const Command& command, int errorCode) = 0;
    virtual void onBeginMeasure(const Command& command);
    virtual void onMeasure(const Command& command, const std::vector<Measurement>& measurements, int errorCode) = 0;
    virtual void onSetMode(const Command& command, int errorCode);
    // Any other command.
    virtual void onCommand(const Command& command, int errorCode);
    virtual void onCancelMeasure(const Command& command);
    virtual void onPrescan(const Command& command, int errorCode);
    // Listener and device hooks. By default a listener that joins while the instrument is usable
    // hears the current state, or Connected when the controller was Idle or in Error; an
    // instrument that becomes usable is announced in the current state, or as Connected from Idle
    // or Error; both then call onConnected once Connected. Without a usable instrument a listener
    // hears Idle, and an instrument that goes makes the controller Idle.
    virtual void onListenerAddedWhileReady(IDeviceControllerListener* listener);
    virtual void onDeviceReady();
    virtual void onListenerAddedWhileNotReady(IDeviceControllerListener* listener);
    virtual void onDeviceLost();
    // The family's set-up of an instrument that has just made the controller Connected (sent after
    // the listeners heard it); nothing by default.
    virtual void onConnected();
    // Change hooks, called for the bits of a device change event while ready.
    virtual void onCalibrationStatusChanged(int status);
    virtual void onModeChanged(std::string mode);
    virtual void onModesChanged(std::vector<std::string> modes);
    virtual void onSoftwareMeasurementAvailableChanged(bool available);
    virtual void onAttributesChanged(std::map<std::string, std::string> changed);
    // The state machine of the family.
    virtual void performStep() = 0;
    virtual int nextStep() = 0;
    virtual void notifyStateChanged() = 0;
    // Responses of commands without a hook of their own; true when handled (onCommand is skipped).
    virtual bool handleCommandResponse(const CommandResponse& response);
    // Whether the followed instrument may be used by this controller at all (a family may turn
    // away a model it does not serve); an instrument turned away is not ready.
    virtual bool acceptsDevice();

public:
    // Device centre callback for command responses.
    void commandResponse(const CommandResponse& response) override;

protected:
    // Calls f(listener) for every listener of type L (checked downcast; others are skipped), over
    // a copy of the list so that a listener may add listeners. A listener removed meanwhile is
    // skipped. A failure raised in a listener's call is reported and does not stop the others.
    template <typename L = IDeviceControllerListener, typename F>
    void forEachListener(F f)
    {
        const std::vector<IDeviceControllerListener*> snapshot = m_listeners;
        for (IDeviceControllerListener* listener : snapshot) {
            if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
                continue;
            if (auto* typed = dynamic_cast<L*>(listener))
                callListener(typed, f);
        }
    }
    // Calls f(listener) for one listener, reporting a failure raised there.
    template <typename L, typename F>
    void callListener(L* listener, F f)
    {
        try {
            f(listener);
        } catch (const DeviceException& e) {
            reportFailure(e, "listener call");
        } catch (const std::exception& e) {
            reportFailure(e, "listener call");
        }
    }
    // Reports a failure that a caller cannot see (a callback) to log channel 0 and the controller's
    // logging category.
    void reportFailure(const DeviceException& e, const char* where) const;
    void reportFailure(const std::exception& e, const char* where) const;

    // Whether the command was started with the instrument's own button.
    static bool startedByHardwareButton(const Command& command);
    // The followed device's string attribute, or "" without a device.
    std::string deviceStringAttribute(const std::string& key) const;
    // Sends kKVDeviceCommandSetAttribute with "key" and "value".
    void sendSetAttribute(const std::string& key, const std::string& value);
    // The followed instrument is no longer usable for this controller (its state is left to the
    // caller); the next device event asks acceptsDevice() again.
    void markNotReady();

private:
    void handleDeviceEvent(const Device& device, int event);
    void applyChanges();
    void handleResponse(const CommandResponse& response);
    // Notes a calibration or measurement that has begun and not yet ended.
    void trackStartedCommand(const std::string& name, const Command& command);
    // A started calibration ends with calibrationFinished and a started measurement with
    // deviceError, both with kKVDeviceErrorNotConnected, when the instrument goes mid-command.
    void endInterruptedCommands();

    int m_state = Idle;
    bool m_ready = false;
    bool m_observing = false;
    std::vector<IDeviceControllerListener*> m_listeners;
    std::string m_devicePath;
    std::string m_identifier;
    std::map<std::string, std::string> m_attributeCache;
    bool m_awaitingReceipt = false;
    Receipt m_lastReceipt;
    bool m_calibrationStarted = false;
    bool m_calibrationByButton = false;
    bool m_measurementStarted = false;
};

} // namespace KelvraDevice
