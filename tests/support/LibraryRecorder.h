/*
 * Lets tests watch the device library through its C interface. A Recorder passes itself as the
 * context of the distributed center's device and command-response observers, and the library's
 * callbacks, on its own thread, append to two vectors under one mutex. Readers take copies under
 * that lock, so they scan a snapshot while callbacks keep arriving. The measurement sets in the
 * responses belong to the recorder, which releases them only after it has unregistered. The free
 * helpers send commands and return receipt identifiers, read attributes as text and look up modes.
 */
#pragma once
// Watching the device library from its C interface: a recorder of the device events and the
// command responses it calls back with (on its own thread), and small helpers to send commands
// and read texts and attributes.

#include <KelvraDevice.h>

#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace support {

// A null C string from the library becomes "", so callers can compare results without checking for
// null.
inline std::string text(KVTypeRef s)
{
    const char* chars = KVStringGetCString(static_cast<KVStringRef>(s));
    return chars ? chars : "";
}

struct Event
{
    int event;
    std::string path;
    bool onWorkerThread;
};

struct Response
{
    std::string name;
    int code;
    std::string receipt;
    std::string source;
    KVMeasurementSetRef set = nullptr; // counted
};

// Records callbacks, which arrive on the library's thread.
class Recorder
{
public:
    explicit Recorder(bool includeHardware = true)
    {
        KVDeviceCenterRef center = KVDeviceCenterGetDistributedCenter();
        KVDeviceCenterRegisterDeviceObserver(center, this, nullptr, &Recorder::onDevice);
        KVDeviceCenterRegisterCommandResponseObserver(center, this, nullptr, &Recorder::onResponse, includeHardware);
    }
    ~Recorder()
    {
        stop();
        // stop() runs first so that no callback appends while the sets are released. Copies
        // returned by responses() hold the same pointers, which stay usable only while the
        // recorder lives.
        for (Response& r : m_responses)
            KVRelease(r.set);
    }
    void stop()
    {
        KVDeviceCenterRef center = KVDeviceCenterGetDistributedCenter();
        KVDeviceCenterUnregisterDeviceObserver(center, this, nullptr);
        KVDeviceCenterUnregisterCommandResponseObserver(center, this, nullptr);
    }
    std::vector<Event> events()
    {
        // The vector is returned by value while the lock is held, so a caller never iterates it
        // while a callback grows it.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::vector<Response> responses()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_responses;
    }
    std::vector<std::string> responseNames()
    {
        std::vector<std::string> names;
        for (const Response& r : responses())
            names.push_back(r.name);
        return names;
    }
    // The first response of that name, or null.
    bool find(const std::string& name, Response& out)
    {
        // Each call to responses() takes a fresh snapshot, so a later call can find a response
        // that arrived after an earlier one returned false.
        for (const Response& r : responses())
            if (r.name == name) {
                out = r;
                return true;
            }
        return false;
    }
    // The codes of the responses of that name, in order.
    std::vector<int> codes(const std::string& name)
    {
        std::vector<int> found;
        for (const Response& r : responses())
            if (r.name == name)
                found.push_back(r.code);
        return found;
    }
    bool hasEvent(int event)
    {
        for (const Event& e : events())
            if (e.event == event)
                return true;
        return false;
    }

private:
    static void onDevice(void* context, KVDeviceRef device, int event)
    {
        auto* self = static_cast<Recorder*>(context);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        // Compares the calling thread with the application's thread to record whether the callback
        // ran off the GUI thread. A QCoreApplication must exist, because its instance is
        // dereferenced here.
        self->m_events.push_back({event, text(KVDeviceGetPath(device)),
                                  QThread::currentThread() != QCoreApplication::instance()->thread()});
    }
    static void onResponse(void* context, KVDeviceCommandResponseRef response)
    {
        auto* self = static_cast<Recorder*>(context);
        KVDeviceCommandRef command = KVDeviceCommandResponseCopyCommand(response);
        Response r;
        r.name = text(KVDeviceCommandGetCommandName(command));
        r.code = KVDeviceCommandResponseGetCode(response);
        r.receipt = text(KVReceiptGetIdentifier(KVDeviceCommandGetReceipt(command)));
        r.source = text(KVDeviceCommandGetArgument(command, kKVDeviceCommandArgSource));
        r.set = KVDeviceCommandResponseCopyMeasurementSet(response);
        // The texts are copied into r before the command is released, so none of them refers to
        // the command afterwards.
        KVRelease(command);
        // The lock is taken only for the append. The library calls above run without holding it.
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_responses.push_back(r);
    }

    std::mutex m_mutex;
    std::vector<Event> m_events;
    std::vector<Response> m_responses;
};

// Sends a command with optional arguments (key, value pairs); returns the receipt identifier.
inline std::string send(KVDeviceRef device, KVStringRef name, const std::vector<std::pair<KVStringRef, std::string>>& args = {})
{
    KVDeviceCommandRef command = KVDeviceCommandCreate(name);
    for (const auto& a : args) {
        KVStringRef value = KVConstStringCreateWithCString(a.second.c_str());
        KVDeviceCommandSetArgument(command, value, a.first);
        KVRelease(value);
    }
    KVReceiptRef receipt = KVDeviceSendCommand(device, command);
    // The identifier is copied into a std::string before the receipt is released.
    std::string id = text(KVReceiptGetIdentifier(receipt));
    KVRelease(receipt);
    KVRelease(command);
    return id;
}

inline std::string attribute(KVDeviceRef device, KVStringRef key)
{
    return text(KVDeviceGetAttributeForKey(device, key));
}

inline bool hasMode(KVDeviceRef device, KVStringRef mode)
{
    KVArrayRef modes = KVDeviceGetModes(device);
    // Linear scan: the first mode that KVEqual matches ends the search, and an empty array gives
    // false.
    for (size_t i = 0; i < KVArrayGetCount(modes); ++i)
        if (KVEqual(KVArrayGetValueAtIndex(modes, i), mode))
            return true;
    return false;
}

} // namespace support
