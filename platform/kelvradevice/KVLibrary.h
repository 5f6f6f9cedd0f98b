#pragma once
// Inside the device library: the process-wide state behind the device centre. One lock guards all
// mutable state (devices, observers, instruments); a second, recursive one is held while a
// callback runs and while observers are registered or removed, so that no callback starts or
// runs for a registration after its removal returned. All timed work runs on one worker thread.

#include "KVObjects.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

struct KVDeviceObject : KVObjectBase
{
    KVDeviceObject(int instrument, const std::string& path, const std::string& name,
                   const std::string& serial);
    ~KVDeviceObject();

    const int instrument; // the id of the instrument behind it (simulator or spotread)
    // Takes the commands sent to the device (a copy of each, owned from then on); null for the
    // simulated instruments. Set before the device is first listed.
    void (*submit)(const KVDeviceObject* device, KVDeviceCommandObject* command) = nullptr;
    const KVStringObject* const path;
    const KVStringObject* const name;
    const KVStringObject* const serialNumber;

    // Guarded by the library lock. Values that are replaced go to `retired` and stay alive with
    // the device, so that references handed out by the getters remain valid.
    bool present = false; // listed by the centre
    bool connected = true;
    bool available = true;
    bool enabled = true;
    bool softwareMeasurement = false;
    int calibrationStatus = 0;
    unsigned changes = 0;       // read and cleared by KVDeviceGetChanges
    unsigned unsentChanges = 0; // not yet announced by a change event
    const KVStringObject* mode = nullptr;
    const KVArrayObject* modes = nullptr;
    const KVDictionaryObject* attributes = nullptr;
    std::vector<const KVObjectBase*> retired;

    // Setters, to be called with the library lock held; each records its change bit.
    void setMode(const std::string& value);
    void setModes(const std::vector<std::string>& values);
    void setAttribute(const std::string& key, const KVObjectBase* value); // takes a count; null removes
    void setCalibrationStatus(int status);
    void setState(bool connected, bool available, bool enabled);
    std::string stringAttribute(const std::string& key) const;
    void markChanged(unsigned bits)
    {
        changes |= bits;
        unsentChanges |= bits;
    }
};

struct KVDeviceCenterObject : KVObjectBase
{
    constexpr KVDeviceCenterObject() : KVObjectBase(kvlib::CenterType, Immortal{}) {}
};

namespace kvlib {

class Library
{
public:
    static Library& instance();

    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::mutex>;

    std::mutex mutex;
    std::recursive_mutex callbackMutex;

    // Runs task on the worker thread after delayMs milliseconds times the time scale; tasks due
    // at the same time run in the order they were scheduled.
    void schedule(double delayMs, std::function<void()> task);
    void scheduleLocked(double delayMs, std::function<void()> task); // with the lock held
    void setTimeScale(double scale);
    // Scheduled tasks not yet finished (the one running included).
    int pendingTasks();

    // Centre (lock held by the caller).
    std::vector<KVDeviceObject*> devices; // present devices, in order of appearance; counted
    std::vector<KVDeviceObject*> goneDevices; // detached devices, still counted

    // Deliveries (worker thread, lock not held).
    void deliverDeviceEvent(KVDeviceObject* device, int event);
    void deliverResponse(KVDeviceObject* device, const KVDeviceCommandResponseObject* response);

    // Adds or removes the device from the centre and delivers the event (worker thread, lock not held).
    void attachDevice(KVDeviceObject* device);
    void detachDevice(KVDeviceObject* device);

    struct DeviceObserver
    {
        uint64_t id;
        void* context;
        std::string name;
        bool allNames;
        KVDeviceObserverCallback callback;
    };
    struct ResponseObserver
    {
        uint64_t id;
        void* context;
        std::string name;
        bool allNames;
        KVCommandResponseObserverCallback callback;
        bool includeHardware;
    };
    std::vector<DeviceObserver> deviceObservers;
    std::vector<ResponseObserver> responseObservers;
    uint64_t nextObserverId = 1;

    std::string newReceiptIdentifier();

private:
    Library();
    void run();
    void stop();

    std::condition_variable m_wake;
    std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> m_tasks;
    uint64_t m_sequence = 0;
    int m_running = 0;
    bool m_stopping = false;
    double m_timeScale = 1.0;
    uint64_t m_receipts = 0;
    std::thread m_worker;
};

// The objects behind the C API's references; null for a null or foreign reference.
inline const KVDeviceObject* deviceOf(KVDeviceRef ref)
{
    return as<KVDeviceObject>(ref, DeviceType);
}

inline const KVStringObject* stringOf(KVTypeRef ref)
{
    return as<KVStringObject>(ref, StringType);
}

inline KVDeviceCommandObject* commandOf(KVDeviceCommandRef ref)
{
    return const_cast<KVDeviceCommandObject*>(as<KVDeviceCommandObject>(ref, CommandType));
}

inline const KVDeviceCommandResponseObject* responseOf(KVDeviceCommandResponseRef ref)
{
    return as<KVDeviceCommandResponseObject>(ref, ResponseType);
}

inline const KVMeasurementColorObject* colorOf(KVMeasurementColorRef ref)
{
    return as<KVMeasurementColorObject>(ref, MeasurementColorType);
}

// What every instrument answers with (KVDelivery.cpp).
// A response to `command` (renamed to `renamed` when given) with `code`, taking the caller's
// count on `set`; marked as from the hardware when the command's source says so.
const KVDeviceCommandResponseObject* makeResponse(const KVDeviceCommandObject* command, int code,
                                                  const std::string& renamed = std::string(),
                                                  const KVMeasurementSetObject* set = nullptr,
                                                  const std::string& data = std::string());
// Delivers the response and gives its count back (worker thread, lock not held).
void deliver(KVDeviceObject* device, const KVDeviceCommandResponseObject* response);
// Announces the device's unsent changes (worker thread, lock not held).
void flushChanges(KVDeviceObject* device);

} // namespace kvlib

namespace kvsim {

// Hands a command (a copy owned by the simulator from now on) to the instrument behind the device.
void submitCommand(const KVDeviceObject* device, KVDeviceCommandObject* command);

} // namespace kvsim
