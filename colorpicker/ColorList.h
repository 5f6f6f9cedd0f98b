#pragma once
// The page's colour list: its entries in the rows of the list widget (ColorListRows shows those in
// view), which of them are selected and which is current (click, Shift+ and Ctrl+click, Select
// All, Up and Down; while the list has the keyboard focus, the current entry is framed), Delete
// and its undo, the entries' device values after a change of profile, and their gamut marks (in
// a long list those of the rows out of view in idle time). The page shows the current entry as
// the list's signals tell it.

#include "ColorConversions.h"
#include "ColorObjectWidget.h"
#include "ColorOrigin.h"
#include "MeasuredSpectrum.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <utility>

class ColorListRows;
class QListWidget;
class QPushButton;
class QTimer;
class QWidget;

class ColorList : public QObject
{
    Q_OBJECT
public:
    // The entries go into `list` and wait in a hidden child of `page` while out of view;
    // `conversions` gives the conversions with the page's current profiles.
    ColorList(QListWidget* list, QPushButton* selectAllButton, std::function<ColorConversions&()> conversions,
              QWidget* page);

    // The screen colour of RGB values 0..255, each channel truncated toward zero; values outside
    // the range (a transform may leave them there) are clamped so the colour stays valid.
    static QColor screenColor(const double rgb[3]);

    ColorObjectWidget* current() const;
    // The entries in list order, and how each came into the list.
    QVector<ColorObjectWidget*> entries() const;
    QVector<ColorOrigin> origins() const;
    bool isEmpty() const;

    // The entry of CIE Lab (l, a, b) as the page's addColor describes it, not yet in the list;
    // null when its values cannot be computed.
    ColorObjectWidget* createEntry(ColorOrigin origin, double l, double a, double b, const QString& name,
                                   const MeasuredSpectrum& measured);
    // Makes `device` (CMYK percent with a CMYK printer, RGB 0..255 with an RGB one) the entry's
    // edited device values, as an edit of them does; false when they cannot be converted.
    bool setEditedDevice(ColorObjectWidget* entry, const QVector<double>& device);
    // Appends the entry createEntry makes and makes it current; false when none could be made.
    bool addColor(ColorOrigin origin, double l, double a, double b, const QString& name,
                  const MeasuredSpectrum& measured);
    // Puts `entries` (made by createEntry) at the end of the list as colours of `origin`, in one
    // insertion, and makes the last of them current.
    void appendEntries(ColorOrigin origin, const QVector<ColorObjectWidget*>& entries);
    // The same with an origin for each entry.
    void appendEntries(const QVector<ColorOrigin>& origins, const QVector<ColorObjectWidget*>& entries);
    // The next measured colour is numbered after those of `names` that are measured colours'
    // names ("Measured Color 7"), so that names do not repeat after a list was brought back.
    static void continueMeasuredNumbering(const QStringList& names);

    // What a click on `entry` does, with Shift or Ctrl as held: it becomes current and the only
    // selected entry (also when it was selected), with Shift or Ctrl it joins the selection, and
    // Ctrl on a selected entry takes it out of the selection.
    void click(ColorObjectWidget* entry);
    // The view's selection follows the entries' own flags, so that what looks selected is what
    // Delete removes.
    void syncSelection();
    // Selects every entry, or none when all were selected; no entry is current afterwards.
    void toggleSelectAll();
    // Takes the selected rows out, keeps them for undoDelete and tells the host how many went.
    void deleteSelected();
    // Puts back the entries the last Delete removed, each in its old row.
    void undoDelete();
    // What the last Delete removed can no longer come back (its values are out of date).
    void forgetDeleted();
    // Deletes every entry, with nothing to undo.
    void clear();

    // The ΔE 2000 above which an entry's printer colour counts as out of gamut.
    double gamutTolerance() const { return m_gamutTolerance; }
    // Moves the entries' marks to `tolerance`.
    void setGamutTolerance(double tolerance);
    // Whether gamut checks of a recalculation still wait for idle time.
    bool gamutChecksPending() const { return !m_gamutChecks.isEmpty(); }
    // Makes the entry's round trip now when it is still to be made.
    void finishGamutCheck(ColorObjectWidget* entry);
    // Recomputes every entry's device values from its CIE Lab; the user's edits are dropped.
    // The first entry becomes current.
    void recalculate();

signals:
    // `entry` is the current entry; `changed` when it was not before.
    void currentChosen(ColorObjectWidget* entry, bool changed);
    // No entry is current any more; `removed` when selected entries left the list with it.
    void currentCleared(bool removed);
    // A notice for the host's log (what Delete removed, what Ctrl+Z brought back).
    void logMessage(QString text);
    // Entries came or went, or their values changed (not the selection).
    void changed();

protected:
    // Up and Down in the list make the entry above or below the current one; the list's focus
    // moves the focus frame.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What click() does with `modifiers` held.
    void choose(ColorObjectWidget* entry, Qt::KeyboardModifiers modifiers);
    // Makes the entry `step` rows below (above when negative) the current one current: the only
    // selected entry, or with `extend` one more.
    void moveCurrent(int step, bool extend);
    // Frames the current entry while the list has the keyboard focus, and no other.
    void updateFocusFrame();
    // A new entry of the list, its clicks told to click().
    ColorObjectWidget* makeEntry();
    ColorObjectWidget* entryAt(int row) const;
    // No entry is current any more (see currentCleared).
    void clearCurrent(bool removed);
    // Puts the out-of-gamut mark on `entry` or takes it off, as its values and the tolerance say.
    void updateGamutMark(ColorObjectWidget* entry);
    // The next batch of the gamut checks left for idle time.
    void continueGamutChecks();
    void dropGamutChecks();

    QListWidget* m_list;
    QPushButton* m_selectAllButton;
    std::function<ColorConversions&()> m_conversions;
    ColorListRows* m_rows;
    QPointer<ColorObjectWidget> m_current;
    QPointer<ColorObjectWidget> m_framed;
    bool m_allSelected = false;
    double m_gamutTolerance = ColorConversions::kDefaultGamutTolerance;
    // The entries whose gamut check waits for idle time (all of them in the list: deleting
    // entries finishes the checks first), the next of them, and the timer that works through them.
    QVector<ColorObjectWidget*> m_gamutChecks;
    int m_nextGamutCheck = 0;
    QTimer* m_gamutCheckTimer;
    // What the last Delete removed, in row order, for undoDelete: each entry's row, origin and
    // values (a widget is made again only for what comes back).
    struct DeletedEntry
    {
        int row = 0;
        ColorOrigin origin = Measured;
        ColorEntryValues values;
    };
    QVector<DeletedEntry> m_lastDeleted;
};
