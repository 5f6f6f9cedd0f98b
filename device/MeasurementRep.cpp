/*
 * Reads one colour representation through the device library, turning library strings into
 * std::string and the value buffer into a vector.
 */
#include "MeasurementRep.h"

#include "DeviceException.h"
#include "LibraryString.h"

namespace KelvraDevice {

MeasurementRep::MeasurementRep(KVMeasurementColorRef ref, Ownership ownership) : Type(ref, ownership)
{
}

std::string MeasurementRep::attributeForKey(const std::string& key) const
{
    auto color = static_cast<KVMeasurementColorRef>(KV_REQUIRE_REF());
    // The key's library string lives only for this call, which is enough since only the
    // attribute's text is kept.
    return LibraryString::text(KVMeasurementColorGetAttribute(color, LibraryString(key).ref()));
}

std::string MeasurementRep::colorSpace() const
{
    auto color = static_cast<KVMeasurementColorRef>(KV_REQUIRE_REF());
    return LibraryString::text(KVMeasurementColorGetColorSpace(color));
}

std::vector<double> MeasurementRep::values() const
{
    auto color = static_cast<KVMeasurementColorRef>(KV_REQUIRE_REF());
    const double* values = KVMeasurementColorGetValues(color);
    const size_t count = KVMeasurementColorGetValueCount(color);
    // A null buffer gives an empty vector whatever count is reported.
    return values ? std::vector<double>(values, values + count) : std::vector<double>();
}

bool MeasurementRep::spectralRange(double& start, double& end, double& interval) const
{
    auto color = static_cast<KVMeasurementColorRef>(KV_REQUIRE_REF());
    return KVMeasurementColorGetSpectralRange(color, &start, &end, &interval);
}

} // namespace KelvraDevice
