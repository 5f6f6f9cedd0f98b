#pragma once
// The looks of the page's device row: the status banner, the status lamp and the calibrate
// button. The page's instrument operations decide what the row shows; this class knows how.
// While the readings of an averaged colour are collected, the banner tells how far it got; then
// it tells the instrument's state again.

#include <QString>

class LightWidget;
class QPushButton;
class TitleWidget;

class DeviceStatusRow
{
public:
    DeviceStatusRow(TitleWidget* banner, LightWidget* lamp, QPushButton* calibrateButton);

    // "Please connect your Vireo 3", yellow lamp.
    void showNotConnected();
    // "<name> connected. Calibration needed."; the lamp stays as it is.
    void showNeedsCalibration(const QString& name);
    // "<name> connected. Ready to measure." and the blue lamp.
    void showReady(const QString& name);
    // Whether the banner last told that the instrument is ready to measure.
    bool showsReady() const { return m_state == State::Ready; }
    // The banner's text becomes "Device not on plate"; its look stays.
    void showNotOnPlate();
    void showLampReady();
    void showLampWarning();
    // The calibrate button reads "Calibrating..." or "Calibrate".
    void showCalibrating();
    void showCalibrate();
    void enableCalibrateButton(bool enabled);
    // While the instrument works the banner says so ("Calibrating…", "Measuring…"); its look
    // stays. endActivity() or the next state ends it: the banner shows the readings' progress
    // again, or the instrument's state.
    void showActivity(const QString& text);
    void endActivity();
    // The banner reads "Reading <taken> of <total>"; its look stays.
    void showReadingProgress(int taken, int total);
    // The banner tells the instrument's last state again (nothing changes when no progress shows).
    void endReadingProgress();
    // One step of the calibration blink: the lamp goes off or on in turn.
    void blink();
    // The blink is over: the lamp is lit again in its colour.
    void endBlink();

private:
    // What the banner last told of the instrument.
    enum class State { NotConnected, NeedsCalibration, Ready, NotOnPlate };
    void showState(State state, const QString& name);

    TitleWidget* m_banner;
    LightWidget* m_lamp;
    QPushButton* m_calibrateButton;
    bool m_blinkState = false;
    State m_state = State::NotConnected;
    QString m_name;
    bool m_showsProgress = false;
    bool m_showsActivity = false;
    QString m_progress;
};
