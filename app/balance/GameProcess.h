#pragma once
// One run of the game as a child process with a deadline: its own command line, its stdout and
// stderr into files, and a stop (SIGTERM, which the game answers by ending the run normally, then
// SIGKILL) once the deadline has passed. The balance report starts many side by side.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace rb::balance {

struct ProcessEnd {
    bool started = false;   // false: the program could not be started at all
    bool timedOut = false;  // stopped at the deadline
    int exitCode = -1;      // when it exited by itself
    int signal = 0;         // when a signal ended it (a crash, or the stop at the deadline)
    std::string error;      // why it could not be started

    bool exitedCleanly() const { return started && !timedOut && signal == 0 && exitCode == 0; }
    // "exit 1", "crashed (signal 11)", "timed out after 300 s", for a report.
    std::string Describe(std::chrono::seconds timeout) const;
};

// Runs `program` with `arguments`, stdout to `outFile`, stderr to `errFile`; waits for it, at most
// `timeout` before it is stopped.
ProcessEnd RunProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& outFile, const std::filesystem::path& errFile,
                      std::chrono::seconds timeout);

}  // namespace rb::balance
