/*
 * A QLabel painted in its colour through its style sheet. It filters its own hover events to draw
 * a 2-pixel black border on entry and drop it on leaving, and it emits underLabel on entry.
 */
#include "HoverLabel.h"

#include <QEvent>

namespace {

QString rgbText(const QColor& c)
{
    return QStringLiteral("rgb( %1, %2, %3 );").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

HoverLabel::HoverLabel(QWidget* parent)
    : QLabel(parent)
{
    // Without WA_Hover the widget is sent no HoverEnter or HoverLeave events.
    setAttribute(Qt::WA_Hover);
    installEventFilter(this);
}

void HoverLabel::setColor(const QColor& c)
{
    setStyleSheet(QStringLiteral("background-color: ") + rgbText(c));
    m_color = c;
}

bool HoverLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::HoverEnter) {
        setStyleSheet(QStringLiteral("border: 2px solid black;background-color: ") + rgbText(m_color));
        emit underLabel();
        return false;
    }
    if (watched == this && event->type() == QEvent::HoverLeave)
        setStyleSheet(QStringLiteral("border: 0px solid black;background-color: ") + rgbText(m_color));
    return QLabel::eventFilter(watched, event);
}
