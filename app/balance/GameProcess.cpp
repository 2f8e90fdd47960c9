/*
 * Starts a program through posix_spawn with its output sent to files, then polls it until it ends
 * or its time is up. RunProcess looks after the child from start to end: at the deadline it asks
 * it to stop, and 10 s later it kills it. What happened is gathered in a ProcessEnd, whose
 * Describe() turns it into a phrase for the report.
 */
#include "app/balance/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace rb::balance {

namespace {

// How often a waiting runner looks at its child, and how long a stopped game may take to save
// and leave before it is killed.
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr std::chrono::seconds kGraceAfterStop{10};

// posix_spawn's file actions, released however the start goes.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&_actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&_actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &_actions; }

private:
    posix_spawn_file_actions_t _actions;
};

}  // namespace

// The order of the tests matters: a game stopped at the deadline may carry a signal too, and must
// read as timed out, not as crashed.
std::string ProcessEnd::Describe(std::chrono::seconds timeout) const {
    if (!started) return "could not start: " + error;
    if (timedOut) return "timed out after " + std::to_string(timeout.count()) + " s";
    if (signal != 0) return "crashed (signal " + std::to_string(signal) + ", " + strsignal(signal) + ")";
    return "exit " + std::to_string(exitCode);
}

ProcessEnd RunProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& outFile, const std::filesystem::path& errFile,
                      std::chrono::seconds timeout) {
    ProcessEnd end;
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    const std::string programText = program.string();
    std::vector<std::string> words{programText};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must stay unchanged until the spawn is done.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno.
    if (const int failed = posix_spawn(&pid, programText.c_str(), actions.get(), nullptr, argv.data(), environ)) {
        end.error = programText + ": " + std::strerror(failed);
        return end;
    }
    end.started = true;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    Clock::time_point killAt{};
    int status = 0;
    for (;;) {
        // With WNOHANG, waitpid returns 0 at once while the child still runs, so the loop can go
        // on to check the clock.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            end.error = std::string("waitpid: ") + std::strerror(errno);
            return end;
        }
        const Clock::time_point now = Clock::now();
        // With a timeout of 300 s, SIGTERM goes out at about 300 s and SIGKILL at about 310 s.
        // timedOut stays set even if the game then exits with 0, so exitedCleanly() is false.
        if (!end.timedOut && now >= deadline) {
            end.timedOut = true;
            kill(pid, SIGTERM);
            killAt = now + kGraceAfterStop;
        } else if (end.timedOut && now >= killAt) {
            kill(pid, SIGKILL);
            killAt = now + kGraceAfterStop;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

}  // namespace rb::balance
