// The spotread instruments of the process (KelvraDeviceSpotread.h): their sessions by id, the
// sessions still ending after a detach, and the end of them all when the process ends.

#include "KelvraDeviceSpotread.h"
#include "SpotreadSession.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

extern char** environ;

namespace kvspot {

namespace {

using SessionPtr = std::shared_ptr<SpotreadSession>;

struct Registry
{
    std::mutex mutex;
    std::map<int, SessionPtr> listed; // attached and not yet detached
    std::vector<SessionPtr> leaving;  // detached, still ending
    int nextId = 1;
    Limits limits;

    // Forgets the sessions that have finished ending (lock held).
    void sweep()
    {
        for (auto it = leaving.begin(); it != leaving.end();) {
            if ((*it)->finished()) {
                (*it)->join();
                it = leaving.erase(it);
            } else {
                ++it;
            }
        }
    }

    SessionPtr find(int id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = listed.find(id);
        return it == listed.end() ? nullptr : it->second;
    }

    // Ends every session and waits for their programs; `silently` when nobody is left to tell.
    void endAll(bool silently)
    {
        std::vector<SessionPtr> all;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto& entry : listed)
                all.push_back(entry.second);
            all.insert(all.end(), leaving.begin(), leaving.end());
            listed.clear();
            leaving.clear();
        }
        for (const SessionPtr& s : all)
            s->stop(silently);
        for (const SessionPtr& s : all)
            s->join();
    }
};

Registry& registry()
{
    // Made on first use and never destroyed; at exit the programs are ended before the library's
    // worker stops (its exit handler was registered first, so it runs after this one).
    static Registry* r = [] {
        kvlib::Library::instance();
        auto* made = new Registry;
        std::atexit([] { registry().endAll(true); });
        return made;
    }();
    return *r;
}

// The process's environment with ARGYLL_NOT_INTERACTIVE set: spotread then reads its keys from
// its standard input.
std::vector<std::string> programEnvironment()
{
    static const char kInteractive[] = "ARGYLL_NOT_INTERACTIVE=";
    std::vector<std::string> entries;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, kInteractive, sizeof kInteractive - 1) != 0)
            entries.emplace_back(*e);
    entries.emplace_back(std::string(kInteractive) + "1");
    return entries;
}

} // namespace

void submitCommand(const KVDeviceObject* device, KVDeviceCommandObject* command)
{
    SessionPtr session = registry().find(device->instrument);
    if (session) {
        session->submit(command);
        return;
    }
    // A device whose instrument is gone: its commands fail, as for an unplugged one.
    KVDeviceObject* d = const_cast<KVDeviceObject*>(device);
    kvlib::retain(d);
    kvlib::Library::instance().schedule(0, [d, command] {
        kvlib::deliver(d, kvlib::makeResponse(command, kKVDeviceErrorNotConnected));
        kvlib::release(command);
        kvlib::release(d);
    });
}

} // namespace kvspot

using kvspot::registry;

extern "C" {

int KVSpotreadAttach(const char* program, int port)
{
    if (!program || !*program || port < 1)
        return kKVSpotreadErrorBadArgument;
    kvspot::Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.sweep();
    const int id = r.nextId++;
    auto session = std::make_shared<kvspot::SpotreadSession>(id, program, port, r.limits, kvspot::programEnvironment());
    r.listed[id] = session;
    session->start();
    return id;
}

int KVSpotreadDetach(int instrument)
{
    kvspot::Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.sweep();
    auto it = r.listed.find(instrument);
    if (it == r.listed.end())
        return kKVSpotreadErrorUnknown;
    it->second->stop(false);
    r.leaving.push_back(it->second);
    r.listed.erase(it);
    return kKVSpotreadOk;
}

void KVSpotreadDetachAll(void)
{
    registry().endAll(false);
}

int KVSpotreadPressButton(int instrument)
{
    std::shared_ptr<kvspot::SpotreadSession> session = registry().find(instrument);
    if (!session)
        return kKVSpotreadErrorUnknown;
    return session->pressButton() ? kKVSpotreadOk : kKVSpotreadErrorBadArgument;
}

int KVSpotreadListInstruments(int* ids, int capacity)
{
    kvspot::Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.sweep();
    int count = 0;
    for (const auto& entry : r.listed) {
        if (ids && count < capacity)
            ids[count] = entry.first;
        ++count;
    }
    return count;
}

int KVSpotreadGetInstrumentInfo(int instrument, KVSpotreadInfo* info)
{
    if (!info)
        return kKVSpotreadErrorBadArgument;
    std::shared_ptr<kvspot::SpotreadSession> session = registry().find(instrument);
    if (!session)
        return kKVSpotreadErrorUnknown;
    *info = session->info();
    return kKVSpotreadOk;
}

void KVSpotreadSetTimeLimits(double startSeconds, double answerSeconds)
{
    kvspot::Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (startSeconds > 0)
        r.limits.startSeconds = startSeconds;
    if (answerSeconds > 0)
        r.limits.answerSeconds = answerSeconds;
}

} // extern "C"
