/*
 * Overrides only paint. Selected or hovered rows are drawn by hand from the row's BackgroundRole
 * and DisplayRole, between save and restore so the pen does not carry over to other rows; every
 * other row is drawn by the base class.
 */
#include "Delegate.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QTextOption>

void Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!(option.state & (QStyle::State_Selected | QStyle::State_MouseOver))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QVariant background = index.data(Qt::BackgroundRole);
    // QListWidgetItem::setBackground stores a QBrush, but a model may hold a plain QColor; either
    // gives the fill colour.
    const QColor fill = background.userType() == QMetaType::QBrush ? background.value<QBrush>().color()
                                                                   : background.value<QColor>();
    painter->save();
    painter->fillRect(option.rect, fill);
    painter->setPen(QPen(QBrush(Qt::black), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRect(option.rect.adjusted(0, 1, -2, -2));
    painter->drawText(QRectF(option.rect), index.data(Qt::DisplayRole).toString(), QTextOption());
    painter->restore();
}
