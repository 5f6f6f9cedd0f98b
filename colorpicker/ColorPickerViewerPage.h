#pragma once
// The page of the colour picker step: the colour list, the preview of the current colour, the
// printer profile with the device values the printer would use for each colour (editable), and
// the colour differences between the CIE colour, the printer's colour and the edited colour.
// The colour arithmetic lives in ColorConversions and ColorDifference; questions to the user go
// through UserPrompts.

#include "ColorBookWidgets.h"
#include "ColorConversions.h"
#include "ColorOrigin.h"
#include "PrinterProfileCatalog.h"
#include "WorkflowPage.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

class ColorObjectWidget;
class QListWidgetItem;
class QShortcut;
class QTimer;
class UserPrompts;
class WorkflowEvents;

namespace Ui {
class ColorPickerViewerPageForm;
}

class ColorPickerViewerPage : public WorkflowPage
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
    // a CMYK printer the CMYK values) cannot be computed; false then.
    bool addColor(ColorOrigin origin, double l, double a, double b, const QString& name);
    // Fill the preview and the spin boxes from an entry (CMYK or RGB printer profile).
    void showCmykValues(ColorObjectWidget* entry);
    void showRgbValues(ColorObjectWidget* entry);
    // Recomputes both colour-difference read-outs from the preview's Lab values.
    void updateDeltaE();
    // Loads the printer profile at `path` after its checks (and, with colours in the list, the
    // user's consent); true when that profile is the loaded one afterwards.
    bool setPrinterProfile(const QString& path);
    // Recomputes every entry's device values from its CIE Lab; the user's edits are dropped.
    void recalculateDeviceValues();
    void connectPage();
    void disconnectPage();
    // Deletes every entry of the list and of the colour books.
    void removeAllColors();

    // The loaded printer profile ("" when none), its colour-space text ("RGB", "CMYK",
    // "CMYK+1" ... "CMYK+4") and its viewing illuminant (-1 when none was read).
    const QString& printerProfilePath() const { return m_printerProfilePath; }
    const QString& printerColorSpace() const { return m_printerColorSpace; }
    int illuminant() const { return m_illuminant; }
    int deltaEType() const { return m_deltaEType; }
    ColorObjectWidget* currentColor() const;
    // The entries in list order, and their names.
    QVector<ColorObjectWidget*> colorEntries() const;
    QStringList colorNames() const;
    // The folder in which printer profiles are listed and the file dialog opens.
    const QString& profileDirectory() const { return m_profileDirectory; }
    // The conversions with the page's current profiles.
    ColorConversions& conversions();
    const std::shared_ptr<WorkflowEvents>& workflowEvents() const { return m_events; }
    // How often the host asked for the colour books, and the books loaded.
    int colorBookRequests() const { return m_colorBookRequests; }
    const ColorBookMap& colorBooks() const { return m_books; }

    // Message boxes and file dialogs; the plain Qt ones unless replaced.
    UserPrompts& prompts() const { return *m_prompts; }
    void setPrompts(std::shared_ptr<UserPrompts> prompts);

signals:
    void sgLogError(QString text);

private slots:
    void onPigmentaThreadFinished();
    void onUpdateCalibrationTimer();
    void deleteListWidgetItem();
    void on_cbDeltaE_activated(int index);
    void on_cbProfileList_activated(int index);
    void on_addLabColorButton_clicked();
    void on_addPigmentaColorButton_clicked();
    void on_selectAllColorsButton_clicked();
    void on_exportColorsButton_clicked();
    void on_loadProfileButton_clicked();
    void onColorObjectClicked(ColorObjectWidget* obj);
    void onItemClicked(QListWidgetItem* item);
    void onRgbChanged(double rgbValue);
    void onCmykChanged(double cmykValue);
    void onUpdateDeviceDeltaE();
    void onUpdateEditedDeviceDeltaE();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fillProfileList();
    void updateDeviceDeltaE();
    void updateEditedDeviceDeltaE();
    void setSpinBoxes(const double* values, int count, bool cmyk);
    void syncItemSelection();
    void resetPreview();
    void showNotConnected();
    QString applicationTitle() const;

    Ui::ColorPickerViewerPageForm* ui;
    ColorBookMap m_books;
    std::shared_ptr<WorkflowEvents> m_events;
    QString m_title;
    QString m_helpKey;
    int m_bookLoadingState = 0;
    int m_illuminant = -1;
    QTimer* m_calibrationTimer = nullptr;
    int m_deltaEType = 5;
    QString m_printerProfilePath;
    QString m_printerColorSpace;
    QPointer<ColorObjectWidget> m_currentColor;
    QShortcut* m_deleteShortcut = nullptr;
    QString m_profileDirectory;

    bool m_allSelected = false;
    bool m_blinkState = false;
    int m_lastProfileIndex = 0;
    bool m_connected = false;
    bool m_fillingSpinBoxes = false;
    int m_colorBookRequests = 0;
    ColorConversions m_conversions;
    PrinterProfileCatalog m_catalog;
    std::shared_ptr<UserPrompts> m_prompts;
};
