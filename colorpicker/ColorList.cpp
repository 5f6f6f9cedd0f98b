#include "ColorList.h"

#include "ColorListRows.h"
#include "ColorObjectWidget.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Incremented for every measured colour of the process; never reset.
int measuredColorCounter = 0;

// A recalculation checks the gamut of every entry of a list up to this long at once; in a longer
// list those in view, and the others in batches of this size while the window is idle.
constexpr int kGamutChecksAtOnce = 100;

} // namespace

ColorList::ColorList(QListWidget* list, QPushButton* selectAllButton, std::function<ColorConversions&()> conversions,
                     QWidget* page)
    : QObject(page)
    , m_list(list)
    , m_selectAllButton(selectAllButton)
    , m_conversions(std::move(conversions))
    , m_rows(new ColorListRows(list, page))
    , m_gamutCheckTimer(new QTimer(this))
{
    m_gamutCheckTimer->setSingleShot(true);
    m_gamutCheckTimer->setInterval(0);
    connect(m_gamutCheckTimer, &QTimer::timeout, this, &ColorList::continueGamutChecks);
    m_list->installEventFilter(this);
}

QColor ColorList::screenColor(const double rgb[3])
{
    auto channel = [](double v) {
        if (!(v > 0))
            return 0;
        if (v >= 255)
            return 255;
        return int(v);
    };
    return QColor(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), 255);
}

ColorObjectWidget* ColorList::current() const
{
    return m_current;
}

ColorObjectWidget* ColorList::entryAt(int row) const
{
    return m_rows->at(row);
}

QVector<ColorObjectWidget*> ColorList::entries() const
{
    return m_rows->entries();
}

bool ColorList::isEmpty() const
{
    return m_rows->count() == 0;
}

// ---- Adding entries --------------------------------------------------------------------------

ColorObjectWidget* ColorList::createEntry(ColorOrigin origin, double l, double a, double b, const QString& name,
                                          const MeasuredSpectrum& measured)
{
    const double lab[3] = {l, a, b};
    ColorConversions::EntryValues values;
    if (!m_conversions().entryValues(lab, &values))
        return nullptr;

    ColorObjectWidget* entry = makeEntry();
    std::copy(lab, lab + 3, entry->cieLab);
    std::copy(values.displayRgb, values.displayRgb + 3, entry->displayRgb);
    std::copy(values.deviceCmyk, values.deviceCmyk + 4, entry->deviceCmyk);
    std::copy(values.deviceRgb, values.deviceRgb + 3, entry->deviceRgb);
    std::copy(lab, lab + 3, entry->editedLab);
    std::copy(values.deviceCmyk, values.deviceCmyk + 4, entry->editedCmyk);
    entry->setMeasured(measured);
    std::copy(values.printerLab, values.printerLab + 3, entry->printerLab);
    entry->gamutDeltaE = values.gamutDeltaE;
    entry->setColor(screenColor(entry->displayRgb));
    updateGamutMark(entry);

    QString entryName = name;
    if (origin == Measured)
        entryName = tr("Measured Color %1").arg(++measuredColorCounter);
    entry->setName(entryName);
    entry->setUnselectedLook();
    return entry;
}

bool ColorList::setEditedDevice(ColorObjectWidget* entry, const QVector<double>& device)
{
    ColorConversions& conversions = m_conversions();
    double lab[3];
    if (device.size() == 4) {
        if (!conversions.cmykToLab(device.constData(), lab))
            return false;
        std::copy(device.begin(), device.end(), entry->editedCmyk);
    } else if (device.size() == 3) {
        if (!conversions.rgbToLab(device.constData(), lab))
            return false;
        std::copy(device.begin(), device.end(), entry->deviceRgb);
    } else {
        return false;
    }
    std::copy(lab, lab + 3, entry->editedLab);
    emit changed();
    return true;
}

void ColorList::continueMeasuredNumbering(const QStringList& names)
{
    const QString pattern = tr("Measured Color %1");
    const QString before = pattern.section(QLatin1String("%1"), 0, 0);
    const QString after = pattern.section(QLatin1String("%1"), 1);
    for (const QString& name : names) {
        if (name.size() <= before.size() + after.size() || !name.startsWith(before) || !name.endsWith(after))
            continue;
        bool number = false;
        const int n = name.mid(before.size(), name.size() - before.size() - after.size()).toInt(&number);
        if (number)
            measuredColorCounter = std::max(measuredColorCounter, n);
    }
}

QVector<ColorOrigin> ColorList::origins() const
{
    QVector<ColorOrigin> all;
    all.reserve(m_rows->count());
    for (int row = 0; row < m_rows->count(); ++row)
        all.append(m_rows->origin(row));
    return all;
}

ColorObjectWidget* ColorList::makeEntry()
{
    ColorObjectWidget* entry = m_rows->newEntry();
    connect(entry, &ColorObjectWidget::onClick, this, &ColorList::click);
    return entry;
}

bool ColorList::addColor(ColorOrigin origin, double l, double a, double b, const QString& name,
                         const MeasuredSpectrum& measured)
{
    ColorObjectWidget* entry = createEntry(origin, l, a, b, name, measured);
    if (!entry)
        return false;
    appendEntries({origin}, {entry});
    return true;
}

void ColorList::appendEntries(ColorOrigin origin, const QVector<ColorObjectWidget*>& entries)
{
    appendEntries(QVector<ColorOrigin>(entries.size(), origin), entries);
}

void ColorList::appendEntries(const QVector<ColorOrigin>& origins, const QVector<ColorObjectWidget*>& entries)
{
    if (entries.isEmpty())
        return;
    m_rows->insert(m_rows->count(), origins, entries);
    emit changed();
    // The last colour is the current one, selected before it is shown (so it is styled once),
    // and brought into view.
    click(entries.last());
    m_rows->scrollTo(m_rows->count() - 1);
}

// ---- Selection -------------------------------------------------------------------------------

void ColorList::click(ColorObjectWidget* obj)
{
    choose(obj, QGuiApplication::keyboardModifiers());
}

void ColorList::choose(ColorObjectWidget* obj, Qt::KeyboardModifiers modifiers)
{
    if (!obj)
        return;
    m_allSelected = false;
    m_selectAllButton->setText(tr("Select All"));

    // Ctrl+click takes a selected entry out of the selection and leaves the others as they are;
    // on an entry not selected it adds it, as Shift+click does.
    if ((modifiers & Qt::ControlModifier) && obj->selected) {
        obj->setUnselectedLook();
        syncSelection();
        return;
    }
    // Without either the entry is all that is selected: no entry out of view stays selected for
    // Delete.
    if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier))) {
        for (ColorObjectWidget* entry : m_rows->entries()) {
            if (entry != obj && entry->selected)
                entry->setUnselectedLook();
        }
    }

    obj->setSelectedLook();
    ColorObjectWidget* previous = m_current;
    m_current = obj;
    syncSelection();
    updateFocusFrame();
    emit currentChosen(obj, obj != previous);
}

void ColorList::syncSelection()
{
    // The rows the view has selected, then only the rows whose selection differs from their
    // entry's flag: each change of the selection is a search through it. (A click on an entry
    // also reaches the view, which selects or deselects the row under the pointer by itself.)
    const int rows = m_rows->count();
    std::vector<char> inView(size_t(rows), 0);
    for (const QModelIndex& index : m_list->selectionModel()->selectedIndexes()) {
        if (index.row() < rows)
            inView[size_t(index.row())] = 1;
    }
    const QVector<ColorObjectWidget*>& all = m_rows->entries();
    for (int row = 0; row < rows; ++row) {
        if (bool(inView[size_t(row)]) != all[row]->selected)
            m_list->item(row)->setSelected(all[row]->selected);
    }
}

void ColorList::toggleSelectAll()
{
    const int rows = m_rows->count();
    // The whole list in one change of the selection rather than a change per row.
    if (!m_allSelected)
        m_list->selectAll();
    else
        m_list->clearSelection();
    for (int row = 0; row < rows; ++row) {
        if (ColorObjectWidget* entry = entryAt(row)) {
            if (m_allSelected)
                entry->setUnselectedLook();
            else
                entry->setSelectedLook();
        }
    }
    // An empty list keeps the button's text.
    if (m_allSelected)
        m_selectAllButton->setText(tr("Select All"));
    else if (rows > 0)
        m_selectAllButton->setText(tr("Deselect All"));
    clearCurrent(false);
    m_allSelected = !m_allSelected;
}

void ColorList::clearCurrent(bool removed)
{
    m_current = nullptr;
    updateFocusFrame();
    emit currentCleared(removed);
}

void ColorList::moveCurrent(int step, bool extend)
{
    const int rows = m_rows->count();
    if (rows == 0)
        return;
    const int row = m_current ? m_rows->rowOf(m_current) : -1;
    // Without a current entry Down starts at the top and Up at the bottom.
    const int target = row < 0 ? (step > 0 ? 0 : rows - 1) : std::clamp(row + step, 0, rows - 1);
    ColorObjectWidget* entry = entryAt(target);
    if (!entry || (entry == m_current && entry->selected))
        return;
    choose(entry, extend ? Qt::ShiftModifier : Qt::NoModifier);
    m_rows->scrollTo(target);
}

void ColorList::updateFocusFrame()
{
    ColorObjectWidget* framed = m_list->hasFocus() ? m_current.data() : nullptr;
    if (framed == m_framed)
        return;
    if (m_framed)
        m_framed->setFocusFrame(false);
    m_framed = framed;
    if (framed)
        framed->setFocusFrame(true);
}

bool ColorList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Shift or Ctrl extend the selection; the keypad's arrows are arrows like the others.
            moveCurrent(key->key() == Qt::Key_Down ? 1 : -1,
                        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
            return true;
        }
    }
    if (watched == m_list && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateFocusFrame();
    return QObject::eventFilter(watched, event);
}

// ---- Delete and undo -------------------------------------------------------------------------

void ColorList::deleteSelected()
{
    // The checks still waiting are done first: their entries may go, and what comes back with
    // Ctrl+Z comes with its mark.
    while (gamutChecksPending())
        continueGamutChecks();
    // The selected rows in order, found in one pass (asking each item for its row is a search
    // through the list).
    QVector<int> rows;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected())
            rows.append(row);
    }
    if (!rows.isEmpty()) {
        m_lastDeleted.clear();
        m_lastDeleted.reserve(rows.size());
        for (int row : qAsConst(rows)) {
            const ColorObjectWidget* entry = entryAt(row);
            if (!entry)
                continue;
            DeletedEntry kept;
            kept.row = row;
            kept.origin = m_rows->origin(row);
            kept.values = entry->values();
            m_lastDeleted.append(kept);
        }
    }
    m_rows->remove(rows);
    if (rows.isEmpty())
        return;
    emit changed();
    clearCurrent(true);
    if (!m_lastDeleted.isEmpty())
        emit logMessage(tr("Colors deleted from the list: %1 (Ctrl+Z restores them).").arg(m_lastDeleted.size()));
}

void ColorList::undoDelete()
{
    if (m_lastDeleted.isEmpty())
        return;
    const QVector<DeletedEntry> restored = std::exchange(m_lastDeleted, {});
    ColorObjectWidget* first = nullptr;
    // In ascending order every row lands where it was; each run of neighbouring rows goes in at
    // once.
    for (int start = 0; start < restored.size();) {
        int end = start + 1;
        while (end < restored.size() && restored[end].row == restored[end - 1].row + 1)
            ++end;
        QVector<ColorOrigin> origins;
        QVector<ColorObjectWidget*> entries;
        for (int i = start; i < end; ++i) {
            ColorObjectWidget* entry = makeEntry();
            if (!first)
                first = entry;
            entry->setValues(restored[i].values);
            entry->setUnselectedLook();
            // The tolerance may have changed since the entry went.
            updateGamutMark(entry);
            origins.append(restored[i].origin);
            entries.append(entry);
        }
        m_rows->insert(std::min(restored[start].row, m_rows->count()), origins, entries);
        start = end;
    }
    emit changed();
    emit logMessage(tr("Colors restored to the list: %1.").arg(restored.size()));
    click(first);
    m_rows->scrollTo(m_rows->rowOf(first));
}

void ColorList::forgetDeleted()
{
    m_lastDeleted.clear();
}

void ColorList::clear()
{
    // For good: there is nothing to undo, and no check to wait for.
    dropGamutChecks();
    m_rows->clear();
    m_lastDeleted.clear();
    emit changed();
    clearCurrent(true);
}

// ---- Device values and gamut marks -----------------------------------------------------------

void ColorList::recalculate()
{
    // Checks still waiting were through the printer before.
    dropGamutChecks();
    const QVector<ColorObjectWidget*> all = entries();
    if (all.isEmpty())
        return;
    // The round trip costs as much again as the device values: a long list has the marks of the
    // rows in view at once and those of the others in idle time.
    std::pair<int, int> checkedNow(0, all.size() - 1);
    if (all.size() > kGamutChecksAtOnce)
        checkedNow = m_rows->rowsInView();
    ColorConversions& conv = m_conversions();
    for (int row = 0; row < all.size(); ++row) {
        ColorObjectWidget* entry = all[row];
        const bool now = row >= checkedNow.first && row <= checkedNow.second;
        ColorConversions::EntryValues values;
        entry->gamutCheckPending = false;
        if (!conv.entryValues(entry->cieLab, &values,
                              now ? ColorConversions::RoundTrip::Now : ColorConversions::RoundTrip::Later)) {
            // Its round trip was through another printer: it no longer says anything.
            entry->gamutDeltaE = ColorConversions::kNoValue;
            updateGamutMark(entry);
            continue;
        }
        std::copy(values.displayRgb, values.displayRgb + 3, entry->displayRgb);
        std::copy(values.deviceCmyk, values.deviceCmyk + 4, entry->deviceCmyk);
        std::copy(values.deviceCmyk, values.deviceCmyk + 4, entry->editedCmyk);
        std::copy(entry->cieLab, entry->cieLab + 3, entry->editedLab);
        std::copy(values.deviceRgb, values.deviceRgb + 3, entry->deviceRgb);
        std::copy(values.printerLab, values.printerLab + 3, entry->printerLab);
        entry->gamutDeltaE = values.gamutDeltaE;
        entry->setColor(screenColor(entry->displayRgb));
        entry->setUnselectedLook();
        if (values.roundTripPending) {
            // Out of view: its sign stays as it was until its check a moment later, so a sign
            // that stays is not taken off and put back.
            entry->gamutCheckPending = true;
            m_gamutChecks.append(entry);
        } else {
            updateGamutMark(entry);
        }
    }
    if (!m_gamutChecks.isEmpty())
        m_gamutCheckTimer->start();
    emit changed();
    // The first entry becomes current and is shown afresh, also when it was current before.
    m_current = nullptr;
    click(all.first());
}

void ColorList::finishGamutCheck(ColorObjectWidget* entry)
{
    if (!entry || !entry->gamutCheckPending)
        return;
    entry->gamutCheckPending = false;
    ColorConversions& conv = m_conversions();
    const double* device = conv.printerColorSpace() == QLatin1String("CMYK") ? entry->deviceCmyk : entry->deviceRgb;
    // A failure leaves the entry without a round trip (NaN), so without a sign.
    conv.printerRoundTripFrom(entry->cieLab, device, entry->printerLab, &entry->gamutDeltaE);
    updateGamutMark(entry);
}

void ColorList::continueGamutChecks()
{
    const int end = std::min(m_nextGamutCheck + kGamutChecksAtOnce, int(m_gamutChecks.size()));
    for (; m_nextGamutCheck < end; ++m_nextGamutCheck)
        finishGamutCheck(m_gamutChecks[m_nextGamutCheck]);
    if (m_nextGamutCheck < m_gamutChecks.size()) {
        m_gamutCheckTimer->start();
        return;
    }
    dropGamutChecks();
}

void ColorList::dropGamutChecks()
{
    m_gamutChecks.clear();
    m_nextGamutCheck = 0;
    m_gamutCheckTimer->stop();
}

void ColorList::setGamutTolerance(double tolerance)
{
    m_gamutTolerance = tolerance;
    for (ColorObjectWidget* entry : entries())
        updateGamutMark(entry);
}

void ColorList::updateGamutMark(ColorObjectWidget* entry)
{
    // The entry does nothing when its sign already shows so.
    entry->setOutOfGamut(ColorConversions::isOutOfGamut(entry->gamutDeltaE, m_gamutTolerance));
}
