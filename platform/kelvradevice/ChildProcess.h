#pragma once
// Inside the device library: a program started as a child process, for the instruments that a
// program of their own drives. The arguments go to the program as a list (no shell ever reads
// them); its standard input is a pipe we write, its standard output and error one pipe we read.
// Used by one thread at a time; the thread that writes should block SIGPIPE, so that a child
// that went away makes the write fail instead of ending our process.

#include <string>
#include <sys/types.h>
#include <vector>

namespace kvspot {

class ChildProcess
{
public:
    ChildProcess() = default;
    // Kills a child that still runs and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` (a path, or a name looked up in PATH) with `arguments` (without the
    // program's own name) and exactly `environment` ("NAME=value" entries), in a process group
    // of its own. False, with the system's reason in `error`, when it cannot be started.
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, std::string& error);
    // The read end of the child's output, non-blocking; -1 before a start and after closeOutput.
    int outputFd() const { return m_output; }
    void closeOutput();
    // Writes all of `bytes` to the child's input; false when the child does not take them.
    bool write(const std::string& bytes);
    // Sends `signal` to the child while it has not been reaped.
    void kill(int signal);
    // Reaps the child if it has ended: true, with its exit status (or 128 + the signal that
    // ended it) in `status`. True at once when it was reaped before.
    bool reap(int& status);

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_reaped = false;
    int m_status = 0;
};

} // namespace kvspot
