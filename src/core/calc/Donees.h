// The donee worksheet: every person who received a 2019 gift (or holds a
// power to withdraw one), the facts that decide the annual exclusions, and
// the exclusions worked out person by person from them.
//
// The program proposes each fact from the donee texts and the form; a fact
// counts only once the preparer confirms it, and a confirmation lapses when
// the text or the gift it was read from changes. Only confirmations are kept
// in the store (page 19, copies 1 to 23, which the form never uses): the
// proposals are read again from the texts whenever the worksheet is made.
//
// A return whose worksheet is started takes Schedule A, Part 4, line 2, page 1
// line 10 and Schedule D, Part 1, column C from it; a return that has not
// started it computes them as before.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "answers/Lines.h"
#include "calc/GiftLists.h"
#include "calc/Persons.h"

namespace tessel {

namespace donees {
// Where the worksheet is kept: copies 1 to 23 of page 19 as one pool of
// lines; pool line i is copy 1 + i / 401, line i % 401. Line 0 holds the mark.
inline constexpr int kPage = lines::Page19::kPage;
inline constexpr int kFirstCopy = 1;
inline constexpr int kLastCopy = 23;
inline constexpr int kLinesPerCopy = 401;
inline constexpr int kPoolLines = (kLastCopy - kFirstCopy + 1) * kLinesPerCopy;
inline constexpr const char* kMark = "Tessel donees 1";
}  // namespace donees

// What a fact is about.
enum class DoneeFactKind {
    // Of a person.
    SamePerson,    // the texts of the row name one person
    Relationship,  // the person's relationship to the donor
    Spouse,        // the person is the donor's spouse: "yes" / "no"
    Citizenship,   // of the spouse: "citizen", "resident not a citizen", "nonresident not a citizen", "not a citizen"
    SkipPerson,    // "yes" / "no"
    Address,       // the donee's address (column B asks for it)
    // Of a gift.
    PresentInterest,   // an outright gift is a present interest: "yes" / "no"
    Holders,           // a gift in trust: who may withdraw how much, "Ann Lee = 15,000; Bo Lee = 15,000"
    Section2642c2,     // a direct skip to a trust meets section 2642(c)(2): "yes" / "no"
    MaritalQualifies,  // a gift to the spouse would qualify for the marital deduction: "yes" / "no"
    Plan529,           // a 529 contribution: "contribution = 75,000; elected = 75,000"
};

// The fact's name as the worksheet, the review and `donees` show it
// ("spouse", "citizenship", "holders", ...); and back (false when unknown).
const char* DoneeFactName(DoneeFactKind kind);
bool DoneeFactFromName(std::string_view name, DoneeFactKind& kind);

enum class FactState { Unknown, Proposed, Confirmed };
const char* FactStateName(FactState state);  // "unknown", "proposed", "confirmed"

struct DoneeFact {
    DoneeFactKind kind{};
    FactState state = FactState::Unknown;
    std::string value;     // what counts: the confirmed value, or the proposal while unconfirmed
    std::string proposal;  // what the program reads from the texts ("" when it reads nothing)
    std::string source;    // the text the proposal was read from
    std::string note;      // a caution that goes with the proposal
    std::string seal;      // what a confirmation is sealed with (the source as it stands now)
};

// A power to withdraw from a gift in trust, as the worksheet counts it.
struct WithdrawalPower {
    size_t holder = 0;     // index of the person
    double power = 0;      // what the holder could withdraw from this contribution (the donor's share)
    bool amountKnown = false;
    double taken = 0;      // the exclusion it takes
};

struct DoneeGift {
    ScheduleAList list{};
    int row = 0;
    LineAddress item;       // column A of the gift
    std::string number;     // column A, trimmed
    std::string donee;      // column B as typed
    std::string where;      // "Schedule A, Part 2, item 3"
    int date = 0;           // yyyymmdd, 0 when no date
    double value = 0;       // column F
    double net = 0;         // column H (the donor's share of a split gift)
    bool split = false;
    TrustTerms terms;         // what the donee text says of a trust
    bool trust = false;       // the donee text names a trust (terms.trust)
    bool directSkip = false;  // Part 2
    size_t person = 0;
    std::vector<DoneeFact> facts;
    std::vector<WithdrawalPower> powers;
    double excluded = 0;    // the part of column H the annual exclusions cover
    double nontaxable = 0;  // Schedule D, Part 1, column C of a direct skip
    const DoneeFact* fact(DoneeFactKind kind) const;
};

// One step of a person's exclusion, in date order: a gift to the person or a
// power the person holds over a gift in trust.
struct ExclusionStep {
    size_t gift = 0;
    bool power = false;
    double offered = 0;  // the gift's column H, or the power
    double taken = 0;
    std::string why;     // "no present interest", "the exclusion is used up", ...
};

struct DoneePerson {
    std::string key;                 // the person key (letter case and blanks aside)
    std::string name;                // as first typed
    std::vector<std::string> texts;  // the donee texts of the row, as first typed
    bool trust = false;
    bool holderOnly = false;         // named only as the holder of a withdrawal power
    std::vector<DoneeFact> facts;
    std::vector<size_t> gifts;
    std::vector<ExclusionStep> steps;
    double cap = 0;                  // the person's annual exclusion
    double exclusion = 0;            // what the person's gifts and powers took
    bool counted = false;            // counted on page 1, line 10
    std::string countedWhy;
    const DoneeFact* fact(DoneeFactKind kind) const;
    bool isSpouse() const;
};

struct DoneeWorksheet {
    bool started = false;
    // Whether unconfirmed proposals counted as confirmed (the review's
    // working-out of a return that has not started the worksheet).
    bool fromProposals = false;
    std::vector<DoneePerson> persons;
    std::vector<DoneeGift> gifts;
    double line2 = 0;  // before the cap at line 1
    int line10 = 0;
    // Confirmations kept that no longer match a fact (their text changed).
    int lapsed = 0;
    // Every fact still to confirm.
    int unconfirmed() const;
    // The gift whose column A is at `item`; null when none.
    const DoneeGift* giftAt(const LineAddress& item) const;
};

// A person's annual exclusion for the year: the larger one of a spouse who
// is not a U.S. citizen, otherwise the exclusion of every donee.
double AnnualExclusionOf(bool nonCitizenSpouse);

// Whether the return uses the worksheet.
bool DoneeWorksheetStarted(const TAnswer& s);

// The worksheet of a return: its persons and gifts, the facts proposed and
// confirmed, and the exclusions. With `fromProposals` every proposal counts as
// if it were confirmed (how the review checks a return that has not started
// the worksheet); otherwise a fact counts only once confirmed and an
// unconfirmed one counts as the answer with the smaller exclusion. Reads the
// store only and reports nothing.
DoneeWorksheet MakeDoneeWorksheet(const TAnswer& s, bool fromProposals = false);

// ----- Changes, each of which the window makes one step of the document ------

// A confirmed fact as the store keeps it.
struct DoneeConfirmation {
    std::string subject;  // "p:<person key>" or "g:<page>.<copy>.<line of column A>"
    DoneeFactKind kind{};
    std::string seal;
    std::string value;
    bool operator==(const DoneeConfirmation&) const = default;
};
// The subject of a person's or a gift's facts.
std::string PersonSubject(const DoneePerson& person);
std::string GiftSubject(const DoneeGift& gift);
// The confirmation of a fact with `value` (the proposal when empty).
DoneeConfirmation ConfirmationOf(const std::string& subject, const DoneeFact& fact, std::string value = {});

// One line of the store for a confirmation, and back.
std::string DoneeRecordText(const DoneeConfirmation& c);
std::optional<DoneeConfirmation> ParseDoneeRecord(std::string_view text);

// Thrown when the worksheet's lines are full; the store is left unchanged.
class DoneeRoomError : public std::runtime_error {
public:
    DoneeRoomError();
};

// Starts the worksheet (writes its mark). False when it was started already.
bool StartDoneeWorksheet(TAnswer& s);
// Whether the store keeps exactly this confirmation.
bool DoneeFactConfirmed(const TAnswer& s, const DoneeConfirmation& c);
// Keeps a confirmation, in place of one of the same subject and fact. False
// when the store already holds it. "same person: no" is kept as what it
// means: every text of the row after the first is split off as a person of
// its own (SplitDonee).
bool ConfirmDoneeFact(TAnswer& s, const DoneeConfirmation& c);
// Forgets the confirmation of a fact. False when there was none.
bool UnconfirmDoneeFact(TAnswer& s, const std::string& subject, DoneeFactKind kind);
// Joins the row `from` into the row `into` (person keys): the texts of both
// are one person. False when nothing changes.
bool JoinDonees(TAnswer& s, const std::string& into, const std::string& from);
// Splits a donee text off its row as a person of its own. False when nothing
// changes.
bool SplitDonee(TAnswer& s, std::string_view doneeText);
// Stops using the worksheet: its lines are emptied.
void ClearDoneeWorksheet(TAnswer& s);

// Starts the worksheet of `to` with what `from` keeps (nothing when `from`
// has not started it): the joins, the splits and the confirmations of
// persons as they stand, and those of gifts where `movedTo` says the gift's
// column A now stands (none: the gift is not in `to`, and its facts stay
// behind). A confirmation whose text reads otherwise in `to` lapses there,
// as any would. Throws DoneeRoomError, leaving `to` unchanged, when the
// facts do not fit.
void CarryDoneeWorksheet(const TAnswer& from, TAnswer& to,
                         const std::function<std::optional<LineAddress>(const LineAddress&)>& movedTo);

// The 529 facts of a gift ("contribution = 75,000; elected = 75,000").
struct Plan529Facts {
    double contribution = 0;
    double elected = 0;
    bool known = false;
    // The part of the amount elected that belongs to 2019: a fifth.
    double fifth() const;
    // The contribution above the amount elected, a gift of 2019 in full.
    double excess() const;
    // What Schedule A lists for 2019: the fifth and the excess.
    double listed() const;
};
Plan529Facts ReadPlan529(std::string_view value);
// The election over a whole contribution: as much of it as the election
// may spread over the five years (five annual exclusions).
Plan529Facts Plan529Election(double contribution);
std::string Plan529Text(double contribution, double elected);

// The holders of a Holders fact value ("Ann Lee = 15,000; Bo Lee = ?").
struct HolderEntry {
    std::string name;
    std::optional<double> amount;
};
std::vector<HolderEntry> ReadHolders(std::string_view value);
std::string HoldersText(const std::vector<HolderEntry>& holders);

// The holders a trust's donee text names ("Crummey powers: Ann Lee, Bo Lee",
// "Ann and Bo Lee each hold a withdrawal power of 15,000"); empty when it
// names none.
std::vector<HolderEntry> ProposeHolders(std::string_view donee);

}  // namespace tessel
