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
    m_banner->showNotConnected(QStringLiteral("Vireo 3"));
    m_lamp->showWarning();
}

void DeviceStatusRow::showNeedsCalibration(const QString& name)
{
    m_banner->showNeedsCalibration(name);
}

void DeviceStatusRow::showReady(const QString& name)
{
    m_banner->showReady(name);
    m_lamp->showReady();
}

void DeviceStatusRow::showNotOnPlate()
{
    m_banner->setText(QCoreApplication::translate("ColorPickerViewerPage", "Device not on plate"));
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
    m_blinkState = !m_blinkState;
    m_lamp->lamp()->setOn(m_blinkState);
}

void DeviceStatusRow::endBlink()
{
    m_lamp->lamp()->setOn(true);
}
