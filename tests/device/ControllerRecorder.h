#pragma once
// Test listener of the device controllers: records every call as a line of text and, when asked
// to, drives the controller the way the measuring page does (advancing through the set-up steps,
// clearing the calibration, advancing after a calibration, following the measuring head).

#include "DeviceController.h"
#include "DeviceKeys.h"
#include "PocketaDeviceController.h"
#include "PocketaDeviceControllerListener.h"
#include "StratorDeviceController.h"
#include "Tabula3DeviceController.h"
#include "TabulaDeviceController.h"
#include "Vireo3DeviceController.h"
#include "VireoDeviceControllerListener.h"
#include "VireoGen2DeviceController.h"

#include <KelvraDeviceSimulator.h>
#include <LogObserver.h>
#include <LogStream.h>

#include <SimulatorQuiet.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <mutex>

inline const KelvraDevice::DeviceKeys& keys()
{
    return KelvraDevice::DeviceKeys::texts();
}

// Nothing left to do: the instruments have answered and every answer has been handled.
using support::quiet;

// A string attribute of the controller's instrument, "<no device>" without one.
inline std::string attribute(KelvraDevice::DeviceController& c, const std::string& key)
{
    const KelvraDevice::Device* d = c.device();
    return d ? d->stringAttributeForKey(key) : std::string("<no device>");
}

// What a recorder heard, and how it acts; shared by the recorders of every listener family.
struct RecorderLog
{
    // Act like the page: run the set-up steps and advance after a successful calibration.
    bool drive = false;
    // Act like the page on head changes of a Vireo 3 (mode for the M3 head, steps again).
    bool followHead = false;
    // Call advance() on every controllerDeviceChanged (used to run into an undefined step).
    bool advanceOnDeviceChange = false;
    // Record controllerDeviceChanged calls (left out by default: they come with every device event).
    bool recordDeviceChanges = false;
    // Add this listener to the controller when a state is heard.
    KelvraDevice::IDeviceControllerListener* addOnState = nullptr;
    // Remove this listener from the controller when a state is heard.
    KelvraDevice::IDeviceControllerListener* removeOnState = nullptr;

    QStringList events;
    std::vector<int> states;
    std::vector<std::vector<KelvraDevice::Measurement>> measurements;
    std::map<std::string, std::string> lastChanged;
    bool m3Mode = false;

    void clear()
    {
        events.clear();
        states.clear();
        measurements.clear();
        lastChanged.clear();
    }
    int count(const QString& event) const { return int(events.count(event)); }
    bool has(const QString& event) const { return events.contains(event); }
    int lastState() const { return states.empty() ? -1 : states.back(); }
    // Whether the states were heard in this order (others may come between).
    bool heardInOrder(const std::vector<int>& expected) const
    {
        auto at = states.begin();
        for (int s : expected) {
            at = std::find(at, states.end(), s);
            if (at == states.end())
                return false;
            ++at;
        }
        return true;
    }
};

template <typename Base>
class ControllerRecorder : public Base, public RecorderLog
{
public:
    using DeviceController = KelvraDevice::DeviceController;
    using Measurement = KelvraDevice::Measurement;

    void deviceStateChanged(DeviceController* controller, int state) override
    {
        events << QStringLiteral("state %1").arg(DeviceController::stateName(state));
        states.push_back(state);
        if (addOnState) {
            controller->addListener(addOnState);
            addOnState = nullptr;
        }
        if (removeOnState) {
            controller->removeListener(removeOnState);
            removeOnState = nullptr;
        }
        if (!drive)
            return;
        switch (state) {
        case DeviceController::Connected:
        case DeviceController::ModeSelected:
            controller->advance();
            break;
        case DeviceController::ClearingCalibration:
            if (auto* v3 = dynamic_cast<KelvraDevice::Vireo3DeviceController*>(controller))
                v3->resetCalibration(false);
            else if (auto* gen2 = dynamic_cast<KelvraDevice::VireoGen2DeviceController*>(controller))
                gen2->resetCalibration(false);
            else if (auto* pocketa = dynamic_cast<KelvraDevice::PocketaDeviceController*>(controller))
                pocketa->clearCalibration(false);
            break;
        case DeviceController::ReadyForSpot:
            if (auto* v3 = dynamic_cast<KelvraDevice::Vireo3DeviceController*>(controller))
                if (v3->calibrationStatus() != 1 && v3->lastLaunchErrorCode() == 0)
                    v3->restart();
            break;
        default:
            break;
        }
    }
    void measurementsReceived(DeviceController*, const std::vector<Measurement>& list) override
    {
        events << QStringLiteral("measurements %1").arg(list.size());
        measurements.push_back(list);
    }
    void calibrationStarted(DeviceController*) override { events << QStringLiteral("calibration started"); }
    void calibrationFinished(DeviceController* controller, bool byHardwareButton, int errorCode) override
    {
        events << QStringLiteral("calibration finished %1 %2").arg(byHardwareButton ? "button" : "software").arg(errorCode);
        if (drive && errorCode == 0)
            controller->advance();
    }
    void modeChanged(DeviceController*, std::string mode) override
    {
        events << QStringLiteral("mode %1").arg(QString::fromStdString(mode));
    }
    void calibrationStatusChanged(DeviceController*, int status) override
    {
        events << QStringLiteral("calibration status %1").arg(status);
    }
    void deviceError(DeviceController*, int errorCode) override
    {
        events << QStringLiteral("error %1").arg(errorCode);
    }
    void attributesChanged(DeviceController* controller, std::map<std::string, std::string> changed) override
    {
        events << QStringLiteral("attributes");
        for (const auto& entry : changed)
            lastChanged[entry.first] = entry.second;
        if (!followHead)
            return;
        const KelvraDevice::DeviceKeys& k = KelvraDevice::DeviceKeys::texts();
        auto head = changed.find(k.kKVDeviceVireoAttributeHeadSensorKey);
        auto* v3 = dynamic_cast<KelvraDevice::Vireo3DeviceController*>(controller);
        if (head == changed.end() || !v3)
            return;
        const std::string kind = head->second.substr(0, head->second.find(';'));
        v3->setModelConstraint(v3->modelType());
        if (m3Mode && kind == "Standard") {
            m3Mode = false;
            v3->selectMode(k.kKVDeviceModeSpotReflectance);
        } else if (!m3Mode && kind == "M3") {
            m3Mode = true;
            v3->selectMode(k.kKVDeviceModeSpotM3Reflectance);
        }
        if (v3->lastLaunchErrorCode() == 0)
            v3->restart();
    }
    void controllerDeviceChanged(DeviceController* controller) override
    {
        if (recordDeviceChanges)
            events << QStringLiteral("device changed");
        if (advanceOnDeviceChange)
            controller->advance();
    }
    // Overrides the family listener's operation, where the family has one (the handhelds).
    void measurementStarted(DeviceController* controller, bool byHardwareButton)
    {
        events << QStringLiteral("measurement started %1").arg(byHardwareButton ? "button" : "software");
        if (drive && controller->state() == DeviceController::Error)
            controller->advance();
    }
};

using VireoRecorder = ControllerRecorder<KelvraDevice::VireoDeviceControllerListener>;
using PocketaRecorder = ControllerRecorder<KelvraDevice::PocketaDeviceControllerListener>;
using TabulaRecorder = ControllerRecorder<KelvraDevice::IDeviceControllerListener>;

// The Strator's listener also keeps the chart descriptions its prescans found.
class StratorRecorder : public ControllerRecorder<KelvraDevice::StratorDeviceControllerListener>
{
public:
    void prescanFinished(DeviceController*, const KelvraDevice::StratorChartDescription& chart) override
    {
        events << QStringLiteral("prescan %1x%2").arg(chart.numberOfRows).arg(chart.numberOfColumns);
        charts.push_back(chart);
    }
    std::vector<KelvraDevice::StratorChartDescription> charts;
};

// Collects what log channel 0 delivers while it lives.
class LogCapture : public LogObserver
{
public:
    LogCapture() { LogStream::registerChannel(0)->addObserver(this); }
    ~LogCapture() override { LogStream::unregisterChannel(0); }
    void logMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines << QString::fromStdString(text);
    }
    void logCode(int) override {}
    QStringList lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// Answers every modal message box that opens while it lives with its Ok button, as a user would,
// and keeps the title and text of each.
class ModalBoxAnswerer : public QObject
{
public:
    ModalBoxAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalBoxAnswerer::answer);
        m_timer.start(10);
    }
    QStringList seen;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen << box->windowTitle() + QLatin1Char('|') + box->text();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }
    QTimer m_timer;
};
