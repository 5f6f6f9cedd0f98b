#pragma once
// The page of the colour picker step: the colour list, the preview of the current colour, the
// printer profile with the device values the printer would use for each colour (editable), and
// the colour differences between the CIE colour, the printer's colour and the edited colour.
// The page is also the listener of the Vireo 3 controller while it is shown. It wires its form to
// three classes of its own: InstrumentSession drives the instrument's steps and hands on each
// colour measured, ColorList holds the entries, and CurrentColorPanel shows the current one.
// The colour arithmetic lives in ColorConversions and ColorDifference; questions to the user go
// through UserPrompts.

#include "ColorBookWidgets.h"
#include "ColorConversions.h"
#include "ColorList.h"
#include "ColorOrigin.h"
#include "CurrentColorPanel.h"
#include "InstrumentSession.h"
#include "MeasuredSpectrum.h"
#include "PrinterProfileCatalog.h"
#include "SavedListBar.h"
#include "SessionFile.h"
#include "VireoDeviceControllerListener.h"
#include "WorkflowPage.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <memory>

class ColorObjectWidget;
class QListWidgetItem;
class QShortcut;
class UserPrompts;
class WorkflowEvents;

namespace Ui {
class ColorPickerViewerPageForm;
}

class ColorPickerViewerPage : public WorkflowPage, public KelvraDevice::VireoDeviceControllerListener
{
    Q_OBJECT
public:
    ColorPickerViewerPage(std::shared_ptr<WorkflowEvents> events, QWidget* parent = nullptr);
    ~ColorPickerViewerPage() override;

    const QString& stepTitle() override;
    const QString& stepHelp() override;
    // Hands the pair to the analytics record; "defaultdisplayprofile" (a QString*) sets the
    // display profile path, "loadpigmentabooks" loads the colour books (a file that stops the
    // loading is named through sgLogError).
    void setPageAttribute(const QString& key, void* value) override;

    // Appends an entry of CIE Lab (l, a, b) and makes it current. Measured colours are named
    // "Measured Color <n>", the others `name`. Nothing is added when the screen colour (or with
    // a CMYK printer the CMYK values) cannot be computed; false then. A measured colour keeps
    // its spectrum and measurement condition (`measured`).
    bool addColor(ColorOrigin origin, double l, double a, double b, const QString& name,
                  const MeasuredSpectrum& measured = MeasuredSpectrum());
    // Fill the preview and the spin boxes from an entry (CMYK or RGB printer profile).
    void showCmykValues(ColorObjectWidget* entry) { m_panel->showCmykValues(entry); }
    void showRgbValues(ColorObjectWidget* entry) { m_panel->showRgbValues(entry); }
    // Recomputes both colour-difference read-outs from the preview's Lab values.
    void updateDeltaE() { m_panel->updateDeltaE(); }
    // Loads the printer profile at `path` after its checks (and, with colours in the list, the
    // user's consent); true when that profile is the loaded one afterwards.
    bool setPrinterProfile(const QString& path);
    // Recomputes every entry's device values from its CIE Lab; the user's edits are dropped.
    void recalculateDeviceValues() { m_list->recalculate(); }
    void connectPage();
    void disconnectPage();
    // Deletes every entry of the list and of the colour books.
    void removeAllColors();

    // The loaded printer profile ("" when none), its colour-space text ("RGB", "CMYK",
    // "CMYK+1" ... "CMYK+4") and its viewing illuminant (-1 when none was read).
    const QString& printerProfilePath() const { return m_printerProfilePath; }
    const QString& printerColorSpace() const { return m_printerColorSpace; }
    int illuminant() const { return m_illuminant; }
    int deltaEType() const { return m_panel->deltaEType(); }
    // The ΔE 2000 above which an entry's printer colour counts as out of gamut (the page's field,
    // kept while the page lives). Setting it moves the field and the marks.
    double gamutTolerance() const { return m_list->gamutTolerance(); }
    // Whether gamut checks of a recalculation still wait for idle time.
    bool gamutChecksPending() const { return m_list->gamutChecksPending(); }
    void setGamutTolerance(double tolerance);
    // Where the entries' device values come from ("Printer values": the profile's table, the
    // default, or the closest match), kept while the page lives. Changing it recalculates the
    // entries as a change of profile does, after the user's consent when the list holds colours;
    // true when the choice is `choice` afterwards.
    ColorConversions::PrinterValues printerValues() const { return m_conversions.printerValues(); }
    bool setPrinterValues(ColorConversions::PrinterValues choice);
    ColorObjectWidget* currentColor() const { return m_list->current(); }
    // The entries in list order, and their names.
    QVector<ColorObjectWidget*> colorEntries() const { return m_list->entries(); }
    QStringList colorNames() const;
    // The conversions with the page's current profiles.
    ColorConversions& conversions();
    const std::shared_ptr<WorkflowEvents>& workflowEvents() const { return m_events; }
    // How often the host asked for the colour books, and the books loaded.
    int colorBookRequests() const { return m_colorBookRequests; }
    const ColorBookMap& colorBooks() const { return m_books; }

    // Message boxes and file dialogs; the plain Qt ones unless replaced.
    UserPrompts& prompts() const { return *m_prompts; }
    void setPrompts(std::shared_ptr<UserPrompts> prompts);

    // The instrument as the device row knows it: its model number (-1 before one connected), its
    // display name and whether its M3 head is in use.
    int deviceType() const { return m_session->deviceType(); }
    const QString& deviceName() const { return m_session->deviceName(); }
    bool m3Mode() const { return m_session->m3Mode(); }
    // The measurement condition chosen for measured colours (0 ... 3 for M0 ... M3) and the
    // readings averaged into each of them, with those of the unfinished colour taken so far.
    int measurementCondition() const { return m_session->measurementCondition(); }
    int readingsPerColor() const { return m_session->readingsPerColor(); }
    int readingsTaken() const { return m_session->readingsTaken(); }

    // The Vireo 3 controller's listener operations (called by the controller on the GUI thread).
    void deviceStateChanged(KelvraDevice::DeviceController* controller, int state) override;
    void measurementsReceived(KelvraDevice::DeviceController* controller,
                              const std::vector<KelvraDevice::Measurement>& measurements) override;
    void calibrationStarted(KelvraDevice::DeviceController* controller) override;
    void calibrationFinished(KelvraDevice::DeviceController* controller, bool byHardwareButton, int errorCode) override;
    void modeChanged(KelvraDevice::DeviceController*, std::string) override {}
    void calibrationStatusChanged(KelvraDevice::DeviceController* controller, int status) override;
    void deviceError(KelvraDevice::DeviceController* controller, int errorCode) override;
    void attributesChanged(KelvraDevice::DeviceController* controller, std::map<std::string, std::string> changed) override;
    void controllerDeviceChanged(KelvraDevice::DeviceController*) override {}
    void measurementStarted(KelvraDevice::DeviceController* controller, bool byHardwareButton) override;

    // An instrument became usable / went away.
    virtual void onDeviceConnected(KelvraDevice::DeviceController* controller);
    virtual void onDeviceDisconnected();

signals:
    void sgLogError(QString text);
    // A notice for the host's log that needs no attention (what Delete removed, what Ctrl+Z
    // brought back); a host without a log may ignore it.
    void sgLogMessage(QString text);

private slots:
    void onPigmentaThreadFinished();
    // One step of the lamp's blink (the session's timer makes them while the instrument calibrates).
    void onUpdateCalibrationTimer();
    void deleteListWidgetItem();
    // Puts back the entries the last Delete removed, each in its old row.
    void undoDelete();
    void on_cbDeltaE_activated(int index);
    void on_printerValuesComboBox_activated(int index);
    void on_cbProfileList_activated(int index);
    void on_addLabColorButton_clicked();
    void on_addPigmentaColorButton_clicked();
    void on_calibrateButton_clicked();
    void on_selectAllColorsButton_clicked();
    void on_exportColorsButton_clicked();
    // Adds the colours of a CxF3, CGATS text or .ase file the user chooses.
    void on_importColorsButton_clicked();
    void on_loadProfileButton_clicked();
    void on_conditionComboBox_currentIndexChanged(int index);
    void on_readingsSpinBox_valueChanged(int count);
    // What a click on an entry does (the entries tell the list themselves).
    void onColorObjectClicked(ColorObjectWidget* obj);
    void onItemClicked(QListWidgetItem* item);
    void onRgbChanged(double rgbValue);
    void onCmykChanged(double cmykValue);
    void onUpdateDeviceDeltaE();
    void onUpdateEditedDeviceDeltaE();
    void onGamutToleranceChanged(double tolerance);
    // The list changed: it is kept in the session file; a first colour while the list of the
    // last session is offered sets that list aside.
    void onListChanged();
    // The answers to the offer of the last session's list.
    void restoreSavedList();
    void discardSavedList();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fillProfileList();
    // The buttons for the profile and for adding colours may be used.
    void enableProfileAndColorButtons();
    QString applicationTitle() const;
    // Connects (or disconnects) the edits of the device values, the ΔE read-outs and the list's
    // Delete and Ctrl+Z shortcuts, while the page is shown.
    void wireEdits(bool on);
    // Tells the host's log when "Closest match" is chosen for a printer of more than four inks,
    // whose values stay the table's.
    void noteTableValuesKept();
    // True when a printer profile is loaded; else tells the user to load one.
    bool profileLoaded();
    // When the step is shown with an empty list: offers the list the session file keeps, or
    // sets a damaged file aside and says so; the list is kept from then on.
    void offerSavedList();
    // The offer goes; the list is kept from then on.
    void endRestoreOffer();

    // Owned so that the form goes also when the constructor throws (no colour directory).
    std::unique_ptr<Ui::ColorPickerViewerPageForm> ui;
    ColorBookMap m_books;
    std::shared_ptr<WorkflowEvents> m_events;
    QString m_title;
    QString m_helpKey;
    int m_bookLoadingState = 0;
    int m_illuminant = -1;
    QString m_printerProfilePath;
    QString m_printerColorSpace;
    QShortcut* m_deleteShortcut = nullptr;
    QShortcut* m_undoShortcut = nullptr;
    QString m_profileDirectory;

    int m_lastProfileIndex = 0;
    // The folder of the last export; the save dialog starts there. Empty before the first.
    QString m_lastExportFolder;
    // The folder of the last import; the open dialog starts there. Empty before the first.
    QString m_lastImportFolder;
    bool m_connected = false;
    int m_colorBookRequests = 0;
    ColorConversions m_conversions;
    PrinterProfileCatalog m_catalog;
    std::shared_ptr<UserPrompts> m_prompts;
    InstrumentSession* m_session = nullptr;
    ColorList* m_list = nullptr;
    CurrentColorPanel* m_panel = nullptr;
    SessionFile* m_sessionFile = nullptr;
    // What the session file held when the step was shown, while it is offered.
    SessionFile::Saved m_savedList;
    SavedListBar* m_restoreBar = nullptr;
};
