#include "AddLabColorDialog.h"

#include "ApplicationPaths.h"
#include "MyDoubleValidator.h"
#include "UserPrompts.h"

#include "ui_AddLabColorDialog.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// The number offered in the next default name; advanced by every accepted dialog.
int defaultNameCounter = 1;

// The fields take the point and the decimal separator of the user's language alike.
double numberOf(const QString& text)
{
    bool ok = false;
    const double value = MyDoubleValidator::toNumber(text, &ok);
    return ok ? value : 0.0;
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

    ui->lineEditL->setValidator(new MyDoubleValidator(0.0, 100.0, 2, ui->lineEditL));
    ui->lineEditA->setValidator(new MyDoubleValidator(-128.0, 127.0, 2, ui->lineEditA));
    ui->lineEditB->setValidator(new MyDoubleValidator(-128.0, 127.0, 2, ui->lineEditB));
    ui->lineEditL->setText(QString::number(m_l, 'g', 6));
    ui->lineEditA->setText(QString::number(m_a, 'g', 6));
    ui->lineEditB->setText(QString::number(m_b, 'g', 6));

    m_conversions.setLabProfilePath(defaultLabProfilePath());
    m_conversions.setDisplayProfilePath(defaultDisplayProfile());
    m_conversions.setPrinterProfile(m_profilePath, m_colorSpace);
    updatePreview();

    connect(ui->lineEditL, &QLineEdit::textEdited, this, &AddLabColorDialog::onLvalueChanged);
    connect(ui->lineEditA, &QLineEdit::textEdited, this, &AddLabColorDialog::onAvalueChanged);
    connect(ui->lineEditB, &QLineEdit::textEdited, this, &AddLabColorDialog::onBvalueChanged);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &AddLabColorDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &AddLabColorDialog::reject);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);

    // A text left unfinished is replaced by the validator's fix-up when editing ends, which
    // is no edit of the user's: take the value the field then shows.
    connect(ui->lineEditL, &QLineEdit::editingFinished, this, [this] { onLvalueChanged(ui->lineEditL->text()); });
    connect(ui->lineEditA, &QLineEdit::editingFinished, this, [this] { onAvalueChanged(ui->lineEditA->text()); });
    connect(ui->lineEditB, &QLineEdit::editingFinished, this, [this] { onBvalueChanged(ui->lineEditB->text()); });
}

AddLabColorDialog::~AddLabColorDialog()
{
    // Hiding the dialog on its way out ends the editing of the focused field; this part of
    // the dialog is gone by then.
    for (QLineEdit* edit : {ui->lineEditL, ui->lineEditA, ui->lineEditB})
        disconnect(edit, nullptr, this, nullptr);
    delete ui;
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

void AddLabColorDialog::onLvalueChanged(QString text)
{
    m_l = numberOf(text);
    updatePreview();
}

void AddLabColorDialog::onAvalueChanged(QString text)
{
    m_a = numberOf(text);
    updatePreview();
}

void AddLabColorDialog::onBvalueChanged(QString text)
{
    m_b = numberOf(text);
    updatePreview();
}

void AddLabColorDialog::accept()
{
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
