/*
 * A lamp widget that paints an antialiased ellipse filling its rectangle in `color` while on and
 * nothing while off; the slots and the property both go through setOn.
 */
#include "LightWidgetBase.h"

#include <QPainter>

LightWidgetBase::LightWidgetBase(QWidget* parent)
    : QWidget(parent)
{
}

void LightWidgetBase::setOn(bool value)
{
    // Leaving an unchanged value alone spares a needless repaint.
    if (on == value)
        return;
    on = value;
    update();
}

void LightWidgetBase::turnOff()
{
    setOn(false);
}

void LightWidgetBase::turnOn()
{
    setOn(true);
}

void LightWidgetBase::paintEvent(QPaintEvent*)
{
    if (!on)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(color, Qt::SolidPattern));
    painter.drawEllipse(0, 0, width(), height());
}
