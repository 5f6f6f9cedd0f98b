#pragma once
// The rows of the page's colour list and the entry of each. Every row has its entry from the
// moment it is inserted (entries(), at()), but the entry is shown over its row, and has its
// form, only while its row is in view: placed after rows came or went, on scrolling, and when
// the list grows or is shown. An entry whose row is out of view waits without a form in a
// hidden widget of the page, so a list of thousands of colours costs little more than their values, and
// restyling the entries out of view (Select All, a recalculation) costs next to nothing. The
// entries lie over their rows as the view's item widgets would, but the rows are placed here and
// only those in view, so that neither adding a row nor scrolling makes the view go through all
// the entries; itemWidget() of a row is therefore null. All rows have the size of the entry's
// form.

#include "ColorOrigin.h"

#include <QObject>
#include <QSize>
#include <QVector>

#include <utility>

class ColorObjectWidget;
class QListWidget;
class QWidget;

class ColorListRows : public QObject
{
    Q_OBJECT
public:
    // The rows of `list`; the entries out of view wait in a hidden child of `page`.
    ColorListRows(QListWidget* list, QWidget* page);

    // A new entry for the list, in no row yet: hidden, its form left for when it is placed.
    ColorObjectWidget* newEntry() const;

    int count() const { return int(m_entries.size()); }
    // The entries in row order.
    const QVector<ColorObjectWidget*>& entries() const { return m_entries; }
    // The entry of `row`, null outside the list.
    ColorObjectWidget* at(int row) const { return m_entries.value(row); }
    // The row of `entry`, -1 when it has none.
    int rowOf(const ColorObjectWidget* entry) const { return int(m_entries.indexOf(const_cast<ColorObjectWidget*>(entry))); }
    // How the entry of `row` came into the list (the row's Qt::UserRole).
    ColorOrigin origin(int row) const;

    // Puts `entries` into the rows from `row` on, in one insertion; each is a colour of the
    // origin of the same index. No entry is placed until the next scrollTo().
    void insert(int row, const QVector<ColorOrigin>& origins, const QVector<ColorObjectWidget*>& entries);
    // Takes the rows out (in ascending order), each run of neighbouring rows at once, and places
    // the rows that come into view; their entries are deleted when the event loop next runs.
    void remove(const QVector<int>& rows);
    void clear();

    // Brings `row` into view and places the entries then in view (insert() leaves that to this,
    // so that what is set on a new entry before it is shown costs no restyling).
    void scrollTo(int row);
    // The first and last row in view; last < first when the list is empty.
    std::pair<int, int> rowsInView() const;

protected:
    // The list's viewport shown or resized: rows may have come into view.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the entries of the rows in view over their rows and puts those shown before whose
    // rows left the view back to waiting. Nothing while the list is hidden: it places its rows
    // when it is shown.
    void placeInView();
    // An entry whose row went.
    void discard(ColorObjectWidget* entry);
    // The size of every row: an entry's form, measured once.
    QSize rowSize();

    QListWidget* m_list;
    // Where the entries out of view wait (a hidden child of the page).
    QWidget* m_waiting;
    QWidget* m_viewport;
    QVector<ColorObjectWidget*> m_entries;
    // The entries shown, those of the rows in view when they were last placed.
    QVector<ColorObjectWidget*> m_shown;
    QSize m_rowSize;
    // Placing shows entries, which may show the scroll bar and so resize the viewport.
    bool m_placing = false;
    bool m_placeAgain = false;
    // Rows were inserted and scrollTo() is still to come.
    bool m_holdPlacing = false;
};
