#pragma once
// One measurement of an instrument: its representations (one per colour space and illumination
// condition, in library order, null colours left out) and its mode text ("Reflective",
// "Emissive", "Ambient", ...).

#include "MeasurementRep.h"
#include "Type.h"

#include <string>
#include <vector>

namespace KelvraDevice {

class Measurement : public Type
{
public:
    Measurement() = default;
    explicit Measurement(KVMeasurementRef ref, Ownership ownership = Retain);

    // The i-th representation; raises "Out of bounds" at or past the count.
    MeasurementRep representationAtIndex(int index) const;
    int representationCount() const { return int(m_representations.size()); }
    const std::vector<MeasurementRep>& representations() const { return m_representations; }

    std::string mode() const;
    // The colour-space names, each once, in the order they first appear.
    std::vector<std::string> colorSpaces() const;
    // The representations of one colour space, in library order.
    std::vector<MeasurementRep> representationsOfColorSpace(const std::string& colorSpace) const;

private:
    std::vector<MeasurementRep> m_representations;
};

} // namespace KelvraDevice
