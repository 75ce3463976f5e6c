#include "calc/Settle.h"

#include <string>
#include <utility>
#include <vector>

#include "errors/ErrorReport.h"

namespace tessel {

namespace {

// Passes until one changes no text, or `maxPasses`. The store's watch of a
// pass tells whether it changed any, at the cost of what the pass wrote.
int calculateUntilStable(TAnswer& store, int maxPasses) {
    int passes = 0;
    while (passes < maxPasses) {
        store.StartPassWatch();
        try {
            store.Calculate();
        } catch (...) {
            store.EndPassWatch();
            throw;
        }
        ++passes;
        if (!store.EndPassWatch()) break;
    }
    return passes;
}

}  // namespace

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
        passes = calculateUntilStable(store, maxPasses);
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
