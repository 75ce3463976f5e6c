// Applying the review's fixes: each is one answer's new text, set as the
// preparer would type it or as an override of a computed line.
#include <algorithm>
#include <optional>
#include <string_view>

#include "answers/LineNames.h"
#include "calc/Settle.h"
#include "review/Disclosure.h"
#include "review/FindingKinds.h"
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
// covers its items, the added one would not fit the file or its items could
// not be written as they are.
std::optional<std::vector<Attachment>> withAttachment(const TAnswer& store, const Attachment& wanted) {
    // Added again and again, it would never cover the finding.
    if (!review::ItemsReadBack(wanted.items)) return std::nullopt;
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

// The order in which fixes are applied, earliest first: the stage of the
// finding's kind (review/FindingKinds.cpp says why each waits for which).
int FixStage(std::string_view id) {
    const FindingKind* kind = FindFindingKind(id);
    return kind ? kind->fixStage : 0;
}

// The whole return as it was before the fixes: every page copy's answers and
// what the calculation keeps beside them, to put back when the fixes do not
// come to rest.
class SavedReturn {
public:
    explicit SavedReturn(const TAnswer& store) : state_(store.State()) {
        for (int p = 0; p < kPageCount; ++p)
            for (int c = 0; c <= PageLastCopy[static_cast<size_t>(p)]; ++c) lists_.push_back(store.List(p, c));
    }

    void restore(TAnswer& store) const {
        size_t i = 0;
        for (int p = 0; p < kPageCount; ++p)
            for (int c = 0; c <= PageLastCopy[static_cast<size_t>(p)]; ++c) store.List(p, c) = lists_[i++];
        store.SetState(state_);
    }

private:
    std::vector<AnswerList> lists_;
    CalcState state_;
};

// One line a fix changed, and in which round.
struct LineChange {
    int round;
    std::string id;
    LineAddress at;
};

void addLine(std::vector<RestlessFix>& out, const std::string& id, const LineAddress& at) {
    auto it = std::find_if(out.begin(), out.end(), [&](const RestlessFix& r) { return r.id == id; });
    if (it == out.end()) it = out.insert(out.end(), RestlessFix{id, {}});
    if (std::find(it->lines.begin(), it->lines.end(), at) == it->lines.end()) it->lines.push_back(at);
}

// The fixes of one round that would write one line differently.
std::vector<RestlessFix> disagreeing(const std::vector<Finding>& offered) {
    std::vector<RestlessFix> out;
    for (size_t i = 0; i < offered.size(); ++i)
        for (size_t j = i + 1; j < offered.size(); ++j) {
            const Fix& x = *offered[i].fix;
            const Fix& y = *offered[j].fix;
            if (x.attachment || y.attachment) continue;
            // Confirmations of the donee worksheet each keep a fact of their
            // own: they disagree only over the same fact.
            if (x.donee || y.donee) {
                if (!x.donee || !y.donee || x.donee->subject != y.donee->subject || x.donee->kind != y.donee->kind ||
                    x.donee->value == y.donee->value)
                    continue;
            } else {
                if (x.page != y.page || x.copy != y.copy || x.line != y.line) continue;
                if (x.value == y.value && x.override == y.override) continue;
            }
            addLine(out, offered[i].id, {x.page, x.copy, x.line});
            addLine(out, offered[j].id, {y.page, y.copy, y.line});
        }
    return out;
}

// The fixes that changed a line in more than one round; when no line was
// changed twice, those of the last round.
std::vector<RestlessFix> restless(const std::vector<LineChange>& changes, int rounds) {
    std::vector<RestlessFix> out;
    for (const LineChange& c : changes) {
        const bool again = std::any_of(changes.begin(), changes.end(), [&](const LineChange& o) {
            return o.at == c.at && o.round != c.round;
        });
        if (again) addLine(out, c.id, c.at);
    }
    if (!out.empty()) return out;
    for (const LineChange& c : changes)
        if (c.round == rounds - 1) addLine(out, c.id, c.at);
    return out;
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

FixOutcome FixReturn(TAnswer& store, const std::vector<std::string>& only, const ReviewOptions& options) {
    return FixReturnWith(store, [&options](const TAnswer& s) { return ReviewReturn(s, options); }, only);
}

FixOutcome FixReturnWith(TAnswer& store, const ReturnReviewer& review, const std::vector<std::string>& only) {
    FixOutcome outcome;
    const SavedReturn saved(store);
    // Which fixes changed each line, round by round: what names the fixes
    // that kept changing lines when the rounds do not come to rest.
    std::vector<LineChange> changes;
    // Each round applies the earliest fixes the review offers that change
    // something, settles, and reviews again; the rounds end when no fix
    // changes anything. A last review after the bound tells a return that
    // came to rest in the last round from one that did not.
    for (int round = 0; round <= kFixRounds; ++round) {
        std::vector<Finding> offered;
        int first = -1;
        for (Finding& f : review(store)) {
            if (!f.fix) continue;
            if (!only.empty() && std::find(only.begin(), only.end(), f.id) == only.end()) continue;
            if (!changesReturn(store, *f.fix)) continue;
            const int stage = FixStage(f.id);
            if (first < 0 || stage < first) first = stage;
            offered.push_back(std::move(f));
        }
        if (offered.empty()) return outcome;
        std::erase_if(offered, [first](const Finding& f) { return FixStage(f.id) != first; });
        // Fixes that read one line must agree on its figure; where they do
        // not, no round could satisfy both.
        std::vector<RestlessFix> disagree = disagreeing(offered);
        if (round == kFixRounds || !disagree.empty()) {
            outcome.applied.clear();
            outcome.restless = disagree.empty() ? restless(changes, round) : std::move(disagree);
            saved.restore(store);
            return outcome;
        }
        for (const Finding& f : offered) {
            std::string before = store.Text(f.fix->page, f.fix->copy, f.fix->line);
            if (!ApplyFix(store, *f.fix)) continue;
            changes.push_back({round, f.id, {f.fix->page, f.fix->copy, f.fix->line}});
            outcome.applied.push_back({f, std::move(before)});
        }
        SettleReturn(store);
    }
    return outcome;
}

std::vector<std::string> RestlessFixLines(const FixOutcome& outcome) {
    std::vector<std::string> out;
    for (const RestlessFix& r : outcome.restless) {
        std::string line = r.id + ":";
        for (size_t i = 0; i < r.lines.size(); ++i)
            line += (i == 0 ? " " : ", ") + AddressText(r.lines[i]) + " (" + LinePlace(r.lines[i]) + ")";
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace tessel
