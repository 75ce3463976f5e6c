// The answer store: every entry of one return as text with an override flag,
// addressed by page, copy and line.
#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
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

// One page copy: the texts and flags of its lines, each contiguous.
struct AnswerList {
    std::vector<std::string> Text;
    std::vector<TAObj> Obj;
    int Count() const { return static_cast<int>(Text.size()); }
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

    // Creates the list of page x, copy y (called by the constructor only).
    void DoPage(int x, int y);

    // The four answer access operations; an address outside the store throws
    // AnswerAddressError and changes nothing.
    const std::string& Text(int page, int copy, int line) const;
    void SetText(int page, int copy, int line, std::string text);
    bool OvRide(int page, int copy, int line) const;
    void SetOvRide(int page, int copy, int line, bool on);

    static bool ValidAddress(int page, int copy, int line);

    // Direct access to one page copy for the readers and writers that walk a
    // whole list; throws AnswerAddressError for a copy that does not exist.
    AnswerList& List(int page, int copy);
    const AnswerList& List(int page, int copy) const;

    // The calculation pass (implemented in calc/).
    void Calculate();

private:
    std::unique_ptr<RAnswer> block_;
};

namespace detail {
// When positive, the FailPageListAt-th page list DoPage makes (counted in
// PageListsMade) fails as if memory ran out, so that the tests can reach the
// 18043 and 18033 reports; the tests set it through tests/support.
extern int FailPageListAt;
extern int PageListsMade;
}  // namespace detail

}  // namespace tessel
