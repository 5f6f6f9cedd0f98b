// What every instrument answers with, simulated or real: responses, their delivery and the
// announcement of a device's changes.

#include "KVLibrary.h"

namespace kvlib {

// Builds a response around a copy of the command, renamed when renamed is non-empty, and takes
// ownership of set. The data bytes are copied in only when there are some. The response counts as
// from the hardware exactly when the command's source argument equals the hardware value.
const KVDeviceCommandResponseObject* makeResponse(const KVDeviceCommandObject* command, int code,
                                                  const std::string& renamed, const KVMeasurementSetObject* set,
                                                  const std::string& data)
{
    auto* r = new KVDeviceCommandResponseObject;
    KVDeviceCommandObject* copy = command->copy();
    if (!renamed.empty()) {
        release(copy->name);
        copy->name = makeString(renamed);
    }
    r->command = copy;
    r->code = code;
    r->measurements = set; // takes the caller's count
    if (!data.empty())
        r->data = new KVDataObject(std::vector<uint8_t>(data.begin(), data.end()));
    r->fromHardware = command->argumentText(kKVDeviceCommandArgSource->chars) == kKVDeviceCommandArgHardware->chars;
    return r;
}

void deliver(KVDeviceObject* device, const KVDeviceCommandResponseObject* response)
{
    Library::instance().deliverResponse(device, response);
    // The response's count is dropped after every observer has seen it.
    release(response);
}

void flushChanges(KVDeviceObject* device)
{
    {
        Library::Lock lock(Library::instance().mutex);
        // The changes are tested and cleared under the mutex, so concurrent flushes announce a
        // batch once; the event goes out after the lock is released.
        if (!device->present || !device->unsentChanges)
            return;
        device->unsentChanges = 0;
    }
    Library::instance().deliverDeviceEvent(device, kKVDeviceEventChanged);
}

} // namespace kvlib
