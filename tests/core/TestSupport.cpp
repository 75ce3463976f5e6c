/*
 * Installs a recording error reporter for a ReportRecorder's lifetime, answering offered choices
 * when takeChoice is set, and puts the previous reporter back on destruction.
 */
#include "TestSupport.h"

namespace tessel::test {

ReportRecorder::ReportRecorder() {
    previous_ = SetErrorReporter([this](const ErrorReport& r) {
        reports_.push_back(r);
        if (takeChoice && r.chosen) *r.chosen = true;
    });
}

ReportRecorder::~ReportRecorder() { SetErrorReporter(previous_); }

std::vector<int> ReportRecorder::codes() const {
    std::vector<int> out;
    for (const auto& r : reports_) out.push_back(r.code);
    return out;
}

}  // namespace tessel::test
