/*
 * Forwards to Qt's message boxes, the open dialog and the platform beep, each through a virtual
 * method. saveFileName builds its own save dialog, so the default extension follows whichever
 * filter is selected.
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
                                  const QString& filter, QString* selectedFilter)
{
    // A name typed without an extension gets the chosen filter's, before the dialog asks
    // whether to replace an existing file of that name.
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Uses the first `*.ext` in a filter; for "Images (*.png *.jpg)" that is png. A filter without
    // such a pattern leaves the previous suffix in place.
    auto takeSuffix = [&dialog](const QString& chosen) {
        const QRegularExpressionMatch pattern = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(chosen);
        if (pattern.hasMatch())
            dialog.setDefaultSuffix(pattern.captured(1));
    };
    // Reads the filter selected when the dialog opens. The connection then follows each filter the
    // user picks, so the suffix matches the last one chosen.
    takeSuffix(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, takeSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // The filter is written only on acceptance; after a cancel, *selectedFilter is left as it was.
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

void UserPrompts::beep()
{
    Os::beep();
}
