#pragma once
// How the colour picker page asks the user something: information boxes, the one critical
// question and the file dialogs, and the short beep with which it signals. The program uses the
// plain Qt dialogs; tests put an object of their own in its place to read the messages and give
// the answers.

#include <QMessageBox>
#include <QString>

class QWidget;

class UserPrompts
{
public:
    virtual ~UserPrompts();

    // QMessageBox::information with the Ok button.
    virtual void information(QWidget* parent, const QString& title, const QString& text);
    // QMessageBox::critical with `buttons`; the button the user pressed.
    virtual QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons);
    // QFileDialog::getOpenFileName / getSaveFileName; empty when the user cancels. The save
    // dialog adds the extension of the chosen filter's first pattern to a name typed without
    // one; `filter` may hold several filters separated by ";;", and `selectedFilter` (when
    // given) receives the one chosen.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QString& filter, QString* selectedFilter = nullptr);
    // A short alert sound (the instrument's signals to the user).
    virtual void beep();
};
