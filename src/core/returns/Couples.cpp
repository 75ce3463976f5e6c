/*
 * Cross-checks the returns of two spouses who split gifts. FactReader reads one settled return
 * into CoupleFacts: the page 1 answers and each split gift or gift made by spouse on Schedule A,
 * with its Schedule D and GST columns for direct skips. FindCouples pairs the returns whose SSNs
 * name each other. CompareCouple runs a Comparison that reports each disagreement on both returns,
 * into out.first for the first and out.second for the second, each sorted by place. A finding can
 * carry a fix that copies the other return's text, but only on a return whose client name marks it
 * as made from the spouse's.
 */
#include "returns/Couples.h"

#include <cmath>
#include <functional>
#include <optional>

#include "answers/Dates.h"
#include "answers/LineNames.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/GiftLists.h"
#include "calc/Persons.h"
#include "calc/TaxYear.h"
#include "review/ReviewSupport.h"

namespace tessel {

namespace {

namespace Page1 = lines::Page1;

std::string trimmed(std::string_view s) {
    return TrimTrailing(TrimLeading(s));
}

// Page 1 answers are read from copy 0 and trimmed at both ends, so " X " counts as marked in
// page1Marked.
std::string page1Text(const TAnswer& s, lines::At at) {
    return trimmed(s.Text(at.page, 0, at.line));
}

bool page1Marked(const TAnswer& s, lines::At at) {
    return page1Text(s, at) == "X";
}

// The donee as a person (the text up to its first ";"), and a date as
// month/day/year, as the review reads them: "1/5/2019" and "01-05-19" are one
// date. A text that is no date is compared as it stands.
std::string doneeKey(std::string_view text) {
    return PersonKey(text);
}

// The date as ShortDateText gives it when it reads one, else the trimmed text, so two texts that
// are no date match only when they are equal after trimming.
std::string dateKey(std::string_view text) {
    const std::string t = trimmed(text);
    return ShortDateText(t).value_or(t);
}

// Amounts within half a cent are one value: 100 and 100.004 match, 100 and 100.01 do not.
bool sameValue(const CoupleGift& a, const CoupleGift& b) {
    return std::fabs(a.valueAmount - b.valueAmount) < 0.005;
}

// ----- Reading a return -------------------------------------------------------------

constexpr int kDirectSkipPart = 2;

// Schedule D, Part 3, column C of a person's k-th direct skip, if it has a row.
std::optional<LineAddress> allocationOf(bool spouse, int k) {
    // k counts a person's direct skips from 0 in the order FactReader reads them; no row means
    // Schedule D has no row for that many skips.
    const auto r = lines::ScheduleDPart3Row(spouse, k);
    if (!r) return std::nullopt;
    return LineAddress{r->list.page, 0, r->list.C(r->row)};
}

// Column A of a person's k-th row of Schedule D, Part 1, if it has one.
std::optional<LineAddress> scheduleDItemOf(bool spouse, int k) {
    const auto r = lines::ScheduleDPart1Row(spouse, k);
    if (!r) return std::nullopt;
    return LineAddress{r->list.page, 0, r->list.a(r->row)};
}

class FactReader {
public:
    explicit FactReader(const TAnswer& s) : s_(s) {}

    // Reads page 1, then walks the Schedule A lists once, in ScheduleALists order. The order
    // matters: a person's k-th direct skip is paired with the k-th row of Schedule D.
    CoupleFacts read() {
        CoupleFacts f;
        f.ssn = DigitsOf(page1Text(s_, Page1::DonorSsn));
        f.spouseSsn = DigitsOf(page1Text(s_, Page1::SpouseSsn));
        // Consent counts only when Yes is marked and No is not, so a return with both marked does
        // not consent.
        f.consents = page1Marked(s_, Page1::Line12ConsentYes) && !page1Marked(s_, Page1::Line12ConsentNo);
        // line17 is "Yes", "No" or empty; Yes wins when both are marked.
        f.line17 = page1Marked(s_, Page1::Line17Yes) ? "Yes" : page1Marked(s_, Page1::Line17No) ? "No" : "";
        f.consentDate = page1Text(s_, Page1::Line18ConsentDate);
        f.madeFromSpouse =
            page1Text(s_, Page1::ClientName).find("(consenting spouse of ") != std::string::npos;
        // Schedule D, Part 1 takes each person's direct skips with an item
        // number and a donee from page 2 and the first two continuation copies.
        constexpr int kCopiesOnScheduleD = 2;
        int skips[2] = {0, 0};
        for (const ScheduleAList& list : ScheduleALists()) {
            for (int row = 0; row < list.rows; ++row) {
                const std::string a = trimmed(text(list, row, list.a(row)));
                const std::string b = trimmed(text(list, row, list.b(row)));
                const std::string date = trimmed(text(list, row, list.date(row)));
                const std::string value = trimmed(text(list, row, list.value(row)));
                const bool split = trimmed(text(list, row, list.split(row))) == "X";
                const bool empty = a.empty() && b.empty() && date.empty() && value.empty() && !split;
                // The first empty row of each spouse list, per part, is where a missing gift made
                // by spouse is reported; page 0 means none has been found yet.
                if (list.spouse && empty && f.freeSpouseItem[static_cast<size_t>(list.part)].page == 0)
                    f.freeSpouseItem[static_cast<size_t>(list.part)] = {list.page, list.copy, list.b(row)};
                std::optional<int> skipRow;
                // A skip is counted before the empty/split filter below, so a donor's unsplit
                // direct skip still takes its Schedule D index and the following skips keep
                // theirs. Rows on later continuation copies get no index.
                if (list.part == kDirectSkipPart && !a.empty() && !b.empty() &&
                    (list.page == lines::Page2::kPage || list.copy < kCopiesOnScheduleD))
                    skipRow = skips[list.spouse ? 1 : 0]++;
                // Kept: every nonempty row of a spouse list, and a donor's row only when its split
                // column is "X".
                if (empty || (!list.spouse && !split)) continue;
                CoupleGift g;
                g.part = list.part;
                g.spouseList = list.spouse;
                g.item = ScheduleAItemName(list, row, s_);
                g.at = {list.page, list.copy, list.a(row)};
                g.donee = {list.page, list.copy, list.b(row)};
                g.date = {list.page, list.copy, list.date(row)};
                g.value = {list.page, list.copy, list.value(row)};
                g.net = {list.page, list.copy, list.net(row)};
                g.doneeText = b;
                g.dateText = date;
                g.valueText = value;
                g.valueAmount = review::amountOf(value);
                g.netAmount = review::amountOf(text(list, row, list.net(row)));
                g.split = split;
                if (skipRow) {
                    const auto d = scheduleDItemOf(list.spouse, *skipRow);
                    // The skip is on Schedule D only when that row's column A equals the item's
                    // column A; item "3" against Schedule D "4" gives false.
                    g.onScheduleD = d && trimmed(s_.Text(d->page, d->copy, d->line)) == a;
                    if (const auto c = allocationOf(list.spouse, *skipRow)) {
                        g.allocation = *c;
                        g.allocated = review::amountOf(s_.Text(c->page, c->copy, c->line)) > 0;
                        // Column B of the same Schedule D, Part 3 row, reached from column C by
                        // the fixed distance between the two columns in a GstList row.
                        const int columnB = c->line - lines::GstList::c + lines::GstList::b;
                        g.transfer = review::amountOf(s_.Text(c->page, c->copy, columnB)) > 0;
                    }
                }
                f.gifts.push_back(std::move(g));
            }
        }
        // A list with no free item: a missing gift is told at its last item.
        for (int part = 1; part <= 3; ++part) {
            auto& free = f.freeSpouseItem[static_cast<size_t>(part)];
            if (free.page == 0) {
                const lines::GiftList last = lines::ContinuationGifts(part, true);
                // The last item's column B on the last continuation copy of the spouse list.
                free = {last.page, lines::Continuation::kScheduleACopies - 1, last.B(last.items - 1)};
            }
        }
        return f;
    }

private:
    // The row argument is not used: the line alone names the answer, read from the list's page and
    // copy.
    AnswerText text(const ScheduleAList& list, int, int line) const {
        return s_.Text(list.page, list.copy, line);
    }

    const TAnswer& s_;
};

// ----- Comparing ------------------------------------------------------------------

// A place in the other file as a finding names it, in the form's words:
// "spouse.rf9, Schedule A, Part 1 (spouse’s gifts), item 2, column F". Every
// place in the other file a couple finding names is worded here.
std::string placeIn(const std::string& file, const LineAddress& at) {
    return file + ", " + LinePlace(at);
}

std::string giftWords(const CoupleGift& g) {
    std::string out = g.doneeText.empty() ? "no donee" : review::inQuotes(g.doneeText);
    out += ", " + (g.dateText.empty() ? std::string("no date") : g.dateText);
    return out + ", " + review::dollars(g.valueAmount);
}

Finding warning(const std::string& id, const std::string& text, const LineAddress& at) {
    return {Severity::Warning, id, text, at.page, at.copy, at.line};
}

class Comparison {
public:
    Comparison(const CoupleFacts& a, const std::string& aName, const CoupleFacts& b, const std::string& bName)
        : a_{a, aName}, b_{b, bName} {}

    // This order is the order the findings are added in; CompareCouple's stable sort keeps it
    // among findings at one place.
    CoupleFindings run() {
        consent();
        spouseFiles(a_, b_);
        spouseFiles(b_, a_);
        consentDate();
        gifts(a_, b_);
        gifts(b_, a_);
        return std::move(out_);
    }

private:
    struct Side {
        const CoupleFacts& f;
        const std::string& name;
    };

    // Sides are told apart by the address of their facts: a_ goes to out_.first, b_ to
    // out_.second.
    std::vector<Finding>& findingsOf(const Side& side) { return &side.f == &a_.f ? out_.first : out_.second; }
    void add(const Side& side, Finding finding) { findingsOf(side).push_back(std::move(finding)); }

    void consent() {
        // Each return that does not consent warns both returns, at page 1's consent Yes line. If
        // neither consents, each return gets two findings.
        for (const auto& [x, y] : {std::pair{&a_, &b_}, std::pair{&b_, &a_}}) {
            if (x->f.consents) continue;
            const LineAddress xAt = AddressOf(Page1::Line12ConsentYes);
            add(*x, warning("couple-consent",
                            LinePlace(xAt) +
                                " (consent to split gifts) is not answered Yes, but the spouse's "
                                "return splits gifts with this donor: " +
                                placeIn(y->name, xAt) + ".",
                            xAt));
            add(*y, warning("couple-consent",
                            "The spouse's return does not answer " + LinePlace(xAt) +
                                " (consent to split gifts) Yes: " + placeIn(x->name, xAt) +
                                ". Both spouses must consent.",
                            xAt));
        }
    }

    void spouseFiles(const Side& x, const Side& y) {
        // Anything but Yes, that is No or no answer, warns both returns.
        if (x.f.line17 == "Yes") return;
        const LineAddress xAt = AddressOf(Page1::Line17Yes);
        add(x,
            warning("couple-spouse-files",
                    LinePlace(xAt) + " (will the spouse file a return for " + std::to_string(taxyear::kYear) +
                        ") is " + (x.f.line17.empty() ? "not answered" : "answered No") +
                        ", but the spouse's return " + y.name + " is in the same folder.",
                    xAt));
        // The other return's finding stands at its spouse SSN line, where it names this return's
        // donor.
        add(y, warning("couple-spouse-files",
                       "The spouse's return says the spouse files no return: " + placeIn(x.name, xAt) +
                           ", though this is that return.",
                       AddressOf(Page1::SpouseSsn)));
    }

    void consentDate() {
        const std::string& da = a_.f.consentDate;
        const std::string& db = b_.f.consentDate;
        // Dates that read as the same day match, and so do two empty dates; then there is no
        // finding.
        if (dateKey(da) == dateKey(db)) return;
        const LineAddress at = AddressOf(Page1::Line18ConsentDate);
        const auto tell = [&](const Side& x, const std::string& mine, const Side& y,
                              const std::string& theirs) {
            Finding f = warning("couple-consent-date",
                                "The date of consent (" + LinePlace(at) + ") is " +
                                    (mine.empty() ? std::string("empty") : review::inQuotes(mine)) +
                                    ", but the spouse's return gives " +
                                    (theirs.empty() ? std::string("none") : review::inQuotes(theirs)) + ": " +
                                    placeIn(y.name, at) + ".",
                                at);
            if (x.f.madeFromSpouse && !theirs.empty()) f.fix = Fix{at.page, at.copy, at.line, theirs};
            add(x, std::move(f));
        };
        tell(a_, da, b_, db);
        tell(b_, db, a_, da);
    }

    // Each split gift of `d` (the donor) stands among the gifts made by
    // spouse of `s`, with the same donee, date and value, and column H of
    // each is half the value.
    void gifts(const Side& d, const Side& s) {
        for (int part = 1; part <= 3; ++part) {
            // split holds the donor's split gifts of this part, and listed holds the spouse's
            // gifts made by spouse of the same part. A matched entry is set to null so that it
            // pairs only once.
            std::vector<const CoupleGift*> split, listed;
            for (const CoupleGift& g : d.f.gifts)
                if (g.part == part && !g.spouseList) split.push_back(&g);
            for (const CoupleGift& g : s.f.gifts)
                if (g.part == part && g.spouseList) listed.push_back(&g);
            // Pairs that agree in all three columns first, then in two, then
            // in the donee alone; what is left has no counterpart.
            const auto agree = [](const CoupleGift& x, const CoupleGift& y) {
                return (doneeKey(x.doneeText) == doneeKey(y.doneeText) ? 1 : 0) +
                       (dateKey(x.dateText) == dateKey(y.dateText) ? 1 : 0) + (sameValue(x, y) ? 1 : 0);
            };
            // The match is greedy, in list order. With needed 2, the first listed gift agreeing in
            // any two of donee, date and value takes the split gift. Split (A, 1/5, 100) against
            // listed (B, 1/5, 100) pairs there, and matched then reports the donee.
            for (const int needed : {3, 2}) {
                for (auto& x : split) {
                    if (!x) continue;
                    for (auto& y : listed) {
                        if (!y || agree(*x, *y) < needed) continue;
                        matched(d, *x, s, *y);
                        x = y = nullptr;
                        break;
                    }
                }
            }
            for (auto& x : split) {
                if (!x) continue;
                for (auto& y : listed) {
                    if (!y || doneeKey(x->doneeText) != doneeKey(y->doneeText)) continue;
                    matched(d, *x, s, *y);
                    x = y = nullptr;
                    break;
                }
            }
            // A missing gift is shown at the spouse's first empty gifts-made-by-spouse item of
            // this part, or at its last item when none is empty.
            const LineAddress free = s.f.freeSpouseItem[static_cast<size_t>(part)];
            for (const CoupleGift* x : split) {
                if (!x) continue;
                add(d, warning("couple-gift-missing",
                               "Split gift " + x->item + " (" + giftWords(*x) +
                                   ") is not among the gifts made by spouse on the spouse's return: " +
                                   placeIn(s.name, free) + ".",
                               x->at));
                add(s, warning("couple-gift-missing",
                               "The spouse's return splits a gift at " + placeIn(d.name, x->at) + " (" +
                                   giftWords(*x) + "), but the gifts made by spouse of Schedule A, Part " +
                                   std::to_string(part) + " do not list it.",
                               free));
            }
            // An unknown gift is shown at column A of the first item of the donor's list for this
            // part on page 2.
            const LineAddress firstItem{2, 0, lines::Page2Gifts(part, false).a(0)};
            for (const CoupleGift* y : listed) {
                if (!y) continue;
                add(s, warning("couple-gift-unknown",
                               "Gift made by spouse " + y->item + " (" + giftWords(*y) +
                                   ") is not among the split gifts of Schedule A, Part " +
                                   std::to_string(part) + " on the spouse's return, whose list begins at " +
                                   placeIn(d.name, firstItem) + ".",
                               y->at));
                add(d, warning("couple-gift-unknown",
                               "The spouse's return lists a gift made by spouse at " +
                                   placeIn(s.name, y->at) + " (" + giftWords(*y) +
                                   "), but this return has no such split gift in "
                                   "Schedule A, Part " +
                                   std::to_string(part) + ".",
                               firstItem));
            }
        }
    }

    // `x`, a split gift of `d`, and `y`, its entry among the gifts made by
    // spouse of `s`.
    void matched(const Side& d, const CoupleGift& x, const Side& s, const CoupleGift& y) {
        const auto column = [&](const char* id, const char* what, const LineAddress& xAt,
                                const std::string& xText, const LineAddress& yAt, const std::string& yText) {
            const auto shown = [](const std::string& t) {
                return t.empty() ? std::string("empty") : review::inQuotes(t);
            };
            add(d, warning(id,
                           "Split gift " + x.item + ": " + what + " is " + shown(xText) +
                               ", but the spouse's return lists it with " + shown(yText) + ": " +
                               placeIn(s.name, yAt) + ".",
                           xAt));
            Finding f = warning(id,
                                "Gift made by spouse " + y.item + ": " + what + " is " + shown(yText) +
                                    ", but the spouse's return splits it with " + shown(xText) + ": " +
                                    placeIn(d.name, xAt) + ".",
                                yAt);
            // Only the spouse's finding gets a fix, which writes the donor's text into the
            // spouse's column, and only when the spouse's return was made from the donor's.
            if (s.f.madeFromSpouse) f.fix = Fix{yAt.page, yAt.copy, yAt.line, xText};
            add(s, std::move(f));
        };
        if (doneeKey(x.doneeText) != doneeKey(y.doneeText))
            column("couple-gift-donee", "the donee (column B)", x.donee, x.doneeText, y.donee, y.doneeText);
        if (dateKey(x.dateText) != dateKey(y.dateText))
            column("couple-gift-date", "the date of gift (column E)", x.date, x.dateText, y.date, y.dateText);
        if (!sameValue(x, y))
            column("couple-gift-value", "the value (column F)", x.value, x.valueText, y.value, y.valueText);

        // Each spouse reports half; an odd dollar goes to column G.
        const auto half = [](const CoupleGift& g) {
            return std::fabs(g.valueAmount - g.netAmount - std::round(g.valueAmount / 2)) < 0.005 ||
                   std::fabs(2 * g.netAmount - g.valueAmount) < 0.005;
        };
        // Each of the two gifts is checked on its own. A failing half warns its own return and
        // tells the other return where the missing half stands.
        for (const auto& [mine, mySide, theirs, theirSide] :
             {std::tuple{&x, &d, &y, &s}, std::tuple{&y, &s, &x, &d}}) {
            if (half(*mine)) continue;
            add(*mySide, warning("couple-gift-half",
                                 mine->item + ": column H is " + review::dollars(mine->netAmount) +
                                     ", not half the value " + review::dollars(mine->valueAmount) +
                                     (mine->split ? "" : " (it is not marked as split)") +
                                     "; the spouse's return reports the other half at " +
                                     placeIn(theirSide->name, theirs->net) + ".",
                                 mine->net));
            add(*theirSide, warning("couple-gift-half",
                                    theirs->item + ": the spouse's return does not report the other half: " +
                                        placeIn(mySide->name, mine->net) + " holds " +
                                        review::dollars(mine->netAmount) + ".",
                                    theirs->net));
        }

        // The Schedule D and GST allocation checks apply only to Part 2, the direct skips.
        if (x.part != kDirectSkipPart) return;
        for (const auto& [mine, mySide, theirs, theirSide] :
             {std::tuple{&x, &d, &y, &s}, std::tuple{&y, &s, &x, &d}}) {
            // Warns only when one side has the skip on Schedule D and the other does not; when
            // neither lists it, nothing is said here.
            if (mine->onScheduleD || !theirs->onScheduleD) continue;
            add(*mySide, warning("couple-skip-not-on-schedule-d",
                                 "Split direct skip " + mine->item +
                                     " is not listed on Schedule D, Part 1 of this return, but the spouse's "
                                     "return lists it: " +
                                     placeIn(theirSide->name, theirs->at) + ".",
                                 mine->at));
            add(*theirSide, warning("couple-skip-not-on-schedule-d",
                                    "Split direct skip " + theirs->item +
                                        " is on Schedule D, Part 1 here, but not on the spouse's return: " +
                                        placeIn(mySide->name, mine->at) + ".",
                                    theirs->at));
        }
        // A half the donor's annual exclusion covers whole has no net
        // transfer: it takes no exemption, and that says nothing of the
        // other half.
        if (x.onScheduleD && y.onScheduleD && x.transfer && y.transfer && x.allocated != y.allocated) {
            // made is the side that allocates and absent the side that does not; both warnings
            // stand at column C of their Schedule D, Part 3 row.
            const auto& [made, madeSide, absent, absentSide] =
                x.allocated ? std::tuple{&x, &d, &y, &s} : std::tuple{&y, &s, &x, &d};
            add(*madeSide, warning("couple-gst-allocation",
                                   "GST exemption is allocated to split direct skip " + made->item +
                                       ", but not on the spouse's return: " +
                                       placeIn(absentSide->name, absent->allocation) +
                                       ". Each spouse allocates to their half, or neither does.",
                                   made->allocation));
            add(*absentSide, warning("couple-gst-allocation",
                                     "No GST exemption is allocated to split direct skip " + absent->item +
                                         ", but the spouse's return allocates some: " +
                                         placeIn(madeSide->name, made->allocation) + ".",
                                     absent->allocation));
        }
    }

    Side a_, b_;
    CoupleFindings out_;
};

// Orders by page, then copy, then line.
bool byPlace(const Finding& x, const Finding& y) {
    return std::tie(x.page, x.copy, x.line) < std::tie(y.page, y.copy, y.line);
}

}  // namespace

CoupleFacts CoupleFactsOf(const TAnswer& settled) {
    return FactReader(settled).read();
}

// Both SSNs must be present and each must name the other as spouse. Consent on one side is enough,
// because the other side's missing consent is then reported by the consent check.
bool IsCouple(const CoupleFacts& a, const CoupleFacts& b) {
    // Two returns of one donor are never a couple, nor is a return that
    // names its own donor as the spouse with a copy of itself.
    return !a.ssn.empty() && !b.ssn.empty() && a.ssn != b.ssn && a.ssn == b.spouseSsn && b.ssn == a.spouseSsn &&
           (a.consents || b.consents);
}

// Pairs a return only with the one other return it matches, and only when that return matches
// nothing else. Two returns of donor X naming Y plus one of Y naming X give Y's return two
// candidates, so none of the three is paired. Null returns and those with no spouse SSN are
// skipped.
std::vector<std::pair<size_t, size_t>> FindCouples(const std::vector<const CoupleFacts*>& returns) {
    std::vector<std::vector<size_t>> candidates(returns.size());
    for (size_t i = 0; i < returns.size(); ++i) {
        if (!returns[i] || returns[i]->spouseSsn.empty()) continue;
        for (size_t j = i + 1; j < returns.size(); ++j) {
            if (!returns[j] || !IsCouple(*returns[i], *returns[j])) continue;
            candidates[i].push_back(j);
            candidates[j].push_back(i);
        }
    }
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < returns.size(); ++i) {
        // j > i lists each pair once, as (smaller, larger) index, in the order of the first index.
        if (candidates[i].size() != 1) continue;
        const size_t j = candidates[i].front();
        if (j > i && candidates[j].size() == 1) out.emplace_back(i, j);
    }
    return out;
}

CoupleFindings CompareCouple(const CoupleFacts& first, const std::string& firstName,
                             const CoupleFacts& second, const std::string& secondName) {
    // The stable sort by place keeps the order run() added findings in among those at one line.
    CoupleFindings out = Comparison(first, firstName, second, secondName).run();
    std::stable_sort(out.first.begin(), out.first.end(), byPlace);
    std::stable_sort(out.second.begin(), out.second.end(), byPlace);
    return out;
}

}  // namespace tessel
