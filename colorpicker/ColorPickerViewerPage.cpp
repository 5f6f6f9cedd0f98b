/*
 * Runs the colour picker step by handing its work to helpers made in the constructor:
 * InstrumentSession turns readings into Measured entries, ColorList holds the entries, their
 * selection and Delete, CurrentColorPanel shows the entry the list makes current, and SessionFile
 * keeps the list on disk and offers the last session's. The page owns the printer profile path,
 * colour space and illuminant; conversions() pushes them into the shared ColorConversions on each
 * call, and setPrinterProfile asks before a profile change recalculates the entries. Showing the
 * step connects the instrument and the edit signals, refills the profile list and may offer the
 * saved list; hiding it saves the list, disconnects and empties it.
 */
#include "ColorPickerViewerPage.h"

#include "AddLabColorDialog.h"
#include "ApplicationPaths.h"
#include "ColorBookLoader.h"
#include "ColorDifference.h"
#include "ColorFileReader.h"
#include "ColorImport.h"
#include "ColorObjectWidget.h"
#include "EntryExport.h"
#include "PigmentaColorsDialog.h"
#include "PrinterProfileReader.h"
#include "SwatchExporter.h"
#include "UserPrompts.h"
#include "Vireo3DeviceController.h"
#include "WorkflowEvents.h"

#include "ui_ColorPickerViewerPage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLoggingCategory>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcViewerPage, "kv.colorpicker.page")

namespace {

// The part after the last '/': "C:/p/x.icc" gives "x.icc", a path without '/' comes back whole,
// and one ending in '/' gives an empty string; backslashes are not split on, which is why
// setPrinterProfile turns them into '/' first.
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
    // First of all: every helper made below is handed widgets that exist only once the form is set
    // up.
    ui->setupUi(this);
    setAttribute(Qt::WA_MouseTracking);

    m_session = new InstrumentSession(ui->deviceTitleWidget, ui->lightsWidget, ui->calibrateButton,
                                      ui->conditionComboBox, m_prompts, this);
    connect(m_session, &InstrumentSession::logError, this, &ColorPickerViewerPage::sgLogError);
    connect(m_session, &InstrumentSession::logMessage, this, &ColorPickerViewerPage::sgLogMessage);
    // A finished measurement becomes a Measured entry with no name and its spectrum, added as any
    // other colour.
    connect(m_session, &InstrumentSession::colorMeasured, this,
            [this](double l, double a, double b, const MeasuredSpectrum& spectrum) {
                addColor(Measured, l, a, b, QString(), spectrum);
            });
    // Each call goes through conversions(), so the list, the session file and the panel get the
    // profiles in force when they convert, not those at construction.
    const auto pageConversions = [this]() -> ColorConversions& { return conversions(); };
    m_list = new ColorList(ui->listWidget, ui->selectAllColorsButton, pageConversions, this);
    connect(m_list, &ColorList::logMessage, this, &ColorPickerViewerPage::sgLogMessage);
    // Made after the list, which it reads and fills when it saves and restores.
    m_sessionFile = new SessionFile(SessionFile::defaultPath(), m_list, pageConversions, this);
    connect(m_sessionFile, &SessionFile::saveFailed, this, &ColorPickerViewerPage::sgLogError);
    connect(m_list, &ColorList::changed, this, &ColorPickerViewerPage::onListChanged);
    m_restoreBar = new SavedListBar(this);
    // Inserted at the list's own index in the same layout, so the bar sits directly above the
    // list.
    ui->colorListLayout->insertWidget(ui->colorListLayout->indexOf(ui->listWidget), m_restoreBar);
    connect(m_restoreBar, &SavedListBar::restoreClicked, this, &ColorPickerViewerPage::restoreSavedList);
    connect(m_restoreBar, &SavedListBar::discardClicked, this, &ColorPickerViewerPage::discardSavedList);

    // Made with no slot: wireEdits connects Delete and Undo only while the page is connected, so
    // they act only while the step is shown. As window shortcuts they fire while the window is
    // active, not only while the list has the focus.
    m_deleteShortcut = new QShortcut(QKeySequence(Qt::Key_Delete), ui->listWidget, nullptr, nullptr, Qt::WindowShortcut);
    m_undoShortcut = new QShortcut(QKeySequence::Undo, ui->listWidget, nullptr, nullptr, Qt::WindowShortcut);
    ui->listWidget->setStyleSheet(QStringLiteral("QListWidget:item { selection-background-color: blue; }"));

    // The plots take the room left in the preview column.
    ui->previewLayout->setStretchFactor(ui->colorPlotsWidget, 1);
    // The panel gets every widget of the current colour, the list, the same conversions and the
    // analytics record; the page's edit slots only pass their values on to it.
    m_panel = new CurrentColorPanel({ui->combinedColorsWidget, ui->colorPlotsWidget, ui->colorNameLabel,
                                     ui->verticalWidgetCmyk, ui->verticalWidgetRgb,
                                     {ui->cSpinBox, ui->mSpinBox, ui->ySpinBox, ui->kSpinBox},
                                     {ui->rSpinBox, ui->gSpinBox, ui->bSpinBox}, ui->deviceColorLabel,
                                     ui->editedDeviceColorLabel, ui->deviceDeltaEvalueLabel,
                                     ui->editedDeviceDeltaEvalueLabel},
                                    *m_list, pageConversions, m_events, this);
    // The panel follows the list's signals alone: whatever the list makes current or clears is
    // what the preview shows.
    connect(m_list, &ColorList::currentChosen, m_panel, &CurrentColorPanel::showEntry);
    connect(m_list, &ColorList::currentCleared, m_panel, &CurrentColorPanel::showNoEntry);

    // Set before the first showing, whose fillProfileList and whose file dialog both start from
    // it.
    m_profileDirectory = colorDirectory();

    // The profile and colour buttons are usable from the start, whether or not an instrument is
    // connected.
    enableProfileAndColorButtons();

    connect(ui->listWidget, &QListWidget::itemClicked, this, &ColorPickerViewerPage::onItemClicked);
    // Given the list's tolerance before the change signal is connected, so that setting the first
    // value reaches no slot.
    ui->gamutToleranceSpinBox->setValue(m_list->gamutTolerance());
    connect(ui->gamutToleranceSpinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ColorPickerViewerPage::onGamutToleranceChanged);
}

// Saved only while the session file is active, so a last session's list still on offer is not
// overwritten by the empty one.
ColorPickerViewerPage::~ColorPickerViewerPage()
{
    // The program ends with the step shown: the list is kept as it is.
    if (m_sessionFile->isActive())
        m_sessionFile->save();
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

// Same handling as on the placeholder page, except that a colour book request loads the books here
// and now.
void ColorPickerViewerPage::setPageAttribute(const QString& key, void* value)
{
    if (m_events)
        m_events->setAttribute(key, value);
    if (key == QLatin1String("defaultdisplayprofile")) {
        if (value)
            setDefaultDisplayProfile(*static_cast<const QString*>(value));
    } else if (key == QLatin1String("loadpigmentabooks")) {
        ++m_colorBookRequests;
        // The books load synchronously: the state is 1 only while loadColorBooks runs and goes
        // back to 0 at once through onPigmentaThreadFinished.
        m_bookLoadingState = 1;
        ColorBookLoadFailure failure;
        loadColorBooks(m_books, &failure);
        onPigmentaThreadFinished();
        // A failure is reported only when it names a path; otherwise the load counts as having
        // gone through.
        if (!failure.path.isEmpty())
            emit sgLogError(failure.text());
    }
}

void ColorPickerViewerPage::setPrompts(std::shared_ptr<UserPrompts> prompts)
{
    // A null argument gets a fresh UserPrompts, so m_prompts is never null, and the session uses
    // the same object for its own questions.
    m_prompts = prompts ? std::move(prompts) : std::make_shared<UserPrompts>();
    m_session->setPrompts(m_prompts);
}

ColorConversions& ColorPickerViewerPage::conversions()
{
    // All three profiles are set on every call, so each user of the shared object converts with
    // the default Lab and display profiles and the printer profile in force at that moment; every
    // caller gets the same object.
    m_conversions.setLabProfilePath(defaultLabProfilePath());
    m_conversions.setDisplayProfilePath(defaultDisplayProfile());
    m_conversions.setPrinterProfile(m_printerProfilePath, m_printerColorSpace);
    return m_conversions;
}

QString ColorPickerViewerPage::applicationTitle() const
{
    return QGuiApplication::applicationDisplayName();
}

QStringList ColorPickerViewerPage::colorNames() const
{
    QStringList names;
    // In list order; AddLabColorDialog is given these names.
    for (ColorObjectWidget* entry : colorEntries())
        names.append(entry->name);
    return names;
}

// ---- The colour list ----------------------------------------------------------------------

bool ColorPickerViewerPage::addColor(ColorOrigin origin, double l, double a, double b, const QString& name,
                                     const MeasuredSpectrum& measured)
{
    return m_list->addColor(origin, l, a, b, name, measured);
}

void ColorPickerViewerPage::onColorObjectClicked(ColorObjectWidget* obj)
{
    m_list->click(obj);
}

void ColorPickerViewerPage::onItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // After the view has handled the click: the view's selection is made to follow the entries'
    // own flags, so that what looks selected is what Delete removes.
    m_list->syncSelection();
}

void ColorPickerViewerPage::on_selectAllColorsButton_clicked()
{
    m_list->toggleSelectAll();
}

void ColorPickerViewerPage::deleteListWidgetItem()
{
    m_list->deleteSelected();
    updateDeltaE();
}

void ColorPickerViewerPage::undoDelete()
{
    m_list->undoDelete();
}

void ColorPickerViewerPage::removeAllColors()
{
    // Leaving the step empties the list for good: there is nothing to undo, and no check to wait
    // for.
    m_list->clear();
    // Clearing leaves nothing to undo, so the deleted count shown must be refreshed as after a
    // Delete.
    updateDeltaE();
    // The books' entries go with the map (or with the last dialog still showing them).
    m_books.clear();
}

void ColorPickerViewerPage::on_addPigmentaColorButton_clicked()
{
    // Nothing is added without a printer profile; profileLoaded has already told the user.
    if (!profileLoaded())
        return;
    if (m_events)
        m_events->sendEvent("AddPigmentaColorButtonClick");

    // The dialog's entries are its children: take what is needed before it goes.
    auto dialog = std::make_unique<PigmentaColorsDialog>(m_books, this);
    dialog->setPrompts(m_prompts);
    // The current entry's Lab goes to the dialog as its reference colour, so that differences can
    // be shown against it.
    if (const ColorObjectWidget* current = currentColor())
        dialog->setReferenceColor(current->cieLab);
    if (dialog->exec() != QDialog::Accepted)
        return;
    struct Chosen
    {
        QString name;
        double lab[3];
    };
    // Name and Lab are copied out of each chosen entry: those entries are children of the dialog
    // and go with it on the next line.
    QVector<Chosen> chosen;
    for (const ColorObjectWidget* entry : dialog->selection())
        chosen.append({entry->name, {entry->cieLab[0], entry->cieLab[1], entry->cieLab[2]}});
    dialog.reset();
    // Added one by one after the dialog is gone; each addColor makes its entry current, so the
    // last chosen colour ends up shown.
    for (const Chosen& c : qAsConst(chosen))
        addColor(ColorBook, c.lab[0], c.lab[1], c.lab[2], c.name);
}

void ColorPickerViewerPage::on_addLabColorButton_clicked()
{
    if (!profileLoaded())
        return;
    if (m_events)
        m_events->sendEvent("AddManualColorButtonClick");

    // Made with no parent and given the existing names, together with the printer's profile and
    // colour space.
    auto dialog = std::make_unique<AddLabColorDialog>(m_printerProfilePath, m_printerColorSpace, colorNames(), nullptr);
    dialog->setPrompts(m_prompts);
    if (dialog->exec() != QDialog::Accepted)
        return;
    // Read out before reset(): the values are still needed once the dialog is destroyed.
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
    // Every entry is passed to the writer below, but nothing is written when none is selected.
    if (std::none_of(entries.begin(), entries.end(), [](const ColorObjectWidget* e) { return e->selected; })) {
        m_prompts->information(this, applicationTitle(), tr("No Colors selected."));
        return;
    }
    // The first time the export folder; after that the folder of the last export.
    QString folder = m_lastExportFolder;
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = SwatchExporter::exportFolder();
        // A folder that cannot be made is only logged; the save dialog still opens there and the
        // user can choose another.
        if (!QDir(folder).exists() && !QDir().mkpath(folder))
            qCWarning(lcViewerPage) << "cannot create the export folder" << folder;
    }

    // The swatch file, an exchange file, the palette or the named color profile, as
    // EntryExport::choose reads the answer.
    const QStringList filters = {tr("ASE Documents (*.ase)"), tr("CxF3 (*.cxf)"), tr("CGATS text (*.txt)"),
                                 tr("GIMP palette (*.gpl)"), tr("ICC named color profile (*.icc)")};
    // Receives the filter the user picked; its index in `filters` chooses the format (-1 when it
    // matches none of them).
    QString chosenFilter;
    QString path = m_prompts->saveFileName(this, tr("ASE FileName"), folder, filters.join(QLatin1String(";;")),
                                           &chosenFilter);
    if (path.isEmpty())
        return;
    // choose() may change `path`, so the folder remembered for next time is taken from the path
    // actually written.
    const EntryExport::Format format = EntryExport::choose(int(filters.indexOf(chosenFilter)), &path);
    m_lastExportFolder = QFileInfo(path).absolutePath();

    QString error;
    QStringList notes;
    const bool written = EntryExport::write(format, path, m_printerColorSpace, entries, &error, &notes);
    // Used only for formats other than ASE: ASE has messages of its own, which never show the
    // writer's error text.
    const QString formatName = format == EntryExport::Cxf3    ? QStringLiteral("CxF3")
                               : format == EntryExport::Cgats ? QStringLiteral("CGATS")
                               : format == EntryExport::Gpl   ? tr("GIMP palette")
                                                              : tr("ICC named color profile");
    QString message;
    if (format == EntryExport::Ase)
        message = written ? tr("Selected colors have been successfully exported to ASE.") : tr("ASE export Error");
    else if (written)
        message = tr("Selected colors have been successfully exported to %1.").arg(formatName);
    else
        message = tr("%1 export Error: %2").arg(formatName, error);
    // Each name written otherwise than the list shows it is in the log; the message counts them.
    for (const QString& note : qAsConst(notes))
        emit sgLogMessage(note);
    // Every shortened name is logged; the message shows only how many there were, e.g. 3.
    if (!notes.isEmpty())
        message += QLatin1Char('\n') + tr("Color names shortened to fit the file: %1. The log lists them.").arg(notes.size());
    // The analytics event is sent only for a file that was written, and names its format.
    if (written && m_events)
        m_events->sendEvent(format == EntryExport::Ase     ? "ExportToASEButtonClick"
                            : format == EntryExport::Cxf3  ? "ExportToCxF3ButtonClick"
                            : format == EntryExport::Cgats ? "ExportToCGATSButtonClick"
                            : format == EntryExport::Gpl   ? "ExportToGPLButtonClick"
                                                           : "ExportToICCButtonClick");
    m_prompts->information(this, applicationTitle(), message);
}

// ---- Import ----------------------------------------------------------------------------------

void ColorPickerViewerPage::on_importColorsButton_clicked()
{
    if (!profileLoaded())
        return;
    // Falls back to the export folder but, unlike export, never creates it; the dialog copes with
    // a missing folder.
    QString folder = m_lastImportFolder;
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = SwatchExporter::exportFolder();
    const QString path = m_prompts->openFileName(
        this, tr("Import Colors"), folder,
        tr("Color files (*.cxf *.txt *.cgats *.ti3 *.ti2 *.ti1 *.cie *.it8 *.ase *.gpl);;CxF3 (*.cxf);;"
           "CGATS text, chart references, measurement data (*.txt *.cgats *.ti3 *.ti2 *.ti1 *.cie *.it8);;"
           "Swatch exchange (*.ase);;GIMP palette (*.gpl);;All files (*)"));
    if (path.isEmpty())
        return;
    m_lastImportFolder = QFileInfo(path).absolutePath();

    // A file that cannot be read adds nothing; its error goes both to the log and to the user.
    const ImportedColors colors = ColorFileReader::read(path);
    if (!colors.ok()) {
        emit sgLogError(colors.error);
        m_prompts->information(this, applicationTitle(),
                               tr("The colors could not be imported; nothing was added.\n%1").arg(colors.error));
        return;
    }
    if (m_events)
        m_events->sendEvent("ImportColorsButtonClick", QFileInfo(path).suffix().toLower().toStdString());
    // Spectral data is prepared under the loaded profile's illuminant and converted with the
    // current profiles.
    const ColorImport::Result import = ColorImport::prepare(colors, path, m_illuminant, conversions());
    // Added as a batch: only the last colour becomes current and is brought into view (making
    // each current would scroll a list of widgets once per colour).
    QVector<ColorObjectWidget*> added;
    added.reserve(import.entries.size());
    for (const ColorImport::Entry& entry : import.entries) {
        // An entry whose values cannot be computed is skipped and counted below; it never reaches
        // the list.
        ColorObjectWidget* created =
            m_list->createEntry(Imported, entry.lab[0], entry.lab[1], entry.lab[2], entry.name, entry.spectrum);
        if (!created)
            continue;
        // Failed edited device values do not drop the entry: it is still added and shows the
        // values the profile gives.
        if (!entry.editedDevice.isEmpty() && !m_list->setEditedDevice(created, entry.editedDevice))
            emit sgLogError(tr("%1: the %2 values of \"%3\" cannot be converted; it shows the profile's.")
                                .arg(QFileInfo(path).fileName(), conversions().printerColorSpace(), entry.name));
        added.append(created);
    }
    // For example 10 colours read and 8 created gives 2; entries kept despite unconvertible edited
    // values are not counted.
    const int failed = import.entries.size() - added.size();
    m_list->appendEntries(Imported, added);
    for (const QString& note : import.notes)
        emit sgLogMessage(note);
    for (const QString& problem : import.problems)
        emit sgLogError(problem);
    if (failed > 0)
        emit sgLogError(tr("%1: %2 colors have no screen or printer values under the loaded profiles and were not "
                           "added.")
                            .arg(QFileInfo(path).fileName(), QString::number(failed)));
}

// ---- The current colour: the panel does the work ---------------------------------------------

void ColorPickerViewerPage::onCmykChanged(double cmykValue)
{
    // sender() tells the panel which of the C, M, Y, K boxes changed; these slots are connected
    // only between connectPage and disconnectPage.
    m_panel->editCmyk(sender(), cmykValue);
    m_sessionFile->scheduleSave();
}

void ColorPickerViewerPage::onRgbChanged(double rgbValue)
{
    m_panel->editRgb(sender(), rgbValue);
    m_sessionFile->scheduleSave();
}

void ColorPickerViewerPage::on_cbDeltaE_activated(int index)
{
    // The combo's text names the ΔE formula, so the items' order does not matter.
    m_panel->setDeltaEType(ColorDifference::deltaETypeForText(ui->cbDeltaE->itemText(index)));
}

void ColorPickerViewerPage::onUpdateDeviceDeltaE()
{
    m_panel->updateDeviceDeltaE();
}

void ColorPickerViewerPage::onUpdateEditedDeviceDeltaE()
{
    m_panel->updateEditedDeviceDeltaE();
}

// ---- Printer profile -------------------------------------------------------------------------

void ColorPickerViewerPage::fillProfileList()
{
    QComboBox* combo = ui->cbProfileList;
    combo->clear();
    // Item 0 is a prompt with no data; on_cbProfileList_activated ignores it.
    combo->addItem(tr("Select ICC Printer Profile"));
    m_lastProfileIndex = 0;
    const QStringList profiles = m_catalog.list(m_profileDirectory);
    for (const QString& path : profiles) {
        // The item shows the file name, keeps the full path as its data (profiles may sit in
        // subfolders) and shows it again as its tooltip.
        combo->addItem(lastPathPart(path), path);
        combo->setItemData(combo->count() - 1, path, Qt::ToolTipRole);
        // The loaded profile's item becomes the one a refused change goes back to; without a match
        // that stays the prompt, 0.
        if (path == m_printerProfilePath)
            m_lastProfileIndex = combo->count() - 1;
    }
    // The combo shows its prompt even when the loaded profile is listed; the loaded one is named
    // by profileNameLabel.
    combo->setCurrentIndex(0);
}

void ColorPickerViewerPage::on_cbProfileList_activated(int index)
{
    // The prompt (0) and no item at all (-1) change nothing.
    if (index <= 0)
        return;
    // The item keeps the profile's full path: profiles may sit in subfolders.
    const QString path = ui->cbProfileList->itemData(index).toString();
    // On failure the combo goes back to the item of the profile still loaded.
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
    // Only RGB or CMYK printer profiles are taken; the log gets the detailed problem, the user a
    // short notice.
    if (!PrinterProfileReader::isSupportedPrinterProfile(path)) {
        emit sgLogError(PrinterProfileReader::unsupportedProfileProblem(path));
        m_prompts->information(this, applicationTitle(),
                               tr("Profile not supported. Please select an RGB or CMYK printer profile."));
        return;
    }
    // A profile from a file dialog has no item of its own: index 0 becomes the one a later refusal
    // goes back to. The combo shows its prompt whatever the outcome.
    if (setPrinterProfile(path))
        m_lastProfileIndex = 0;
    ui->cbProfileList->setCurrentIndex(0);
}

bool ColorPickerViewerPage::setPrinterProfile(const QString& profilePath)
{
    QString path = profilePath;
    // Makes "C:\p\x.icc" and "C:/p/x.icc" compare equal and lets lastPathPart name the file.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The same profile again needs no reading, no question and no recalculation.
    if (path == m_printerProfilePath)
        return true;

    // A path too long for the conversions is refused before the file is read.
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
    // The colour space starts as the loaded profile's, so it stays that when the reader sets
    // nothing.
    PrinterProfileReader::readProfileInfo(path, &colorSpace, &deviceClass);
    int illuminant = -1;
    int status = 0;
    // The status read alongside the illuminant is what the logged problem describes.
    if (!PrinterProfileReader::readProfileIlluminant(path, &illuminant, &status)) {
        emit sgLogError(PrinterProfileReader::profileProblem(path, status));
        m_prompts->information(this, applicationTitle(), tr("Error reading profile. Please select a different profile."));
        return false;
    }

    bool recalculate = false;
    // The user is asked only when there are entries to recalculate; an empty list changes profile
    // without a question.
    if (!m_list->isEmpty()) {
        const QMessageBox::StandardButton answer = m_prompts->critical(
            this, applicationTitle(),
            tr("Changing the printer profile will cause all device values to be recalculated."),
            QMessageBox::Ok | QMessageBox::Cancel);
        if (answer != QMessageBox::Ok) {
            // Cancel puts the combo back on the profile still loaded and leaves every value as it
            // was.
            ui->cbProfileList->setCurrentIndex(m_lastProfileIndex);
            return false;
        }
        recalculate = true;
    }

    // Readings taken under the old profile's illuminant do not average with the next ones.
    m_session->discardReadings(tr("the printer profile changed"));
    // Committed only now, after every check and the user's answer.
    m_printerColorSpace = colorSpace;
    m_illuminant = illuminant;
    ui->colorspaceLabel->setText(m_printerColorSpace);
    ui->illuminationTypeLabel->setText(PrinterProfileReader::illuminantName(m_illuminant));

    m_panel->showDeviceSpace(m_printerColorSpace);

    // Path and colour space are both set before the recalculation, so conversions() called from
    // here on gives the new profile's transforms.
    m_printerProfilePath = path;
    ui->profileNameLabel->setText(lastPathPart(path));
    ui->profileNameLabel->setToolTip(path);

    // Entries kept for undo carry the old printer's values: they are not brought back.
    m_list->forgetDeleted();
    // Only when the list had entries; for an empty list only the plots are refreshed.
    if (recalculate)
        recalculateDeviceValues();
    m_panel->updatePlots();
    noteTableValuesKept();
    // The transforms of the new profile, and the ink limit the closest match keeps to (thousands
    // of conversions), made as soon as the window has shown the profile: the first colour
    // measured, typed or imported does not wait for them.
    QTimer::singleShot(0, this, [this] { conversions().prepareEntryValues(); });
    if (m_events)
        m_events->sendEvent("ProfileSelection", m_printerColorSpace.toStdString());
    return true;
}

void ColorPickerViewerPage::noteTableValuesKept()
{
    // Logged only under closest match and for a colour space named "CMYK+…", i.e. more than four
    // inks.
    if (m_conversions.printerValues() == ColorConversions::PrinterValues::ClosestMatch
        && m_printerColorSpace.startsWith(QLatin1String("CMYK+")))
        emit sgLogMessage(tr("The printer profile has more than four inks: the closest match is not made for it, "
                             "its device values stay the profile's own."));
}

// ---- Gamut warning ---------------------------------------------------------------------------

void ColorPickerViewerPage::setGamutTolerance(double tolerance)
{
    // The field keeps the value in its range; its change signal moves the marks.
    ui->gamutToleranceSpinBox->setValue(tolerance);
}

bool ColorPickerViewerPage::setPrinterValues(ColorConversions::PrinterValues choice)
{
    // The choice in force before; a refusal keeps it.
    const ColorConversions::PrinterValues before = m_conversions.printerValues();
    bool agreed = true;
    // Asks only for a real change of a non-empty list.
    if (choice != before && !m_list->isEmpty()) {
        agreed = m_prompts->critical(this, applicationTitle(),
                                     tr("Changing the printer values will cause all device values to be recalculated."),
                                     QMessageBox::Ok | QMessageBox::Cancel)
                 == QMessageBox::Ok;
    }
    const ColorConversions::PrinterValues now = agreed ? choice : before;
    // The combo always ends showing the values in force: item 1 for closest match, 0 for the
    // profile's own.
    ui->printerValuesComboBox->setCurrentIndex(now == ColorConversions::PrinterValues::ClosestMatch ? 1 : 0);
    if (now != before) {
        m_conversions.setPrinterValues(now);
        // Entries kept for undo carry the other values: they are not brought back.
        m_list->forgetDeleted();
        recalculateDeviceValues();
        m_panel->updatePlots();
        noteTableValuesKept();
    }
    // True when the choice is in force: an unchanged choice returns true without asking, a Cancel
    // returns false.
    return now == choice;
}

void ColorPickerViewerPage::on_printerValuesComboBox_activated(int index)
{
    setPrinterValues(index == 1 ? ColorConversions::PrinterValues::ClosestMatch
                                : ColorConversions::PrinterValues::FromProfile);
}

void ColorPickerViewerPage::onGamutToleranceChanged(double tolerance)
{
    // A value equal to the list's, such as the first one set in the constructor, moves no marks.
    if (tolerance == m_list->gamutTolerance())
        return;
    m_list->setGamutTolerance(tolerance);
    m_panel->updateGamutWarning();
}

// ---- Showing, hiding, the device row --------------------------------------------------------

void ColorPickerViewerPage::showEvent(QShowEvent* event)
{
    WorkflowPage::showEvent(event);
    // A window coming back from the task bar is not the step being shown again.
    if (event->spontaneous())
        return;
    // The device mode is chosen only when the page is not yet connected; connectPage itself does
    // nothing when it is.
    if (!m_connected)
        m_session->selectDeviceMode();
    connectPage();
    // Refilled on each showing, so profiles added to the folder meanwhile appear.
    fillProfileList();
    // Offers the last session's list only when the session file is inactive and the list empty.
    offerSavedList();
}

void ColorPickerViewerPage::hideEvent(QHideEvent* event)
{
    WorkflowPage::hideEvent(event);
    // Minimising the window keeps the list; leaving the step empties it.
    if (event->spontaneous())
        return;
    // Readings taken so far do not average with those of a later visit.
    m_session->discardReadings(tr("the Color Picker step was left"));
    disconnectPage();
    // The list is kept before it is emptied; an offer not taken is made again next time.
    if (m_sessionFile->isActive())
        m_sessionFile->save();
    // Made inactive after saving and before emptying the list, so the next showing finds it
    // inactive with an empty list and may offer what was just saved.
    m_sessionFile->setActive(false);
    m_restoreBar->hide();
    removeAllColors();
}

// ---- The list of the last session ------------------------------------------------------------

void ColorPickerViewerPage::offerSavedList()
{
    // A list already kept this session, or any entries, means nothing to offer; the session file
    // is made active instead.
    if (m_sessionFile->isActive() || !m_list->isEmpty()) {
        endRestoreOffer();
        return;
    }
    m_savedList = m_sessionFile->load();
    if (m_savedList.state == SessionFile::Saved::Damaged) {
        // When setAside returns no name, the message names the file at its own path.
        const QString aside = m_sessionFile->setAside();
        emit sgLogError(tr("The color list kept from the last session cannot be read (%1); the file was set aside as %2.")
                            .arg(m_savedList.error, QDir::toNativeSeparators(aside.isEmpty() ? m_sessionFile->path() : aside)));
    }
    // Only a file holding colours is offered; an empty, missing or damaged one ends the offer.
    if (m_savedList.state != SessionFile::Saved::Colors) {
        endRestoreOffer();
        return;
    }
    // The bar shows how many colours the kept list holds.
    m_restoreBar->offer(m_savedList.colors.colors.size());
}

void ColorPickerViewerPage::endRestoreOffer()
{
    m_restoreBar->hide();
    // The saved list is forgotten and the session file keeps the current list from now on.
    m_savedList = SessionFile::Saved();
    m_sessionFile->setActive(true);
}

void ColorPickerViewerPage::restoreSavedList()
{
    // The colours come back under the profile their device values were made with, where it can
    // still be had; otherwise under the one loaded.
    const QString profile = m_savedList.printerProfile;
    // Switched only when the old profile is named, differs and still exists; setPrinterProfile may
    // ask, or fail, and the colours then come back under the profile loaded.
    if (!profile.isEmpty() && profile != m_printerProfilePath && QFileInfo::exists(profile))
        setPrinterProfile(profile);
    // Without any profile the offer stays up and nothing is restored.
    if (!profileLoaded())
        return;
    // A copy: endRestoreOffer resets m_savedList, and the restore must not depend on it.
    const SessionFile::Saved saved = m_savedList;
    // Hidden before restoring, so any change signal the restored entries send finds the bar hidden
    // and onListChanged does not set the saved list aside.
    m_restoreBar->hide();
    const QStringList notes = m_sessionFile->restore(saved);
    for (const QString& note : notes)
        emit sgLogMessage(note);
    endRestoreOffer();
}

void ColorPickerViewerPage::discardSavedList()
{
    m_sessionFile->discard();
    endRestoreOffer();
}

void ColorPickerViewerPage::onListChanged()
{
    // Colours made while the last session's list is offered: that list is kept in a file of
    // its own, and this one is kept from now on.
    if (m_restoreBar->isVisible() && !m_list->isEmpty()) {
        // The last session's list goes to a file of its own before the current list is saved over
        // it; an empty name means nothing was kept and nothing is logged.
        const QString aside = m_sessionFile->setAside();
        if (!aside.isEmpty())
            emit sgLogMessage(tr("The color list of the last session was kept as %1.").arg(QDir::toNativeSeparators(aside)));
        endRestoreOffer();
    }
    m_sessionFile->scheduleSave();
}

void ColorPickerViewerPage::connectPage()
{
    // Guarded so the session listens once and each edit signal is connected only once.
    if (m_connected)
        return;
    m_connected = true;
    m_session->listen(this);
    wireEdits(true);
}

void ColorPickerViewerPage::disconnectPage()
{
    if (!m_connected)
        return;
    m_connected = false;
    m_session->stopListening(this);
    wireEdits(false);
}

void ColorPickerViewerPage::wireEdits(bool on)
{
    // The same triple serves both directions, so turning off disconnects exactly what turning on
    // connected.
    auto wire = [this, on](auto* sender, auto signal, auto slot) {
        if (on)
            connect(sender, signal, this, slot);
        else
            disconnect(sender, signal, this, slot);
    };
    // All four CMYK boxes share one slot, which tells them apart by sender().
    for (QDoubleSpinBox* box : {ui->cSpinBox, ui->mSpinBox, ui->ySpinBox, ui->kSpinBox})
        wire(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), &ColorPickerViewerPage::onCmykChanged);
    for (QDoubleSpinBox* box : {ui->rSpinBox, ui->gSpinBox, ui->bSpinBox})
        wire(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), &ColorPickerViewerPage::onRgbChanged);
    wire(ui->combinedColorsWidget, &CombinedColorsWidget::underDeviceLabel, &ColorPickerViewerPage::onUpdateDeviceDeltaE);
    wire(ui->combinedColorsWidget, &CombinedColorsWidget::underEditedDeviceLabel,
         &ColorPickerViewerPage::onUpdateEditedDeviceDeltaE);
    wire(m_deleteShortcut, &QShortcut::activated, &ColorPickerViewerPage::deleteListWidgetItem);
    wire(m_undoShortcut, &QShortcut::activated, &ColorPickerViewerPage::undoDelete);
}

bool ColorPickerViewerPage::profileLoaded()
{
    if (!m_printerProfilePath.isEmpty())
        return true;
    m_prompts->information(this, applicationTitle(), tr("Please load ICC Profile."));
    return false;
}

void ColorPickerViewerPage::onPigmentaThreadFinished()
{
    m_bookLoadingState = 0;
}

// ---- The instrument: the session does the work -----------------------------------------------

void ColorPickerViewerPage::deviceStateChanged(KelvraDevice::DeviceController* controller, int state)
{
    // A Vireo 3 coming and going passes through the page's own operations.
    if (dynamic_cast<KelvraDevice::Vireo3DeviceController*>(controller)) {
        // Only a Vireo 3 passes through the page's connect and disconnect handlers; every
        // controller's state still reaches the session afterwards.
        if (state == KelvraDevice::DeviceController::Idle)
            onDeviceDisconnected();
        else if (state == KelvraDevice::DeviceController::Connected)
            onDeviceConnected(controller);
    }
    m_session->deviceStateChanged(controller, state);
}

void ColorPickerViewerPage::onDeviceConnected(KelvraDevice::DeviceController* controller)
{
    // The buttons are touched only when the session takes the controller as connected.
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
    // All four buttons are enabled here; nothing on this page disables them.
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

void ColorPickerViewerPage::measurementStarted(KelvraDevice::DeviceController* controller, bool byHardwareButton)
{
    m_session->measurementStarted(controller, byHardwareButton);
}

void ColorPickerViewerPage::measurementsReceived(KelvraDevice::DeviceController*,
                                                 const std::vector<KelvraDevice::Measurement>& measurements)
{
    // Readings are evaluated under the printer profile's illuminant, the one setPrinterProfile
    // read.
    m_session->measurementsReceived(measurements, m_illuminant);
}

void ColorPickerViewerPage::on_conditionComboBox_currentIndexChanged(int)
{
    m_session->conditionChanged();
}

void ColorPickerViewerPage::on_readingsSpinBox_valueChanged(int count)
{
    // The session takes the count of readings that make one colour from this box.
    m_session->setReadingsPerColor(count);
}
