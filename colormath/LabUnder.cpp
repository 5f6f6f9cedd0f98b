/*
 * Builds a library illuminant, its white point and a Lab definition for one illuminant and
 * observer, then converts spectra or XYZ to Lab through them. make() fills these in order and
 * stops at the first failure, and isValid() checks only the Lab definition, which is made last.
 * Both conversions hand a new library colour to toLab(), which converts it, reads three
 * coordinates and releases both colours.
 */
#include "LabUnder.h"

#include "Tintora.h"

LabUnder::LabUnder(int illuminant, int observer)
{
    make(illuminant, observer);
}

LabUnder::LabUnder(const QString& illuminant, const QString& observer)
{
    int status = kKVStatusOk;
    // An empty name means D50; any other text goes to the library unchanged, and a negative type
    // leaves the object invalid.
    const QByteArray name = illuminant.isEmpty() ? QByteArrayLiteral("D50") : illuminant.toUtf8();
    const int type = KVIlluminantTypeFromName(name.constData(), &status);
    if (type >= 0)
        make(type, observer == QLatin1String("10") ? kKVObserver1964_10deg : kKVObserver1931_2deg);
}

LabUnder::~LabUnder()
{
    KVColorSpaceDefinitionRelease(m_definition);
    KVIlluminantRelease(m_illuminant);
}

void LabUnder::make(int illuminant, int observer)
{
    int status = kKVStatusOk;
    m_illuminant = KVIlluminantCreateForStandard(illuminant, &status);
    if (!m_illuminant || status != kKVStatusOk)
        return;
    // The white point is kept for fromXyz(), which sets it on each XYZ colour.
    KVIlluminantGetWhitePoint(m_illuminant, observer, m_white, &status);
    if (status == kKVStatusOk)
        m_definition = KVCreateColorSpaceWithSpaceIllumAndObserver(kKVColorSpaceLab, m_illuminant, observer, &status);
}

namespace {

// `color` (released here) in the Lab of `definition`; after `status` of making it.
bool toLab(KVColorRef color, int status, KVColorSpaceDefinitionRef definition, double lab[3])
{
    // A colour that could not be made skips the conversion, but `color` is still released below.
    KVColorRef result =
        color && status == kKVStatusOk ? KVConvertColorWithColorSpaceDefinition(color, definition, &status) : nullptr;
    // Anything other than three coordinates counts as a failure.
    bool ok = result && status == kKVStatusOk && KVColorGetNumberOfCoordinates(result, &status) == 3;
    double values[3];
    if (ok) {
        KVColorGetCoordinates(result, values, 3, &status);
        ok = status == kKVStatusOk;
    }
    // `lab` is written only when every step succeeded.
    if (ok)
        std::copy(values, values + 3, lab);
    KVColorRelease(result);
    KVColorRelease(color);
    return ok;
}

} // namespace

bool LabUnder::fromSpectrum(const QVector<double>& samples, double lab[3]) const
{
    if (!m_definition)
        return false;
    int status = kKVStatusOk;
    // No count check here: `samples` goes to the library as it is.
    KVColorRef spectrum = KVColorCreate(samples.constData(), samples.size(), kKVColorSpaceSpectral, 0, &status);
    return toLab(spectrum, status, m_definition, lab);
}

bool LabUnder::fromXyz(const double xyz[3], double lab[3]) const
{
    if (!m_definition)
        return false;
    int status = kKVStatusOk;
    KVColorRef color = KVColorCreate(xyz, 3, kKVColorSpaceXYZ, 0, &status);
    // The values are relative to this illuminant's white: no adaptation on the way to Lab.
    if (color && status == kKVStatusOk)
        KVColorSetWhitePoint(color, m_white[0], m_white[1], m_white[2], &status);
    return toLab(color, status, m_definition, lab);
}
