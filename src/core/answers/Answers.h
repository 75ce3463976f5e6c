// The answer store: every entry of one return as text with an override flag,
// addressed by page, copy and line.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

constexpr int kPageCount = 20;
constexpr int kMaxCopies = 25;

extern const std::array<int, kPageCount> PageLastLine;
extern const std::array<int, kPageCount> PageLastCopy;

// Number of answer lists (page copies) and answers of a complete store.
constexpr int kListCount = 212;
constexpr int kAnswerCount = 71662;

// Thrown for an address outside the store; the store is left unchanged.
class AnswerAddressError : public std::out_of_range {
public:
    AnswerAddressError(int page, int copy, int line);
};

// The per-answer flag object; every entry owns exactly one.
struct TAObj {
    bool OvRide = false;
};

// The text of one answer as the store holds it: a view of the store's own
// bytes, good until the next change to the same page copy. Wherever a
// std::string is asked for it gives a copy, so `const std::string& t =
// store.Text(...)` keeps working, and safely.
class AnswerText : public std::string_view {
public:
    AnswerText() = default;
    AnswerText(std::string_view text) : std::string_view(text) {}
    operator std::string() const { return std::string(data(), size()); }

    // Joined with other text it gives a std::string, as the stored
    // std::string did.
    friend std::string operator+(const AnswerText& a, std::string_view b) { return join(a, b); }
    friend std::string operator+(std::string_view a, const AnswerText& b) { return join(a, b); }
    friend std::string operator+(const AnswerText& a, const AnswerText& b) { return join(a, b); }

private:
    static std::string join(std::string_view a, std::string_view b) {
        std::string out;
        out.reserve(a.size() + b.size());
        out.append(a).append(b);
        return out;
    }
};
// Tests print it as the text it is, not as a list of characters.
void PrintTo(const AnswerText& text, std::ostream* os);

// One page copy: the texts of its lines back to back in one buffer, where
// each line has its place (an empty text has none and costs nothing), and
// the override flags. A return is mostly empty and short texts; one buffer
// per copy instead of a string per line is what lets a client file be read
// at about the speed of its bytes. A const list is never changed, so the
// read-only work (review, explanation, printing) may share one store between
// threads.
class AnswerList {
public:
    AnswerList() = default;
    explicit AnswerList(int lines) : spans_(static_cast<size_t>(lines)), flags_(static_cast<size_t>(lines)) {}

    int Count() const { return static_cast<int>(spans_.size()); }
    // Lines are not checked here: TAnswer checks the address.
    std::string_view Text(int line) const {
        const Span s = spans_[static_cast<size_t>(line)];
        return {chars_.data() + s.at, s.size};
    }
    void SetText(int line, std::string_view text);
    bool OvRide(int line) const { return flags_[static_cast<size_t>(line)].OvRide; }
    void SetOvRide(int line, bool on) { flags_[static_cast<size_t>(line)].OvRide = on; }
    // Whether every line has the same text as the same line of `other`.
    bool SameTexts(const AnswerList& other) const;

    // How a reader replaces the texts of the lines from line 0 on, in order,
    // without a copy per line: each text is appended to `scratch` (a buffer
    // the reader keeps from copy to copy), and finish() keeps the texts of
    // the lines not reached (a short or broken file), then gives `scratch`
    // to the list and the list's old buffer back to the reader.
    class Refill;

private:
    // Where a line's text stands in chars_.
    struct Span {
        uint32_t at = 0;
        uint32_t size = 0;
    };

public:
    class Refill {
    public:
        // Where the next text goes and whose it is. A plain value the reader
        // holds, so that the compiler keeps it in registers while the reader
        // copies bytes (which, for all it knows, could land anywhere).
        struct Cursor {
            char* begin;
            char* out;
            char* end;
            Span* next;
            // The next line's text is the `bytes` written at out.
            void commit(size_t bytes) {
                *next++ = {static_cast<uint32_t>(out - begin), static_cast<uint32_t>(bytes)};
                out += bytes;
            }
        };

        Refill(AnswerList& list, std::string& scratch);
        // Without finish() (out of memory on the way) the copy's texts are
        // left empty: those read so far were in `scratch`.
        ~Refill();
        Refill(const Refill&) = delete;
        Refill& operator=(const Refill&) = delete;

        Cursor start() const { return start_; }
        // The override flags, line by line, for the reader to set.
        TAObj* flags() const { return list_.flags_.data(); }
        // The cursor with room for `bytes` more at its out.
        Cursor reserve(Cursor at, size_t bytes) {
            return static_cast<size_t>(at.end - at.out) < bytes ? grow(at, bytes) : at;
        }
        void finish(Cursor at);

    private:
        Cursor grow(Cursor at, size_t bytes);
        AnswerList& list_;
        std::string& scratch_;
        Cursor start_;
        bool finished_ = false;
    };

private:
    void compact();

    std::vector<Span> spans_;
    // The texts, in the first used_ bytes; the rest is room for more.
    std::string chars_;
    size_t used_ = 0;
    // Bytes of chars_ that no line uses any more (texts replaced by longer
    // ones); the buffer is compacted when they are most of it.
    size_t unused_ = 0;
    // The override flag of each line.
    std::vector<TAObj> flags_;
};

struct RAnswer {
    // Page[page][copy]; null for copies above the page's PageLastCopy.
    std::array<std::array<std::unique_ptr<AnswerList>, kMaxCopies>, kPageCount> Page;
};
using PAnswer = RAnswer*;

// The calculation's work totals, gathered by one step of a pass and read by
// a later one. They belong to the return: a new store starts from zero, and
// each total is set to zero by the step that gathers it, just before its own
// summation, and otherwise keeps its value from one pass to the next. That is
// what gives the pass its one-pass lags: a step that runs before the one that
// gathers a total reads the previous pass's value, and a second pass (see
// SettleReturn) brings everything up to date.
struct CalcWorkTotals {
    // Schedule A, column H of each Part, spouse's lists and continuation
    // pages included (CalcTtls, at the start of the pass).
    double Part1 = 0;
    double Part2 = 0;
    double Part3 = 0;
    // Schedule B column D, page 3 and both copies of page 12 (CalcTtls).
    double SpecificExemption = 0;
    // Columns C, D and E of the Schedule B continuation page (Calc12).
    double SchBContC = 0;
    double SchBContD = 0;
    double SchBContE = 0;
    // The worksheet: its column N total and its column B total (Calc19).
    double PriorCredit = 0;
    double PriorGifts = 0;

    bool operator==(const CalcWorkTotals&) const = default;
};

// What a computed line the preparer overrode would read without the
// override: the line's rule over its inputs as they stand, the other
// overrides kept, which is what Cancel Override would leave there once the
// return settles.
struct ComputedUnderOverride {
    int page = 0;
    int copy = 0;
    int line = 0;
    std::string text;

    bool operator==(const ComputedUnderOverride&) const = default;
};

// What the calculation keeps beside the answers: the work totals, the error
// mark, whether each Schedule A list runs onto its continuation pages, and
// what each overridden line computes beneath its override. Together with the
// answers it is the whole state of a return.
struct CalcState {
    CalcWorkTotals totals;
    bool errFlag = false;
    // SchedA1Cont, SchedA1SCont, SchedA2Cont, SchedA2SCont, SchedA3Cont,
    // SchedA3SCont, in that order.
    std::array<bool, 6> continued{};
    std::vector<ComputedUnderOverride> underOverrides;

    bool operator==(const CalcState&) const = default;
};

// What changed in a store while it kept a journal (TAnswer::StartJournal):
// each line whose text or override flag differs from what it was when the
// journal began, with both, in the order of their addresses, and the
// calculation's state at the beginning and at the end. A line changed and
// changed back is not in it.
struct AnswerJournal {
    struct Line {
        int page = 0;
        int copy = 0;
        int line = 0;
        std::string textBefore;
        bool overrideBefore = false;
        std::string textAfter;
        bool overrideAfter = false;

        bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;
    CalcState before;
    CalcState after;

    // Nothing changed: the store reads as it did.
    bool Empty() const { return lines.empty() && before == after; }
};

class TAnswer {
public:
    // Builds the whole empty store (reports 18033 if building fails part-way).
    TAnswer();
    ~TAnswer();
    TAnswer(const TAnswer&) = delete;
    TAnswer& operator=(const TAnswer&) = delete;

    bool ErrFlag = false;
    PAnswer PAnsw = nullptr;
    std::string ProgramName;
    double VersionNo = 0;
    bool SchedA1Cont = false;
    bool SchedA1SCont = false;
    bool SchedA2Cont = false;
    bool SchedA2SCont = false;
    bool SchedA3Cont = false;
    bool SchedA3SCont = false;
    // What the last calculation pass over this store left for the next one.
    CalcWorkTotals WorkTotals;
    // Each overridden line the last calculation pass computes, with what it
    // computed for it (the review's note on an override tells it). A pass
    // starts the list afresh, so after a settle it belongs to the settled
    // return.
    std::vector<ComputedUnderOverride> UnderOverrides;
    void KeepUnderOverride(int page, int copy, int line, std::string text);

    // Creates the list of page x, copy y (called by the constructor only).
    void DoPage(int x, int y);

    // The four answer access operations; an address outside the store throws
    // AnswerAddressError and changes nothing.
    AnswerText Text(int page, int copy, int line) const;
    void SetText(int page, int copy, int line, std::string text);
    bool OvRide(int page, int copy, int line) const;
    void SetOvRide(int page, int copy, int line, bool on);

    static bool ValidAddress(int page, int copy, int line);

    // Direct access to one page copy for the readers and writers that walk a
    // whole list; throws AnswerAddressError for a copy that does not exist.
    // While a journal runs, the journal keeps the whole copy as it was before
    // the first writable access, since it cannot see what is done with it
    // (the rare path: the lines of the calculation, an edit and the
    // attachments are written through SetText and SetOvRide).
    AnswerList& List(int page, int copy);
    const AnswerList& List(int page, int copy) const;

    // The calculation's state as it stands, and put in place.
    CalcState State() const;
    void SetState(const CalcState& state);

    // The journal of an edit: from StartJournal on, the store notes each
    // line before its first change (its text and override flag), and the
    // calculation's state at the start, so that what an edit and its settle
    // wrote costs what they changed, not a copy of the return. TakeJournal
    // ends it and gives what changed (an empty journal when none ran).
    // StartJournal while one runs begins it anew.
    void StartJournal();
    AnswerJournal TakeJournal();
    bool Journaling() const { return journal_ != nullptr; }
    // Puts the lines and the calculation's state of `journal` back as they
    // were before it (`before`) or after it.
    void Replay(const AnswerJournal& journal, bool before);

    // The watch of a calculation pass: from StartPassWatch on, the store
    // notes each line's text before its first change, so that a settle
    // learns whether a pass changed any text at the cost of what the pass
    // wrote, not of a copy of the return. EndPassWatch ends it and says
    // whether any line's text differs from what it was at the start (a line
    // written and written back is no change). It runs beside a journal.
    void StartPassWatch();
    bool EndPassWatch();

    // The calculation pass (implemented in calc/).
    void Calculate();

private:
    struct Journal;
    // The list of a valid page copy, or AnswerAddressError; not journaled.
    AnswerList& list(int page, int copy);
    // The line is about to change: the journal notes it, once.
    void noteChange(Journal& journal, int page, int copy, int line, const AnswerList& list);

    std::unique_ptr<RAnswer> block_;
    std::unique_ptr<Journal> journal_;
    std::unique_ptr<Journal> watch_;
};

namespace detail {
// When positive, the FailPageListAt-th page list DoPage makes (counted in
// PageListsMade) fails as if memory ran out, so that the tests can reach the
// 18043 and 18033 reports; the tests set it through tests/support.
extern int FailPageListAt;
extern int PageListsMade;
}  // namespace detail

}  // namespace tessel
