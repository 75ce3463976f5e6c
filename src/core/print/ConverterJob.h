// A conversion job whose processes and files do not outlive it. LibreOffice
// starts a chain of processes (soffice, oosplash, soffice.bin) that re-parent
// themselves, and it goes on writing the return's PDF into its run folder
// after the program that asked for it is gone. A job forks a small watchdog
// first; the converter runs below the watchdog, in a process group of its
// own, and the watchdog holds a pipe from the program. When the job ends, is
// given up, or the program dies in any way (kill -9 included), the pipe
// closes and the watchdog ends every process of the converter, then removes
// the job's folders with the documents in them.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessel {

class ConverterJob {
public:
    // Forks the watchdog. ok() tells whether that worked.
    ConverterJob();
    // Ends the job (end()).
    ~ConverterJob();
    ConverterJob(const ConverterJob&) = delete;
    ConverterJob& operator=(const ConverterJob&) = delete;

    bool ok() const { return watchdog_ > 0; }
    // Why the watchdog, or the last thing asked of it, failed.
    const std::string& error() const { return error_; }

    // A folder that the job removes with all it holds when it ends, however
    // it ends. False when the watchdog could not be told.
    bool removeAtEnd(const std::filesystem::path& folder);

    // Starts the program arguments[0] (a path; the PATH is not searched) with
    // its arguments, below the watchdog and in a process group of its own,
    // standard input empty and its output going to `log`, with this
    // program's environment but for the NAME=value entries of `environment`
    // (such as a TMPDIR inside a folder the job removes). One program a job.
    // False, with error() saying why, when it could not be started.
    bool start(const std::vector<std::string>& arguments, const std::filesystem::path& log,
               const std::vector<std::string>& environment = {});

    enum class Waited {
        Exited,    // the program ended; `status` is its exit status, or 128 + the signal that ended it
        TimedOut,  // it still runs after `timeout`
        Lost,      // the watchdog is gone (error() says so)
    };
    // Waits for the started program to end, at most `timeout`, running
    // `whileWaiting` every few hundredths of a second meanwhile. Processes the
    // program left behind (its children) still run until end().
    Waited wait(std::chrono::milliseconds timeout, const std::function<void()>& whileWaiting, int& status);

    // Ends the job: every process it started and their descendants are ended,
    // then the folders are removed; returns when that is done. Nothing is
    // started after it. Should the watchdog itself have been killed, the
    // program's process group is ended from here.
    void end();

    // The watchdog's process id (0 when there is none); for tests.
    pid_t watchdogId() const { return watchdog_; }

private:
    bool send(char kind, const std::string& payload);

    pid_t watchdog_ = 0;
    pid_t group_ = 0;  // the started program's process group
    int channel_ = -1;     // to the watchdog: what to remove, what to start; back: started, exited
    std::string pending_;  // a reply read in part
    std::string error_;
};

}  // namespace tessel
