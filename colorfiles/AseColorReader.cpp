/*
 * Reads the swatches of a swatch exchange file through the swatch library and returns them as
 * imported colours in file order, or an error text naming the file. The palette is owned by a
 * unique_ptr with PaletteRelease, so it is released on every return. A failed read turns the
 * library's status into a message. Each swatch's coordinates must be finite; Lab is scaled and
 * checked, RGB and CMYK must lie in 0..1 before scaling, and any other space is counted as
 * skipped.
 */
#include "AseColorReader.h"

#include "AdobeColor.h"
#include "ColorFileReader.h"

#include <cmath>
#include <memory>

namespace {

// Deleter for the palette's unique_ptr, so the early returns through refuse release it too.
struct PaletteRelease
{
    void operator()(ACPalette* palette) const { ACPaletteRelease(palette); }
};

QString swatchName(ACColorRef color)
{
    ACStringRef name = ACColorCopyName(color);
    // The buffer is sized to the library string's length in UTF-16 units and filled from it before
    // the name is released.
    QString text(int(ACStringGetLength(name)), Qt::Uninitialized);
    ACStringGetCharacters(name, reinterpret_cast<char16_t*>(text.data()), size_t(text.size()));
    ACStringRelease(name);
    return text;
}

} // namespace

ImportedColors AseColorReader::read(const QString& path)
{
    ImportedColors result;
    const QString fullPath = path;
    ACStringRef file = ACStringCreateWithCharacters(reinterpret_cast<const char16_t*>(fullPath.utf16()),
                                                    size_t(fullPath.size()));
    int status = kACStatusOK;
    // Only when no palette comes back is status read, to choose the message.
    const std::unique_ptr<ACPalette, PaletteRelease> palette(ACPaletteReadASEFromFile(file, &status));
    ACStringRelease(file);
    if (!palette) {
        QString problem;
        switch (status) {
        // The texts every reader of colour files shares.
        case kACStatusNotRegularFile: problem = ColorFileReader::tr("not a regular file"); break;
        case kACStatusTooLarge:
            // The limit is shown in whole MiB, since the integer division drops any remainder.
            problem = ColorFileReader::tr("the file is larger than %1 MiB").arg(kACMaxFileSize / (1024 * 1024));
            break;
        case kACStatusNotASE: problem = tr("not a swatch exchange file (no \"ASEF\" signature)"); break;
        case kACStatusBadVersion: problem = tr("a swatch exchange file of a version other than 1"); break;
        case kACStatusTruncated: problem = tr("the file is cut short"); break;
        case kACStatusBadBlock: problem = tr("a swatch is damaged"); break;
        default: problem = ColorFileReader::tr("the file cannot be read"); break;
        }
        result.error = ColorFileReader::fileError(path, problem);
        return result;
    }

    const int count = ACPaletteGetColorCount(palette.get());
    for (int i = 0; i < count; ++i) {
        ACColorRef swatch = ACPaletteGetColorAtIndex(palette.get(), i);
        ImportedColor color;
        color.name = swatchName(swatch);
        double v[4] = {0, 0, 0, 0};
        const int n = ACColorGetCoordinates(swatch, v, 4);
        // Clears the colours already taken, so a caller gets either every usable swatch or only
        // the error.
        auto refuse = [&](const QString& problem) {
            result.colors.clear();
            result.error = ColorFileReader::fileError(
                path, tr("swatch %1 (\"%2\"): %3").arg(QString::number(i + 1), color.name.left(60), problem));
            return result;
        };
        // k < 4 keeps reads inside v even if the library reports more coordinates than it can
        // hold.
        for (int k = 0; k < n && k < 4; ++k) {
            if (!std::isfinite(v[k]))
                return refuse(tr("a value is not a finite number"));
        }
        const int space = ACColorGetColorSpace(swatch);
        if (space == kACColorSpaceLab) {
            // L* is scaled by 100 (0.5 gives 50); a* and b* are taken unscaled.
            color.lab[0] = v[0] * 100.0;
            color.lab[1] = v[1];
            color.lab[2] = v[2];
            const QString problem = ColorFileReader::labProblem(color.lab);
            if (!problem.isEmpty())
                return refuse(problem);
            color.hasLab = true;
        } else {
            for (int k = 0; k < n && k < 4; ++k) {
                // Values are checked before scaling: RGB 0.5 becomes 127.5, and CMYK 0.2 becomes
                // 20 percent.
                if (v[k] < 0.0 || v[k] > 1.0)
                    return refuse(tr("the value %1 is outside 0..1").arg(v[k]));
            }
            if (space == kACColorSpaceRGB) {
                color.deviceKind = ImportedColor::Rgb;
                color.deviceValues = {v[0] * 255.0, v[1] * 255.0, v[2] * 255.0};
            } else if (space == kACColorSpaceCMYK) {
                color.deviceKind = ImportedColor::Cmyk;
                color.deviceValues = {v[0] * 100.0, v[1] * 100.0, v[2] * 100.0, v[3] * 100.0};
            } else {
                // A grey swatch names no colour space the page has a profile for.
                ++result.skipped;
                continue;
            }
        }
        result.colors.append(color);
    }
    // Also true when every swatch was skipped.
    if (result.colors.isEmpty())
        result.error = ColorFileReader::fileError(path, tr("the file holds no swatches"));
    return result;
}
