// The numbered message catalog and the one way failures are reported.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tessel {

// A report as the error dialog shows it.
struct ErrorReport {
    int code = 0;               // as reported (message number * 10 + one digit)
    int messageNo = 0;          // code / 10
    int addedInstructCode = 0;  // code % 10
    std::string extra;          // extra text as passed
    std::string caption;        // "Help On This Item" or "Error Dialog"
    std::string message;        // catalog text (+ extra for the messages that take it)
    bool beep = true;
    // A button offered besides "Ok" (for example "Recover"), or empty. A
    // reporter that shows it sets *chosen when the user presses it.
    std::string choice;
    std::shared_ptr<bool> chosen;
};

// Composes the report for a code: caption, message (or the fallback), beep.
ErrorReport ComposeReport(int code, const std::string& extra = "");

// The numbers of the catalog's messages, in increasing order (each once):
// the help has a section on each.
std::vector<int> CatalogMessageNumbers();

using ErrorReporter = std::function<void(const ErrorReport&)>;

// Installs the program's reporter, the one ReportError hands a report to when
// the thread that reports has no ScopedErrorReporter of its own, and returns
// the one installed before. An empty reporter restores the default, which
// writes "error CODE: MESSAGE" to standard error. Meant for start-up (the
// window's dialog, the CLI's standard error) and for tests.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// Takes the reports made on this thread for the length of a scope, also when
// it ends by an exception; a scope inside it takes them from it until it ends.
// This is how a caller receives the reports of the work it asked for (a
// settle, a review, one return of a check) while other threads do other work
// and report to their own callers.
class ScopedErrorReporter {
public:
    explicit ScopedErrorReporter(ErrorReporter reporter);
    ~ScopedErrorReporter();
    ScopedErrorReporter(const ScopedErrorReporter&) = delete;
    ScopedErrorReporter& operator=(const ScopedErrorReporter&) = delete;

private:
    ErrorReporter reporter_;
    ScopedErrorReporter* outer_;
    friend struct ReporterAccess;
};

// A report quotes at most this much of its extra text (an entry can be
// megabytes long); ShortenedExtra cuts a longer one and ends it with "...".
inline constexpr size_t kReportExtraMaxBytes = 300;
std::string ShortenedExtra(const std::string& extra);

void ReportError(int code, const std::string& extra = "");

// Reports like ReportError and offers `choice` as a second button; true when
// the user chose it. A reporter that shows no buttons (standard error) never
// chooses.
bool ReportErrorWithChoice(int code, const std::string& extra, const std::string& choice);

}  // namespace tessel
