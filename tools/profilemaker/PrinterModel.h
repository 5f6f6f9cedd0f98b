#pragma once
// A model of a printing process: paper, process inks with tone value increase, a Yule-Nielsen
// spectral-free Neugebauer mixing of the ink overprints, a little surface reflection, optional
// extra inks, and the separation from Lab back to ink amounts with grey balance, black
// generation (GCR) and a total ink limit. Used to build plausible printer profiles.

#include <array>
#include <vector>

class PrinterModel
{
public:
    using Triple = std::array<double, 3>;

    enum Kind {
        CoatedPress,   // CMYK offset press on coated paper
        UncoatedPress, // CMYK on uncoated paper: duller inks, more dot gain, lower ink limit
        RgbPrinter     // an inkjet printer driven with RGB; separates to CMYK internally
    };

    // `extraInks` adds up to four inks after CMYK (orange, green, violet, blue).
    explicit PrinterModel(Kind kind, int extraInks = 0);

    Kind kind() const { return m_kind; }
    int extraInks() const { return m_extraInks; }

    // Number of device channels: 3 for RGB, 4 + extra inks otherwise.
    int channels() const;

    // Absolute XYZ (D50 viewing, Y of the perfect white 1.0) of device values 0..1.
    Triple deviceToXyz(const double* device) const;
    // Media-relative Lab (the paper is L* 100, a* 0, b* 0), as the ICC colorimetric tables hold it.
    Triple deviceToRelativeLab(const double* device) const;
    // Device values (0..1, `channels()` of them) for a media-relative Lab colour; colours outside
    // the gamut get the nearest reachable colour. `start` (may be null) seeds the search.
    std::vector<double> relativeLabToDevice(const Triple& lab, const std::vector<double>* start) const;

    // The paper's absolute XYZ (the profile's media white).
    Triple paperXyz() const { return m_paper; }

private:
    Triple cmykToXyz(const double* cmyk) const;
    Triple rgbToCmyBlack(const double* rgb, double* cmyk) const;
    std::vector<double> solveInks(const Triple& targetLab, std::vector<double> x, int freeCount, double black) const;
    double colourError(const Triple& lab, const std::vector<double>& device) const;
    double blackFor(double grey) const;
    double blackFor(double lightness, double chroma) const;

    Kind m_kind;
    int m_extraInks;
    Triple m_paper;
    std::array<Triple, 16> m_primaries; // Yule-Nielsen transformed XYZ of the 16 overprints
    std::array<Triple, 4> m_extraFactors;
    std::array<double, 4> m_toneIncrease;
    double m_yuleNielsen;
    double m_inkLimit;
};
