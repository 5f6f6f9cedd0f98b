/*
 * Shows three colour patches, CIE, device and edited, with one shared L*a*b* read-out. The setters
 * store a colour or Lab triple, update the patch or the read-out and emit valuesChanged. Hovering
 * a patch renames the read-out and shows that patch's stored Lab, then emits a signal for that
 * patch. The device patch's tool tip carries the gamut warning together with a warning mark.
 */
#include "CombinedColorsWidget.h"

#include "GamutWarningMark.h"
#include "ui_CombinedColorsWidget.h"

#include <QLocale>

CombinedColorsWidget::CombinedColorsWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::CombinedColorsWidgetForm)
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("background-color:lightgray"));
    ui->labelL->setText(QStringLiteral("0.00"));
    ui->labelA->setText(QStringLiteral("0.00"));
    ui->labelB->setText(QStringLiteral("0.00"));
    connect(ui->cieColorLabel, &HoverLabel::underLabel, this, &CombinedColorsWidget::onCieLabelHover);
    connect(ui->deviceColorLabel, &HoverLabel::underLabel, this, &CombinedColorsWidget::onDeviceLabelHover);
    connect(ui->editedDeviceColorLabel, &HoverLabel::underLabel, this, &CombinedColorsWidget::onEditedLabelHover);
}

CombinedColorsWidget::~CombinedColorsWidget()
{
    // The form object is owned here and created in the constructor.
    delete ui;
}

void CombinedColorsWidget::setCieColor(const QColor& c)
{
    m_cieColor = c;
    ui->cieColorLabel->setColor(c);
    emit valuesChanged();
}

void CombinedColorsWidget::setDeviceColor(const QColor& c)
{
    m_deviceColor = c;
    ui->deviceColorLabel->setColor(c);
    emit valuesChanged();
}

void CombinedColorsWidget::setEditedColor(const QColor& c)
{
    m_editedColor = c;
    ui->editedDeviceColorLabel->setColor(c);
    emit valuesChanged();
}

void CombinedColorsWidget::setCieLab(double l, double a, double b)
{
    // Setting any triple shows it at once in the read-out, whichever patch the read-out was last
    // named for.
    m_cieLab[0] = l, m_cieLab[1] = a, m_cieLab[2] = b;
    showLab(m_cieLab);
    emit valuesChanged();
}

void CombinedColorsWidget::setDeviceLab(double l, double a, double b)
{
    m_deviceLab[0] = l, m_deviceLab[1] = a, m_deviceLab[2] = b;
    showLab(m_deviceLab);
    emit valuesChanged();
}

void CombinedColorsWidget::setEditedLab(double l, double a, double b)
{
    m_editedLab[0] = l, m_editedLab[1] = a, m_editedLab[2] = b;
    showLab(m_editedLab);
    emit valuesChanged();
}

void CombinedColorsWidget::setDeviceGamutWarning(const QString& toolTip)
{
    // An empty tool tip hides the mark; the tool tip is set only when it differs.
    GamutWarningMark::show(ui->deviceColorLabel, !toolTip.isEmpty());
    if (ui->deviceColorLabel->toolTip() != toolTip)
        ui->deviceColorLabel->setToolTip(toolTip);
}

QString CombinedColorsWidget::deviceGamutWarning() const
{
    // The warning text is returned only while the mark is shown, otherwise an empty string.
    return GamutWarningMark::isShown(ui->deviceColorLabel) ? ui->deviceColorLabel->toolTip() : QString();
}

void CombinedColorsWidget::onCieLabelHover()
{
    ui->selectedColorLabel->setText(tr("CIE Color"));
    showLab(m_cieLab);
    emit underCieLabel();
}

void CombinedColorsWidget::onDeviceLabelHover()
{
    ui->selectedColorLabel->setText(tr("Device Color"));
    showLab(m_deviceLab);
    emit underDeviceLabel();
}

void CombinedColorsWidget::onEditedLabelHover()
{
    ui->selectedColorLabel->setText(tr("Edited Device Color"));
    showLab(m_editedLab);
    emit underEditedDeviceLabel();
}

// Two decimals in the current locale, e.g. 12.5 shows as "12.50", or "12,50" where the comma is
// the decimal sign.
void CombinedColorsWidget::showLab(const double (&lab)[3])
{
    // Numbers for people: in the user's locale, as the spin boxes beside them.
    const QLocale locale;
    ui->labelL->setText(locale.toString(lab[0], 'f', 2));
    ui->labelA->setText(locale.toString(lab[1], 'f', 2));
    ui->labelB->setText(locale.toString(lab[2], 'f', 2));
}
