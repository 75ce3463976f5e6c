// Applying the review's fixes: each is one answer's new text, set as the
// preparer would type it or as an override of a computed line.
#include <algorithm>
#include <optional>
#include <string_view>

#include "calc/Settle.h"
#include "review/Disclosure.h"
#include "review/Review.h"

namespace tessel {

namespace {

bool coversAll(const Attachment& have, const Attachment& wanted) {
    if (have.kind != wanted.kind) return false;
    return std::all_of(wanted.items.begin(), wanted.items.end(), [&](const AttachmentItem& i) {
        return std::find(have.items.begin(), have.items.end(), i) != have.items.end();
    });
}

// The attachments with the wanted one added, or nothing when one already
// covers its items or the added one would not fit the file.
std::optional<std::vector<Attachment>> withAttachment(const TAnswer& store, const Attachment& wanted) {
    std::vector<Attachment> all = ReadAttachments(store);
    if (std::any_of(all.begin(), all.end(), [&](const Attachment& a) { return coversAll(a, wanted); }))
        return std::nullopt;
    all.push_back(wanted);
    if (!AttachmentRoomProblem(all).empty()) return std::nullopt;
    return all;
}

// Whether applying the fix would change the return; a round offers only such
// fixes, and applying one is the same test followed by the change.
bool changesReturn(const TAnswer& store, const Fix& fix) {
    if (fix.attachment) return withAttachment(store, *fix.attachment).has_value();
    if (fix.donee) return !DoneeFactConfirmed(store, *fix.donee);
    if (!TAnswer::ValidAddress(fix.page, fix.copy, fix.line)) return false;
    return store.Text(fix.page, fix.copy, fix.line) != fix.value ||
           store.OvRide(fix.page, fix.copy, fix.line) != fix.override;
}

// The order in which fixes are applied, earliest first. A fix waits for the
// fixes whose results it depends on: dates and split marks decide which gift
// takes a person's exclusion; line 10 decides whether line 2 needs an
// override at all; the exclusion part of a direct skip (Schedule D, Part 1,
// column C) decides its net transfer, hence the GST exemption it needs and
// its tax; and the exemption left after the direct skips bounds the
// automatic allocation to trusts. The attachments of adequate disclosure come
// last: their skeletons quote the items' values, dates and the 529
// computation, which must be the settled ones.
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
        {"donee-worksheet-start", 1},
        {"donee-fact-unconfirmed", 1},
        {"529-listed-differs", 1},
        {"line-5-exclusions", 2},
        {"line-7-over-items", 2},
        {"nontaxable-over-exclusion", 2},
        {"nontaxable-under-exclusion", 2},
        {"schedule-b-credit-rows", 2},
        {"exemption-over-transfer", 3},
        {"exemption-not-allocated", 3},
        {"automatic-allocation-missing", 4},
    };
    constexpr int kDisclosureStage = 5;
    if (review::IsDisclosureFinding(id)) return kDisclosureStage;
    for (const Stage& s : kStages)
        if (s.id == id) return s.stage;
    return 0;
}

}  // namespace

bool ApplyFix(TAnswer& store, const Fix& fix) {
    if (!changesReturn(store, fix)) return false;
    if (fix.attachment) {
        WriteAttachments(store, *withAttachment(store, *fix.attachment));
        return true;
    }
    if (fix.donee) {
        try {
            return ConfirmDoneeFact(store, *fix.donee);
        } catch (const DoneeRoomError&) {
            return false;
        }
    }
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
            if (!changesReturn(store, *f.fix)) continue;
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
