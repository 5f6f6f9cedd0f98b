/*
 * Runs one spotread process on a thread of its own and presents it to the library as a device.
 * submit, pressButton, stop and info may be called from any thread; they share state with the
 * session's thread under m_mutex and wake it by writing a byte to the m_wake pipe. run starts the
 * program, and loop polls its output and the pipe, turning the output into events through
 * SpotreadOutput. handle applies each event, and the first prompt makes becomeReady create the
 * device. serve pairs queued commands with the prompt spotread waits at, sending a key and
 * starting a job that endJob later answers. Deadlines and kill stages drive onTimeout, and finish
 * fails whatever is left once the program has ended.
 */
#include "SpotreadSession.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

using kvlib::Library;
using kvlib::makeResponse;

namespace kvspot {

namespace {

// The program is asked to quit with Q; when it has not ended this much later it is terminated,
// and killed when it does not end after that either (seconds).
constexpr double kQuitGrace = 1.5;
// On stop: q is sent, SIGTERM follows 1.5 s later if the program is still there, and SIGKILL 1.0 s
// after that.
constexpr double kTerminateGrace = 1.0;
// After its output has ended, the time the program has to exit before it is killed.
constexpr double kExitGrace = 2.0;

std::chrono::steady_clock::duration seconds(double s)
{
    // duration_cast truncates to the clock's tick, so 1.5 becomes 1.5 s expressed in steady_clock
    // ticks.
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

void copyText(char* out, size_t size, const std::string& text)
{
    // snprintf writes at most size − 1 characters and always ends the text, so a long name is cut
    // off instead of overrunning the field in KVSpotreadInfo.
    std::snprintf(out, size, "%s", text.c_str());
}

std::string secondsText(double s)
{
    char text[32];
    // %g prints 2.5 as "2.5 s" and 30 as "30 s".
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}

// A measurement colour under M0; colorimetric values name their illuminant and observer.
KVMeasurementColorRef color(KVStringRef space, const double* values, size_t count, bool spectral)
{
    KVStringRef d50 = KVConstStringCreateWithCString("D50");
    KVStringRef twoDegrees = KVConstStringCreateWithCString("2");
    const KVStringRef keys[] = {kKVDeviceAttributeIllumination, kKVDeviceColorAttributeIlluminant,
                                kKVDeviceColorAttributeObserver};
    const KVTypeRef texts[] = {kKVDeviceIlluminationM0, d50, twoDegrees};
    // A spectral colour takes only the first key, illumination M0. A colorimetric one also names
    // D50 and the 2° observer. The spectral range 380..730 nm in 10 nm steps matches
    // kLibrarySamples.
    KVDictionaryRef attributes = KVDictionaryCreate(keys, texts, spectral ? 1 : 3);
    KVMeasurementColorRef c = spectral ? KVMeasurementColorCreate(space, values, count, 380.0, 730.0, 10.0, attributes)
                                       : KVMeasurementColorCreate(space, values, count, 0, 0, 0, attributes);
    // The references this function created are released once they have been handed on; only c goes
    // back to the caller.
    KVRelease(attributes);
    KVRelease(twoDegrees);
    KVRelease(d50);
    return c;
}

// The measurement of a reading: its spectrum on the library's wavelengths, and the XYZ and CIELAB
// spotread reported (a counted set).
const KVMeasurementSetObject* measurementOf(const SpotReading& reading)
{
    // answer calls this only for a reading with no problem, and such a reading's spectrum holds
    // kLibrarySamples values.
    const KVTypeRef colors[] = {color(kKVDeviceColorSpaceSpectral, reading.spectrum.data(), reading.spectrum.size(), true),
                                color(kKVDeviceColorSpaceLab, reading.lab.data(), 3, false),
                                color(kKVDeviceColorSpaceXYZ, reading.xyz.data(), 3, false)};
    KVArrayRef array = KVArrayCreate(colors, 3);
    KVMeasurementRef measurement = KVMeasurementCreate(kKVDeviceMeasurementModeReflective, array);
    KVMeasurementSetRef set = KVMeasurementSetCreate(&measurement, 1);
    KVRelease(measurement);
    KVRelease(array);
    for (KVTypeRef c : colors)
        KVRelease(c);
    return set;
}

} // namespace

SpotreadSession::SpotreadSession(int id, std::string program, int port, Limits limits,
                                 std::vector<std::string> environment)
    : m_id(id), m_program(std::move(program)), m_port(port), m_limits(limits), m_environment(std::move(environment))
{
    // A non-blocking pipe lets a writer never wait and lets loop drain it without stalling. If the
    // pipe cannot be made, both ends are −1; writers check for that, and poll ignores a negative
    // descriptor, so the thread then wakes only on output or a deadline.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wake[0] = m_wake[1] = -1;
}

SpotreadSession::~SpotreadSession()
{
    // Stopped silently so that nothing is posted for a device being destroyed. The thread is
    // joined before the commands and the device it uses are released.
    stop(true);
    join();
    for (KVDeviceCommandObject* c : m_queue)
        kvlib::release(c);
    kvlib::release(m_current);
    kvlib::release(m_device);
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

void SpotreadSession::start()
{
    // Called once. run owns the thread until the program's end has been handled.
    m_thread = std::thread([this] { run(); });
}

void SpotreadSession::join()
{
    // Joining from the session's own thread would deadlock, so that case is skipped.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

// ---- Requests from any thread -------------------------------------------------------------------

void SpotreadSession::submit(KVDeviceCommandObject* command)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Once the session has ended or been asked to stop, a command is answered NotConnected at
        // once instead of waiting in a queue that will never be served.
        if (m_state == kKVSpotreadEnded || m_stop) {
            post(makeResponse(command, kKVDeviceErrorNotConnected));
            kvlib::release(command);
            return;
        }
        m_queue.push_back(command);
    }
    // The byte only wakes poll; serve reads the queue itself. The write's result is ignored,
    // because a full pipe already means a wake is pending.
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], "c", 1);
}

bool SpotreadSession::pressButton()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Accepted only once the device exists. While Busy the flag waits until the job ends.
        // serve starts a reading only at the reading prompt; at any other prompt the press is
        // dropped. True means accepted, not read.
        if (m_stop || (m_state != kKVSpotreadReady && m_state != kKVSpotreadBusy))
            return false;
        m_button = true;
    }
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], "b", 1);
    return true;
}

void SpotreadSession::stop(bool silently)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        // Silence, once asked for, stays even if a later stop asks to be heard.
        m_silent = m_silent || silently;
    }
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], "s", 1);
}

KVSpotreadInfo SpotreadSession::info() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy taken under the lock, so the caller sees one consistent moment. The texts are cut to
    // the fixed sizes of the fields.
    KVSpotreadInfo i{};
    i.state = m_state;
    i.error = m_error;
    i.port = m_port;
    i.calibrated = m_calibrated ? 1 : 0;
    copyText(i.name, sizeof i.name, m_name);
    copyText(i.serial, sizeof i.serial, m_serial);
    copyText(i.lastOutput, sizeof i.lastOutput, m_lastWords);
    return i;
}

// ---- The session's thread -----------------------------------------------------------------------

void SpotreadSession::run()
{
    // A program that went away makes a write fail here instead of ending the process.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // Masked for this thread only. A write to a program that has gone then fails with EPIPE
    // instead of raising a signal that would end the process.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    ChildProcess child;
    std::string error;
    if (!child.start(m_program, {"-v", "-s", "-c", std::to_string(m_port)}, m_environment, error)) {
        // The session ends before any device existed, so finish attaches nothing and only logs and
        // fails queued commands.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_error = kKVDeviceErrorProgramMissing;
        m_endWhy = "cannot start \"" + m_program + "\": " + error;
        finish(-1);
        m_finished = true;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // spotread must reach its first prompt within startSeconds; becomeReady clears this
        // deadline, and otherwise onTimeout ends the session with TimedOut.
        m_hasDeadline = true;
        m_deadline = Clock::now() + seconds(m_limits.startSeconds);
    }
    loop(child);
    int status = -1;
    // Once the output has ended, the program is reaped every 5 ms. SIGKILL is sent once after 2 s,
    // and the wait goes on until reaping succeeds.
    const Clock::time_point killAt = Clock::now() + seconds(kExitGrace);
    bool killed = false;
    while (!child.reap(status)) {
        if (!killed && Clock::now() >= killAt) {
            child.kill(SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Under the lock because info and submit read the state that finish changes.
    std::lock_guard<std::mutex> lock(m_mutex);
    finish(status);
    m_finished = true;
}

void SpotreadSession::loop(ChildProcess& child)
{
    SpotreadOutput output;
    // Events are handled under the lock, together with the latest lastWords, so a log written
    // while handling them quotes current output.
    auto take = [&](const std::vector<SpotreadEvent>& events) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastWords = output.lastWords();
        for (const SpotreadEvent& e : events)
            handle(e, child);
    };
    char buffer[4096];
    for (;;) {
        // −1 makes poll wait until output or a wake arrives. With a deadline or a kill stage
        // pending it waits until the earlier of m_deadline and m_killAt, plus 1 ms so that it does
        // not wake just short of it: 250 ms left gives 251. The wait is capped at 60 s.
        int waitMs = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            serve(child);
            const bool killing = m_killStage == 1 || m_killStage == 2;
            if (m_hasDeadline || killing) {
                Clock::time_point next = m_hasDeadline ? m_deadline : m_killAt;
                if (killing && m_killAt < next)
                    next = m_killAt;
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
                if (left <= 0) {
                    // After a timeout, the next pass computes the wait afresh without polling
                    // first.
                    onTimeout(child);
                    continue;
                }
                waitMs = int(std::min<long long>(left + 1, 60000));
            }
        }
        pollfd fds[2] = {{child.outputFd(), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // A poll failure other than an interrupted call ends the loop, and run then reaps the
        // program.
        if (::poll(fds, 2, waitMs) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            // Every pending wake byte is drained; what they asked for is read from the shared
            // state by serve on the next pass.
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        // Without output this round, go back to serve.
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        // Reads until EAGAIN ends the data available now. A zero read or any other error is the
        // end of the output, and finish then hands on any unfinished last line.
        for (;;) {
            const ssize_t got = ::read(child.outputFd(), buffer, sizeof buffer);
            if (got > 0) {
                take(output.feed(buffer, size_t(got)));
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                break;
            take(output.finish()); // the end of the output
            child.closeOutput();
            return;
        }
    }
}

void SpotreadSession::sendKey(ChildProcess& child, char key)
{
    child.write(std::string(1, key));
    // Any key takes spotread away from its prompt; serve sends no further key until handle sees
    // the next prompt.
    m_atPrompt = false;
}

void SpotreadSession::serve(ChildProcess& child)
{
    // q is sent only once. The kill stages then take over, and after a stop no queued command is
    // served.
    if (m_stop && !m_quitSent) {
        m_quitSent = true;
        sendKey(child, 'q');
        m_killStage = 1;
        m_killAt = Clock::now() + seconds(kQuitGrace);
    }
    if (m_stop)
        return;
    // One job at a time, in queue order. Commands other than calibrate and measure are answered at
    // once whatever spotread is doing. A calibrate or measure waits at the head of the queue until
    // a prompt, holding back the commands behind it.
    while (m_job == Job::None && !m_queue.empty()) {
        KVDeviceCommandObject* command = m_queue.front();
        const bool calibrate = command->name->is(kKVDeviceCommandCalibrate->chars);
        const bool measure = command->name->is(kKVDeviceCommandMeasure->chars);
        if (!calibrate && !measure) {
            m_queue.pop_front();
            answerAtOnce(command);
            continue;
        }
        if (!m_atPrompt)
            return; // its turn comes with the next prompt
        m_queue.pop_front();
        if (calibrate) {
            // The key depends on the prompt. At a calibration prompt a space starts calibrating.
            // In click mode no key is sent and no deadline is set. At the retry prompt a space
            // tries again. At the reading prompt k asks for a calibration, and the job waits as
            // CalibratePrompt until spotread shows its calibration prompt.
            switch (m_prompt) {
            case SpotreadEvent::CalibrationPrompt:
                sendKey(child, ' ');
                beginJob(Job::Calibrate, command, kKVDeviceCommandBeginCalibrate->chars, true);
                break;
            case SpotreadEvent::CalibrationByClick:
                // The instrument calibrates when the user clicks it on its white reference.
                beginJob(Job::Calibrate, command, kKVDeviceCommandBeginCalibrate->chars, false);
                break;
            case SpotreadEvent::CalibrationRetryPrompt:
                sendKey(child, ' ');
                beginJob(Job::CalibratePrompt, command, kKVDeviceCommandBeginCalibrate->chars, true);
                break;
            default: // at the reading prompt: K calibrates
                sendKey(child, 'k');
                beginJob(Job::CalibratePrompt, command, kKVDeviceCommandBeginCalibrate->chars, true);
                break;
            }
        } else if (m_prompt == SpotreadEvent::ReadingPrompt) {
            sendKey(child, ' ');
            beginJob(Job::Read, command, kKVDeviceCommandBeginMeasure->chars, true);
        } else {
            // spotread waits for a calibration and reads nothing before it.
            post(makeResponse(command, kKVDeviceErrorNotCalibrated));
            kvlib::release(command);
        }
    }
    // A press is used up here even when spotread is not at the reading prompt, in which case it is
    // dropped.
    if (m_button && m_job == Job::None && m_atPrompt) {
        m_button = false;
        if (m_prompt == SpotreadEvent::ReadingPrompt) {
            sendKey(child, ' ');
            beginJob(Job::ButtonRead, hardwareCommand(kKVDeviceCommandMeasure->chars), kKVDeviceCommandBeginMeasure->chars,
                     true);
        }
    }
}

void SpotreadSession::handle(const SpotreadEvent& event, ChildProcess& child)
{
    // Runs on the session's thread under m_mutex. reading and calibrating describe the job as it
    // was before this event.
    const bool reading = m_job == Job::Read || m_job == Job::ButtonRead;
    const bool calibrating = m_job == Job::Calibrate || m_job == Job::CalibratePrompt;
    switch (event.kind) {
    case SpotreadEvent::InstrumentName:
        m_name = event.text;
        break;
    case SpotreadEvent::SerialNumber:
        m_serial = event.text;
        break;
    case SpotreadEvent::ReadingPrompt:
        m_prompt = event.kind;
        m_atPrompt = true;
        // m_calibrationShown is set by a calibration prompt or by the "Doing a calibration" line.
        // If neither came after the k, spotread did not calibrate, so k is sent again.
        if (m_job == Job::CalibratePrompt && !m_calibrationShown && !m_stop) {
            // The K went to something else (a reading with the instrument's switch took it as
            // its abort): it is asked again.
            sendKey(child, 'k');
            break;
        }
        // Reaching the reading prompt means the instrument is calibrated; the first time, it also
        // creates the device. A calibration job ends here successfully, and a reading job still
        // open ends without a result.
        becomeReady(true);
        setCalibrated(true);
        if (calibrating)
            endJob(kKVDeviceErrorNone); // done without anything for the user to do
        else if (reading)
            endJob(kKVDeviceErrorMeasureAgain, "spotread gave no reading");
        m_calibrationShown = false;
        break;
    case SpotreadEvent::CalibrationPrompt:
    case SpotreadEvent::CalibrationByClick:
        // Reaching a calibration prompt first creates the device as uncalibrated.
        becomeReady(false);
        if (reading)
            endJob(kKVDeviceErrorNotCalibrated, "the instrument needs calibrating");
        if (!calibrating) // spotread asks for a calibration of its own accord
            setCalibrated(false);
        m_calibrationShown = true;
        m_prompt = event.kind;
        m_atPrompt = true;
        // The k sent at the reading prompt has led here. At a key prompt the space goes now, with
        // a fresh answer deadline. In click mode the user's click decides, with no deadline and no
        // key owed.
        if (m_job == Job::CalibratePrompt) {
            m_job = Job::Calibrate;
            if (event.kind == SpotreadEvent::CalibrationPrompt) {
                sendKey(child, ' ');
                m_deadline = Clock::now() + seconds(m_limits.answerSeconds);
            } else {
                m_atPrompt = false; // the user clicks the instrument on its white reference
                m_hasDeadline = false;
            }
        }
        break;
    case SpotreadEvent::CalibrationRetryPrompt:
        // A failed calibration ends the job with NotOnPlate; the next calibrate command answers
        // this prompt with a space.
        becomeReady(false);
        setCalibrated(false);
        if (calibrating)
            endJob(kKVDeviceErrorNotOnPlate, "the calibration failed");
        m_prompt = event.kind;
        m_atPrompt = true;
        break;
    case SpotreadEvent::RetryPrompt:
        if (reading)
            endJob(kKVDeviceErrorMeasureAgain, "the reading failed");
        // While stopping, q gives up instead of retrying.
        sendKey(child, m_stop ? 'q' : ' '); // a key goes back to the reading prompt
        break;
    case SpotreadEvent::SavedReadingsPrompt:
        sendKey(child, 'N'); // readings kept in the instrument are not ours to take
        break;
    case SpotreadEvent::CalibrationComplete:
    case SpotreadEvent::CalibrationFailed: {
        const bool done = event.kind == SpotreadEvent::CalibrationComplete;
        // Without a job, the calibration came from a click on the instrument and is reported as a
        // hardware command.
        const int code = done ? kKVDeviceErrorNone : kKVDeviceErrorNotOnPlate;
        setCalibrated(done);
        if (calibrating)
            endJob(code, event.text);
        else // the instrument was clicked on its white reference
            answerByInstrument(false, code, event.text, nullptr);
        m_calibrationShown = false;
        break;
    }
    case SpotreadEvent::Reading:
    case SpotreadEvent::NeedsCalibration:
    case SpotreadEvent::Misread:
    case SpotreadEvent::CommunicationFailed: {
        const SpotReading* taken = event.kind == SpotreadEvent::Reading ? &event.reading : nullptr;
        // A reading with no problem gives None and one with a problem gives MeasureAgain.
        // NeedsCalibration gives NotCalibrated, CommunicationFailed gives Hardware, and Misread
        // keeps MeasureAgain.
        int code = kKVDeviceErrorMeasureAgain;
        std::string why = event.text;
        if (taken) {
            code = taken->problem.empty() ? kKVDeviceErrorNone : kKVDeviceErrorMeasureAgain;
            why = taken->problem;
        } else if (event.kind == SpotreadEvent::NeedsCalibration) {
            code = kKVDeviceErrorNotCalibrated;
        } else if (event.kind == SpotreadEvent::CommunicationFailed) {
            code = kKVDeviceErrorHardware;
        }
        // With no reading job, the reading came from the instrument's switch; answerByInstrument
        // does nothing before the device exists.
        if (reading)
            endJob(code, why, taken);
        else // a reading with the instrument's switch
            answerByInstrument(true, code, why, taken);
        if (event.kind == SpotreadEvent::NeedsCalibration)
            setCalibrated(false);
        break;
    }
    case SpotreadEvent::NoInstrument:
    case SpotreadEvent::NoReflectiveSpots:
    case SpotreadEvent::Fatal:
        // Only the first reason is kept. It takes effect when finish runs after the program has
        // ended.
        if (m_error == kKVDeviceErrorNone) {
            m_error = event.kind == SpotreadEvent::NoInstrument      ? kKVDeviceErrorNoInstrument
                      : event.kind == SpotreadEvent::NoReflectiveSpots ? kKVDeviceErrorUnsupportedMode
                                                                       : kKVDeviceErrorNotConnected;
            m_endWhy = event.text;
        }
        break;
    case SpotreadEvent::Line:
        if (event.text == "Doing a calibration")
            m_calibrationShown = true;
        break;
    }
    // Checked after every event, because a reading can take the q as its abort and return to a
    // prompt.
    if (m_stop && m_atPrompt) // a quit that a reading took as its abort is asked again
        sendKey(child, 'q');
}

void SpotreadSession::onTimeout(ChildProcess& child)
{
    const Clock::time_point now = Clock::now();
    // Kill stage 1 sends SIGTERM and stage 2 sends SIGKILL, each moving on one stage 1 s apart;
    // stage 3 sends nothing more. Example: stop at t sends q, SIGTERM follows at t + 1.5 s and
    // SIGKILL at t + 2.5 s.
    if ((m_killStage == 1 || m_killStage == 2) && now >= m_killAt) {
        child.kill(m_killStage == 1 ? SIGTERM : SIGKILL);
        ++m_killStage;
        m_killAt = now + seconds(kTerminateGrace);
        return;
    }
    if (!m_hasDeadline || now < m_deadline)
        return;
    m_hasDeadline = false;
    // Before the first prompt the start limit applies, afterwards the answer limit.
    const bool starting = m_state == kKVSpotreadStarting;
    const double limit = starting ? m_limits.startSeconds : m_limits.answerSeconds;
    m_error = kKVDeviceErrorTimedOut;
    m_endWhy = starting ? "no instrument answered within " + secondsText(limit)
                        : "no answer within " + secondsText(limit);
    // The open job, if any, is answered TimedOut. SIGTERM goes at once and stage 2 makes SIGKILL
    // follow 1 s later.
    endJob(kKVDeviceErrorTimedOut);
    // What spotread waits for is unknown now: it is ended, and the device with it.
    child.kill(SIGTERM);
    m_killStage = 2;
    m_killAt = now + seconds(kTerminateGrace);
}

void SpotreadSession::finish(int exitStatus)
{
    // Runs once. After the state becomes Ended, submit refuses new commands.
    if (m_state == kKVSpotreadEnded)
        return;
    // An end nobody asked for and with no reason recorded becomes NotConnected with the exit
    // status. An end that was asked for drops NotConnected, but keeps other errors such as
    // TimedOut.
    if (!m_stop && m_error == kKVDeviceErrorNone) {
        m_error = kKVDeviceErrorNotConnected;
        m_endWhy = "spotread ended (exit status " + std::to_string(exitStatus) + ")";
    }
    if (m_stop && m_error == kKVDeviceErrorNotConnected)
        m_error = kKVDeviceErrorNone; // asked to end, it ended
    if (m_stop && m_error == kKVDeviceErrorNone)
        m_endWhy = "the instrument was detached";
    m_state = kKVSpotreadEnded;
    m_hasDeadline = false;
    if (m_error != kKVDeviceErrorNone)
        log(kKVLogLevelError, m_endWhy + "; spotread printed last: " + (m_lastWords.empty() ? "nothing" : m_lastWords));
    // The device leaves the centre first; then whatever waited for it fails.
    if (m_device && !m_silent) {
        KVDeviceObject* d = m_device;
        kvlib::retain(d);
        Library::instance().schedule(0, [d] {
            Library::instance().detachDevice(d);
            kvlib::release(d);
        });
    }
    // The job under way and every queued command fail NotConnected. Their responses are dropped
    // when the session is silent or no device was ever created.
    endJob(kKVDeviceErrorNotConnected);
    for (KVDeviceCommandObject* c : m_queue) {
        post(makeResponse(c, kKVDeviceErrorNotConnected));
        kvlib::release(c);
    }
    m_queue.clear();
}

// ---- The device -----------------------------------------------------------------------------------

std::string SpotreadSession::portText() const
{
    return "port " + std::to_string(m_port);
}

void SpotreadSession::log(int level, const std::string& what) const
{
    KVLogWithLevel(level, "spotread (%s): %s\n", portText().c_str(), what.c_str());
}

void SpotreadSession::becomeReady(bool calibrated)
{
    // Only the first prompt creates the device. Later prompts leave the state and the calibration
    // to setCalibrated.
    if (m_state != kKVSpotreadStarting)
        return;
    m_hasDeadline = false;
    m_state = kKVSpotreadReady;
    m_calibrated = calibrated;
    // Without a serial number the port text stands in, for example "port 3".
    const std::string serial = m_serial.empty() ? portText() : m_serial;
    auto* d = new KVDeviceObject(m_id, "spotread:/port" + std::to_string(m_port) + "/" + std::to_string(m_id),
                                 kKVDeviceIdentifierVireo3->chars, serial);
    d->submit = &submitCommand;
    {
        // The device's fields are set under the library's mutex, because the library's threads
        // read devices.
        Library::Lock lock(Library::instance().mutex);
        d->softwareMeasurement = true;
        d->calibrationStatus = calibrated ? 1 : 0;
        d->setModes({kKVDeviceModeSpotReflectance->chars});
        d->setMode(kKVDeviceModeSpotReflectance->chars);
        d->setAttribute(kKVDeviceVireoDeviceTypeKey->chars, kvlib::makeString(kKVDeviceVireoDeviceTypeSpotread->chars));
        if (!m_name.empty())
            d->setAttribute(kKVDeviceAttributeProductName->chars, kvlib::makeString(m_name));
        d->setAttribute(kKVDeviceAttributeIllumination->chars, kvlib::makeString(kKVDeviceIlluminationM0->chars));
        d->setAttribute(kKVDeviceLastLaunchErrorCode->chars, new KVNumberObject(0, 0.0, false));
    }
    // The session keeps the reference from new. The attach task holds a retain of its own until it
    // has run.
    m_device = d;
    if (!m_silent) {
        kvlib::retain(d);
        Library::instance().schedule(0, [d] {
            Library::instance().attachDevice(d);
            kvlib::release(d);
        });
    }
    log(kKVLogLevelInfo, (m_name.empty() ? std::string("an instrument") : m_name) + ", serial number " + serial
                             + (calibrated ? ", calibrated" : ", to be calibrated"));
}

void SpotreadSession::setCalibrated(bool calibrated)
{
    // A repeated value does nothing. Before the device exists only the flag changes, and
    // becomeReady later takes it over.
    if (calibrated == m_calibrated)
        return;
    m_calibrated = calibrated;
    if (!m_device)
        return;
    {
        Library::Lock lock(Library::instance().mutex);
        m_device->setCalibrationStatus(calibrated ? 1 : 0);
    }
    postChanges();
}

void SpotreadSession::beginJob(Job job, KVDeviceCommandObject* command, const char* beginName, bool timed)
{
    // The session owns command from here until endJob answers it. The begin response goes out at
    // once. timed sets the answer deadline that onTimeout enforces.
    m_job = job;
    m_current = command;
    m_state = kKVSpotreadBusy;
    post(makeResponse(command, kKVDeviceErrorNone, beginName));
    m_hasDeadline = timed;
    if (timed)
        m_deadline = Clock::now() + seconds(m_limits.answerSeconds);
}

void SpotreadSession::endJob(int code, const std::string& why, const SpotReading* reading)
{
    // Does nothing without an open job, so finish and onTimeout may call it in any case. Only Busy
    // goes back to Ready; Ended stays Ended.
    if (!m_current)
        return;
    answer(m_current, code, why, reading);
    m_current = nullptr;
    m_job = Job::None;
    m_hasDeadline = false;
    if (m_state == kKVSpotreadBusy)
        m_state = kKVSpotreadReady;
}

void SpotreadSession::answer(KVDeviceCommandObject* command, int code, const std::string& why, const SpotReading* reading)
{
    // A measurement is built only for a successful answer that has a reading.
    const KVMeasurementSetObject* set = reading && code == kKVDeviceErrorNone ? measurementOf(*reading) : nullptr;
    // With no reason of its own, the log quotes the session's end reason.
    if (code != kKVDeviceErrorNone)
        log(kKVLogLevelWarning, kvlib::text(command->name) + " failed (error " + std::to_string(code)
                                    + "): " + (why.empty() ? m_endWhy : why) + "; spotread printed last: " + m_lastWords);
    post(makeResponse(command, code, std::string(), set));
    kvlib::release(command);
}

void SpotreadSession::answerByInstrument(bool measure, int code, const std::string& why, const SpotReading* reading)
{
    if (!m_device)
        return;
    // Makes up a command the library never sent and posts its begin and its result, so that a
    // click or switch on the instrument shows up like a requested calibration or measurement.
    KVDeviceCommandObject* command =
        hardwareCommand(measure ? kKVDeviceCommandMeasure->chars : kKVDeviceCommandCalibrate->chars);
    post(makeResponse(command, kKVDeviceErrorNone,
                      measure ? kKVDeviceCommandBeginMeasure->chars : kKVDeviceCommandBeginCalibrate->chars));
    answer(command, code, why, reading);
}

KVDeviceCommandObject* SpotreadSession::hardwareCommand(const char* name) const
{
    // Marked with the hardware source and given a fresh receipt. It needs m_device for its path.
    auto* c = new KVDeviceCommandObject;
    c->name = kvlib::makeString(name);
    c->setArgument(kKVDeviceCommandArgSource->chars, kKVDeviceCommandArgHardware->chars);
    kvlib::retain(m_device->path);
    c->devicePath = m_device->path;
    c->receipt = new KVReceiptObject(Library::instance().newReceiptIdentifier());
    return c;
}

void SpotreadSession::answerAtOnce(KVDeviceCommandObject* command)
{
    const std::string name = kvlib::text(command->name);
    int code = kKVDeviceErrorNone;
    {
        Library::Lock lock(Library::instance().mutex);
        KVDeviceObject& d = *m_device;
        const KVStringObject* key = command->argument(kKVDeviceCommandArgKey->chars);
        const KVStringObject* value = command->argument(kKVDeviceCommandArgValue->chars);
        // Only spot reflectance is a valid mode: a missing mode is BadArgument and any other is
        // UnsupportedMode.
        if (name == kKVDeviceCommandSetMode->chars) {
            const KVStringObject* mode = command->argument(kKVDeviceCommandArgMode->chars);
            code = !mode ? kKVDeviceErrorBadArgument
                         : mode->is(kKVDeviceModeSpotReflectance->chars) ? kKVDeviceErrorNone : kKVDeviceErrorUnsupportedMode;
        } else if (name == kKVDeviceCommandSetAttribute->chars) {
            // A reset key is accepted with nothing done.
            if (!key || !value || key->length == 0)
                code = kKVDeviceErrorBadArgument;
            else if (!key->is(kKVDeviceAttributeReset->chars))
                d.setAttribute(key->text(), kvlib::makeString(value->text()));
        } else if (name == kKVDeviceCommandSetAttributes->chars) {
            // Every argument except the source is stored as an attribute.
            for (const auto& a : command->arguments)
                if (!a.first->is(kKVDeviceCommandArgSource->chars))
                    d.setAttribute(a.first->text(), kvlib::makeString(a.second->text()));
        } else if (name == kKVDeviceCommandEnable->chars || name == kKVDeviceCommandDisable->chars) {
            d.setState(d.connected, d.available, name == kKVDeviceCommandEnable->chars);
        } else if (name != kKVDeviceCommandClearCalibration->chars && name != kKVDeviceCommandCancelMeasure->chars) {
            // spotread decides itself when the instrument needs calibrating, and a reading under
            // way runs to its end.
            code = kKVDeviceErrorUnknownCommand;
        }
    }
    // Changed attributes are flushed before the response, so a client sees them by the time its
    // command is answered.
    postChanges();
    post(makeResponse(command, code));
    kvlib::release(command);
}

void SpotreadSession::post(const KVDeviceCommandResponseObject* response)
{
    // When silent or before the device exists, the response is dropped, but its reference is still
    // released.
    if (m_silent || !m_device) {
        kvlib::release(response);
        return;
    }
    KVDeviceObject* d = m_device;
    kvlib::retain(d);
    // Delivered later on the library's side; the device stays retained until the task has run.
    Library::instance().schedule(0, [d, response] {
        kvlib::deliver(d, response);
        kvlib::release(d);
    });
}

void SpotreadSession::postChanges()
{
    // Same rule as post: nothing is flushed while silent or without a device.
    if (m_silent || !m_device)
        return;
    KVDeviceObject* d = m_device;
    kvlib::retain(d);
    Library::instance().schedule(0, [d] {
        kvlib::flushChanges(d);
        kvlib::release(d);
    });
}

} // namespace kvspot
