// The colour book dialog as a user works it (the books, the two rows per colour, clicking,
// finding by name, completions, "Nearest", Enter, the book shown last), its row painting, and the
// page's side: loading the books on the host's request, naming a book that stops the loading,
// and "Add Pigmenta Color".

#include "../colorpicker/PageTestSupport.h"
#include "BookFiles.h"
#include "ColorDifference.h"
#include "ColorBookLoader.h"
#include "Delegate.h"
#include "PigmentaColorsDialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

using namespace support;

namespace {

// Looks a widget up by object name. A missing name aborts the whole run with qFatal naming it,
// instead of failing later on a null pointer.
template<typename T> T* child(QWidget* parent, const char* name)
{
    T* w = parent->findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

QListWidget* list(QWidget* dialog)
{
    return child<QListWidget>(dialog, "listWidget");
}

QString text(QWidget* dialog, const char* label)
{
    return child<QLabel>(dialog, label)->text();
}

// Scrolls the row into view first: visualItemRect of a row outside the viewport would put the
// click outside the list. The click goes to the centre of the row, in viewport coordinates.
void clickRow(QWidget* dialog, int row)
{
    QListWidget* l = list(dialog);
    QListWidgetItem* item = l->item(row);
    l->scrollToItem(item);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(item).center());
}

// Hides the completer's popup before Return, so the key reaches the line edit instead of picking a
// completion.
void typeAndReturn(QWidget* dialog, const QString& text)
{
    QLineEdit* edit = child<QLineEdit>(dialog, "lineEditFindColor");
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    if (QCompleter* c = edit->completer())
        c->popup()->hide();
    QTest::keyClick(edit, Qt::Key_Return);
}

// A dialog on the loaded books, shown, with recorded prompts; waits for its first book.
struct Dialog
{
    // Shared with the dialog through setPrompts. It records the texts, parents and titles of
    // information prompts instead of showing message boxes.
    std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
    PigmentaColorsDialog dialog;

    // The list is filled only after the dialog is shown. The wait ends when the colour count label
    // gets its text, which never happens for an empty map or when the caller passes false.
    explicit Dialog(const ColorBookMap& books, bool waitForList = true)
        : dialog(books)
    {
        dialog.setPrompts(prompts);
        dialog.show();
        if (waitForList && !books.isEmpty())
            QTRY_VERIFY(!text(&dialog, "colorCount").isEmpty());
    }
};

// Three colours in a known order. Colour k has its swatch in row 2k and its name in row 2k+1, so
// Ocean is at rows 2 and 3 and Grass at rows 4 and 5.
const QByteArray kThree = '[' + books::colour("Warm Red", 50, 60.5, 40, 230, 60, 50) + ','
                        + books::colour("Ocean", 45, -10, -40, 0, 110, 170) + ','
                        + books::colour("Grass", 60, -45.25, 50, 90, 160, 50) + ']';

// Stops the run if any book fails, so every dialog test starts from fully loaded books.
ColorBookMap loaded()
{
    ColorBookMap map;
    ColorBookLoadFailure failure;
    loadColorBooks(map, &failure);
    if (!failure.path.isEmpty())
        qFatal("%s", qPrintable(failure.text()));
    return map;
}

} // namespace

class TestPigmentaColorsDialog : public QObject
{
    Q_OBJECT

    QString m_demo;

private slots:
    // m_demo is the folder installProfiles returns; the page tests take the printer profile from
    // it.
    void initTestCase() { m_demo = installProfiles(); }

    void init()
    {
        books::clearFolder();
        // The last book index is static and outlives each dialog. Resetting it makes each test
        // open on the first book.
        PigmentaColorsDialog::setLastBookIndex(0);
    }

    void form()
    {
        books::write(QStringLiteral("Basic.json"), kThree);
        PigmentaColorsDialog dialog(loaded());
        QCOMPARE(dialog.objectName(), QStringLiteral("PigmentaColorsDialog"));
        QCOMPARE(dialog.size(), QSize(418, 471));
        QVERIFY(dialog.hasMouseTracking());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pigmenta Colors"));
        auto* combo = child<QComboBox>(&dialog, "pigmentaBooksComboBox");
        QCOMPARE(combo->geometry(), QRect(10, 10, 231, 21));
        QCOMPARE(combo->maximumWidth(), 300);
        QVERIFY(combo->hasMouseTracking());
        QCOMPARE(child<QWidget>(&dialog, "verticalLayoutWidget_2")->geometry(), QRect(9, 39, 231, 381));
        QCOMPARE(list(&dialog)->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(list(&dialog)->hasMouseTracking());
        QVERIFY(qobject_cast<Delegate*>(list(&dialog)->itemDelegate()));
        QCOMPARE(child<QWidget>(&dialog, "layoutWidget1")->geometry(), QRect(260, 10, 149, 22));
        QCOMPARE(text(&dialog, "colorCountLabel"), QStringLiteral("Color count:"));
        QVERIFY(child<QLabel>(&dialog, "colorCountLabel")->font().bold());
        // The count stays empty until the dialog is shown and fills the list.
        QCOMPARE(text(&dialog, "colorCount"), QString());
        QCOMPARE(child<QWidget>(&dialog, "verticalLayoutWidget")->geometry(), QRect(260, 40, 151, 351));
        QCOMPARE(text(&dialog, "label"), QStringLiteral("Find color:"));
        QCOMPARE(child<QLabel>(&dialog, "label")->font().pointSize(), 9);
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditFindColor")->styleSheet(), QStringLiteral("background-color:lightgrey"));
        QCOMPARE(child<QLabel>(&dialog, "colorLabel")->minimumHeight(), 90);
        QVERIFY(child<QLabel>(&dialog, "colorLabel")->isHidden());
        QCOMPARE(text(&dialog, "colorNameLabel"), QString());
        QCOMPARE(text(&dialog, "labsLabel"), QString());
        QCOMPARE(child<QWidget>(&dialog, "layoutWidget")->geometry(), QRect(80, 430, 331, 33));
        for (const char* name : {"okButton", "cancelButton"}) {
            auto* button = child<QPushButton>(&dialog, name);
            QCOMPARE(button->minimumWidth(), 75);
            QCOMPARE(button->styleSheet(), QStringLiteral("mac_btn_left"));
        }
        QCOMPARE(child<QPushButton>(&dialog, "okButton")->text(), QStringLiteral("OK"));
        QCOMPARE(child<QPushButton>(&dialog, "cancelButton")->text(), QStringLiteral("Cancel"));
    }

    // With no books, the dialog says so through the prompts, with no parent and the application's
    // display name as the title, and leaves the list empty.
    void emptyMapSaysBookNotFound()
    {
        Dialog d{ColorBookMap()};
        QTRY_COMPARE(d.prompts->informations, QStringList{QStringLiteral("Pigmenta book not found.")});
        QCOMPARE(d.prompts->parents, QList<QWidget*>{nullptr});
        QCOMPARE(d.prompts->titles, QStringList{QApplication::applicationDisplayName()});
        QCOMPARE(list(&d.dialog)->count(), 0);
        QCOMPARE(text(&d.dialog, "colorCount"), QString());
    }

    // Each colour gives a selectable swatch row carrying the colour's index in Qt::UserRole, and
    // an unselectable name row carrying -1. The name row is white, 20 pixels high and aligned to
    // the top.
    void twoRowsPerColour()
    {
        books::write(QStringLiteral("Basic.json"), kThree);
        Dialog d(loaded());
        QVERIFY(d.prompts->informations.isEmpty());
        QListWidget* l = list(&d.dialog);
        QCOMPARE(l->count(), 6);
        QCOMPARE(text(&d.dialog, "colorCount"), QStringLiteral("3"));
        QCOMPARE(d.dialog.currentBook(), colorBookFolder() + QStringLiteral("Basic.json"));
        const QStringList names{"Warm Red", "Ocean", "Grass"};
        const QList<QColor> colours{QColor(230, 60, 50), QColor(0, 110, 170), QColor(90, 160, 50)};
        for (int k = 0; k < 3; ++k) {
            QListWidgetItem* swatch = l->item(2 * k);
            QCOMPARE(swatch->data(Qt::UserRole).toInt(), k);
            QVERIFY(swatch->text().isEmpty());
            QCOMPARE(swatch->background().color(), colours.at(k));
            QVERIFY(swatch->flags() & Qt::ItemIsSelectable);
            QCOMPARE(swatch->sizeHint().height(), ColorObjectWidget().sizeHint().height());
            QListWidgetItem* name = l->item(2 * k + 1);
            QCOMPARE(name->data(Qt::UserRole).toInt(), -1);
            QCOMPARE(name->text(), names.at(k));
            QCOMPARE(name->background().color(), QColor(Qt::white));
            QCOMPARE(name->foreground().color(), QColor(Qt::black));
            QCOMPARE(name->sizeHint().height(), 20);
            QCOMPARE(name->textAlignment(), int(Qt::AlignTop));
            QVERIFY(!(name->flags() & Qt::ItemIsSelectable));
        }
        // The entries behind the rows are made when a colour is chosen.
        QCOMPARE(d.dialog.shownWidgets().size(), 3);
        // One slot per colour, null until that colour's widget is made.
        QVERIFY(!d.dialog.shownWidgets().at(1));
    }

    void clickingRows()
    {
        books::write(QStringLiteral("Basic.json"), kThree);
        Dialog d(loaded());
        // Name rows cannot be selected, so clicking one chooses nothing and the big swatch stays
        // hidden.
        clickRow(&d.dialog, 3); // the name row of "Ocean"
        QVERIFY(!d.dialog.currentColor());
        QVERIFY(d.dialog.selection().isEmpty());
        QVERIFY(child<QLabel>(&d.dialog, "colorLabel")->isHidden());

        // Row 2 is Ocean's swatch. Its widget is made now, parented to the dialog and marked
        // selected, and the labels show its name, RGB and Lab values.
        clickRow(&d.dialog, 2);
        ColorObjectWidget* ocean = d.dialog.currentColor();
        QVERIFY(ocean);
        QCOMPARE(d.dialog.shownWidgets().at(1), ocean);
        QCOMPARE(ocean->parent(), &d.dialog);
        QVERIFY(ocean->selected);
        QCOMPARE(d.dialog.selection(), QVector<ColorObjectWidget*>{ocean});
        QVERIFY(child<QLabel>(&d.dialog, "colorLabel")->isVisible());
        QCOMPARE(child<QLabel>(&d.dialog, "colorLabel")->styleSheet(), QStringLiteral("background-color: rgb( 0, 110, 170 );"));
        QCOMPARE(text(&d.dialog, "colorNameLabel"), QStringLiteral("Ocean"));
        QCOMPARE(text(&d.dialog, "labsLabel"), QStringLiteral("Labs: 45 -10 -40"));

        // Choosing another colour leaves only that one selected.
        clickRow(&d.dialog, 4);
        // Grass is colour 2, at swatch row 4. Its Lab values are shown without trailing zeros, as
        // in "-45.25".
        ColorObjectWidget* grass = d.dialog.currentColor();
        QVERIFY(grass != ocean);
        QCOMPARE(d.dialog.selection(), QVector<ColorObjectWidget*>{grass});
        QVERIFY(!ocean->selected);
        QVERIFY(grass->selected);
        QCOMPARE(text(&d.dialog, "labsLabel"), QStringLiteral("Labs: 60 -45.25 50"));
    }

    // Only the whole name, in its exact letter case, finds a colour. Finding Grass selects swatch
    // row 4. Anything else leaves the current row at -1 and no colour chosen.
    void findingByName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::newRow("exact name") << "Grass" << 4;
        QTest::newRow("other letter case") << "grass" << -1;
        QTest::newRow("part of a name") << "Gras" << -1;
        QTest::newRow("unknown") << "Sky" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void findingByName()
    {
        QFETCH(QString, typed);
        QFETCH(int, row);
        books::write(QStringLiteral("Basic.json"), kThree);
        Dialog d(loaded());
        typeAndReturn(&d.dialog, typed);
        QCOMPARE(list(&d.dialog)->currentRow(), row);
        if (row < 0) {
            QVERIFY(!d.dialog.currentColor());
            return;
        }
        QVERIFY(list(&d.dialog)->item(row)->isSelected());
        QCOMPARE(d.dialog.currentColor()->name, typed);
        QCOMPARE(text(&d.dialog, "colorNameLabel"), typed);
    }

    // The find field offers the names containing the typed text in any letter case; choosing
    // one puts the exact name in the field and finds it.
    void completionsFind()
    {
        // "RE" matches only "Warm Red" ignoring letter case: "Ocean" and "Grass" do not contain
        // it.
        books::write(QStringLiteral("Basic.json"), kThree);
        Dialog d(loaded());
        QLineEdit* edit = child<QLineEdit>(&d.dialog, "lineEditFindColor");
        d.dialog.activateWindow();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("RE"));
        QCompleter* completer = edit->completer();
        QStringList offered;
        // setCurrentRow steps through the completion list to read each offered name.
        for (int i = 0; i < completer->completionCount(); ++i) {
            completer->setCurrentRow(i);
            offered.append(completer->currentCompletion());
        }
        QCOMPARE(offered, (QStringList{"Warm Red"}));
        QTRY_VERIFY(completer->popup()->isVisible());
        // Down then Return in the popup picks the first completion, which fills the field with the
        // exact name and finds row 0.
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QCOMPARE(edit->text(), QStringLiteral("Warm Red"));
        QTRY_COMPARE(list(&d.dialog)->currentRow(), 0);
        QCOMPARE(text(&d.dialog, "colorNameLabel"), QStringLiteral("Warm Red"));
    }

    void nearestToTheReferenceColour()
    {
        books::write(QStringLiteral("Basic.json"), kThree);
        {
            // A dialog given no reference colour keeps "Nearest" disabled.
            Dialog without(loaded());
            QVERIFY(!child<QPushButton>(&without.dialog, "nearestButton")->isEnabled());
        }
        PigmentaColorsDialog dialog(loaded());
        // Close to Ocean's Lab 45, -10, -40, so Nearest must choose swatch row 2.
        const double reference[3] = {47, -12, -38};
        dialog.setReferenceColor(reference);
        dialog.show();
        QTRY_VERIFY(child<QPushButton>(&dialog, "nearestButton")->isEnabled());
        QTest::mouseClick(child<QPushButton>(&dialog, "nearestButton"), Qt::LeftButton);
        QCOMPARE(list(&dialog)->currentRow(), 2);
        QCOMPARE(dialog.currentColor()->name, QStringLiteral("Ocean"));
        double expected = 0;
        // The label must show the caption of the DeltaE2000 formula and the difference between the
        // reference and the chosen colour, computed by the same function, with two decimals.
        QVERIFY(ColorDifference::computeDeltaE(DeltaE2000, reference, dialog.currentColor()->cieLab, &expected));
        QCOMPARE(text(&dialog, "deltaELabel"),
                 ColorDifference::deltaECaption(DeltaE2000) + QStringLiteral(": ") + QString::number(expected, 'f', 2));
        // Another colour chosen by hand shows no difference.
        clickRow(&dialog, 0);
        // Choosing by hand clears the difference.
        QCOMPARE(text(&dialog, "deltaELabel"), QString());
    }

    void enterTakesTheChosenColour_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    // Enter takes the chosen colour as Ok does: the one clicked in the list, and after "Nearest"
    // (which has a key of its own, Alt+N) the one it found, also with the focus on its button.
    // In the find field Enter finds, and the dialog stays open.
    void enterTakesTheChosenColour()
    {
        // The key and modifiers arrive as ints and are cast back in press.
        QFETCH(int, key);
        QFETCH(int, modifiers);
        books::write(QStringLiteral("Basic.json"), kThree);
        Dialog d(loaded());
        const double reference[3] = {48, 55, 38}; // nearest: Warm Red
        d.dialog.setReferenceColor(reference);
        QSignalSpy accepted(&d.dialog, &QDialog::accepted);
        QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
        auto press = [key, modifiers](QWidget* w) { QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        // The name of the single selected colour, or an empty string when the selection is empty
        // or holds more than one.
        auto taken = [&d] { return d.dialog.selection().size() == 1 ? d.dialog.selection().first()->name : QString(); };

        // Enter in the find field only finds Grass: the dialog stays visible and is not accepted.
        QLineEdit* find = child<QLineEdit>(&d.dialog, "lineEditFindColor");
        find->setFocus();
        QTest::keyClicks(find, QStringLiteral("Grass"));
        find->completer()->popup()->hide();
        press(find);
        QCOMPARE(d.dialog.currentColor()->name, QStringLiteral("Grass"));
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(accepted.count(), 0);

        // Row 2 is Ocean's swatch. The click puts the focus on the list, where Enter accepts and
        // takes Ocean.
        clickRow(&d.dialog, 2);
        QVERIFY(list(&d.dialog)->hasFocus());
        press(list(&d.dialog));
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(taken(), QStringLiteral("Ocean"));

        // Accepting hid the dialog, so it is shown again. Space on the focused button runs
        // Nearest, and Enter then accepts what it found.
        d.dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
        auto* nearest = child<QPushButton>(&d.dialog, "nearestButton");
        nearest->setFocus();
        QTest::keyClick(nearest, Qt::Key_Space);
        QCOMPARE(d.dialog.currentColor()->name, QStringLiteral("Warm Red"));
        press(nearest);
        QCOMPARE(accepted.count(), 2);
        QCOMPARE(taken(), QStringLiteral("Warm Red"));

        // Alt+N reaches "Nearest" wherever the focus is; its text shows the key.
        d.dialog.show();
        // Ocean is chosen first so the shortcut has something to replace. The '&' in the text
        // marks N as the key.
        QVERIFY(QTest::qWaitForWindowActive(&d.dialog));
        clickRow(&d.dialog, 2);
        QCOMPARE(nearest->text(), QStringLiteral("&Nearest"));
        QTest::keyClick(list(&d.dialog), Qt::Key_N, Qt::AltModifier);
        QVERIFY(nearest->isDown()); // the button is being pressed
    }

    // The next dialog opens on the book shown last; "PIGMENTA" is shown as "PIGMENTA®"; a book
    // in a subfolder cannot be reached by its shown name.
    void booksInTheComboBox()
    {
        // The combo shows each book's file name without folder and suffix, in key order; the
        // nested book is third.
        books::write(QStringLiteral("Basic.json"), kThree);
        books::write(QStringLiteral("PIGMENTA Solid Coated.json"), books::book("PIGMENTA S", 4));
        books::write(QStringLiteral("Sub/Nested.json"), books::book("N", 2));
        const ColorBookMap map = loaded();
        {
            Dialog d(map);
            auto* combo = child<QComboBox>(&d.dialog, "pigmentaBooksComboBox");
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i)
                shown.append(combo->itemText(i));
            QCOMPARE(shown, (QStringList{"Basic", QStringLiteral("PIGMENTA\u00AE Solid Coated"), "Nested"}));
            QCOMPARE(combo->currentIndex(), 0);
            // Emitting activated acts as the user's choice. It switches the list to the 4-colour
            // book and records index 1 as the last one shown.
            emit combo->activated(1);
            QCOMPARE(text(&d.dialog, "colorCount"), QStringLiteral("4"));
            QCOMPARE(d.dialog.currentBook(), colorBookFolder() + QStringLiteral("PIGMENTA Solid Coated.json"));
            QCOMPARE(list(&d.dialog)->item(1)->text(), QStringLiteral("PIGMENTA S 1"));
            QCOMPARE(PigmentaColorsDialog::lastBookIndex(), 1);

            // The nested book is not found by its shown name. The list keeps the previous book's 8
            // rows (4 colours) and its count, yet index 2 is still recorded.
            emit combo->activated(2);
            QCOMPARE(d.prompts->informations, QStringList{QStringLiteral("Pigmenta book not found.")});
            QCOMPARE(text(&d.dialog, "colorCount"), QStringLiteral("4"));
            QCOMPARE(list(&d.dialog)->count(), 8);
            d.dialog.reject();
        }
        QCOMPARE(PigmentaColorsDialog::lastBookIndex(), 2);
        // Pointing the index back at the 4-colour book makes the next dialog open on it.
        PigmentaColorsDialog::setLastBookIndex(1);
        Dialog next(map);
        QCOMPARE(child<QComboBox>(&next.dialog, "pigmentaBooksComboBox")->currentIndex(), 1);
        QCOMPARE(text(&next.dialog, "colorCount"), QStringLiteral("4"));
    }

    // Another book chosen while a long one is being put into the list (the dialog lets events
    // through every thousand rows) replaces it: the long one's showing stops there, and the
    // list and the count are the other book's.
    void choosingABookWhileOneIsShown()
    {
        // 3000 colours make 6000 rows, enough for the filling to let events through several times.
        books::write(QStringLiteral("A Long.json"), books::book("L", 3000));
        books::write(QStringLiteral("B Short.json"), kThree);
        Dialog d(loaded());
        auto* combo = child<QComboBox>(&d.dialog, "pigmentaBooksComboBox");
        QCOMPARE(combo->itemText(0), QStringLiteral("A Long"));
        // The short book is shown first, so the later switch has a known book to come back to.
        emit combo->activated(1);
        QCOMPARE(text(&d.dialog, "colorCount"), QStringLiteral("3"));

        // While the long book fills the list, the user chooses the short one.
        bool chosen = false;
        // On the first rows inserted for the long book, a zero-delay timer chooses the short one
        // again. It fires while the filling lets events through. chosen keeps this to a single
        // shot.
        const QMetaObject::Connection whileFilling =
            connect(list(&d.dialog)->model(), &QAbstractItemModel::rowsInserted, [&] {
                if (chosen)
                    return;
                chosen = true;
                QTimer::singleShot(0, combo, [combo] { emit combo->activated(1); });
            });
        // Returns only after the long book's filling has been cut short and the short book shown.
        emit combo->activated(0);
        disconnect(whileFilling);
        QVERIFY(chosen);
        QCOMPARE(d.dialog.currentBook(), colorBookFolder() + QStringLiteral("B Short.json"));
        QCOMPARE(text(&d.dialog, "colorCount"), QStringLiteral("3"));
        QCOMPARE(list(&d.dialog)->count(), 6);
        QCOMPARE(list(&d.dialog)->item(1)->text(), QStringLiteral("Warm Red"));
        // No override cursor is left set after the interrupted showing.
        QVERIFY(!QApplication::overrideCursor());
    }

    void lastIndexPastTheEnd()
    {
        books::write(QStringLiteral("Basic.json"), kThree);
        PigmentaColorsDialog::setLastBookIndex(5);
        // Index 5 is past the single book. The dialog reports the book as not found and shows
        // nothing, so waiting for the count would never end.
        Dialog d(loaded(), false);
        QTRY_COMPARE(d.prompts->informations, QStringList{QStringLiteral("Pigmenta book not found.")});
        QCOMPARE(list(&d.dialog)->count(), 0);
    }

    // OK without a chosen colour still accepts, with an empty selection. After showing again,
    // Cancel rejects and hides.
    void okAndCancel()
    {
        books::write(QStringLiteral("Basic.json"), kThree);
        Dialog d(loaded());
        QSignalSpy accepted(&d.dialog, &QDialog::accepted);
        QTest::mouseClick(child<QPushButton>(&d.dialog, "okButton"), Qt::LeftButton);
        QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
        QCOMPARE(accepted.count(), 1);
        QVERIFY(d.dialog.selection().isEmpty());
        d.dialog.show();
        QTest::mouseClick(child<QPushButton>(&d.dialog, "cancelButton"), Qt::LeftButton);
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
        QVERIFY(d.dialog.isHidden());
    }

    // A selected row is filled with its colour and framed in black; others are painted as usual.
    void delegatePaintsChosenRows()
    {
        // A 60 by 40 image painted with a selected, enabled option. The item's background fills
        // the middle, and the pixels at x 0 and 57 and at y 2 must lie in the black frame.
        QListWidget view;
        auto* item = new QListWidgetItem(&view);
        item->setBackground(QBrush(QColor(20, 200, 90)));
        Delegate delegate;
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 60, 40);
        option.state = QStyle::State_Selected | QStyle::State_Enabled;
        delegate.paint(&painter, option, view.model()->index(0, 0));
        painter.end();
        QCOMPARE(image.pixelColor(30, 20), QColor(20, 200, 90));
        QCOMPARE(image.pixelColor(0, 20), QColor(Qt::black));
        QCOMPARE(image.pixelColor(57, 20), QColor(Qt::black));
        QCOMPARE(image.pixelColor(30, 2), QColor(Qt::black));
    }

    // ---- The page ---------------------------------------------------------------------------

    void pageLoadsBooksAndNamesTheFailingFile()
    {
        // Three two-colour books. The second in directory order is replaced by a colour with a
        // code but no lab, so loading keeps only the first. One error is logged, naming the file
        // and the missing "lab".
        for (const char* name : {"A.json", "B.json", "C.json"})
            books::write(QString::fromLatin1(name), books::book(name, 2));
        const QStringList order = books::iterationOrder();
        books::write(QFileInfo(order.at(1)).fileName(), "[{\"code\":\"X\"}]");
        Page p;
        QSignalSpy errors(&p.page, &ColorPickerViewerPage::sgLogError);
        p.page.setPageAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        QCOMPARE(p.page.colorBooks().keys(), QStringList{order.at(0)});
        QCOMPARE(errors.count(), 1);
        const QString message = errors.at(0).at(0).toString();
        QVERIFY2(message.contains(order.at(1)) && message.contains(QStringLiteral("\"lab\"")), qPrintable(message));

        // Hiding the page empties the book map; the next request fills it again.
        p.page.hide();
        // Showing the page again and asking for the books reloads all three, now that the second
        // holds a valid one-colour book.
        QVERIFY(p.page.colorBooks().isEmpty());
        p.page.show();
        books::write(QFileInfo(order.at(1)).fileName(), books::book("B", 1));
        p.page.setPageAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        QCOMPARE(p.page.colorBooks().size(), 3);
        // A loading with no failure logs nothing more, so the count stays at 1.
        QCOMPARE(errors.count(), 1);
    }

    // A printer profile must be set, or the button only prompts (see noProfileNoDialog).
    void addingAColourFromABook()
    {
        books::write(QStringLiteral("Basic.json"), kThree);
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        p.page.setPageAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        bool answered = false;
        // The dialog runs modally inside the button click. whenModal handles it when it opens, and
        // the click returns after OK.
        whenModal<PigmentaColorsDialog>([&](PigmentaColorsDialog* dialog) {
            QTRY_COMPARE(list(dialog)->count(), 6);
            // The host asking for the books again while the dialog shows them changes nothing here.
            p.page.setPageAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
            // Row 2 is Ocean's swatch.
            clickRow(dialog, 2);
            QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
            answered = true;
        });
        p.click("addPigmentaColorButton");
        QVERIFY(answered);
        // The colour is added with Ocean's name and Lab values, tagged ColorBook in its row, and
        // made current. One tracking event records the button click.
        QCOMPARE(p.page.colorNames(), QStringList{"Ocean"});
        ColorObjectWidget* entry = p.entry(0);
        QCOMPARE(entry->cieLab[0], 45.0);
        QCOMPARE(entry->cieLab[1], -10.0);
        QCOMPARE(entry->cieLab[2], -40.0);
        QCOMPARE(p.child<QListWidget>("listWidget")->item(0)->data(Qt::UserRole).toInt(), int(ColorBook));
        QCOMPARE(p.page.currentColor(), entry);
        QVERIFY(p.tracker.events.contains(
            QStringList{QStringLiteral("ColorPickerEvents"), QStringLiteral("AddPigmentaColorButtonClick"), QString()}));
        // The dialog does not outlive its use.
        QVERIFY(!p.page.findChild<PigmentaColorsDialog*>());

        // OK without a chosen colour, and Cancel after choosing one, add nothing.
        whenModal<PigmentaColorsDialog>([&](PigmentaColorsDialog* dialog) {
            // OK with nothing chosen adds nothing.
            QTRY_COMPARE(list(dialog)->count(), 6);
            QTest::mouseClick(child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        });
        p.click("addPigmentaColorButton");
        whenModal<PigmentaColorsDialog>([&](PigmentaColorsDialog* dialog) {
            // Closing after choosing rejects, so nothing is added.
            QTRY_COMPARE(list(dialog)->count(), 6);
            clickRow(dialog, 0);
            dialog->close();
        });
        p.click("addPigmentaColorButton");
        QCOMPARE(p.page.colorNames(), QStringList{"Ocean"});
    }

    // "Typed" is the page's current colour. Its Lab 58, -40, 45 is nearest to Grass at 60, -45.25,
    // 50, so Nearest chooses Grass and accepting appends it after "Typed".
    void nearestMeasuresAgainstThePagesCurrentColour()
    {
        books::write(QStringLiteral("Basic.json"), kThree);
        Page p;
        QVERIFY(p.page.setPrinterProfile(m_demo + QStringLiteral("Demo-CMYK-Press-D50.icc")));
        QVERIFY(p.page.addColor(ManualLab, 58, -40, 45, QStringLiteral("Typed")));
        p.page.setPageAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        whenModal<PigmentaColorsDialog>([&](PigmentaColorsDialog* dialog) {
            QTRY_VERIFY(child<QPushButton>(dialog, "nearestButton")->isEnabled());
            QTest::mouseClick(child<QPushButton>(dialog, "nearestButton"), Qt::LeftButton);
            dialog->accept();
        });
        p.click("addPigmentaColorButton");
        QCOMPARE(p.page.colorNames(), (QStringList{"Typed", "Grass"}));
    }

    // Without a printer profile, the button only asks for one: no dialog opens and no event is
    // tracked.
    void noProfileNoDialog()
    {
        books::write(QStringLiteral("Basic.json"), kThree);
        Page p;
        p.page.setPageAttribute(QStringLiteral("loadpigmentabooks"), nullptr);
        p.click("addPigmentaColorButton");
        QCOMPARE(p.prompts->informations, QStringList{QStringLiteral("Please load ICC Profile.")});
        QVERIFY(p.tracker.events.isEmpty());
    }
};

// Runs the private slots as tests on a QApplication. The moc include serves the Q_OBJECT class
// declared in this file.
QTEST_MAIN(TestPigmentaColorsDialog)
#include "tst_pigmentacolorsdialog.moc"
