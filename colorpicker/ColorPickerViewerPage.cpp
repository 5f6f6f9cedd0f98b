#include "ColorPickerViewerPage.h"

#include "AddLabColorDialog.h"
#include "ApplicationPaths.h"
#include "ColorBookLoader.h"
#include "ColorDifference.h"
#include "ColorExchangeWriter.h"
#include "ColorFileReader.h"
#include "ColorImport.h"
#include "ColorObjectWidget.h"
#include "ColorPlotsWidget.h"
#include "ElidedLabel.h"
#include "InstrumentSession.h"
#include "Vireo3DeviceController.h"
#include "LightWidget.h"
#include "LightWidgetBase.h"
#include "PigmentaColorsDialog.h"
#include "PrinterProfileReader.h"
#include "SwatchExporter.h"
#include "UserPrompts.h"
#include "WorkflowEvents.h"

#include "ui_ColorPickerViewerPage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QLoggingCategory>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(lcViewerPage, "kv.colorpicker.page")

namespace {

// Incremented for every measured colour of the process; never reset.
int measuredColorCounter = 0;

// A recalculation checks the gamut of every entry of a list up to this long at once; in a longer
// list those in view, and the others in batches of this size while the window is idle.
constexpr int kGamutChecksAtOnce = 100;

// The screen colour of RGB values 0..255, each channel truncated toward zero; values outside
// the range (a transform may leave them there) are clamped so the colour stays valid.
QColor screenColor(const double rgb[3])
{
    auto channel = [](double v) {
        if (!(v > 0))
            return 0;
        if (v >= 255)
            return 255;
        return int(v);
    };
    return QColor(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), 255);
}

ColorObjectWidget* entryOf(QListWidget* list, QListWidgetItem* item)
{
    return qobject_cast<ColorObjectWidget*>(list->itemWidget(item));
}

QString lastPathPart(const QString& path)
{
    return path.split(QLatin1Char('/')).last();
}

} // namespace

ColorPickerViewerPage::ColorPickerViewerPage(std::shared_ptr<WorkflowEvents> events, QWidget* parent)
    : WorkflowPage(parent)
    , ui(new Ui::ColorPickerViewerPageForm)
    , m_events(std::move(events))
    , m_title(tr("Color Picker"))
    , m_helpKey(QStringLiteral("ColorPickerGeneral"))
    , m_prompts(std::make_shared<UserPrompts>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_MouseTracking);

    m_session = new InstrumentSession(ui->deviceTitleWidget, ui->lightsWidget, ui->calibrateButton,
                                      ui->conditionComboBox, m_prompts, this);
    connect(m_session, &InstrumentSession::logError, this, &ColorPickerViewerPage::sgLogError);
    connect(m_session, &InstrumentSession::logMessage, this, &ColorPickerViewerPage::sgLogMessage);
    connect(m_session, &InstrumentSession::colorMeasured, this,
            [this](double l, double a, double b, const MeasuredSpectrum& spectrum) {
                addColor(Measured, l, a, b, QString(), spectrum);
            });
    m_gamutCheckTimer = new QTimer(this);
    m_gamutCheckTimer->setSingleShot(true);
    m_gamutCheckTimer->setInterval(0);
    connect(m_gamutCheckTimer, &QTimer::timeout, this, &ColorPickerViewerPage::continueGamutChecks);

    m_deleteShortcut = new QShortcut(QKeySequence(Qt::Key_Delete), ui->listWidget, nullptr, nullptr, Qt::WindowShortcut);
    m_undoShortcut = new QShortcut(QKeySequence::Undo, ui->listWidget, nullptr, nullptr, Qt::WindowShortcut);
    ui->listWidget->installEventFilter(this);
    ui->listWidget->setStyleSheet(QStringLiteral("QListWidget:item { selection-background-color: blue; }"));

    ui->verticalWidgetCmyk->show();
    ui->verticalWidgetRgb->hide();
    // The plots follow the preview: its values, and the patch under the pointer. They take the
    // room left in the preview column.
    ui->previewLayout->setStretchFactor(ui->colorPlotsWidget, 1);
    CombinedColorsWidget* preview = ui->combinedColorsWidget;
    ColorPlotsWidget* plots = ui->colorPlotsWidget;
    connect(preview, &CombinedColorsWidget::valuesChanged, this, &ColorPickerViewerPage::updatePlots);
    connect(preview, &CombinedColorsWidget::underCieLabel, plots, [plots] { plots->setHighlight(ColorPlotsWidget::CieMarker); });
    connect(preview, &CombinedColorsWidget::underDeviceLabel, plots,
            [plots] { plots->setHighlight(ColorPlotsWidget::DeviceMarker); });
    connect(preview, &CombinedColorsWidget::underEditedDeviceLabel, plots,
            [plots] { plots->setHighlight(ColorPlotsWidget::EditedMarker); });
    resetPreview();

    ui->deviceColorLabel->setText(ColorDifference::deltaECaption(m_deltaEType));
    ui->editedDeviceColorLabel->setText(ColorDifference::deltaECaption(m_deltaEType));
    // Room for the widest caption of any formula, so that none is ever cut.
    int captionWidth = 0;
    for (int type : {1, 3, 4, 5})
        captionWidth = std::max(captionWidth,
                                ui->deviceColorLabel->fontMetrics().horizontalAdvance(ColorDifference::deltaECaption(type)));
    for (QLabel* caption : {ui->deviceColorLabel, ui->editedDeviceColorLabel})
        caption->setMinimumWidth(std::max(caption->minimumWidth(), captionWidth + 2 * caption->margin() + 4));
    showNoCurrentColor();

    m_profileDirectory = colorDirectory();

    enableProfileAndColorButtons();

    connect(ui->listWidget, &QListWidget::itemClicked, this, &ColorPickerViewerPage::onItemClicked);
    ui->gamutToleranceSpinBox->setValue(m_gamutTolerance);
    connect(ui->gamutToleranceSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ColorPickerViewerPage::onGamutToleranceChanged);
}

ColorPickerViewerPage::~ColorPickerViewerPage()
{
    // The controller lives on: it must not call a page that is gone.
    if (m_connected)
        m_session->stopListening(this);
}

const QString& ColorPickerViewerPage::stepTitle()
{
    return m_title;
}

const QString& ColorPickerViewerPage::stepHelp()
{
    return m_helpKey;
}

void ColorPickerViewerPage::setPageAttribute(const QString& key, void* value)
{
    if (m_events)
        m_events->setAttribute(key, value);
    if (key == QLatin1String("defaultdisplayprofile")) {
        if (value)
            setDefaultDisplayProfile(*static_cast<const QString*>(value));
    } else if (key == QLatin1String("loadpigmentabooks")) {
        ++m_colorBookRequests;
        m_bookLoadingState = 1;
        ColorBookLoadFailure failure;
        loadColorBooks(m_books, &failure);
        onPigmentaThreadFinished();
        if (!failure.path.isEmpty())
            emit sgLogError(failure.text());
    }
}

void ColorPickerViewerPage::setPrompts(std::shared_ptr<UserPrompts> prompts)
{
    m_prompts = prompts ? std::move(prompts) : std::make_shared<UserPrompts>();
    m_session->setPrompts(m_prompts);
}

ColorConversions& ColorPickerViewerPage::conversions()
{
    m_conversions.setLabProfilePath(defaultLabProfilePath());
    m_conversions.setDisplayProfilePath(defaultDisplayProfile());
    m_conversions.setPrinterProfile(m_printerProfilePath, m_printerColorSpace);
    return m_conversions;
}

QString ColorPickerViewerPage::applicationTitle() const
{
    return QGuiApplication::applicationDisplayName();
}

ColorObjectWidget* ColorPickerViewerPage::currentColor() const
{
    return m_currentColor;
}

QVector<ColorObjectWidget*> ColorPickerViewerPage::colorEntries() const
{
    QVector<ColorObjectWidget*> entries;
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        if (ColorObjectWidget* entry = entryOf(ui->listWidget, ui->listWidget->item(row)))
            entries.append(entry);
    }
    return entries;
}

QStringList ColorPickerViewerPage::colorNames() const
{
    QStringList names;
    for (ColorObjectWidget* entry : colorEntries())
        names.append(entry->name);
    return names;
}

// ---- The colour list ----------------------------------------------------------------------

bool ColorPickerViewerPage::addColor(ColorOrigin origin, double l, double a, double b, const QString& name,
                                     const MeasuredSpectrum& measured)
{
    ColorObjectWidget* entry = createEntry(origin, l, a, b, name, measured);
    if (!entry)
        return false;
    insertEntry(ui->listWidget->count(), origin, entry);
    onColorObjectClicked(entry);
    // The new colour is the current one: it is brought into view.
    ui->listWidget->scrollToItem(ui->listWidget->item(ui->listWidget->count() - 1));
    return true;
}

ColorObjectWidget* ColorPickerViewerPage::createEntry(ColorOrigin origin, double l, double a, double b,
                                                      const QString& name, const MeasuredSpectrum& measured)
{
    const double lab[3] = {l, a, b};
    ColorConversions::EntryValues values;
    if (!conversions().entryValues(lab, &values))
        return nullptr;

    auto* entry = new ColorObjectWidget(this);
    std::copy(lab, lab + 3, entry->cieLab);
    std::copy(values.displayRgb, values.displayRgb + 3, entry->displayRgb);
    std::copy(values.deviceCmyk, values.deviceCmyk + 4, entry->deviceCmyk);
    std::copy(values.deviceRgb, values.deviceRgb + 3, entry->deviceRgb);
    std::copy(lab, lab + 3, entry->editedLab);
    std::copy(values.deviceCmyk, values.deviceCmyk + 4, entry->editedCmyk);
    entry->setMeasured(measured);
    std::copy(values.printerLab, values.printerLab + 3, entry->printerLab);
    entry->gamutDeltaE = values.gamutDeltaE;
    entry->setColor(screenColor(entry->displayRgb));
    updateGamutMark(entry);

    QString entryName = name;
    if (origin == Measured)
        entryName = tr("Measured Color %1").arg(++measuredColorCounter);
    entry->setName(entryName);
    entry->setUnselectedLook();
    return entry;
}

void ColorPickerViewerPage::insertEntry(int row, ColorOrigin origin, ColorObjectWidget* entry)
{
    auto* item = new QListWidgetItem(nullptr, 0);
    ui->listWidget->insertItem(row, item);
    attachEntry(item, origin, entry);
}

void ColorPickerViewerPage::appendEntries(ColorOrigin origin, const QVector<ColorObjectWidget*>& entries)
{
    // One insertion for all rows: the view places its entry widgets anew after each insertion,
    // which row by row would take time growing with the square of the list's length.
    const int first = ui->listWidget->count();
    QStringList rows;
    rows.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        rows.append(QString());
    // Nothing is painted until every row has its entry.
    ui->listWidget->setUpdatesEnabled(false);
    ui->listWidget->insertItems(first, rows);
    for (int i = 0; i < entries.size(); ++i)
        attachEntry(ui->listWidget->item(first + i), origin, entries[i]);
    ui->listWidget->setUpdatesEnabled(true);
}

void ColorPickerViewerPage::attachEntry(QListWidgetItem* item, ColorOrigin origin, ColorObjectWidget* entry)
{
    item->setData(Qt::UserRole, int(origin));
    item->setSizeHint(entry->sizeHint());
    ui->listWidget->setItemWidget(item, entry);
    connect(entry, &ColorObjectWidget::onClick, this, &ColorPickerViewerPage::onColorObjectClicked);
}

void ColorPickerViewerPage::onColorObjectClicked(ColorObjectWidget* obj)
{
    if (!obj)
        return;
    m_allSelected = false;
    ui->selectAllColorsButton->setText(tr("Select All"));

    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    // Ctrl+click takes a selected entry out of the selection and leaves the others as they are;
    // on an entry not selected it adds it, as Shift+click does.
    if ((modifiers & Qt::ControlModifier) && obj->selected) {
        obj->setUnselectedLook();
        syncItemSelection();
        return;
    }
    if (m_currentColor) {
        if (obj == m_currentColor && obj->selected) {
            m_currentColor->setUnselectedLook();
            syncItemSelection();
            return;
        }
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            m_currentColor->setUnselectedLook();
    }

    obj->setSelectedLook();
    ColorObjectWidget* previous = m_currentColor;
    m_currentColor = obj;
    syncItemSelection();
    ui->verticalWidgetCmyk->setEnabled(true);
    ui->verticalWidgetRgb->setEnabled(true);
    ui->colorNameLabel->setToolTip(obj->name);

    if (obj != previous) {
        if (m_printerColorSpace == QLatin1String("CMYK"))
            showCmykValues(obj);
        else if (m_printerColorSpace == QLatin1String("RGB"))
            showRgbValues(obj);
    }
}

void ColorPickerViewerPage::onItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    syncItemSelection();
}

// The view's selection follows the entries' own flags, so that what looks selected is what
// Delete removes.
void ColorPickerViewerPage::syncItemSelection()
{
    // Only rows that change: each change of the selection is a search through it.
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        QListWidgetItem* item = ui->listWidget->item(row);
        ColorObjectWidget* entry = entryOf(ui->listWidget, item);
        if (entry && item->isSelected() != entry->selected)
            item->setSelected(entry->selected);
    }
}

void ColorPickerViewerPage::on_selectAllColorsButton_clicked()
{
    const int rows = ui->listWidget->count();
    // The whole list in one change of the selection rather than a change per row.
    if (!m_allSelected)
        ui->listWidget->selectAll();
    else
        ui->listWidget->clearSelection();
    for (int row = 0; row < rows; ++row) {
        if (ColorObjectWidget* entry = entryOf(ui->listWidget, ui->listWidget->item(row))) {
            if (m_allSelected)
                entry->setUnselectedLook();
            else
                entry->setSelectedLook();
        }
    }
    // An empty list keeps the button's text.
    if (m_allSelected)
        ui->selectAllColorsButton->setText(tr("Select All"));
    else if (rows > 0)
        ui->selectAllColorsButton->setText(tr("Deselect All"));
    m_currentColor = nullptr;
    showNoCurrentColor();
    m_allSelected = !m_allSelected;
}

void ColorPickerViewerPage::deleteListWidgetItem()
{
    deleteSelectedEntries();
}

void ColorPickerViewerPage::deleteSelectedEntries()
{
    // The checks still waiting are done first: their entries may go, and what comes back with
    // Ctrl+Z comes with its mark.
    while (gamutChecksPending())
        continueGamutChecks();
    QList<QListWidgetItem*> selected = ui->listWidget->selectedItems();
    std::sort(selected.begin(), selected.end(), [this](QListWidgetItem* x, QListWidgetItem* y) {
        return ui->listWidget->row(x) < ui->listWidget->row(y);
    });
    if (!selected.isEmpty()) {
        m_lastDeleted.clear();
        for (QListWidgetItem* item : qAsConst(selected)) {
            const ColorObjectWidget* entry = entryOf(ui->listWidget, item);
            if (!entry)
                continue;
            DeletedEntry kept;
            kept.row = ui->listWidget->row(item);
            kept.origin = ColorOrigin(item->data(Qt::UserRole).toInt());
            kept.copy = std::make_shared<ColorObjectWidget>();
            kept.copy->copyValuesFrom(*entry);
            m_lastDeleted.append(kept);
        }
    }
    // Each run of neighbouring rows goes out at once (its entry widgets with it), from the bottom
    // up so that the rows above keep their numbers: one at a time, the list would lay out all
    // its entries again after each.
    QVector<int> rows;
    rows.reserve(selected.size());
    for (QListWidgetItem* item : qAsConst(selected))
        rows.append(ui->listWidget->row(item));
    for (int end = rows.size(); end > 0;) {
        int start = end - 1;
        while (start > 0 && rows[start - 1] == rows[start] - 1)
            --start;
        ui->listWidget->model()->removeRows(rows[start], end - start);
        end = start;
    }
    if (!selected.isEmpty()) {
        resetPreview();
        m_currentColor = nullptr;
        showNoCurrentColor();
    }
    updateDeltaE();
    if (!m_lastDeleted.isEmpty() && !selected.isEmpty())
        emit sgLogMessage(tr("Colors deleted from the list: %1 (Ctrl+Z restores them).").arg(m_lastDeleted.size()));
}

void ColorPickerViewerPage::undoDelete()
{
    if (m_lastDeleted.isEmpty())
        return;
    const QVector<DeletedEntry> restored = std::exchange(m_lastDeleted, {});
    ColorObjectWidget* first = nullptr;
    // In ascending order every row lands where it was.
    for (const DeletedEntry& kept : restored) {
        auto* entry = new ColorObjectWidget(this);
        entry->copyValuesFrom(*kept.copy);
        entry->setUnselectedLook();
        // The tolerance may have changed since the entry went.
        updateGamutMark(entry);
        insertEntry(std::min(kept.row, ui->listWidget->count()), kept.origin, entry);
        if (!first)
            first = entry;
    }
    emit sgLogMessage(tr("Colors restored to the list: %1.").arg(restored.size()));
    onColorObjectClicked(first);
    for (int row = 0; row < ui->listWidget->count(); ++row) {
        if (entryOf(ui->listWidget, ui->listWidget->item(row)) == first)
            ui->listWidget->scrollToItem(ui->listWidget->item(row));
    }
}

void ColorPickerViewerPage::showNoCurrentColor()
{
    ui->colorNameLabel->clear();
    ui->colorNameLabel->setToolTip(QString());
    const double zeros[4] = {0, 0, 0, 0};
    setSpinBoxes(zeros, 4, true);
    setSpinBoxes(zeros, 3, false);
    ui->verticalWidgetCmyk->setEnabled(false);
    ui->verticalWidgetRgb->setEnabled(false);
    updatePlots();
}

void ColorPickerViewerPage::updatePlots()
{
    ColorPlotsWidget* plots = ui->colorPlotsWidget;
    if (!m_currentColor) {
        plots->clearEntry();
        return;
    }
    const ColorConversions& conv = conversions();
    plots->setPrinter({conv.labProfilePath(), conv.displayProfilePath(), conv.printerProfilePath(), conv.printerColorSpace()});
    const CombinedColorsWidget* preview = ui->combinedColorsWidget;
    ColorPlotsWidget::Entry entry;
    const double* labs[] = {preview->cieLab(), preview->deviceLab(), preview->editedLab()};
    for (size_t i = 0; i < entry.lab.size(); ++i)
        std::copy(labs[i], labs[i] + 3, entry.lab[i].begin());
    entry.color = {preview->cieColor(), preview->deviceColor(), preview->editedColor()};
    entry.spectrum = m_currentColor->measured;
    plots->setEntry(entry);
}

void ColorPickerViewerPage::moveCurrentColor(int step)
{
    const int rows = ui->listWidget->count();
    if (rows == 0)
        return;
    int row = -1;
    for (int r = 0; r < rows && m_currentColor; ++r) {
        if (entryOf(ui->listWidget, ui->listWidget->item(r)) == m_currentColor)
            row = r;
    }
    // Without a current entry Down starts at the top and Up at the bottom.
    const int target = row < 0 ? (step > 0 ? 0 : rows - 1) : std::clamp(row + step, 0, rows - 1);
    QListWidgetItem* item = ui->listWidget->item(target);
    ColorObjectWidget* entry = entryOf(ui->listWidget, item);
    if (!entry || (entry == m_currentColor && entry->selected))
        return;
    onColorObjectClicked(entry);
    ui->listWidget->scrollToItem(item);
}

bool ColorPickerViewerPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->listWidget && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            moveCurrentColor(key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    return WorkflowPage::eventFilter(watched, event);
}

void ColorPickerViewerPage::resetPreview()
{
    CombinedColorsWidget* preview = ui->combinedColorsWidget;
    preview->setCieLab(0, 0, 0);
    preview->setDeviceLab(0, 0, 0);
    preview->setEditedLab(0, 0, 0);
    preview->setCieColor(Qt::white);
    preview->setDeviceColor(Qt::white);
    preview->setEditedColor(Qt::white);
    preview->setDeviceGamutWarning(QString());
}

void ColorPickerViewerPage::removeAllColors()
{
    // Leaving the step empties the list for good: there is nothing to undo, and no check to wait
    // for.
    dropGamutChecks();
    ui->listWidget->clear();
    m_lastDeleted.clear();
    resetPreview();
    m_currentColor = nullptr;
    showNoCurrentColor();
    updateDeltaE();
    // The books' entries go with the map (or with the last dialog still showing them).
    m_books.clear();
}

void ColorPickerViewerPage::on_addPigmentaColorButton_clicked()
{
    if (m_printerProfilePath.isEmpty()) {
        m_prompts->information(this, applicationTitle(), tr("Please load ICC Profile."));
        return;
    }
    if (m_events)
        m_events->sendEvent("AddPigmentaColorButtonClick");

    // The dialog's entries are its children: take what is needed before it goes.
    auto dialog = std::make_unique<PigmentaColorsDialog>(m_books, this);
    dialog->setPrompts(m_prompts);
    if (m_currentColor)
        dialog->setReferenceColor(m_currentColor->cieLab);
    if (dialog->exec() != QDialog::Accepted)
        return;
    struct Chosen
    {
        QString name;
        double lab[3];
    };
    QVector<Chosen> chosen;
    for (const ColorObjectWidget* entry : dialog->selection())
        chosen.append({entry->name, {entry->cieLab[0], entry->cieLab[1], entry->cieLab[2]}});
    dialog.reset();
    for (const Chosen& c : qAsConst(chosen))
        addColor(ColorBook, c.lab[0], c.lab[1], c.lab[2], c.name);
}

void ColorPickerViewerPage::on_addLabColorButton_clicked()
{
    if (m_printerProfilePath.isEmpty()) {
        m_prompts->information(this, applicationTitle(), tr("Please load ICC Profile."));
        return;
    }
    if (m_events)
        m_events->sendEvent("AddManualColorButtonClick");

    auto dialog = std::make_unique<AddLabColorDialog>(m_printerProfilePath, m_printerColorSpace, colorNames(), nullptr);
    dialog->setPrompts(m_prompts);
    if (dialog->exec() != QDialog::Accepted)
        return;
    const double l = dialog->l();
    const double a = dialog->a();
    const double b = dialog->b();
    const QString name = dialog->name();
    dialog.reset();
    addColor(ManualLab, l, a, b, name);
}

// ---- Export ----------------------------------------------------------------------------------

void ColorPickerViewerPage::on_exportColorsButton_clicked()
{
    // Without a selected entry the file would hold no swatch at all.
    const QVector<ColorObjectWidget*> entries = colorEntries();
    if (std::none_of(entries.begin(), entries.end(), [](const ColorObjectWidget* e) { return e->selected; })) {
        m_prompts->information(this, applicationTitle(), tr("No Colors selected."));
        return;
    }
    // The first time the export folder; after that the folder of the last export.
    QString folder = m_lastExportFolder;
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = SwatchExporter::exportFolder();
        if (!QDir(folder).exists() && !QDir().mkpath(folder))
            qCWarning(lcViewerPage) << "cannot create the export folder" << folder;
    }

    // The swatch file or one of the exchange files: a suffix typed for one of them picks it,
    // otherwise the file type chosen in the dialog does, and its suffix is added to a name
    // typed without one.
    const QString aseFilter = QStringLiteral("ASE Documents (*.ase)");
    const QString cxfFilter = tr("CxF3 (*.cxf)");
    const QString cgatsFilter = tr("CGATS text (*.txt)");
    QString chosenFilter;
    QString path = m_prompts->saveFileName(this, QStringLiteral("ASE FileName"), folder,
                                           QStringList{aseFilter, cxfFilter, cgatsFilter}.join(QLatin1String(";;")),
                                           &chosenFilter);
    if (path.isEmpty())
        return;
    const QString typed = QFileInfo(path).suffix().toLower();
    QString suffix = chosenFilter == cxfFilter     ? ColorExchangeWriter::suffix(ColorExchangeWriter::Cxf3)
                     : chosenFilter == cgatsFilter ? ColorExchangeWriter::suffix(ColorExchangeWriter::Cgats)
                                                   : QStringLiteral("ase");
    const QStringList known = {QStringLiteral("ase"), ColorExchangeWriter::suffix(ColorExchangeWriter::Cxf3),
                               ColorExchangeWriter::suffix(ColorExchangeWriter::Cgats)};
    if (known.contains(typed))
        suffix = typed;
    else if (typed.isEmpty())
        path += QLatin1Char('.') + suffix;
    m_lastExportFolder = QFileInfo(path).absolutePath();

    QString message;
    if (suffix == QLatin1String("ase")) {
        SwatchExporter exporter(m_printerColorSpace);
        for (ColorObjectWidget* entry : entries) {
            if (entry->selected)
                exporter.addColor(entry->name, entry->editedCmyk, entry->deviceRgb);
        }
        if (exporter.write(path)) {
            message = tr("Selected colors have been successfully exported to ASE.");
            if (m_events)
                m_events->sendEvent("ExportToASEButtonClick");
        } else {
            message = tr("ASE export Error");
        }
    } else {
        // Every selected entry, in list order: the files number them, so names may repeat.
        const bool cxf = suffix == ColorExchangeWriter::suffix(ColorExchangeWriter::Cxf3);
        const QString formatName = cxf ? QStringLiteral("CxF3") : QStringLiteral("CGATS");
        ColorExchangeWriter writer(m_printerColorSpace);
        for (ColorObjectWidget* entry : entries) {
            if (entry->selected)
                writer.addColor(entry->name, entry->cieLab, entry->editedCmyk, entry->deviceRgb, entry->measured);
        }
        QString error;
        if (writer.write(path, cxf ? ColorExchangeWriter::Cxf3 : ColorExchangeWriter::Cgats, &error)) {
            message = tr("Selected colors have been successfully exported to %1.").arg(formatName);
            if (m_events)
                m_events->sendEvent(cxf ? "ExportToCxF3ButtonClick" : "ExportToCGATSButtonClick");
        } else {
            message = tr("%1 export Error: %2").arg(formatName, error);
        }
    }
    m_prompts->information(this, applicationTitle(), message);
}

// ---- Import ----------------------------------------------------------------------------------

void ColorPickerViewerPage::on_importColorsButton_clicked()
{
    if (m_printerProfilePath.isEmpty()) {
        m_prompts->information(this, applicationTitle(), tr("Please load ICC Profile."));
        return;
    }
    QString folder = m_lastImportFolder;
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = SwatchExporter::exportFolder();
    const QString path = m_prompts->openFileName(
        this, tr("Import Colors"), folder,
        tr("Color files (*.cxf *.txt *.cgats *.ase);;CxF3 (*.cxf);;CGATS text (*.txt *.cgats);;"
           "Swatch exchange (*.ase);;All files (*)"));
    if (path.isEmpty())
        return;
    m_lastImportFolder = QFileInfo(path).absolutePath();

    const ImportedColors colors = ColorFileReader::read(path);
    if (!colors.ok()) {
        emit sgLogError(colors.error);
        m_prompts->information(this, applicationTitle(),
                               tr("The colors could not be imported; nothing was added.\n%1").arg(colors.error));
        return;
    }
    if (m_events)
        m_events->sendEvent("ImportColorsButtonClick", QFileInfo(path).suffix().toLower().toStdString());
    const ColorImport::Result import = ColorImport::prepare(colors, path, m_illuminant, conversions());
    // Added as a batch: only the last colour becomes current and is brought into view (making
    // each current would scroll a list of widgets once per colour).
    QVector<ColorObjectWidget*> added;
    added.reserve(import.entries.size());
    for (const ColorImport::Entry& entry : import.entries) {
        if (ColorObjectWidget* created =
                createEntry(Imported, entry.lab[0], entry.lab[1], entry.lab[2], entry.name, entry.spectrum))
            added.append(created);
    }
    const int failed = import.entries.size() - added.size();
    if (!added.isEmpty()) {
        appendEntries(Imported, added);
        onColorObjectClicked(added.last());
        ui->listWidget->scrollToItem(ui->listWidget->item(ui->listWidget->count() - 1));
    }
    for (const QString& note : import.notes)
        emit sgLogMessage(note);
    for (const QString& problem : import.problems)
        emit sgLogError(problem);
    if (failed > 0)
        emit sgLogError(tr("%1: %2 colors have no screen or printer values under the loaded profiles and were not "
                           "added.")
                            .arg(QFileInfo(path).fileName(), QString::number(failed)));
}

// ---- Preview and device values ---------------------------------------------------------------

void ColorPickerViewerPage::setSpinBoxes(const double* values, int count, bool cmyk)
{
    QDoubleSpinBox* const cmykBoxes[] = {ui->cSpinBox, ui->mSpinBox, ui->ySpinBox, ui->kSpinBox};
    QDoubleSpinBox* const rgbBoxes[] = {ui->rSpinBox, ui->gSpinBox, ui->bSpinBox};
    // Filling the boxes shows the entry's values; it is not an edit of them.
    m_fillingSpinBoxes = true;
    for (int i = 0; i < count; ++i)
        (cmyk ? cmykBoxes[i] : rgbBoxes[i])->setValue(values[i]);
    m_fillingSpinBoxes = false;
}

void ColorPickerViewerPage::showCmykValues(ColorObjectWidget* entry)
{
    if (!entry)
        return;
    finishGamutCheck(entry);
    ColorConversions& conv = conversions();
    CombinedColorsWidget* preview = ui->combinedColorsWidget;
    ui->colorNameLabel->setText(entry->name);
    preview->setCieColor(entry->color);
    preview->setCieLab(entry->cieLab[0], entry->cieLab[1], entry->cieLab[2]);
    preview->setDeviceGamutWarning(entry->gamutWarning());

    double cmyk[4], rgb[3], deviceLab[3];
    // The entry keeps its printer values and the printer's Lab from its round trip.
    if (!std::isnan(entry->gamutDeltaE)) {
        std::copy(entry->deviceCmyk, entry->deviceCmyk + 4, cmyk);
        std::copy(entry->printerLab, entry->printerLab + 3, deviceLab);
    } else if (!conv.labToCmyk(entry->cieLab, cmyk) || !conv.cmykToLab(cmyk, deviceLab)) {
        return;
    }
    if (!conv.cmykToScreenRgb(cmyk, rgb))
        return;
    preview->setDeviceLab(deviceLab[0], deviceLab[1], deviceLab[2]);
    preview->setDeviceColor(screenColor(rgb));

    double editedLab[3] = {0, 0, 0}, editedRgb[3] = {0, 0, 0};
    conv.cmykToLab(entry->editedCmyk, editedLab);
    conv.cmykToScreenRgb(entry->editedCmyk, editedRgb);

    setSpinBoxes(entry->editedCmyk, 4, true);

    preview->setEditedLab(editedLab[0], editedLab[1], editedLab[2]);
    preview->setEditedColor(screenColor(editedRgb));
    updateDeltaE();
}

void ColorPickerViewerPage::showRgbValues(ColorObjectWidget* entry)
{
    if (!entry)
        return;
    finishGamutCheck(entry);
    ColorConversions& conv = conversions();
    CombinedColorsWidget* preview = ui->combinedColorsWidget;
    ui->colorNameLabel->setText(entry->name);

    double screen[3];
    if (conv.labToScreenRgb(entry->cieLab, screen))
        preview->setCieColor(screenColor(screen));
    preview->setCieLab(entry->cieLab[0], entry->cieLab[1], entry->cieLab[2]);
    preview->setDeviceGamutWarning(entry->gamutWarning());

    double rgb[3], deviceLab[3];
    if (conv.labToDeviceRgb(entry->cieLab, rgb) && conv.rgbToLab(rgb, deviceLab)) {
        if (conv.labToScreenRgb(deviceLab, screen))
            preview->setDeviceColor(screenColor(screen));
        preview->setDeviceLab(deviceLab[0], deviceLab[1], deviceLab[2]);
    }

    double editedLab[3] = {0, 0, 0};
    const bool editedOk = conv.rgbToLab(entry->deviceRgb, editedLab);
    // The edited patch shows the edited device values as they look on screen.
    if (editedOk && conv.labToScreenRgb(editedLab, screen))
        preview->setEditedColor(screenColor(screen));
    preview->setEditedLab(editedLab[0], editedLab[1], editedLab[2]);

    setSpinBoxes(entry->deviceRgb, 3, false);
    updateDeltaE();
}

void ColorPickerViewerPage::onCmykChanged(double cmykValue)
{
    if (m_fillingSpinBoxes || !m_currentColor)
        return;
    const QObject* box = sender();
    int component = -1;
    if (box == ui->cSpinBox)
        component = 0;
    else if (box == ui->mSpinBox)
        component = 1;
    else if (box == ui->ySpinBox)
        component = 2;
    else if (box == ui->kSpinBox)
        component = 3;
    if (m_events)
        m_events->sendEvent("DeviceColor", "CMYK");
    ColorObjectWidget* entry = m_currentColor;
    if (component >= 0)
        entry->editedCmyk[component] = cmykValue;

    ColorConversions& conv = conversions();
    double rgb[3], lab[3];
    if (!conv.cmykToScreenRgb(entry->editedCmyk, rgb))
        return;
    // The Lab of the edited printer values themselves, not of their picture on screen.
    if (!conv.cmykToLab(entry->editedCmyk, lab))
        return;
    std::copy(lab, lab + 3, entry->editedLab);
    ui->combinedColorsWidget->setEditedLab(lab[0], lab[1], lab[2]);
    ui->combinedColorsWidget->setEditedColor(screenColor(rgb));
    updateDeltaE();
}

void ColorPickerViewerPage::onRgbChanged(double rgbValue)
{
    if (m_fillingSpinBoxes || !m_currentColor)
        return;
    const QObject* box = sender();
    if (m_events)
        m_events->sendEvent("DeviceColor", "RGB");
    ColorObjectWidget* entry = m_currentColor;
    double rgb[3] = {entry->deviceRgb[0], entry->deviceRgb[1], entry->deviceRgb[2]};
    if (box == ui->rSpinBox)
        rgb[0] = rgbValue;
    else if (box == ui->gSpinBox)
        rgb[1] = rgbValue;
    else if (box == ui->bSpinBox)
        rgb[2] = rgbValue;

    ColorConversions& conv = conversions();
    double lab[3];
    if (!conv.rgbToLab(rgb, lab))
        return;
    std::copy(rgb, rgb + 3, entry->deviceRgb);
    std::copy(lab, lab + 3, entry->editedLab);
    ui->combinedColorsWidget->setEditedLab(lab[0], lab[1], lab[2]);
    double screen[3];
    if (conv.labToScreenRgb(lab, screen))
        ui->combinedColorsWidget->setEditedColor(screenColor(screen));
    updateDeltaE();
}

// ---- Printer profile -------------------------------------------------------------------------

void ColorPickerViewerPage::fillProfileList()
{
    QComboBox* combo = ui->cbProfileList;
    combo->clear();
    combo->addItem(tr("Select ICC Printer Profile"));
    m_lastProfileIndex = 0;
    const QStringList profiles = m_catalog.list(m_profileDirectory);
    for (const QString& path : profiles) {
        combo->addItem(lastPathPart(path), path);
        combo->setItemData(combo->count() - 1, path, Qt::ToolTipRole);
        if (path == m_printerProfilePath)
            m_lastProfileIndex = combo->count() - 1;
    }
    combo->setCurrentIndex(0);
}

void ColorPickerViewerPage::on_cbProfileList_activated(int index)
{
    if (index <= 0)
        return;
    // The item keeps the profile's full path: profiles may sit in subfolders.
    const QString path = ui->cbProfileList->itemData(index).toString();
    if (setPrinterProfile(path))
        m_lastProfileIndex = index;
    else
        ui->cbProfileList->setCurrentIndex(m_lastProfileIndex);
}

void ColorPickerViewerPage::on_loadProfileButton_clicked()
{
    const QString path = m_prompts->openFileName(this, tr("Load Printer Profile"), m_profileDirectory,
                                                 tr("Profiles (*.icc *.icm)"));
    if (path.isEmpty())
        return;
    if (!PrinterProfileReader::isSupportedPrinterProfile(path)) {
        emit sgLogError(PrinterProfileReader::unsupportedProfileProblem(path));
        m_prompts->information(this, applicationTitle(),
                               tr("Profile not supported. Please select an RGB or CMYK printer profile."));
        return;
    }
    if (setPrinterProfile(path))
        m_lastProfileIndex = 0;
    ui->cbProfileList->setCurrentIndex(0);
}

bool ColorPickerViewerPage::setPrinterProfile(const QString& profilePath)
{
    QString path = profilePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path == m_printerProfilePath)
        return true;

    if (!ColorConversions::isUsablePath(path)) {
        m_prompts->information(this, applicationTitle(),
                               tr("The path of this profile is longer than %1 characters. Please move the profile "
                                  "to a folder with a shorter path.")
                                   .arg(ColorConversions::kMaxPathLength));
        return false;
    }

    // Read into locals first: a profile that cannot be used leaves the loaded one as it was,
    // and the user is not asked to agree to a recalculation that cannot happen.
    QString colorSpace = m_printerColorSpace;
    QString deviceClass;
    PrinterProfileReader::readProfileInfo(path, &colorSpace, &deviceClass);
    int illuminant = -1;
    int status = 0;
    if (!PrinterProfileReader::readProfileIlluminant(path, &illuminant, &status)) {
        emit sgLogError(PrinterProfileReader::profileProblem(path, status));
        m_prompts->information(this, applicationTitle(), tr("Error reading profile. Please select a different profile."));
        return false;
    }

    bool recalculate = false;
    if (ui->listWidget->count() > 0) {
        const QMessageBox::StandardButton answer = m_prompts->critical(
            this, applicationTitle(),
            tr("Changing the printer profile will cause all device values to be recalculated."),
            QMessageBox::Ok | QMessageBox::Cancel);
        if (answer != QMessageBox::Ok) {
            ui->cbProfileList->setCurrentIndex(m_lastProfileIndex);
            return false;
        }
        recalculate = true;
    }

    // Readings taken under the old profile's illuminant do not average with the next ones.
    m_session->discardReadings(tr("the printer profile changed"));
    m_printerColorSpace = colorSpace;
    m_illuminant = illuminant;
    ui->colorspaceLabel->setText(m_printerColorSpace);
    ui->illuminationTypeLabel->setText(PrinterProfileReader::illuminantName(m_illuminant));

    ui->verticalWidgetCmyk->hide();
    ui->verticalWidgetRgb->hide();
    if (m_printerColorSpace == QLatin1String("CMYK"))
        ui->verticalWidgetCmyk->show();
    else if (m_printerColorSpace == QLatin1String("RGB"))
        ui->verticalWidgetRgb->show();

    m_printerProfilePath = path;
    ui->profileNameLabel->setText(lastPathPart(path));
    ui->profileNameLabel->setToolTip(path);

    // Entries kept for undo carry the old printer's values: they are not brought back.
    m_lastDeleted.clear();
    if (recalculate)
        recalculateDeviceValues();
    updatePlots();
    if (m_events)
        m_events->sendEvent("ProfileSelection", m_printerColorSpace.toStdString());
    return true;
}

void ColorPickerViewerPage::recalculateDeviceValues()
{
    // Checks still waiting were through the printer before.
    dropGamutChecks();
    const QVector<ColorObjectWidget*> entries = colorEntries();
    if (entries.isEmpty())
        return;
    // The round trip costs as much again as the device values: a long list has the marks of the
    // rows in view at once and those of the others in idle time.
    std::pair<int, int> checkedNow(0, entries.size() - 1);
    if (entries.size() > kGamutChecksAtOnce)
        checkedNow = rowsInView();
    ColorConversions& conv = conversions();
    for (int row = 0; row < entries.size(); ++row) {
        ColorObjectWidget* entry = entries[row];
        const bool now = row >= checkedNow.first && row <= checkedNow.second;
        ColorConversions::EntryValues values;
        entry->gamutCheckPending = false;
        if (!conv.entryValues(entry->cieLab, &values,
                              now ? ColorConversions::RoundTrip::Now : ColorConversions::RoundTrip::Later)) {
            // Its round trip was through another printer: it no longer says anything.
            entry->gamutDeltaE = ColorConversions::kNoValue;
            updateGamutMark(entry);
            continue;
        }
        std::copy(values.displayRgb, values.displayRgb + 3, entry->displayRgb);
        std::copy(values.deviceCmyk, values.deviceCmyk + 4, entry->deviceCmyk);
        std::copy(values.deviceCmyk, values.deviceCmyk + 4, entry->editedCmyk);
        std::copy(entry->cieLab, entry->cieLab + 3, entry->editedLab);
        std::copy(values.deviceRgb, values.deviceRgb + 3, entry->deviceRgb);
        std::copy(values.printerLab, values.printerLab + 3, entry->printerLab);
        entry->gamutDeltaE = values.gamutDeltaE;
        entry->setColor(screenColor(entry->displayRgb));
        entry->setUnselectedLook();
        if (values.roundTripPending) {
            // Out of view: its sign stays as it was until its check a moment later, so a sign
            // that stays is not taken off and put back.
            entry->gamutCheckPending = true;
            m_gamutChecks.append(entry);
        } else {
            updateGamutMark(entry);
        }
    }
    if (!m_gamutChecks.isEmpty())
        m_gamutCheckTimer->start();
    // The first entry becomes current and is shown afresh, also when it was current before.
    m_currentColor = nullptr;
    onColorObjectClicked(entries.first());
}

std::pair<int, int> ColorPickerViewerPage::rowsInView() const
{
    const QListWidget* list = ui->listWidget;
    const QRect view = list->viewport()->rect();
    auto rect = [list](int row) { return list->visualItemRect(list->item(row)); };
    // The rows go down in order (with spacing between them): the first is the first whose bottom
    // lies in or below the view's top.
    int first = 0, below = list->count() - 1;
    while (first < below) {
        const int middle = (first + below) / 2;
        if (rect(middle).bottom() < view.top())
            first = middle + 1;
        else
            below = middle;
    }
    int last = first;
    while (last + 1 < list->count() && rect(last + 1).top() <= view.bottom())
        ++last;
    return {first, last};
}

void ColorPickerViewerPage::finishGamutCheck(ColorObjectWidget* entry)
{
    if (!entry || !entry->gamutCheckPending)
        return;
    entry->gamutCheckPending = false;
    ColorConversions& conv = conversions();
    const double* device = conv.printerColorSpace() == QLatin1String("CMYK") ? entry->deviceCmyk : entry->deviceRgb;
    // A failure leaves the entry without a round trip (NaN), so without a sign.
    conv.printerRoundTripFrom(entry->cieLab, device, entry->printerLab, &entry->gamutDeltaE);
    updateGamutMark(entry);
}

void ColorPickerViewerPage::continueGamutChecks()
{
    const int end = std::min(m_nextGamutCheck + kGamutChecksAtOnce, int(m_gamutChecks.size()));
    for (; m_nextGamutCheck < end; ++m_nextGamutCheck)
        finishGamutCheck(m_gamutChecks[m_nextGamutCheck]);
    if (m_nextGamutCheck < m_gamutChecks.size()) {
        m_gamutCheckTimer->start();
        return;
    }
    dropGamutChecks();
}

void ColorPickerViewerPage::dropGamutChecks()
{
    m_gamutChecks.clear();
    m_nextGamutCheck = 0;
    m_gamutCheckTimer->stop();
}

// ---- Colour differences ----------------------------------------------------------------------

void ColorPickerViewerPage::on_cbDeltaE_activated(int index)
{
    m_deltaEType = ColorDifference::deltaETypeForText(ui->cbDeltaE->itemText(index));
    ui->deviceColorLabel->setText(ColorDifference::deltaECaption(m_deltaEType));
    ui->editedDeviceColorLabel->setText(ColorDifference::deltaECaption(m_deltaEType));
    updateDeltaE();
}

void ColorPickerViewerPage::updateDeltaE()
{
    updateDeviceDeltaE();
    updateEditedDeviceDeltaE();
}

void ColorPickerViewerPage::updateDeviceDeltaE()
{
    double value = 0;
    ColorDifference::computeDeltaE(m_deltaEType, ui->combinedColorsWidget->cieLab(),
                                   ui->combinedColorsWidget->deviceLab(), &value);
    ui->deviceDeltaEvalueLabel->setText(QString::number(value, 'g', 6));
}

void ColorPickerViewerPage::updateEditedDeviceDeltaE()
{
    double value = 0;
    ColorDifference::computeDeltaE(m_deltaEType, ui->combinedColorsWidget->cieLab(),
                                   ui->combinedColorsWidget->editedLab(), &value);
    ui->editedDeviceDeltaEvalueLabel->setText(QString::number(value, 'g', 6));
}

// ---- Gamut warning ---------------------------------------------------------------------------

void ColorPickerViewerPage::setGamutTolerance(double tolerance)
{
    // The field keeps the value in its range; its change signal moves the marks.
    ui->gamutToleranceSpinBox->setValue(tolerance);
}

void ColorPickerViewerPage::onGamutToleranceChanged(double tolerance)
{
    if (tolerance == m_gamutTolerance)
        return;
    m_gamutTolerance = tolerance;
    for (ColorObjectWidget* entry : colorEntries())
        updateGamutMark(entry);
    if (m_currentColor)
        ui->combinedColorsWidget->setDeviceGamutWarning(m_currentColor->gamutWarning());
}

void ColorPickerViewerPage::updateGamutMark(ColorObjectWidget* entry)
{
    // The entry does nothing when its sign already shows so.
    entry->setOutOfGamut(ColorConversions::isOutOfGamut(entry->gamutDeltaE, m_gamutTolerance));
}

void ColorPickerViewerPage::onUpdateDeviceDeltaE()
{
    updateDeviceDeltaE();
}

void ColorPickerViewerPage::onUpdateEditedDeviceDeltaE()
{
    updateEditedDeviceDeltaE();
}

// ---- Showing, hiding, the device row --------------------------------------------------------

void ColorPickerViewerPage::showEvent(QShowEvent* event)
{
    WorkflowPage::showEvent(event);
    // A window coming back from the task bar is not the step being shown again.
    if (event->spontaneous())
        return;
    if (!m_connected)
        m_session->selectDeviceMode();
    connectPage();
    fillProfileList();
}

void ColorPickerViewerPage::hideEvent(QHideEvent* event)
{
    WorkflowPage::hideEvent(event);
    // Minimising the window keeps the list; leaving the step empties it.
    if (event->spontaneous())
        return;
    m_session->discardReadings(tr("the Color Picker step was left"));
    disconnectPage();
    removeAllColors();
}

void ColorPickerViewerPage::connectPage()
{
    if (m_connected)
        return;
    m_connected = true;
    m_session->listen(this);
    for (QDoubleSpinBox* box : {ui->cSpinBox, ui->mSpinBox, ui->ySpinBox, ui->kSpinBox})
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ColorPickerViewerPage::onCmykChanged);
    for (QDoubleSpinBox* box : {ui->rSpinBox, ui->gSpinBox, ui->bSpinBox})
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ColorPickerViewerPage::onRgbChanged);
    connect(ui->combinedColorsWidget, &CombinedColorsWidget::underDeviceLabel, this,
            &ColorPickerViewerPage::onUpdateDeviceDeltaE);
    connect(ui->combinedColorsWidget, &CombinedColorsWidget::underEditedDeviceLabel, this,
            &ColorPickerViewerPage::onUpdateEditedDeviceDeltaE);
    connect(m_deleteShortcut, &QShortcut::activated, this, &ColorPickerViewerPage::deleteListWidgetItem);
    connect(m_undoShortcut, &QShortcut::activated, this, &ColorPickerViewerPage::undoDelete);
}

void ColorPickerViewerPage::disconnectPage()
{
    if (!m_connected)
        return;
    m_connected = false;
    m_session->stopListening(this);
    for (QDoubleSpinBox* box : {ui->cSpinBox, ui->mSpinBox, ui->ySpinBox, ui->kSpinBox})
        disconnect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                   &ColorPickerViewerPage::onCmykChanged);
    for (QDoubleSpinBox* box : {ui->rSpinBox, ui->gSpinBox, ui->bSpinBox})
        disconnect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                   &ColorPickerViewerPage::onRgbChanged);
    disconnect(ui->combinedColorsWidget, &CombinedColorsWidget::underDeviceLabel, this,
               &ColorPickerViewerPage::onUpdateDeviceDeltaE);
    disconnect(ui->combinedColorsWidget, &CombinedColorsWidget::underEditedDeviceLabel, this,
               &ColorPickerViewerPage::onUpdateEditedDeviceDeltaE);
    disconnect(m_deleteShortcut, &QShortcut::activated, this, &ColorPickerViewerPage::deleteListWidgetItem);
    disconnect(m_undoShortcut, &QShortcut::activated, this, &ColorPickerViewerPage::undoDelete);
}

void ColorPickerViewerPage::onPigmentaThreadFinished()
{
    m_bookLoadingState = 0;
}

// ---- The instrument: the session does the work --------------------------------------------------

int ColorPickerViewerPage::deviceType() const
{
    return m_session->deviceType();
}

const QString& ColorPickerViewerPage::deviceName() const
{
    return m_session->deviceName();
}

bool ColorPickerViewerPage::m3Mode() const
{
    return m_session->m3Mode();
}

int ColorPickerViewerPage::measurementCondition() const
{
    return m_session->measurementCondition();
}

int ColorPickerViewerPage::readingsPerColor() const
{
    return m_session->readingsPerColor();
}

int ColorPickerViewerPage::readingsTaken() const
{
    return m_session->readingsTaken();
}

void ColorPickerViewerPage::deviceStateChanged(KelvraDevice::DeviceController* controller, int state)
{
    // A Vireo 3 coming and going passes through the page's own operations.
    if (dynamic_cast<KelvraDevice::Vireo3DeviceController*>(controller)) {
        if (state == KelvraDevice::DeviceController::Idle)
            onDeviceDisconnected();
        else if (state == KelvraDevice::DeviceController::Connected)
            onDeviceConnected(controller);
    }
    m_session->deviceStateChanged(controller, state);
}

void ColorPickerViewerPage::onDeviceConnected(KelvraDevice::DeviceController* controller)
{
    if (m_session->deviceConnected(controller))
        enableProfileAndColorButtons();
}

void ColorPickerViewerPage::onDeviceDisconnected()
{
    m_session->deviceDisconnected();
    enableProfileAndColorButtons();
}

void ColorPickerViewerPage::enableProfileAndColorButtons()
{
    ui->loadProfileButton->setEnabled(true);
    ui->cbProfileList->setEnabled(true);
    ui->addPigmentaColorButton->setEnabled(true);
    ui->addLabColorButton->setEnabled(true);
}

void ColorPickerViewerPage::on_calibrateButton_clicked()
{
    m_session->calibrate();
}

void ColorPickerViewerPage::onUpdateCalibrationTimer()
{
    m_session->blinkLamp();
}

void ColorPickerViewerPage::calibrationStarted(KelvraDevice::DeviceController*)
{
    m_session->calibrationStarted();
}

void ColorPickerViewerPage::calibrationFinished(KelvraDevice::DeviceController* controller, bool, int errorCode)
{
    m_session->calibrationFinished(controller, errorCode);
}

void ColorPickerViewerPage::modeChanged(KelvraDevice::DeviceController*, std::string)
{
}

void ColorPickerViewerPage::calibrationStatusChanged(KelvraDevice::DeviceController*, int status)
{
    m_session->calibrationStatusChanged(status);
}

void ColorPickerViewerPage::deviceError(KelvraDevice::DeviceController* controller, int errorCode)
{
    m_session->deviceError(controller, errorCode);
}

void ColorPickerViewerPage::attributesChanged(KelvraDevice::DeviceController*,
                                              std::map<std::string, std::string> changed)
{
    m_session->attributesChanged(changed);
}

void ColorPickerViewerPage::controllerDeviceChanged(KelvraDevice::DeviceController*)
{
}

void ColorPickerViewerPage::measurementStarted(KelvraDevice::DeviceController* controller, bool byHardwareButton)
{
    m_session->measurementStarted(controller, byHardwareButton);
}

void ColorPickerViewerPage::measurementsReceived(KelvraDevice::DeviceController*,
                                                 const std::vector<KelvraDevice::Measurement>& measurements)
{
    m_session->measurementsReceived(measurements, m_illuminant);
}

void ColorPickerViewerPage::on_conditionComboBox_currentIndexChanged(int)
{
    m_session->conditionChanged();
}

void ColorPickerViewerPage::on_readingsSpinBox_valueChanged(int count)
{
    m_session->setReadingsPerColor(count);
}
