#include "returns/Spouse.h"

#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "answers/Misc.h"
#include "returns/Settle.h"

namespace tessel {

namespace {

// ----- Where things are -------------------------------------------------------

// Page 1 entries the spouse's return is made from.
namespace p1 {
constexpr int kPage = 1;
constexpr int kFirstName = 0, kLastName = 1, kSsn = 2;
constexpr int kAddress = 3, kDomicile = 4, kCity = 5, kCitizenship = 6;
constexpr int kFileName = 11;  // the name Save As proposes
constexpr int kConsentYes = 16, kConsentNo = 17;
constexpr int kSpouseName = 18, kSpouseSsn = 19;
constexpr int kMarriedAllYearYes = 20, kMarriedAllYearNo = 21;
constexpr int kMarried = 22, kDivorced = 23, kWidowed = 24, kMarriageDate = 25;
constexpr int kSpouseFilesYes = 47, kSpouseFilesNo = 48;
constexpr int kClientName = 61;
// The paid preparer's block, without the date it is signed on.
constexpr std::array kPreparer{54, 56, 57, 58, 59, 60, 62};
}  // namespace p1

enum class Person { Donor, Spouse };

// One list of Schedule A gifts of one person: four items on page 2, then the
// rows of the four copies of its continuation page.
struct GiftList {
    int firstA;      // page 2: column A of the first item
    int firstSplit;  // page 2: split mark of the first item
    int contPage;    // the continuation page of the list
};

struct SchedulePart {
    int stride;     // lines per gift
    int contSplit;  // continuation page: split mark of row 0
    int contName;   // continuation page: name of donor; the SSN follows
    GiftList donor, spouse;
    // Columns A to F: A, B, D, E, F in Part 1; A, B, C (election box), D, E, F
    // in Parts 2 and 3. G and H are computed.
    int enteredColumns() const { return stride - 2; }
    const GiftList& list(Person p) const { return p == Person::Donor ? donor : spouse; }
};

constexpr int kPage2 = 2;
constexpr int kItemsOnPage2 = 4;
constexpr int kContCopies = 4;
constexpr int kContRows = 40;
constexpr int kContFirstA = 2;

const std::array<SchedulePart, 3> kParts{{
    {7, 301, 282, {3, 31, 6}, {38, 66, 7}},
    {8, 350, 322, {75, 107, 8}, {115, 147, 9}},
    {8, 350, 322, {157, 189, 10}, {197, 229, 11}},
}};
constexpr int kDirectSkips = 1;  // index of Part 2 in kParts

// Schedule D, Part 1: the nontaxable portion (column C) of a person's k-th
// direct skip, six rows on page 4 and forty on the person's continuation page.
constexpr int kSchedDPage = 4;
constexpr int kSchedDRows = 6;
constexpr int kSchedDDonorC = 2, kSchedDSpouseC = 26, kSchedDRowStride = 4;
constexpr int kSchedDContDonor = 13, kSchedDContSpouse = 14;
constexpr int kSchedDContC = 5, kSchedDContStride = 5, kSchedDContRows = 40;
constexpr int kSchedDContName = 205;
// Only the first two copies of the direct-skip continuation page reach
// Schedule D.
constexpr int kSchedDSourceCopies = 2;
// Schedule D, Part 3 continuation pages (donor, spouse) and their name line.
constexpr int kSchedD3ContDonor = 15, kSchedD3ContSpouse = 16, kSchedD3ContName = 284;

// ----- Gifts ------------------------------------------------------------------

// A gift's place in its person's list: 0 to 3 on page 2, then 40 rows per
// continuation copy.
using Slot = int;
constexpr Slot kSlots = kItemsOnPage2 + kContCopies * kContRows;

struct GiftAddress {
    int page, copy, a, split;
};

GiftAddress addressOf(const SchedulePart& part, Person person, Slot slot) {
    const GiftList& l = part.list(person);
    if (slot < kItemsOnPage2) return {kPage2, 0, l.firstA + part.stride * slot, l.firstSplit + slot};
    const int row = (slot - kItemsOnPage2) % kContRows;
    const int copy = (slot - kItemsOnPage2) / kContRows;
    return {l.contPage, copy, kContFirstA + part.stride * row, part.contSplit + row};
}

bool isSplit(const TAnswer& s, const GiftAddress& g) {
    return s.Text(g.page, g.copy, g.split) == "X";
}

bool isEmpty(const TAnswer& s, const SchedulePart& part, const GiftAddress& g) {
    for (int c = 0; c < part.enteredColumns(); ++c)
        if (!s.Text(g.page, g.copy, g.a + c).empty()) return false;
    return s.Text(g.page, g.copy, g.split).empty();
}

// Column A as the computation leaves it: the first donor item of each Part on
// page 2 is always item 1, whatever the entry holds before the return is
// computed.
std::string columnA(const TAnswer& s, Person person, Slot slot, const GiftAddress& g) {
    if (person == Person::Donor && slot == 0) return "1";
    return s.Text(g.page, g.copy, g.a);
}

void copyGift(const TAnswer& from, const SchedulePart& part, Person fromPerson, Slot fromSlot, TAnswer& to,
              Person toPerson, Slot toSlot) {
    const GiftAddress f = addressOf(part, fromPerson, fromSlot);
    const GiftAddress t = addressOf(part, toPerson, toSlot);
    to.SetText(t.page, t.copy, t.a, columnA(from, fromPerson, fromSlot, f));
    for (int c = 1; c < part.enteredColumns(); ++c)
        to.SetText(t.page, t.copy, t.a + c, from.Text(f.page, f.copy, f.a + c));
    to.SetText(t.page, t.copy, t.split, from.Text(f.page, f.copy, f.split));
}

// Where each gift of the original went: (person, slot) -> (person, slot).
using SlotMap = std::map<std::pair<Person, Slot>, std::pair<Person, Slot>>;

// The spouse's lists become the new donor's own and the donor's split gifts
// the new spouse's lists, each list in its order and without gaps.
SlotMap swapGifts(const TAnswer& from, const SchedulePart& part, TAnswer& to) {
    SlotMap moved;
    auto move = [&](Person fromPerson, Person toPerson, bool splitOnly) {
        Slot next = 0;
        for (Slot slot = 0; slot < kSlots; ++slot) {
            const GiftAddress g = addressOf(part, fromPerson, slot);
            if (splitOnly ? !isSplit(from, g) : isEmpty(from, part, g)) continue;
            copyGift(from, part, fromPerson, slot, to, toPerson, next);
            moved[{fromPerson, slot}] = {toPerson, next};
            ++next;
        }
    };
    move(Person::Spouse, Person::Donor, false);
    move(Person::Donor, Person::Spouse, true);
    return moved;
}

// Item numbers run on from the donor's gifts to the spouse's in each Part, as
// on the return they came from. The gifts change sides, so they are numbered
// anew: the computation makes the donor's first item number 1 in any case. A
// gift left without an item number keeps none: it is not counted as a donee's
// gift nor taken to Schedule D.
void numberGifts(const SchedulePart& part, TAnswer& to) {
    int next = 1;
    for (Person person : {Person::Donor, Person::Spouse})
        for (Slot slot = 0; slot < kSlots; ++slot) {
            const GiftAddress g = addressOf(part, person, slot);
            const bool numbered = person == Person::Donor && slot == 0
                                      ? !isEmpty(to, part, g)
                                      : !to.Text(g.page, g.copy, g.a).empty();
            if (numbered) to.SetText(g.page, g.copy, g.a, std::to_string(next++));
        }
}

// ----- Schedule D, Part 1 -----------------------------------------------------------

// The person's direct skips in the order Schedule D, Part 1 lists them: those
// with an item number and a donee, from page 2 and the first two copies of
// the continuation page.
std::vector<Slot> directSkips(const TAnswer& s, Person person) {
    const SchedulePart& part = kParts[kDirectSkips];
    std::vector<Slot> out;
    for (Slot slot = 0; slot < kItemsOnPage2 + kSchedDSourceCopies * kContRows; ++slot) {
        const GiftAddress g = addressOf(part, person, slot);
        if (!columnA(s, person, slot, g).empty() && !s.Text(g.page, g.copy, g.a + 1).empty())
            out.push_back(slot);
    }
    return out;
}

struct Address {
    int page, copy, line;
};

// Column C of the person's k-th direct skip on Schedule D, Part 1, if it has a row.
std::optional<Address> schedDColumnC(Person person, size_t k) {
    const bool donor = person == Person::Donor;
    const int n = static_cast<int>(k);
    if (n < kSchedDRows)
        return Address{kSchedDPage, 0, (donor ? kSchedDDonorC : kSchedDSpouseC) + kSchedDRowStride * n};
    if (n < kSchedDRows + kSchedDContRows)
        return Address{donor ? kSchedDContDonor : kSchedDContSpouse, 0,
                       kSchedDContC + kSchedDContStride * (n - kSchedDRows)};
    return std::nullopt;
}

// The nontaxable portion entered for a direct skip stays with that transfer,
// wherever the transfer now stands on Schedule D.
void carryNontaxablePortions(const TAnswer& from, const SlotMap& moved, TAnswer& to) {
    std::map<std::pair<Person, Slot>, std::string> portion;
    for (Person person : {Person::Donor, Person::Spouse}) {
        const std::vector<Slot> skips = directSkips(from, person);
        for (size_t k = 0; k < skips.size(); ++k) {
            const auto c = schedDColumnC(person, k);
            if (!c) break;
            const std::string& text = from.Text(c->page, c->copy, c->line);
            const auto m = moved.find({person, skips[k]});
            if (!text.empty() && m != moved.end()) portion[m->second] = text;
        }
    }
    for (Person person : {Person::Donor, Person::Spouse}) {
        const std::vector<Slot> skips = directSkips(to, person);
        for (size_t k = 0; k < skips.size(); ++k) {
            const auto c = schedDColumnC(person, k);
            if (!c) break;
            const auto p = portion.find({person, skips[k]});
            if (p != portion.end()) to.SetText(c->page, c->copy, c->line, p->second);
        }
    }
}

// ----- Names ----------------------------------------------------------------------

std::string trimmed(std::string_view s) {
    return TrimTrailing(TrimLeading(s));
}

std::string joined(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + " " + b;
}

// "Whitfield-Robert-J" from "Whitfield" and "Robert J.": letters, digits and
// single hyphens, safe in a file name everywhere.
std::string fileNamePart(const std::string& text) {
    std::string out;
    bool gap = false;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c >= 0x80) {
            if (gap && !out.empty()) out.push_back('-');
            out.push_back(static_cast<char>(c));
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

void fillPage1(const TAnswer& from, const SpouseReturnNames& names, TAnswer& to) {
    using namespace p1;
    auto copy = [&](int line) { to.SetText(kPage, 0, line, from.Text(kPage, 0, line)); };
    to.SetText(kPage, 0, kFirstName, trimmed(names.firstName));
    to.SetText(kPage, 0, kLastName, trimmed(names.lastName));
    to.SetText(kPage, 0, kSsn, trimmed(names.ssn));
    for (int line : {kAddress, kDomicile, kCity, kCitizenship}) copy(line);
    // Both consent, so both answer line 12 Yes and name each other.
    to.SetText(kPage, 0, kConsentYes, "X");
    to.SetText(kPage, 0, kSpouseName, trimmed(names.spouseName));
    to.SetText(kPage, 0, kSpouseSsn, trimmed(names.spouseSsn));
    for (int line : {kMarriedAllYearYes, kMarriedAllYearNo, kMarried, kDivorced, kWidowed, kMarriageDate})
        copy(line);
    // This return exists because both file.
    to.SetText(kPage, 0, kSpouseFilesYes, "X");
    for (int line : kPreparer) copy(line);

    const std::string first = trimmed(names.firstName);
    const std::string last = trimmed(names.lastName);
    const std::string client = last.empty() || first.empty() ? joined(first, last) : last + ", " + first;
    to.SetText(kPage, 0, kClientName, client + " (consenting spouse of " + trimmed(names.spouseName) + ")");
    std::string file = fileNamePart(last);
    const std::string firstPart = fileNamePart(first);
    if (!firstPart.empty()) file = file.empty() ? firstPart : file + "-" + firstPart;
    to.SetText(kPage, 0, kFileName, (file.empty() ? std::string("Spouse") : file) + "-709-2019");
}

bool listUsed(const TAnswer& s, const SchedulePart& part, Person person, int copy) {
    for (int row = 0; row < kContRows; ++row) {
        const Slot slot = kItemsOnPage2 + copy * kContRows + row;
        if (!isEmpty(s, part, addressOf(part, person, slot))) return true;
    }
    return false;
}

// Every continuation page the new return uses names its donor.
void nameContinuationPages(const SpouseReturnNames& names, TAnswer& to) {
    const std::string name = joined(trimmed(names.firstName), trimmed(names.lastName));
    const std::string ssn = trimmed(names.ssn);
    auto put = [&](int page, int copy, int line) {
        to.SetText(page, copy, line, name);
        to.SetText(page, copy, line + 1, ssn);
    };
    for (const SchedulePart& part : kParts)
        for (Person person : {Person::Donor, Person::Spouse})
            for (int copy = 0; copy < kContCopies; ++copy)
                if (listUsed(to, part, person, copy)) put(part.list(person).contPage, copy, part.contName);
    // Schedule D runs onto its continuation pages after the sixth direct skip.
    if (directSkips(to, Person::Donor).size() > static_cast<size_t>(kSchedDRows)) {
        put(kSchedDContDonor, 0, kSchedDContName);
        put(kSchedD3ContDonor, 0, kSchedD3ContName);
    }
    if (directSkips(to, Person::Spouse).size() > static_cast<size_t>(kSchedDRows)) {
        put(kSchedDContSpouse, 0, kSchedDContName);
        put(kSchedD3ContSpouse, 0, kSchedD3ContName);
    }
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

}  // namespace

SpouseReturnRefused::SpouseReturnRefused(std::vector<std::string> missing)
    : std::runtime_error(joinLines(missing)), missing_(std::move(missing)) {}

std::vector<std::string> MissingSpouseConsent(const TAnswer& store) {
    using namespace p1;
    std::vector<std::string> missing;
    if (store.Text(kPage, 0, kConsentYes) != "X" || store.Text(kPage, 0, kConsentNo) == "X")
        missing.emplace_back("Line 12 (consent to split gifts) is not answered Yes.");
    if (trimmed(store.Text(kPage, 0, kSpouseName)).empty())
        missing.emplace_back("Line 13 (name of consenting spouse) is empty.");
    if (trimmed(store.Text(kPage, 0, kSpouseSsn)).empty())
        missing.emplace_back("Line 14 (consenting spouse's SSN) is empty.");
    return missing;
}

SpouseReturnNames SpouseNamesFrom(const TAnswer& store) {
    using namespace p1;
    SpouseReturnNames n;
    const std::string spouse = trimmed(store.Text(kPage, 0, kSpouseName));
    const size_t blank = spouse.find_last_of(" \t");
    if (blank == std::string::npos) {
        n.lastName = spouse;
    } else {
        n.firstName = trimmed(std::string_view(spouse).substr(0, blank));
        n.lastName = spouse.substr(blank + 1);
    }
    n.ssn = trimmed(store.Text(kPage, 0, kSpouseSsn));
    n.spouseName =
        joined(trimmed(store.Text(kPage, 0, kFirstName)), trimmed(store.Text(kPage, 0, kLastName)));
    n.spouseSsn = trimmed(store.Text(kPage, 0, kSsn));
    return n;
}

std::vector<std::string> MissingSpouseNames(const SpouseReturnNames& names) {
    std::vector<std::string> missing;
    if (trimmed(names.lastName).empty()) missing.emplace_back("The consenting spouse's last name is empty.");
    if (trimmed(names.ssn).empty()) missing.emplace_back("The consenting spouse's SSN is empty.");
    return missing;
}

std::unique_ptr<TAnswer> MakeSpouseReturn(const TAnswer& store, const SpouseReturnNames& names) {
    if (auto missing = MissingSpouseConsent(store); !missing.empty())
        throw SpouseReturnRefused(std::move(missing));
    if (auto missing = MissingSpouseNames(names); !missing.empty())
        throw SpouseReturnRefused(std::move(missing));

    auto spouse = std::make_unique<TAnswer>();
    fillPage1(store, names, *spouse);
    SlotMap moved;
    for (const SchedulePart& part : kParts) {
        SlotMap m = swapGifts(store, part, *spouse);
        numberGifts(part, *spouse);
        if (&part == &kParts[kDirectSkips]) moved = std::move(m);
    }
    carryNontaxablePortions(store, moved, *spouse);
    nameContinuationPages(names, *spouse);
    SettleReturn(*spouse);
    return spouse;
}

std::unique_ptr<TAnswer> MakeSpouseReturn(const TAnswer& store) {
    return MakeSpouseReturn(store, SpouseNamesFrom(store));
}

}  // namespace tessel
