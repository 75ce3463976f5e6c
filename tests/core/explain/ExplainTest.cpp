// Explanations of computed lines. The agreement test takes every computed
// line of the sample and of many random returns and evaluates its rule from
// the explanation's own data (the inputs' values and weights, the tax table
// row) with this file's own arithmetic: the result must be the line's figure,
// or a reason must say why not.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "RandomReturns.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "answers/CaseFold.h"
#include "answers/Misc.h"
#include "calc/Settle.h"
#include "explain/Explain.h"
#include "files/ClientFile.h"

namespace tessel {
namespace {

// The Table for Computing Gift Tax as the instructions print it.
constexpr std::array<std::array<double, 4>, 12> kTable = {{
    {0, 10000, 0, 0.18},
    {10000, 20000, 1800, 0.20},
    {20000, 40000, 3800, 0.22},
    {40000, 60000, 8200, 0.24},
    {60000, 80000, 13000, 0.26},
    {80000, 100000, 18200, 0.28},
    {100000, 150000, 23800, 0.30},
    {150000, 250000, 38800, 0.32},
    {250000, 500000, 70800, 0.34},
    {500000, 750000, 155800, 0.37},
    {750000, 1000000, 248300, 0.39},
    {1000000, 0, 345800, 0.40},
}};

std::array<double, 4> tableRowFor(double amount) {
    for (size_t i = 0; i + 1 < kTable.size(); ++i)
        if (amount <= kTable[i][1]) return kTable[i];
    return kTable.back();
}

std::string whole(double v) {
    return TrimLeading(TrimTrailing(FormatNumber("%12.0n", v)));
}

std::string written(double v, ValueFormat format) {
    switch (format) {
        case ValueFormat::Whole:
            return whole(v);
        case ValueFormat::Digits:
            return std::to_string(static_cast<long long>(v));
        case ValueFormat::General:
            return FloatToGeneral(v);
        case ValueFormat::Rate:
            return FormatNumber("%5.3n", v);
        case ValueFormat::Text:
            return "";
    }
    return "";
}

const ExplainReason* reasonOf(const Explanation& e, ReasonKind kind) {
    for (const ExplainReason& r : e.reasons)
        if (r.kind == kind) return &r;
    return nullptr;
}

// What the rule gives from the explanation's inputs, written as the line is;
// `why` says what does not hold together.
std::string evaluate(const Explanation& e, std::string& why) {
    const auto& in = e.inputs;
    const auto need = [&](size_t n) {
        if (in.size() >= n) return true;
        why = "the rule needs " + std::to_string(n) + " inputs";
        return false;
    };
    double sum = 0;
    for (const ExplainInput& i : in) sum += i.weight * i.value;
    sum += e.constant;
    switch (e.form) {
        case RuleForm::Copy:
            return need(1) ? in[0].text : "";
        case RuleForm::Sum:
            return written(sum, e.format);
        case RuleForm::NotBelowZero:
            return written(sum < 0 ? 0 : sum, e.format);
        case RuleForm::Smaller:
            if (!need(2)) return "";
            return written(in[1].value <= in[0].value ? in[1].value : in[0].value, e.format);
        case RuleForm::AtMost: {
            if (!need(2)) return "";
            const double amount = in[0].weight * in[0].value + e.constant;
            const ExplainReason* cap = reasonOf(e, ReasonKind::Cap);
            if ((amount > in[1].value) != (cap != nullptr)) why = "the cap reason does not match the operands";
            if (cap && (cap->amount != amount || cap->limit != in[1].value)) why = "the cap's operands differ";
            if (e.format == ValueFormat::Text) return amount > in[1].value ? whole(in[1].value) : in[0].text;
            return written(amount > in[1].value ? in[1].value : amount, e.format);
        }
        case RuleForm::IfMore: {
            if (!need(1)) return "";
            const double x = in[0].value;
            const double y = in.size() > 1 ? in[1].value : e.constant;
            if (e.orEqual ? x >= y : x > y) return whole(x - y);
            return "";
        }
        case RuleForm::Tax: {
            if (!need(1)) return "";
            const ExplainReason* row = reasonOf(e, ReasonKind::TableRow);
            const double amount = in[0].value;
            if (row == nullptr || row->amount != amount) {
                why = "no table row for the amount taxed";
                return "";
            }
            const auto expected = tableRowFor(amount);
            if (row->row[0] != expected[0] || row->row[2] != expected[2] || row->row[3] != expected[3])
                why = "the table row is not the row of the amount";
            const long double exact = static_cast<long double>(row->row[2]) +
                                      (static_cast<long double>(amount) - row->row[0]) *
                                          static_cast<long double>(row->row[3]);
            const long double down = std::floor(exact);
            long double rounded = exact - down > 0.5L ? down + 1 : exact - down < 0.5L ? down : down;
            if (exact - down == 0.5L && std::fmod(down, 2.0L) != 0) rounded = down + 1;
            const bool beyond = !std::isfinite(exact) || rounded > std::numeric_limits<int32_t>::max() ||
                                rounded < std::numeric_limits<int32_t>::min();
            if (beyond != (reasonOf(e, ReasonKind::BeyondRange) != nullptr))
                why = "the beyond-range reason does not match the tax";
            if (beyond) return "-1";
            return e.format == ValueFormat::Whole ? whole(static_cast<double>(rounded))
                                                  : std::to_string(static_cast<long long>(rounded));
        }
        case RuleForm::Half:
            return need(1) ? written(in[0].value / 2, e.format) : "";
        case RuleForm::Product:
            return need(2) ? written(in[0].value * in[1].value, e.format) : "";
        case RuleForm::Ratio: {
            if (!need(2)) return "";
            const double ratio = in[1].value != 0 ? in[0].value / in[1].value : 0;
            return written((e.constant + in[0].weight * ratio) * e.scale, e.format);
        }
        case RuleForm::CountDistinct: {
            std::set<std::string> distinct;
            for (const ExplainInput& i : in) distinct.insert(FoldCase(i.text));
            return std::to_string(distinct.size());
        }
        case RuleForm::CountPositive: {
            if (!need(1) || in[0].value == 0) return "";
            int n = 0;
            for (size_t i = 1; i < in.size(); ++i) n += in[i].value > 0 ? 1 : 0;
            return std::to_string(n);
        }
        case RuleForm::NumberIfInUse:
            if (!need(1) || in[0].value == 0) return "";
            return std::to_string(static_cast<int>(e.constant));
        case RuleForm::Fixed:
        case RuleForm::Lookup:
            return e.fixed;
        case RuleForm::Join:
            return need(2) ? in[0].text + " " + in[1].text : "";
    }
    return "";
}

// Every way an explanation can fail to account for its line, or empty.
std::string disagreement(const TAnswer& s, const Explanation& e) {
    std::string why;
    const std::string expected = evaluate(e, why);
    if (!why.empty()) return why;
    if (e.result != expected) return "its result \"" + e.result + "\" is not the rule's \"" + expected + "\"";
    if (e.value != s.Text(e.at.page, e.at.copy, e.at.line)) return "its value is not the line's text";
    const ExplainReason* ov = reasonOf(e, ReasonKind::Override);
    if (ov != nullptr && !s.OvRide(e.at.page, e.at.copy, e.at.line)) return "an override reason on a line not overridden";
    // Sums of more than 15 significant digits: the computation adds the
    // amounts before they are written; the difference is that rounding.
    const ExplainReason* rounding = reasonOf(e, ReasonKind::Rounding);
    if (rounding != nullptr) {
        double ruleAmount = 0;
        TryParseReal(RemoveCommasAndSigns(expected), ruleAmount);
        const double tolerance = 1e-13 * std::max(std::fabs(rounding->amount), 1.0) * double(e.inputs.size() + 1);
        if (std::fabs(rounding->amount - ruleAmount) > tolerance)
            return "its rounding reason is more than rounding: " + whole(rounding->amount) + " against " + expected;
        if (e.value != whole(rounding->amount)) return "the line is not the unrounded sum of its rounding reason";
        return "";
    }
    if (e.value != expected && (ov == nullptr || ov->computed != expected))
        return "the line reads \"" + e.value + "\" but the rule gives \"" + expected + "\" and no reason says why";
    for (const ExplainInput& i : e.inputs) {
        if (i.text != s.Text(i.at.page, i.at.copy, i.at.line)) return "input " + AddressText(i.at) + " is not the line's text";
        bool listed = false;
        for (const ExplainReason& r : e.reasons) listed = listed || (r.kind == ReasonKind::Unparsable && r.at == i.at);
        if (i.unparsable != listed) return "input " + AddressText(i.at) + ": unparsable and its reason differ";
    }
    return "";
}

// The returns of tests/fixtures/explain/random-returns.txt.
using test::RandomReturn;
std::vector<RandomReturn> randomReturns() {
    return test::ReadRandomReturns(TESSEL_EXPLAIN_RETURNS);
}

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

TEST(ExplainAgreement, EveryComputedLineOfTheSampleAgreesWithItsRule) {
    test::ReportRecorder quiet;
    TAnswer s;
    ASSERT_TRUE(ReadClientFileAt(TESSEL_SAMPLE_FILE, s, TESSEL_SAMPLE_FILE));
    SettleReturn(s);
    const auto failures = checkAll(s, "sample");
    EXPECT_TRUE(failures.empty()) << firstFew(failures);
}

TEST(ExplainAgreement, EveryComputedLineOfRandomReturnsAgreesWithItsRule) {
    const std::vector<RandomReturn> returns = randomReturns();
    ASSERT_GE(returns.size(), 200u) << "the fixture of random returns is missing";
    std::vector<std::string> failures;
    for (const RandomReturn& r : returns) {
        test::ReportRecorder quiet;
        TAnswer s;
        for (const auto& e : r.entries) {
            s.SetText(e.page, e.copy, e.line, e.text);
            s.SetOvRide(e.page, e.copy, e.line, e.ov);
        }
        // A return the passes do not settle has no figures to explain yet.
        if (SettleReturn(s) == kSettleMaxPasses) continue;
        const auto some = checkAll(s, "return " + std::to_string(r.seed));
        failures.insert(failures.end(), some.begin(), some.end());
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " lines disagree, the first:\n" << firstFew(failures);
}

// An override on a line the computation does not compute changes nothing (the
// review relies on it: it settles again only for overridden computed lines).
// The lines are filled where empty, so that a write would show.
TEST(ExplainAgreement, AnOverrideOfALineThatIsNotComputedChangesNothing) {
    std::vector<RandomReturn> returns = randomReturns();
    ASSERT_GE(returns.size(), 200u) << "the fixture of random returns is missing";
    returns.resize(40);
    std::vector<bool> computed;
    const auto index = [](int p, int c, int k) { return static_cast<size_t>((p * kMaxCopies + c) * 401 + k); };
    computed.assign(index(kPageCount, 0, 0), false);
    for (const LineAddress& at : ComputedLines()) computed[index(at.page, at.copy, at.line)] = true;
    for (const RandomReturn& r : returns) {
        test::ReportRecorder quiet;
        TAnswer plain, overridden;
        for (TAnswer* s : {&plain, &overridden}) {
            for (const auto& e : r.entries) {
                s->SetText(e.page, e.copy, e.line, e.text);
                s->SetOvRide(e.page, e.copy, e.line, e.ov);
            }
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
                        << "return " << r.seed << ": " << AddressText({p, c, k})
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

TEST(ExplainLines, LinesThatAreNotComputedHaveNoExplanation) {
    TAnswer s;
    for (const LineAddress at : {LineAddress{1, 0, 0}, LineAddress{2, 0, 7}, LineAddress{3, 0, 82},
                                 LineAddress{19, 0, 14}, LineAddress{40, 0, 1}, LineAddress{1, 0, -1}})
        EXPECT_FALSE(ExplainLine(s, at).has_value()) << AddressText(at);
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
    EXPECT_EQ(rows, (std::vector<std::string>{"2:9=1,000", "2:23=2,500", "6[1]:8=400"}));
    EXPECT_EQ(total->result, "3,900");
}

TEST(ExplainNames, PlacesAndTheFormsWordsNameLines) {
    struct Named {
        const char* text;
        LineAddress at;
    };
    for (const Named& n : {Named{"1:27", {1, 0, 27}}, Named{"8[2]:12", {8, 2, 12}}, Named{"page1:7", {1, 0, 33}},
                           Named{"PAGE1:1", {1, 0, 27}}, Named{"parta4:2", {3, 0, 79}},
                           Named{"partd:total", {5, 0, 144}}, Named{"schedc:5", {4, 0, 113}},
                           Named{"schedb:1c", {3, 0, 73}}, Named{"worksheet:total", {19, 0, 1}}}) {
        LineAddress at;
        EXPECT_TRUE(ParseLineName(n.text, at)) << n.text;
        EXPECT_EQ(AddressText(at), AddressText(n.at)) << n.text;
    }
    for (const char* bad : {"", "1", "1:", ":5", "1:x", "99:1", "1:999", "1[30]:1", "page1:21", "1[2:5", "foo:1"}) {
        LineAddress at;
        EXPECT_FALSE(ParseLineName(bad, at)) << bad;
    }
    EXPECT_EQ(LineName({3, 0, 80}), "Schedule A, Part 4, line 3: total included amount of gifts");
    EXPECT_EQ(LineName({1, 0, 33}), "Form 709 page 1, Part 2, line 7: applicable credit amount");
}

}  // namespace
}  // namespace tessel
