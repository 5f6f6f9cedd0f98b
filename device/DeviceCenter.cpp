/*
 * Wraps the device library's shared centre and hands its callbacks to the GUI thread. Library
 * callbacks arrive on the library's thread and are copied into Device or CommandResponse values.
 * They are then queued to the application object's thread, where each observer is called only if
 * the registry still lists it. At construction the centre registers itself as an observer of every
 * device, so its own deviceChanged keeps m_cache (path to owned Device) and m_devices (order of
 * appearance) in step with attach and detach events. Registering and unregistering pair the
 * library call with a per-observer count held under m_registryMutex, and isRegistered reads that
 * count when a queued callback is delivered.
 */
#include "DeviceCenter.h"

#include "CommandResponse.h"
#include "DeviceException.h"
#include "LibraryString.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcDeviceCenter, "kelvra.device.center")

namespace KelvraDevice {

namespace {

// Runs work on the GUI thread, after everything already queued there. Without an application
// object there is no GUI thread to run observers on, and the callback is dropped.
template <typename F>
void runOnGuiThread(F work)
{
    // instance() is null before the application object is built and after it is destroyed.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        qCDebug(lcDeviceCenter) << "no application object; device library callback dropped";
        return;
    }
    // A functor with QueuedConnection is posted to app's event loop, so it always runs later,
    // after events already queued there, even when the caller is already on that thread.
    QMetaObject::invokeMethod(
        app,
        [work]() {
            // An observer's exception stops here and is logged, rather than leaving the queued
            // call inside Qt's event loop. DeviceException also carries the file and line where it
            // was raised.
            try {
                work();
            } catch (const DeviceException& e) {
                qCWarning(lcDeviceCenter) << "observer failed:" << e.what() << "at" << e.file().c_str() << e.line();
            } catch (const std::exception& e) {
                qCWarning(lcDeviceCenter) << "observer failed:" << e.what();
            }
        },
        Qt::QueuedConnection);
}

// Library callbacks, on the library's thread.
void deviceCallback(void* context, KVDeviceRef ref, int event)
{
    // The context is the observer pointer handed to the library at registration.
    if (!context || !ref)
        return;
    auto* observer = static_cast<IDeviceObserver*>(context);
    // Device(ref) takes the default Retain ownership, so the queued copy holds its own reference
    // while the event waits on the GUI thread.
    const Device device(ref);
    runOnGuiThread([observer, device, event] {
        // The check runs at delivery, not at callback time, so an observer unregistered in the
        // meantime is never touched. The pointer is only dereferenced after the check passes.
        if (DeviceCenter::distributedCenter().isRegistered(observer))
            observer->deviceChanged(device, event);
    });
}

void responseCallback(void* context, KVDeviceCommandResponseRef ref)
{
    if (!context || !ref)
        return;
    auto* observer = static_cast<ICommandResponseObserver*>(context);
    const CommandResponse response(ref);
    // Same queued, registry-checked delivery as device events.
    runOnGuiThread([observer, response] {
        if (DeviceCenter::distributedCenter().isRegistered(observer))
            observer->commandResponse(response);
    });
}

// The library name for an observer name: null for "" (all devices).
std::unique_ptr<LibraryString> libraryName(const std::string& name)
{
    // A null name tells the library to match every name. Callers keep the unique_ptr in a local so
    // that the LibraryString outlives the library call that uses its ref.
    return name.empty() ? nullptr : std::make_unique<LibraryString>(name);
}

} // namespace

DeviceCenter& DeviceCenter::distributedCenter()
{
    // Heap-allocated and never deleted, so the centre outlives static destruction and any callback
    // still queued. The function-local static is initialised exactly once, even under concurrent
    // first calls.
    static DeviceCenter* center = new DeviceCenter;
    return *center;
}

DeviceCenter::DeviceCenter() : Type(KVDeviceCenterGetDistributedCenter())
{
    if (isNull())
        KV_DEVICE_THROW("NULL value");
    // With an empty name, the centre's own deviceChanged runs for every device through the same
    // queued path as other observers. This is what fills m_cache and m_devices.
    registerDeviceObserver(this, std::string());
}

void DeviceCenter::deviceChanged(const Device& device, int event)
{
    // Devices are keyed by path. For example, the first event for a new path adds one owned copy,
    // later events for the same path are ignored, and a detach removes and deletes it.
    const std::string path = device.path();
    auto cached = m_cache.find(path);
    if (event == kKVDeviceEventDetached) {
        if (cached != m_cache.end()) {
            Device* gone = cached->second;
            m_cache.erase(cached);
            // The pointer leaves m_devices before it is deleted, so devices() never holds it.
            // Pointers obtained earlier from deviceByPath are invalid after this.
            m_devices.erase(std::remove(m_devices.begin(), m_devices.end(), gone), m_devices.end());
            delete gone;
        }
        return;
    }
    // Any event other than detach for an unknown path adds the device, so a first change event
    // also serves as an attach.
    if (cached == m_cache.end()) {
        auto* added = new Device(device);
        m_devices.push_back(added);
        m_cache[path] = added;
    }
}

const Device* DeviceCenter::deviceByPath(const std::string& path) const
{
    auto it = m_cache.find(path);
    return it == m_cache.end() ? nullptr : it->second;
}

std::vector<Device> DeviceCenter::devicesWithName(const std::string& name) const
{
    auto center = static_cast<KVDeviceCenterRef>(KV_REQUIRE_REF());
    auto libName = libraryName(name);
    // Unlike deviceByPath, this asks the library on each call. Each entry is wrapped with Retain
    // ownership before the array is released, so the returned Devices keep their own references.
    KVArrayRef list = KVDeviceCenterCopyDevicesWithName(center, libName ? libName->ref() : nullptr);
    if (!list)
        KV_DEVICE_THROW("NULL value");
    std::vector<Device> result;
    for (size_t i = 0; i < KVArrayGetCount(list); ++i)
        result.emplace_back(static_cast<KVDeviceRef>(KVArrayGetValueAtIndex(list, i)));
    KVRelease(list);
    return result;
}

void DeviceCenter::registerDeviceObserver(IDeviceObserver* observer, const std::string& name)
{
    auto center = static_cast<KVDeviceCenterRef>(KV_REQUIRE_REF());
    if (!observer)
        KV_DEVICE_THROW("NULL value");
    auto libName = libraryName(name);
    std::lock_guard<std::mutex> lock(m_registryMutex);
    // The count rises only when the library reports success. For example, one observer registered
    // under "" and under "X" counts 2, and it keeps receiving callbacks until both are
    // unregistered.
    if (KVDeviceCenterRegisterDeviceObserver(center, observer, libName ? libName->ref() : nullptr, &deviceCallback))
        ++m_deviceObservers[observer];
}

void DeviceCenter::unregisterDeviceObserver(IDeviceObserver* observer, const std::string& name)
{
    auto center = static_cast<KVDeviceCenterRef>(KV_REQUIRE_REF());
    if (!observer)
        KV_DEVICE_THROW("NULL value");
    auto libName = libraryName(name);
    // The library call is made outside the lock. The count then drops, and at zero the entry is
    // erased, so isRegistered turns false and callbacks already queued for this observer are
    // dropped.
    KVDeviceCenterUnregisterDeviceObserver(center, observer, libName ? libName->ref() : nullptr);
    std::lock_guard<std::mutex> lock(m_registryMutex);
    auto it = m_deviceObservers.find(observer);
    if (it != m_deviceObservers.end() && --it->second <= 0)
        m_deviceObservers.erase(it);
}

void DeviceCenter::registerCommandResponseObserver(ICommandResponseObserver* observer, const std::string& name,
                                                   bool flag)
{
    auto center = static_cast<KVDeviceCenterRef>(KV_REQUIRE_REF());
    if (!observer)
        KV_DEVICE_THROW("NULL value");
    auto libName = libraryName(name);
    std::lock_guard<std::mutex> lock(m_registryMutex);
    // Same counting as device observers; flag is passed straight to the library.
    if (KVDeviceCenterRegisterCommandResponseObserver(center, observer, libName ? libName->ref() : nullptr,
                                                      &responseCallback, flag))
        ++m_responseObservers[observer];
}

void DeviceCenter::unregisterCommandResponseObserver(ICommandResponseObserver* observer, const std::string& name)
{
    auto center = static_cast<KVDeviceCenterRef>(KV_REQUIRE_REF());
    if (!observer)
        KV_DEVICE_THROW("NULL value");
    auto libName = libraryName(name);
    KVDeviceCenterUnregisterCommandResponseObserver(center, observer, libName ? libName->ref() : nullptr);
    std::lock_guard<std::mutex> lock(m_registryMutex);
    auto it = m_responseObservers.find(observer);
    if (it != m_responseObservers.end() && --it->second <= 0)
        m_responseObservers.erase(it);
}

bool DeviceCenter::isRegistered(const IDeviceObserver* observer) const
{
    // Reached from every queued delivery on the GUI thread; it takes the same lock as
    // registration.
    std::lock_guard<std::mutex> lock(m_registryMutex);
    return m_deviceObservers.count(observer) != 0;
}

bool DeviceCenter::isRegistered(const ICommandResponseObserver* observer) const
{
    std::lock_guard<std::mutex> lock(m_registryMutex);
    return m_responseObservers.count(observer) != 0;
}

} // namespace KelvraDevice
