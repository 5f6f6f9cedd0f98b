#pragma once
// Paints the rows of the colour book list: a row that is selected or under the mouse is filled
// with its background colour, framed in black and given its text; other rows as usual.

#include <QStyledItemDelegate>

class Delegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
