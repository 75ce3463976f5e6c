// Applying the review's fixes: each is one answer's new text, set as the
// preparer would type it or as an override of a computed line.
#include <algorithm>

#include "calc/Settle.h"
#include "review/Review.h"

namespace tessel {

bool ApplyFix(TAnswer& store, const Fix& fix) {
    if (!TAnswer::ValidAddress(fix.page, fix.copy, fix.line)) return false;
    if (store.Text(fix.page, fix.copy, fix.line) == fix.value &&
        store.OvRide(fix.page, fix.copy, fix.line) == fix.override)
        return false;
    store.SetText(fix.page, fix.copy, fix.line, fix.value);
    store.SetOvRide(fix.page, fix.copy, fix.line, fix.override);
    return true;
}

std::vector<AppliedFix> FixReturn(TAnswer& store, const std::vector<std::string>& only,
                                  const ReviewOptions& options) {
    std::vector<AppliedFix> applied;
    // A fix can change what another rule finds (a split mark set changes a
    // person's total, hence the exclusions); the review runs again until its
    // fixes change nothing. Each round settles what the last one changed.
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        bool changed = false;
        for (const Finding& f : ReviewReturn(store, options)) {
            if (!f.fix) continue;
            if (!only.empty() && std::find(only.begin(), only.end(), f.id) == only.end()) continue;
            std::string before = store.Text(f.fix->page, f.fix->copy, f.fix->line);
            if (!ApplyFix(store, *f.fix)) continue;
            applied.push_back({f, std::move(before)});
            changed = true;
        }
        if (!changed) break;
        SettleReturn(store);
    }
    return applied;
}

}  // namespace tessel
