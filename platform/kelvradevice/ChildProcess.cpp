/*
 * Starts a program with posix_spawnp, connecting its standard input to one pipe and its standard
 * output and error to a second, and keeps the parent's ends in m_input and m_output. After a
 * successful start, callers write to the input, poll outputFd for output and call reap until it
 * returns true. Reaping records the status once and closes the input. The destructor closes both
 * pipe ends and, for a child not yet reaped, kills it and waits for it, so no zombie is left
 * behind.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvspot {

namespace {

// Closes only an open descriptor but always resets it to -1, so a second call, or a call on a
// descriptor never opened, does nothing.
void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Owns what posix_spawn needs for the length of one start.
struct SpawnSetup
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    // The destructor runs on every return path of start, including the failures that follow this
    // construction.
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

ChildProcess::~ChildProcess()
{
    closeFd(m_input);
    closeFd(m_output);
    if (m_pid > 0 && !m_reaped) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        // After SIGKILL the blocking wait ends soon; it is retried only when a signal interrupts
        // it.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, std::string& error)
{
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    // O_CLOEXEC keeps all four ends out of any program started later; the child gets its copies
    // through the dup2 actions, which leave the flag off the new descriptors.
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        closeFd(input[0]);
        closeFd(input[1]);
        return false;
    }
    SpawnSetup setup;
    posix_spawn_file_actions_adddup2(&setup.actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, output[1], STDOUT_FILENO);
    // Standard output and standard error share one pipe, so the reader sees both as a single
    // stream.
    posix_spawn_file_actions_adddup2(&setup.actions, output[1], STDERR_FILENO);
    // The child starts with no signal blocked and every signal at its default, whatever the
    // starting thread had, and in a group of its own.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    // Group 0 makes the child's process group id equal to its own pid.
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    // The child gets only these entries; an empty list gives it no variables at all.
    envp.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawnp returns an error number instead of setting errno, hence strerror(result).
    const int result = ::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data());
    ::close(input[0]);
    ::close(output[1]);
    // The child's ends are closed in the parent whether or not the spawn succeeded; otherwise
    // reads would never see end of file after the child exits.
    if (result != 0) {
        error = std::strerror(result);
        ::close(input[1]);
        ::close(output[0]);
        return false;
    }
    m_pid = pid;
    m_input = input[1];
    m_output = output[0];
    ::fcntl(m_output, F_SETFL, ::fcntl(m_output, F_GETFL) | O_NONBLOCK);
    return true;
}

void ChildProcess::closeOutput()
{
    closeFd(m_output);
}

bool ChildProcess::write(const std::string& bytes)
{
    size_t done = 0;
    // A zero-byte write or EINTR is retried; a write after reap, when m_input is -1, returns false
    // unless bytes is empty.
    while (m_input >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_input, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno != EINTR)
            return false;
    }
    return done == bytes.size();
}

void ChildProcess::kill(int signal)
{
    if (m_pid > 0 && !m_reaped)
        ::kill(m_pid, signal);
}

bool ChildProcess::reap(int& status)
{
    if (m_pid <= 0)
        return false;
    if (!m_reaped) {
        int raw = 0;
        const pid_t done = ::waitpid(m_pid, &raw, WNOHANG);
        if (done != m_pid)
            return false;
        m_reaped = true;
        // Exit code 3 gives 3; death by signal 9 gives 137.
        m_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
        closeFd(m_input);
    }
    status = m_status;
    return true;
}

} // namespace kvspot
