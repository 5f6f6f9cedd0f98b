#include "MeasurementConversion.h"

#include "LabColorValue.h"
#include "MeasuredSpectrum.h"
#include "Measurement.h"
#include "Patch.h"
#include "SpectralColorValue.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMeasurementConversion, "kv.colorpicker.measurement")

bool MeasurementConversion::labOf(const KelvraDevice::Measurement& measurement, int illuminant, double lab[3],
                                  MeasuredSpectrum* spectrum)
{
    // A measurement stopped midway keeps what it took; the M0 or M3 spectrum may be among it.
    KVCT::MeasuredColor measured;
    measured.setMeasuredColorValues(measurement);
    KVCT::Patch patch;
    patch.setMeasuredColor(measured);
    KVCT::MeasuredColorValue* value = nullptr;
    QString condition = QStringLiteral("M0");
    if (!patch.measuredColorValue(KVCT::MeasuredColorValue::M0, &value)) {
        condition = QStringLiteral("M3");
        if (!patch.measuredColorValue(KVCT::MeasuredColorValue::M3, &value)) {
            qCWarning(lcMeasurementConversion) << "the measurement has no M0 or M3 reading; no colour added";
            return false;
        }
    }
    KVCT::ColorValue* samples = nullptr;
    if (!value->colors.find(kKVColorSpaceSpectral, &samples)) {
        qCWarning(lcMeasurementConversion) << "the measurement's reading has no spectrum; no colour added";
        return false;
    }
    KVCT::LabColorValue converted;
    auto* spectral = static_cast<KVCT::SpectralColorValue*>(samples);
    if (!spectral->convertTo(converted, illuminant, kKVObserver1931_2deg))
        return false; // reported by the colour value
    if (spectrum) {
        spectrum->reflectance = spectral->librarySamples();
        spectrum->condition = condition;
    }
    lab[0] = converted.L();
    lab[1] = converted.a();
    lab[2] = converted.b();
    return true;
}
