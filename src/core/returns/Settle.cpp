#include "returns/Settle.h"

#include <string>
#include <utility>
#include <vector>

#include "calc/Driver.h"
#include "errors/ErrorReport.h"

namespace tessel {

int SettleReturn(TAnswer& store, int maxPasses) {
    std::vector<std::pair<int, std::string>> seen;
    auto replay = [&seen] {
        for (const auto& [code, extra] : seen) ReportError(code, extra);
    };
    int passes = 0;
    try {
        const ScopedErrorReporter swap([&seen](const ErrorReport& r) {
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
