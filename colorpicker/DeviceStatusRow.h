#pragma once
// The looks of the page's device row: the status banner, the status lamp and the calibrate
// button. The page's instrument operations decide what the row shows; this class knows how.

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
    // The banner's text becomes "Device not on plate"; its look stays.
    void showNotOnPlate();
    void showLampReady();
    void showLampWarning();
    // The calibrate button reads "Calibrating..." or "Calibrate".
    void showCalibrating();
    void showCalibrate();
    void enableCalibrateButton(bool enabled);
    // One step of the calibration blink: the lamp goes off or on in turn.
    void blink();
    // The blink is over: the lamp is lit again in its colour.
    void endBlink();
    bool blinkState() const { return m_blinkState; }

private:
    TitleWidget* m_banner;
    LightWidget* m_lamp;
    QPushButton* m_calibrateButton;
    bool m_blinkState = false;
};
