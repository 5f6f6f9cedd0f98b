#pragma once
// The instrument's side of the colour picker page: takes the Vireo 3 through its set-up steps
// and its calibration (the device row shows where it is, the lamp blinks while it calibrates),
// beeps after a measurement by the instrument's button, reads each measurement under the chosen
// condition and averages readings, and hands every finished colour on with colorMeasured. The
// page stays the controller's listener and passes its operations on to this class.

#include "DeviceStatusRow.h"
#include "MeasuredSpectrum.h"
#include "Measurement.h"
#include "ReadingAverager.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QTimer;
class UserPrompts;

namespace KelvraDevice {
class DeviceController;
class IDeviceControllerListener;
class Vireo3DeviceController;
}

class InstrumentSession : public QObject
{
    Q_OBJECT
public:
    // Shows the instrument in the row of `banner`, `lamp` and `calibrateButton`; `conditionBox`
    // holds the measurement condition chosen.
    InstrumentSession(TitleWidget* banner, LightWidget* lamp, QPushButton* calibrateButton, QComboBox* conditionBox,
                      std::shared_ptr<UserPrompts> prompts, QObject* parent = nullptr);

    void setPrompts(std::shared_ptr<UserPrompts> prompts);

    // `listener` starts or stops listening to the Vireo 3 controller (which answers at once with
    // its current state); the lamp blinks only while it listens.
    void listen(KelvraDevice::IDeviceControllerListener* listener);
    void stopListening(KelvraDevice::IDeviceControllerListener* listener);

    // The instrument as the device row knows it: its model number (-1 before one connected), its
    // display name and whether its M3 head is in use.
    int deviceType() const { return m_deviceType; }
    const QString& deviceName() const { return m_deviceName; }
    bool m3Mode() const { return m_m3Mode; }
    // The measurement condition chosen (0 ... 3 for M0 ... M3) and the readings averaged into
    // each colour, with those of the unfinished colour taken so far.
    int measurementCondition() const;
    int readingsPerColor() const { return m_averager.readingsPerColor(); }
    int readingsTaken() const { return m_averager.taken(); }

    // Chooses the measuring mode from the connected model (before the page listens).
    void selectDeviceMode();
    void calibrate();
    // The readings of one colour are all taken under one condition and make one set: a change of
    // either discards those of the unfinished colour.
    void conditionChanged();
    void setReadingsPerColor(int count);
    // Drops the readings of an unfinished colour and tells the host's log `why`.
    void discardReadings(const QString& why);

    // The controller's listener operations, as the page receives them. An instrument that comes
    // (false when it is no Vireo 3) or goes is passed on by the page's own operations.
    void deviceStateChanged(KelvraDevice::DeviceController* controller, int state);
    bool deviceConnected(KelvraDevice::DeviceController* controller);
    void deviceDisconnected();
    // `illuminant` is the printer profile's viewing illuminant (-1 without a profile).
    void measurementsReceived(const std::vector<KelvraDevice::Measurement>& measurements, int illuminant);
    void calibrationStarted();
    void calibrationFinished(KelvraDevice::DeviceController* controller, int errorCode);
    void calibrationStatusChanged(int status);
    void deviceError(KelvraDevice::DeviceController* controller, int errorCode);
    void attributesChanged(const std::map<std::string, std::string>& changed);
    void measurementStarted(KelvraDevice::DeviceController* controller, bool byHardwareButton);
    // One step of the lamp's blink while the instrument calibrates.
    void blinkLamp();

signals:
    void logError(QString text);
    void logMessage(QString text);
    // A finished colour of CIE Lab (l, a, b): one reading, or the average of a set.
    void colorMeasured(double l, double a, double b, const MeasuredSpectrum& spectrum);

private:
    // A reading when several are averaged: held until the set is complete, then the colour is
    // made of their average.
    void takeReading(const double lab[3], const MeasuredSpectrum& spectrum, int illuminant);
    // Tells the host's log, once per instrument and chosen condition while it stays connected,
    // that a reading had no values under the chosen condition and `used` was taken instead.
    void reportConditionFallback(int chosen, const QString& used);
    // Offers the measurement conditions the instrument gives (M0 to M2 with its standard head,
    // M3 with the M3 head, all of them while none is connected); a condition no longer offered
    // gives way to the first one that is.
    void updateConditionChoices(bool connected);
    // Starts the instrument's steps again, unless it reports a launch error.
    static void restartSteps(KelvraDevice::Vireo3DeviceController* controller);

    DeviceStatusRow m_row;
    QComboBox* m_conditionBox;
    std::shared_ptr<UserPrompts> m_prompts;
    int m_deviceType = -1;
    QString m_deviceName;
    bool m_m3Mode = false;
    QTimer* m_calibrationTimer;
    ReadingAverager m_averager;
    // The fallbacks already told, as "<instrument>/<chosen condition>".
    QSet<QString> m_reportedFallbacks;
};
