#include "ColorObjectWidget.h"

#include "ColorConversions.h"
#include "GamutWarningMark.h"
#include "ui_ColorObjectWidget.h"

#include <QEvent>
#include <QLocale>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

namespace {

QString patchStyle(const QColor& c)
{
    return QStringLiteral("background-color: rgb( %1, %2, %3 );").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Setting a style sheet re-polishes the widget even when the text is the same; a list of many
// entries recalculated at once would pay for that on every entry. A widget not yet polished is
// polished first: the style it had may have been read already (when a child of it was made),
// and a change before the first polish would not be read again.
void setStyleIfChanged(QWidget* widget, const QString& style)
{
    if (widget->styleSheet() == style)
        return;
    widget->ensurePolished();
    widget->setStyleSheet(style);
}

} // namespace

ColorObjectWidget::ColorObjectWidget(QWidget* parent)
    : ColorObjectWidget(parent, Form::Now)
{
}

ColorObjectWidget::ColorObjectWidget(QWidget* parent, Form form)
    : QWidget(parent)
    , color(Qt::black)
    , selected(false)
{
    std::fill(std::begin(cieLab), std::end(cieLab), 0.0);
    std::fill(std::begin(editedLab), std::end(editedLab), 0.0);
    std::fill(std::begin(deviceCmyk), std::end(deviceCmyk), 0.0);
    std::fill(std::begin(editedCmyk), std::end(editedCmyk), 0.0);
    std::fill(std::begin(displayRgb), std::end(displayRgb), 0.0);
    std::fill(std::begin(deviceRgb), std::end(deviceRgb), 0.0);
    std::fill(std::begin(printerLab), std::end(printerLab), ColorConversions::kNoValue);
    gamutDeltaE = ColorConversions::kNoValue;
    installEventFilter(this);
    setAttribute(Qt::WA_MouseTracking);
    if (form == Form::Now)
        makeForm();
}

ColorObjectWidget::~ColorObjectWidget()
{
    delete ui;
}

void ColorObjectWidget::makeForm()
{
    ui = new Ui::ColorObjectWidgetForm;
    ui->setupUi(this);
    ui->label->installEventFilter(this);
    // The styles are set once the form's widgets are all there: a widget's style is read when a
    // child of it is made, and a style changed after that but before the widget is first shown
    // is not read again. They show what was set before the form was made (else the form's own:
    // a white entry with a red patch).
    ui->widget->setStyleSheet(lookStyles().first);
    ui->label->setStyleSheet(m_colorSet ? patchStyle(color) : QStringLiteral("background-color: red"));
    ui->colorNameLabel->setStyleSheet(lookStyles().second);
    if (m_nameSet)
        ui->colorNameLabel->setText(name);
    if (m_outOfGamut)
        GamutWarningMark::show(ui->label, true);
    if (m_focusFrame)
        m_focusFrame->raise();
}

void ColorObjectWidget::dropForm()
{
    if (!ui)
        return;
    // The container with the patch and the name, then the layout that held it.
    delete ui->widget;
    delete layout();
    delete ui;
    ui = nullptr;
}

std::pair<QString, QString> ColorObjectWidget::lookStyles() const
{
    switch (m_look) {
    case Look::Selected:
        return {patchStyle(QColor(153, 230, 255)), QStringLiteral("color:white;")};
    case Look::Unselected:
        return {QStringLiteral("background-color:white;"), QStringLiteral("color:black;")};
    case Look::Form:
        break;
    }
    return {QStringLiteral("background-color:white"), QStringLiteral("color:black")};
}

void ColorObjectWidget::ensureForm()
{
    if (!ui)
        makeForm();
}

bool ColorObjectWidget::event(QEvent* event)
{
    if (!ui) {
        // Every new widget asks to be polished once the event loop runs; an entry waiting for its
        // form is polished when it is shown (or measured), and makes its form then.
        if (event->type() == QEvent::PolishRequest)
            return true;
        if (event->type() == QEvent::Polish)
            makeForm();
    }
    return QWidget::event(event);
}

void ColorObjectWidget::setColor(const QColor& c)
{
    color = c;
    m_colorSet = true;
    showColor();
}

void ColorObjectWidget::showColor()
{
    if (ui)
        setStyleIfChanged(ui->label, patchStyle(color));
}

void ColorObjectWidget::setName(const QString& text)
{
    name = text;
    m_nameSet = true;
    if (ui)
        ui->colorNameLabel->setText(text);
    updateToolTip();
}

void ColorObjectWidget::setMeasured(const MeasuredSpectrum& spectrum)
{
    measured = spectrum;
    updateToolTip();
}

void ColorObjectWidget::updateToolTip()
{
    // A long name is cut in the entry; the whole of it shows on hovering, and for an average of
    // several readings how far they lay apart.
    QString tip = name;
    if (measured.readings > 1)
        tip += QLatin1Char('\n')
            + tr("Average of %1 readings; largest %2 of a reading from the average: %3")
                  .arg(measured.readings)
                  .arg(QString(QChar(0x2206)) + QStringLiteral("E 2000"))
                  .arg(QLocale().toString(measured.spread, 'f', 2));
    setToolTip(tip);
}

void ColorObjectWidget::setSelectedLook()
{
    m_look = Look::Selected;
    selected = true;
    showLook();
}

void ColorObjectWidget::setUnselectedLook()
{
    m_look = Look::Unselected;
    selected = false;
    showLook();
}

void ColorObjectWidget::showLook()
{
    if (!ui)
        return;
    const auto [container, nameLabel] = lookStyles();
    setStyleIfChanged(ui->widget, container);
    setStyleIfChanged(ui->colorNameLabel, nameLabel);
}

void ColorObjectWidget::setFocusFrame(bool shown)
{
    if (!shown && !m_focusFrame)
        return;
    if (!m_focusFrame) {
        m_focusFrame = new QWidget(this);
        m_focusFrame->setObjectName(QStringLiteral("focusFrame"));
        m_focusFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_focusFrame->setAttribute(Qt::WA_StyledBackground);
        m_focusFrame->setStyleSheet(QStringLiteral("border: 2px solid rgb(0, 60, 130); background: transparent;"));
    }
    m_focusFrame->setGeometry(rect());
    m_focusFrame->raise();
    m_focusFrame->setVisible(shown);
}

void ColorObjectWidget::copyFrom(const ColorObjectWidget& other)
{
    copyValuesFrom(other);
    std::copy(std::begin(other.deviceCmyk), std::end(other.deviceCmyk), editedCmyk);
}

void ColorObjectWidget::copyValuesFrom(const ColorObjectWidget& other)
{
    setValues(other.values());
}

ColorEntryValues ColorObjectWidget::values() const
{
    ColorEntryValues v;
    v.name = name;
    v.color = color;
    v.measured = measured;
    std::copy(std::begin(cieLab), std::end(cieLab), v.cieLab);
    std::copy(std::begin(editedLab), std::end(editedLab), v.editedLab);
    std::copy(std::begin(displayRgb), std::end(displayRgb), v.displayRgb);
    std::copy(std::begin(deviceRgb), std::end(deviceRgb), v.deviceRgb);
    std::copy(std::begin(deviceCmyk), std::end(deviceCmyk), v.deviceCmyk);
    std::copy(std::begin(editedCmyk), std::end(editedCmyk), v.editedCmyk);
    std::copy(std::begin(printerLab), std::end(printerLab), v.printerLab);
    v.gamutDeltaE = gamutDeltaE;
    v.outOfGamut = m_outOfGamut;
    return v;
}

void ColorObjectWidget::setValues(const ColorEntryValues& v)
{
    measured = v.measured;
    setName(v.name);
    setColor(v.color);
    std::copy(std::begin(v.cieLab), std::end(v.cieLab), cieLab);
    std::copy(std::begin(v.editedLab), std::end(v.editedLab), editedLab);
    std::copy(std::begin(v.displayRgb), std::end(v.displayRgb), displayRgb);
    std::copy(std::begin(v.deviceRgb), std::end(v.deviceRgb), deviceRgb);
    std::copy(std::begin(v.deviceCmyk), std::end(v.deviceCmyk), deviceCmyk);
    std::copy(std::begin(v.editedCmyk), std::end(v.editedCmyk), editedCmyk);
    std::copy(std::begin(v.printerLab), std::end(v.printerLab), printerLab);
    gamutDeltaE = v.gamutDeltaE;
    setOutOfGamut(v.outOfGamut);
}

void ColorObjectWidget::setOutOfGamut(bool out)
{
    if (out == m_outOfGamut)
        return;
    m_outOfGamut = out;
    if (ui)
        GamutWarningMark::show(ui->label, out);
}

QString ColorObjectWidget::gamutWarning() const
{
    // Waiting for its check, it has no numbers to give.
    if (!m_outOfGamut || gamutCheckPending)
        return QString();
    return tr("Out of gamut: ΔE 2000 is %1; nearest printable Lab %2 / %3 / %4")
        .arg(QLocale().toString(gamutDeltaE, 'f', 2), QLocale().toString(printerLab[0], 'f', 2),
             QLocale().toString(printerLab[1], 'f', 2), QLocale().toString(printerLab[2], 'f', 2));
}

bool ColorObjectWidget::eventFilter(QObject* watched, QEvent* event)
{
    // On a marked patch the tool tip is the sign's; elsewhere the entry's name.
    if (ui && watched == ui->label && event->type() == QEvent::ToolTip && m_outOfGamut) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), gamutWarning(), ui->label);
        return true;
    }
    if (watched == this && event->type() == QEvent::MouseButtonRelease) {
        emit onClick(this);
        return false;
    }
    if (watched == this && event->type() == QEvent::Resize && m_focusFrame)
        m_focusFrame->setGeometry(rect());
    return QWidget::eventFilter(watched, event);
}
