#include "LightWidget.h"

#include "LightWidgetBase.h"

#include <QVBoxLayout>

LightWidget::LightWidget(QWidget* parent)
    : QWidget(parent)
    , m_lamp(new LightWidgetBase(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lamp);
}

void LightWidget::showReady()
{
    light(QColor(55, 132, 233));
}

void LightWidget::showWarning()
{
    light(QColor(255, 212, 0));
}

void LightWidget::light(const QColor& color)
{
    m_lamp->turnOff();
    m_lamp->color = color;
    m_lamp->turnOn();
}
