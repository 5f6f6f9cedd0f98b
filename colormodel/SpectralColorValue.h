#pragma once
// A sampled spectrum (colour space 12): reflectance factors, or relative power for a light
// source, from startWavelength upward in steps of interval. The samples are kept as measured,
// whatever their range; where the colour-science library needs its own 36 samples (380 nm to
// 730 nm in 10 nm steps) they are resampled onto that grid (librarySamples()).

#include "ColorValue.h"

namespace KVCT {

class LabColorValue;

class SpectralColorValue : public ColorValue
{
public:
    // The library's grid: 36 samples from 380 nm to 730 nm in 10 nm steps.
    static constexpr int kLibrarySampleCount = 36;
    static constexpr double kLibraryStartWavelength = 380.0;
    static constexpr double kLibraryInterval = 10.0;
    static constexpr double kLibraryEndWavelength = 730.0;

    // No samples, on the library's grid.
    SpectralColorValue();
    SpectralColorValue(const SpectralColorValue& other);

    using ColorValue::checkColorSpace;

    // The number of samples the coordinate check requires, and the wavelengths in nm.
    double sampleCount() const { return m_sampleCount; }
    double startWavelength() const { return m_startWavelength; }
    double interval() const { return m_interval; }
    double endWavelength() const { return m_endWavelength; }
    // Sets the range the next samples are checked against and taken at: `count` samples from
    // `start` in steps of `step` nm. False (nothing changed, reported) for a range that is not
    // finite, has no positive step or fewer than one sample.
    bool setRange(double start, double step, int count);

    // The samples on the library's grid: a sample that falls on a grid wavelength as it is,
    // between samples linearly interpolated, below the first and above the last sample the
    // nearest sample's value. Empty when the value has no samples.
    QVector<double> librarySamples() const;

    // Takes the representation's spectral range first, then its samples, which must match it.
    // A representation without a range is taken on the current range. A refused representation
    // leaves the value as it was.
    void setFromMeasurement(const KelvraDevice::MeasurementRep& rep) override;
    // The spectrum as CIELAB under the library's standard `illuminant` and `observer`.
    bool convertTo(LabColorValue& out, int illuminant, int observer);
    bool convertToSrgb(RgbColorValue& out) override;
    QString profilePath() const override;
    // The screen colour of the spectrum's Lab under D50, 2 degrees; opaque white on failure.
    bool setDisplayRGB(int display, QColor& rgb) override;
    bool convertWithTransform(KVTransformRef transform, ColorValue& out) override;
    bool checkColorSpace(int colorSpace) const override;
    bool checkCoordinates(const QVector<double>& coords) const override;
    // Reloads the samples from the library colour, which holds them on the library's grid.
    void update() override;

protected:
    const QVector<double>& libraryCoordinates(QVector<double>& made) const override;

private:
    // A library colour (space 12) of librarySamples(); null, with `status`, when it cannot be made.
    KVColorRef createLibraryColor(int* status) const;
    void setLibraryGrid();

    double m_sampleCount = kLibrarySampleCount;
    double m_startWavelength = kLibraryStartWavelength;
    double m_interval = kLibraryInterval;
    double m_endWavelength = kLibraryEndWavelength;
};

} // namespace KVCT
