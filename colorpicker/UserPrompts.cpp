/*
 * Forwards to Qt's message boxes and file dialogs and to the platform beep, each through a virtual
 * method so another object can answer instead. Only saveFileName does more than forward: it builds
 * its own dialog so it can set a default extension.
 */
#include "UserPrompts.h"

#include "Os.h"

#include <QFileDialog>
#include <QRegularExpression>

UserPrompts::~UserPrompts() = default;

void UserPrompts::information(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

QMessageBox::StandardButton UserPrompts::critical(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons)
{
    return QMessageBox::critical(parent, title, text, buttons);
}

QString UserPrompts::openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                  const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString UserPrompts::saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                  const QString& filter)
{
    // A name typed without an extension gets the filter's, before the dialog asks whether to
    // replace an existing file of that name.
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Takes the first `*.ext` pattern anywhere in the filter string; for "Text (*.txt *.csv)" the
    // suffix is txt. A filter with no such pattern sets no suffix.
    const QRegularExpressionMatch pattern = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    if (pattern.hasMatch())
        dialog.setDefaultSuffix(pattern.captured(1));
    // A cancel, or an accepted dialog with no file, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void UserPrompts::beep()
{
    Os::beep();
}
