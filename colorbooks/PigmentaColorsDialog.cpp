/*
 * A dialog that lists the colours of one book at a time from its own copy of the loaded book map.
 * A book chosen in the combo is looked up by turning its shown name back into a map key. fillList
 * then puts two rows per colour into the list, letting events through as it goes, and the counter
 * m_bookShown makes a fill stop once another book is chosen. Detail widgets are made per colour on
 * first click, owned by the dialog and deleted when the book changes. Colours can be found by name
 * or as the nearest to a reference Lab colour.
 */
#include "PigmentaColorsDialog.h"

#include "ApplicationPaths.h"
#include "ColorDifference.h"
#include "ColorObjectWidget.h"
#include "Delegate.h"
#include "UserPrompts.h"

#include "ui_PigmentaColorsDialog.h"

#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QListWidgetItem>
#include <QLocale>
#include <QStringListModel>
#include <QTimer>

#include <algorithm>

namespace {

// The combo index of the book shown last, for the whole process.
int lastShownBookIndex = 0;

// Rows put into the list between two passes of the event loop while a book is shown.
constexpr int kRowsBetweenEvents = 1000;

// Book files carry the plain mark in their names; the combo shows it with a registered sign, and
// selectBook turns it back.
const QString kMark = QStringLiteral("PIGMENTA");
const QString kMarkShown = QStringLiteral("PIGMENTA\u00AE");

QString swatchStyle(const QColor& c)
{
    return QStringLiteral("background-color: rgb( %1, %2, %3 );").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

PigmentaColorsDialog::PigmentaColorsDialog(const ColorBookMap& books, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::PigmentaColorsDialog)
    , m_prompts(std::make_shared<UserPrompts>())
{
    ui->setupUi(this);
    clearColorDetails();
    m_books = books;

    for (auto it = m_books.constBegin(); it != m_books.constEnd(); ++it) {
        // The combo name is the file name after the last '/', with ".json" removed and the mark
        // replaced; for example "<folder>PIGMENTA Fan.json" shows as "PIGMENTA® Fan". selectBook
        // prefixes colorBookFolder() and undoes both steps, so a book is found again only when its
        // key is that folder plus its file name.
        QString name = it.key().mid(it.key().lastIndexOf(QLatin1Char('/')) + 1);
        name.remove(QStringLiteral(".json"), Qt::CaseSensitive);
        name.replace(kMark, kMarkShown, Qt::CaseSensitive);
        ui->pigmentaBooksComboBox->addItem(name);
    }

    ui->listWidget->setItemDelegate(new Delegate(ui->listWidget));
    connect(ui->lineEditFindColor, &QLineEdit::returnPressed, this, &PigmentaColorsDialog::findColor);

    // Names containing the typed text, in any letter case, from the shown book.
    m_completionNames = new QStringListModel(this);
    auto* completer = new QCompleter(m_completionNames, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    // The popup is as narrow as the field: long names keep their beginning and their end.
    completer->popup()->setTextElideMode(Qt::ElideMiddle);
    ui->lineEditFindColor->setCompleter(completer);
    connect(completer, QOverload<const QString&>::of(&QCompleter::activated), this,
            &PigmentaColorsDialog::onCompletionChosen);
    updateNearestButton();

    // The first book is shown from the event loop 100 ms after construction, not inside the
    // constructor.
    QTimer::singleShot(100, this, &PigmentaColorsDialog::showFirstBook);
}

PigmentaColorsDialog::~PigmentaColorsDialog()
{
    delete ui;
}

int PigmentaColorsDialog::lastBookIndex()
{
    return lastShownBookIndex;
}

void PigmentaColorsDialog::setLastBookIndex(int index)
{
    lastShownBookIndex = index;
}

void PigmentaColorsDialog::setReferenceColor(const double lab[3])
{
    std::copy(lab, lab + 3, m_reference);
    m_hasReference = true;
    updateNearestButton();
}

void PigmentaColorsDialog::setPrompts(std::shared_ptr<UserPrompts> prompts)
{
    // A null prompts object falls back to a default one, so m_prompts is never null.
    m_prompts = prompts ? std::move(prompts) : std::make_shared<UserPrompts>();
}

void PigmentaColorsDialog::on_okButton_clicked()
{
    // The form also connects the button to accept(); close only once.
    if (isVisible() || result() != Accepted)
        accept();
}

void PigmentaColorsDialog::on_cancelButton_clicked()
{
    if (isVisible() || result() != Rejected)
        reject();
}

void PigmentaColorsDialog::keyPressEvent(QKeyEvent* event)
{
    // Return in the find field has found the colour (findColor); it does not also press Ok.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && ui->lineEditFindColor->hasFocus()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PigmentaColorsDialog::showFirstBook()
{
    // Uses the index remembered for the process; the combo is set to it only after the list is
    // filled.
    const QString name = colorBookFolder() + ui->pigmentaBooksComboBox->itemText(lastShownBookIndex);
    m_currentBook = name;
    selectBook(name);
    ui->pigmentaBooksComboBox->setCurrentIndex(lastShownBookIndex);
}

void PigmentaColorsDialog::on_pigmentaBooksComboBox_activated(int index)
{
    const QString name = colorBookFolder() + ui->pigmentaBooksComboBox->itemText(index);
    m_currentBook = name;
    selectBook(name);
    lastShownBookIndex = index;
}

void PigmentaColorsDialog::selectBook(const QString& name)
{
    QString key = name;
    // Example: "<folder>PIGMENTA® Fan" becomes the key "<folder>PIGMENTA Fan.json".
    key.replace(kMarkShown, kMark, Qt::CaseSensitive);
    key += QStringLiteral(".json");
    // When the book is missing, the shown list stays as it was and m_currentBook keeps the
    // unconverted name, which findColor then finds in no book.
    if (!m_books.contains(key)) {
        m_prompts->information(nullptr, QApplication::applicationDisplayName(), tr("Pigmenta book not found."));
        return;
    }
    // A book chosen while this one is being shown (the events are let through below) takes
    // over: the showing of this one stops.
    const int shown = ++m_bookShown;
    ui->listWidget->clear();
    // The detail widgets are removed first and m_currentColor is then nulled, because it may point
    // at one of them and showColorDetails would otherwise touch it.
    removeShownColors();
    m_selection.clear();
    m_currentColor = nullptr;
    clearColorDetails();
    ui->colorCount->clear();
    // Lets the cleared list paint. A book chosen during this pass raises m_bookShown again, and
    // this call then does not fill.
    QCoreApplication::processEvents();
    if (shown == m_bookShown)
        fillList(key, shown);
}

void PigmentaColorsDialog::removeShownColors()
{
    for (ColorObjectWidget* w : qAsConst(m_shownWidgets)) {
        if (w) {
            disconnect(w, nullptr, this, nullptr);
            delete w;
        }
    }
    m_shownWidgets.clear();
}

void PigmentaColorsDialog::fillList(const QString& key, int shown)
{
    // From here on m_currentBook is the map key, which is what findColor looks up.
    m_currentBook = key;
    ui->colorCount->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // A copy that shares the map's colours and widgets, so the book stays whole even if the map's
    // entry is replaced.
    m_shownBook = m_books.value(key);
    const int count = m_shownBook.size();
    m_shownWidgets = QVector<ColorObjectWidget*>(count, nullptr);

    // Every entry has the same form: one entry, not shown, gives the rows their sizes.
    ColorObjectWidget measure(this);
    measure.hide();
    const QSize swatchSize = measure.sizeHint();
    const QSize nameSize(measure.width(), 20);

    QStringList names;
    names.reserve(count);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (int k = 0; k < count; ++k) {
        const ColorBookColor& color = m_shownBook.color(k);
        auto* swatch = new QListWidgetItem();
        // Row 2k is the swatch of colour k and row 2k+1 is its name, which is not selectable and
        // carries -1; findColor and the nearest search rely on this layout.
        swatch->setData(Qt::UserRole, k);
        swatch->setBackground(QBrush(color.display, Qt::SolidPattern));
        swatch->setSizeHint(swatchSize);
        ui->listWidget->addItem(swatch);

        auto* name = new QListWidgetItem(color.name);
        name->setData(Qt::UserRole, -1);
        name->setBackground(QBrush(Qt::white, Qt::SolidPattern));
        name->setForeground(QBrush(Qt::black));
        name->setSizeHint(nameSize);
        name->setTextAlignment(Qt::AlignTop);
        name->setFlags(name->flags() & ~Qt::ItemIsSelectable);
        ui->listWidget->addItem(name);

        names.append(color.name);
        // A long book keeps the window answering; another book chosen meanwhile replaced
        // this one.
        if (k % kRowsBetweenEvents == kRowsBetweenEvents - 1 || sinceEvents.elapsed() > 1000) {
            // A pass runs every 1000 colours (after k = 999, 1999, ...) or after a second without
            // one. A fill that stops here sets neither the completion names nor the count.
            QCoreApplication::processEvents();
            sinceEvents.restart();
            if (shown != m_bookShown) {
                QApplication::restoreOverrideCursor();
                return;
            }
        }
    }
    m_completionNames->setStringList(names);
    // UniqueConnection keeps repeated fills from connecting the click handler more than once.
    connect(ui->listWidget, &QListWidget::itemClicked, this, &PigmentaColorsDialog::onItemClicked,
            Qt::UniqueConnection);
    ui->colorCount->setText(QString::number(count));
    updateNearestButton();
    QApplication::restoreOverrideCursor();
}

ColorObjectWidget* PigmentaColorsDialog::shownWidget(int k)
{
    // Out-of-range indices, including the -1 of name rows, give null.
    if (k < 0 || k >= m_shownWidgets.size() || k >= m_shownBook.size())
        return nullptr;
    ColorObjectWidget*& widget = m_shownWidgets[k];
    if (!widget) {
        widget = new ColorObjectWidget(this);
        widget->hide();
        // Copies from the book's own widget, which at() makes on first use. The dialog's copy is
        // parented to the dialog, hidden, and removed by removeShownColors.
        widget->copyFrom(*m_shownBook.at(k));
        connect(widget, &ColorObjectWidget::onClick, this, &PigmentaColorsDialog::onColorObjectClicked);
    }
    return widget;
}

void PigmentaColorsDialog::onItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const int k = item->data(Qt::UserRole).toInt();
    // Name rows carry -1 and show nothing.
    if (k == -1)
        return;
    if (ColorObjectWidget* widget = shownWidget(k))
        showColorDetails(widget);
}

void PigmentaColorsDialog::onColorObjectClicked(ColorObjectWidget* obj)
{
    showColorDetails(obj);
}

void PigmentaColorsDialog::showRow(int row)
{
    ui->listWidget->setCurrentRow(row);
    if (QListWidgetItem* item = ui->listWidget->currentItem()) {
        item->setSelected(true);
        const int k = item->data(Qt::UserRole).toInt();
        if (k != -1) {
            if (ColorObjectWidget* widget = shownWidget(k))
                showColorDetails(widget);
        }
    }
}

void PigmentaColorsDialog::findColor()
{
    const QString text = ui->lineEditFindColor->text();
    if (!m_books.contains(m_currentBook))
        return;
    // An exact, case-sensitive match on the field's text; a name picked from the case-insensitive
    // completer is put into the field first by onCompletionChosen.
    const int k = m_books.value(m_currentBook).indexOf(text);
    if (k < 0)
        return;
    // The swatch of colour k is row 2k.
    showRow(2 * k);
}

void PigmentaColorsDialog::onCompletionChosen(const QString& name)
{
    ui->lineEditFindColor->setText(name);
    findColor();
}

void PigmentaColorsDialog::on_nearestButton_clicked()
{
    if (!m_hasReference || m_shownBook.isEmpty())
        return;
    int nearest = -1;
    double nearestDeltaE = 0;
    // A linear scan by CIEDE2000 that skips colours whose difference cannot be computed. The
    // strict < keeps the first of equal differences: for 3.0, 1.2, 1.2 it picks index 1.
    for (int k = 0; k < m_shownBook.size(); ++k) {
        double deltaE = 0;
        if (!ColorDifference::computeDeltaE(DeltaE2000, m_reference, m_shownBook.color(k).lab, &deltaE))
            continue;
        if (nearest < 0 || deltaE < nearestDeltaE) {
            nearest = k;
            nearestDeltaE = deltaE;
        }
    }
    if (nearest < 0)
        return;
    // showRow clears the delta E label through showColorDetails, so the label is set after it; the
    // value has two decimals, so 1.2 shows as 1.20.
    showRow(2 * nearest);
    ui->deltaELabel->setText(QStringLiteral("%1: %2").arg(ColorDifference::deltaECaption(DeltaE2000),
                                                          QString::number(nearestDeltaE, 'f', 2)));
}

void PigmentaColorsDialog::showColorDetails(ColorObjectWidget* widget)
{
    // Only one colour is selected at a time: the previous one gets its unselected look and the
    // selection holds just this widget.
    if (m_currentColor)
        m_currentColor->setUnselectedLook();
    m_selection.clear();

    widget->setSelectedLook();
    m_currentColor = widget;
    m_selection.append(widget);

    ui->colorLabel->show();
    ui->colorLabel->setStyleSheet(swatchStyle(widget->color));
    ui->colorNameLabel->setText(widget->name);
    // The Lab values in the user's locale, in the shortest ('g') form.
    ui->labsLabel->setText(tr("Labs: %1 %2 %3")
                               .arg(QLocale().toString(widget->cieLab[0], 'g'), QLocale().toString(widget->cieLab[1], 'g'),
                                    QLocale().toString(widget->cieLab[2], 'g')));
    ui->deltaELabel->clear();
}

void PigmentaColorsDialog::clearColorDetails()
{
    ui->colorLabel->hide();
    ui->colorNameLabel->setText(QString());
    ui->labsLabel->setText(QString());
    ui->deltaELabel->clear();
}

void PigmentaColorsDialog::updateNearestButton()
{
    ui->nearestButton->setEnabled(m_hasReference && !m_shownBook.isEmpty());
}
