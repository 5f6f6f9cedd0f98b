#include "AddLabColorDialog.h"

#include "ApplicationPaths.h"
#include "MyDoubleValidator.h"
#include "UserPrompts.h"

#include "ui_AddLabColorDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The number offered in the next default name; advanced by every accepted dialog.
int defaultNameCounter = 1;

// Writes the text of `widget` in red while `refused`, else in the colour of its surroundings.
void showRefused(QWidget* widget, bool refused)
{
    QPalette palette; // no colour of its own
    if (refused)
        palette.setColor(widget->foregroundRole(), QColor(192, 0, 0));
    widget->setPalette(palette);
}

// A screen channel for the style sheet. The engine may return values outside 0..255 for
// colours the display cannot show, and a tiny value would be written with an exponent: the
// style sheet takes neither and then paints no colour at all.
double screenChannel(double v)
{
    if (!(v >= 1e-4))
        return 0;
    return v < 255 ? v : 255;
}

} // namespace

AddLabColorDialog::AddLabColorDialog(const QString& profilePath, const QString& colorSpace,
                                     const QStringList& existingNames, QWidget* parent)
    : QDialog(parent)
    , m_profilePath(profilePath)
    , m_colorSpace(colorSpace)
    , m_existingNames(existingNames)
    , ui(new Ui::AddLabColorDialog)
    , m_prompts(std::make_shared<UserPrompts>())
{
    ui->setupUi(this);

    ui->colorNameLineEdit->setText(tr("Manual Color %1").arg(defaultNameCounter));

    setUpField(ui->lineEditL, ui->rangeLabelL, 0.0, 100.0, &m_l);
    setUpField(ui->lineEditA, ui->rangeLabelA, -128.0, 127.0, &m_a);
    setUpField(ui->lineEditB, ui->rangeLabelB, -128.0, 127.0, &m_b);

    m_conversions.setLabProfilePath(defaultLabProfilePath());
    m_conversions.setDisplayProfilePath(defaultDisplayProfile());
    m_conversions.setPrinterProfile(m_profilePath, m_colorSpace);
    updatePreview();

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &AddLabColorDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &AddLabColorDialog::reject);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

AddLabColorDialog::~AddLabColorDialog()
{
    delete ui;
}

void AddLabColorDialog::setUpField(QLineEdit* edit, QLabel* range, double bottom, double top, double* value)
{
    edit->setValidator(new MyDoubleValidator(bottom, top, 2, edit));
    edit->setText(QString::number(*value, 'g', 6));
    // Room for the longest number the field takes ("-128.00"), and the field's margins.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-128.00")) + 16);
    const QLocale locale;
    range->setText(tr("%1 to %2").arg(locale.toString(bottom), locale.toString(top)));
    // The value and the preview follow the text while it is a number within the range; else the
    // field and its range turn red, and Ok waits.
    connect(edit, &QLineEdit::textChanged, this, [this, edit, range, value] {
        const bool acceptable = edit->hasAcceptableInput();
        if (acceptable) {
            *value = MyDoubleValidator::toNumber(edit->text());
            updatePreview();
        }
        showRefused(edit, !acceptable);
        showRefused(range, !acceptable);
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(valuesAcceptable());
    });
}

bool AddLabColorDialog::valuesAcceptable() const
{
    return ui->lineEditL->hasAcceptableInput() && ui->lineEditA->hasAcceptableInput()
           && ui->lineEditB->hasAcceptableInput();
}

void AddLabColorDialog::setPrompts(std::shared_ptr<UserPrompts> prompts)
{
    m_prompts = prompts ? std::move(prompts) : std::make_shared<UserPrompts>();
}

void AddLabColorDialog::updatePreview()
{
    const double lab[3] = {m_l, m_a, m_b};
    double rgb[3] = {0, 0, 0};
    m_conversions.labToScreenRgb(lab, rgb); // a failure leaves black
    m_previewColor = QColor::fromRgbF(screenChannel(rgb[0]) / 255.0, screenChannel(rgb[1]) / 255.0,
                                      screenChannel(rgb[2]) / 255.0);
    ui->colorLabel->setStyleSheet(previewStyleSheet(rgb));
}

QString AddLabColorDialog::previewStyleSheet(const double rgb[3])
{
    return QStringLiteral("border: 2px solid black;background-color: rgb( %1, %2, %3 );")
        .arg(QString::number(screenChannel(rgb[0])), QString::number(screenChannel(rgb[1])),
             QString::number(screenChannel(rgb[2])));
}

void AddLabColorDialog::accept()
{
    if (!valuesAcceptable())
        return;
    m_name = ui->colorNameLineEdit->text();
    if (m_existingNames.contains(m_name, Qt::CaseSensitive)) {
        m_prompts->information(nullptr, QStringLiteral("Color Picker"),
                               tr("A color with this name already exists. Please choose another name."));
        return;
    }
    ++defaultNameCounter;
    QDialog::accept();
}

void AddLabColorDialog::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press Ok, wherever the focus is; Escape cancels (QDialog's own keys).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        QPushButton* ok = ui->buttonBox->button(QDialogButtonBox::Ok);
        if (ok && ok->isEnabled())
            ok->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
