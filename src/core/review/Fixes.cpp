// Applying the review's fixes: each is one answer's new text, set as the
// preparer would type it or as an override of a computed line.
#include <algorithm>
#include <string_view>

#include "returns/Settle.h"
#include "review/Review.h"

namespace tessel {

namespace {

// The order in which fixes are applied, earliest first. A fix waits for the
// fixes whose results it depends on: dates and split marks decide which gift
// takes a person's exclusion; line 10 decides whether line 2 needs an
// override at all; the exclusion part of a direct skip (Schedule D, Part 1,
// column C) decides its net transfer, hence the GST exemption it needs and
// its tax; and the exemption left after the direct skips bounds the
// automatic allocation to trusts.
int FixStage(std::string_view id) {
    struct Stage {
        std::string_view id;
        int stage;
    };
    static constexpr Stage kStages[] = {
        {"date-not-plain", 0},
        {"spouse-gift-not-split", 0},
        {"split-gift-to-spouse", 0},
        {"continuation-donor-differs", 0},
        {"donee-count-persons", 1},
        {"donee-count-overridden", 1},
        {"exclusions-over-persons", 2},
        {"line-5-exclusions", 2},
        {"line-7-over-items", 2},
        {"nontaxable-over-exclusion", 2},
        {"nontaxable-under-exclusion", 2},
        {"schedule-b-credit-rows", 2},
        {"exemption-over-transfer", 3},
        {"exemption-not-allocated", 3},
        {"automatic-allocation-missing", 4},
    };
    for (const Stage& s : kStages)
        if (s.id == id) return s.stage;
    return 0;
}

}  // namespace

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
    // Each round applies the earliest fixes the review offers that change
    // something, settles, and reviews again; a later fix is taken from a
    // review of the return its earlier ones made. The rounds end when no fix
    // changes anything (a bound keeps two rules that disagree from going on).
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Finding> offered;
        int first = -1;
        for (Finding& f : ReviewReturn(store, options)) {
            if (!f.fix) continue;
            if (!only.empty() && std::find(only.begin(), only.end(), f.id) == only.end()) continue;
            const Fix& x = *f.fix;
            if (!TAnswer::ValidAddress(x.page, x.copy, x.line)) continue;
            if (store.Text(x.page, x.copy, x.line) == x.value && store.OvRide(x.page, x.copy, x.line) == x.override)
                continue;
            const int stage = FixStage(f.id);
            if (first < 0 || stage < first) first = stage;
            offered.push_back(std::move(f));
        }
        if (offered.empty()) break;
        for (const Finding& f : offered) {
            if (FixStage(f.id) != first) continue;
            std::string before = store.Text(f.fix->page, f.fix->copy, f.fix->line);
            if (!ApplyFix(store, *f.fix)) continue;
            applied.push_back({f, std::move(before)});
        }
        SettleReturn(store);
    }
    return applied;
}

}  // namespace tessel
