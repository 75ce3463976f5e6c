// Explanations of computed lines. An explanation is the calculation's record
// of the line, so on settled returns every computed line's explanation gives
// the line's figure, or a reason says why it does not; and the inputs a
// record shows give its figure by its rule's form, so a step that records
// other inputs than it computes with is caught. Each plain line's
// explanation shows its table entry's words and inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "RandomReturns.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/CalcSupport.h"
#include "calc/ComputedLines.h"
#include "calc/Donees.h"
#include "calc/Settle.h"
#include "explain/Explain.h"
#include "files/ClientFile.h"
#include "review/Review.h"

namespace tessel {
namespace {

std::string whole(double v) {
    return TrimLeading(TrimTrailing(FormatNumber("%12.0n", v)));
}

const ExplainReason* reasonOf(const Explanation& e, ReasonKind kind) {
    for (const ExplainReason& r : e.reasons)
        if (r.kind == kind) return &r;
    return nullptr;
}

// What the shown inputs give by the rule's form, where the form is
// arithmetic on them; nothing for the other forms.
std::optional<double> byForm(const Explanation& e) {
    const auto& in = e.inputs;
    double sum = 0;
    for (const ExplainInput& i : in) sum += i.weight * i.value;
    switch (e.form) {
        case RuleForm::Sum:
            return sum;
        case RuleForm::NotBelowZero:
            return std::max(sum, 0.0);
        case RuleForm::Smaller:
            if (in.size() != 2) return std::nullopt;
            return in[1].value <= in[0].value ? in[1].value : in[0].value;
        case RuleForm::Half:
            if (in.size() != 1) return std::nullopt;
            return in[0].value / 2;
        case RuleForm::Product:
            if (in.size() != 2) return std::nullopt;
            return in[0].value * in[1].value;
        default:
            return std::nullopt;
    }
}

// Every way an explanation can fail to account for its line, or empty.
std::string disagreement(const TAnswer& s, const Explanation& e) {
    if (e.value != s.Text(e.at.page, e.at.copy, e.at.line)) return "its value is not the line's text";
    const ExplainReason* ov = reasonOf(e, ReasonKind::Override);
    if (ov != nullptr && !s.OvRide(e.at.page, e.at.copy, e.at.line)) return "an override reason on a line not overridden";
    if (ov != nullptr && ov->computed != e.result) return "the override reason's computed value is not the result";
    // Sums of more than 15 significant digits: the computation adds the
    // amounts before they are written; the difference is that rounding.
    const ExplainReason* rounding = reasonOf(e, ReasonKind::Rounding);
    if (rounding != nullptr) {
        double ruleAmount = 0;
        TryParseReal(RemoveCommasAndSigns(e.result), ruleAmount);
        const double tolerance = 1e-13 * std::max(std::fabs(rounding->amount), 1.0) * double(e.inputs.size() + 1);
        if (std::fabs(rounding->amount - ruleAmount) > tolerance)
            return "its rounding reason is more than rounding: " + whole(rounding->amount) + " against " + e.result;
        if (e.value != whole(rounding->amount)) return "the line is not the unrounded sum of its rounding reason";
    } else if (e.value != e.result && ov == nullptr) {
        return "the line reads \"" + e.value + "\" but the rule gives \"" + e.result + "\" and no reason says why";
    }
    if (e.form == RuleForm::Copy && !e.inputs.empty() && e.result != e.inputs[0].text)
        return "a copy of \"" + e.inputs[0].text + "\" gives \"" + e.result + "\"";
    if (const std::optional<double> expected = byForm(e); expected && rounding == nullptr) {
        const double got = calc::WholeDollars(e.result);
        if (std::fabs(got - *expected) > 0.5 + 1e-12 * std::fabs(*expected))
            return "its inputs give " + whole(*expected) + " by its rule, not its result " + e.result;
    }
    for (const ExplainInput& i : e.inputs) {
        if (i.text != s.Text(i.at.page, i.at.copy, i.at.line)) return "input " + AddressText(i.at) + " is not the line's text";
        bool listed = false;
        for (const ExplainReason& r : e.reasons) listed = listed || (r.kind == ReasonKind::Unparsable && r.at == i.at);
        if (i.unparsable != listed) return "input " + AddressText(i.at) + ": unparsable and its reason differ";
    }
    return "";
}

// The random returns of the tests, each from its seed.
void fill(TAnswer& s, unsigned seed) {
    test::MakeRandomReturn(seed).fill(s);
}

constexpr unsigned kRandomReturns = 150;

// Checks every computed line of a settled return; returns the failures.
std::vector<std::string> checkAll(const TAnswer& s, const std::string& which) {
    std::vector<std::string> failures;
    const std::vector<Explanation> all = ExplainAll(s);
    if (all.size() != ComputedLines().size()) failures.push_back(which + ": not every computed line is explained");
    for (const Explanation& e : all) {
        const std::string why = disagreement(s, e);
        if (!why.empty()) failures.push_back(which + " " + AddressText(e.at) + " (" + std::string(e.name) + "): " + why);
    }
    return failures;
}

std::string firstFew(const std::vector<std::string>& failures) {
    std::string out;
    for (size_t i = 0; i < failures.size() && i < 15; ++i) out += failures[i] + "\n";
    return out;
}

// The table is what the explanation shows: each plain line's words, its
// inputs in the order the pass reads them, and a result made by the same
// arithmetic the pass writes with.
TEST(ExplainAgreement, APlainLineIsExplainedByItsTableEntry) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        test::ReportRecorder quiet;
        TAnswer s;
        fill(s, seed);
        SettleReturn(s);
        for (const calc::ComputedLine& line : calc::PlainComputedLines()) {
            const auto e = ExplainLine(s, {line.line.page, 0, line.line.line});
            ASSERT_TRUE(e.has_value());
            SCOPED_TRACE(e->name);
            EXPECT_EQ(e->rule, line.words);
            ASSERT_EQ(e->inputs.size(), static_cast<size_t>(line.inputCount));
            double values[3] = {};
            for (int i = 0; i < line.inputCount; ++i) {
                const ExplainInput& in = e->inputs[static_cast<size_t>(i)];
                EXPECT_EQ(in.at, (LineAddress{line.inputs[size_t(i)].at.page, 0, line.inputs[size_t(i)].at.line}));
                EXPECT_EQ(in.weight, line.inputs[size_t(i)].weight);
                values[i] = in.value;
            }
            const std::string expected = line.op == calc::LineOp::Copy
                                             ? e->inputs[0].text
                                             : calc::PlainLineText(line, calc::PlainLineAmount(line, values));
            EXPECT_EQ(e->result, expected);
            // Plain lines are never guarded: after a settle they read what the rule gives.
            EXPECT_EQ(e->value, e->result);
        }
    }
}

TEST(ExplainAgreement, EveryComputedLineOfTheSampleAgreesWithItsRule) {
    test::ReportRecorder quiet;
    TAnswer s;
    ASSERT_TRUE(ReadClientFileAt(TESSEL_SAMPLE_FILE, s, TESSEL_SAMPLE_FILE));
    SettleReturn(s);
    const auto failures = checkAll(s, "sample");
    EXPECT_TRUE(failures.empty()) << firstFew(failures);
}

TEST(ExplainAgreement, EveryComputedLineOfRandomReturnsAgreesWithItsRule) {
    std::vector<std::string> failures;
    for (unsigned seed = 1; seed <= kRandomReturns; ++seed) {
        test::ReportRecorder quiet;
        TAnswer s;
        fill(s, seed);
        // A return the passes do not settle has no figures to explain yet.
        if (SettleReturn(s) == kSettleMaxPasses) continue;
        const auto some = checkAll(s, "return " + std::to_string(seed));
        failures.insert(failures.end(), some.begin(), some.end());
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " lines disagree, the first:\n" << firstFew(failures);
}

// An override on a line the computation does not compute changes nothing (the
// review relies on it: it settles again only for overridden computed lines).
// The lines are filled where empty, so that a write would show.
TEST(ExplainAgreement, AnOverrideOfALineThatIsNotComputedChangesNothing) {
    std::vector<bool> computed;
    const auto index = [](int p, int c, int k) { return static_cast<size_t>((p * kMaxCopies + c) * 401 + k); };
    computed.assign(index(kPageCount, 0, 0), false);
    for (const LineAddress& at : ComputedLines()) computed[index(at.page, at.copy, at.line)] = true;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        test::ReportRecorder quiet;
        TAnswer plain, overridden;
        for (TAnswer* s : {&plain, &overridden}) {
            fill(*s, seed);
            for (int p = 0; p < kPageCount; ++p)
                for (int c = 0; c <= PageLastCopy[p]; ++c)
                    for (int k = 0; k <= PageLastLine[p]; ++k) {
                        if (computed[index(p, c, k)]) continue;
                        if (s->Text(p, c, k).empty()) s->SetText(p, c, k, "7");
                        if (s == &overridden) s->SetOvRide(p, c, k, true);
                    }
            SettleReturn(*s);
        }
        for (int p = 0; p < kPageCount; ++p)
            for (int c = 0; c <= PageLastCopy[p]; ++c)
                for (int k = 0; k <= PageLastLine[p]; ++k)
                    ASSERT_EQ(overridden.Text(p, c, k), plain.Text(p, c, k))
                        << "return " << seed << ": " << AddressText({p, c, k})
                        << " differs when the lines that are not computed are overridden";
    }
}

// ---------------------------------------------------------------------------
// The lines whose rule is more than a sum, on small returns.

void gift(TAnswer& s, int item, const std::string& donee, const std::string& value) {
    const int a = 3 + 7 * item;  // Schedule A, Part 1, donor
    s.SetText(2, 0, a, std::to_string(item + 1));
    s.SetText(2, 0, a + 1, donee);
    s.SetText(2, 0, a + 4, value);
}

void directSkip(TAnswer& s, const std::string& value, const std::string& exemption) {
    s.SetText(2, 0, 75, "1");
    s.SetText(2, 0, 76, "Grandchild");
    s.SetText(2, 0, 80, value);
    s.SetText(5, 0, 60, exemption);  // Schedule D, Part 3, first row, column C
}

struct Case {
    const char* name;
    void (*fill)(TAnswer&);
    LineAddress line;
    const char* value;
    const char* rule;  // a part of the rule's words
    std::vector<LineAddress> inputs;
    std::vector<ReasonKind> reasons;
    const char* result;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"capped exclusions",
         [](TAnswer& s) {
             gift(s, 0, "Ann", "5,000");
             gift(s, 1, "Bob", "5,000");
             gift(s, 2, "Cy", "2,000");
         },
         {3, 0, 79}, "12,000", "not more than line 1", {{1, 0, 10}, {3, 0, 78}}, {ReasonKind::Cap}, "12,000"},
        {"exclusions not capped",
         [](TAnswer& s) {
             gift(s, 0, "Ann", "50,000");
             gift(s, 1, "ann", "50,000");
         },
         {3, 0, 79}, "15,000", "$15,000 for each donee", {{1, 0, 10}, {3, 0, 78}}, {}, "15,000"},
        {"tax on line 3",
         [](TAnswer& s) { gift(s, 0, "Ann", "1,015,000"); },
         {1, 0, 30}, "345800", "tax on the amount on line 3", {{1, 0, 29}}, {ReasonKind::TableRow}, "345800"},
        {"tax beyond the table",
         [](TAnswer& s) { gift(s, 0, "Ann", "6,000,000,000"); },
         {1, 0, 30}, "-1", "tax on the amount on line 3", {{1, 0, 29}},
         {ReasonKind::TableRow, ReasonKind::BeyondRange}, "-1"},
        {"Schedule C credit",
         [](TAnswer& s) { s.SetText(4, 0, 55, "2,000,000"); },
         {4, 0, 113}, "5305800", "applicable credit on the amount in line 4", {{4, 0, 112}},
         {ReasonKind::TableRow}, "5305800"},
        {"line 7 from Schedule C",
         [](TAnswer& s) { s.SetText(4, 0, 55, "2,000,000"); },
         {1, 0, 33}, "5305800", "Schedule C, line 5", {{4, 0, 113}}, {}, "5305800"},
        {"line 7 without Schedule C",
         [](TAnswer& s) { s.SetOvRide(4, 0, 113, true); },
         {1, 0, 33}, "4,505,800", "basic exclusion of $11,400,000", {{4, 0, 113}}, {}, "4,505,800"},
        {"GST ratio",
         [](TAnswer& s) { directSkip(s, "200,000", "50,000"); },
         {5, 0, 61}, "0.250", "divided by column B", {{5, 0, 60}, {5, 0, 59}}, {}, "0.250"},
        {"GST inclusion ratio",
         [](TAnswer& s) { directSkip(s, "200,000", "50,000"); },
         {5, 0, 62}, "0.750", "inclusion ratio", {{5, 0, 60}, {5, 0, 59}}, {}, "0.750"},
        {"GST applicable rate",
         [](TAnswer& s) { directSkip(s, "200,000", "50,000"); },
         {5, 0, 63}, "0.300", "maximum estate tax rate", {{5, 0, 60}, {5, 0, 59}}, {ReasonKind::TopRate}, "0.300"},
        {"GST tax",
         [](TAnswer& s) { directSkip(s, "200,000", "50,000"); },
         {5, 0, 64}, "60,000", "column B times column G", {{5, 0, 59}, {5, 0, 63}}, {}, "60,000"},
        {"GST net transfer from Part 1",
         [](TAnswer& s) { directSkip(s, "200,000", "50,000"); },
         {5, 0, 59}, "200,000", "Part 1, column D", {{4, 0, 3}}, {}, "200,000"},
        {"worksheet row credit",
         [](TAnswer& s) {
             s.SetText(19, 0, 13, "2010");
             s.SetText(19, 0, 14, "2,000,000");
         },
         {19, 0, 351}, "345,800", "smaller of column G or column M", {{19, 0, 19}, {19, 0, 326}}, {}, "345,800"},
        {"overridden exclusions",
         [](TAnswer& s) {
             gift(s, 0, "Ann", "50,000");
             s.SetText(3, 0, 79, "10,000");
             s.SetOvRide(3, 0, 79, true);
         },
         {3, 0, 79}, "10,000", "$15,000 for each donee", {{1, 0, 10}, {3, 0, 78}}, {ReasonKind::Override}, "15,000"},
        {"unparsable value counted as zero",
         [](TAnswer& s) { gift(s, 0, "Ann", "abc"); },
         {2, 0, 9}, "0", "column F", {{2, 0, 7}}, {ReasonKind::Unparsable}, "0"},
        {"split gift half",
         [](TAnswer& s) {
             gift(s, 0, "Ann", "10,001");
             s.SetText(2, 0, 31, "X");
         },
         {2, 0, 8}, "5,001", "one-half of column F", {{2, 0, 7}}, {}, "5,001"},
    };
    return all;
}

std::string kinds(const std::vector<ExplainReason>& reasons) {
    std::string out;
    for (const ExplainReason& r : reasons) out += std::to_string(static_cast<int>(r.kind)) + " ";
    return out;
}

TEST(ExplainLines, RulesThatAreMoreThanASum) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        test::ReportRecorder quiet;
        TAnswer s;
        c.fill(s);
        SettleReturn(s);
        const std::optional<Explanation> e = ExplainLine(s, c.line);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->value, c.value);
        EXPECT_NE(e->rule.find(c.rule), std::string::npos) << e->rule;
        std::vector<LineAddress> inputs;
        for (const ExplainInput& i : e->inputs) inputs.push_back(i.at);
        EXPECT_EQ(inputs, c.inputs);
        std::vector<ReasonKind> reasons;
        for (const ExplainReason& r : e->reasons)
            if (r.kind != ReasonKind::Review) reasons.push_back(r.kind);
        EXPECT_EQ(reasons, c.reasons) << kinds(e->reasons);
        EXPECT_EQ(e->result, c.result);
        EXPECT_EQ(disagreement(s, *e), "");
    }
}

TEST(ExplainLines, TheReasonsCarryWhatMakesThemCheckable) {
    test::ReportRecorder quiet;
    TAnswer s;
    gift(s, 0, "Ann", "5,000");
    gift(s, 1, "Bob", "1,015,000");
    s.SetText(3, 0, 79, "1");
    s.SetOvRide(3, 0, 79, true);
    SettleReturn(s);
    const auto exclusions = ExplainLine(s, {3, 0, 79});
    ASSERT_TRUE(exclusions);
    const ExplainReason* ov = reasonOf(*exclusions, ReasonKind::Override);
    ASSERT_NE(ov, nullptr);
    EXPECT_EQ(ov->computed, "30,000");
    // Donee by donee, Ann's $5,000 is all that can be excluded for her.
    const ExplainReason* review = reasonOf(*exclusions, ReasonKind::Review);
    ASSERT_NE(review, nullptr);
    EXPECT_NE(review->text.find("$20,000"), std::string::npos) << review->text;

    const auto tax = ExplainLine(s, {1, 0, 30});
    ASSERT_TRUE(tax);
    const ExplainReason* row = reasonOf(*tax, ReasonKind::TableRow);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->amount, 1019999);  // 1,020,000 less the $1 the override leaves excluded
    EXPECT_EQ(row->row, (std::array<double, 4>{1000000, 9999999, 345800, 0.40}));
}

// Lines 10 and 2 read persons as the review does: texts that agree up to
// the first ";" are one person, whatever follows.
TEST(ExplainLines, DoneesAreReadAsPersonsAsTheReviewReadsThem) {
    test::ReportRecorder quiet;
    TAnswer s;
    gift(s, 0, "Jane Doe, 1 Elm St.; daughter; cash", "10,000");
    gift(s, 1, "JANE  DOE, 1 Elm St.; daughter; bonds", "10,000");
    SettleReturn(s);
    const auto donees = ExplainLine(s, {1, 0, 10});
    ASSERT_TRUE(donees);
    EXPECT_EQ(donees->value, "2");
    const ExplainReason* persons = reasonOf(*donees, ReasonKind::Review);
    ASSERT_NE(persons, nullptr);
    EXPECT_NE(persons->text.find("1 person"), std::string::npos) << persons->text;

    const auto exclusions = ExplainLine(s, {3, 0, 79});
    ASSERT_TRUE(exclusions);
    EXPECT_EQ(exclusions->value, "20,000");
    const ExplainReason* one = reasonOf(*exclusions, ReasonKind::Review);
    ASSERT_NE(one, nullptr);
    EXPECT_NE(one->text.find("$15,000"), std::string::npos) << one->text;
}

// Line 2 is explained as the review counts it: a gift in trust has an
// annual exclusion only when its text says a present interest, and the
// withdrawal powers only of holders the text names. The note quotes the
// figure the review gives for the same return, or there is no note when the
// review finds line 2 as the worksheet would make it.
TEST(ExplainLines, ExclusionsAreCountedAsTheReviewCountsThem) {
    test::ReportRecorder quiet;
    const struct {
        const char* trust;
        const char* note;  // the review's figure, or "" for none
    } cases[] = {
        {"Lee Family Trust, 9 Oak Rd.; trust for grandchildren", "$15,000"},
        {"Lee Family Trust, 9 Oak Rd.; trust, no withdrawal powers", "$15,000"},
        {"Lee Family Trust, 9 Oak Rd.; trust with Crummey withdrawal powers", "$15,000"},
        {"Lee Family Trust, 9 Oak Rd.; Crummey powers: Tom Lee, up to 15,000; cash", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trust);
        TAnswer s;
        gift(s, 0, "Ann Lee, 1 Elm St.; daughter; cash", "20,000");
        gift(s, 1, c.trust, "20,000");
        SettleReturn(s);
        const auto exclusions = ExplainLine(s, {3, 0, 79});
        ASSERT_TRUE(exclusions);
        EXPECT_EQ(exclusions->value, "30,000");
        std::string reviewSays;
        for (const Finding& f : ReviewReturn(s, {}))
            if (f.id == "donee-worksheet-start") {
                const size_t at = f.text.find("line 2 reads ");
                if (at != std::string::npos) {
                    const size_t figure = f.text.find("the worksheet $", at);
                    reviewSays = f.text.substr(figure + 14, f.text.find_first_of(";.", figure + 15) - figure - 14);
                    if (reviewSays.back() == ',') reviewSays.pop_back();
                }
            }
        EXPECT_EQ(reviewSays, c.note);
        const ExplainReason* review = reasonOf(*exclusions, ReasonKind::Review);
        if (*c.note == '\0') {
            EXPECT_EQ(review, nullptr) << review->text;
            continue;
        }
        ASSERT_NE(review, nullptr);
        EXPECT_NE(review->text.find(std::string("would come to ") + c.note), std::string::npos) << review->text;
        EXPECT_NE(review->text.find("present interest"), std::string::npos) << review->text;
    }
}

TEST(ExplainLines, LinesThatAreNotComputedHaveNoExplanation) {
    TAnswer s;
    for (const LineAddress at : {LineAddress{1, 0, 0}, LineAddress{2, 0, 7}, LineAddress{3, 0, 82},
                                 LineAddress{19, 0, 14}, LineAddress{40, 0, 1}, LineAddress{1, 0, -1}})
        EXPECT_FALSE(ExplainLine(s, at).has_value()) << AddressText(at);
}

// The sample uses the donee worksheet: column C of each direct skip is the
// part its donee's exclusion covers, told person by person. Without the
// worksheet the column is the preparer's entry.
TEST(ExplainLines, ColumnCOfADirectSkipIsTheDoneeWorksheetsWhereTheReturnUsesIt) {
    test::ReportRecorder quiet;
    TAnswer s;
    ASSERT_TRUE(ReadClientFileAt(TESSEL_SAMPLE_FILE, s, TESSEL_SAMPLE_FILE));
    SettleReturn(s);
    std::vector<std::string> failures;
    for (const bool spouse : {false, true})
        for (const lines::TransferList& l : {lines::ScheduleDPart1Rows(spouse), lines::ScheduleDPart1ContinuationRows(spouse)})
            for (int r = 0; r < l.items; ++r) {
                const LineAddress at{l.page, 0, l.C(r)};
                const std::optional<Explanation> e = ExplainLine(s, at);
                if (!e) {
                    failures.push_back(AddressText(at) + ": no explanation");
                    continue;
                }
                if (const std::string why = disagreement(s, *e); !why.empty())
                    failures.push_back(AddressText(at) + ": " + why);
            }
    EXPECT_TRUE(failures.empty()) << firstFew(failures);

    const std::optional<Explanation> olivia = ExplainLine(s, {4, 0, 2});
    ASSERT_TRUE(olivia);
    EXPECT_EQ(olivia->value, "15,000");
    const ExplainReason* steps = reasonOf(*olivia, ReasonKind::Worksheet);
    ASSERT_NE(steps, nullptr);
    EXPECT_NE(steps->text.find("Olivia T. Whitfield"), std::string::npos) << steps->text;
    // Robert's half of the same day's gift, listed after Margaret's, finds
    // the exclusion used up.
    const std::optional<Explanation> half = ExplainLine(s, {4, 0, 26});
    ASSERT_TRUE(half);
    EXPECT_EQ(half->value, "0");

    ClearDoneeWorksheet(s);
    SettleReturn(s);
    EXPECT_FALSE(ExplainLine(s, {4, 0, 2}).has_value());
}

TEST(ExplainLines, AListTotalListsTheRowsWithEntries) {
    test::ReportRecorder quiet;
    TAnswer s;
    gift(s, 0, "Ann", "1,000");
    gift(s, 2, "Cy", "2,500");
    s.SetText(6, 1, 2, "7");  // Part 1 continuation, page 2, first row
    s.SetText(6, 1, 3, "Dee");
    s.SetText(6, 1, 6, "400");
    SettleReturn(s);
    const auto total = ExplainLine(s, {2, 0, 74});
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->list);
    std::vector<std::string> rows;
    for (const ExplainInput& i : total->inputs)
        if (i.value != 0) rows.push_back(AddressText(i.at) + "=" + i.text);
    EXPECT_EQ(rows, (std::vector<std::string>{"P2:9=1,000", "P2:23=2,500", "P6[1]:8=400"}));
    EXPECT_EQ(total->result, "3,900");
}

}  // namespace
}  // namespace tessel
