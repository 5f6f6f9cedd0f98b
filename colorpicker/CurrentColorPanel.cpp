/*
 * Drives the page's preview, plots, device-value spin boxes and ΔE read-outs from the list's
 * current entry. The constructor links the preview's signals to the plots, so every value set on
 * the preview rebuilds them and hovering a patch highlights its marker. showEntry, showCmykValues
 * and showRgbValues push an entry's Lab values and screen colours into the preview and its device
 * values into the spin boxes. editCmyk and editRgb go the other way, writing typed values back
 * into the entry and the preview. The ΔE read-outs are computed from the Lab triples the preview
 * holds, so they are updated after the preview is; m_fillingSpinBoxes tells fills from edits.
 */
#include "CurrentColorPanel.h"

#include "ColorConversions.h"
#include "ColorDifference.h"
#include "ColorList.h"
#include "ColorObjectWidget.h"
#include "ColorPlotsWidget.h"
#include "CombinedColorsWidget.h"
#include "WorkflowEvents.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <utility>

CurrentColorPanel::CurrentColorPanel(const Widgets& widgets, ColorList& list,
                                     std::function<ColorConversions&()> conversions,
                                     std::shared_ptr<WorkflowEvents> events, QObject* parent)
    : QObject(parent)
    , m_w(widgets)
    , m_list(list)
    , m_conversions(std::move(conversions))
    , m_events(std::move(events))
{
    // CMYK boxes show until showDeviceSpace picks the printer's space.
    m_w.cmykPanel->show();
    m_w.rgbPanel->hide();
    // The plots follow the preview: its values, and the patch under the pointer.
    CombinedColorsWidget* preview = m_w.preview;
    ColorPlotsWidget* plots = m_w.plots;
    // Each colour or Lab triple set on the preview reaches updatePlots, so the plots do not lag
    // behind the preview.
    connect(preview, &CombinedColorsWidget::valuesChanged, this, &CurrentColorPanel::updatePlots);
    connect(preview, &CombinedColorsWidget::underCieLabel, plots, [plots] { plots->setHighlight(ColorPlotsWidget::CieMarker); });
    connect(preview, &CombinedColorsWidget::underDeviceLabel, plots,
            [plots] { plots->setHighlight(ColorPlotsWidget::DeviceMarker); });
    connect(preview, &CombinedColorsWidget::underEditedDeviceLabel, plots,
            [plots] { plots->setHighlight(ColorPlotsWidget::EditedMarker); });
    // Starts from white patches and zero Lab triples, with no warning sign.
    resetPreview();

    // Both captions name the same formula, m_deltaEType's.
    m_w.deviceCaption->setText(ColorDifference::deltaECaption(m_deltaEType));
    m_w.editedCaption->setText(ColorDifference::deltaECaption(m_deltaEType));
    // Zeroes and disables the boxes; false because resetPreview has just run.
    showNoEntry(false);
}

// ---- The current entry -----------------------------------------------------------------------

void CurrentColorPanel::showEntry(ColorObjectWidget* entry, bool changed)
{
    m_w.cmykPanel->setEnabled(true);
    m_w.rgbPanel->setEnabled(true);
    m_w.name->setToolTip(entry->name);

    // An entry that stays current is not refilled, so its boxes keep what was typed.
    if (changed) {
        const QString& space = m_conversions().printerColorSpace();
        // A space other than "CMYK" or "RGB" leaves the previous values on show.
        if (space == QLatin1String("CMYK"))
            showCmykValues(entry);
        else if (space == QLatin1String("RGB"))
            showRgbValues(entry);
    }
}

void CurrentColorPanel::showNoEntry(bool removed)
{
    if (removed)
        resetPreview();
    m_w.name->clear();
    m_w.name->setToolTip(QString());
    // The zeroing goes through setSpinBoxes, so editCmyk and editRgb do not take it as an edit.
    const double zeros[4] = {0, 0, 0, 0};
    setSpinBoxes(zeros, 4, true);
    setSpinBoxes(zeros, 3, false);
    m_w.cmykPanel->setEnabled(false);
    m_w.rgbPanel->setEnabled(false);
    // updatePlots clears the plots' entry when the list has no current one.
    updatePlots();
}

void CurrentColorPanel::updatePlots()
{
    ColorPlotsWidget* plots = m_w.plots;
    const ColorObjectWidget* current = m_list.current();
    if (!current) {
        plots->clearEntry();
        return;
    }
    const ColorConversions& conv = m_conversions();
    // The profiles are sent again on each update, so a changed profile reaches the plots with the
    // next entry.
    plots->setPrinter({conv.labProfilePath(), conv.displayProfilePath(), conv.printerProfilePath(), conv.printerColorSpace()});
    const CombinedColorsWidget* preview = m_w.preview;
    ColorPlotsWidget::Entry entry;
    // Index 0 is the CIE colour, 1 the printer's, 2 the edited one, matching entry.lab and
    // entry.color.
    const double* labs[] = {preview->cieLab(), preview->deviceLab(), preview->editedLab()};
    for (size_t i = 0; i < entry.lab.size(); ++i)
        std::copy(labs[i], labs[i] + 3, entry.lab[i].begin());
    entry.color = {preview->cieColor(), preview->deviceColor(), preview->editedColor()};
    entry.spectrum = current->measured;
    plots->setEntry(entry);
}

void CurrentColorPanel::resetPreview()
{
    CombinedColorsWidget* preview = m_w.preview;
    preview->setCieLab(0, 0, 0);
    preview->setDeviceLab(0, 0, 0);
    preview->setEditedLab(0, 0, 0);
    preview->setCieColor(Qt::white);
    preview->setDeviceColor(Qt::white);
    preview->setEditedColor(Qt::white);
    // An empty tool tip removes the warning sign.
    preview->setDeviceGamutWarning(QString());
}

void CurrentColorPanel::showDeviceSpace(const QString& colorSpace)
{
    // Both are hidden first, so an unknown space shows neither panel.
    m_w.cmykPanel->hide();
    m_w.rgbPanel->hide();
    if (colorSpace == QLatin1String("CMYK"))
        m_w.cmykPanel->show();
    else if (colorSpace == QLatin1String("RGB"))
        m_w.rgbPanel->show();
}

void CurrentColorPanel::updateGamutWarning()
{
    // Without a current entry the sign is left as it is.
    if (const ColorObjectWidget* current = m_list.current())
        m_w.preview->setDeviceGamutWarning(current->gamutWarning());
}

// ---- Preview and device values ---------------------------------------------------------------

void CurrentColorPanel::setSpinBoxes(const double* values, int count, bool cmyk)
{
    // Filling the boxes shows the entry's values; it is not an edit of them.
    m_fillingSpinBoxes = true;
    // `cmyk` picks the array; `count` must not exceed its size, 4 or 3.
    for (int i = 0; i < count; ++i)
        (cmyk ? m_w.cmyk[i] : m_w.rgb[i])->setValue(values[i]);
    // Values arriving while the flag is set are ignored by editCmyk and editRgb.
    m_fillingSpinBoxes = false;
}

void CurrentColorPanel::showCmykValues(ColorObjectWidget* entry)
{
    if (!entry)
        return;
    // The gamut check is finished before gamutWarning is read below.
    m_list.finishGamutCheck(entry);
    ColorConversions& conv = m_conversions();
    CombinedColorsWidget* preview = m_w.preview;
    m_w.name->setText(entry->name);
    preview->setCieColor(entry->color);
    preview->setCieLab(entry->cieLab[0], entry->cieLab[1], entry->cieLab[2]);
    preview->setDeviceGamutWarning(entry->gamutWarning());

    // The printer's patch: the colour of the entry's printer values (the profile's or the
    // closest match, as they were made).
    double rgb[3], deviceLab[3];
    // If either conversion fails the method stops: the printer and edited patches keep their old
    // values, the boxes are not filled and ΔE is not recomputed.
    if (!conv.cmykToLab(entry->deviceCmyk, deviceLab) || !conv.cmykToScreenRgb(entry->deviceCmyk, rgb))
        return;
    preview->setDeviceLab(deviceLab[0], deviceLab[1], deviceLab[2]);
    preview->setDeviceColor(ColorList::screenColor(rgb));

    double editedLab[3] = {0, 0, 0}, editedRgb[3] = {0, 0, 0};
    // The results are not checked; the arrays start at zero.
    conv.cmykToLab(entry->editedCmyk, editedLab);
    conv.cmykToScreenRgb(entry->editedCmyk, editedRgb);

    setSpinBoxes(entry->editedCmyk, 4, true);

    preview->setEditedLab(editedLab[0], editedLab[1], editedLab[2]);
    preview->setEditedColor(ColorList::screenColor(editedRgb));
    // ΔE last, once both the printer's and the edited Lab are in the preview.
    updateDeltaE();
}

void CurrentColorPanel::showRgbValues(ColorObjectWidget* entry)
{
    if (!entry)
        return;
    m_list.finishGamutCheck(entry);
    ColorConversions& conv = m_conversions();
    CombinedColorsWidget* preview = m_w.preview;
    m_w.name->setText(entry->name);

    double screen[3];
    // The CIE patch comes from the Lab triple here; if the conversion fails the old colour stays
    // while the Lab triple is still set.
    if (conv.labToScreenRgb(entry->cieLab, screen))
        preview->setCieColor(ColorList::screenColor(screen));
    preview->setCieLab(entry->cieLab[0], entry->cieLab[1], entry->cieLab[2]);
    preview->setDeviceGamutWarning(entry->gamutWarning());

    double rgb[3], deviceLab[3];
    // The entry's Lab is mapped to printer values and back to Lab, giving what the printer
    // reaches; on failure the printer patch is left unchanged.
    if (conv.printerValuesOf(entry->cieLab, rgb) && conv.rgbToLab(rgb, deviceLab)) {
        if (conv.labToScreenRgb(deviceLab, screen))
            preview->setDeviceColor(ColorList::screenColor(screen));
        preview->setDeviceLab(deviceLab[0], deviceLab[1], deviceLab[2]);
    }

    double editedLab[3] = {0, 0, 0};
    // The edited Lab triple is set even when this conversion fails.
    const bool editedOk = conv.rgbToLab(entry->deviceRgb, editedLab);
    // The edited patch shows the edited device values as they look on screen.
    if (editedOk && conv.labToScreenRgb(editedLab, screen))
        preview->setEditedColor(ColorList::screenColor(screen));
    preview->setEditedLab(editedLab[0], editedLab[1], editedLab[2]);

    // For RGB the edited values are deviceRgb itself.
    setSpinBoxes(entry->deviceRgb, 3, false);
    updateDeltaE();
}

void CurrentColorPanel::editCmyk(const QObject* box, double value)
{
    ColorObjectWidget* entry = m_list.current();
    if (m_fillingSpinBoxes || !entry)
        return;
    // The box's position picks the channel, e.g. the third box gives 2; a box not in the array
    // gives 4 and no channel changes.
    const auto component = std::find(m_w.cmyk.begin(), m_w.cmyk.end(), box) - m_w.cmyk.begin();
    // The event goes out before any check of the value or conversion.
    if (m_events)
        m_events->sendEvent("DeviceColor", "CMYK");
    if (component < 4)
        entry->editedCmyk[component] = value;

    ColorConversions& conv = m_conversions();
    double rgb[3], lab[3];
    // On a failed conversion the typed value stays in editedCmyk while editedLab and the preview
    // keep their old values.
    if (!conv.cmykToScreenRgb(entry->editedCmyk, rgb))
        return;
    // The Lab of the edited printer values themselves, not of their picture on screen.
    if (!conv.cmykToLab(entry->editedCmyk, lab))
        return;
    std::copy(lab, lab + 3, entry->editedLab);
    m_w.preview->setEditedLab(lab[0], lab[1], lab[2]);
    m_w.preview->setEditedColor(ColorList::screenColor(rgb));
    updateDeltaE();
}

void CurrentColorPanel::editRgb(const QObject* box, double value)
{
    ColorObjectWidget* entry = m_list.current();
    if (m_fillingSpinBoxes || !entry)
        return;
    if (m_events)
        m_events->sendEvent("DeviceColor", "RGB");
    // Works on a copy; the entry changes only once the conversion succeeds.
    double rgb[3] = {entry->deviceRgb[0], entry->deviceRgb[1], entry->deviceRgb[2]};
    const auto component = std::find(m_w.rgb.begin(), m_w.rgb.end(), box) - m_w.rgb.begin();
    // A box not in the array gives 3, so no channel changes.
    if (component < 3)
        rgb[component] = value;

    ColorConversions& conv = m_conversions();
    double lab[3];
    if (!conv.rgbToLab(rgb, lab))
        return;
    std::copy(rgb, rgb + 3, entry->deviceRgb);
    // editedLab is stored, but showRgbValues recomputes the edited Lab from deviceRgb.
    std::copy(lab, lab + 3, entry->editedLab);
    m_w.preview->setEditedLab(lab[0], lab[1], lab[2]);
    double screen[3];
    if (conv.labToScreenRgb(lab, screen))
        m_w.preview->setEditedColor(ColorList::screenColor(screen));
    updateDeltaE();
}

// ---- Colour differences ----------------------------------------------------------------------

void CurrentColorPanel::setDeltaEType(int type)
{
    m_deltaEType = type;
    m_w.deviceCaption->setText(ColorDifference::deltaECaption(m_deltaEType));
    m_w.editedCaption->setText(ColorDifference::deltaECaption(m_deltaEType));
    updateDeltaE();
}

void CurrentColorPanel::updateDeltaE()
{
    updateDeviceDeltaE();
    updateEditedDeviceDeltaE();
}

void CurrentColorPanel::updateDeviceDeltaE()
{
    double value = 0;
    ColorDifference::computeDeltaE(m_deltaEType, m_w.preview->cieLab(), m_w.preview->deviceLab(), &value);
    // Up to six significant digits in the user's locale, e.g. 2.3456789 reads "2.34568" where the
    // decimal sign is a point.
    m_w.deviceDeltaE->setText(QLocale().toString(value, 'g', 6));
}

void CurrentColorPanel::updateEditedDeviceDeltaE()
{
    double value = 0;
    ColorDifference::computeDeltaE(m_deltaEType, m_w.preview->cieLab(), m_w.preview->editedLab(), &value);
    m_w.editedDeltaE->setText(QLocale().toString(value, 'g', 6));
}
