// Shared helpers of the core tests.
#pragma once

#include <string>
#include <vector>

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

}  // namespace tessel::test
