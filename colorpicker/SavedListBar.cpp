/*
 * A hidden panel with a wrapping label and Restore and Discard buttons whose clicks are passed on
 * as the bar's own signals; offer fills in the count and shows it.
 */
#include "SavedListBar.h"

#include "WrappingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

SavedListBar::SavedListBar(QWidget* parent)
    : QFrame(parent)
    , m_label(new WrappingLabel(this))
{
    // Fixed object names let the bar and its parts be found by name.
    setObjectName(QStringLiteral("sessionRestoreBar"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    m_label->setObjectName(QStringLiteral("sessionRestoreLabel"));
    layout->addWidget(m_label);
    auto* buttons = new QHBoxLayout;
    auto* restore = new QPushButton(tr("Restore"), this);
    restore->setObjectName(QStringLiteral("restoreSessionButton"));
    auto* discard = new QPushButton(tr("Discard"), this);
    discard->setObjectName(QStringLiteral("discardSessionButton"));
    buttons->addWidget(restore);
    buttons->addWidget(discard);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(restore, &QPushButton::clicked, this, &SavedListBar::restoreClicked);
    connect(discard, &QPushButton::clicked, this, &SavedListBar::discardClicked);
    hide();
}

void SavedListBar::offer(int colors)
{
    // The count is formatted in the user's locale, so 1234 may show as "1,234" under English group
    // separators.
    m_label->setText(tr("The color list of your last session holds %1 colors.").arg(QLocale().toString(colors)));
    show();
}
