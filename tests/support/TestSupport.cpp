/*
 * Helpers for test programs: recording error reports, switching on the failure hooks of answer
 * construction and atomic writes, whole-file reads and writes, and running a child program through
 * posix_spawn. ReportRecorder installs its own reporter when made and puts back the one it
 * replaced when destroyed, so nested recorders must end in reverse order. The fill functions build
 * sample returns with ReturnBuilder. CorrectPreparerReturnByHand writes on top of what
 * FillPreparerReturn left in the same store.
 */
#include "ReturnBuilder.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "TempDir.h"
#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "files/SafeFile.h"

// Passed to posix_spawn so the child inherits the test's environment.
extern char** environ;

namespace tessel::test {

ReportRecorder::ReportRecorder() {
    // The lambda captures this, so the recorder must not move while installed; copying is deleted
    // in the header.
    previous_ = SetErrorReporter([this](const ErrorReport& r) {
        reports_.push_back(r);
        // A report offering a choice carries a pointer to its answer, and setting it true stands
        // for taking the choice. Without takeChoice the answer is left as it was.
        if (takeChoice && r.chosen) *r.chosen = true;
    });
}

ReportRecorder::~ReportRecorder() {
    // Restores whatever reporter was active before, including one installed by an enclosing
    // recorder.
    SetErrorReporter(previous_);
}

std::vector<int> ReportRecorder::codes() const {
    std::vector<int> out;
    for (const auto& r : reports_) out.push_back(r.code);
    return out;
}

void SetAnswerAllocationFailureForTesting(int nth) {
    detail::FailPageListAt = nth;
    // Zeroing the count makes nth count from this call on.
    detail::PageListsMade = 0;
}

void SetAtomicWriteFailureForTesting(bool fail) {
    detail::FailAtomicWrites = fail;
}

void SetNamedTemporaryFilesForTesting(bool named) {
    detail::NamedTemporaryFiles = named;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    // When the file cannot be opened, nothing is streamed and the result is empty.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed flush at close count as a failed write.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

long long DeadProcessId() {
    const pid_t child = ::fork();
    // The child exits at once and is reaped below, so the number names no running process, unless
    // the system reuses it.
    if (child == 0) ::_exit(0);
    if (child < 0) throw std::runtime_error("no process could be started");
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& outputFile) {
    // Output goes to files rather than pipes, so a program that writes much
    // on both streams cannot block on a full pipe.
    TempDir dir("tessel-run-");
    // A caller-given output file is not read back and is not inside the TempDir, so it outlives
    // this call.
    const std::string outFile = outputFile.empty() ? (dir.path() / "stdout").string() : outputFile;
    const std::string errFile = (dir.path() / "stderr").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input comes from /dev/null, so a program reading input sees end of file at once.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // posix_spawn takes non-const char pointers; argv owns the strings and outlives the call.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);

    pid_t pid = 0;
    // program is taken as a path with no PATH search, since posix_spawn is used rather than
    // posix_spawnp.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    RunResult result;
    // On a failed start, status stays -1, out stays empty and err holds the message.
    if (spawned != 0) {
        result.err = "cannot start " + program;
        return result;
    }
    int status = 0;
    // Retries when a signal interrupts the wait, so status comes from the ended child.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal reports -1, the same as the default.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (outputFile.empty()) result.out = ReadBytes(outFile);
    result.err = ReadBytes(errFile);
    return result;
}

void FillCompleteReturn(TAnswer& s) {
    ReturnBuilder()
        .donor("John A.", "Doe", "123-45-6789")
        .address("1 Main St.", "Springfield, IL 62701")
        .answeredNo()
        .gift(Part1, Donor, "Jane Doe, daughter, cash", 20000, "3/1/2019")
        .fill(s);
}

void FillPreparerReturn(TAnswer& s) {
    namespace P1 = lines::Page1;
    ReturnBuilder()
        .donor("Ann", "Lee", "123-45-6789")
        .address("12 Birch Rd.", "Springfield, IL 62704")
        .answeredNo()
        .consent("Bo Lee", "987-65-4321")
        .set(P1::Line15Yes, "X")
        .set(P1::Line17Yes, "X")
        .set(P1::Line18ConsentDate, "3/2/2020")
        .gift(Part1, Donor, "Carol Lee, 4 Oak St., Springfield, IL 62704; daughter; cash", 70000, "1/15/2019")
        .split()
        .gift(Part1, Donor, "David Lee, 9 Elm St., Peoria, IL 61602; son; cash", 70000, "1/15/2019")
        .split()
        .item("2")
        .gift(Part1, Donor, "Springfield Food Bank, Springfield, IL; none; cash", 40000, "3/1/2019")
        .split()
        .item("3")
        .gift(Part2, Donor, "Emma Lee, 4 Oak St., Springfield, IL 62704; granddaughter; cash", 30000, "5/1/2019")
        .split()
        .gift(Part2, Donor, "Owen Lee, 9 Elm St., Peoria, IL 61602; grandson; cash", 30000, "5/1/2019")
        .split()
        .item("2")
        .gift(Part3, Donor,
              "Lee Family Trust, EIN 36-5556667; trust for children and grandchildren, no withdrawal powers; cash",
              500000, "2/1/2019")
        .split()
        .set(lines::Page3::Part4Line7Items, "3")
        .set(lines::Page3::Part4Line7, "20,000")
        .fill(s);
    // A return she would sign discloses the trust's terms as well as its EIN.
    WriteAttachments(s, {{AttachmentKind::Trust, "Lee Family Trust", {{3, false, "1"}},
                          "Terms: income and principal for the donor's children and grandchildren at the "
                          "trustee's discretion; no beneficiary may withdraw."}});
}

void CorrectPreparerReturnByHand(TAnswer& s) {
    s.SetText(3, 0, 79, "75,000");
    // Only this line is marked as overridden; the other corrections below are plain answers.
    s.SetOvRide(3, 0, 79, true);
    s.SetText(3, 0, 86, "5,000");
    s.SetText(4, 0, 2, "15,000");
    s.SetText(4, 0, 6, "15,000");
    s.SetText(5, 0, 54, "250,000");
}

}  // namespace tessel::test
