/*
 * Keeps the device row's banner, lamp and calibrate button in step with the instrument. showState
 * records the last state and name and redraws the banner from them. Activity texts and reading
 * progress overlay the banner without changing that state; endActivity and endReadingProgress
 * restore the progress text or the state, and each new state clears both overlays. The lamp
 * changes only in showNotConnected, showReady, the two lamp methods and the blink pair.
 */
#include "DeviceStatusRow.h"

#include "LightWidget.h"
#include "LightWidgetBase.h"
#include "TitleWidget.h"

#include <QCoreApplication>
#include <QPushButton>

// The row belongs to the page: its texts are translated in the page's context.

DeviceStatusRow::DeviceStatusRow(TitleWidget* banner, LightWidget* lamp, QPushButton* calibrateButton)
    : m_banner(banner), m_lamp(lamp), m_calibrateButton(calibrateButton)
{
}

void DeviceStatusRow::showNotConnected()
{
    showState(State::NotConnected, QString());
    m_lamp->showWarning();
}

void DeviceStatusRow::showNeedsCalibration(const QString& name)
{
    showState(State::NeedsCalibration, name);
}

void DeviceStatusRow::showReady(const QString& name)
{
    showState(State::Ready, name);
    m_lamp->showReady();
}

void DeviceStatusRow::showNotOnPlate()
{
    // Keeps the last name, so restoring a later state still names the instrument.
    showState(State::NotOnPlate, m_name);
}

void DeviceStatusRow::showState(State state, const QString& name)
{
    m_state = state;
    m_name = name;
    // A new state ends both overlays, so a later endActivity or endReadingProgress leaves it
    // alone.
    m_showsProgress = false;
    m_showsActivity = false;
    switch (state) {
    case State::NotConnected:
        // The stored name is not used here; the banner gets a fixed instrument name.
        m_banner->showNotConnected(QStringLiteral("Vireo 3"));
        break;
    case State::NeedsCalibration:
        m_banner->showNeedsCalibration(name);
        break;
    case State::Ready:
        m_banner->showReady(name);
        break;
    case State::NotOnPlate:
        m_banner->setText(QCoreApplication::translate("ColorPickerViewerPage", "Device not on plate"));
        break;
    }
}

void DeviceStatusRow::showActivity(const QString& text)
{
    m_banner->setText(text);
    m_showsActivity = true;
}

void DeviceStatusRow::endActivity()
{
    // Without an activity on show nothing changes.
    if (!m_showsActivity)
        return;
    m_showsActivity = false;
    // Progress that was showing before the activity comes back first.
    if (m_showsProgress)
        m_banner->setText(m_progress);
    else
        showState(m_state, m_name);
}

void DeviceStatusRow::showReadingProgress(int taken, int total)
{
    // With taken 2 and total 5 the banner reads "Reading 2 of 5"; progress replaces any activity
    // text.
    m_progress = QCoreApplication::translate("ColorPickerViewerPage", "Reading %1 of %2").arg(taken).arg(total);
    m_banner->setText(m_progress);
    m_showsProgress = true;
    m_showsActivity = false;
}

void DeviceStatusRow::endReadingProgress()
{
    if (m_showsProgress)
        showState(m_state, m_name);
}

void DeviceStatusRow::showLampReady()
{
    m_lamp->showReady();
}

void DeviceStatusRow::showLampWarning()
{
    m_lamp->showWarning();
}

void DeviceStatusRow::showCalibrating()
{
    m_calibrateButton->setText(QCoreApplication::translate("ColorPickerViewerPage", "Calibrating..."));
}

void DeviceStatusRow::showCalibrate()
{
    m_calibrateButton->setText(QCoreApplication::translate("ColorPickerViewerPage", "Calibrate"));
}

void DeviceStatusRow::enableCalibrateButton(bool enabled)
{
    m_calibrateButton->setEnabled(enabled);
}

void DeviceStatusRow::blink()
{
    // The flag starts false, so the first call lights the lamp and the second puts it out;
    // endBlink does not reset it.
    m_blinkState = !m_blinkState;
    m_lamp->lamp()->setOn(m_blinkState);
}

void DeviceStatusRow::endBlink()
{
    m_lamp->lamp()->setOn(true);
}
