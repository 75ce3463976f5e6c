// A stand-in for LibreOffice, for the tests of conversion jobs: a shell
// script that leaves processes behind that ignore SIGTERM, as soffice.bin
// outlives oosplash, and says where they are.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tessel::test {

enum class FakeConverterEnd {
    Hang,     // it sleeps until it is ended
    Convert,  // it writes OUTDIR/NAME.pdf as LibreOffice would, and exits 0
    Fail,     // it exits 3
};

// Writes the script as `script` (mode 0755). Run, it starts two processes
// that ignore SIGTERM and sleep for minutes: one in its own process group,
// one in a session of its own (gone from that group); it writes their process
// ids to the files `pids`/in-group and `pids`/own-session, its own to
// `pids`/converter and its TMPDIR to `pids`/tmpdir; where TMPDIR is in a
// conversion's run folder, it leaves a file there as LibreOffice does; then
// it ends as `end` says.
void WriteFakeConverter(const std::filesystem::path& script, const std::filesystem::path& pids,
                        FakeConverterEnd end);

// The process ids the fake converter wrote to `pids`, once all three are
// there (waiting at most `timeout`); empty when they did not come.
std::vector<pid_t> FakeConverterProcesses(const std::filesystem::path& pids,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Whether the process runs (a zombie counts as ended).
bool ProcessRuns(pid_t pid);

// Waits at most `timeout` until none of the processes runs; whether none does.
bool ProcessesEnd(const std::vector<pid_t>& pids, std::chrono::milliseconds timeout);

}  // namespace tessel::test
