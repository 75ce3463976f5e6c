#include "calc/Settle.h"

#include <string>
#include <utility>
#include <vector>

#include "answers/Attachments.h"
#include "errors/ErrorReport.h"

namespace tessel {

namespace {

using Snapshot = std::vector<AnswerList>;

// The pages a pass may write: all but the attachments' two, which the form
// never uses and no step computes. They may hold megabytes of text, which a
// snapshot per pass would copy and compare for nothing.
bool computed(int page) {
    return page != kAttachmentPage && page != kAttachmentTextPage;
}

void takeSnapshot(const TAnswer& store, Snapshot& snap) {
    snap.clear();
    for (int page = 0; page < kPageCount; ++page)
        if (computed(page))
            for (int copy = 0; copy <= PageLastCopy[page]; ++copy) snap.push_back(store.List(page, copy));
}

bool sameAsSnapshot(const TAnswer& store, const Snapshot& snap) {
    size_t i = 0;
    for (int page = 0; page < kPageCount; ++page)
        if (computed(page))
            for (int copy = 0; copy <= PageLastCopy[page]; ++copy)
                if (!store.List(page, copy).SameTexts(snap[i++])) return false;
    return true;
}

int calculateUntilStable(TAnswer& store, int maxPasses) {
    int passes = 0;
    Snapshot before;
    while (passes < maxPasses) {
        takeSnapshot(store, before);
        store.Calculate();
        ++passes;
        if (sameAsSnapshot(store, before)) break;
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
