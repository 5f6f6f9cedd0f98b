#include "ColorListRows.h"

#include "ColorObjectWidget.h"

#include <QEvent>
#include <QListWidget>
#include <QListWidgetItem>
#include <QRect>
#include <QScrollBar>
#include <QStringList>

#include <algorithm>

ColorListRows::ColorListRows(QListWidget* list, QWidget* page)
    : QObject(page)
    , m_list(list)
    , m_waiting(new QWidget(page))
    , m_viewport(list->viewport())
{
    // Hidden for good, in no layout: the entries out of view wait in it, not among the page's
    // own widgets (each of which, when painted, goes through the widgets above it).
    m_waiting->setObjectName(QStringLiteral("waitingColorEntries"));
    m_waiting->hide();
    // Polished now, while empty: a widget is polished once, with all its children, and then
    // never again, so neither its own request to be polished nor the page's first showing goes
    // through the waiting entries (each would make its form).
    m_waiting->ensurePolished();
    // Every row has the entry's size: the view need not ask each row for its size when it lays
    // the rows out.
    m_list->setUniformItemSizes(true);
    m_viewport->installEventFilter(this);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ColorListRows::placeInView);
}

ColorObjectWidget* ColorListRows::newEntry() const
{
    auto* entry = new ColorObjectWidget(m_waiting, ColorObjectWidget::Form::WhenPolished);
    entry->hide();
    return entry;
}

ColorOrigin ColorListRows::origin(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return item ? ColorOrigin(item->data(Qt::UserRole).toInt()) : Imported;
}

QSize ColorListRows::rowSize()
{
    if (!m_rowSize.isValid()) {
        // Measured where the entries are shown, so under the list's style.
        ColorObjectWidget measure(m_list->viewport());
        measure.hide();
        m_rowSize = measure.sizeHint();
    }
    return m_rowSize;
}

void ColorListRows::insert(int row, const QVector<ColorOrigin>& origins, const QVector<ColorObjectWidget*>& entries)
{
    if (entries.isEmpty())
        return;
    const QSize size = rowSize();
    // One insertion for all rows: the view lays its rows out anew after each.
    QStringList texts;
    texts.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        texts.append(QString());
    m_list->insertItems(row, texts);
    for (int i = 0; i < entries.size(); ++i) {
        QListWidgetItem* item = m_list->item(row + i);
        item->setData(Qt::UserRole, int(origins.value(i, Imported)));
        item->setSizeHint(size);
    }
    m_entries.insert(row, entries.size(), nullptr);
    std::copy(entries.begin(), entries.end(), m_entries.begin() + row);
    // Until scrollTo(): the view may lay the new rows out (and show its scroll bar) before, with
    // rows in view that will not stay there.
    m_holdPlacing = true;
}

void ColorListRows::remove(const QVector<int>& rows)
{
    // From the bottom up, so that the rows above keep their numbers; one run at a time, as one
    // row at a time the view would lay out all its rows again after each.
    for (int end = rows.size(); end > 0;) {
        int start = end - 1;
        while (start > 0 && rows[start - 1] == rows[start] - 1)
            --start;
        const int first = rows[start], count = end - start;
        for (int row = first; row < first + count; ++row)
            discard(m_entries[row]);
        m_entries.remove(first, count);
        m_list->model()->removeRows(first, count);
        end = start;
    }
    m_holdPlacing = false;
    placeInView();
}

void ColorListRows::clear()
{
    for (ColorObjectWidget* entry : qAsConst(m_entries))
        discard(entry);
    m_entries.clear();
    m_holdPlacing = false;
    m_list->clear();
}

void ColorListRows::discard(ColorObjectWidget* entry)
{
    // An entry on the screen goes at once and is deleted when the event loop next runs (it may
    // be handling an event); one that waits out of view is deleted now (a thousand deferred
    // deletions would each search the queue of posted events).
    if (m_shown.removeOne(entry)) {
        entry->hide();
        entry->deleteLater();
    } else {
        delete entry;
    }
}

void ColorListRows::scrollTo(int row)
{
    if (QListWidgetItem* item = m_list->item(row))
        m_list->scrollToItem(item);
    m_holdPlacing = false;
    placeInView();
}

std::pair<int, int> ColorListRows::rowsInView() const
{
    const QListWidget* list = m_list;
    const int rows = list->count();
    if (rows == 0)
        return {0, -1};
    const QRect view = list->viewport()->rect();
    auto rect = [list](int row) { return list->visualItemRect(list->item(row)); };
    // The rows go down in order (with spacing between them): the first is the first whose bottom
    // lies in or below the view's top.
    int first = 0, below = rows - 1;
    while (first < below) {
        const int middle = (first + below) / 2;
        if (rect(middle).bottom() < view.top())
            first = middle + 1;
        else
            below = middle;
    }
    int last = first;
    while (last + 1 < rows && rect(last + 1).top() <= view.bottom())
        ++last;
    return {first, last};
}

void ColorListRows::placeInView()
{
    if (m_entries.isEmpty() || !m_list->isVisible() || m_holdPlacing)
        return;
    if (m_placing) {
        m_placeAgain = true;
        return;
    }
    m_placing = true;
    do {
        m_placeAgain = false;
        const auto [first, last] = rowsInView();
        QVector<ColorObjectWidget*> shown;
        for (int row = first; row <= last; ++row) {
            ColorObjectWidget* entry = at(row);
            if (!entry)
                continue;
            if (entry->parentWidget() != m_viewport) {
                // It moves into the viewport first and makes its form there, under the list's
                // style.
                entry->setParent(m_viewport);
                entry->ensureForm();
            }
            // Over the whole row, as an item widget of the view would lie.
            entry->setGeometry(m_list->visualItemRect(m_list->item(row)));
            entry->show();
            shown.append(entry);
        }
        // Those whose rows left the view wait again as they did before they were first shown,
        // so that only the rows in view cost restyling and scrolling.
        for (ColorObjectWidget* entry : qAsConst(m_shown)) {
            if (!shown.contains(entry)) {
                entry->hide();
                entry->dropForm();
                entry->setParent(m_waiting);
            }
        }
        m_shown = shown;
    } while (m_placeAgain);
    m_placing = false;
}

bool ColorListRows::eventFilter(QObject* watched, QEvent* event)
{
    // Compared, not asked for: the viewport may be in the middle of going with the list.
    if (watched == m_viewport && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        placeInView();
    return QObject::eventFilter(watched, event);
}
