#pragma once
// One representation of a measured sample: its values in one colour space ("Spectral", "Lab",
// "XYZ", "yxY", or "LUX" for a light level) under one illumination condition, with attributes.

#include "Type.h"

#include <string>
#include <vector>

namespace KelvraDevice {

class MeasurementRep : public Type
{
public:
    MeasurementRep() = default;
    explicit MeasurementRep(KVMeasurementColorRef ref, Ownership ownership = Retain);

    // The attribute's text, or "" when absent.
    std::string attributeForKey(const std::string& key) const;
    // The colour-space name (kKVDeviceColorSpace...).
    std::string colorSpace() const;
    // The values in library order (yxY comes as y, x, Y; spectra from the shortest wavelength).
    std::vector<double> values() const;
    // A spectrum's first and last wavelength and step in nm; false (outputs unchanged) otherwise.
    bool spectralRange(double& start, double& end, double& interval) const;

    KVMeasurementColorRef colorRef() const { return static_cast<KVMeasurementColorRef>(ref()); }
};

} // namespace KelvraDevice
