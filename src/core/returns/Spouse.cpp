#include "returns/Spouse.h"

#include <cctype>
#include <map>
#include <set>
#include <stdexcept>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "answers/Attachments.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/CalcSupport.h"
#include "calc/GiftLists.h"
#include "calc/Donees.h"
#include "calc/LateReturn.h"
#include "calc/Settle.h"
#include "review/Review.h"

namespace tessel {

namespace {

using lines::At;
namespace Page1 = lines::Page1;
namespace Continuation = lines::Continuation;

enum class Person { Donor, Spouse };

// ----- Gifts ------------------------------------------------------------------

constexpr int kParts = 3;
constexpr int kDirectSkipPart = 2;

// A gift's place in its person's list of a Part: the four items of page 2,
// then forty rows on each copy of the continuation page.
using Slot = int;
constexpr int kItemsOnPage2 = lines::Page2Gifts(1, false).items;
constexpr int kContRows = lines::ContinuationGifts(1, false).items;
constexpr Slot kSlots = kItemsOnPage2 + Continuation::kScheduleACopies * kContRows;

// A gift's row of its Schedule A list (calc/GiftLists.h).
struct GiftAddress {
    const ScheduleAList* list;
    int item;
    int page() const { return list->page; }
    int copy() const { return list->copy; }
    int a() const { return list->a(item); }
    int b() const { return list->b(item); }
    int mark() const { return list->split(item); }
    // Columns A to F, the entered ones: A, B, D, E, F in Part 1, with the
    // election box C between B and D in Parts 2 and 3.
    std::vector<int> entered() const {
        const lines::GiftList& l = list->layout;
        std::vector<int> out{a(), b()};
        if (l.c >= 0) out.push_back(a() + l.c);
        for (int offset : {l.d, l.e, l.f}) out.push_back(a() + offset);
        return out;
    }
};

GiftAddress addressOf(int part, Person person, Slot slot) {
    const bool spouse = person == Person::Spouse;
    const bool onPage2 = slot < kItemsOnPage2;
    const int copy = onPage2 ? 0 : (slot - kItemsOnPage2) / kContRows;
    for (const ScheduleAList& l : ScheduleALists())
        if (l.part == part && l.spouse == spouse && (l.page == 2) == onPage2 && l.copy == copy)
            return {&l, onPage2 ? slot : (slot - kItemsOnPage2) % kContRows};
    throw std::logic_error("no Schedule A list holds the slot");
}

std::string text(const TAnswer& s, const GiftAddress& g, int line) {
    return s.Text(g.page(), g.copy(), line);
}

bool isSplit(const TAnswer& s, const GiftAddress& g) {
    return text(s, g, g.mark()) == "X";
}

bool isEmpty(const TAnswer& s, const GiftAddress& g) {
    for (int line : g.entered())
        if (!text(s, g, line).empty()) return false;
    return text(s, g, g.mark()).empty();
}

// Column A as the computation leaves it: the first donor item of each Part on
// page 2 is always item 1, whatever the entry holds before the return is
// computed (a file may hold no computed lines at all).
std::string columnA(const TAnswer& s, int part, Person person, Slot slot) {
    if (person == Person::Donor && slot == 0) return "1";
    const GiftAddress g = addressOf(part, person, slot);
    return text(s, g, g.a());
}

void copyGift(const TAnswer& from, int part, Person fromPerson, Slot fromSlot, TAnswer& to, Person toPerson,
              Slot toSlot) {
    const GiftAddress f = addressOf(part, fromPerson, fromSlot);
    const GiftAddress t = addressOf(part, toPerson, toSlot);
    const std::vector<int> fromLines = f.entered();
    const std::vector<int> toLines = t.entered();
    to.SetText(t.page(), t.copy(), toLines[0], columnA(from, part, fromPerson, fromSlot));
    for (size_t c = 1; c < fromLines.size(); ++c)
        to.SetText(t.page(), t.copy(), toLines[c], text(from, f, fromLines[c]));
    to.SetText(t.page(), t.copy(), t.mark(), text(from, f, f.mark()));
}

// Where each gift of the original went: (person, slot) -> (person, slot).
using SlotMap = std::map<std::pair<Person, Slot>, std::pair<Person, Slot>>;

// The spouse's lists become the new donor's own and the donor's split gifts
// the new spouse's lists, each list in its order and without gaps.
SlotMap swapGifts(const TAnswer& from, int part, TAnswer& to) {
    SlotMap moved;
    auto move = [&](Person fromPerson, Person toPerson, bool splitOnly) {
        Slot next = 0;
        for (Slot slot = 0; slot < kSlots; ++slot) {
            const GiftAddress g = addressOf(part, fromPerson, slot);
            if (splitOnly ? !isSplit(from, g) : isEmpty(from, g)) continue;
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
void numberGifts(int part, TAnswer& to) {
    int next = 1;
    for (Person person : {Person::Donor, Person::Spouse})
        for (Slot slot = 0; slot < kSlots; ++slot) {
            const GiftAddress g = addressOf(part, person, slot);
            const bool numbered =
                person == Person::Donor && slot == 0 ? !isEmpty(to, g) : !text(to, g, g.a()).empty();
            if (numbered) to.SetText(g.page(), g.copy(), g.a(), std::to_string(next++));
        }
}

// ----- Schedule D, Part 1 -----------------------------------------------------------

// The person's direct skips in the order Schedule D, Part 1 lists them: those
// with an item number and a donee, from page 2 and the first two copies of
// the continuation page.
std::vector<Slot> directSkips(const TAnswer& s, Person person) {
    constexpr int kCopiesOnScheduleD = 2;
    std::vector<Slot> out;
    for (Slot slot = 0; slot < kItemsOnPage2 + kCopiesOnScheduleD * kContRows; ++slot) {
        const GiftAddress g = addressOf(kDirectSkipPart, person, slot);
        if (!columnA(s, kDirectSkipPart, person, slot).empty() && !text(s, g, g.b()).empty())
            out.push_back(slot);
    }
    return out;
}

// Column C of the person's k-th direct skip on Schedule D, Part 1 (the
// nontaxable portion) or Part 3 (the GST exemption allocated), copy 0, if it
// has a row there.
std::optional<At> scheduleDColumnC(int part, Person person, size_t k) {
    const bool spouse = person == Person::Spouse;
    const int n = static_cast<int>(k);
    if (part == 1) {
        const auto r = lines::ScheduleDPart1Row(spouse, n);
        return r ? std::optional<At>(At{r->list.page, r->list.C(r->row)}) : std::nullopt;
    }
    const auto r = lines::ScheduleDPart3Row(spouse, n);
    return r ? std::optional<At>(At{r->list.page, r->list.C(r->row)}) : std::nullopt;
}

size_t scheduleDPage4Rows() {
    return static_cast<size_t>(lines::ScheduleDPart1Rows(false).items);
}

// The nontaxable portion and the GST exemption entered for a direct skip stay
// with that transfer, wherever the transfer now stands on Schedule D: the
// spouses report the same split transfers, and the preparer starts from the
// other spouse's figures.
void carryScheduleDColumnsC(const TAnswer& from, const SlotMap& moved, TAnswer& to) {
    for (const int part : {1, 3}) {
        std::map<std::pair<Person, Slot>, std::string> entered;
        for (Person person : {Person::Donor, Person::Spouse}) {
            const std::vector<Slot> skips = directSkips(from, person);
            for (size_t k = 0; k < skips.size(); ++k) {
                const auto c = scheduleDColumnC(part, person, k);
                if (!c) break;
                const std::string& text = from.Text(c->page, 0, c->line);
                const auto m = moved.find({person, skips[k]});
                if (!text.empty() && m != moved.end()) entered[m->second] = text;
            }
        }
        for (Person person : {Person::Donor, Person::Spouse}) {
            const std::vector<Slot> skips = directSkips(to, person);
            for (size_t k = 0; k < skips.size(); ++k) {
                const auto c = scheduleDColumnC(part, person, k);
                if (!c) break;
                const auto e = entered.find({person, skips[k]});
                if (e != entered.end()) to.SetText(c->page, 0, c->line, e->second);
            }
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

std::string page1(const TAnswer& s, At at) {
    return s.Text(at.page, 0, at.line);
}
void setPage1(TAnswer& s, At at, std::string value) {
    s.SetText(at.page, 0, at.line, std::move(value));
}

void fillPage1(const TAnswer& from, const SpouseReturnNames& names, TAnswer& to) {
    using namespace Page1;
    setPage1(to, DonorFirstName, trimmed(names.firstName));
    setPage1(to, DonorLastName, trimmed(names.lastName));
    setPage1(to, DonorSsn, trimmed(names.ssn));
    // Both consent, so both answer line 12 Yes and name each other; line 17
    // is Yes because this return is the one the spouse files.
    setPage1(to, Line12ConsentYes, "X");
    setPage1(to, SpouseName, trimmed(names.spouseName));
    setPage1(to, SpouseSsn, trimmed(names.spouseSsn));
    setPage1(to, Line17Yes, "X");
    // What the spouses share (the date of consent too), and the preparer of
    // both returns (not the date the donor's return was signed on).
    for (At at : {DonorAddress, LegalResidence, CityStateZip, Citizenship, Line15Yes, Line15No, Line16Married,
                  Line16Divorced, Line16Widowed, Line16Date, Line18ConsentDate, PreparerName, SelfEmployedBox, Ptin, FirmName,
                  FirmEin, FirmAddress, FirmPhone})
        setPage1(to, at, page1(from, at));

    const std::string first = trimmed(names.firstName);
    const std::string last = trimmed(names.lastName);
    const std::string client = last.empty() || first.empty() ? joined(first, last) : last + ", " + first;
    setPage1(to, ClientName, CutToFieldLength(client + " (consenting spouse of " + trimmed(names.spouseName) + ")"));
    std::string file = fileNamePart(last);
    const std::string firstPart = fileNamePart(first);
    if (!firstPart.empty()) file = file.empty() ? firstPart : file + "-" + firstPart;
    setPage1(to, ProposedFileName, (file.empty() ? std::string("Spouse") : file) + "-709-2019");
}

bool continuationCopyUsed(const TAnswer& s, int part, Person person, int copy) {
    for (int row = 0; row < kContRows; ++row)
        if (!isEmpty(s, addressOf(part, person, kItemsOnPage2 + copy * kContRows + row))) return true;
    return false;
}

// Every continuation page the new return uses names its donor.
void nameContinuationPages(const SpouseReturnNames& names, TAnswer& to) {
    const std::string name = joined(trimmed(names.firstName), trimmed(names.lastName));
    const std::string ssn = trimmed(names.ssn);
    auto put = [&](int page, int copy, int nameLine, int ssnLine) {
        to.SetText(page, copy, nameLine, name);
        to.SetText(page, copy, ssnLine, ssn);
    };
    for (int part = 1; part <= kParts; ++part)
        for (Person person : {Person::Donor, Person::Spouse})
            for (int copy = 0; copy < Continuation::kScheduleACopies; ++copy)
                if (continuationCopyUsed(to, part, person, copy))
                    put(Continuation::ScheduleAPage(part, person == Person::Spouse), copy,
                        Continuation::ScheduleADonorName(part), Continuation::ScheduleADonorSsn(part));
    // Schedule D runs onto its continuation pages after a person's sixth
    // direct skip.
    for (Person person : {Person::Donor, Person::Spouse}) {
        if (directSkips(to, person).size() <= scheduleDPage4Rows()) continue;
        const bool spouse = person == Person::Spouse;
        put(Continuation::ScheduleDPart1Page(spouse), 0, Continuation::ScheduleDPart1DonorName,
            Continuation::ScheduleDPart1DonorSsn);
        put(Continuation::ScheduleDPart3Page(spouse), 0, Continuation::ScheduleDPart3DonorName,
            Continuation::ScheduleDPart3DonorSsn);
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

// ----- Attachments ------------------------------------------------------------------

// The statements that describe gifts both spouses report (an appraisal, a
// trust's instrument and terms) come along, naming the items as the gifts
// now stand. Elections and the DSUE support are the donor's own, and a
// statement about none of the gifts that moved stays behind.
void carryAttachments(const TAnswer& from, const std::map<int, SlotMap>& moved, TAnswer& to) {
    std::vector<Attachment> carried;
    for (const Attachment& a : ReadAttachments(from)) {
        if (a.kind != AttachmentKind::Valuation && a.kind != AttachmentKind::Trust) continue;
        Attachment c = a;
        c.items.clear();
        for (const AttachmentItem& item : a.items) {
            const auto part = moved.find(item.part);
            if (part == moved.end()) continue;
            const Person person = item.spouse ? Person::Spouse : Person::Donor;
            for (const auto& [was, now] : part->second) {
                if (was.first != person || columnA(from, item.part, person, was.second) != trimmed(item.number))
                    continue;
                const std::string number = trimmed(columnA(to, item.part, now.first, now.second));
                if (!number.empty()) c.items.push_back({item.part, now.first == Person::Spouse, number});
                break;
            }
        }
        if (!c.items.empty()) carried.push_back(std::move(c));
    }
    // Fewer than the return they came from holds: they fit.
    if (!carried.empty()) WriteAttachments(to, carried);
}

// The Late Return page: the filing date comes along (the two returns of a
// couple who split their gifts are filed together as a rule, and gift
// splitting on a late return stands only on the first return either spouse
// files), and so do the interest rates entered, which are everyone's. The
// payment date and the extension of time to file are the spouse's own and
// stay behind: the spouse's return is late unless an extension of its own is
// entered, and its balance is paid when it is filed unless the preparer says
// otherwise.
void carryLateFacts(const TAnswer& from, TAnswer& to) {
    LateFacts facts = ReadLateFacts(from);
    facts.paid.clear();
    facts.extension = false;
    WriteLateFacts(to, facts);
}

// The spouse's return of a return that uses the donee worksheet uses it too.
// The persons are the same people, and what the preparer confirmed about them
// and about the gifts both spouses report comes along (each gift's facts to
// where the gift now stands); a fact whose text reads otherwise on this
// return is to be confirmed again, and the review asks for it. Line 10,
// line 2 and Schedule D's column C are then computed from the worksheet.
void carryDonees(const TAnswer& from, const std::map<int, SlotMap>& moved, TAnswer& to) {
    std::map<std::tuple<int, int, int>, LineAddress> movedTo;
    for (const auto& [part, slots] : moved)
        for (const auto& [was, now] : slots) {
            const GiftAddress a = addressOf(part, was.first, was.second);
            const GiftAddress b = addressOf(part, now.first, now.second);
            movedTo[{a.page(), a.copy(), a.a()}] = {b.page(), b.copy(), b.a()};
        }
    CarryDoneeWorksheet(from, to, [&](const LineAddress& item) -> std::optional<LineAddress> {
        const auto it = movedTo.find({item.page, item.copy, item.line});
        if (it == movedTo.end()) return std::nullopt;
        return it->second;
    });
}

// Whether a person is the donor's spouse is asked anew on the spouse's
// return, whose spouse is the first return's donor. A person the preparer
// said is not the first donor's spouse received a gift from that donor, so
// is not that donor either: the answer stands, sealed with this return.
void carryNotSpouse(const TAnswer& from, TAnswer& to) {
    std::set<std::string> notSpouse;
    for (const DoneePerson& p : MakeDoneeWorksheet(from).persons)
        if (const DoneeFact* f = p.fact(DoneeFactKind::Spouse); f && f->state == FactState::Confirmed && f->value == "no")
            notSpouse.insert(p.key);
    for (const DoneePerson& p : MakeDoneeWorksheet(to).persons)
        if (const DoneeFact* f = p.fact(DoneeFactKind::Spouse);
            f && notSpouse.count(p.key) != 0 && f->state == FactState::Proposed && f->proposal == "no")
            ConfirmDoneeFact(to, ConfirmationOf(PersonSubject(p), *f));
}

}  // namespace

SpouseReturnRefused::SpouseReturnRefused(std::vector<std::string> missing)
    : std::runtime_error(joinLines(missing)), missing_(std::move(missing)) {}

std::vector<std::string> MissingSpouseConsent(const TAnswer& store) {
    using namespace Page1;
    std::vector<std::string> missing;
    if (page1(store, Line12ConsentYes) != "X" || page1(store, Line12ConsentNo) == "X")
        missing.emplace_back("Line 12 (consent to split gifts) is not answered Yes.");
    if (trimmed(page1(store, SpouseName)).empty())
        missing.emplace_back("Line 13 (name of consenting spouse) is empty.");
    if (trimmed(page1(store, SpouseSsn)).empty())
        missing.emplace_back("Line 14 (consenting spouse's SSN) is empty.");
    return missing;
}

SpouseReturnNames SpouseNamesFrom(const TAnswer& store) {
    using namespace Page1;
    SpouseReturnNames n;
    const std::string spouse = trimmed(page1(store, SpouseName));
    const size_t blank = spouse.find_last_of(" \t");
    if (blank == std::string::npos) {
        n.lastName = spouse;
    } else {
        n.firstName = trimmed(std::string_view(spouse).substr(0, blank));
        n.lastName = spouse.substr(blank + 1);
    }
    n.ssn = trimmed(page1(store, SpouseSsn));
    n.spouseName = joined(trimmed(page1(store, DonorFirstName)), trimmed(page1(store, DonorLastName)));
    n.spouseSsn = trimmed(page1(store, DonorSsn));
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
    std::map<int, SlotMap> moved;
    for (int part = 1; part <= kParts; ++part) {
        moved[part] = swapGifts(store, part, *spouse);
        numberGifts(part, *spouse);
    }
    carryScheduleDColumnsC(store, moved[kDirectSkipPart], *spouse);
    carryAttachments(store, moved, *spouse);
    carryLateFacts(store, *spouse);
    if (DoneeWorksheetStarted(store)) carryDonees(store, moved, *spouse);
    nameContinuationPages(names, *spouse);
    SettleReturn(*spouse);
    if (DoneeWorksheetStarted(*spouse)) {
        carryNotSpouse(store, *spouse);
        SettleReturn(*spouse);
        // Column C is this return's own, from its worksheet: which half of a
        // transfer made the same day takes the exclusion may differ from the
        // first return, and the exemption allocated to each transfer follows
        // its net transfer as the first return's did.
        FixReturn(*spouse, {"exemption-over-transfer", "exemption-not-allocated"});
    } else {
        // The persons and their exclusions are known from the gifts: line 10
        // and line 2 are set to what the donee worksheet proposes, as
        // overrides the preparer sees (the worksheet itself is the
        // preparer's to start: its facts count once confirmed).
        const DoneeWorksheet donees = MakeDoneeWorksheet(*spouse, true);
        const auto overrideWith = [&](lines::At at, std::string text) {
            spouse->SetText(at.page, 0, at.line, std::move(text));
            spouse->SetOvRide(at.page, 0, at.line, true);
        };
        overrideWith(Page1::TotalDonees, std::to_string(donees.line10));
        overrideWith(lines::Page3::Part4Line2,
                     WholeAmountText(std::min(donees.line2, calc::W(*spouse, lines::Page3::Part4Line1))));
        SettleReturn(*spouse);
    }
    // The spouse's halves of the gifts to trusts take the automatic
    // allocation of GST exemption, as the law does unless the spouse elects
    // out (the 2632(c) boxes come with the gifts).
    FixReturn(*spouse, {"automatic-allocation-missing"});
    return spouse;
}

std::unique_ptr<TAnswer> MakeSpouseReturn(const TAnswer& store) {
    return MakeSpouseReturn(store, SpouseNamesFrom(store));
}

}  // namespace tessel
