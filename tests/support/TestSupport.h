// What the test programs share: the report recorder, reading and writing
// files, and running a program without a shell. Temporary folders are in
// TempDir.h.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "errors/ErrorReport.h"

namespace tessel::test {

// Records every report made while it lives and restores the reporter after.
class ReportRecorder {
public:
    ReportRecorder();
    ~ReportRecorder();
    ReportRecorder(const ReportRecorder&) = delete;
    ReportRecorder& operator=(const ReportRecorder&) = delete;

    const std::vector<ErrorReport>& reports() const { return reports_; }
    std::vector<int> codes() const;
    void clear() { reports_.clear(); }

    // When set, a report that offers a choice (ReportErrorWithChoice) is
    // answered with it, as a user pressing that button.
    bool takeChoice = false;

private:
    std::vector<ErrorReport> reports_;
    ErrorReporter previous_;
};

// Fills a return with nothing wrong in it for the review: the donor
// identified, lines 11a, 12 and 19 No, one gift on Schedule A, Part 1.
void FillCompleteReturn(TAnswer& s);

// A couple's return as a preparer enters it from scratch: every gift split,
// to two children (70,000 each), a food bank (40,000, deducted in full on
// line 7), two grandchildren (direct skips, 30,000 each) and a 500,000 trust
// for children and grandchildren with "no withdrawal powers"; Schedule D
// column C empty and no GST exemption allocated.
void FillPreparerReturn(TAnswer& s);
// What the preparer corrects by hand on that return: line 2 overridden as
// 75,000 (no exclusion for the trust), line 7 net of the food bank's
// exclusion (5,000), column C of each direct skip 15,000, and the automatic
// allocation of 250,000 to the trust on Schedule D, Part 2, line 5.
void CorrectPreparerReturnByHand(TAnswer& s);

// Makes the n-th page-list allocation inside TAnswer construction fail
// (0 = never).
void SetAnswerAllocationFailureForTesting(int nth);

// The next atomic writes fail half-way through, as on a full disk.
void SetAtomicWriteFailureForTesting(bool fail);
// The atomic writes use a named temporary file, as on a file system without
// unnamed ones.
void SetNamedTemporaryFilesForTesting(bool named);

// The whole file as bytes; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);
// Writes the bytes as the whole file (creating or truncating it); throws
// std::runtime_error when the file cannot be written.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// The number of a process that has ended (a child started and waited for):
// what a lock left by a program that no longer runs names.
long long DeadProcessId();

// What a program run left: its exit status (-1 when it did not exit
// normally) and everything it wrote on standard output and standard error.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args` as its argument vector (no shell, so nothing
// needs quoting), standard input empty, and waits for it. Standard output
// goes to `outputFile` when one is given (such as /dev/full; `out` is then
// empty).
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& outputFile = {});

}  // namespace tessel::test
