#pragma once
// The colour values of one instrument measurement: one MeasuredColorValue per illumination
// condition, owned by the list (deleted when replaced, cleared or destroyed, cloned on copy).

#include "MeasuredColorValue.h"
#include "OwningVector.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace KelvraDevice {
class Measurement;
class MeasurementRep;
}

namespace KVCT {

class SpectralColorValue;

// The illumination condition of one representation of a measurement in mode `modeText`
// ("Reflective", "OBC", "Emissive", "Ambient"): 0..3 for M0..M3 (from the representation's
// illumination attribute), 5 ambient, 6 emissive, -1 for none (with a notice for an unknown
// mode text).
int illuminationModeOf(const KelvraDevice::MeasurementRep& rep, const std::string& modeText);

struct MeasuredColorValueCloning
{
    static MeasuredColorValue* clone(const MeasuredColorValue& value) { return new MeasuredColorValue(value); }
};

class MeasuredColor : public OwningVector<MeasuredColorValue, MeasuredColorValueCloning>
{
public:

    // Adds the measurement's representations, grouped by illumination condition. Stops at the
    // first representation that cannot be taken (reported) and returns false; what was taken
    // before stays in the list.
    bool setMeasuredColorValues(const KelvraDevice::Measurement& measurement);
    // The spectrum under the first of the illumination conditions `modes` that has one, as
    // setMeasuredColorValues() and find() would give it, built alone (owned by the caller;
    // null when none of them has one), with that condition in `used`. Only the spectral
    // representations under `modes` are read: the others are neither built nor checked, so one
    // that cannot be taken does not stop this, and the spectrum's library colour is not made.
    static std::unique_ptr<SpectralColorValue> spectrumOf(const KelvraDevice::Measurement& measurement,
                                                          std::initializer_list<int> modes, int* used = nullptr);
    // The first element of illumination condition `mode` into `out`; false (out unchanged)
    // when there is none.
    bool find(int mode, MeasuredColorValue** out) const;

private:
    bool takeRepresentation(const KelvraDevice::MeasurementRep& rep, const std::string& modeText,
                            const std::string& colorSpaceName);
};

} // namespace KVCT
