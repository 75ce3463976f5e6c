/*
 * Reviews the donee worksheet and appends its findings to the caller's vector. ReviewDonees builds
 * a DoneeRules over the answer store, the worksheet and that vector, and run picks one of two
 * paths. A worksheet not yet started only gets its worked-out exclusions and donee count compared
 * with the return. A started one is checked for unconfirmed proposals, then persons, trust
 * holders, 529 rows and overridden computed lines, and findings come out in that order. Every
 * check reads the return through the private EntryReader base and reports through add; many
 * findings carry a Fix that either confirms a donee fact or writes one line's text.
 */
#include "review/DoneeRules.h"

#include <cmath>

#include "answers/Misc.h"
#include "calc/CalcSupport.h"
#include "calc/Persons.h"
#include "calc/SchedD.h"
#include "calc/TaxYear.h"
#include "review/ReviewSupport.h"

namespace tessel::review {

namespace {

namespace P1 = lines::Page1;
namespace P2 = lines::Page2;
namespace P3 = lines::Page3;
constexpr double kCent = 0.005;

class DoneeRules : private EntryReader {
public:
    // The worksheet and the output vector are held by reference, so both must outlive the object;
    // ReviewDonees uses it within one statement.
    DoneeRules(const TAnswer& s, const DoneeWorksheet& donees, std::vector<Finding>& out)
        : EntryReader(s), w_(donees), out_(out) {}

    void run() {
        // An unstarted worksheet has no confirmed facts or overrides to judge, so only the
        // comparison with the return is made.
        if (!w_.started) {
            notStarted();
            return;
        }
        facts();
        persons();
        trusts();
        plans529();
        overrides();
    }

private:
    void add(Severity severity, const char* id, std::string text, const LineAddress& at,
             std::optional<Fix> fix = std::nullopt) {
        out_.push_back({severity, id, std::move(text), at.page, at.copy, at.line, std::move(fix)});
    }

    // Where a person's or gift's finding points: the donee of the gift.
    LineAddress giftPlace(const DoneeGift& g) const { return {g.list.page, g.list.copy, g.list.b(g.row)}; }
    LineAddress personPlace(const DoneePerson& p) const {
        if (!p.gifts.empty()) return giftPlace(w_.gifts[p.gifts.front()]);
        for (const DoneeGift& g : w_.gifts)
            for (const WithdrawalPower& pw : g.powers)
                if (&w_.persons[pw.holder] == &p) return giftPlace(g);
        return {P3::Part4Line2.page, 0, P3::Part4Line2.line};
    }
    // The name up to its first comma; a name without one is shown whole, since find returns npos
    // and substr then runs to the end.
    static std::string shown(const DoneePerson& p) { return p.name.substr(0, p.name.find(',')); }

    // The address is only nominal: changesReturn and ApplyFix in Fixes.cpp test fix.donee before
    // they look at page and line, so the confirmation record decides what the fix does.
    static Fix confirming(const std::string& subject, const DoneeFact& f) {
        Fix fix;
        fix.page = donees::kPage;
        fix.copy = donees::kFirstCopy;
        fix.line = 0;
        fix.donee = ConfirmationOf(subject, f);
        fix.value = DoneeRecordText(*fix.donee);
        return fix;
    }

    void proposal(const std::string& subject, const std::string& who, const DoneeFact& f, const LineAddress& at) {
        // Confirmed and unknown facts are judged by the other checks; only a pending proposal is
        // reported here.
        if (f.state != FactState::Proposed) return;
        // Only the part of the source before the first '\x1f' character is quoted.
        std::string text = "Donee worksheet, " + who + ": " + DoneeFactName(f.kind) + " is proposed as " +
                           inQuotes(f.proposal) + " from the text " + inQuotes(f.source.substr(0, f.source.find('\x1f'))) +
                           ". A proposal counts only once confirmed: confirm it, or enter what is right on the "
                           "Donee Worksheet page.";
        if (!f.note.empty()) text += " " + f.note;
        add(Severity::Error, "donee-fact-unconfirmed", std::move(text), at, confirming(subject, f));
    }

    void facts() {
        for (const DoneePerson& p : w_.persons)
            for (const DoneeFact& f : p.facts) proposal(PersonSubject(p), shown(p), f, personPlace(p));
        for (const DoneeGift& g : w_.gifts)
            for (const DoneeFact& f : g.facts) proposal(GiftSubject(g), g.where, f, giftPlace(g));
    }

    void persons() {
        // Read once, because the nonresident-spouse check in the loop below needs it for every
        // spouse.
        const bool splitting = marked(P1::Line12ConsentYes);
        for (const DoneePerson& p : w_.persons) {
            const DoneeFact* spouse = p.fact(DoneeFactKind::Spouse);
            // Warns only when a confirmed value overrides a proposal that read "yes", which means
            // the preparer kept the person from being the spouse against the text.
            if (spouse && spouse->state == FactState::Confirmed && spouse->value != "yes" && spouse->proposal == "yes")
                add(Severity::Warning, "donee-reads-as-spouse",
                    "Donee worksheet, " + shown(p) + ": the text reads as the donor\xE2\x80\x99s spouse, but the row " +
                        "says the person is not the spouse. Check the row: the spouse\xE2\x80\x99s exclusion and "
                        "marital deduction follow from it.",
                    personPlace(p));
            if (!p.isSpouse()) continue;
            const DoneeFact* citizenship = p.fact(DoneeFactKind::Citizenship);
            // A missing fact and an Unknown one are treated alike; the else branch therefore
            // always has a citizenship value to compare.
            if (!citizenship || citizenship->state == FactState::Unknown)
                add(Severity::Error, "donee-spouse-citizenship",
                    "Donee worksheet, " + shown(p) + ": the spouse\xE2\x80\x99s citizenship is not stated. A spouse who "
                        "is a U.S. citizen has the marital deduction; one who is not has an annual exclusion of up to " +
                        dollars(taxyear::kNonCitizenSpouseExclusion) + " instead. Enter it on the Donee Worksheet page.",
                    personPlace(p));
            else if (splitting && citizenship->value == "nonresident not a citizen")
                add(Severity::Error, "split-nonresident-spouse",
                    "Line 12 says the spouses split their gifts, but the donee worksheet says the spouse, " + shown(p) +
                        ", is a nonresident who is not a U.S. citizen. Gifts can be split only with a spouse who is a "
                        "citizen or resident of the United States.",
                    {P1::Line12ConsentYes.page, 0, P1::Line12ConsentYes.line});
        }
        // A second pass, so every spouse finding comes before any address note. Trusts and persons
        // who only hold powers are skipped, a person with no address fact at all is not reported,
        // and a proposed address is left to facts().
        for (const DoneePerson& p : w_.persons) {
            if (p.trust || p.holderOnly) continue;
            const DoneeFact* address = p.fact(DoneeFactKind::Address);
            if (address && address->value.empty() && address->state != FactState::Proposed)
                add(Severity::Note, "donee-address-missing",
                    "Donee worksheet, " + shown(p) + ": column B asks for the donee\xE2\x80\x99s address; the text "
                        "gives none.",
                    personPlace(p));
        }
    }

    void trusts() {
        for (const DoneeGift& g : w_.gifts) {
            if (!g.trust) continue;
            const DoneeFact* holders = g.fact(DoneeFactKind::Holders);
            // A proposed holders list is already reported by facts(), so its contents are not
            // judged until it is confirmed.
            if (!holders || holders->state == FactState::Proposed) continue;
            const TrustTerms terms = ReadTrustTerms(g.donee);
            // Both conditions are needed: the text claims withdrawal powers, yet the confirmed
            // list names nobody.
            if (ReadHolders(holders->value).empty() && terms.presentInterest)
                add(Severity::Warning, "donee-trust-without-holders",
                    g.where + ": the text claims a present interest (withdrawal powers), but no holder of a power is "
                              "named, so the gift has no annual exclusion. Name each holder and what the holder may "
                              "withdraw in the text (\"Crummey powers: Ann Lee, Bo Lee, each up to 15,000\") or on "
                              "the Donee Worksheet page.",
                    giftPlace(g));
            // Each holder without an amount gets an error of its own, so a list of three such
            // holders gives three findings.
            for (const HolderEntry& h : ReadHolders(holders->value))
                if (!h.amount)
                    add(Severity::Error, "donee-power-amount",
                        g.where + ": the donee worksheet does not say how much " + h.name +
                            " may withdraw from this gift, so the power takes no exclusion. Enter the amount on the "
                            "Donee Worksheet page.",
                        giftPlace(g));
        }
    }

    void plans529() {
        bool any = false;
        for (const DoneeGift& g : w_.gifts) {
            const DoneeFact* plan = g.fact(DoneeFactKind::Plan529);
            if (!plan) continue;
            // Set even when the plan facts are unknown or only proposed, so such a row is enough
            // to silence 529-without-row below.
            any = true;
            const Plan529Facts facts = ReadPlan529(plan->value);
            if (!facts.known || plan->state == FactState::Proposed) continue;
            // The message below states how the figure is made: a fifth of the elected amount, plus
            // any excess in full. For example, 90,000 contributed with 75,000 elected gives 15,000
            // + 15,000 = 30,000.
            const double listed = facts.listed();
            if (std::abs(listed - g.value) > kCent) {
                // The fix writes the computed figure into column F of the gift's own row.
                const LineAddress f{g.list.page, g.list.copy, g.list.value(g.row)};
                Fix fix;
                fix.page = f.page;
                fix.copy = f.copy;
                fix.line = f.line;
                fix.value = amountText(listed);
                add(Severity::Warning, "529-listed-differs",
                    g.where + ": column F reads " + dollars(g.value) + ", but of the 529 contribution of " +
                        dollars(facts.contribution) + " with " + dollars(facts.elected) +
                        " elected over five years, 2019 takes a fifth of the amount elected" +
                        (facts.contribution > facts.elected ? " and the excess in full" : std::string()) + ": " +
                        dollars(listed) + ".",
                    f, fix);
            }
        }
        // Raised only when no gift carries a plan fact at all, whatever the state of that fact.
        if (marked(P2::Section529Box) && !any)
            add(Severity::Warning, "529-without-row",
                "Line B of Schedule A is ticked (the five-year election for 529 contributions), but no gift reads as a "
                "529 contribution. Say \"529 plan\" in the donee text of the contribution and enter its facts on the "
                "Donee Worksheet page.",
                {P2::Section529Box.page, 0, P2::Section529Box.line});
    }

    // Lines the worksheet computes that the preparer overrode to another
    // figure: the figure is what the calculation computed beneath the
    // override from the worksheet.
    void overrides() {
        // Figures of a worksheet with facts still to confirm are its most
        // cautious ones: no fix rests on them.
        const std::string doubt = worksheetDoubt(w_);
        // Lines with nothing computed beneath them are skipped, and so are lines whose overridden
        // amount matches the computed figure within kCent.
        const auto differs = [&](const LineAddress& at, const std::string& what) {
            const std::string* beneath = computedBeneath(s_, at);
            if (!beneath) return;
            const double figure = amountOf(*beneath);
            if (std::abs(amount(at.page, at.copy, at.line) - figure) <= kCent) return;
            // The fix cancels the override: the line takes the worksheet's
            // figure. Below zero (line 1 is), that figure rests on entries to
            // mend first, and there is no fix.
            std::optional<Fix> fix;
            // A fix is offered only when the computed figure is not negative and the worksheet has
            // no facts left to confirm; otherwise the finding only warns.
            if (figure >= 0 && doubt.empty()) {
                fix = Fix{};
                fix->page = at.page;
                fix->copy = at.copy;
                fix->line = at.line;
                fix->value = *beneath;
            }
            add(Severity::Warning, "donee-override-differs",
                what + " is overridden as " + inQuotes(text(at.page, at.copy, at.line)) +
                    "; the donee worksheet gives " + *beneath +
                    ". Cancel the override, or correct the facts on the Donee Worksheet page." +
                    (doubt.empty() ? std::string() : doubtNote(doubt)),
                at, fix);
        };
        differs({P3::Part4Line2.page, 0, P3::Part4Line2.line}, "Schedule A, Part 4, line 2");
        // The count of donees is compared as an amount, so "3" and a computed 3 agree.
        differs({P1::TotalDonees.page, 0, P1::TotalDonees.line}, "Line 10 (number of donees)");
        // Column C of Schedule D, Part 1: the direct skips in their rows, six
        // on page 4 and the rest on the person's continuation page.
        for (const bool spouse : {false, true}) {
            const int onPage4 = lines::ScheduleDPart1Rows(spouse).items;
            const int continued = lines::ScheduleDPart1ContinuationRows(spouse).items;
            int seen = 0;
            // seen counts the direct skips in order. The first onPage4 skips fill page 4 and later
            // ones fill the continuation rows; with six rows on page 4, the seventh skip (seen 6)
            // goes to continuation row 0.
            calc::ForEachDirectSkip(s_, spouse, [&](const LineAddress& a, const LineAddress&) {
                const calc::Part1Row row = seen < onPage4 ? calc::Page4Row(spouse, seen)
                                                          : calc::Part1ContinuationRow(spouse, seen - onPage4);
                ++seen;
                differs({row.page, 0, row.c},
                        "Schedule D, Part 1, column C of item " +
                            std::string(TrimTrailing(TrimLeading(text(a.page, a.copy, a.line)))) +
                            (spouse ? " (spouse's)" : ""));
                // Returns whether any row is still free after this skip, so no skip is mapped past
                // the last continuation row.
                return seen < onPage4 + continued;
            });
        }
    }

    // A return without the worksheet: the review works it out from its
    // proposals, and where the return's exclusions or count of donees differ,
    // offers to start it. (Schedule D's column C has its own rules there.)
    void notStarted() {
        // With no gifts there is nothing to work out, and no finding is made.
        if (w_.gifts.empty()) return;
        std::vector<std::string> differ;
        // Line 2 as the worksheet would make it: its exclusions, never more
        // than line 1.
        const double line2 = calc::Smaller(w_.line2, amount(P3::Part4Line1));
        if (std::abs(amount(P3::Part4Line2) - line2) > kCent)
            differ.push_back("Schedule A, Part 4, line 2 reads " + dollars(amount(P3::Part4Line2)) +
                             ", the worksheet " + dollars(line2));
        if (std::abs(amount(P1::TotalDonees) - w_.line10) > kCent)
            differ.push_back("line 10 reads " + inQuotes(text(P1::TotalDonees)) + ", the worksheet " +
                             std::to_string(w_.line10));
        if (differ.empty()) return;
        std::string listed;
        for (size_t i = 0; i < differ.size(); ++i) listed += (i == 0 ? "" : "; ") + differ[i];
        Fix fix;
        fix.page = donees::kPage;
        fix.copy = donees::kFirstCopy;
        fix.line = 0;
        fix.value = donees::kMark;
        add(Severity::Warning, "donee-worksheet-start",
            "Worked out person by person from what the donee texts say (a spouse who is not a citizen, holders of "
            "withdrawal powers, 529 elections), the annual exclusions differ from the return: " +
                listed +
                ". Start the donee worksheet to compute them from facts you confirm (tessel19-cli donees shows what it "
                "reads).",
            {P3::Part4Line2.page, 0, P3::Part4Line2.line}, fix);
    }

    const DoneeWorksheet& w_;
    std::vector<Finding>& out_;
};

}  // namespace

void ReviewDonees(const TAnswer& store, const DoneeWorksheet& donees, std::vector<Finding>& findings) {
    DoneeRules(store, donees, findings).run();
}

}  // namespace tessel::review
