/*
 * Collects named swatches scaled to 0..1, with a name-to-position hash refusing repeats, then
 * builds a palette of the swatch library in the colour space fixed at construction and writes it
 * as ASE only when every swatch has enough values for that space.
 */
#include "SwatchExporter.h"

#include "AdobeColor.h"
#include "ApplicationPaths.h"

#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSwatchExport, "kv.colorpicker.swatches")

namespace {

const char16_t* utf16(const QString& text)
{
    // Qt keeps its text in UTF-16, so the library's wide-string calls read it in place for as long
    // as the QString lives.
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

SwatchExporter::SwatchExporter(const QString& printerColorSpace)
    : m_colorSpace(colorSpaceFor(printerColorSpace))
    , m_cmyk(m_colorSpace == kACColorSpaceCMYK)
{
}

int SwatchExporter::colorSpaceFor(const QString& printerColorSpace)
{
    // Only the exact text "CMYK" chooses CMYK; "CMYK+1" and the others get RGB.
    return printerColorSpace == QLatin1String("CMYK") ? kACColorSpaceCMYK : kACColorSpaceRGB;
}

bool SwatchExporter::addColor(const QString& name, const double editedCmyk[4], const double deviceRgb[3])
{
    if (contains(name))
        return false;
    std::vector<double> values;
    // With CMYK, 40 percent becomes 0.4; with RGB, 128 becomes about 0.502.
    if (m_cmyk) {
        for (int i = 0; i < 4; ++i)
            values.push_back(editedCmyk[i] / 100.0);
    } else {
        for (int i = 0; i < 3; ++i)
            values.push_back(deviceRgb[i] / 255.0);
    }
    return addSwatch(name, std::move(values));
}

bool SwatchExporter::addSwatch(const QString& name, std::vector<double> values)
{
    if (contains(name))
        return false;
    // The current size is the new swatch's position, taken before the append.
    m_index.insert(name, m_swatches.size());
    m_swatches.append({name, std::move(values)});
    return true;
}

bool SwatchExporter::write(const QString& path) const
{
    ACPaletteRef palette = ACPaletteCreate();
    bool complete = palette != nullptr;
    for (const Swatch& swatch : m_swatches) {
        // After one bad swatch the rest are skipped and the file is not written.
        if (!complete)
            break;
        ACColorRef color = ACColorCreateWithColorSpace(m_colorSpace);
        const int count = ACColorGetCoordinateCount(color);
        if (!color || int(swatch.values.size()) < count) {
            qCWarning(lcSwatchExport) << "swatch" << swatch.name << "has" << swatch.values.size() << "values, needs"
                                      << count;
            complete = false;
        } else {
            ACStringRef name = ACStringCreateWithWideString(utf16(swatch.name));
            ACColorSetName(color, name);
            ACStringRelease(name);
            // Values beyond the space's coordinate count are left out.
            const std::vector<double> coordinates(swatch.values.begin(), swatch.values.begin() + count);
            ACColorSetCoordinates(color, coordinates.data(), count);
            ACPaletteAddColor(palette, color);
        }
        ACColorRelease(color);
    }
    bool written = false;
    if (complete) {
        ACStringRef file = ACStringCreateWithWideString(utf16(path));
        written = ACPaletteWriteASEToFile(palette, file);
        ACStringRelease(file);
        if (!written)
            qCWarning(lcSwatchExport) << "cannot write the swatch file" << path;
    }
    // The palette is released whether or not the file was written.
    ACPaletteRelease(palette);
    return written;
}

QString SwatchExporter::exportFolder()
{
    return commonAppDataFolder() + QLatin1String("Kelvra") + QDir::separator() + QLatin1String("ColorPicker ASE/");
}
