/*
 * Sets up the status banner from its designer form and switches it between two looks. showReady
 * sets the connected icon and a blue style. showNotConnected and showNeedsCalibration share
 * showWarningLook and differ only in their text. Each show call sets the look before the text, and
 * setText leaves the icon and style as they are.
 */
#include "TitleWidget.h"

#include "ui_TitleWidget.h"

#include <QPixmap>

TitleWidget::TitleWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TitleWidgetForm)
{
    ui->setupUi(this);
}

TitleWidget::~TitleWidget()
{
    delete ui;
}

void TitleWidget::setText(const QString& text)
{
    ui->textLabel->setText(text);
}

void TitleWidget::showReady(const QString& name)
{
    ui->iconLabel->setPixmap(QPixmap(QStringLiteral(":/Transmissive/InstrumentStatus_Connected.png")));
    // The `QWidget` selector also matches the child labels, so the icon and text take this
    // background and text colour too.
    setStyleSheet(QStringLiteral("QWidget { background-color : rgb(55,132,233); color : white;border-radius: 5px;}"));
    setText(tr("%1 connected. Ready to measure.").arg(name));
}

void TitleWidget::showNotConnected(const QString& name)
{
    showWarningLook();
    setText(tr("Please connect your %1").arg(name));
}

void TitleWidget::showNeedsCalibration(const QString& name)
{
    showWarningLook();
    setText(tr("%1 connected. Calibration needed.").arg(name));
}

void TitleWidget::showWarningLook()
{
    ui->iconLabel->setPixmap(QPixmap(QStringLiteral(":/Transmissive/InstrumentStatus_NotConnected.png")));
    setStyleSheet(QStringLiteral("QWidget { background-color : rgb(255,212,0); color : black;border-radius: 5px;}"));
}
