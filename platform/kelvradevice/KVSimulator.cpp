// The simulated instruments: their devices, their answers to commands, and the simulator interface.
// What sets a family apart is its SimFamily (SimFamily.h): nothing here asks which family an
// instrument is of.

#include "KelvraDeviceSimulator.h"
#include "SimFamily.h"

#include <cmath>
#include <map>
#include <memory>

using kvlib::Library;
using kvlib::deliver;
using kvlib::flushChanges;
using kvlib::makeResponse;

namespace kvsim {

namespace {

// Delays of a real instrument, in milliseconds (before the time scale).
constexpr double kAttachDelay = 400;
// Detaching waits only this long after KVSimulatorDetach before vanish removes the device and
// fails its waiting commands.
constexpr double kDetachDelay = 10;
// Delay before scheduleFlush announces the changes a simulator call has made to a device.
constexpr double kEventDelay = 10;
constexpr double kBeginDelay = 60;
// Both calibrations finish this long after their begin answer, which comes kBeginDelay after the
// start; for example, a calibrate is answered 60 + 1500 = 1560 ms after it starts, before the time
// scale is applied.
constexpr double kCalibrateDelay = 1500;
constexpr double kCalibrateBlackDelay = 900;
constexpr double kMeasureDelay = 700;
constexpr double kSetModeDelay = 150;
constexpr double kSetAttributeDelay = 40;
constexpr double kClearCalibrationDelay = 120;
constexpr double kLampRestoreDelay = 2500;
// Work time of any command that startNext does not name. It is also the delay before submitCommand
// answers a cancel or a not-connected command.
constexpr double kShortCommandDelay = 30;
// Chart readers: the table's head moving to a position, the reader's prescan, a firmware query
// (a row of a scan takes its family's SimFamily::rowDelay).
constexpr double kTableMoveDelay = 900;
// Work time of the prescan command; a plain measure on a scanning family does not use it.
constexpr double kPrescanDelay = 4000;
constexpr double kOptionDelay = 30;

using InstrumentPtr = std::shared_ptr<Instrument>;

// Instruments known to the simulator, by id. Ids come from nextId, which only increases, so an id
// is never reused within a run.
struct Simulator
{
    std::map<int, InstrumentPtr> instruments; // guarded by the library lock
    int nextId = 1;
};

Simulator& simulator()
{
    // A function-local static is initialised exactly once, on the first call, even when threads
    // race to it.
    static Simulator* s = new Simulator; // never destroyed, like the library
    return *s;
}

// ---- Instruments (library lock held) -----------------------------------------------------------

// A new instrument's device, as its family sets it up, not calibrated.
void setUpDevice(Instrument& in)
{
    // Software measurement and calibration status are set before the family's setUp, so anything
    // setUp sets wins. The token reads the serial number after setUp; a serial of 1007919 gives
    // "CMT-1007919".
    KVDeviceObject& d = *in.device;
    d.softwareMeasurement = true;
    d.calibrationStatus = 0;
    in.family->setUp(in);
    d.setAttribute(kKVDeviceLastLaunchErrorCode->chars, new KVNumberObject(0, 0.0, false));
    setString(in, kKVDeviceAttributeSensorPosition->chars, sensorPosition(in));
    setString(in, kKVDeviceAttributeIsBlackCalibrated->chars, kKVDeviceFalse->chars);
    setString(in, kKVDeviceAttributeCalibrationMatrixToken->chars, "CMT-" + kvlib::text(d.serialNumber));
}

// The delayed task holds its own count on the device and drops it after flushing. This keeps the
// device alive if it is detached before the task runs.
void scheduleFlush(KVDeviceObject* device)
{
    kvlib::retain(device);
    Library::instance().schedule(kEventDelay, [device] {
        flushChanges(device);
        kvlib::release(device);
    });
}

// ---- Commands ----------------------------------------------------------------------------

void startNext(const InstrumentPtr& in); // lock held

// Takes the first trap that matches the command, if any (lock held).
bool takeTrap(Instrument& in, const std::string& name, Trap& out)
{
    // A trap with an empty command matches every command. Only the first match is taken and
    // erased, so two traps for one command fire on two successive runs, in the order they were
    // armed. Returning right after the erase avoids using the invalidated iterator.
    for (auto it = in.traps.begin(); it != in.traps.end(); ++it) {
        if (it->command.empty() || it->command == name) {
            out = *it;
            in.traps.erase(it);
            return true;
        }
    }
    return false;
}

// Unplugs the instrument now: the device leaves the centre and every waiting command fails
// (worker thread, lock not held).
void vanish(const InstrumentPtr& in)
{
    // Commands are gathered under the lock but answered only after the device has left the centre.
    // Each waiting command therefore gets kKVDeviceErrorNotConnected after the detach.
    std::vector<KVDeviceCommandObject*> failed;
    {
        Library::Lock lock(Library::instance().mutex);
        in->attached = false;
        // Erasing an id that KVSimulatorDetach already removed does nothing.
        simulator().instruments.erase(in->id);
        // The new job number makes every begin, finish or scanRow task already scheduled for the
        // old current command return without acting.
        ++in->job;
        if (in->current)
            failed.push_back(in->current);
        in->current = nullptr;
        failed.insert(failed.end(), in->queue.begin(), in->queue.end());
        in->queue.clear();
    }
    Library::instance().detachDevice(in->device);
    for (KVDeviceCommandObject* c : failed) {
        deliver(in->device, makeResponse(c, kKVDeviceErrorNotConnected));
        // Drops the count the instrument held on each command while it was queued or current.
        kvlib::release(c);
    }
}

// Ends the current command after its last answer and starts the next one (lock held).
void endCommand(const InstrumentPtr& in, uint64_t job)
{
    // A stale job means a cancel or vanish has already taken the command and released it, so
    // nothing more is done.
    if (in->job != job)
        return;
    kvlib::release(in->current);
    in->current = nullptr;
    startNext(in);
}

// Reads one row of a chart scan and answers it; row -1 starts the scan (worker thread, lock not held).
void scanRow(const InstrumentPtr& in, uint64_t job, int row)
{
    Library& lib = Library::instance();
    const KVDeviceCommandResponseObject* response = nullptr;
    bool more = false;
    {
        Library::Lock lock(lib.mutex);
        // Any failed check means this row's command was cancelled, vanished or replaced, and the
        // task ends without answering.
        if (!in->attached || in->job != job || !in->current)
            return;
        KVDeviceCommandObject* c = in->current;
        int code = kKVDeviceErrorNone;
        // Row -1 sets the scan up once. Without calibration status 1 the scan fails before the
        // family sees it. On any error the default Scan is still stored.
        if (row < 0) {
            Scan scan;
            if (in->device->calibrationStatus != 1)
                code = kKVDeviceErrorNotCalibrated;
            else
                code = in->family->startScan(*in, *c, scan);
            in->scan = scan;
            row = scan.firstRow;
        }
        Trap trap{};
        // A measure trap is looked for on every row. A trap armed while the rows are being
        // answered therefore fails the next row, after the earlier rows have already been answered
        // with data.
        if (code == kKVDeviceErrorNone && takeTrap(*in, kKVDeviceCommandMeasure->chars, trap)) {
            if (trap.fault == kKVSimFaultVanish) {
                // The lock is given up first because vanish takes the library lock itself.
                lock.unlock();
                vanish(in);
                return;
            }
            code = trap.code;
        }
        if (code != kKVDeviceErrorNone) {
            response = makeResponse(c, code);
        } else {
            response = makeResponse(c, code, std::string(), in->family->measureRow(*in, in->scan, row));
            // For example, a firstRow of 0 and a lastRow of 2 answer rows 0, 1 and 2, then end the
            // command. An error answer always ends it.
            more = row < in->scan.lastRow;
        }
    }
    deliver(in->device, response);
    Library::Lock lock(lib.mutex);
    // The job is checked again because a cancel or vanish may have come while the answer was
    // delivered without the lock.
    if (in->job != job)
        return;
    if (more) {
        InstrumentPtr keep = in;
        // The copied shared pointer keeps the instrument alive for the next row even after it has
        // left the simulator's map.
        lib.scheduleLocked(in->family->rowDelay(), [keep, job, row] { scanRow(keep, job, row + 1); });
    } else {
        endCommand(in, job);
    }
}

// Runs the work of the current command and answers it (worker thread, lock not held).
void finish(const InstrumentPtr& in, uint64_t job)
{
    Library& lib = Library::instance();
    const KVDeviceCommandResponseObject* response = nullptr;
    {
        Library::Lock lock(lib.mutex);
        if (!in->attached || in->job != job || !in->current)
            return;
        KVDeviceCommandObject* c = in->current;
        const std::string name = kvlib::text(c->name);
        Trap trap{};
        // Traps are matched by the command's own name, or by an empty name for any command.
        if (takeTrap(*in, name, trap)) {
            if (trap.fault == kKVSimFaultVanish) {
                lock.unlock();
                vanish(in);
                return;
            }
            // A plain failing trap answers with its code and skips the command's work, so no
            // device state changes.
            response = makeResponse(c, trap.code);
        } else {
            KVDeviceObject& d = *in->device;
            int code = kKVDeviceErrorNone;
            const KVMeasurementSetObject* set = nullptr;
            std::string data;
            if (name == kKVDeviceCommandCalibrate->chars) {
                // Chart readers calibrate on a white tile of their own.
                if (!in->onPlate && in->head != kKVSimHeadAmbient && !in->family->hasOwnWhiteTile())
                    code = kKVDeviceErrorNotOnPlate;
                else
                    d.setCalibrationStatus(1);
            } else if (name == kKVDeviceVireoCommandCalibrateBlack->chars) {
                // Black calibration only sets the attribute. It does not change calibrationStatus.
                setString(*in, kKVDeviceAttributeIsBlackCalibrated->chars, kKVDeviceTrue->chars);
            } else if (name == kKVDeviceCommandMeasure->chars) {
                const std::string mode = kvlib::text(d.mode);
                // Emission and ambient-light modes measure light rather than a reflective sample,
                // so only the other modes need calibration status 1.
                const bool light = mode == kKVDeviceModeSpotEmission->chars || mode == kKVDeviceModeSpotAmbientLight->chars;
                if (!light && d.calibrationStatus != 1)
                    code = kKVDeviceErrorNotCalibrated;
                else
                    set = in->family->measure(*in);
            } else if (name == kKVDeviceCommandSetMode->chars) {
                // The mode must equal one of the device's listed modes. A missing argument is a
                // bad argument, and an unlisted mode is unsupported.
                const KVStringObject* mode = c->argument(kKVDeviceCommandArgMode->chars);
                bool known = false;
                if (mode)
                    for (const KVObjectBase* m : d.modes->items)
                        known = known || kvlib::equal(m, mode);
                if (!mode)
                    code = kKVDeviceErrorBadArgument;
                else if (!known)
                    code = kKVDeviceErrorUnsupportedMode;
                else
                    d.setMode(mode->text());
            } else if (name == kKVDeviceCommandSetAttribute->chars) {
                const KVStringObject* key = c->argument(kKVDeviceCommandArgKey->chars);
                const KVStringObject* value = c->argument(kKVDeviceCommandArgValue->chars);
                // An empty key is rejected along with a missing key or value.
                if (!key || !value || key->length == 0) {
                    code = kKVDeviceErrorBadArgument;
                } else if (key->is(kKVDeviceAttributeReset->chars)) {
                    d.setCalibrationStatus(0);
                    setString(*in, kKVDeviceAttributeIsBlackCalibrated->chars, kKVDeviceFalse->chars);
                } else {
                    setString(*in, key->text(), value->text());
                }
            } else if (name == kKVDeviceCommandSetAttributes->chars) {
                // Every argument except the source is stored as a string attribute. This branch
                // never fails, so its answer is always kKVDeviceErrorNone.
                for (const auto& a : c->arguments)
                    if (!a.first->is(kKVDeviceCommandArgSource->chars))
                        setString(*in, a.first->text(), a.second->text());
            } else if (name == kKVDeviceCommandClearCalibration->chars) {
                d.setCalibrationStatus(0);
                setString(*in, kKVDeviceAttributeIsBlackCalibrated->chars, kKVDeviceFalse->chars);
            } else if (name == kKVDeviceCommandEnable->chars || name == kKVDeviceCommandDisable->chars) {
                // Only the enabled flag changes; the connected and available flags are passed on
                // as they are.
                d.setState(d.connected, d.available, name == kKVDeviceCommandEnable->chars);
            } else if (name == kKVDeviceCommandLampRestore->chars) {
                // The lamp is measured again; nothing visible changes.
            } else if (!in->family->runCommand(*in, *c, name, code, data)) {
                // Reached only when the family declines the name. A family that takes it may set
                // code and data itself.
                code = kKVDeviceErrorUnknownCommand;
            }
            // The measurement set is non-null only when a measure ran. The data is whatever the
            // family's runCommand filled in.
            response = makeResponse(c, code, std::string(), set, data);
        }
    }
    // State changes are announced before the answer, so that the answer finds them in place.
    flushChanges(in->device);
    deliver(in->device, response);
    // endCommand checks the job itself, so a vanish between the delivery and this point is handled
    // there.
    Library::Lock lock(lib.mutex);
    endCommand(in, job);
}

// Sends the intermediate answer, such as begin-measure, with no error. It does not end the
// command; finish or the last scan row does that.
void begin(const InstrumentPtr& in, uint64_t job, const std::string& beginName)
{
    const KVDeviceCommandResponseObject* response = nullptr;
    {
        Library::Lock lock(Library::instance().mutex);
        if (!in->attached || in->job != job || !in->current)
            return;
        response = makeResponse(in->current, kKVDeviceErrorNone, beginName);
    }
    deliver(in->device, response);
}

void startNext(const InstrumentPtr& in)
{
    // Callers may call this after every push or end, because it does nothing while a command runs,
    // while the queue is empty or once the instrument is detached.
    if (in->current || in->queue.empty() || !in->attached)
        return;
    in->current = in->queue.front();
    in->queue.pop_front();
    // Each started command gets a fresh job number that every task scheduled for it carries. Tasks
    // of earlier commands see the mismatch and stop.
    const uint64_t job = ++in->job;
    const std::string name = kvlib::text(in->current->name);
    Library& lib = Library::instance();

    // For example, a measure is answered begin at 60 ms and finished at 60 + 700 = 760 ms. A
    // set-mode has no begin answer and finishes at 150 ms. All times are before the time scale.
    double work = kShortCommandDelay;
    std::string beginName;
    if (name == kKVDeviceCommandCalibrate->chars) {
        beginName = kKVDeviceCommandBeginCalibrate->chars;
        work = kCalibrateDelay;
    } else if (name == kKVDeviceVireoCommandCalibrateBlack->chars) {
        beginName = kKVDeviceCommandBeginCalibrate->chars;
        work = kCalibrateBlackDelay;
    } else if (name == kKVDeviceCommandMeasure->chars) {
        beginName = kKVDeviceCommandBeginMeasure->chars;
        work = kMeasureDelay;
    } else if (name == kKVDeviceCommandSetMode->chars) {
        work = kSetModeDelay;
    } else if (name == kKVDeviceCommandSetAttribute->chars || name == kKVDeviceCommandSetAttributes->chars) {
        work = kSetAttributeDelay;
    } else if (name == kKVDeviceCommandClearCalibration->chars) {
        work = kClearCalibrationDelay;
    } else if (name == kKVDeviceCommandLampRestore->chars) {
        work = kLampRestoreDelay;
    } else if (name == kKVDeviceTabulaCommandSetDevicePosition->chars) {
        work = kTableMoveDelay;
    } else if (name == kKVDeviceStratorCommandPrescan->chars) {
        work = kPrescanDelay;
    } else if (name == "GetOption") {
        work = kOptionDelay;
    }
    InstrumentPtr keep = in;
    // A chart scan answers row by row.
    if (name == kKVDeviceCommandMeasure->chars && in->family->scans(*in->current)) {
        // The first row comes one row delay after the begin answer, and each later row one row
        // delay after the previous row is answered. The work time is not used.
        lib.scheduleLocked(kBeginDelay, [keep, job, beginName] { begin(keep, job, beginName); });
        lib.scheduleLocked(kBeginDelay + in->family->rowDelay(), [keep, job] { scanRow(keep, job, -1); });
        return;
    }
    if (!beginName.empty()) {
        lib.scheduleLocked(kBeginDelay, [keep, job, beginName] { begin(keep, job, beginName); });
        lib.scheduleLocked(kBeginDelay + work, [keep, job] { finish(keep, job); });
    } else {
        lib.scheduleLocked(work, [keep, job] { finish(keep, job); });
    }
}

// Only a running measure is cancelled. A queued measure, or any other running command, is left
// alone, and the cancel command is always answered with no error.
void cancelMeasure(const InstrumentPtr& in, KVDeviceCommandObject* cancel)
{
    const KVDeviceCommandResponseObject* cancelled = nullptr;
    {
        Library::Lock lock(Library::instance().mutex);
        if (in->attached && in->current && in->current->name->is(kKVDeviceCommandMeasure->chars)) {
            cancelled = makeResponse(in->current, kKVDeviceErrorCancelled);
            kvlib::release(in->current);
            in->current = nullptr;
            // The new job number stops the cancelled measure's pending begin, finish or row tasks.
            // startNext then runs the next queued command.
            ++in->job;
            startNext(in);
        }
    }
    // The cancelled measure is answered before the cancel command itself.
    if (cancelled)
        deliver(in->device, cancelled);
    deliver(in->device, makeResponse(cancel, kKVDeviceErrorNone));
    kvlib::release(cancel);
}

InstrumentPtr find(int id) // lock held
{
    auto& all = simulator().instruments;
    auto it = all.find(id);
    return it == all.end() ? nullptr : it->second;
}

} // namespace

// Takes over the caller's count on the command. A queued command is released when it ends, is
// cancelled or vanishes; any other command is released by the delayed task after its answer.
void submitCommand(const KVDeviceObject* device, KVDeviceCommandObject* command)
{
    Library& lib = Library::instance();
    KVDeviceObject* d = const_cast<KVDeviceObject*>(device);
    InstrumentPtr in;
    {
        Library::Lock lock(lib.mutex);
        in = find(device->instrument);
        // A cancel-measure never joins the queue, so it can act while a measure is running.
        if (in && in->attached && d->present && !command->name->is(kKVDeviceCommandCancelMeasure->chars)) {
            in->queue.push_back(command);
            startNext(in);
            return;
        }
        // Only a cancel on an attached, present instrument keeps in. Everything else is answered
        // not connected after the short delay.
        if (in && !(in->attached && d->present))
            in = nullptr;
    }
    // The delayed tasks hold a count on the device so that it outlives a detach before they run.
    kvlib::retain(d);
    if (in) {
        lib.schedule(kShortCommandDelay, [in, command, d] {
            cancelMeasure(in, command);
            kvlib::release(d);
        });
    } else {
        lib.schedule(kShortCommandDelay, [command, d] {
            deliver(d, makeResponse(command, kKVDeviceErrorNotConnected));
            kvlib::release(command);
            kvlib::release(d);
        });
    }
}

} // namespace kvsim

using namespace kvsim;

namespace {

// Runs change on the instrument under the lock and announces the device's changes.
template <typename F>
int withInstrument(int id, F change)
{
    // change runs under the lock and its result is returned. A flush is scheduled whenever the id
    // is known, even when change reports an error.
    Library& lib = Library::instance();
    KVDeviceObject* device = nullptr;
    int result = kKVSimOk;
    {
        Library::Lock lock(lib.mutex);
        InstrumentPtr in = find(id);
        // An unknown id returns before anything is retained or scheduled.
        if (!in)
            return kKVSimErrorUnknownInstrument;
        result = change(*in);
        device = in->device;
        // The extra count keeps the device alive between leaving the lock and scheduleFlush taking
        // its own count.
        kvlib::retain(device);
    }
    scheduleFlush(device);
    kvlib::release(device);
    return result;
}

} // namespace

extern "C" {

// Negative, infinite and NaN scales are ignored. A scale of zero is accepted.
void KVSimulatorSetTimeScale(double scale)
{
    if (std::isfinite(scale) && scale >= 0.0)
        Library::instance().setTimeScale(scale);
}

int KVSimulatorPendingWork(void)
{
    return Library::instance().pendingTasks();
}

long KVSimulatorLiveObjectCount(void)
{
    return kvlib::liveObjectCount();
}

// Returns the new id, counting from 1, or kKVSimErrorBadArgument. The instrument is in the map at
// once but reaches the centre only after kAttachDelay.
int KVSimulatorAttach(int family, int variant)
{
    const SimFamily* simFamily = SimFamily::withId(family);
    if (!simFamily || variant < 0 || variant >= simFamily->variants())
        return kKVSimErrorBadArgument;
    Library& lib = Library::instance();
    auto in = std::make_shared<Instrument>();
    {
        Library::Lock lock(lib.mutex);
        Simulator& sim = simulator();
        in->id = sim.nextId++;
        in->family = simFamily;
        in->variant = variant;
        // Every wavelength of the default sample starts with the same reflectance.
        in->sample.fill(0.18);
        const std::string identifier = simFamily->identifier();
        // For example, id 3 of family identifier X gets the path "usb:/kvsim/X/3" and the serial
        // 1000000 + 3 × 7919 = 1023757.
        in->device = new KVDeviceObject(in->id, "usb:/kvsim/" + identifier + "/" + std::to_string(in->id),
                                        identifier, std::to_string(1000000 + in->id * 7919));
        setUpDevice(*in);
        sim.instruments[in->id] = in;
    }
    // The task attaches only if attached is still set when it runs; vanish clears it.
    lib.schedule(kAttachDelay, [in] {
        {
            Library::Lock lock(Library::instance().mutex);
            if (!in->attached)
                return;
        }
        Library::instance().attachDevice(in->device);
    });
    return in->id;
}

// The instrument leaves the map at once, so later calls with its id report an unknown instrument.
// The device leaves the centre, and waiting commands fail, only after kDetachDelay.
int KVSimulatorDetach(int instrument)
{
    Library& lib = Library::instance();
    InstrumentPtr in;
    {
        Library::Lock lock(lib.mutex);
        in = find(instrument);
        if (!in)
            return kKVSimErrorUnknownInstrument;
        simulator().instruments.erase(instrument);
    }
    lib.schedule(kDetachDelay, [in] { vanish(in); });
    return kKVSimOk;
}

void KVSimulatorDetachAll(void)
{
    // The ids are copied under the lock and detached after it is released, because
    // KVSimulatorDetach takes the lock itself.
    std::vector<int> ids;
    {
        Library::Lock lock(Library::instance().mutex);
        for (const auto& entry : simulator().instruments)
            ids.push_back(entry.first);
    }
    for (int id : ids)
        KVSimulatorDetach(id);
}

// The returned device carries a count for the caller. Null means the id is unknown or already
// detached.
KVDeviceRef KVSimulatorCopyDevice(int instrument)
{
    Library::Lock lock(Library::instance().mutex);
    InstrumentPtr in = find(instrument);
    if (!in)
        return nullptr;
    kvlib::retain(in->device);
    return in->device;
}

// Writes at most capacity ids, in increasing order, and returns the full count. Passing null ids
// only counts.
int KVSimulatorListInstruments(int* ids, int capacity)
{
    Library::Lock lock(Library::instance().mutex);
    int count = 0;
    for (const auto& entry : simulator().instruments) {
        if (ids && count < capacity)
            ids[count] = entry.first;
        ++count;
    }
    return count;
}

// Reports a chart as placed only when the instrument has a chart and it is laid.
int KVSimulatorGetInstrumentInfo(int instrument, KVSimInstrumentInfo* info)
{
    if (!info)
        return kKVSimErrorBadArgument;
    Library::Lock lock(Library::instance().mutex);
    InstrumentPtr in = find(instrument);
    if (!in)
        return kKVSimErrorUnknownInstrument;
    *info = {in->family->id(), in->variant, in->head, in->onPlate, in->device->present, in->chart && in->chart->placed,
             in->headX, in->headY, in->brightener};
    return kKVSimOk;
}

// The sensor-position attribute is recomputed so that it follows the plate flag.
int KVSimulatorSetOnPlate(int instrument, bool onPlate)
{
    return withInstrument(instrument, [onPlate](Instrument& in) {
        in.onPlate = onPlate;
        setString(in, kKVDeviceAttributeSensorPosition->chars, sensorPosition(in));
        return kKVSimOk;
    });
}

int KVSimulatorSetSampleLab(int instrument, double L, double a, double b)
{
    Spectrum reflectance{};
    // The reflectance is computed outside the lock. An out-of-gamut colour is reported only for a
    // known instrument, and then no flush is scheduled.
    if (!reflectanceForLab({L, a, b}, reflectance)) {
        Library::Lock lock(Library::instance().mutex);
        return find(instrument) ? kKVSimErrorOutOfGamut : kKVSimErrorUnknownInstrument;
    }
    return withInstrument(instrument, [&](Instrument& in) {
        in.sample = reflectance;
        in.brightener = 0.0;
        return kKVSimOk;
    });
}

int KVSimulatorSetSampleSpectrum(int instrument, const double* values, size_t count, double start,
                                 double interval)
{
    Spectrum reflectance{};
    const bool valid = resampleReflectance(values, count, start, interval, reflectance);
    // An invalid spectrum is checked only inside withInstrument. An unknown instrument is
    // therefore reported first, and a known one gets a flush even on error.
    return withInstrument(instrument, [&](Instrument& in) {
        if (!valid)
            return int(kKVSimErrorBadArgument);
        in.sample = reflectance;
        in.brightener = 0.0;
        return int(kKVSimOk);
    });
}

int KVSimulatorSetSampleBrightener(int instrument, double strength)
{
    return withInstrument(instrument, [strength](Instrument& in) {
        // The negated test also rejects NaN. Accepted strengths run from 0 to 0.5 inclusive.
        if (!(strength >= 0.0 && strength <= 0.5))
            return int(kKVSimErrorBadArgument);
        in.brightener = strength;
        return int(kKVSimOk);
    });
}

int KVSimulatorPressButton(int instrument)
{
    Library::Lock lock(Library::instance().mutex);
    InstrumentPtr in = find(instrument);
    if (!in)
        return kKVSimErrorUnknownInstrument;
    const char* calibrateKey = in->family->buttonCalibrationKey();
    // The button calibrates only when the instrument is on the plate and the family's button
    // attribute reads true; otherwise it measures. Either command is marked with the hardware
    // source.
    const bool calibrate = in->onPlate && in->device->stringAttribute(calibrateKey) == kKVDeviceTrue->chars;
    auto* command = new KVDeviceCommandObject;
    command->name = kvlib::makeString(calibrate ? kKVDeviceCommandCalibrate->chars : kKVDeviceCommandMeasure->chars);
    command->setArgument(kKVDeviceCommandArgSource->chars, kKVDeviceCommandArgHardware->chars);
    kvlib::retain(in->device->path);
    command->devicePath = in->device->path;
    // The lock is dropped while the receipt identifier is made. attached and present are checked
    // again after relocking, since the instrument may have vanished meanwhile.
    lock.unlock();
    command->receipt = new KVReceiptObject(Library::instance().newReceiptIdentifier());
    lock.lock();
    if (!in->attached || !in->device->present) {
        kvlib::release(command);
        return kKVSimOk; // an instrument that is not yet enumerated ignores its button
    }
    in->queue.push_back(command);
    startNext(in);
    return kKVSimOk;
}

int KVSimulatorChangeHead(int instrument, int head)
{
    // Heads outside the standard-to-ambient range are rejected before the instrument is looked up.
    if (head < kKVSimHeadStandard || head > kKVSimHeadAmbient)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [head](Instrument& in) { return in.family->changeHead(in, head); });
}

int KVSimulatorInjectError(int instrument, const char* commandName, int code)
{
    return withInstrument(instrument, [&](Instrument& in) {
        // A null name arms a trap for any command. A fault of -1 is neither fail nor vanish, so
        // the trap only answers with code.
        in.traps.push_back({commandName ? commandName : "", code, -1});
        return kKVSimOk;
    });
}

int KVSimulatorSetLaunchError(int instrument, int code)
{
    return withInstrument(instrument, [code](Instrument& in) {
        // The code is stored both as the integer and as the real value.
        in.device->setAttribute(kKVDeviceLastLaunchErrorCode->chars, new KVNumberObject(code, code, false));
        return kKVSimOk;
    });
}

int KVSimulatorArmFault(int instrument, int fault, const char* commandName, int code)
{
    // Only the fail and vanish faults can be armed. A zero code becomes kKVDeviceErrorHardware.
    if (fault != kKVSimFaultFail && fault != kKVSimFaultVanish)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        in.traps.push_back({commandName ? commandName : "", code ? code : int(kKVDeviceErrorHardware), fault});
        return kKVSimOk;
    });
}

int KVSimulatorSetStringAttribute(int instrument, const char* key, const char* value)
{
    // Keys must be non-empty; a value may be empty but not null.
    if (!key || !*key || !value)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        setString(in, key, value);
        return kKVSimOk;
    });
}

int KVSimulatorSetNumberAttribute(int instrument, const char* key, double value)
{
    if (!key || !*key || !std::isfinite(value))
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        // A value counts as integral when it is whole and below 1e15 in magnitude. For example,
        // 3.0 is stored as integer 3, while 2.5 is stored as a float whose integer part is 2.
        const bool integral = value == std::floor(value) && std::fabs(value) < 1e15;
        in.device->setAttribute(key, new KVNumberObject(long(value), value, !integral));
        return kKVSimOk;
    });
}

int KVSimulatorSetFeature(int instrument, const char* key, bool value)
{
    if (!key || !*key)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) {
        // A features attribute that is missing, or not a dictionary, is treated as empty.
        const KVObjectBase* old = in.device->attributes->find(kKVDeviceAttributeFeatures->chars);
        std::vector<KVDictionaryObject::Entry> entries;
        if (old && old->type == kvlib::DictionaryType)
            entries = static_cast<const KVDictionaryObject*>(old)->entries;
        const KVNumberObject* number = new KVNumberObject(value ? 1 : 0, value ? 1.0 : 0.0, false);
        const KVStringObject* newKey = nullptr;
        bool replaced = false;
        // Every entry with a matching key is replaced; a new key is appended only when none
        // matched.
        for (auto& e : entries) {
            if (e.first->is(key)) {
                e.second = number;
                replaced = true;
            }
        }
        if (!replaced) {
            newKey = kvlib::makeString(key);
            entries.emplace_back(newKey, number);
        }
        in.device->setAttribute(kKVDeviceAttributeFeatures->chars, new KVDictionaryObject(entries));
        // The new dictionary holds its own counts, so the temporary counts on the new key and
        // number are dropped. Releasing a null key when an entry was replaced relies on release
        // accepting null.
        kvlib::release(newKey);
        kvlib::release(number);
        return kKVSimOk;
    });
}

int KVSimulatorSetChart(int instrument, int rows, int columns, int columnsInLastRow)
{
    // Rows may be zero but columns must be at least 1, and the last row may hold from 0 to columns
    // patches.
    if (rows < 0 || rows > kMaxChartSide || columns < 1 || columns > kMaxChartSide || columnsInLastRow < 0
        || columnsInLastRow > columns)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument,
                          [&](Instrument& in) { return in.family->setChart(in, rows, columns, columnsInLastRow); });
}

namespace {

// Sets one patch of the instrument's chart (lock held by withInstrument).
int setPatch(Instrument& in, int row, int column, const Spectrum& reflectance)
{
    // Patches are bounded by each row's own column count, so the last row can be shorter.
    if (!in.chart)
        return kKVSimErrorNoChart;
    Chart& chart = *in.chart;
    if (row < 0 || row >= chart.rows || column < 0 || column >= chart.columnsInRow(row))
        return kKVSimErrorBadArgument;
    // Patches are stored row-major by the full column count. For example, with 5 columns, row 2
    // and column 3 is index 13.
    chart.patches[size_t(row * chart.columns + column)] = reflectance;
    return kKVSimOk;
}

} // namespace

int KVSimulatorSetChartPatchLab(int instrument, int row, int column, double L, double a, double b)
{
    Spectrum reflectance{};
    // The Lab colour is converted outside the lock. Out of gamut is reported only after
    // withInstrument has found the instrument.
    const bool reachable = reflectanceForLab({L, a, b}, reflectance);
    return withInstrument(instrument, [&](Instrument& in) {
        if (!reachable)
            return int(kKVSimErrorOutOfGamut);
        return setPatch(in, row, column, reflectance);
    });
}

int KVSimulatorSetChartPatchSpectrum(int instrument, int row, int column, const double* values, size_t count,
                                     double start, double interval)
{
    Spectrum reflectance{};
    const bool valid = resampleReflectance(values, count, start, interval, reflectance);
    return withInstrument(instrument, [&](Instrument& in) {
        if (!valid)
            return int(kKVSimErrorBadArgument);
        return setPatch(in, row, column, reflectance);
    });
}

int KVSimulatorLayChart(int instrument, double x, double y, double rowPitch, double columnPitch)
{
    return withInstrument(instrument,
                          [&](Instrument& in) { return in.family->layChart(in, x, y, rowPitch, columnPitch); });
}

int KVSimulatorFeedChart(int instrument)
{
    return withInstrument(instrument, [](Instrument& in) { return in.family->feedChart(in); });
}

int KVSimulatorRemoveChart(int instrument)
{
    return withInstrument(instrument, [](Instrument& in) { return in.family->removeChart(in); });
}

int KVSimulatorMoveHead(int instrument, double x, double y)
{
    return withInstrument(instrument, [&](Instrument& in) { return in.family->moveHead(in, x, y); });
}

int KVSimulatorSetFirmwareVersion(int instrument, int version)
{
    // Versions must fit in 16 bits, from 0 to 0xffff.
    if (version < 0 || version > 0xffff)
        return kKVSimErrorBadArgument;
    return withInstrument(instrument, [&](Instrument& in) { return in.family->setFirmwareVersion(in, version); });
}

} // extern "C"
