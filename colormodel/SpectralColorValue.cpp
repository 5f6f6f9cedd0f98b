/*
 * A spectral value: samples on a grid given by start wavelength, interval, count and end
 * wavelength. setFromMeasurement reads the instrument's range and samples, and restores the
 * previous grid if the samples are refused. Library colours are always built from the samples
 * resampled onto the library grid, and update() moves a value that has coordinates onto that grid.
 * Lab and sRGB conversions go through such a library colour, and each releases every library
 * object it made.
 */
#include "SpectralColorValue.h"

#include "LabColorValue.h"
#include "LibraryCache.h"
#include "RgbColorValue.h"

#include "MeasurementRep.h"

#include "LogStream.h"
#include "ProfilesDirectory.h"
#include "SpectralResampling.h"

#include <cmath>

namespace KVCT {

namespace {

void report(int line, const QString& text)
{
    LogStream::reportError(QStringLiteral("SpectralColorValue"), line, text);
}

// More samples than any instrument gives: a range asking for more is refused, not allocated.
constexpr double kMostSamples = 10000.0;

// A count of samples this close to a whole number is taken as that number.
constexpr double kOnSample = 1e-9;

} // namespace

SpectralColorValue::SpectralColorValue()
    : ColorValue(Spectral)
{
}

// The grid fields are copied beside the base's coordinates, so a copy resamples the same way.
SpectralColorValue::SpectralColorValue(const SpectralColorValue& other)
    : ColorValue(other)
    , m_sampleCount(other.m_sampleCount)
    , m_startWavelength(other.m_startWavelength)
    , m_interval(other.m_interval)
    , m_endWavelength(other.m_endWavelength)
{
}

bool SpectralColorValue::setRange(double start, double step, int count)
{
    // Refuses a non-finite start or step, a step of zero or less (NaN included, through the
    // negated test), and a count outside 1..10000. A refusal leaves the grid unchanged.
    if (!std::isfinite(start) || !std::isfinite(step) || !(step > 0.0) || count < 1 || count > kMostSamples) {
        report(936, QStringLiteral("SpectralColorValue: Invalid spectral range (start=%1, interval=%2, count=%3).")
                        .arg(start)
                        .arg(step)
                        .arg(count));
        return false;
    }
    m_startWavelength = start;
    m_sampleCount = count;
    m_interval = step;
    // For example, start 380, step 10 and count 31 give an end of 30 × 10 + 380 = 680.
    m_endWavelength = (m_sampleCount - 1.0) * m_interval + m_startWavelength;
    return true;
}

void SpectralColorValue::setLibraryGrid()
{
    m_sampleCount = kLibrarySampleCount;
    m_startWavelength = kLibraryStartWavelength;
    m_interval = kLibraryInterval;
    m_endWavelength = kLibraryEndWavelength;
}

QVector<double> SpectralColorValue::librarySamples() const
{
    // Only the start and interval are passed with the samples; the end wavelength is not used
    // here.
    return resampleToLibraryGrid(m_startWavelength, m_interval, coordinates());
}

const QVector<double>& SpectralColorValue::libraryCoordinates(QVector<double>& made) const
{
    // The samples are stored in the caller's `made`, so the returned reference stays valid as long
    // as that vector does.
    made = librarySamples();
    return made;
}

KVColorRef SpectralColorValue::createLibraryColor(int* status) const
{
    const QVector<double> samples = librarySamples();
    KVColorRef color = KVColorCreate(samples.constData(), samples.size(), Spectral, 0, status);
    if (color && *status == kKVStatusOk)
        return color;
    KVColorRelease(color);
    // A null return always comes with a status other than kKVStatusOk, even when the library
    // reported success without giving a colour.
    if (*status == kKVStatusOk)
        *status = kKVStatusInvalidArgument;
    return nullptr;
}

void SpectralColorValue::setFromMeasurement(const KelvraDevice::MeasurementRep& rep)
{
    // Saved so that a refused measurement leaves the grid as it was.
    const double savedCount = m_sampleCount;
    const double savedStart = m_startWavelength;
    const double savedInterval = m_interval;
    const double savedEnd = m_endWavelength;

    double start = 0.0;
    double end = 0.0;
    double step = 0.0;
    if (rep.spectralRange(start, end, step)) {
        // For example, start 400, end 700 and step 10 give 31. A step of zero gives an infinite or
        // NaN count, and an end before the start gives less than 1; both are refused below.
        const double count = (end - start) / step + 1.0;
        if (!std::isfinite(count) || count < 1.0 || count > kMostSamples) {
            report(932, QStringLiteral("SpectralColorValue: Invalid spectral range (start=%1, end=%2, interval=%3).")
                            .arg(start)
                            .arg(end)
                            .arg(step));
            return;
        }
        // Truncated, after allowing for the rounding of the division.
        if (!setRange(start, step, int(count + kOnSample)))
            return;
    }
    // A refused measurement restores all four grid fields.
    if (!takeMeasurement(rep)) {
        m_sampleCount = savedCount;
        m_startWavelength = savedStart;
        m_interval = savedInterval;
        m_endWavelength = savedEnd;
    }
}

bool SpectralColorValue::convertTo(LabColorValue& out, int illuminant, int observer)
{
    int status = 0;
    KVColorRef color = createLibraryColor(&status);
    KVIlluminantRef standard = nullptr;
    KVColorSpaceDefinitionRef definition = nullptr;
    KVColorRef result = nullptr;
    if (color) {
        // Each step runs only if the previous one produced an object with an ok status: library
        // colour, then standard illuminant, then a Lab definition for that illuminant and
        // observer, then the conversion.
        standard = KVIlluminantCreateForStandard(illuminant, &status);
        if (standard && status == kKVStatusOk)
            definition = KVCreateColorSpaceWithSpaceIllumAndObserver(Lab, standard, observer, &status);
        if (definition && status == kKVStatusOk)
            result = KVConvertColorWithColorSpaceDefinition(color, definition, &status);
    }
    // `out` is written only on full success. Every object, made or not, is then passed to its
    // release call in reverse order.
    const bool converted = result && status == kKVStatusOk;
    if (converted)
        out.setFromColorRef(result);
    KVColorRelease(result);
    KVColorSpaceDefinitionRelease(definition);
    KVIlluminantRelease(standard);
    KVColorRelease(color);
    if (!converted)
        report(315, QStringLiteral("SpectralColorValue::convertTo(XYZ) failed. Error=%1").arg(status));
    return converted;
}

bool SpectralColorValue::convertToSrgb(RgbColorValue& out)
{
    int status = 0;
    KVColorRef color = createLibraryColor(&status);
    KVColorRef result = nullptr;
    if (color) {
        // The cached definition belongs to LibraryCache and is not released here.
        KVColorSpaceDefinitionRef srgb = LibraryCache::srgbDefinition(&status);
        if (srgb)
            result = KVConvertColorWithColorSpaceDefinition(color, srgb, &status);
    }
    const bool converted = result && status == kKVStatusOk;
    if (converted)
        out.setFromColorRef(result);
    KVColorRelease(result);
    KVColorRelease(color);
    if (!converted)
        report(1054, QStringLiteral("SpectralColorValue::convertTo(sRGB): KVConvertSpectralToSrgb() failed. Error=%1.")
                         .arg(status));
    return converted;
}

QString SpectralColorValue::profilePath() const
{
    return ProfilesDirectory::instance()->labProfile();
}

bool SpectralColorValue::setDisplayRGB(int display, QColor& rgb)
{
    LabColorValue lab;
    // Uses the illuminant and observer of a default Lab value. On failure the colour is set to
    // opaque white.
    if (!convertTo(lab, lab.illuminant(), lab.observer())) {
        rgb = QColor::fromRgba(0xffffffff);
        return false;
    }
    rgb = lab.displayRGB(display);
    return true;
}

bool SpectralColorValue::convertWithTransform(KVTransformRef, ColorValue&)
{
    // Spectral values never convert through a profile transform; this always returns false.
    return false;
}

bool SpectralColorValue::checkColorSpace(int colorSpace) const
{
    if (colorSpace == Spectral)
        return true;
    report(184, QStringLiteral("SpectralColorValue::checkColorSpace(): KVColorRef must be Spectral (found colorspace=%1).")
                    .arg(colorSpace));
    return false;
}

bool SpectralColorValue::checkCoordinates(const QVector<double>& coords) const
{
    // The expected count comes from the current grid, with the stored count truncated to an int.
    const int expected = int(m_sampleCount);
    if (coords.size() != expected) {
        report(921, QStringLiteral("SpectralColorValue: Expected %1 coordinates, got %2.").arg(expected).arg(coords.size()));
        return false;
    }
    return true;
}

void SpectralColorValue::update()
{
    // After the base update, a value that has coordinates is moved onto the library grid.
    ColorValue::update();
    if (hasCoordinates())
        setLibraryGrid();
}

} // namespace KVCT
