// The device library's core: the exported keys, the device objects, the library's worker and
// locks, and the C API of the log, the device centre and the devices (commands, responses and
// measurements are in KVMessages.cpp).

#include "KVLibrary.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

// ---- Exported keys ------------------------------------------------------------------------

#define KV_DEVICE_DEFINE_KEY(name, text)                                                           \
    static KVStringObject name##Object(text, sizeof(text) - 1, KVObjectBase::Immortal{});         \
    extern "C" const KVStringRef name = &name##Object;
// Each key becomes an immortal static string plus an exported C pointer to it; sizeof(text) - 1
// leaves the literal's terminating NUL out of the length.
KV_DEVICE_KEYS(KV_DEVICE_DEFINE_KEY)
#undef KV_DEVICE_DEFINE_KEY

namespace {

// The only centre; every centre call is checked against its address.
KVDeviceCenterObject g_center;

} // namespace

// ---- Device objects -----------------------------------------------------------------------

KVDeviceObject::KVDeviceObject(int instrument, const std::string& p, const std::string& n,
                               const std::string& serial)
    : KVObjectBase(kvlib::DeviceType), instrument(instrument), path(kvlib::makeString(p)),
      name(kvlib::makeString(n)), serialNumber(kvlib::makeString(serial))
{
    // A new device starts with an empty modes array and an empty attributes dictionary; mode stays
    // null until setMode.
    modes = new KVArrayObject({});
    attributes = new KVDictionaryObject({});
}

KVDeviceObject::~KVDeviceObject()
{
    kvlib::release(path);
    kvlib::release(name);
    kvlib::release(serialNumber);
    kvlib::release(mode);
    kvlib::release(modes);
    kvlib::release(attributes);
    for (const KVObjectBase* o : retired)
        kvlib::release(o);
}

void KVDeviceObject::setMode(const std::string& value)
{
    // An unchanged value marks nothing. The old string goes to retired rather than being released,
    // so a pointer handed out by KVDeviceGetMode stays valid while the device lives.
    if (mode && mode->is(value))
        return;
    if (mode)
        retired.push_back(mode);
    mode = kvlib::makeString(value);
    markChanged(kKVDeviceChangeMode);
}

void KVDeviceObject::setModes(const std::vector<std::string>& values)
{
    std::vector<const KVObjectBase*> items;
    for (const std::string& v : values)
        items.push_back(kvlib::makeString(v));
    auto* array = new KVArrayObject(items);
    // The strings' creation counts are dropped once the array is built.
    for (const KVObjectBase* o : items)
        kvlib::release(o);
    // An equal list is discarded without marking a change.
    if (modes && kvlib::equal(modes, array)) {
        kvlib::release(array);
        return;
    }
    if (modes)
        retired.push_back(modes);
    modes = array;
    markChanged(kKVDeviceChangeModes);
}

// Builds a new dictionary instead of editing the old one, which is retired so that handed-out
// pointers stay valid. A matching key keeps its position and gets the new value; a null value
// drops the key; an unknown key with a value is appended. Example: {a, b} with ("a", null) becomes
// {b}. The caller's count on value is consumed.
void KVDeviceObject::setAttribute(const std::string& key, const KVObjectBase* value)
{
    std::vector<KVDictionaryObject::Entry> entries;
    bool found = false;
    for (const auto& e : attributes->entries) {
        if (e.first->is(key)) {
            found = true;
            if (value)
                entries.emplace_back(e.first, value);
        } else {
            entries.push_back(e);
        }
    }
    const KVStringObject* newKey = nullptr;
    if (!found && value) {
        newKey = kvlib::makeString(key);
        entries.emplace_back(newKey, value);
    }
    auto* dictionary = new KVDictionaryObject(entries);
    kvlib::release(newKey);
    kvlib::release(value);
    retired.push_back(attributes);
    attributes = dictionary;
    markChanged(kKVDeviceChangeAttributes);
}

void KVDeviceObject::setCalibrationStatus(int status)
{
    // Like setState below, this marks a change only when a value differs.
    if (calibrationStatus == status)
        return;
    calibrationStatus = status;
    markChanged(kKVDeviceChangeCalibrationStatus);
}

void KVDeviceObject::setState(bool c, bool a, bool e)
{
    if (c == connected && a == available && e == enabled)
        return;
    connected = c;
    available = a;
    enabled = e;
    markChanged(kKVDeviceChangeState);
}

std::string KVDeviceObject::stringAttribute(const std::string& key) const
{
    const KVObjectBase* v = attributes->find(key);
    // Yields an empty string both for a missing key and for a value that is not a string.
    return v && v->type == kvlib::StringType ? static_cast<const KVStringObject*>(v)->text() : std::string();
}

namespace kvlib {

bool equalDevices(const KVObjectBase& a, const KVObjectBase& b)
{
    // Two devices are equal exactly when their paths match.
    return static_cast<const KVDeviceObject&>(a).path->is(static_cast<const KVDeviceObject&>(b).path->text());
}

void destroy(const KVObjectBase* o)
{
    // Counted for every object, including one of an unknown type, which is otherwise left alone.
    countDestroyed();
    switch (o->type) {
    case StringType: {
        const auto* s = static_cast<const KVStringObject*>(o);
        // A string's character buffer is a separate allocation and is freed first.
        delete[] s->chars;
        delete s;
        break;
    }
    case NumberType: delete static_cast<const KVNumberObject*>(o); break;
    case ArrayType: delete static_cast<const KVArrayObject*>(o); break;
    case DictionaryType: delete static_cast<const KVDictionaryObject*>(o); break;
    case DataType: delete static_cast<const KVDataObject*>(o); break;
    case DeviceType: delete static_cast<const KVDeviceObject*>(o); break;
    case CommandType: delete static_cast<const KVDeviceCommandObject*>(o); break;
    case ReceiptType: delete static_cast<const KVReceiptObject*>(o); break;
    case ResponseType: delete static_cast<const KVDeviceCommandResponseObject*>(o); break;
    case MeasurementSetType: delete static_cast<const KVMeasurementSetObject*>(o); break;
    case MeasurementType: delete static_cast<const KVMeasurementObject*>(o); break;
    case MeasurementColorType: delete static_cast<const KVMeasurementColorObject*>(o); break;
    default: break;
    }
}

// ---- Library --------------------------------------------------------------------------------

Library& Library::instance()
{
    // Made on first use and never destroyed; the worker thread is stopped at exit.
    static Library* library = [] {
        auto* l = new Library;
        // Registered once, on first use, so the worker is joined at exit.
        std::atexit([] { Library::instance().stop(); });
        return l;
    }();
    return *library;
}

Library::Library()
{
    // Accepted only when a number parses and lies in [0, 100]; "0.5" halves every delay, "0" makes
    // tasks due at once, and "200" or "abc" keeps the default. Text after the number is ignored,
    // so "2x" gives 2.
    if (const char* scale = std::getenv("KV_SIMULATOR_TIME_SCALE")) {
        char* end = nullptr;
        double v = std::strtod(scale, &end);
        if (end != scale && v >= 0.0 && v <= 100.0)
            m_timeScale = v;
    }
    // The worker starts last, after the time scale is settled.
    m_worker = std::thread([this] { run(); });
}

void Library::stop()
{
    {
        Lock lock(mutex);
        // A second stop returns at once; the first wakes the worker and joins it. Tasks still
        // queued are not run.
        if (m_stopping)
            return;
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

// Tasks are keyed by (due time, sequence): the earliest runs first, and equal times run in
// scheduling order. The lock is released while a task runs, so tasks may schedule more or take the
// mutex; m_running keeps the running one in pendingTasks.
void Library::run()
{
    Lock lock(mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            m_wake.wait(lock);
            continue;
        }
        auto first = m_tasks.begin();
        if (first->first.first > Clock::now()) {
            // The loop re-checks after waking, since an earlier task may have been queued
            // meanwhile.
            m_wake.wait_until(lock, first->first.first);
            continue;
        }
        std::function<void()> task = std::move(first->second);
        m_tasks.erase(first);
        ++m_running;
        lock.unlock();
        task();
        // Destroys the task's captured state before the lock is taken again.
        task = nullptr;
        lock.lock();
        --m_running;
    }
}

void Library::schedule(double delayMs, std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(mutex);
    scheduleLocked(delayMs, std::move(task));
}

// The caller must hold mutex.
void Library::scheduleLocked(double delayMs, std::function<void()> task)
{
    // Example: 250 ms at scale 0.1 is 25 ms, due 25000 µs from now; a negative delay becomes 0.
    const double ms = std::max(0.0, delayMs * m_timeScale);
    const auto due = Clock::now() + std::chrono::microseconds(static_cast<long long>(ms * 1000.0));
    m_tasks.emplace(std::make_pair(due, m_sequence++), std::move(task));
    m_wake.notify_all();
}

void Library::setTimeScale(double scale)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Only tasks scheduled afterwards are affected; queued due times stay as they are.
    m_timeScale = scale;
}

int Library::pendingTasks()
{
    std::lock_guard<std::mutex> lock(mutex);
    return int(m_tasks.size()) + m_running;
}

std::string Library::newReceiptIdentifier()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Gives "R1", "R2" and so on, unique within the process.
    return "R" + std::to_string(++m_receipts);
}

// callbackMutex is held for the whole delivery, so callbacks are serialized and an unregister from
// another thread waits until delivery ends. Being recursive, it lets a callback register or
// unregister. Targets are copied under mutex and called without it; each is looked up again by id
// first, so one removed by an earlier callback is skipped.
void Library::deliverDeviceEvent(KVDeviceObject* device, int event)
{
    std::lock_guard<std::recursive_mutex> callbacks(callbackMutex);
    std::vector<DeviceObserver> targets;
    {
        Lock lock(mutex);
        for (const DeviceObserver& o : deviceObservers)
            if (o.allNames || device->name->is(o.name))
                targets.push_back(o);
    }
    for (const DeviceObserver& o : targets) {
        {
            Lock lock(mutex);
            auto still = std::find_if(deviceObservers.begin(), deviceObservers.end(),
                                      [&](const DeviceObserver& r) { return r.id == o.id; });
            if (still == deviceObservers.end())
                continue;
        }
        o.callback(o.context, device, event);
    }
}

void Library::deliverResponse(KVDeviceObject* device, const KVDeviceCommandResponseObject* response)
{
    std::lock_guard<std::recursive_mutex> callbacks(callbackMutex);
    std::vector<ResponseObserver> targets;
    {
        Lock lock(mutex);
        // Responses from the hardware reach only observers that asked for hardware commands.
        for (const ResponseObserver& o : responseObservers)
            if ((o.allNames || device->name->is(o.name)) && (o.includeHardware || !response->fromHardware))
                targets.push_back(o);
    }
    for (const ResponseObserver& o : targets) {
        {
            Lock lock(mutex);
            auto still = std::find_if(responseObservers.begin(), responseObservers.end(),
                                      [&](const ResponseObserver& r) { return r.id == o.id; });
            if (still == responseObservers.end())
                continue;
        }
        o.callback(o.context, response);
    }
}

void Library::attachDevice(KVDeviceObject* device)
{
    {
        Lock lock(mutex);
        // Attaching twice does nothing. The list holds its own count, and the change counters
        // start from zero.
        if (device->present)
            return;
        device->present = true;
        device->changes = 0;
        device->unsentChanges = 0;
        retain(device);
        devices.push_back(device);
    }
    deliverDeviceEvent(device, kKVDeviceEventAttached);
}

void Library::detachDevice(KVDeviceObject* device)
{
    {
        Lock lock(mutex);
        if (!device->present)
            return;
        device->present = false;
        // Connected and available become false while enabled is kept. unsentChanges is cleared
        // afterwards, so whatever setState marked is covered by the detached event instead of a
        // change event.
        device->setState(false, false, device->enabled);
        device->unsentChanges = 0;
        devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
        // The centre keeps its count, so that references it handed out stay valid.
        goneDevices.push_back(device);
    }
    deliverDeviceEvent(device, kKVDeviceEventDetached);
}

} // namespace kvlib

using namespace kvlib;

namespace {

// ---- Log --------------------------------------------------------------------------------

std::mutex g_logMutex;
// Messages with a level above this one are dropped.
int g_logLevel = kKVLogLevelWarning;
KVLogHandler g_logHandler = nullptr;
void* g_logContext = nullptr;

// Non-device references give the fallback. The read runs under the library mutex; the const_cast
// lets a reader clear state, as KVDeviceGetChanges does.
template <typename T, typename F>
T readDevice(KVDeviceRef device, T fallback, F read)
{
    const KVDeviceObject* d = deviceOf(device);
    if (!d)
        return fallback;
    std::lock_guard<std::mutex> lock(Library::instance().mutex);
    return read(const_cast<KVDeviceObject*>(d));
}

} // namespace

extern "C" {

void KVLogWithLevel(int level, const char* format, ...)
{
    if (!format)
        return;
    // Holding the log mutex serializes handler calls and keeps the level and handler fixed for the
    // whole message.
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (level > g_logLevel)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass on a copy of the arguments measures the text, and the second formats it; a
    // negative length, from an encoding error, leaves an empty line. No newline is added.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> line(size_t(std::max(length, 0)) + 1, '\0');
    if (length > 0)
        std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    if (g_logHandler)
        g_logHandler(g_logContext, level, line.data());
    else
        std::fprintf(stderr, "kelvradevice: %s", line.data());
}

int KVLogGetLevel(void)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_logLevel;
}

void KVLogSetLevel(int level)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLevel = level;
}

void KVLogSetHandler(KVLogHandler handler, void* context)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logHandler = handler;
    g_logContext = context;
}

// ---- Centre -------------------------------------------------------------------------------

KVDeviceCenterRef KVDeviceCenterGetDistributedCenter(void)
{
    // Called for its side effect, so the worker exists before any device call.
    Library::instance();
    return &g_center;
}

static bool isCenter(KVDeviceCenterRef center)
{
    return center == &g_center;
}

KVDeviceRef KVDeviceCenterGetDeviceByPath(KVDeviceCenterRef center, KVStringRef path)
{
    const KVStringObject* p = stringOf(path);
    if (!isCenter(center) || !p)
        return nullptr;
    Library& lib = Library::instance();
    std::lock_guard<std::mutex> lock(lib.mutex);
    // The device is returned without a count for the caller.
    for (KVDeviceObject* d : lib.devices)
        if (d->path->is(p->text()))
            return d;
    return nullptr;
}

KVArrayRef KVDeviceCenterCopyDevicesWithName(KVDeviceCenterRef center, KVStringRef name)
{
    if (!isCenter(center))
        return nullptr;
    const KVStringObject* n = stringOf(name);
    Library& lib = Library::instance();
    std::vector<const KVObjectBase*> found;
    {
        std::lock_guard<std::mutex> lock(lib.mutex);
        for (KVDeviceObject* d : lib.devices)
            if (!n || d->name->is(n->text()))
                found.push_back(d);
        return new KVArrayObject(found);
    }
}

bool KVDeviceCenterRegisterDeviceObserver(KVDeviceCenterRef center, void* context, KVStringRef name,
                                          KVDeviceObserverCallback callback)
{
    if (!isCenter(center) || !callback)
        return false;
    const KVStringObject* n = stringOf(name);
    Library& lib = Library::instance();
    std::lock_guard<std::recursive_mutex> callbacks(lib.callbackMutex);
    uint64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(lib.mutex);
        // Same context and same name count as a duplicate; a named and an all-names registration
        // with the same context are distinct.
        for (const auto& o : lib.deviceObservers)
            if (o.context == context && o.allNames == !n && (!n || n->is(o.name)))
                return false;
        id = lib.nextObserverId++;
        lib.deviceObservers.push_back({id, context, n ? n->text() : std::string(), !n, callback});
    }
    // Devices already present are announced to the new observer alone.
    lib.schedule(0, [id] {
        Library& l = Library::instance();
        std::lock_guard<std::recursive_mutex> cbs(l.callbackMutex);
        std::vector<KVDeviceObject*> present;
        Library::DeviceObserver target{};
        {
            std::lock_guard<std::mutex> lock(l.mutex);
            auto it = std::find_if(l.deviceObservers.begin(), l.deviceObservers.end(),
                                   [id](const Library::DeviceObserver& o) { return o.id == id; });
            if (it == l.deviceObservers.end())
                return;
            target = *it;
            for (KVDeviceObject* d : l.devices) {
                if (target.allNames || d->name->is(target.name)) {
                    retain(d);
                    present.push_back(d);
                }
            }
        }
        for (KVDeviceObject* d : present) {
            bool still = false;
            {
                std::lock_guard<std::mutex> lock(l.mutex);
                still = std::any_of(l.deviceObservers.begin(), l.deviceObservers.end(),
                                    [id](const Library::DeviceObserver& o) { return o.id == id; });
            }
            if (still)
                target.callback(target.context, d, kKVDeviceEventAttached);
            release(d);
        }
    });
    return true;
}

void KVDeviceCenterUnregisterDeviceObserver(KVDeviceCenterRef center, void* context, KVStringRef name)
{
    if (!isCenter(center))
        return;
    const KVStringObject* n = stringOf(name);
    Library& lib = Library::instance();
    // callbackMutex is taken before mutex, the same order as delivery, so this waits for a
    // delivery running on another thread.
    std::lock_guard<std::recursive_mutex> callbacks(lib.callbackMutex);
    std::lock_guard<std::mutex> lock(lib.mutex);
    auto& list = lib.deviceObservers;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Library::DeviceObserver& o) {
                                  return o.context == context && o.allNames == !n && (!n || n->is(o.name));
                              }),
               list.end());
}

bool KVDeviceCenterRegisterCommandResponseObserver(KVDeviceCenterRef center, void* context,
                                                   KVStringRef name,
                                                   KVCommandResponseObserverCallback callback,
                                                   bool includeHardwareCommands)
{
    if (!isCenter(center) || !callback)
        return false;
    const KVStringObject* n = stringOf(name);
    Library& lib = Library::instance();
    std::lock_guard<std::recursive_mutex> callbacks(lib.callbackMutex);
    std::lock_guard<std::mutex> lock(lib.mutex);
    for (const auto& o : lib.responseObservers)
        if (o.context == context && o.allNames == !n && (!n || n->is(o.name)))
            return false;
    // Unlike device observers, a new response observer gets no initial announcement.
    lib.responseObservers.push_back({lib.nextObserverId++, context, n ? n->text() : std::string(), !n,
                                     callback, includeHardwareCommands});
    return true;
}

void KVDeviceCenterUnregisterCommandResponseObserver(KVDeviceCenterRef center, void* context,
                                                     KVStringRef name)
{
    if (!isCenter(center))
        return;
    const KVStringObject* n = stringOf(name);
    Library& lib = Library::instance();
    std::lock_guard<std::recursive_mutex> callbacks(lib.callbackMutex);
    std::lock_guard<std::mutex> lock(lib.mutex);
    auto& list = lib.responseObservers;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Library::ResponseObserver& o) {
                                  return o.context == context && o.allNames == !n && (!n || n->is(o.name));
                              }),
               list.end());
}

// ---- Devices --------------------------------------------------------------------------------

KVStringRef KVDeviceGetPath(KVDeviceRef device)
{
    // Path, name and serial number are read without the library lock, unlike the fields below.
    const KVDeviceObject* d = deviceOf(device);
    return d ? d->path : nullptr;
}

KVStringRef KVDeviceGetName(KVDeviceRef device)
{
    const KVDeviceObject* d = deviceOf(device);
    return d ? d->name : nullptr;
}

KVStringRef KVDeviceGetSerialNumber(KVDeviceRef device)
{
    const KVDeviceObject* d = deviceOf(device);
    return d ? d->serialNumber : nullptr;
}

bool KVDeviceIsConnected(KVDeviceRef device)
{
    return readDevice(device, false, [](KVDeviceObject* d) { return d->connected; });
}

bool KVDeviceIsAvailable(KVDeviceRef device)
{
    return readDevice(device, false, [](KVDeviceObject* d) { return d->available; });
}

bool KVDeviceIsEnabled(KVDeviceRef device)
{
    return readDevice(device, false, [](KVDeviceObject* d) { return d->enabled; });
}

int KVDeviceGetCalibrationStatus(KVDeviceRef device)
{
    return readDevice(device, 0, [](KVDeviceObject* d) { return d->calibrationStatus; });
}

bool KVDeviceIsSoftwareMeasurementAvailable(KVDeviceRef device)
{
    return readDevice(device, false, [](KVDeviceObject* d) { return d->softwareMeasurement; });
}

unsigned KVDeviceGetChanges(KVDeviceRef device)
{
    // Returns the accumulated change bits and clears them, so a second call gives 0 until
    // something changes.
    return readDevice(device, 0u, [](KVDeviceObject* d) {
        unsigned c = d->changes;
        d->changes = 0;
        return c;
    });
}

KVStringRef KVDeviceGetMode(KVDeviceRef device)
{
    // Not retained; replaced modes are kept in retired, so the pointer lasts as long as the
    // device.
    return readDevice(device, KVStringRef(nullptr), [](KVDeviceObject* d) { return KVStringRef(d->mode); });
}

KVArrayRef KVDeviceGetModes(KVDeviceRef device)
{
    return readDevice(device, KVArrayRef(nullptr), [](KVDeviceObject* d) { return KVArrayRef(d->modes); });
}

KVDictionaryRef KVDeviceGetAttributes(KVDeviceRef device)
{
    return readDevice(device, KVDictionaryRef(nullptr),
                      [](KVDeviceObject* d) { return KVDictionaryRef(d->attributes); });
}

KVTypeRef KVDeviceGetAttributeForKey(KVDeviceRef device, KVStringRef key)
{
    const KVStringObject* k = stringOf(key);
    // A null key gives null before the device is looked at.
    if (!k)
        return nullptr;
    return readDevice(device, KVTypeRef(nullptr),
                      [k](KVDeviceObject* d) { return KVTypeRef(d->attributes->find(k->text())); });
}

KVReceiptRef KVDeviceSendCommand(KVDeviceRef device, KVDeviceCommandRef command)
{
    const KVDeviceObject* d = deviceOf(device);
    KVDeviceCommandObject* c = commandOf(command);
    if (!d || !c)
        return nullptr;
    // A fresh receipt replaces the command's old one, and the command gets its own count on the
    // device path. A copy goes to the device's submit function or to the simulator, so later edits
    // to the caller's command do not reach it. The returned receipt carries an extra count for the
    // caller.
    auto* receipt = new KVReceiptObject(Library::instance().newReceiptIdentifier());
    release(c->receipt);
    c->receipt = receipt;
    retain(d->path);
    release(c->devicePath);
    c->devicePath = d->path;
    if (d->submit)
        d->submit(d, c->copy());
    else
        kvsim::submitCommand(d, c->copy());
    retain(receipt);
    return receipt;
}

} // extern "C"
