/*
 * Checks a late gift tax return against the rules that depend on filing by the due date, and
 * appends the findings to the caller's list. ReviewLateReturn builds a LateRules object that reads
 * the answers through EntryReader. Its constructor computes the late-return figures (filing date,
 * due date, months late, quarters lacking a rate) once and reads the attachments once, and every
 * rule then works from these snapshots. run calls the Notice of Allocation and missing-rate rules
 * on every return. The election, QTIP, splitting and elective-allocation rules follow only when
 * the return is at least one month late. Each of them quotes the same lateness sentence built from
 * the figures.
 */
#include "review/LateReturnRules.h"

#include <algorithm>
#include <string>

#include "answers/Attachments.h"
#include "answers/CaseFold.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/Persons.h"
#include "review/ReviewSupport.h"

namespace tessel::review {

namespace {

using lines::At;
namespace P1 = lines::Page1;
namespace P3 = lines::Page3;
namespace P5 = lines::Page5;
namespace LR = lines::LateReturn;

// Amounts of half a cent or less count as empty, so a line holding 0.004 raises no finding in the
// rules below.
constexpr double kCent = 0.005;

// The words of a donee text, letter case aside.
bool says(std::string_view donee, std::initializer_list<std::string_view> phrases) {
    const std::string folded = FoldCase(donee);
    for (const std::string_view p : phrases) {
        const std::vector<std::string> words = DoneeWords(folded, true);
        if (p.find(' ') == std::string_view::npos) {
            if (std::find(words.begin(), words.end(), p) != words.end()) return true;
        } else if (folded.find(p) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Holds references to the caller's donee worksheet and findings vector, so an object must not
// outlive either of them. Each call of ReviewLateReturn builds one object for one run.
class LateRules : private EntryReader {
public:
    // figures_ is computed here, before any rule runs, from the late-return options and the day
    // the options give as today. attachments_ is read once here as well, so hasKind sees the
    // attachments as they stood when this object was made.
    LateRules(const TAnswer& s, const DoneeWorksheet& donees, const ReviewOptions& options,
              std::vector<Finding>& out)
        : EntryReader(s),
          donees_(donees),
          out_(out),
          figures_(ComputeLateReturn(s, options.late, options.today)),
          attachments_(ReadAttachments(s)) {}

    void run() {
        noticeOfAllocation();
        missingRates();
        // A return filed on time still gets the two checks above. The remaining rules concern
        // elections that need a timely return, so they are skipped when no month is late.
        if (figures_.monthsLate == 0) return;
        electionsOut();
        qtip();
        splitting();
        electiveAllocations();
    }

private:
    // The finding goes straight into the caller's vector, together with the proposed entry when
    // one is given.
    void add(Severity severity, const char* id, std::string message, int page, int copy, int line,
             std::optional<Fix> fix = std::nullopt) {
        out_.push_back({severity, id, std::move(message), page, copy, line, std::move(fix)});
    }

    // "filed March 16, 2026, due July 15, 2020"
    std::string lateness() const {
        // When no filing date was entered, the figures take today as the filing date and the
        // sentence says so. The dates quoted in every message therefore depend on the day of the
        // review.
        return "This return is late: " +
               std::string(figures_.filedIsToday ? "without a filing date it is taken as filed today, "
                                                 : "filed ") +
               DayWords(figures_.filed) + ", due " + DayWords(figures_.filingDue) + ".";
    }

    // Without an item, any attachment of that kind counts. With an item, the attachment must also
    // list that exact part, spouse and number, so a statement made for another gift does not count
    // for this one.
    bool hasKind(AttachmentKind kind, const AttachmentItem* item = nullptr) const {
        return std::any_of(attachments_.begin(), attachments_.end(), [&](const Attachment& a) {
            return a.kind == kind && (!item || std::find(a.items.begin(), a.items.end(), *item) != a.items.end());
        });
    }

    // Column C of Schedule A, Part 2 (2632(b) election out) or Part 3
    // (2632(c) election): the automatic allocation stands on a late return.
    void electionsOut() {
        for (const ScheduleAList& list : ScheduleALists()) {
            if (list.part == 1) continue;
            for (int row = 0; row < list.rows; ++row) {
                if (!marked(list.page, list.copy, list.c(row))) continue;
                const bool direct = list.part == 2;
                add(Severity::Error, "late-election-out",
                    ScheduleAItemName(list, row, s_) + ": the " +
                        (direct ? std::string("2632(b) election out") : std::string("2632(c) election")) +
                        " is ticked. " + lateness() + " The election needs a timely return (section " +
                        (direct ? "2632(b)(3)" : "2632(c)(5)") +
                        "); on a late return it has no effect, and GST exemption is allocated automatically to "
                        "the transfer, at its value on the date of the gift. Clear the box; the allocation "
                        "then follows on Schedule D" +
                        (direct ? ", Part 3." : ", Part 2, line 5."),
                    list.page, list.copy, list.c(row), Fix{list.page, list.copy, list.c(row), "", false});
            }
        }
    }

    // A gift in a QTIP trust deducted on Part 4, line 4: the deemed election
    // of section 2523(f)(4) needs a return filed by its due date.
    void qtip() {
        const std::vector<std::string> numbers = itemNumbers(text(P3::Part4Line4Items));
        for (const std::string& n : numbers) {
            for (const ScheduleAList& list : ScheduleALists())
                for (int row = 0; row < list.rows; ++row) {
                    if (TrimTrailing(TrimLeading(text(list.page, list.copy, list.a(row)))) != n) continue;
                    const std::string donee = text(list.page, list.copy, list.b(row));
                    const AttachmentItem item{list.part, list.spouse, n};
                    // A matched row counts as a QTIP gift when its donee text names one, or when
                    // an attachment of kind Qtip lists this very item. Any other row is passed
                    // over.
                    if (!says(donee, {"qtip", "qualified terminable"}) && !hasKind(AttachmentKind::Qtip, &item))
                        continue;
                    add(Severity::Error, "late-qtip-election",
                        ScheduleAItemName(list, row, s_) +
                            " is a gift in a QTIP trust deducted on Schedule A, Part 4, line 4. " +
                            lateness() +
                            " The QTIP election is made by deducting the gift on a return filed by its due date "
                            "(section 2523(f)(4)); on a late return it fails, and without it the gift takes no "
                            "marital deduction. Ask for relief (Reg. 301.9100-3) and keep the deduction with its "
                            "ruling, or take the gift off line 4.",
                        P3::kPage, 0, P3::Part4Line4Items.line);
                }
        }
    }

    void splitting() {
        if (!marked(P1::Line12ConsentYes)) return;
        add(Severity::Note, "late-gift-splitting",
            lateness() +
                " Gift splitting (line 12) on a late return stands only if neither spouse had filed a 2019 gift "
                "tax return before this one, and only on the first return either spouse files (section "
                "2513(b)(2)). Make sure the consenting spouse has not filed a 2019 return.",
            P1::kPage, 0, P1::Line12ConsentYes.line);
    }

    // Schedule D, Part 3: exemption allocated to a direct skip in trust that
    // the automatic allocation does not reach (the donor elected out of it,
    // or the trust is in an estate tax inclusion period) is an elective
    // allocation, which a late return makes at the filing date's values.
    void electiveAllocations() {
        // The donor's rows are walked first, then the spouse's. ScheduleDPart3Row gives no value
        // past the last row, and that ends the inner loop.
        for (const bool spouse : {false, true})
            for (int k = 0;; ++k) {
                const auto at = lines::ScheduleDPart3Row(spouse, k);
                if (!at) break;
                const int page = at->list.page, a = at->list.a(at->row);
                const double c = amount(page, 0, at->list.C(at->row));
                if (c <= kCent) continue;
                const std::string number = TrimTrailing(TrimLeading(text(page, 0, a)));
                // The direct skips of that number: gifts in trust of the person's Part 2.
                for (const DoneeGift& gift : donees_.gifts) {
                    const ScheduleAList& list = gift.list;
                    if (list.part != 2 || list.spouse != spouse || gift.number != number || !gift.terms.trust)
                        continue;
                    // A gift counts only when its column C election-out box is ticked, or when its
                    // donee text names an estate tax inclusion period. A gift in trust with
                    // neither is left to the automatic allocation and draws no finding.
                    const bool out = marked(list.page, list.copy, list.c(gift.row));
                    if (!out && !says(gift.donee, {"etip", "estate tax inclusion period"})) continue;
                    add(Severity::Warning, "late-allocation-valued-at-filing",
                        "Schedule D, Part 3, item " + number + (spouse ? " (spouse's)" : "") + ": " +
                            dollars(c) + " of GST exemption is allocated to a transfer in trust that the "
                            "automatic allocation does not reach (" +
                            (out ? "the donor elected out of it" : "an estate tax inclusion period") + "). " +
                            lateness() +
                            " An allocation on a late return takes effect, and is valued, on the date it is "
                            "filed (section 2642(b)(3)): column B is the trust's value on " +
                            DayWords(figures_.filed) +
                            " (or on the first day of that month, if the donor so elects and says so), "
                            "not its value at the gift.",
                        page, 0, at->list.C(at->row));
                }
            }
    }

    // Schedule D, Part 2, line 6 needs a Notice of Allocation, whose values
    // are those of its effective date: the filing date.
    void noticeOfAllocation() {
        const double line6 = amount(P5::Part2Line6);
        if (line6 <= kCent || hasKind(AttachmentKind::NoticeOfAllocation)) return;
        const Day filed = figures_.filed;
        // The first day of the filing month is built from the filing date's year and month. It is
        // the alternative effective date offered in the notice text, so a filing on the 16th of a
        // month gives the 1st of that month.
        const Day first = MakeDay(static_cast<int>(std::chrono::year_month_day{filed}.year()),
                                  static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day{filed}.month())),
                                  1);
        const std::string body =
            "Notice of Allocation of GST exemption (section 2642(b)(3)), Schedule D, Part 2, line 6.\n"
            "Trust: [name of the trust]\n"
            "Employer identification number of the trust: [EIN]\n"
            "Year of the transfer to the trust: [year]\n"
            "Effective date of the allocation: " +
            DayWords(filed) + ", the date this return is filed [or " + DayWords(first) +
            ", the first day of that month, if the donor elects it under Reg. 26.2642-2(a)(2)]\n"
            "Value of the trust at the effective date: [value]\n"
            "GST exemption allocated: " +
            dollars(line6) +
            "\n"
            "Inclusion ratio of the trust after the allocation: [inclusion ratio]";
        // The attachment goes at the next attachment index, clamped to the last index. With three
        // attachments it is index 3; with kMaxAttachments or more it is kMaxAttachments - 1.
        const int index = std::min(static_cast<int>(attachments_.size()), kMaxAttachments - 1);
        add(Severity::Warning, "notice-of-allocation-missing",
            "Schedule D, Part 2, line 6 allocates " + dollars(line6) +
                " of GST exemption to transfers not shown on lines 4 or 5, and the return has no Notice of "
                "Allocation. Attach one: the trust and its EIN, the year of the transfer, the value at the "
                "effective date (the filing date, " +
                DayWords(filed) + ", or the first day of that month if the donor so elects), the exemption "
                "allocated and the inclusion ratio.",
            P5::kPage, 0, P5::Part2Line6.line,
            Fix{kAttachmentPage, 0, AttachmentLine(index), {}, false,
                Attachment{AttachmentKind::NoticeOfAllocation, "Notice of Allocation", {}, body}});
    }

    void missingRates() {
        // No rate warnings are given while figures_.charged() is false.
        if (!figures_.charged()) return;
        for (const interest::Quarter q : figures_.missing) {
            const int k = AskedIndex(q);
            // A quarter whose asked index falls outside the kRates rate lines of the Late Return
            // page has no line to point at, so it is passed over.
            if (k < 0 || k >= LR::kRates) continue;
            add(Severity::Warning, "late-rate-missing",
                "The underpayment interest rate of " + QuarterName(q) +
                    " is not known to the program. Enter it on the Late Return page (from the IRS's release for "
                    "the quarter); until every quarter up to the payment date has a rate, the penalties and "
                    "interest are an estimate that counts no interest for the quarters without one.",
                LR::kPage, LR::kCopy, LR::RateLine(k));
        }
    }

    // These are references, not copies: the worksheet and the findings belong to the caller.
    const DoneeWorksheet& donees_;
    std::vector<Finding>& out_;
    LateFigures figures_;
    std::vector<Attachment> attachments_;
};

}  // namespace

void ReviewLateReturn(const TAnswer& store, const DoneeWorksheet& donees, const ReviewOptions& options,
                      std::vector<Finding>& findings) {
    // The temporary object lives only for this call, so its references to the caller's data end
    // with it.
    LateRules(store, donees, options, findings).run();
}

}  // namespace tessel::review
