#pragma once
// The process's one device centre: keeps every device it has seen by path, and lets observers
// follow device events and command responses. The device library calls back on its own thread;
// the centre hands every callback to the GUI thread (the thread of the application object) before
// any observer runs, so observers only ever run there. Use it from the GUI thread.

#include "Device.h"
#include "ICommandResponseObserver.h"
#include "IDeviceObserver.h"
#include "Type.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace KelvraDevice {

class DeviceCenter : public Type, private IDeviceObserver
{
public:
    // The single instance, made on first use and never destroyed.
    static DeviceCenter& distributedCenter();

    // The device seen with that path, or null. Does not ask the library.
    const Device* deviceByPath(const std::string& path) const;
    // Every device seen and not gone, in the order they appeared.
    const std::vector<Device*>& devices() const { return m_devices; }
    // The devices present in the library now whose name (identifier) is name; "" lists all.
    std::vector<Device> devicesWithName(const std::string& name) const;

    // An empty name follows every device. A null observer raises "NULL value". Registering the same
    // observer and name twice changes nothing. An observer receives nothing once unregistered,
    // not even events that were already on their way.
    void registerDeviceObserver(IDeviceObserver* observer, const std::string& name);
    void unregisterDeviceObserver(IDeviceObserver* observer, const std::string& name);
    // flag: also receive the responses of commands that the instrument started itself (its button).
    void registerCommandResponseObserver(ICommandResponseObserver* observer, const std::string& name, bool flag);
    void unregisterCommandResponseObserver(ICommandResponseObserver* observer, const std::string& name);

    // Whether the observer is registered under any name (used when a callback is delivered).
    bool isRegistered(const IDeviceObserver* observer) const;
    bool isRegistered(const ICommandResponseObserver* observer) const;

private:
    DeviceCenter();
    void deviceChanged(const Device& device, int event) override;

    std::vector<Device*> m_devices;
    std::map<std::string, Device*> m_cache;
    mutable std::mutex m_registryMutex;
    std::map<const IDeviceObserver*, int> m_deviceObservers;
    std::map<const ICommandResponseObserver*, int> m_responseObservers;
};

} // namespace KelvraDevice
