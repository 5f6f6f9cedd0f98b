/*
 * Turns an instrument measurement, or a bare reflectance, into CIELAB. labOf picks one spectrum of
 * the measurement by an order of conditions, and both paths end in the same spectral-to-Lab
 * conversion with the 1931 2-degree observer. labOf can also hand back the chosen reflectance and
 * the name of the condition it came from.
 */
#include "MeasurementConversion.h"

#include "LabColorValue.h"
#include "MeasuredColor.h"
#include "MeasuredSpectrum.h"
#include "Measurement.h"
#include "SpectralColorValue.h"

#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcMeasurementConversion, "kv.colorpicker.measurement")

namespace {

// Shared by both public functions; `lab` is written only after the conversion succeeds, so on
// false the caller's array keeps its old values.
bool toLab(KVCT::SpectralColorValue& spectral, int illuminant, double lab[3])
{
    KVCT::LabColorValue converted;
    if (!spectral.convertTo(converted, illuminant, kKVObserver1931_2deg))
        return false; // reported by the colour value
    lab[0] = converted.L();
    lab[1] = converted.a();
    lab[2] = converted.b();
    return true;
}

} // namespace

QString MeasurementConversion::conditionName(int condition)
{
    return QStringLiteral("M%1").arg(condition);
}

bool MeasurementConversion::labOf(const KelvraDevice::Measurement& measurement, int illuminant, double lab[3],
                                  MeasuredSpectrum* spectrum, int condition)
{
    // Only the spectrum read is taken into a colour value. A measurement stopped midway keeps
    // what it took; the wanted spectrum may be among it.
    using KVCT::MeasuredColorValue;
    // A condition outside M0 ... M3 falls back to M0; e.g. 7 gives the list M0, M0, M3, which
    // spectrumOf gets in that order of preference.
    const int wanted = condition >= MeasuredColorValue::M0 && condition <= MeasuredColorValue::M3 ? condition
                                                                                                : int(MeasuredColorValue::M0);
    int used = -1;
    const std::unique_ptr<KVCT::SpectralColorValue> spectral = KVCT::MeasuredColor::spectrumOf(
        measurement, {wanted, int(MeasuredColorValue::M0), int(MeasuredColorValue::M3)}, &used);
    if (!spectral) {
        qCWarning(lcMeasurementConversion) << "the measurement has no" << conditionName(condition)
                                           << ", M0 or M3 spectrum; no colour added";
        return false;
    }
    if (!toLab(*spectral, illuminant, lab))
        return false;
    if (spectrum) {
        spectrum->reflectance = spectral->librarySamples();
        // The condition actually used, which can differ from the one asked for.
        spectrum->condition = conditionName(used);
    }
    return true;
}

bool MeasurementConversion::labOfReflectance(const QVector<double>& reflectance, int illuminant, double lab[3])
{
    KVCT::SpectralColorValue spectral;
    if (!spectral.setCoordinates(reflectance))
        return false; // reported by the colour value
    return toLab(spectral, illuminant, lab);
}
