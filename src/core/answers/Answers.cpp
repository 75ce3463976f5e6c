/*
 * Holds a return's answers as page copies of text lines, each AnswerList packing its texts into
 * one character buffer addressed by spans. TAnswer owns one list per page copy and checks every
 * address against PageLastLine and PageLastCopy. It can also record changes: a journal
 * (StartJournal, then TakeJournal) and a pass watch (StartPassWatch, then EndPassWatch) each note
 * a line's text and override before the first change through SetText. When a copy is handed out
 * writable through List, they snapshot the whole copy instead. TakeJournal turns the notes into a
 * sorted list of before/after pairs, which Replay applies in either direction.
 */
#include "answers/Answers.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <ostream>
#include <tuple>
#include <utility>

#include "errors/ErrorReport.h"
#include "errors/Codes.h"

namespace tessel {

namespace {
constexpr std::array<int, kPageCount> kPageLastLine = {0,   75,  250, 100, 175, 300, 350, 350, 400, 400,
                                                   400, 400, 250, 400, 400, 300, 300, 300, 300, 400};
}  // namespace

const std::array<int, kPageCount> PageLastLine = kPageLastLine;

const std::array<int, kPageCount> PageLastCopy = {0, 0, 0,  0,  0,  0,  4,  4, 4,  4,
                                                  4, 4, 24, 24, 24, 24, 24, 0, 24, 24};

namespace detail {
// When FailPageListAt is positive, DoPage counts each list it sizes in PageListsMade and throws
// bad_alloc at that count. This drives the failure branch.
int FailPageListAt = 0;
int PageListsMade = 0;
}  // namespace detail

namespace {

std::string addressText(int page, int copy, int line) {
    return "answer address out of range: page " + std::to_string(page) + ", copy " + std::to_string(copy) +
           ", line " + std::to_string(line);
}
}  // namespace

// Writes the text to os between double quotes.
void PrintTo(const AnswerText& text, std::ostream* os) {
    *os << '"' << static_cast<std::string_view>(text) << '"';
}

// A text that fits goes into its old span, and the bytes it frees count as unused. A longer text
// is appended at the end of the buffer, and its old span's bytes count as unused. For example,
// replacing a 10-byte text with a 4-byte one adds 6 to unused_.
void AnswerList::SetText(int line, std::string_view text) {
    Span& span = spans_[static_cast<size_t>(line)];
    if (text.size() <= span.size) {
        // In place (memmove: the text may be part of this buffer).
        if (!text.empty()) std::memmove(chars_.data() + span.at, text.data(), text.size());
        unused_ += span.size - text.size();
        span.size = static_cast<uint32_t>(text.size());
        return;
    }
    // A text taken from this very list would move with the buffer.
    std::string own;
    const std::less<const char*> before;
    // The copy has to happen before compact or resize, because either one replaces or moves chars_
    // and would leave the view dangling.
    if (!before(text.data(), chars_.data()) && before(text.data(), chars_.data() + used_)) {
        own.assign(text);
        text = own;
    }
    // Compacts when more than half the written bytes are dead. For example, used_ 100 with unused_
    // 60 compacts, while unused_ 50 does not.
    if (unused_ > used_ / 2) compact();
    const size_t at = used_;
    if (text.size() > std::numeric_limits<uint32_t>::max() - at)
        throw std::length_error("the texts of one page copy are too long");
    // The buffer grows by at least half its size, so a run of appends reallocates only a
    // logarithmic number of times.
    if (at + text.size() > chars_.size()) chars_.resize(std::max(at + text.size(), chars_.size() + chars_.size() / 2));
    std::memcpy(chars_.data() + at, text.data(), text.size());
    used_ += text.size();
    unused_ += span.size;
    span = {static_cast<uint32_t>(at), static_cast<uint32_t>(text.size())};
}

// Rewrites the buffer with the live texts only, in span order. Because the reserve comes first,
// the loop never allocates: spans are rewritten only after the one step that can throw has
// succeeded. An empty span gets offset 0.
void AnswerList::compact() {
    std::string packed;
    packed.reserve(used_ - unused_);  // the only step that can fail
    for (Span& span : spans_) {
        const size_t at = packed.size();
        packed.append(chars_, span.at, span.size);
        span.at = span.size == 0 ? 0 : static_cast<uint32_t>(at);
    }
    chars_.swap(packed);
    used_ = chars_.size();
    unused_ = 0;
}

bool AnswerList::SameTexts(const AnswerList& other) const {
    if (Count() != other.Count()) return false;
    for (int k = 0; k < Count(); ++k)
        if (Text(k) != other.Text(k)) return false;
    return true;
}

AnswerList::Refill::Refill(AnswerList& list, std::string& scratch) : list_(list), scratch_(scratch) {
    // Whatever the buffer held is written over. Its size is kept as room
    // (only a larger size clears bytes), and a list's buffer keeps its size
    // in turn, so that reading return after return sizes no buffer twice.
    start_.begin = start_.out = scratch_.data();
    start_.end = start_.begin + scratch_.size();
    start_.next = list_.spans_.data();
}

// Growth is 1.5 times or what is needed, whichever is larger. All cursor pointers are rebuilt from
// the new data(), since the resize may move the scratch buffer.
AnswerList::Refill::Cursor AnswerList::Refill::grow(Cursor at, size_t bytes) {
    const size_t used = static_cast<size_t>(at.out - at.begin);
    if (bytes > std::numeric_limits<uint32_t>::max() - used)
        throw std::length_error("the texts of one page copy are too long");
    scratch_.resize(std::max(used + bytes, scratch_.size() + scratch_.size() / 2));
    at.begin = scratch_.data();
    at.out = at.begin + used;
    at.end = at.begin + scratch_.size();
    return at;
}

// The lines are copied through reserve and commit, so the copy stays within the scratch bounds.
// After the swap, the scratch string holds the list's previous buffer, and its size serves as room
// for the next refill.
void AnswerList::Refill::finish(Cursor at) {
    // The lines not reached keep their texts (from the old buffer, which is
    // not the one being written).
    for (Span* const last = list_.spans_.data() + list_.spans_.size(); at.next != last;) {
        const Span old = *at.next;
        at = reserve(at, old.size);
        if (old.size != 0) std::memcpy(at.out, list_.chars_.data() + old.at, old.size);
        at.commit(old.size);
    }
    list_.chars_.swap(scratch_);
    list_.used_ = static_cast<size_t>(at.out - at.begin);
    list_.unused_ = 0;
    finished_ = true;
}

// An abandoned refill empties every line and counts all written bytes as unused, so no span points
// at text that was only partly written.
AnswerList::Refill::~Refill() {
    if (finished_) return;
    for (Span& span : list_.spans_) span = {};
    list_.unused_ = list_.used_;
}

AnswerAddressError::AnswerAddressError(int page, int copy, int line)
    : std::out_of_range(addressText(page, copy, line)) {}

// Any exception while building is reported as kStoreBuildFailed rather than thrown. Each page gets
// copies 0 through PageLastCopy[page] inclusive, so a page with 24 there gets 25 lists.
TAnswer::TAnswer() {
    try {
        ProgramName = "Tessel_19";
        VersionNo = 23.09;
        block_ = std::make_unique<RAnswer>();
        PAnsw = block_.get();
        for (int page = 0; page < kPageCount; ++page)
            for (int copy = 0; copy <= PageLastCopy[page]; ++copy) DoPage(page, copy);
    } catch (...) {
        ReportError(codes::kStoreBuildFailed);
    }
}

TAnswer::~TAnswer() = default;

// The list is placed in its slot before it is sized. If sizing fails, the slot still holds an
// empty AnswerList and the failure is reported as kPageListFailed, so later lookups find a list
// instead of null.
void TAnswer::DoPage(int x, int y) {
    auto list = std::make_unique<AnswerList>();
    AnswerList* raw = list.get();
    PAnsw->Page[x][y] = std::move(list);
    try {
        if (detail::FailPageListAt > 0 && ++detail::PageListsMade == detail::FailPageListAt)
            throw std::bad_alloc();
        *raw = AnswerList(PageLastLine[x] + 1);
    } catch (...) {
        *raw = AnswerList();
        ReportError(codes::kPageListFailed);
    }
}

// Entries are unique by page, copy and line, and a repeat replaces only the text.
void TAnswer::KeepUnderOverride(int page, int copy, int line, std::string text) {
    // A step may compute a line twice in a pass (blank, then its row); the
    // last result counts.
    for (ComputedUnderOverride& kept : UnderOverrides)
        if (kept.page == page && kept.copy == copy && kept.line == line) {
            kept.text = std::move(text);
            return;
        }
    UnderOverrides.push_back({page, copy, line, std::move(text)});
}

// Checks the range only; it does not look at whether the list exists.
bool TAnswer::ValidAddress(int page, int copy, int line) {
    return page >= 0 && page < kPageCount && copy >= 0 && copy <= PageLastCopy[page] && line >= 0 &&
           line <= PageLastLine[page];
}

// The journal of the store's changes since StartJournal: the lines as they
// were before their first change, and the copies given out whole as they
// were before the first writable access (the earlier notes of their lines
// folded in).
struct TAnswer::Journal {
    CalcState before;
    std::vector<AnswerJournal::Line> lines;  // only the before side
    // For each page copy (by copyKey) whose lines were noted, which they are:
    // made at its first note, so that the journal costs what changed.
    std::array<std::unique_ptr<std::bitset<512>>, kPageCount * kMaxCopies> noted;
    std::vector<std::pair<int, AnswerList>> wholeCopies;  // by copyKey
    std::array<bool, kPageCount * kMaxCopies> whole{};   // by copyKey

    // The key is page * kMaxCopies + copy. Division and remainder by kMaxCopies recover the page
    // and copy, as EndPassWatch and TakeJournal rely on.
    static size_t copyKey(int page, int copy) { return static_cast<size_t>(page * kMaxCopies + copy); }
};

namespace {

// The order matches the continued array built by State, and SetState depends on that order.
std::array<bool*, 6> continuedFlags(TAnswer& s) {
    return {&s.SchedA1Cont, &s.SchedA1SCont, &s.SchedA2Cont, &s.SchedA2SCont, &s.SchedA3Cont, &s.SchedA3SCont};
}
}  // namespace

// Gives write access through the const List's address checks, without any journaling.
AnswerList& TAnswer::list(int page, int copy) {
    return const_cast<AnswerList&>(static_cast<const TAnswer*>(this)->List(page, copy));
}

// A caller can change a copy through the returned reference without passing through SetText, so
// each active journal or watch snapshots the whole copy on first access. Line notes already taken
// for this copy are rolled back into the snapshot and then dropped, so the snapshot shows the copy
// as it was before its first change. After that, noteChange ignores this copy.
AnswerList& TAnswer::List(int page, int copy) {
    AnswerList& l = list(page, copy);
    for (Journal* j : {journal_.get(), watch_.get()}) {
        if (!j || j->whole[Journal::copyKey(page, copy)]) continue;
        AnswerList was = l;
        // Lines changed before this access are in `was` already changed:
        // their notes say what they were.
        std::erase_if(j->lines, [&](const AnswerJournal::Line& n) {
            if (n.page != page || n.copy != copy) return false;
            was.SetText(n.line, n.textBefore);
            was.SetOvRide(n.line, n.overrideBefore);
            return true;
        });
        j->wholeCopies.emplace_back(static_cast<int>(Journal::copyKey(page, copy)), std::move(was));
        j->whole[Journal::copyKey(page, copy)] = true;
    }
    return l;
}

// Only the first change to a line is noted, since its before-value is what counts. The per-copy
// bitset is allocated on the first note, so copies that never change cost nothing.
void TAnswer::noteChange(Journal& j, int page, int copy, int line, const AnswerList& list) {
    static_assert(*std::max_element(kPageLastLine.begin(), kPageLastLine.end()) < 512,
                  "a copy's notes have room for every line");
    const size_t key = Journal::copyKey(page, copy);
    if (j.whole[key]) return;
    std::unique_ptr<std::bitset<512>>& noted = j.noted[key];
    if (!noted) noted = std::make_unique<std::bitset<512>>();
    if (noted->test(static_cast<size_t>(line))) return;
    noted->set(static_cast<size_t>(line));
    j.lines.push_back({page, copy, line, std::string(list.Text(line)), list.OvRide(line), {}, false});
}

void TAnswer::StartPassWatch() {
    watch_ = std::make_unique<Journal>();
}

// With no watch, the pass counts as changed. Only texts are compared, not overrides, and the const
// List is used so the comparison itself takes no snapshot.
bool TAnswer::EndPassWatch() {
    const std::unique_ptr<Journal> w = std::move(watch_);
    if (!w) return true;
    for (const AnswerJournal::Line& l : w->lines)
        if (std::as_const(*this).List(l.page, l.copy).Text(l.line) != l.textBefore) return true;
    for (const auto& [key, was] : w->wholeCopies)
        if (!std::as_const(*this).List(key / kMaxCopies, key % kMaxCopies).SameTexts(was)) return true;
    return false;
}

CalcState TAnswer::State() const {
    return {WorkTotals, ErrFlag, {SchedA1Cont, SchedA1SCont, SchedA2Cont, SchedA2SCont, SchedA3Cont, SchedA3SCont},
            UnderOverrides};
}

void TAnswer::SetState(const CalcState& state) {
    WorkTotals = state.totals;
    ErrFlag = state.errFlag;
    const auto flags = continuedFlags(*this);
    for (size_t i = 0; i < flags.size(); ++i) *flags[i] = state.continued[i];
    UnderOverrides = state.underOverrides;
}

void TAnswer::StartJournal() {
    journal_ = std::make_unique<Journal>();
    journal_->before = State();
}

// Without a journal, before equals after and there are no lines. A line that changed and then
// changed back is left out by keep.
AnswerJournal TAnswer::TakeJournal() {
    AnswerJournal out;
    out.after = State();
    if (!journal_) {
        out.before = out.after;
        return out;
    }
    const std::unique_ptr<Journal> j = std::move(journal_);
    out.before = std::move(j->before);
    const auto keep = [&](AnswerJournal::Line&& l, const AnswerList& now) {
        l.textAfter = now.Text(l.line);
        l.overrideAfter = now.OvRide(l.line);
        if (l.textAfter != l.textBefore || l.overrideAfter != l.overrideBefore) out.lines.push_back(std::move(l));
    };
    for (AnswerJournal::Line& l : j->lines) {
        const AnswerList& now = list(l.page, l.copy);
        keep(std::move(l), now);
    }
    // A copy is only compared line by line up to the shorter count. Its lines cannot also appear
    // among the line notes, because List erased them and noteChange skips whole copies.
    for (const auto& [key, was] : j->wholeCopies) {
        const int page = key / kMaxCopies;
        const int copy = key % kMaxCopies;
        const AnswerList& now = list(page, copy);
        for (int line = 0; line < now.Count() && line < was.Count(); ++line)
            if (was.Text(line) != now.Text(line) || was.OvRide(line) != now.OvRide(line))
                keep({page, copy, line, std::string(was.Text(line)), was.OvRide(line), {}, false}, now);
    }
    std::sort(out.lines.begin(), out.lines.end(), [](const AnswerJournal::Line& a, const AnswerJournal::Line& b) {
        return std::tie(a.page, a.copy, a.line) < std::tie(b.page, b.copy, b.line);
    });
    return out;
}

// Lines are set first and the state last, so the state ends exactly as the journal recorded it. If
// a journal is active, these writes are themselves noted.
void TAnswer::Replay(const AnswerJournal& journal, bool before) {
    for (const AnswerJournal::Line& l : journal.lines) {
        SetText(l.page, l.copy, l.line, before ? l.textBefore : l.textAfter);
        SetOvRide(l.page, l.copy, l.line, before ? l.overrideBefore : l.overrideAfter);
    }
    SetState(before ? journal.before : journal.after);
}

const AnswerList& TAnswer::List(int page, int copy) const {
    if (page < 0 || page >= kPageCount || copy < 0 || copy > PageLastCopy[page] || !PAnsw ||
        !PAnsw->Page[page][copy])
        throw AnswerAddressError(page, copy, 0);
    return *PAnsw->Page[page][copy];
}

AnswerText TAnswer::Text(int page, int copy, int line) const {
    const AnswerList& list = List(page, copy);
    if (line < 0 || line >= list.Count()) throw AnswerAddressError(page, copy, line);
    return list.Text(line);
}

void TAnswer::SetText(int page, int copy, int line, std::string text) {
    AnswerList& l = list(page, copy);
    if (line < 0 || line >= l.Count()) throw AnswerAddressError(page, copy, line);
    // The note is taken before the write, so it captures the old text. Writing an unchanged text
    // notes nothing.
    if ((journal_ || watch_) && l.Text(line) != text) {
        if (journal_) noteChange(*journal_, page, copy, line, l);
        if (watch_) noteChange(*watch_, page, copy, line, l);
    }
    l.SetText(line, text);
}

bool TAnswer::OvRide(int page, int copy, int line) const {
    const AnswerList& list = List(page, copy);
    if (line < 0 || line >= list.Count()) throw AnswerAddressError(page, copy, line);
    return list.OvRide(line);
}

void TAnswer::SetOvRide(int page, int copy, int line, bool on) {
    AnswerList& l = list(page, copy);
    if (line < 0 || line >= l.Count()) throw AnswerAddressError(page, copy, line);
    // Override changes are noted only in the journal, not the watch, which compares texts alone.
    if (journal_ && l.OvRide(line) != on) noteChange(*journal_, page, copy, line, l);
    l.SetOvRide(line, on);
}

}  // namespace tessel
