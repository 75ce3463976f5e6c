// A couple's two returns checked against each other. When spouses split
// gifts, each files a return and each reports the other's split gifts as
// "Gifts made by spouse": a split gift missing on one side, a value or date
// that differs, consent dates that differ are classic errors, and with both
// returns at hand the program can see them.
//
// A return is boiled down to what the comparison reads (CoupleFacts), so that
// a folder of returns can be read on many threads, each store dropped once
// read, and the couples compared afterwards.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "answers/Answers.h"
#include "answers/Lines.h"
#include "review/Review.h"

namespace tessel {

// A gift of a Schedule A list as the comparison reads it: every split gift of
// the donor's own lists and every gift of the "Gifts made by spouse" lists.
struct CoupleGift {
    int part = 1;                         // Schedule A Part 1, 2 or 3
    bool spouseList = false;              // in a "Gifts made by spouse" list
    std::string item;                     // the item as the preparer finds it
    LineAddress at;                       // column A of the item
    LineAddress donee, date, value, net;  // columns B, E, F and H
    std::string doneeText, dateText, valueText;
    double valueAmount = 0, netAmount = 0;
    bool split = false;  // its split mark
    // Direct skips (Part 2): whether Schedule D, Part 1 lists it, and the GST
    // exemption allocated to it (Schedule D, Part 3, column C).
    bool onScheduleD = false;
    LineAddress allocation{};
    bool allocated = false;
    bool transfer = false;  // its net transfer (Part 3, column B) is more than zero
};

struct CoupleFacts {
    std::string ssn;        // line 3, digits only
    std::string spouseSsn;  // line 14, digits only
    bool consents = false;  // line 12 answered Yes
    std::string line17;     // "Yes", "No" or ""
    std::string consentDate;
    // The program made this return from the spouse's (Create Spouse's Return,
    // `spouse`): its "Gifts made by spouse" lists are copies of the spouse's
    // split gifts, so a difference is fixed on this side.
    bool madeFromSpouse = false;
    std::vector<CoupleGift> gifts;
    // Where a gift missing from a "Gifts made by spouse" list of Part 1 to 3
    // would go: column B of the list's first free item.
    std::array<LineAddress, 4> freeSpouseItem{};
};

// What a settled return shows of its couple.
CoupleFacts CoupleFactsOf(const TAnswer& settled);

// Two returns are a couple when each one's donor SSN is the other's line 14,
// the two SSNs differ, and at least one of them splits gifts (line 12 Yes): a
// return whose line 12 is not Yes is then one of the disagreements.
bool IsCouple(const CoupleFacts& a, const CoupleFacts& b);

// The couples among returns, as pairs of their indexes (first < second). A
// return that could pair with several (copies of one return), or whose one
// candidate could pair with others too, pairs with none: which is meant is
// for the preparer to say.
std::vector<std::pair<size_t, size_t>> FindCouples(const std::vector<const CoupleFacts*>& returns);

struct CoupleFindings {
    std::vector<Finding> first, second;
    bool empty() const { return first.empty() && second.empty(); }
};

// Compares a couple's returns. Each disagreement is a finding ("couple-…")
// in both returns, each at its own place and naming the other file (as
// `firstName` and `secondName` give them) and the other place. Findings are
// warnings; on a return the program made from its spouse's, a difference of
// a gift's donee, date or value carries the fix that copies the spouse's
// entry.
CoupleFindings CompareCouple(const CoupleFacts& first, const std::string& firstName,
                             const CoupleFacts& second, const std::string& secondName);

}  // namespace tessel
