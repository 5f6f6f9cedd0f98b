/*
 * Draws the warning sign once into a static pixmap and sets it as a patch label's picture. Whether
 * the sign shows is read back from the label itself, so no separate flag has to be kept in step.
 */
#include "GamutWarningMark.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

const QPixmap& GamutWarningMark::pixmap()
{
    // Made on the first call and kept afterwards, so every patch shares this one pixmap.
    static const QPixmap sign = [] {
        QPixmap p(kSize, kSize);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        // A yellow triangle with a dark edge and an exclamation mark, 2 pixels in from the
        // corner: readable on light and dark patches alike.
        const qreal m = 2, s = kSize - m;
        QPainterPath triangle;
        triangle.moveTo((m + s) / 2, m + 0.5);
        triangle.lineTo(s - 0.5, s - 1);
        triangle.lineTo(m + 0.5, s - 1);
        triangle.closeSubpath();
        painter.setPen(QPen(QColor(40, 40, 40), 1.2));
        painter.setBrush(QColor(255, 204, 0));
        painter.drawPath(triangle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 40, 40));
        const qreal x = (m + s) / 2;
        painter.drawRect(QRectF(x - 1, m + 5, 2, 5));
        painter.drawEllipse(QPointF(x, s - 3.2), 1.1, 1.1);
        return p;
    }();
    return sign;
}

void GamutWarningMark::show(QLabel* patch, bool shown)
{
    // An unchanged label is left alone, so its alignment and picture are not set again.
    if (shown == isShown(patch))
        return;
    if (shown) {
        patch->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        patch->setPixmap(pixmap());
    } else {
        // clear() removes any text as well, so a patch label keeps no text of its own while this
        // is used.
        patch->clear();
    }
}

bool GamutWarningMark::isShown(const QLabel* patch)
{
    return !patch->pixmap(Qt::ReturnByValue).isNull();
}
