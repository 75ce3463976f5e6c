// The consenting spouse's return, made from a return with gift splitting.
//
// When spouses split gifts, each files a Form 709 and each lists the other's
// split gifts as "Gifts made by spouse". The spouse's return is made from the
// donor's: the spouse becomes the donor, the spouse's lists become the new
// donor's own gifts and the donor's split gifts become the spouse's lists.
// What is the spouse's own history (prior periods, DSUE, deductions,
// elections) is not known from the donor's return and starts empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "answers/Answers.h"

namespace tessel {

// The identification the spouse's return is made with.
struct SpouseReturnNames {
    std::string firstName;   // line 1: the consenting spouse's first name and middle initial
    std::string lastName;    // line 2: the consenting spouse's last name
    std::string ssn;         // line 3: the consenting spouse's SSN
    std::string spouseName;  // line 13: the donor of the return it is made from
    std::string spouseSsn;   // line 14: that donor's SSN

    bool operator==(const SpouseReturnNames&) const = default;
};

// What the return lacks for its spouse's return to be made: one sentence per
// missing item (consent on line 12, spouse's name on line 13, SSN on line 14);
// empty when nothing is missing.
std::vector<std::string> MissingSpouseConsent(const TAnswer& store);

// The names the spouse's return takes from `store`: line 13 split at its last
// blank into first-and-middle and last name, line 14, and the donor's own
// name (lines 1 and 2 joined) and SSN.
SpouseReturnNames SpouseNamesFrom(const TAnswer& store);

// What the names lack for a return that can be filed: one sentence per empty
// entry (a name needs a last name; both SSNs and the spouse's name are needed).
std::vector<std::string> MissingSpouseNames(const SpouseReturnNames& names);

// Thrown by MakeSpouseReturn when consent or names are missing; what() lists
// every missing item, one per line.
class SpouseReturnRefused : public std::runtime_error {
public:
    explicit SpouseReturnRefused(std::vector<std::string> missing);
    const std::vector<std::string>& missing() const { return missing_; }

private:
    std::vector<std::string> missing_;
};

// Makes the consenting spouse's return of `store` as a new, settled store.
// `store` is only read. Refuses (SpouseReturnRefused) when MissingSpouseConsent
// or MissingSpouseNames lists anything.
std::unique_ptr<TAnswer> MakeSpouseReturn(const TAnswer& store, const SpouseReturnNames& names);
std::unique_ptr<TAnswer> MakeSpouseReturn(const TAnswer& store);

}  // namespace tessel
