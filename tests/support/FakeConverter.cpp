/*
 * Writes a shell script that stands in for the converter and then gives tests ways to watch the
 * processes it leaves behind. After WriteFakeConverter writes the script, a test runs it, calls
 * FakeConverterProcesses to collect the three process ids from the files the script writes, and
 * calls ProcessesEnd to wait until they have gone. Each id file is first written under a .tmp name
 * and then renamed, so a reader never sees a half-written number.
 */
#include "FakeConverter.h"

#include <signal.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

namespace tessel::test {

namespace fs = std::filesystem;

void WriteFakeConverter(const fs::path& script, const fs::path& pids, FakeConverterEnd end) {
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    // The empty TERM trap set in each inner shell carries through exec to sleep, so both sleepers
    // ignore SIGTERM. setsid takes the second one out of the script's group and session. The
    // script's own id is written after both sleepers' ids.
    out << "#!/bin/sh\n"
           "pids='" << pids.string() << "'\n"
           "sh -c 'trap \"\" TERM; exec sleep 300' &\n"
           "echo $! > \"$pids/in-group.tmp\" && mv \"$pids/in-group.tmp\" \"$pids/in-group\"\n"
           "setsid sh -c 'trap \"\" TERM; exec sleep 300' &\n"
           "echo $! > \"$pids/own-session.tmp\" && mv \"$pids/own-session.tmp\" \"$pids/own-session\"\n"
           "echo \"$TMPDIR\" > \"$pids/tmpdir\"\n"
           // LibreOffice keeps temporary files of its own (lu*.tmp) where TMPDIR says.
           "case \"$TMPDIR\" in *tessel19-pdf-*) mkdir -p \"$TMPDIR/lu1.tmp\" && "
           "echo 'SSN 123-45-6789' > \"$TMPDIR/lu1.tmp/document\";; esac\n"
           "echo $$ > \"$pids/converter.tmp\" && mv \"$pids/converter.tmp\" \"$pids/converter\"\n";
    switch (end) {
        case FakeConverterEnd::Hang:
            out << "trap '' TERM\nwhile :; do sleep 1; done\n";
            break;
        case FakeConverterEnd::Convert:
            // Takes the value after --outdir and the last argument, and drops that argument's
            // final extension: with --outdir /o and in/letter.docx, it writes /o/letter.pdf. The
            // shell's printf turns %% into one %.
            out << "outdir=; last=\n"
                   "while [ $# -gt 0 ]; do\n"
                   "  case \"$1\" in --outdir) outdir=\"$2\"; shift;; esac\n"
                   "  last=\"$1\"; shift\n"
                   "done\n"
                   "name=$(basename \"$last\"); name=\"${name%.*}\"\n"
                   "printf '%%PDF-1.4 fake\\n' > \"$outdir/$name.pdf\"\n"
                   "exit 0\n";
            break;
        case FakeConverterEnd::Fail:
            out << "echo 'Error: source file could not be loaded'\nexit 3\n";
            break;
    }
    out.close();
    // The script must be executable to run through its #! line. The result is mode 0755.
    fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

std::vector<pid_t> FakeConverterProcesses(const fs::path& pids, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const char* names[] = {"converter", "in-group", "own-session"};
    for (;;) {
        std::vector<pid_t> found;
        for (const char* name : names) {
            std::ifstream in(pids / name);
            long pid = 0;
            // Only a positive number counts; a missing or empty file leaves that name out until a
            // later poll.
            if (in >> pid && pid > 0) found.push_back(static_cast<pid_t>(pid));
        }
        if (found.size() == 3) return found;
        // The deadline is checked only after a read, so even a zero timeout gets one attempt. Ids
        // come back in the order converter, in-group, own-session.
        if (std::chrono::steady_clock::now() > deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool ProcessRuns(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // With no readable stat file, signal 0 only tests whether the id can be signalled.
    if (!std::getline(stat, line)) return ::kill(pid, 0) == 0;
    // "PID (NAME) STATE ...": the state follows the last parenthesis.
    const size_t close = line.rfind(')');
    // rfind skips any ')' inside the name. In "1234 (sleep) S 1 ...", the 'S' sits two characters
    // after the last ')'. A line too short to hold a state counts as running.
    if (close == std::string::npos || close + 2 >= line.size()) return true;
    const char state = line[close + 2];
    return state != 'Z' && state != 'X';
}

bool ProcessesEnd(const std::vector<pid_t>& pids, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        bool any = false;
        // One running process is enough to keep polling every 20 ms.
        for (pid_t p : pids) any = any || ProcessRuns(p);
        if (!any) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace tessel::test
