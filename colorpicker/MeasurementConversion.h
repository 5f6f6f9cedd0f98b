#pragma once
// How the colour picker turns an instrument measurement into CIELAB: the measurement's colour
// values in a patch, its M0 reading (the M3 one when there is no M0), and that reading's
// spectrum converted under a standard illuminant with the 2-degree observer.

struct MeasuredSpectrum;

namespace KelvraDevice {
class Measurement;
}

class MeasurementConversion
{
public:
    // The CIELAB of `measurement` under the library's standard `illuminant`. False, with a
    // logged report, when it has no M0 or M3 spectrum or the conversion fails. With `spectrum`,
    // the reading's reflectance on the library's grid and its condition are stored there too.
    static bool labOf(const KelvraDevice::Measurement& measurement, int illuminant, double lab[3],
                      MeasuredSpectrum* spectrum = nullptr);
};
