// Writes test returns by what they hold rather than by line numbers:
//
//     ReturnBuilder().donor("Ann", "Lee").consent("Bo Lee", "987-65-4321")
//         .gift(Part1, Donor, "Nephew", 20000).split().fill(store);
//
// Gifts go to the next free item of their list: the four of page 2 first,
// then the rows of the list's continuation page, copy after copy.
#pragma once

#include <string>
#include <vector>

#include "answers/Answers.h"
#include "answers/Lines.h"

namespace tessel::test {

inline constexpr int Part1 = 1;  // gifts subject only to gift tax
inline constexpr int Part2 = 2;  // direct skips
inline constexpr int Part3 = 3;  // indirect skips

enum Giver { Donor, Spouse };

class ReturnBuilder {
public:
    // Line 1 to 3: the donor's names and SSN.
    ReturnBuilder& donor(std::string firstName, std::string lastName, std::string ssn = {});
    // Lines 4 and 6.
    ReturnBuilder& address(std::string street, std::string cityStateZip);
    // Lines 11a, 12 and 19 answered No.
    ReturnBuilder& answeredNo();
    // Line 12 Yes, the spouse on lines 13 and 14.
    ReturnBuilder& consent(std::string spouseName, std::string spouseSsn);
    // A gift (column B, the date in column E, the value in column F) on the
    // next free item of the list of Schedule A, Part `part`, of the giver.
    ReturnBuilder& gift(int part, Giver giver, std::string description, double value, std::string date = {});
    // The last gift is split with the spouse (its mark in the split column).
    ReturnBuilder& split();
    // The last gift's item number (column A).
    ReturnBuilder& item(std::string number);
    // The return's filing date on the Late Return page ("4/10/2020": on
    // time); a return without one is taken as filed today, hence late.
    ReturnBuilder& filed(std::string date);
    // Any other line.
    ReturnBuilder& set(lines::At at, std::string text, int copy = 0);

    // Writes the lines into the store; lines not named are left as they are.
    void fill(TAnswer& store) const;
    void operator()(TAnswer& store) const { fill(store); }

private:
    struct Entry {
        int page, copy, line;
        std::string text;
    };
    struct Item {
        lines::GiftList list;
        int copy, row;
    };
    Item nextItem(int part, Giver giver) const;

    std::vector<Entry> entries_;
    std::vector<std::pair<Item, int>> gifts_;  // the item and its list's key (part * 2 + giver)
};

}  // namespace tessel::test
