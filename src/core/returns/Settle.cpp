#include "returns/Settle.h"

#include <string>
#include <utility>
#include <vector>

#include "calc/Driver.h"
#include "errors/ErrorReport.h"

namespace tessel {

namespace {

// Puts the previous reporter back however the passes end.
class ReporterSwap {
public:
    explicit ReporterSwap(ErrorReporter temporary) : previous_(SetErrorReporter(std::move(temporary))) {}
    ~ReporterSwap() { SetErrorReporter(previous_); }
    ReporterSwap(const ReporterSwap&) = delete;
    ReporterSwap& operator=(const ReporterSwap&) = delete;

private:
    ErrorReporter previous_;
};

}  // namespace

int SettleReturn(TAnswer& store, int maxPasses) {
    std::vector<std::pair<int, std::string>> seen;
    auto replay = [&seen] {
        for (const auto& [code, extra] : seen) ReportError(code, extra);
    };
    int passes = 0;
    try {
        ReporterSwap swap([&seen](const ErrorReport& r) {
            for (const auto& s : seen)
                if (s.first == r.code && s.second == r.extra) return;
            seen.emplace_back(r.code, r.extra);
        });
        passes = CalculateUntilStable(store, maxPasses);
    } catch (...) {
        // A failure the pass does not catch still ends the command; what was
        // reported before it is not lost.
        replay();
        throw;
    }
    replay();
    return passes;
}

}  // namespace tessel
