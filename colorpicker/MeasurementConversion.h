#pragma once
// How the colour picker turns an instrument measurement into CIELAB: the measurement's reading
// under the chosen measurement condition (the M0 one when it has none under that condition, else
// the M3 one), and that reading's spectrum converted under a standard illuminant with the
// 2-degree observer. Only those spectra of the measurement are taken into colour values.

#include <QString>
#include <QVector>

struct MeasuredSpectrum;

namespace KelvraDevice {
class Measurement;
}

class MeasurementConversion
{
public:
    // The measurement conditions a user may choose, as the instruments name them: "M0" ... "M3"
    // for the numbers 0 ... 3.
    static QString conditionName(int condition);

    // The CIELAB of `measurement` under the library's standard `illuminant`, from its reading
    // under `condition` (0 ... 3 for M0 ... M3); without a spectrum under that condition, from
    // its M0 reading, else from its M3 one. False, with a logged report, when it has none of
    // them or the conversion fails. With `spectrum`, the reading's reflectance on the library's
    // grid and the condition actually used are stored there too.
    static bool labOf(const KelvraDevice::Measurement& measurement, int illuminant, double lab[3],
                      MeasuredSpectrum* spectrum = nullptr, int condition = 0);

    // The CIELAB of a reflectance on the library's grid (36 factors, 380 nm to 730 nm in 10 nm
    // steps) under `illuminant`, 2-degree observer. False, with a report, when it cannot be
    // converted.
    static bool labOfReflectance(const QVector<double>& reflectance, int illuminant, double lab[3]);
};
