#pragma once
// The bare baseline of the page's list work: a plain QListWidget doing the same number of rows
// as the page's colour list, with plain text items instead of colour entries (inserted in one
// batch, the last made current and brought into view, selected and taken out in one go), set up
// like the page's list (multi-selection, per-pixel scrolling, 2 px spacing).

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QStringList>

struct BareList
{
    QListWidget list;

    // `shown`: the list is a window of the size the page's list has at the page's default size.
    explicit BareList(bool shown)
    {
        list.setSelectionMode(QAbstractItemView::MultiSelection);
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.setSpacing(2);
        if (shown) {
            list.resize(310, 428);
            list.show();
        }
    }

    // Appends `count` items named "Colour <n>", makes the last current and scrolls to it.
    void append(int count)
    {
        QStringList names;
        names.reserve(count);
        for (int i = 0; i < count; ++i)
            names.append(QStringLiteral("Colour %1").arg(list.count() + i));
        list.insertItems(list.count(), names);
        QListWidgetItem* last = list.item(list.count() - 1);
        list.setCurrentItem(last);
        list.scrollToItem(last);
    }

    // Select All, then the selected rows taken out.
    void selectAndDeleteAll()
    {
        list.selectAll();
        QApplication::processEvents();
        list.model()->removeRows(0, list.count());
        QApplication::processEvents();
    }
};

// What the window does before the user sees the result: posted layouts, then the painting they
// ask for.
inline void untilIdle()
{
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
}
