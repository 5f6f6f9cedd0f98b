/*
 * Flips its box layout between horizontal and vertical on each resize, comparing the given width
 * with the items' summed preferred widths, spacing and margins. minimumSizeHint depends on the
 * current direction, so after a flip updateGeometry makes the parent layout ask again.
 */
#include "ButtonRow.h"

#include <QBoxLayout>

#include <algorithm>

ButtonRow::ButtonRow(QWidget* parent)
    : QWidget(parent)
{
}

QBoxLayout* ButtonRow::box() const
{
    return qobject_cast<QBoxLayout*>(layout());
}

// resizeEvent checks that a layout exists before calling this. Two buttons of 80 and 100 with
// spacing 6 and margins of 9 need 9+80+6+100+9 = 204.
bool ButtonRow::fitsAcross(int width) const
{
    const QBoxLayout* row = box();
    const QMargins margins = row->contentsMargins();
    int needed = margins.left() + margins.right();
    for (int i = 0; i < row->count(); ++i)
        needed += row->itemAt(i)->sizeHint().width() + (i > 0 ? row->spacing() : 0);
    return needed <= width;
}

QSize ButtonRow::minimumSizeHint() const
{
    const QBoxLayout* row = box();
    if (!row)
        return QWidget::minimumSizeHint();
    const QMargins margins = row->contentsMargins();
    const bool across = row->direction() == QBoxLayout::LeftToRight;
    int widest = 0;
    int height = 0;
    for (int i = 0; i < row->count(); ++i) {
        const QSize item = row->itemAt(i)->minimumSize();
        widest = std::max(widest, item.width());
        // Across, the tallest item sets the height; stacked, heights and spacings add up.
        height = across ? std::max(height, item.height()) : height + item.height() + (i > 0 ? row->spacing() : 0);
    }
    return QSize(widest + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void ButtonRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QBoxLayout* row = box();
    if (!row)
        return;
    const QBoxLayout::Direction direction = fitsAcross(width()) ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (direction != row->direction()) {
        row->setDirection(direction);
        updateGeometry();
    }
}
