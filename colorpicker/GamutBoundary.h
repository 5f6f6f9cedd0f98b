#pragma once
// The colours a printer can print, as a cloud of Lab samples taken once per printer profile,
// and the outline of that cloud in the a*, b* plane at a given lightness. No widgets: the plot
// panel, tests and benchmarks use it alike.
//
// The border of what a printer prints is the picture of the device cube's surface: for RGB its
// faces, for CMYK the device values with two inks or more at 0 or 100 % (the picture of the
// rest of the cube lies inside). Those values are sampled on a grid and converted to Lab
// through the printer profile; every printer colour the page shows (Lab to device values and
// back) is the picture of some device value and so lies inside.

#include <QPolygonF>
#include <QString>

#include <array>
#include <vector>

class ColorConversions;

class GamutBoundary
{
public:
    using Lab = std::array<float, 3>; // L*, a*, b*

    // Grid points per channel on the faces of the device cube (4 % and 3 % apart).
    static constexpr int kCmykSteps = 25;
    static constexpr int kRgbSteps = 33;
    // The outline's angular resolution around the slice's centre, and half the thickness of the
    // lightness slice whose samples make it.
    static constexpr int kHueSteps = 72;
    static constexpr double kSliceHalfWidth = 2.0;
    // Fewer samples in a slice give no outline: the lightness lies beyond the printer's range.
    static constexpr int kMinimumSliceSamples = 24;

    GamutBoundary() = default;
    explicit GamutBoundary(std::vector<Lab> samples);

    // Samples the printer of `conversions` (its colour space "CMYK" or "RGB"; other spaces give
    // no samples). Conversions that fail leave their sample out. Runs for a while (some ten
    // thousand conversions): off the GUI thread it needs a ColorConversions of its own, as
    // the library's handles must not be used by two threads.
    static GamutBoundary sample(ColorConversions& conversions);

    bool isEmpty() const { return m_samples.empty(); }
    int sampleCount() const { return int(m_samples.size()); }
    // The lightness range of the samples (0, 0 when empty).
    double minimumLightness() const;
    double maximumLightness() const;

    // The outline at `lightness`: kHueSteps points around the slice's centre, each at the
    // largest distance of a sample in the slice of its hue (gaps bridged, notches between
    // samples filled). Empty outside the printer's lightness range and for non-finite input.
    QPolygonF outlineAt(double lightness) const;
    // Whether a*, b* lies inside the outline at `lightness`.
    bool contains(double lightness, double a, double b) const;

private:
    std::vector<Lab> m_samples; // in ascending L*
};
