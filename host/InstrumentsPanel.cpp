/*
 * Builds a dock of controls for simulated instruments and turns each control into one simulator
 * call: plugging in a model, putting it on the plate, choosing its sample, pressing its button,
 * changing its head, arming errors and laying or feeding a chart. Every call's result goes through
 * check(), which writes the report line and then calls refresh(). refresh() rebuilds the
 * instrument list from the simulator only when the list's text or swatch colours change, and then
 * updateControls() enables what the selected instrument supports. m_samples keeps the panel's own
 * record of each instrument's sample (its screen colour and text), keyed by instrument id. A 250
 * ms timer repeats refresh() while the panel is shown.
 */
#include "InstrumentsPanel.h"

#include "SpotreadInstruments.h"

#include <KelvraDevice.h>
#include <KelvraDeviceSimulator.h>
#include <Tintora.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

Q_LOGGING_CATEGORY(lcInstruments, "pravix.instruments")

namespace {

// One pluggable model: `name` is the exact, case-sensitive key of modelForName() and modelNames(),
// `label` is translated with tr() when shown, and the family and variant are what
// KVSimulatorAttach() receives.
struct Model
{
    const char* name;
    int family;
    int variant;
    const char* label;
};

// The order here is the order of the model combo box, so onAttach() can index this table with the
// combo's row.
const Model kModels[] = {
    {"vireo3", kKVSimFamilyVireo3, kKVSimVireo3Standard, QT_TRANSLATE_NOOP("InstrumentsPanel", "Vireo 3")},
    {"vireo3-plus", kKVSimFamilyVireo3, kKVSimVireo3Plus, QT_TRANSLATE_NOOP("InstrumentsPanel", "Vireo 3 PLUS")},
    {"vireo3-plus-m3", kKVSimFamilyVireo3, kKVSimVireo3PlusM3,
     QT_TRANSLATE_NOOP("InstrumentsPanel", "Vireo 3 PLUS M3")},
    {"vireo-gen2", kKVSimFamilyVireoGen2, kKVSimVireoGen2RevisionD,
     QT_TRANSLATE_NOOP("InstrumentsPanel", "Vireo (2nd generation)")},
    {"pocketa", kKVSimFamilyPocketa, kKVSimPocketaStandard, QT_TRANSLATE_NOOP("InstrumentsPanel", "Pocketa")},
    {"tabula", kKVSimFamilyTabula, kKVSimTabulaVireoGen2,
     QT_TRANSLATE_NOOP("InstrumentsPanel", "Tabula (Vireo 2nd generation head)")},
    {"tabula3", kKVSimFamilyTabula3, kKVSimTabula3Standard, QT_TRANSLATE_NOOP("InstrumentsPanel", "Tabula 3")},
    {"tabula3-plus", kKVSimFamilyTabula3, kKVSimTabula3Plus, QT_TRANSLATE_NOOP("InstrumentsPanel", "Tabula 3 PLUS")},
    {"strator", kKVSimFamilyStrator, kKVSimStratorStandard, QT_TRANSLATE_NOOP("InstrumentsPanel", "Strator")},
};

// The small chart the panel lays or feeds: 3 rows of 4 patches (CIELAB, D50), laid with the
// centre of its top-left patch at kChartX, kChartY, rows kChartRowPitch apart, columns
// kChartColumnPitch apart (mm).
const double kSmallChart[3][4][3] = {
    {{90, 0, 0}, {70, 20, 10}, {55, -30, 20}, {40, 10, -40}},
    {{30, 5, 5}, {60, 40, 30}, {75, -10, 60}, {50, 0, -20}},
    {{22, 2, -3}, {85, -5, 15}, {45, 35, -10}, {65, 15, 45}},
};
// Patch (row r, column c) is laid with its centre at x = 40 + 25c, y = 30 + 20r; the bottom-right
// patch (row 2, column 3) lands at x 115, y 70.
constexpr double kChartX = 40, kChartY = 30, kChartRowPitch = 20, kChartColumnPitch = 25;

// A combo box that shows as much of its current text as there is room for, instead of
// widening the panel to its longest item.
void narrow(QComboBox* combo)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo asks for room for about 10 characters and elides the rest of its text.
    combo->setMinimumContentsLength(10);
}

// The families for which the chart buttons are enabled.
bool isChartReader(int family)
{
    return family == kKVSimFamilyTabula || family == kKVSimFamilyTabula3 || family == kKVSimFamilyStrator;
}

// A head's index in this list is the index handed to KVSimulatorChangeHead(); the head the
// simulator reports is clamped to 0..2 before it indexes this list.
const char* const kHeads[] = {QT_TRANSLATE_NOOP("InstrumentsPanel", "Standard head"),
                              QT_TRANSLATE_NOOP("InstrumentsPanel", "M3 head"),
                              QT_TRANSLATE_NOOP("InstrumentsPanel", "Ambient light head")};

struct ErrorCode
{
    int code;
    const char* label;
};

// Each code is stored as the error combo item's data, which onInjectError() reads back.
const ErrorCode kErrors[] = {
    {kKVDeviceErrorHardware, QT_TRANSLATE_NOOP("InstrumentsPanel", "28 hardware error")},
    {kKVDeviceErrorLampFailure, QT_TRANSLATE_NOOP("InstrumentsPanel", "62 lamp failure")},
    {kKVDeviceErrorSensorFailure, QT_TRANSLATE_NOOP("InstrumentsPanel", "65 sensor failure")},
    {kKVDeviceErrorNotOnPlate, QT_TRANSLATE_NOOP("InstrumentsPanel", "41 not on the plate")},
    {kKVDeviceErrorMeasureAgain, QT_TRANSLATE_NOOP("InstrumentsPanel", "80 measure again")},
};

struct StoredSpectrum
{
    const char* name;
    // Reflectance (0..1) at a wavelength in nm; storedSpectrum() samples it.
    double (*reflectance)(double nm);
    // The optical brightener's strength (KVSimulatorSetSampleBrightener); 0 for none.
    double brightener = 0.0;
};

double logistic(double nm, double centre, double width)
{
    // Rises from 0 to 1 around `centre`, reaching 0.5 there; e.g. white paper at 420 nm gives 0.78
    // + 0.12 * 0.5 = 0.84.
    return 1.0 / (1.0 + std::exp(-(nm - centre) / width));
}

double bell(double nm, double centre, double width)
{
    // A peak of 1 at `centre`, falling to exp(-0.5), about 0.61, one `width` away; light blue at
    // 470 nm gives 0.30 + 0.45 = 0.75.
    const double x = (nm - centre) / width;
    return std::exp(-0.5 * x * x);
}

// Smooth reflectances of everyday samples.
const StoredSpectrum kSpectra[] = {
    {QT_TRANSLATE_NOOP("InstrumentsPanel", "White paper"), [](double nm) { return 0.78 + 0.12 * logistic(nm, 420, 15); }},
    // Its brightener absorbs the violet and gives it back as blue under ultraviolet light.
    {QT_TRANSLATE_NOOP("InstrumentsPanel", "White paper with brightener"),
     [](double nm) { return 0.24 + 0.62 * logistic(nm, 405, 9); }, 0.12},
    {QT_TRANSLATE_NOOP("InstrumentsPanel", "Saturated red"), [](double nm) { return 0.04 + 0.82 * logistic(nm, 600, 12); }},
    {QT_TRANSLATE_NOOP("InstrumentsPanel", "Light blue"), [](double nm) { return 0.30 + 0.45 * bell(nm, 470, 45); }},
    {QT_TRANSLATE_NOOP("InstrumentsPanel", "Leaf green"), [](double nm) { return 0.05 + 0.38 * bell(nm, 535, 35); }},
    {QT_TRANSLATE_NOOP("InstrumentsPanel", "Yellow"), [](double nm) { return 0.06 + 0.80 * logistic(nm, 505, 12); }},
    {QT_TRANSLATE_NOOP("InstrumentsPanel", "Mid grey"), [](double) { return 0.18; }},
};

// Samples 380, 390, ... 730 nm: 36 values 10 nm apart, the start and step passed with them to
// KVSimulatorSetSampleSpectrum().
constexpr int kSpectrumSamples = 36;

// A colour of the colour-science library converted by a definition; false when either step fails.
bool convert(const double* in, int count, int space, KVColorSpaceDefinitionRef definition, double out[3])
{
    int status = 0;
    // Each reference is released once: the input colour right after conversion, whether or not it
    // succeeded, and the result after its coordinates are read.
    KVColorRef color = KVColorCreate(in, count, space, 0, &status);
    if (status != 0 || !color)
        return false;
    KVColorRef result = KVConvertColorWithColorSpaceDefinition(color, definition, &status);
    KVColorRelease(color);
    if (status != 0 || !result)
        return false;
    KVColorGetCoordinates(result, out, 3, &status);
    KVColorRelease(result);
    return status == 0;
}

// The screen colour (sRGB) of colour coordinates; grey when they cannot be converted.
QColor screenColor(const double* in, int count, int space)
{
    int status = 0;
    KVColorSpaceDefinitionRef srgb = KVCreate_sRGB_ColorSpaceDefinition(&status);
    // Kept when the sRGB definition or the conversion fails; the channels are taken on a 0..255
    // scale.
    double rgb[3] = {128, 128, 128};
    if (status == 0 && srgb)
        convert(in, count, space, srgb, rgb);
    KVColorSpaceDefinitionRelease(srgb);
    // Rounds and clamps each channel into 0..255, and maps a non-finite value to 0: 260.4 gives
    // 255, -3 gives 0, 127.6 gives 128.
    auto channel = [](double v) { return std::isfinite(v) ? int(std::lround(std::min(255.0, std::max(0.0, v)))) : 0; };
    return QColor(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}

QIcon swatchIcon(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(80, 80, 80));
    painter.setBrush(color);
    // 15 x 15 keeps the 1-pixel outline inside the 16 x 16 pixmap.
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

QString modelLabel(int family, int variant)
{
    for (const Model& m : kModels)
        if (m.family == family && m.variant == variant)
            return InstrumentsPanel::tr(m.label);
    // An unlisted family and variant pair is shown under this generic label.
    return InstrumentsPanel::tr("Instrument");
}

} // namespace

InstrumentsPanel::InstrumentsPanel(QWidget* parent)
    : QDockWidget(tr("Instruments"), parent)
{
    setObjectName(QStringLiteral("instrumentsPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The widgets exist before the timer and the first updateControls(), which shows the "no
    // instrument" state until one is plugged in.
    buildUi();
    m_poll = new QTimer(this);
    // Polls every 250 ms, but only while the panel is visible: showEvent() starts the timer and
    // hideEvent() stops it.
    m_poll->setInterval(250);
    connect(m_poll, &QTimer::timeout, this, &InstrumentsPanel::refresh);
    updateControls();
}

InstrumentsPanel::~InstrumentsPanel() = default;

// Leaves `family` and `variant` untouched when no model has this exact name.
bool InstrumentsPanel::modelForName(const QString& name, int* family, int* variant)
{
    for (const Model& m : kModels) {
        if (name == QLatin1String(m.name)) {
            *family = m.family;
            *variant = m.variant;
            return true;
        }
    }
    return false;
}

QStringList InstrumentsPanel::modelNames()
{
    QStringList names;
    for (const Model& m : kModels)
        names << QLatin1String(m.name);
    return names;
}

// Translated names, in the same order as storedSpectrum()'s indices and the spectrum combo.
QStringList InstrumentsPanel::storedSpectrumNames()
{
    QStringList names;
    for (const StoredSpectrum& s : kSpectra)
        names << tr(s.name);
    return names;
}

// Returns an empty vector for an index outside the table; onUseSpectrum() relies on this when the
// combo has no current row (-1).
QVector<double> InstrumentsPanel::storedSpectrum(int index)
{
    QVector<double> values;
    if (index < 0 || index >= int(std::size(kSpectra)))
        return values;
    for (int i = 0; i < kSpectrumSamples; ++i)
        values << kSpectra[index].reflectance(380.0 + 10.0 * i);
    return values;
}

void InstrumentsPanel::buildUi()
{
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("instrumentsBody"));
    // The selectors use object names set on the body, the caption and the report label below.
    body->setStyleSheet(QStringLiteral(
        "#instrumentsBody { background: #f7f8fa; }"
        "QGroupBox, QLabel#instrumentsCaption { font-weight: bold; color: #273043; }"
        "QLabel#instrumentsReport { color: #a33; }"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* attachRow = new QHBoxLayout();
    m_model = new QComboBox(body);
    m_model->setObjectName(QStringLiteral("modelCombo"));
    narrow(m_model);
    for (const Model& m : kModels)
        m_model->addItem(tr(m.label));
    auto* attachButton = new QPushButton(tr("Plug in"), body);
    attachButton->setObjectName(QStringLiteral("attachButton"));
    attachRow->addWidget(m_model, 1);
    attachRow->addWidget(attachButton);
    layout->addLayout(attachRow);

    m_list = new QListWidget(body);
    m_list->setObjectName(QStringLiteral("instrumentList"));
    // Keeps the list to a few rows so that the controls below it stay in view.
    m_list->setMaximumHeight(110);
    layout->addWidget(m_list);

    // Holds every control for the selected instrument; updateControls() enables or disables it as
    // a whole.
    m_controls = new QWidget(body);
    auto* form = new QFormLayout(m_controls);
    form->setContentsMargins(0, 0, 0, 0);
    // Captions above their fields: the panel stays narrow enough to sit beside the page.
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);

    auto* detachButton = new QPushButton(tr("Unplug"), m_controls);
    detachButton->setObjectName(QStringLiteral("detachButton"));
    m_onPlate = new QCheckBox(tr("On the calibration plate"), m_controls);
    m_onPlate->setObjectName(QStringLiteral("onPlateCheck"));
    attachRow->addWidget(detachButton);
    form->addRow(m_onPlate);

    auto* caption = new QLabel(tr("Sample under the aperture"), m_controls);
    caption->setObjectName(QStringLiteral("instrumentsCaption"));
    form->addRow(caption);
    // Every spin box shows one decimal; the value starts inside the given range.
    auto makeSpin = [this](const char* name, double min, double max, double value) {
        auto* spin = new QDoubleSpinBox(m_controls);
        spin->setObjectName(QLatin1String(name));
        spin->setRange(min, max);
        spin->setDecimals(1);
        spin->setValue(value);
        return spin;
    };
    m_l = makeSpin("sampleL", 0, 100, 50);
    m_a = makeSpin("sampleA", -128, 128, 0);
    m_b = makeSpin("sampleB", -128, 128, 0);
    auto* labRow = new QHBoxLayout();
    labRow->addWidget(new QLabel(QStringLiteral("L*"), m_controls));
    labRow->addWidget(m_l);
    labRow->addWidget(new QLabel(QStringLiteral("a*"), m_controls));
    labRow->addWidget(m_a);
    labRow->addWidget(new QLabel(QStringLiteral("b*"), m_controls));
    labRow->addWidget(m_b);
    form->addRow(labRow);
    auto* setLabButton = new QPushButton(tr("Use Lab"), m_controls);
    setLabButton->setObjectName(QStringLiteral("setLabButton"));
    auto* pickButton = new QPushButton(tr("Pick a screen colour..."), m_controls);
    pickButton->setObjectName(QStringLiteral("pickColorButton"));
    auto* sampleButtons = new QVBoxLayout();
    sampleButtons->addWidget(setLabButton);
    sampleButtons->addWidget(pickButton);
    form->addRow(sampleButtons);
    m_spectrum = new QComboBox(m_controls);
    m_spectrum->setObjectName(QStringLiteral("spectrumCombo"));
    narrow(m_spectrum);
    for (int i = 0; i < int(std::size(kSpectra)); ++i) {
        const QVector<double> values = storedSpectrum(i);
        // Each stored sample's icon shows its spectrum's sRGB colour, computed once here.
        m_spectrum->addItem(swatchIcon(screenColor(values.constData(), kSpectrumSamples, kKVColorSpaceSpectral)),
                            tr(kSpectra[i].name));
    }
    auto* spectrumButton = new QPushButton(tr("Use"), m_controls);
    spectrumButton->setObjectName(QStringLiteral("useSpectrumButton"));
    auto* spectrumRow = new QHBoxLayout();
    spectrumRow->addWidget(m_spectrum, 1);
    spectrumRow->addWidget(spectrumButton);
    form->addRow(tr("Stored sample"), spectrumRow);
    m_swatch = new QLabel(m_controls);
    m_swatch->setObjectName(QStringLiteral("sampleSwatch"));
    m_swatch->setMinimumHeight(28);
    // A long sample text wraps instead of widening the panel.
    m_swatch->setWordWrap(true);
    form->addRow(tr("Sample"), m_swatch);

    auto* pressButton = new QPushButton(tr("Press the instrument's button"), m_controls);
    pressButton->setObjectName(QStringLiteral("pressButton"));
    pressButton->setStyleSheet(QStringLiteral("font-weight: bold;"));
    form->addRow(pressButton);

    m_head = new QComboBox(m_controls);
    m_head->setObjectName(QStringLiteral("headCombo"));
    narrow(m_head);
    for (const char* head : kHeads)
        m_head->addItem(tr(head));
    m_headButton = new QPushButton(tr("Change"), m_controls);
    m_headButton->setObjectName(QStringLiteral("changeHeadButton"));
    auto* headRow = new QHBoxLayout();
    headRow->addWidget(m_head, 1);
    headRow->addWidget(m_headButton);
    form->addRow(tr("Head"), headRow);

    m_errorCode = new QComboBox(m_controls);
    m_errorCode->setObjectName(QStringLiteral("errorCombo"));
    narrow(m_errorCode);
    // The code travels as item data so that the shown label can be translated freely.
    for (const ErrorCode& e : kErrors)
        m_errorCode->addItem(tr(e.label), e.code);
    auto* injectButton = new QPushButton(tr("Next command fails"), m_controls);
    injectButton->setObjectName(QStringLiteral("injectErrorButton"));
    form->addRow(tr("Error"), m_errorCode);
    form->addRow(injectButton);
    auto* vanishButton = new QPushButton(tr("Vanish during the next command"), m_controls);
    vanishButton->setObjectName(QStringLiteral("vanishButton"));
    form->addRow(vanishButton);

    m_chartRow = new QWidget(m_controls);
    auto* chartButtons = new QVBoxLayout(m_chartRow);
    chartButtons->setContentsMargins(0, 0, 0, 0);
    auto* layChartButton = new QPushButton(tr("Lay a 3 x 4 chart"), m_chartRow);
    layChartButton->setObjectName(QStringLiteral("layChartButton"));
    layChartButton->setToolTip(tr("On a table: top-left patch at x 40, y 30 mm, rows 20 mm and columns 25 mm apart. "
                                  "Into the Strator: fed in."));
    auto* removeChartButton = new QPushButton(tr("Take the chart out"), m_chartRow);
    removeChartButton->setObjectName(QStringLiteral("removeChartButton"));
    chartButtons->addWidget(layChartButton);
    chartButtons->addWidget(removeChartButton);
    form->addRow(tr("Chart"), m_chartRow);
    m_headPosition = new QWidget(m_controls);
    auto* headPosition = new QVBoxLayout(m_headPosition);
    headPosition->setContentsMargins(0, 0, 0, 0);
    // The head starts over the chart's top-left patch, so "Move the head" with the defaults lands
    // on it.
    m_headX = makeSpin("headX", 0, 300, kChartX);
    m_headY = makeSpin("headY", 0, 230, kChartY);
    auto* moveHeadButton = new QPushButton(tr("Move the head"), m_headPosition);
    moveHeadButton->setObjectName(QStringLiteral("moveHeadButton"));
    auto* headXY = new QHBoxLayout();
    headXY->addWidget(new QLabel(QStringLiteral("x"), m_headPosition));
    headXY->addWidget(m_headX);
    headXY->addWidget(new QLabel(QStringLiteral("y"), m_headPosition));
    headXY->addWidget(m_headY);
    headPosition->addLayout(headXY);
    headPosition->addWidget(moveHeadButton);
    form->addRow(tr("Table head (mm)"), m_headPosition);
    layout->addWidget(m_controls);

    m_report = new QLabel(body);
    m_report->setObjectName(QStringLiteral("instrumentsReport"));
    m_report->setWordWrap(true);
    layout->addWidget(m_report);
    // Sits below the report line inside the scrolling body.
    m_spotread = new SpotreadInstruments(body);
    layout->addWidget(m_spotread);
    layout->addStretch();
    // The panel scrolls up and down where the window is not tall enough, never sideways.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("instrumentsScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    // Wide enough for the body and a vertical scroll bar together, so a scroll bar never squeezes
    // the body; with horizontal scrolling off, the body could otherwise be cut at its right edge.
    scroll->setMinimumWidth(body->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    setWidget(scroll);

    connect(attachButton, &QPushButton::clicked, this, &InstrumentsPanel::onAttach);
    connect(detachButton, &QPushButton::clicked, this, &InstrumentsPanel::onDetach);
    // Bound to clicked rather than toggled: updateControls() calls setChecked(), which does not
    // emit clicked, so setting the box from the simulator's state does not call back into the
    // simulator.
    connect(m_onPlate, &QCheckBox::clicked, this, &InstrumentsPanel::onPlateToggled);
    connect(setLabButton, &QPushButton::clicked, this, &InstrumentsPanel::onSetLab);
    connect(pickButton, &QPushButton::clicked, this, &InstrumentsPanel::onPickScreenColor);
    connect(spectrumButton, &QPushButton::clicked, this, &InstrumentsPanel::onUseSpectrum);
    connect(pressButton, &QPushButton::clicked, this, &InstrumentsPanel::onPressButton);
    connect(m_headButton, &QPushButton::clicked, this, &InstrumentsPanel::onChangeHead);
    connect(injectButton, &QPushButton::clicked, this, &InstrumentsPanel::onInjectError);
    connect(vanishButton, &QPushButton::clicked, this, &InstrumentsPanel::onVanish);
    connect(layChartButton, &QPushButton::clicked, this, &InstrumentsPanel::onLayChart);
    connect(removeChartButton, &QPushButton::clicked, this, &InstrumentsPanel::onRemoveChart);
    connect(moveHeadButton, &QPushButton::clicked, this, &InstrumentsPanel::onMoveHead);
    // The row's int argument is dropped; the slot reads the current row itself.
    connect(m_list, &QListWidget::currentRowChanged, this, &InstrumentsPanel::updateControls);
}

QSize InstrumentsPanel::sizeHint() const
{
    // Asks only for the minimum width the content needs, so docking the panel widens the window as
    // little as it can.
    return QSize(minimumSizeHint().width(), QDockWidget::sizeHint().height());
}

void InstrumentsPanel::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    // Brings the list up to date at once instead of waiting for the first tick.
    refresh();
    m_poll->start();
}

void InstrumentsPanel::hideEvent(QHideEvent* event)
{
    QDockWidget::hideEvent(event);
    m_poll->stop();
}

QString InstrumentsPanel::report() const
{
    // The last message check() wrote; empty after a call that succeeded.
    return m_report->text();
}

// Success is judged by the sign alone (result >= 0), so the positive id KVSimulatorAttach()
// returns counts as success; a negative code outside the named cases gets the generic text with
// the number.
bool InstrumentsPanel::check(int result, const QString& action)
{
    QString text;
    switch (result) {
    case kKVSimOk:
        break;
    case kKVSimErrorUnknownInstrument: text = tr("%1: the instrument is no longer plugged in.").arg(action); break;
    case kKVSimErrorOutOfGamut: text = tr("%1: no surface colour has these Lab values.").arg(action); break;
    case kKVSimErrorNotSupported: text = tr("%1: this instrument cannot do that.").arg(action); break;
    case kKVSimErrorNoChart: text = tr("%1: no chart was set up.").arg(action); break;
    default:
        if (result < 0)
            text = tr("%1: refused (%2).").arg(action).arg(result);
        break;
    }
    // Setting an empty text clears the previous call's message after a success.
    m_report->setText(text);
    if (!text.isEmpty())
        qCInfo(lcInstruments).noquote() << text;
    // The call may have changed the instrument, so the list and controls are brought up to date.
    refresh();
    return result >= 0;
}

int InstrumentsPanel::attach(int family, int variant)
{
    // Returns the simulator's result unchanged: the new id on success, or the failure code check()
    // has reported.
    const int id = KVSimulatorAttach(family, variant);
    if (check(id, tr("Plug in"))) {
        const double grey[kSpectrumSamples] = {
            0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18,
            0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18,
            0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18};
        // A new instrument looks at a mid grey until a sample is chosen.
        m_samples[id] = {screenColor(grey, kSpectrumSamples, kKVColorSpaceSpectral), tr("Mid grey")};
        // The sample record was made after check()'s refresh, so this second refresh adds its text
        // and swatch to the new row.
        refresh();
        for (int row = 0; row < m_list->count(); ++row)
            if (m_list->item(row)->data(Qt::UserRole).toInt() == id)
                m_list->setCurrentRow(row);
    }
    return id;
}

int InstrumentsPanel::selectedInstrument() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // 0 stands for no selection; the simulator calls below receive it as the id when nothing is
    // selected.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void InstrumentsPanel::refresh()
{
    // The first call, with no buffer, only counts; the second fills a buffer of that size.
    const int count = KVSimulatorListInstruments(nullptr, 0);
    QVector<int> ids(count);
    KVSimulatorListInstruments(ids.data(), count);

    QStringList lines;
    QList<QPair<int, QString>> rows;
    for (int id : qAsConst(ids)) {
        KVSimInstrumentInfo info{};
        // An id whose info cannot be read is left out of the list.
        if (KVSimulatorGetInstrumentInfo(id, &info) != kKVSimOk)
            continue;
        QStringList facts;
        facts << (info.present ? tr("connected") : tr("connecting..."));
        if (info.onPlate)
            facts << tr("on the plate");
        if (info.family == kKVSimFamilyVireo3 && info.variant != kKVSimVireo3Standard)
            facts << tr(kHeads[qBound(0, info.head, 2)]);
        if (info.chartPlaced)
            facts << (info.family == kKVSimFamilyStrator ? tr("chart in the reader") : tr("chart on the table"));
        if (info.family == kKVSimFamilyTabula || info.family == kKVSimFamilyTabula3)
            facts << tr("head at %1, %2").arg(info.headX, 0, 'f', 1).arg(info.headY, 0, 'f', 1);
        const Sample sample = m_samples.value(id);
        if (!sample.text.isEmpty())
            facts << sample.text;
        // A row reads like "#1 <model>: connected, on the plate, Mid grey".
        const QString text = QStringLiteral("#%1 %2: %3").arg(id).arg(modelLabel(info.family, info.variant), facts.join(QStringLiteral(", ")));
        rows.append({id, text});
        // Adding the colour's name makes a colour change alone enough to rebuild the list.
        lines << text + sample.color.name();
    }
    const QString state = lines.join(QLatin1Char('\n'));
    // An unchanged state leaves the list as it is, so the 250 ms poll does not reset its scroll
    // position or redraw it.
    if (state == m_shownState)
        return;
    m_shownState = state;

    const int selected = selectedInstrument();
    // Signals are blocked so that clearing and refilling the list does not call updateControls()
    // once per row; it is called once at the end.
    m_list->blockSignals(true);
    m_list->clear();
    // The previous selection is kept by id; when that instrument is gone, the first row is
    // selected, and -1 when the list is empty.
    int selectedRow = rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QListWidgetItem(swatchIcon(m_samples.value(rows[i].first).color), rows[i].second, m_list);
        item->setData(Qt::UserRole, rows[i].first);
        if (rows[i].first == selected)
            selectedRow = i;
    }
    m_list->setCurrentRow(selectedRow);
    m_list->blockSignals(false);
    updateControls();
}

void InstrumentsPanel::updateControls()
{
    const int id = selectedInstrument();
    KVSimInstrumentInfo info{};
    // Ids start above 0, so 0 from selectedInstrument() means no selection without asking the
    // simulator.
    const bool known = id > 0 && KVSimulatorGetInstrumentInfo(id, &info) == kKVSimOk;
    m_controls->setEnabled(known);
    if (!known) {
        m_swatch->setStyleSheet(QString());
        m_swatch->setText(tr("No instrument plugged in"));
        return;
    }
    m_onPlate->setChecked(info.onPlate);
    // Only models of the kKVSimFamilyVireo3 family other than the standard variant can change
    // heads.
    const bool plus = info.family == kKVSimFamilyVireo3 && info.variant != kKVSimVireo3Standard;
    m_head->setEnabled(plus);
    m_headButton->setEnabled(plus);
    if (plus)
        m_head->setCurrentIndex(qBound(0, info.head, 2));
    m_chartRow->setEnabled(isChartReader(info.family));
    m_headPosition->setEnabled(info.family == kKVSimFamilyTabula || info.family == kKVSimFamilyTabula3);
    const Sample sample = m_samples.value(id);
    // Picks readable text over the swatch: white (lightness 255) gets black text, black (lightness
    // 0) gets white.
    const QColor text = sample.color.lightness() > 140 ? Qt::black : Qt::white;
    m_swatch->setStyleSheet(QStringLiteral("background-color: %1; color: %2; border: 1px solid #888; padding: 4px;")
                                .arg(sample.color.name(), text.name()));
    m_swatch->setText(info.onPlate ? tr("%1 (the white tile is under the aperture)").arg(sample.text) : sample.text);
}

void InstrumentsPanel::onAttach()
{
    // Clamps the combo's row into the table, so an empty selection (-1) plugs in the first model.
    const Model& m = kModels[qBound(0, m_model->currentIndex(), int(std::size(kModels)) - 1)];
    attach(m.family, m.variant);
}

void InstrumentsPanel::onDetach()
{
    const int id = selectedInstrument();
    // The sample record is dropped only once the simulator has unplugged the instrument.
    if (check(KVSimulatorDetach(id), tr("Unplug")))
        m_samples.remove(id);
}

void InstrumentsPanel::onPlateToggled(bool onPlate)
{
    check(KVSimulatorSetOnPlate(selectedInstrument(), onPlate), tr("Calibration plate"));
}

void InstrumentsPanel::setSampleLab(double l, double a, double b, const QString& text)
{
    const int id = selectedInstrument();
    // On failure the panel's sample record is kept as it was.
    if (!check(KVSimulatorSetSampleLab(id, l, a, b), tr("Sample")))
        return;
    const double lab[3] = {l, a, b};
    m_samples[id] = {screenColor(lab, 3, kKVColorSpaceLab), text};
    // Clearing the remembered state forces the list and controls to be rebuilt with the new
    // swatch, even when its text and colour equal the old ones.
    m_shownState.clear();
    refresh();
}

void InstrumentsPanel::onSetLab()
{
    const double l = m_l->value(), a = m_a->value(), b = m_b->value();
    // The text reads like "Lab 50.0 0.0 0.0".
    setSampleLab(l, a, b, QStringLiteral("Lab %1 %2 %3").arg(l, 0, 'f', 1).arg(a, 0, 'f', 1).arg(b, 0, 'f', 1));
}

void InstrumentsPanel::onPickScreenColor()
{
    // The dialog opens on the selected instrument's current swatch colour; a cancelled dialog
    // returns an invalid colour and nothing changes.
    const QColor picked = QColorDialog::getColor(m_samples.value(selectedInstrument()).color, this, tr("Sample colour"));
    if (!picked.isValid())
        return;
    int status = 0;
    KVColorSpaceDefinitionRef lab = KVCreateD502degLabColorSpaceDefinition(&status);
    const double rgb[3] = {double(picked.red()), double(picked.green()), double(picked.blue())};
    double values[3] = {0, 0, 0};
    // The 0..255 screen channels are converted to D50 Lab; on a failure only the report line
    // changes.
    const bool converted = status == 0 && lab && convert(rgb, 3, kKVColorSpaceRGB, lab, values);
    KVColorSpaceDefinitionRelease(lab);
    if (!converted) {
        m_report->setText(tr("Sample: the screen colour cannot be converted to Lab."));
        return;
    }
    // The spin boxes show the converted values before they are sent, so "Use Lab" afterwards
    // repeats the same sample.
    m_l->setValue(values[0]);
    m_a->setValue(values[1]);
    m_b->setValue(values[2]);
    setSampleLab(values[0], values[1], values[2], tr("Screen colour %1").arg(picked.name()));
}

void InstrumentsPanel::onUseSpectrum()
{
    const int index = m_spectrum->currentIndex();
    const QVector<double> values = storedSpectrum(index);
    if (values.isEmpty())
        return;
    const int id = selectedInstrument();
    // The spectrum starts at 380 nm in 10 nm steps, matching storedSpectrum().
    if (!check(KVSimulatorSetSampleSpectrum(id, values.constData(), size_t(values.size()), 380.0, 10.0), tr("Sample")))
        return;
    // Only a sample with a brightener makes this second call; when it fails, the function returns
    // before the sample record changes.
    if (kSpectra[index].brightener > 0 && !check(KVSimulatorSetSampleBrightener(id, kSpectra[index].brightener), tr("Sample")))
        return;
    // The swatch text is the combo's translated name, the same text storedSpectrumNames() returns
    // for this index.
    m_samples[id] = {screenColor(values.constData(), kSpectrumSamples, kKVColorSpaceSpectral), m_spectrum->currentText()};
    m_shownState.clear();
    refresh();
}

void InstrumentsPanel::onPressButton()
{
    check(KVSimulatorPressButton(selectedInstrument()), tr("Button"));
}

void InstrumentsPanel::onChangeHead()
{
    check(KVSimulatorChangeHead(selectedInstrument(), m_head->currentIndex()), tr("Head"));
}

void InstrumentsPanel::onInjectError()
{
    check(KVSimulatorInjectError(selectedInstrument(), nullptr, m_errorCode->currentData().toInt()), tr("Error"));
}

void InstrumentsPanel::onVanish()
{
    check(KVSimulatorArmFault(selectedInstrument(), kKVSimFaultVanish, nullptr, 0), tr("Vanish"));
}

void InstrumentsPanel::onLayChart()
{
    const int id = selectedInstrument();
    KVSimInstrumentInfo info{};
    // Reading the info first reports an unplugged instrument once, and gives the family that
    // chooses between feeding and laying.
    if (!check(KVSimulatorGetInstrumentInfo(id, &info), tr("Chart")))
        return;
    int result = KVSimulatorSetChart(id, 3, 4, 0);
    // The loop conditions stop at the first failing call, so `result` carries the first failure
    // into check().
    for (int row = 0; row < 3 && result == kKVSimOk; ++row)
        for (int column = 0; column < 4 && result == kKVSimOk; ++column)
            result = KVSimulatorSetChartPatchLab(id, row, column, kSmallChart[row][column][0],
                                                 kSmallChart[row][column][1], kSmallChart[row][column][2]);
    if (result == kKVSimOk)
        result = info.family == kKVSimFamilyStrator
                     ? KVSimulatorFeedChart(id)
                     : KVSimulatorLayChart(id, kChartX, kChartY, kChartRowPitch, kChartColumnPitch);
    check(result, tr("Chart"));
}

void InstrumentsPanel::onRemoveChart()
{
    check(KVSimulatorRemoveChart(selectedInstrument()), tr("Chart"));
}

void InstrumentsPanel::onMoveHead()
{
    // The position goes in as millimetres, within the spin boxes' 0..300 and 0..230 ranges.
    check(KVSimulatorMoveHead(selectedInstrument(), m_headX->value(), m_headY->value()), tr("Table head"));
}
