/*
 * Turns each colour read from a file into a list entry by trying its sources in a fixed order: the
 * spectrum under the given illuminant, then the file's Lab, then RGB through rgbToLab, then CMYK
 * only when the printer profile is CMYK. Counters kept during the loop decide which notes and
 * problems are appended after it, so the log tells how many entries came from each source. Colours
 * no source could convert are named together in one problem line. Colours the reader had already
 * dropped are reported through `skipped`.
 */
#include "ColorImport.h"

#include "ColorConversions.h"
#include "LabUnder.h"
#include "PrinterProfileReader.h"
#include "Tintora.h"

#include <QFileInfo>

namespace {

// True when the file names D50 and the 2-degree observer, or leaves either unnamed, which counts
// as matching. The illuminant is compared ignoring case ("d50" matches), while the observer must
// be exactly "2".
bool isD50TwoDegrees(const ImportedColors& colors)
{
    const bool d50 = colors.labIlluminant.isEmpty() || colors.labIlluminant.compare(QLatin1String("D50"), Qt::CaseInsensitive) == 0;
    const bool twoDegrees = colors.labObserver.isEmpty() || colors.labObserver == QLatin1String("2");
    return d50 && twoDegrees;
}

} // namespace

ColorImport::Result ColorImport::prepare(const ImportedColors& colors, const QString& path, int illuminant,
                                         ColorConversions& conversions)
{
    Result result;
    const QString file = QFileInfo(path).fileName();
    // One converter serves the whole loop: every spectrum becomes Lab under the profile's
    // illuminant and the 1931 2-degree observer.
    const LabUnder spectra(illuminant, kKVObserver1931_2deg);
    int fromSpectrum = 0;
    int spectrumOverLab = 0;
    int fromLab = 0;
    int fromRgb = 0;
    int fromCmyk = 0;
    QStringList leftOut;
    // The printer's colour space decides whether CMYK swatches can be converted and which device
    // kind is kept as edited device values. Any space other than CMYK or RGB keeps none.
    const bool cmykPrinter = conversions.printerColorSpace() == QLatin1String("CMYK");
    const bool rgbPrinter = conversions.printerColorSpace() == QLatin1String("RGB");
    const ImportedColor::DeviceKind printerKind =
        cmykPrinter ? ImportedColor::Cmyk : rgbPrinter ? ImportedColor::Rgb : ImportedColor::NoDevice;
    int withDevice = 0;

    for (int i = 0; i < colors.colors.size(); ++i) {
        const ImportedColor& color = colors.colors[i];
        Entry entry;
        // Unnamed colours are numbered from 1 by their place in the file, named ones included. The
        // third colour, if it has no name, becomes "Imported Color 3".
        entry.name = color.name.isEmpty() ? tr("Imported Color %1").arg(i + 1) : color.name;
        bool ok = false;
        // If the spectrum cannot be converted, ok stays false and the file's Lab is tried next.
        if (!color.spectrum.isEmpty()) {
            ok = spectra.fromSpectrum(color.spectrum.reflectance, entry.lab);
            if (ok) {
                entry.spectrum = color.spectrum;
                ++fromSpectrum;
                // Counts colours whose file Lab was set aside for their spectrum; the bool adds 1
                // or 0.
                spectrumOverLab += color.hasLab;
            }
        }
        if (!ok && color.hasLab) {
            std::copy(color.lab, color.lab + 3, entry.lab);
            ok = true;
            ++fromLab;
        }
        // RGB needs exactly three values; a swatch with another count falls through and ends in
        // leftOut.
        if (!ok && color.deviceKind == ImportedColor::Rgb && color.deviceValues.size() == 3) {
            ok = conversions.rgbToLab(color.deviceValues.constData(), entry.lab);
            fromRgb += ok;
        }
        // CMYK is only converted through a CMYK printer profile, so with an RGB printer a
        // CMYK-only swatch is left out.
        if (!ok && color.deviceKind == ImportedColor::Cmyk && color.deviceValues.size() == 4 && cmykPrinter) {
            ok = conversions.cmykToLab(color.deviceValues.constData(), entry.lab);
            fromCmyk += ok;
        }
        // Device values are kept for any converted colour whose device kind matches the printer,
        // whichever source gave its Lab. For example, a CMYK swatch that also has a spectrum, read
        // for a CMYK printer, keeps its four percentages.
        if (ok && printerKind != ImportedColor::NoDevice && color.deviceKind == printerKind) {
            entry.editedDevice = color.deviceValues;
            ++withDevice;
        }
        if (ok)
            result.entries.append(entry);
        else
            leftOut.append(entry.name);
    }

    result.notes.append(tr("%1: %2 colors imported.").arg(file, QString::number(result.entries.size())));
    if (colors.tables > 1)
        result.notes.append(tr("%1: the colors of %2 tables were read.").arg(file, QString::number(colors.tables)));
    if (fromSpectrum > 0)
        result.notes.append(tr("%1: %2 colors take their Lab values from their spectra under the profile's "
                               "illuminant %3 (2° observer), as measured colors do.")
                                .arg(file, QString::number(fromSpectrum), PrinterProfileReader::illuminantName(illuminant)));
    if (spectrumOverLab > 0)
        result.notes.append(tr("%1: the file's own Lab values of %2 colors with a spectrum were not used.")
                                .arg(file, QString::number(spectrumOverLab)));
    // This note appears only when at least one entry took its Lab from the file.
    if (fromLab > 0 && !isD50TwoDegrees(colors))
        result.notes.append(tr("%1: the file gives its Lab values for illuminant %2, observer %3; they are taken as "
                               "they stand.")
                                .arg(file, colors.labIlluminant, colors.labObserver));
    if (fromRgb > 0) {
        // Names the profile the RGB values went through: the printer profile when the printer is
        // RGB, otherwise the display profile.
        const QString profile = conversions.printerColorSpace() == QLatin1String("RGB") ? conversions.printerProfilePath()
                                                                                         : conversions.displayProfilePath();
        result.notes.append(tr("%1: %2 RGB swatches converted to Lab through the profile %3.")
                                .arg(file, QString::number(fromRgb), QFileInfo(profile).fileName()));
    }
    if (fromCmyk > 0)
        result.notes.append(tr("%1: %2 CMYK swatches converted to Lab through the printer profile %3.")
                                .arg(file, QString::number(fromCmyk), QFileInfo(conversions.printerProfilePath()).fileName()));
    if (withDevice > 0)
        result.notes.append(tr("%1: %2 colors keep the file's %3 values as their edited device values.")
                                .arg(file, QString::number(withDevice), conversions.printerColorSpace()));
    // `skipped` counts colours the reader dropped; leftOut holds colours this loop could not
    // convert.
    if (colors.skipped > 0)
        result.problems.append(tr("%1: %2 colors of the file were left out: they have no Lab values, no spectrum and "
                                  "no RGB or CMYK values.")
                                   .arg(file, QString::number(colors.skipped)));
    if (!leftOut.isEmpty())
        result.problems.append(tr("%1: these colors could not be converted with the loaded profiles and were left "
                                  "out: %2")
                                   .arg(file, leftOut.join(QStringLiteral(", "))));
    return result;
}
