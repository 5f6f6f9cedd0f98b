#include "MeasurementConversion.h"

#include "LabColorValue.h"
#include "MeasuredSpectrum.h"
#include "Measurement.h"
#include "Patch.h"
#include "SpectralColorValue.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMeasurementConversion, "kv.colorpicker.measurement")

namespace {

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
    // A measurement stopped midway keeps what it took; the wanted spectrum may be among it.
    KVCT::MeasuredColor measured;
    measured.setMeasuredColorValues(measurement);
    KVCT::Patch patch;
    patch.setMeasuredColor(measured);

    // The reading's spectrum under `mode`, or null when the measurement has none.
    auto spectrumUnder = [&patch](int mode) -> KVCT::SpectralColorValue* {
        KVCT::MeasuredColorValue* value = nullptr;
        KVCT::ColorValue* samples = nullptr;
        if (!patch.measuredColorValue(mode, &value) || !value->colors.find(kKVColorSpaceSpectral, &samples))
            return nullptr;
        return static_cast<KVCT::SpectralColorValue*>(samples);
    };
    int used = -1;
    KVCT::SpectralColorValue* spectral = nullptr;
    for (int mode : {condition, int(KVCT::MeasuredColorValue::M0), int(KVCT::MeasuredColorValue::M3)}) {
        if (mode < KVCT::MeasuredColorValue::M0 || mode > KVCT::MeasuredColorValue::M3)
            continue;
        if ((spectral = spectrumUnder(mode))) {
            used = mode;
            break;
        }
    }
    if (!spectral) {
        qCWarning(lcMeasurementConversion) << "the measurement has no" << conditionName(condition)
                                           << ", M0 or M3 spectrum; no colour added";
        return false;
    }
    if (!toLab(*spectral, illuminant, lab))
        return false;
    if (spectrum) {
        spectrum->reflectance = spectral->librarySamples();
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
