// Shared set-up of the calculation tests: a fresh store (its work totals at
// zero) and a record of every report.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "answers/Answers.h"
#include "calc/Calc.h"
#include "errors/ErrorReport.h"

namespace tessel::test {

class CalcTest : public ::testing::Test {
protected:
    std::string T(int page, int line, int copy = 0) const { return store.Text(page, copy, line); }
    void Set(int page, int line, std::string text, int copy = 0) {
        store.SetText(page, copy, line, std::move(text));
    }
    void Override(int page, int line, std::string text, int copy = 0) {
        store.SetText(page, copy, line, std::move(text));
        store.SetOvRide(page, copy, line, true);
    }
    void Pass(int n = 1) {
        for (int i = 0; i < n; ++i) store.Calculate();
    }

    TAnswer store;
    ReportRecorder rec;
};

// A reporter that records every report and then throws for one code, so that
// a failure can be made to happen inside a step.
class ThrowOnReport {
public:
    explicit ThrowOnReport(int code) : code_(code) {
        previous_ = SetErrorReporter([this](const ErrorReport& r) {
            codes_.push_back(r.code);
            if (r.code == code_) throw std::runtime_error("induced failure");
        });
    }
    ~ThrowOnReport() { SetErrorReporter(previous_); }
    ThrowOnReport(const ThrowOnReport&) = delete;
    ThrowOnReport& operator=(const ThrowOnReport&) = delete;
    const std::vector<int>& codes() const { return codes_; }

private:
    int code_;
    std::vector<int> codes_;
    ErrorReporter previous_;
};

}  // namespace tessel::test
