#pragma once
// What the page shows of the list's current entry: the preview of its CIE colour, the printer's
// colour and the edited colour with their Lab values, the plots that follow the preview, the
// Color Code panel with the edited device values (CMYK or RGB spin boxes, as the printer's space;
// typing into them edits the entry), and the ΔE of the printer's and of the edited colour.

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class ColorConversions;
class ColorList;
class ColorObjectWidget;
class ColorPlotsWidget;
class CombinedColorsWidget;
class QDoubleSpinBox;
class QLabel;
class QWidget;
class WorkflowEvents;

class CurrentColorPanel : public QObject
{
    Q_OBJECT
public:
    // The page's widgets the panel drives.
    struct Widgets
    {
        CombinedColorsWidget* preview;
        ColorPlotsWidget* plots;
        QLabel* name;
        // The panels of the CMYK and of the RGB spin boxes, and the boxes.
        QWidget* cmykPanel;
        QWidget* rgbPanel;
        std::array<QDoubleSpinBox*, 4> cmyk;
        std::array<QDoubleSpinBox*, 3> rgb;
        // The captions and values of the two ΔE read-outs.
        QLabel* deviceCaption;
        QLabel* editedCaption;
        QLabel* deviceDeltaE;
        QLabel* editedDeltaE;
    };

    // Shows the current entry of `list` (and has the gamut check of an entry it shows made at
    // once); `conversions` gives the conversions with the page's current profiles, `events`
    // takes the edits of device values.
    CurrentColorPanel(const Widgets& widgets, ColorList& list, std::function<ColorConversions&()> conversions,
                      std::shared_ptr<WorkflowEvents> events, QObject* parent = nullptr);

    // The entry became current (`changed` when it was not before): the Color Code panel may be
    // typed into, and the entry's values are shown when it changed.
    void showEntry(ColorObjectWidget* entry, bool changed);
    // Without a current entry the Color Code panel is empty and cannot be typed into; `removed`
    // when the preview may show an entry that left the list, so it is emptied too.
    void showNoEntry(bool removed);
    // Fill the preview and the spin boxes from an entry (CMYK or RGB printer profile).
    void showCmykValues(ColorObjectWidget* entry);
    void showRgbValues(ColorObjectWidget* entry);
    // The spin boxes of the printer's colour space ("CMYK" or "RGB") are shown.
    void showDeviceSpace(const QString& colorSpace);
    // The printer patch's warning sign follows the current entry's mark.
    void updateGamutWarning();
    // The plot panel shows the current entry as the preview does; empty without one.
    void updatePlots();

    // A device value typed into `box`, one of the CMYK or RGB spin boxes, edits the current entry.
    void editCmyk(const QObject* box, double value);
    void editRgb(const QObject* box, double value);

    // The ΔE formula (ColorDifference's types) of both read-outs.
    int deltaEType() const { return m_deltaEType; }
    void setDeltaEType(int type);
    // Recompute the colour-difference read-outs from the preview's Lab values.
    void updateDeltaE();
    void updateDeviceDeltaE();
    void updateEditedDeviceDeltaE();

private:
    void setSpinBoxes(const double* values, int count, bool cmyk);
    void resetPreview();

    Widgets m_w;
    ColorList& m_list;
    std::function<ColorConversions&()> m_conversions;
    std::shared_ptr<WorkflowEvents> m_events;
    int m_deltaEType = 5;
    bool m_fillingSpinBoxes = false;
};
