/*
 * Reads a command response handle: its device path, its error code, the command that produced it,
 * its measurements and its raw data. Results the library copies are adopted or released here. The
 * others are wrapped or read in place.
 */
#include "CommandResponse.h"

#include "DeviceException.h"
#include "LibraryString.h"

namespace KelvraDevice {

CommandResponse::CommandResponse(KVDeviceCommandResponseRef ref, Ownership ownership) : Type(ref, ownership)
{
}

std::string CommandResponse::devicePath() const
{
    KV_REQUIRE_REF();
    return LibraryString::text(KVDeviceCommandResponseGetDevicePath(responseRef()));
}

Command CommandResponse::command() const
{
    KV_REQUIRE_REF();
    // The copied command is adopted, so the wrapper alone releases it. A null result raises "NULL
    // value".
    KVDeviceCommandRef command = KVDeviceCommandResponseCopyCommand(responseRef());
    if (!command)
        KV_DEVICE_THROW("NULL value");
    return Command(command, Adopt);
}

int CommandResponse::errorCode() const
{
    KV_REQUIRE_REF();
    return KVDeviceCommandResponseGetCode(responseRef());
}

bool CommandResponse::containsMeasurements() const
{
    KV_REQUIRE_REF();
    return KVDeviceCommandResponseContainsMeasurementSet(responseRef());
}

std::vector<Measurement> CommandResponse::measurements() const
{
    KV_REQUIRE_REF();
    std::vector<Measurement> result;
    // This is checked first, so a response without measurements yields an empty vector instead of
    // the null-set error below.
    if (!KVDeviceCommandResponseContainsMeasurementSet(responseRef()))
        return result;
    KVMeasurementSetRef set = KVDeviceCommandResponseCopyMeasurementSet(responseRef());
    if (!set)
        KV_DEVICE_THROW("NULL value");
    // Null entries are skipped, so the vector can be shorter than the set's count.
    for (size_t i = 0; i < KVMeasurementSetGetCount(set); ++i)
        if (KVMeasurementRef measurement = KVMeasurementSetGetMeasurementAtIndex(set, i))
            result.emplace_back(measurement);
    // The set came from a Copy call and is released after the loop has wrapped its entries.
    KVRelease(set);
    return result;
}

std::vector<uint8_t> CommandResponse::data() const
{
    KV_REQUIRE_REF();
    KVDataRef data = KVDeviceCommandResponseGetData(responseRef());
    const uint8_t* bytes = KVDataGetBytes(data);
    // A null byte pointer yields an empty vector. Otherwise all length bytes are copied out.
    return bytes ? std::vector<uint8_t>(bytes, bytes + KVDataGetLength(data)) : std::vector<uint8_t>();
}

} // namespace KelvraDevice
