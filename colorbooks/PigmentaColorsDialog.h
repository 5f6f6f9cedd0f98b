#pragma once
// Picks one spot colour from the loaded colour books: one book at a time as a list of swatches
// with their names, a combo box of the books, a find field (an exact name on Return; names
// containing the typed text offered as you type), the chosen colour's swatch, name and Lab, and
// "Nearest" (Alt+N), which picks the colour of the shown book closest to a reference colour.
// Enter takes the chosen colour as Ok does, except in the find field, where it finds.
//
// The list shows each colour as two rows (its swatch, then its name); the colour entries behind
// the rows are made when a colour is chosen, so a book of thousands of colours shows at once.

#include "ColorBookWidgets.h"

#include <QDialog>
#include <QString>
#include <QVector>

#include <memory>

class ColorObjectWidget;
class QKeyEvent;
class QListWidgetItem;
class QStringListModel;
class UserPrompts;

namespace Ui {
class PigmentaColorsDialog;
}

class PigmentaColorsDialog : public QDialog
{
    Q_OBJECT
public:
    PigmentaColorsDialog(const ColorBookMap& books, QWidget* parent = nullptr);
    ~PigmentaColorsDialog() override;

    // After exec() returned Accepted: the chosen colour, or nothing when none was chosen.
    const QVector<ColorObjectWidget*>& selection() const { return m_selection; }

    // The colour "Nearest" measures against (L*, a*, b*); without one it is disabled.
    void setReferenceColor(const double lab[3]);
    // The message box; the plain Qt one unless replaced.
    void setPrompts(std::shared_ptr<UserPrompts> prompts);

    // The book asked for (its map key once found), the entries of its colours by position
    // (null until a colour is chosen) and the colour shown in the detail area.
    const QString& currentBook() const { return m_currentBook; }
    const QVector<ColorObjectWidget*>& shownWidgets() const { return m_shownWidgets; }
    ColorObjectWidget* currentColor() const { return m_currentColor; }

    // The combo index of the book shown last by any dialog of the process (0 at start).
    static int lastBookIndex();
    static void setLastBookIndex(int index);

public slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void onItemClicked(QListWidgetItem* item);
    void onColorObjectClicked(ColorObjectWidget* obj);
    void findColor();
    void on_pigmentaBooksComboBox_activated(int index);
    void on_nearestButton_clicked();
    void onCompletionChosen(const QString& name);

private:
    void showFirstBook();
    void selectBook(const QString& name);
    // Shows the colours of the book `key` as the showing numbered `shown`; stops where another
    // showing began meanwhile.
    void fillList(const QString& key, int shown);
    void removeShownColors();
    // The entry at position k of the shown book, made on first need.
    ColorObjectWidget* shownWidget(int k);
    void showRow(int row);
    void showColorDetails(ColorObjectWidget* widget);
    void clearColorDetails();
    void updateNearestButton();

    QString m_currentBook;
    // Counts the books shown, so that a showing knows when another one replaced it.
    int m_bookShown = 0;
    QVector<ColorObjectWidget*> m_shownWidgets;
    ColorObjectWidget* m_currentColor = nullptr;
    QVector<ColorObjectWidget*> m_selection;
    ColorBookMap m_books;
    Ui::PigmentaColorsDialog* ui;

    ColorBookWidgets m_shownBook;
    bool m_hasReference = false;
    double m_reference[3] = {0, 0, 0};
    QStringListModel* m_completionNames = nullptr;
    std::shared_ptr<UserPrompts> m_prompts;
};
