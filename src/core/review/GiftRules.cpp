#include "review/GiftRules.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "answers/CaseFold.h"
#include "answers/Dates.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/Donees.h"
#include "calc/Persons.h"
#include "calc/TaxYear.h"
#include "print/MarkerFormat.h"
#include "review/ReviewSupport.h"

namespace tessel::review {

namespace {

namespace P1 = lines::Page1;
namespace P3 = lines::Page3;
namespace P5 = lines::Page5;
namespace cont = lines::Continuation;
using lines::At;

using taxyear::kSplitGiftReturnThreshold;
constexpr double kCent = 0.005;

bool hasWord(const std::vector<std::string>& ws, std::initializer_list<std::string_view> any) {
    return std::any_of(ws.begin(), ws.end(),
                       [&](const std::string& w) { return std::find(any.begin(), any.end(), w) != any.end(); });
}

// A grandchild or a later generation: grandson, granddaughter, grandniece,
// great-grandchild (a grandparent is no later generation).
bool namesSkipGeneration(const std::vector<std::string>& ws) {
    return std::any_of(ws.begin(), ws.end(), [](const std::string& w) {
        return w.rfind("grand", 0) == 0 && w.find("father") == std::string::npos &&
               w.find("mother") == std::string::npos && w.find("parent") == std::string::npos;
    });
}

bool namesChildGeneration(const std::vector<std::string>& ws) {
    return !namesSkipGeneration(ws) && hasWord(ws, {"son", "daughter", "child", "children", "stepson",
                                                    "stepdaughter", "stepchild", "niece", "nephew"});
}

// yyyymmdd, or 0 when the text is no date. A date typed another way
// ("1-15-19") is read as the date it names, so gifts keep their order
// before the date is written out.
int dateKey(std::string_view text) {
    int y = 0, m = 0, d = 0;
    if (ReadsAsDate(text, y, m, d)) return y * 10000 + m * 100 + d;
    const std::optional<std::string> written = ShortDateText(text);
    if (!written || !ReadsAsDate(*written, y, m, d)) return 0;
    return y * 10000 + m * 100 + d;
}

// A counted gift of Schedule A (one with an item number and a donee, as
// line 10 counts them): the donee worksheet's record of it, and what the
// rules read of it besides.
struct Gift {
    const DoneeGift* record;
    const ScheduleAList* list;
    int row;
    size_t person;       // the worksheet's person
    std::string number;  // column A, trimmed
    std::vector<std::string> relationship;  // words of the part after the person
    double value;  // column F
    double net;    // column H
    int date;      // yyyymmdd, 0 when not a date
    bool split;
    TrustTerms terms;
    bool toSpouse = false;
    bool onLine4 = false;
    bool outsideMarriage = false;
    // Why the review cannot trust the gift's figures (its value, or its
    // column H where it is overridden): an entry that reads otherwise than
    // it looks, or a negative one. Empty when it can.
    std::string doubt = {};
    // A gift in trust has an annual exclusion only for a present interest.
    bool excludable() const { return terms.excludable(); }
    // A direct skip to a trust has a nontaxable portion only under the
    // terms of section 2642(c)(2), which the text must say.
    bool nontaxableSkip() const { return !terms.trust || (terms.presentInterest && terms.nontaxable); }
};

// A person of the donee worksheet, as these rules read the person's gifts.
struct Person {
    std::string key;
    std::string shown;  // the person part of the first text, as typed
    std::vector<size_t> gifts;  // none for one who only holds a withdrawal power
    double excludable = 0;  // column H over the gifts that have an exclusion
    bool trust = false;     // a gift names a trust
    bool toSpouse = false;
    bool onLine4 = false;
    // The person's whole exclusion, as a return without the donee worksheet
    // reads it: a gift to the spouse that takes no marital deduction is one
    // to a spouse who is not a U.S. citizen, whose exclusion is the larger one.
    double exclusion() const {
        return std::max(0.0, std::min(AnnualExclusionOf(toSpouse && !onLine4), excludable));
    }
};

class GiftRules : private EntryReader {
public:
    GiftRules(const TAnswer& s, const DoneeWorksheet& donees, std::vector<Finding>& out)
        : EntryReader(s), donees_(donees), factsDoubt_(worksheetDoubt(donees)), out_(out) {}

    void run() {
        collect();
        sameNames();
        deductions();
        scheduleD();
        splitting();
        continuationDonors();
    }

private:
    void add(Severity severity, const char* id, std::string message, int page, int copy, int line,
             std::optional<Fix> fix = std::nullopt) {
        out_.push_back({severity, id, std::move(message), page, copy, line, std::move(fix)});
    }
    void add(Severity severity, const char* id, std::string message, At at, std::optional<Fix> fix = {}) {
        add(severity, id, std::move(message), at.page, 0, at.line, std::move(fix));
    }
    static Fix fixOf(At at, std::string value, bool override) {
        return {at.page, 0, at.line, std::move(value), override};
    }

    static const std::string& giftName(const Gift& g) { return g.record->where; }
    std::string personName(const Person& p) const { return "\"" + p.shown + "\""; }

    // ----- The counted gifts and their persons ---------------------------------

    void collect() {
        const std::string spouseName = NormalizedText(text(P1::SpouseName));
        persons_.resize(donees_.persons.size());
        for (size_t i = 0; i < persons_.size(); ++i) {
            persons_[i].key = donees_.persons[i].key;
            persons_[i].shown = donees_.persons[i].name;
        }
        gifts_.reserve(donees_.gifts.size());
        for (const DoneeGift& record : donees_.gifts) {
            const ScheduleAList& list = record.list;
            const int p = list.page, c = list.copy, row = record.row;
            // Folded once: the breaks between parts are ASCII, so the parts
            // of the folded text are the folded parts.
            const std::string folded = FoldCase(record.donee);
            const std::vector<std::string_view> ps = DoneeParts(folded);
            Person& person = persons_[record.person];
            std::string valueDoubt, netDoubt;
            const double value = amount(p, c, list.value(row), valueDoubt);
            const double net = amount(p, c, list.net(row), netDoubt);
            const int date = dateKey(text(p, c, list.date(row)));
            Gift g{&record, &list, row,  record.person, record.number, {},
                   value,   net,   date, record.split,  record.terms};
            g.doubt = valueDoubt.empty() ? std::move(netDoubt) : std::move(valueDoubt);
            bool readsSpouse = false;
            if (ps.size() > 1) {
                g.relationship = DoneeWords(ps[1], false);
                const std::string relation = CollapseBlanks(ps[1]);
                readsSpouse = relation == "spouse" || relation == "wife" || relation == "husband";
            }
            g.toSpouse = readsSpouse || (!spouseName.empty() &&
                                         CollapseBlanks(folded).find(spouseName) != std::string::npos);
            if (g.excludable()) person.excludable += g.net;
            person.trust = person.trust || g.terms.trust;
            person.gifts.push_back(gifts_.size());
            gifts_.push_back(std::move(g));
        }
        line4_ = itemsOf(P3::Part4Line4Items);
        line7_ = itemsOf(P3::Part4Line7Items);
        for (const size_t i : line4_.gifts) gifts_[i].onLine4 = true;
        for (Gift& g : gifts_) {
            g.toSpouse = g.toSpouse || g.onLine4;
            Person& person = persons_[g.person];
            person.toSpouse = person.toSpouse || g.toSpouse;
            person.onLine4 = person.onLine4 || g.onLine4;
        }
        marriage();
        shares();
    }

    // The part of each gift that its donee's annual exclusion covers: the
    // person's gifts in date order over both lists (a gift without a date
    // that reads after the dated ones, then in the order of the lists), each
    // taking what is left of the exclusion up to its column H.
    void shares() {
        share_.assign(gifts_.size(), 0);
        for (const Person& p : persons_) {
            std::vector<size_t> order = p.gifts;
            const auto when = [this](size_t i) { return gifts_[i].date == 0 ? 99999999 : gifts_[i].date; };
            std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return when(x) < when(y); });
            double rest = p.exclusion();
            for (const size_t i : order) {
                if (!gifts_[i].excludable()) continue;
                const double share = std::max(0.0, std::min(rest, gifts_[i].net));
                share_[i] = share;
                rest -= share;
            }
        }
    }

    struct Items {
        std::vector<size_t> gifts;
        std::vector<std::string> missing;
    };

    // The gifts an item list of Part 4 names: each number is looked for in
    // Schedule A, Part 1, then Parts 2 and 3 (donor's and spouse's lists).
    Items itemsOf(At at) const {
        Items items;
        for (const std::string& n : itemNumbers(text(at))) {
            bool found = false;
            for (int part = 1; part <= 3 && !found; ++part)
                for (size_t i = 0; i < gifts_.size(); ++i)
                    if (gifts_[i].list->part == part && gifts_[i].number == n) {
                        if (std::find(items.gifts.begin(), items.gifts.end(), i) == items.gifts.end())
                            items.gifts.push_back(i);
                        found = true;
                    }
            if (!found) items.missing.push_back(n);
        }
        return items;
    }

    // Gifts made before a marriage during the year, or after a divorce or
    // the spouse's death, are no gifts of a married couple.
    void marriage() {
        if (!marked(P1::Line15No)) return;
        const int date = dateKey(text(P1::Line16Date));
        if (date == 0) return;
        const bool married = marked(P1::Line16Married);
        const bool ended = marked(P1::Line16Divorced) || marked(P1::Line16Widowed);
        for (Gift& g : gifts_) {
            if (g.date == 0) continue;
            if ((married && g.date < date) || (ended && g.date > date)) g.outsideMarriage = true;
        }
    }

    // Texts of different persons whose names agree: one person at two
    // addresses, or two persons of one name. Told once per name.
    void sameNames() {
        std::map<std::string, std::vector<size_t>> byName;
        for (size_t i = 0; i < persons_.size(); ++i)
            if (!persons_[i].gifts.empty()) byName[PersonName(persons_[i].key)].push_back(i);
        for (const auto& [name, ps] : byName) {
            if (ps.size() < 2 || name.empty()) continue;
            std::string listed;
            for (const size_t i : ps) listed += (listed.empty() ? "" : " and ") + personName(persons_[i]);
            const Gift& g = gifts_[persons_[ps[1]].gifts.front()];
            add(Severity::Warning, "same-donee-twice",
                giftName(g) + ": " + listed +
                    " have the same name but are counted as different persons. If they are one person, "
                    "write the donee the same way up to the first \";\", so that line 10 counts one person "
                    "and the person gets one annual exclusion (Schedule A, Part 4, line 2).",
                g.list->page, g.list->copy, g.list->b(g.row));
        }
    }

    // ----- Schedule A, Part 4 ----------------------------------------------------------

    // The first doubt over the gifts of the persons who received `gifts`:
    // what a figure of their exclusions rests on.
    std::string doubtOfPersons(const std::vector<size_t>& gifts) const {
        for (const size_t i : gifts)
            for (const size_t j : persons_[gifts_[i].person].gifts)
                if (!gifts_[j].doubt.empty()) return gifts_[j].doubt;
        return {};
    }
    static std::optional<Fix> fixUnlessDoubt(const std::string& doubt, Fix fix) {
        return doubt.empty() ? std::optional<Fix>(std::move(fix)) : std::nullopt;
    }

    double netOf(const std::vector<size_t>& gifts) const {
        double sum = 0;
        for (const size_t i : gifts) sum += gifts_[i].net;
        return sum;
    }
    // The annual exclusions of the listed gifts: on a return that uses the
    // donee worksheet, what its persons' exclusions cover of each of them;
    // otherwise the whole exclusions of the persons who received them.
    double exclusionsOf(const std::vector<size_t>& gifts) const {
        if (donees_.started) {
            double sum = 0;
            for (const size_t i : gifts) sum += gifts_[i].record->excluded;
            return sum;
        }
        std::set<size_t> ps;
        for (const size_t i : gifts) ps.insert(gifts_[i].person);
        double sum = 0;
        for (const size_t p : ps) sum += persons_[p].exclusion();
        return sum;
    }

    void deductions() {
        for (const auto& [items, line, what] : {std::tuple{&line4_, P3::Part4Line4Items, "4"},
                                               std::tuple{&line7_, P3::Part4Line7Items, "7"}})
            for (const std::string& n : items->missing)
                add(Severity::Error, "deduction-item-missing",
                    "Schedule A, Part 4, line " + std::string(what) + " names item " + n +
                        ", but Schedule A has no item " + n + ".",
                    line);
        if (!line4_.gifts.empty()) {
            const double net = netOf(line4_.gifts);
            const double line4 = amount(P3::Part4Line4);
            if (line4 > net + kCent)
                add(Severity::Warning, "line-4-over-items",
                    "Schedule A, Part 4, line 4 (" + dollars(line4) + ") is more than column H of the items "
                        "it lists (" + dollars(net) + ").",
                    P3::Part4Line4);
            const double exclusions = exclusionsOf(line4_.gifts);
            const double line5 = amount(P3::Part4Line5);
            std::string doubt = doubtOfPersons(line4_.gifts);
            if (doubt.empty()) doubt = factsDoubt_;
            if (std::abs(line5 - exclusions) > kCent)
                add(Severity::Warning, "line-5-exclusions",
                    "Schedule A, Part 4, line 5 reads " + dollars(line5) + ", but the annual exclusions of " +
                        "the persons whose items line 4 lists come to " + dollars(exclusions) +
                        ": the deduction is only what the exclusion does not already cover." +
                        (doubt.empty() ? std::string() : doubtNote(doubt)),
                    P3::Part4Line5, fixUnlessDoubt(doubt, fixOf(P3::Part4Line5, amountText(exclusions), false)));
        }
        if (!line7_.gifts.empty()) {
            const double most = std::max(0.0, netOf(line7_.gifts) - exclusionsOf(line7_.gifts));
            const double line7 = amount(P3::Part4Line7);
            std::string doubt = doubtOfPersons(line7_.gifts);
            if (doubt.empty()) doubt = factsDoubt_;
            if (line7 > most + kCent)
                add(Severity::Warning, "line-7-over-items",
                    "Schedule A, Part 4, line 7 deducts " + dollars(line7) + ", but column H of the items it " +
                        "lists less their annual exclusions is " + dollars(most) + "." +
                        (doubt.empty() ? std::string() : doubtNote(doubt)),
                    P3::Part4Line7, fixUnlessDoubt(doubt, fixOf(P3::Part4Line7, amountText(most), false)));
        }
    }

    // ----- Schedule D -----------------------------------------------------------

    // A direct skip as Schedule D, Part 1 and Part 3 list it.
    struct Skip {
        size_t gift;
        bool spouse;
        int k;             // its row among the person's rows
        int p1Page, p1C;   // Part 1, column C
        double p1B;        // Part 1, column B
        int p3Page, p3A;   // Part 3, column A line
    };

    std::vector<Skip> skips() const {
        std::vector<Skip> out;
        for (const bool spouse : {false, true}) {
            const lines::TransferList page4 = lines::ScheduleDPart1Rows(spouse);
            const lines::TransferList cont1 = lines::ScheduleDPart1ContinuationRows(spouse);
            const lines::GstList page5 = lines::ScheduleDPart3Rows(spouse);
            const lines::GstList cont3 = lines::ScheduleDPart3ContinuationRows(spouse);
            int k = 0;
            for (size_t i = 0; i < gifts_.size(); ++i) {
                const Gift& g = gifts_[i];
                if (g.list->part != 2 || g.list->spouse != spouse) continue;
                if (g.list->page != lines::Page2::kPage && g.list->copy >= 2) continue;
                if (k >= page4.items + cont1.items) break;
                Skip skip{i, spouse, k, 0, 0, 0, 0, 0};
                if (k < page4.items) {
                    skip.p1Page = page4.page;
                    skip.p1C = page4.C(k);
                    skip.p1B = amount(page4.page, 0, page4.B(k));
                    skip.p3Page = page5.page;
                    skip.p3A = page5.a(k);
                } else {
                    const int r = k - page4.items;
                    skip.p1Page = cont1.page;
                    skip.p1C = cont1.C(r);
                    skip.p1B = amount(cont1.page, 0, cont1.B(r));
                    skip.p3Page = cont3.page;
                    skip.p3A = cont3.a(r);
                }
                out.push_back(skip);
                ++k;
            }
        }
        // By date, then in the order of the lists.
        std::stable_sort(out.begin(), out.end(), [this](const Skip& x, const Skip& y) {
            return gifts_[x.gift].date < gifts_[y.gift].date;
        });
        return out;
    }

    void scheduleD() {
        const std::vector<Skip> all = skips();
        // Part 1, column C: never more than column B.
        for (const Skip& k : all) {
            const double c = amount(k.p1Page, 0, k.p1C);
            if (c > k.p1B + kCent)
                add(Severity::Error, "nontaxable-over-value",
                    "Schedule D, Part 1: the nontaxable portion (column C, " + dollars(c) + ") of item " +
                        gifts_[k.gift].number + " is more than its value (column B, " + dollars(k.p1B) + ").",
                    k.p1Page, 0, k.p1C);
        }
        // Column C should be the part of each skip that the person's annual
        // exclusion covers (gift by gift from the earliest, over all the
        // person's gifts), where the skip may have a nontaxable portion.
        std::vector<double> claimedC(all.size()), expectedC(all.size()), afterC(all.size());
        std::unordered_map<size_t, std::vector<size_t>> byPerson;
        for (size_t i = 0; i < all.size(); ++i) {
            const Gift& g = gifts_[all[i].gift];
            claimedC[i] = amount(all[i].p1Page, 0, all[i].p1C);
            expectedC[i] = g.nontaxableSkip() ? std::max(0.0, std::min(share_[all[i].gift], all[i].p1B)) : 0;
            afterC[i] = claimedC[i];
            byPerson[g.person].push_back(i);
        }
        // A return that uses the donee worksheet computes column C from it.
        const bool computedC = donees_.started;
        for (const auto& [p, rows] : byPerson) {
            if (computedC) break;
            const Person& person = persons_[p];
            double claimed = 0, left = 0;
            for (const size_t i : rows) {
                claimed += claimedC[i];
                left += expectedC[i];
            }
            const bool over = claimed > left + kCent;
            // Short of the exclusion on a date: skips made the same day share
            // it as the preparer chose (the donor's half or the spouse's).
            std::map<int, double> shortOn;
            for (const size_t i : rows) shortOn[gifts_[all[i].gift].date] += expectedC[i] - claimedC[i];
            const auto under = [&](size_t i) { return !over && shortOn[gifts_[all[i].gift].date] > kCent; };
            // The shares rest on the person's gifts and on what each of the
            // person's rows claims.
            std::string doubt = doubtOfPersons(person.gifts);
            for (const size_t i : rows)
                if (doubt.empty()) doubt = doubtAt(all[i].p1Page, 0, all[i].p1C);
            const std::string doubtText = doubt.empty() ? std::string() : doubtNote(doubt);
            for (const size_t i : rows) {
                const Skip& k = all[i];
                const Gift& g = gifts_[k.gift];
                const double share = expectedC[i];
                const std::string item = "Schedule D, Part 1, item " + g.number + (k.spouse ? " (spouse's)" : "");
                const std::string trustTerms =
                    g.nontaxableSkip()
                        ? std::string()
                        : " A direct skip to a trust has a nontaxable portion only when the trust meets the terms "
                          "of section 2642(c)(2) (one beneficiary, who alone may receive its income and corpus, "
                          "and whose estate includes what is left) and gives a present interest; the donee text "
                          "does not say so.";
                if (over && std::abs(claimedC[i] - share) > kCent) {
                    afterC[i] = share;
                    add(Severity::Warning, "nontaxable-over-exclusion",
                        item + ": column C claims " + dollars(claimed) + " of annual exclusion for " +
                            personName(person) + " over the donor's and the spouse's rows, but " + dollars(left) +
                            " is left for this person. Allocated gift by gift from the earliest, this row takes " +
                            dollars(share) + "." + trustTerms + doubtText,
                        k.p1Page, 0, k.p1C, fixUnlessDoubt(doubt, Fix{k.p1Page, 0, k.p1C, amountText(share), false}));
                } else if (under(i) && claimedC[i] + kCent < share) {
                    afterC[i] = share;
                    add(Severity::Warning, "nontaxable-under-exclusion",
                        item + ": column C (the nontaxable portion) reads " + dollars(claimedC[i]) + ", but " +
                            dollars(share) + " of this gift is covered by the annual exclusion of " +
                            personName(person) +
                            " (what is left of it after the person's earlier gifts this year). Enter " +
                            dollars(share) + " in column C: only the rest is a generation-skipping transfer." +
                            doubtText,
                        k.p1Page, 0, k.p1C, fixUnlessDoubt(doubt, Fix{k.p1Page, 0, k.p1C, amountText(share), false}));
                }
            }
        }

        // Part 3, column C: GST exemption.
        double total = 0;
        for (const Skip& k : all) total += amount(k.p3Page, 0, k.p3A + lines::GstList::c);
        const double available = amount(P5::Part2Line3);
        if (total > available + kCent)
            add(Severity::Error, "exemption-over-available",
                "Schedule D, Part 3 allocates " + dollars(total) + " of GST exemption (column C), but only " +
                    dollars(available) + " is available (Part 2, line 3).",
                P5::Part3TotalC);

        // Exemption is allocated to direct skips automatically unless the
        // donor elects out; reporting the skip and paying its tax on a timely
        // return is that election. Each skip's allocation is what is left of
        // the exemption up to its net transfer (an allocation above the
        // transfer is void), in date order; the two rules on column C offer
        // that one figure. Net transfers are taken as they will be once the
        // column C fixes above are made: a skip whose nontaxable portion is
        // still to be entered gets no exemption fix before it. Where a figure
        // rests on an entry the review cannot trust (or a transfer comes out
        // negative), the finding says so and offers no fix: the exemption
        // left after such a skip is in doubt too.
        double rest = available - amount(P5::Part2Line5) - amount(P5::Part2Line6);
        std::string restDoubt = exemptionLinesDoubt();
        for (size_t i = 0; i < all.size(); ++i) {
            const Skip& k = all[i];
            const Gift& g = gifts_[k.gift];
            const int cLine = k.p3A + lines::GstList::c;
            const std::string item = "Schedule D, Part 3, item " + g.number + (k.spouse ? " (spouse's)" : "");
            const bool pending = std::abs(afterC[i] - claimedC[i]) > kCent;
            const double bNow = amount(k.p3Page, 0, k.p3A + lines::GstList::b);
            const double b = pending ? k.p1B - afterC[i] : bNow;
            const double c = amount(k.p3Page, 0, cLine);
            const double due = std::max(0.0, std::min(b, rest));
            const bool electedOut = marked(g.list->page, g.list->copy, g.list->c(g.row));
            std::string doubt = g.doubt;
            if (doubt.empty()) doubt = doubtAt(k.p1Page, 0, k.p1C);
            if (doubt.empty()) doubt = doubtAt(k.p3Page, 0, cLine);
            // Column C of Part 1, hence the net transfer, comes from the
            // donee worksheet where the return uses it.
            if (doubt.empty()) doubt = factsDoubt_;
            const bool negative = b < -kCent || bNow < -kCent;
            if (doubt.empty() && negative)
                doubt = "the net transfer of " + item + ", " + dollars(std::min(b, bNow)) +
                        " (column B: the gift's value less column C of Part 1), and a transfer is never negative";
            if (doubt.empty()) doubt = restDoubt;
            const std::string doubtText = doubt.empty() ? std::string() : doubtNote(doubt);
            const std::optional<Fix> fix = pending || !doubt.empty()
                                               ? std::nullopt
                                               : std::optional<Fix>(Fix{k.p3Page, 0, cLine, amountText(due), false});
            const double restBefore = rest;
            if (c > bNow + kCent) {
                add(Severity::Error, "exemption-over-transfer",
                    item + (bNow < -kCent ? ": the net transfer (column B) is " + dollars(bNow) +
                                                "; no GST exemption can be allocated to a negative transfer."
                                          : ": " + dollars(c) + " of GST exemption is allocated to a net transfer of " +
                                                dollars(bNow) + "; an allocation above the transfer is void.") +
                        doubtText,
                    k.p3Page, 0, cLine, fix);
                rest -= fix ? due : c;
            } else {
                rest -= electedOut ? c : std::max(c, due);
            }
            if (restDoubt.empty()) restDoubt = doubt;
            if (electedOut || c + kCent >= due) continue;
            add(Severity::Warning, "exemption-not-allocated",
                item + ": " + dollars(c) + " of GST exemption is allocated to a net transfer of " + dollars(b) +
                    (pending ? " (once column C of Schedule D, Part 1 is " + dollars(afterC[i]) + ")" : "") +
                    " while " + dollars(std::max(0.0, restBefore)) +
                    " is available. Exemption is allocated to a direct skip automatically; reporting the "
                    "skip and paying its tax on a timely return elects out of that. Which is intended? "
                    "To elect out, tick \"2632(b) election out\" on " +
                    giftName(g) + "; otherwise allocate " + dollars(due) + "." + doubtText,
                k.p3Page, 0, cLine, fix);
        }
        automaticAllocation();

        // Relationships listed in the wrong Part.
        for (const Gift& g : gifts_) {
            if (g.list->part == 1 && namesSkipGeneration(g.relationship))
                add(Severity::Warning, "skip-in-part-1",
                    giftName(g) + " is to a grandchild or a later generation, a direct skip, but it is listed "
                                  "in Part 1, where no GST tax is computed. List it in Part 2.",
                    g.list->page, g.list->copy, g.list->b(g.row));
            if (g.list->part == 2 && namesChildGeneration(g.relationship))
                add(Severity::Warning, "non-skip-in-part-2",
                    giftName(g) + " is to a child, niece or nephew, who is no skip person, but it is listed in "
                                  "Part 2 (direct skips). List it in Part 1.",
                    g.list->page, g.list->copy, g.list->b(g.row));
        }
    }

    // Schedule D, Part 2, line 5: exemption is allocated automatically to an
    // indirect skip to a GST trust (section 2632(c)) unless the donor elects
    // out, which the 2632(c) box of Schedule A, Part 3 says. Which trusts are
    // GST trusts the review cannot read from the return: it asks, and the
    // fix takes the law's default, within the exemption left.
    void automaticAllocation() {
        double needed = 0;
        std::vector<size_t> trusts;  // persons, in the order first met
        for (const Gift& g : gifts_) {
            if (g.list->part != 3 || marked(g.list->page, g.list->copy, g.list->c(g.row))) continue;
            needed += g.net;
            if (std::find(trusts.begin(), trusts.end(), g.person) == trusts.end()) trusts.push_back(g.person);
        }
        if (needed <= kCent) return;
        // Line 4 is column C of Part 3, the allocations entered there.
        std::string doubt = exemptionLinesDoubt();
        for (const Gift& g : gifts_)
            if (doubt.empty() && g.list->part == 3 && !marked(g.list->page, g.list->copy, g.list->c(g.row)))
                doubt = g.doubt;
        for (const bool spouse : {false, true})
            for (const lines::GstList& rows :
                 {lines::ScheduleDPart3Rows(spouse), lines::ScheduleDPart3ContinuationRows(spouse)})
                for (int k = 0; k < rows.items && doubt.empty(); ++k) doubt = doubtAt(rows.page, 0, rows.C(k));
        const double left = amount(P5::Part2Line3) - amount(P5::Part2Line4) - amount(P5::Part2Line6);
        const double due = std::max(0.0, std::min(needed, left));
        const double line5 = amount(P5::Part2Line5);
        if (line5 + kCent >= due) return;
        std::string named;
        for (const size_t p : trusts) named += (named.empty() ? "" : ", ") + personName(persons_[p]);
        add(Severity::Warning, "automatic-allocation-missing",
            "Schedule D, Part 2, line 5 (automatic allocation) reads " + dollars(line5) +
                ", but the indirect skips of Schedule A, Part 3 without the 2632(c) box ticked come to " +
                dollars(needed) + " (column H): " + named +
                ". GST exemption is allocated automatically to a transfer to a GST trust unless the donor "
                "elects out by ticking column C (2632(c) election) of the gift and attaching the statement. "
                "Is each of these a GST trust? If so, line 5 is " +
                dollars(due) + (due + kCent < needed ? ", the exemption left after lines 2 to 4 and 6" : "") +
                "; if not, or to elect out, tick column C." + (doubt.empty() ? std::string() : doubtNote(doubt)),
            P5::Part2Line5, fixUnlessDoubt(doubt, fixOf(P5::Part2Line5, amountText(due), false)));
    }

    // What the exemption left for this return rests on: the maximum where
    // it is overridden, and the exemption used before and allocated on
    // lines 5 and 6. Empty when a fix may rest on them.
    std::string exemptionLinesDoubt() const {
        std::string doubt = s_.OvRide(P5::Part2Line1.page, 0, P5::Part2Line1.line) ? doubtAt(P5::Part2Line1)
                                                                                   : std::string();
        for (const At at : {P5::Part2Line2, P5::Part2Line5, P5::Part2Line6})
            if (doubt.empty()) doubt = doubtAt(at);
        return doubt;
    }

    // ----- Gift splitting ------------------------------------------------------

    bool thirdParty(const Gift& g) const { return !g.toSpouse && !g.outsideMarriage; }

    void splitting() {
        const bool consent = marked(P1::Line12ConsentYes);
        std::map<int, std::vector<const Gift*>> unsplit;  // by Part
        bool spouseMustFile = false;
        std::map<size_t, double> splitValue;  // the donor's split gifts by person, column F
        for (const Gift& g : gifts_) {
            const ScheduleAList& l = *g.list;
            if (l.spouse) {
                spouseMustFile = true;
                if (!g.split)
                    add(Severity::Error, "spouse-gift-not-split",
                        giftName(g) + " is a gift made by the spouse, but it is not marked as split: its full "
                                      "value is added to this return instead of half. Mark it as split.",
                        l.page, l.copy, l.split(g.row), Fix{l.page, l.copy, l.split(g.row), "X", false});
                continue;
            }
            if (g.split && g.toSpouse)
                add(Severity::Error, "split-gift-to-spouse",
                    giftName(g) + " is a gift to the spouse, and a gift to the spouse cannot be split. Clear "
                                  "its split mark.",
                    l.page, l.copy, l.split(g.row), Fix{l.page, l.copy, l.split(g.row), "", false});
            if (g.split) {
                splitValue[g.person] += g.value;
                if (l.part != 1 || persons_[g.person].trust) spouseMustFile = true;
            }
            if (consent && !g.split && thirdParty(g)) unsplit[l.part].push_back(&g);
        }
        for (const auto& [part, gs] : unsplit) {
            std::string items;
            for (const Gift* g : gs) items += (items.empty() ? "" : ", ") + g->number;
            const Gift& first = *gs.front();
            add(Severity::Warning, "split-not-all",
                "Line 12 is Yes: every gift made to a third party while married is split, or none is. Not "
                "split in Schedule A, Part " +
                    std::to_string(part) + ": item" + (gs.size() == 1 ? " " : "s ") + items +
                    ". Mark them as split, or answer line 12 No.",
                first.list->page, first.list->copy, first.list->split(first.row));
        }
        if (!consent) return;
        if (isBlank(text(P1::Line18ConsentDate)))
            add(Severity::Warning, "consent-date-missing",
                "Line 12 is Yes (gifts split), but line 18 has no date of the spouse's consent.",
                P1::Line18ConsentDate);
        for (const auto& [person, value] : splitValue)
            if (value > kSplitGiftReturnThreshold + kCent) spouseMustFile = true;
        if (marked(P1::Line17No) && spouseMustFile)
            add(Severity::Warning, "spouse-must-file",
                "Line 17 is No (the spouse files no return), but the consenting spouse must file: the spouse "
                "has gifts of their own listed, a split gift is a direct or indirect skip or a gift in trust, "
                "or one person received more than " +
                    dollars(kSplitGiftReturnThreshold) + " of split gifts. Answer line 17 Yes.",
                P1::Line17No);
    }

    // ----- Continuation pages ---------------------------------------------------

    void continuationDonors() {
        const std::string first = NormalizedText(text(P1::DonorFirstName));
        const std::string last = NormalizedText(text(P1::DonorLastName));
        const auto nameForm = [](std::string_view t) {
            std::string noCommas;
            for (const char c : t) noCommas.push_back(c == ',' ? ' ' : c);
            return NormalizedText(noCommas);
        };
        const std::string firstLast = nameForm(first + " " + last);
        const std::string lastFirst = nameForm(last + " " + first);
        const auto digits = [](std::string_view t) {
            std::string d;
            for (const char c : t)
                if (c >= '0' && c <= '9') d.push_back(c);
            return d;
        };
        const std::string ssn = digits(text(P1::DonorSsn));
        const auto check = [&](int page, int copy, int nameLine, int ssnLine) {
            const AnswerText name = text(page, copy, nameLine);
            if (!isBlank(name) && nameForm(name) != firstLast && nameForm(name) != lastFirst)
                add(Severity::Warning, "continuation-donor-differs",
                    PlaceName(page, copy) + ": the donor's name is typed as " + inQuotes(name) +
                        ", which is not the name on page 1. Clear it, and the page prints page 1's.",
                    page, copy, nameLine, Fix{page, copy, nameLine, "", false});
            const AnswerText number = text(page, copy, ssnLine);
            if (!isBlank(number) && digits(number) != ssn)
                add(Severity::Warning, "continuation-donor-differs",
                    PlaceName(page, copy) + ": the donor's SSN is typed as " + inQuotes(number) +
                        ", which is not the number on page 1. Clear it, and the page prints page 1's.",
                    page, copy, ssnLine, Fix{page, copy, ssnLine, "", false});
        };
        for (const ScheduleAList& list : ScheduleALists()) {
            if (list.page == lines::Page2::kPage) continue;
            bool used = amount(list.page, list.copy, cont::ScheduleATotal(list.part)) != 0;
            for (int row = 0; row < list.rows && !used; ++row)
                used = !text(list.page, list.copy, list.b(row)).empty();
            if (used)
                check(list.page, list.copy, cont::ScheduleADonorName(list.part),
                      cont::ScheduleADonorSsn(list.part));
        }
        const lines::PriorPeriodList& b = lines::ScheduleBContinuationRows;
        for (int copy = 0; copy <= PageLastCopy[static_cast<size_t>(b.page)]; ++copy) {
            bool used = false;
            for (int k = 0; k < b.items && !used; ++k) used = !isBlank(text(b.page, copy, b.a(k)));
            if (used) check(b.page, copy, cont::ScheduleBDonorName, cont::ScheduleBDonorSsn);
        }
        for (const bool spouse : {false, true}) {
            const lines::TransferList d1 = lines::ScheduleDPart1ContinuationRows(spouse);
            if (!text(d1.page, 0, d1.a(0)).empty())
                check(d1.page, 0, cont::ScheduleDPart1DonorName, cont::ScheduleDPart1DonorSsn);
            const lines::GstList d3 = lines::ScheduleDPart3ContinuationRows(spouse);
            if (!text(d3.page, 0, d3.a(0)).empty())
                check(d3.page, 0, cont::ScheduleDPart3DonorName, cont::ScheduleDPart3DonorSsn);
        }
    }

    const DoneeWorksheet& donees_;
    const std::string factsDoubt_;
    std::vector<Finding>& out_;
    std::vector<Gift> gifts_;
    std::vector<double> share_;  // by gift: the part its donee's annual exclusion covers
    std::vector<Person> persons_;
    Items line4_, line7_;
};

}  // namespace

void ReviewGiftRules(const TAnswer& store, const DoneeWorksheet& donees, std::vector<Finding>& findings) {
    GiftRules(store, donees, findings).run();
}

}  // namespace tessel::review
