/*
 * Reads a library measurement: the constructor collects its non-null colour representations once,
 * and later queries filter that cached list or read the mode and colour-space names from the
 * library.
 */
#include "Measurement.h"

#include "DeviceException.h"
#include "LibraryString.h"

namespace KelvraDevice {

Measurement::Measurement(KVMeasurementRef ref, Ownership ownership) : Type(ref, ownership)
{
    auto measurement = static_cast<KVMeasurementRef>(KV_REQUIRE_REF());
    const size_t count = KVMeasurementGetColorCount(measurement);
    // A null colour is skipped, so positions in the cached list can differ from the library's
    // indexes.
    for (size_t i = 0; i < count; ++i)
        if (KVMeasurementColorRef color = KVMeasurementGetColorAtIndex(measurement, i))
            m_representations.emplace_back(color);
}

MeasurementRep Measurement::representationAtIndex(int index) const
{
    KV_REQUIRE_REF();
    // Negative indexes are caught before the size_t cast, which would turn -1 into a huge index.
    if (index < 0 || size_t(index) >= m_representations.size())
        KV_DEVICE_THROW("Out of bounds");
    return m_representations[size_t(index)];
}

std::string Measurement::mode() const
{
    auto measurement = static_cast<KVMeasurementRef>(KV_REQUIRE_REF());
    return LibraryString::text(KVMeasurementGetMode(measurement));
}

std::vector<std::string> Measurement::colorSpaces() const
{
    auto measurement = static_cast<KVMeasurementRef>(KV_REQUIRE_REF());
    KVArrayRef names = KVMeasurementCopyColorSpaces(measurement);
    // The array is a copy owned here and released after its names are read; a null copy raises
    // instead.
    if (!names)
        KV_DEVICE_THROW("NULL value");
    std::vector<std::string> result;
    for (size_t i = 0; i < KVArrayGetCount(names); ++i)
        result.push_back(LibraryString::text(KVArrayGetValueAtIndex(names, i)));
    KVRelease(names);
    return result;
}

std::vector<MeasurementRep> Measurement::representationsOfColorSpace(const std::string& colorSpace) const
{
    KV_REQUIRE_REF();
    std::vector<MeasurementRep> result;
    for (const MeasurementRep& rep : m_representations)
        if (rep.colorSpace() == colorSpace)
            result.push_back(rep);
    return result;
}

} // namespace KelvraDevice
