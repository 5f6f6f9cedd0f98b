#pragma once
// Inside the device library: one instrument behind a spotread program (KelvraDeviceSpotread.h
// says what it promises). A thread of its own starts the program, reads what it prints, answers
// its prompts with keys and keeps the time limits; the device it presents takes commands from any
// thread, and everything the centre's observers hear goes out through the library's worker.

#include "ChildProcess.h"
#include "KelvraDeviceSpotread.h"
#include "KVLibrary.h"
#include "SpotreadOutput.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvspot {

struct Limits
{
    double startSeconds = 30.0;
    double answerSeconds = 20.0;
};

class SpotreadSession
{
public:
    // `environment` is the program's whole environment ("NAME=value").
    SpotreadSession(int id, std::string program, int port, Limits limits, std::vector<std::string> environment);
    ~SpotreadSession();
    SpotreadSession(const SpotreadSession&) = delete;
    SpotreadSession& operator=(const SpotreadSession&) = delete;

    // Starts the session's thread, which starts the program.
    void start();
    // A command sent to the device (a copy the session owns from now on).
    void submit(KVDeviceCommandObject* command);
    // A reading as the instrument's switch takes it; false unless the instrument is ready.
    bool pressButton();
    // Asks the program to end (and ends it when it does not). A silent end tells nobody: for the
    // end of the process, when nobody is left to listen.
    void stop(bool silently);
    // The session's thread has ended (the program has ended and everything about it was said).
    bool finished() const { return m_finished; }
    void join();
    KVSpotreadInfo info() const;

private:
    using Clock = std::chrono::steady_clock;
    // What is under way with the program.
    enum class Job {
        None,
        Calibrate,        // a key started the calibration (or the user clicks the instrument)
        CalibratePrompt,  // asked for a calibration; its prompt has to be answered first
        Read,             // a key started a reading for a Measure command
        ButtonRead        // a key started a reading as the instrument's switch would
    };

    void run();
    void loop(ChildProcess& child);
    // With the lock held, on the session's thread.
    void serve(ChildProcess& child);
    void handle(const SpotreadEvent& event, ChildProcess& child);
    void onTimeout(ChildProcess& child);
    void finish(int exitStatus);
    void sendKey(ChildProcess& child, char key);
    void becomeReady(bool calibrated);
    void setCalibrated(bool calibrated);
    void beginJob(Job job, KVDeviceCommandObject* command, const char* beginName, bool timed);
    // Answers the job's command with `code` (the reading's measurement with it, when there is one).
    void endJob(int code, const std::string& why = std::string(), const SpotReading* reading = nullptr);
    // Answers `command` (and gives its count back); a failure goes to the log with `why`.
    void answer(KVDeviceCommandObject* command, int code, const std::string& why, const SpotReading* reading);
    // A reading or calibration the instrument took by itself (its switch, a click on its white
    // reference) answers as started by the hardware, whatever job is under way.
    void answerByInstrument(bool measure, int code, const std::string& why, const SpotReading* reading);
    // Responses and device events, in order, through the library's worker.
    void post(const KVDeviceCommandResponseObject* response);
    void postChanges();
    void answerAtOnce(KVDeviceCommandObject* command);
    KVDeviceCommandObject* hardwareCommand(const char* name) const;
    void log(int level, const std::string& what) const;
    std::string portText() const;

    const int m_id;
    const std::string m_program;
    const int m_port;
    const Limits m_limits;
    const std::vector<std::string> m_environment;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_finished{false};

    mutable std::mutex m_mutex; // guards everything below
    int m_state = kKVSpotreadStarting;
    int m_error = kKVDeviceErrorNone;
    std::string m_endWhy;
    std::string m_name, m_serial, m_lastWords;
    bool m_calibrated = false;
    KVDeviceObject* m_device = nullptr; // counted, once the instrument answered
    std::deque<KVDeviceCommandObject*> m_queue; // owned, waiting their turn
    KVDeviceCommandObject* m_current = nullptr; // owned, the command of the job under way
    Job m_job = Job::None;
    SpotreadEvent::Kind m_prompt = SpotreadEvent::Line; // the prompt waiting for a key
    bool m_atPrompt = false;
    bool m_calibrationShown = false; // spotread has begun the calibration the job asked for
    bool m_button = false;
    bool m_stop = false, m_silent = false, m_quitSent = false;
    bool m_hasDeadline = false;
    Clock::time_point m_deadline;
    int m_killStage = 0; // 1 asked to quit, 2 terminated, 3 killed
    Clock::time_point m_killAt;
};

// Takes a command sent to a device of a spotread instrument (the device's submit hook).
void submitCommand(const KVDeviceObject* device, KVDeviceCommandObject* command);

} // namespace kvspot
