// Fix-all over many returns: random returns of the kind the calculation
// cross-check makes (plain and with answers scattered anywhere), and the
// sample return with entries a preparer gets
// wrong (amounts typed as dates, negative amounts, emptied rows, overrides
// on guarded lines). On each the fixes must come to rest; a second run
// changes nothing; no fix writes a negative amount or one above its rule's
// bound; and no error that a fix offered to mend is left.
//
// A failure names its seed. TESSEL_FIX_SEED=N runs that seed alone, and
// TESSEL_FIX_SEEDS=N seeds 1 to N of each test instead of the usual number:
//   TESSEL_FIX_SEED=17 test_core_review --gtest_filter='FixAll*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "RandomReturns.h"
#include "ReturnBuilder.h"
#include "TempDir.h"
#include "TestSupport.h"
#include "answers/Lines.h"
#include "calc/Settle.h"
#include "calc/TaxYear.h"
#include "files/ClientFile.h"
#include "review/Disclosure.h"
#include "review/FindingKinds.h"
#include "review/Review.h"
#include "review/ReviewSupport.h"

namespace tessel {
namespace {

namespace P1 = lines::Page1;
namespace P3 = lines::Page3;
namespace P5 = lines::Page5;
namespace ws = lines::Worksheet;

// The seeds a test runs: 1 to `count`, or as the environment says.
std::vector<unsigned> seeds(unsigned count) {
    if (const char* one = std::getenv("TESSEL_FIX_SEED"); one && *one)
        return {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
    if (const char* many = std::getenv("TESSEL_FIX_SEEDS"); many && *many)
        count = static_cast<unsigned>(std::strtoul(many, nullptr, 10));
    std::vector<unsigned> out;
    for (unsigned s = 1; s <= count; ++s) out.push_back(s);
    return out;
}

double amountAt(const TAnswer& s, int page, int copy, int line) {
    return review::amountOf(s.Text(page, copy, line));
}
double amountAt(const TAnswer& s, lines::At at) {
    return amountAt(s, at.page, 0, at.line);
}

// The fixes that write an amount, each with the most its rule allows on the
// fixed return (nullopt: no bound beyond zero).
std::optional<double> boundOf(const Fix& fix, const std::string& id, const TAnswer& s) {
    using taxyear::kNonCitizenSpouseExclusion;
    const double available = std::max(0.0, amountAt(s, P5::Part2Line3));
    if (id == "exemption-over-transfer" || id == "exemption-not-allocated")  // column B is the line before
        return std::min(amountAt(s, fix.page, fix.copy, fix.line - 1), available);
    if (id == "automatic-allocation-missing")
        return std::max(0.0, amountAt(s, P5::Part2Line3) - amountAt(s, P5::Part2Line4) - amountAt(s, P5::Part2Line6));
    if (id == "nontaxable-over-exclusion" || id == "nontaxable-under-exclusion")
        return std::min(amountAt(s, fix.page, fix.copy, fix.line - 1), kNonCitizenSpouseExclusion);
    return std::nullopt;
}

const std::set<std::string> kAmountFixes = {
    "donee-override-differs",    "529-listed-differs",
    "line-5-exclusions",         "line-7-over-items",          "nontaxable-over-exclusion",
    "nontaxable-under-exclusion", "schedule-b-credit-rows",    "exemption-over-transfer",
    "exemption-not-allocated",   "automatic-allocation-missing"};

std::string where(const Finding& f) {
    return f.id + " at " + AddressText({f.page, f.copy, f.line});
}

// Runs fix-all over the settled return and says what is wrong with what it
// did; empty when nothing is.
std::string fixAllFaults(TAnswer& s) {
    const ScopedErrorReporter quiet([](const ErrorReport&) {});
    SettleReturn(s);
    const FixOutcome first = FixReturn(s);
    std::string faults;
    if (!first.settled()) {
        faults += "the fixes did not come to rest:\n";
        for (const std::string& line : RestlessFixLines(first)) faults += "  " + line + "\n";
        return faults;
    }
    for (const AppliedFix& a : first.applied) {
        const Fix& fix = *a.finding.fix;
        if (fix.attachment || kAmountFixes.count(a.finding.id) == 0) continue;
        double value = 0;
        if (!review::readAmount(fix.value, value) || !UnplainAmountReading(fix.value).empty()) {
            faults += where(a.finding) + " wrote \"" + fix.value + "\", no plain amount\n";
            continue;
        }
        if (value < 0) faults += where(a.finding) + " wrote a negative amount, " + fix.value + "\n";
        if (const auto most = boundOf(fix, a.finding.id, s); most && value > *most + 0.5)
            faults += where(a.finding) + " wrote " + fix.value + ", above its bound of " + review::amountText(*most) + "\n";
    }
    const FixOutcome second = FixReturn(s);
    for (const AppliedFix& a : second.applied)
        faults += "a second run changed " + where(a.finding) + ": \"" + a.before + "\" -> \"" + a.finding.fix->value + "\"\n";
    if (!second.settled()) faults += "a second run did not come to rest\n";
    const std::vector<Finding> left = ReviewReturn(s);
    // Every finding is of a kind the table knows: its fix stage and its help
    // come from there.
    for (const Finding& f : left)
        if (!FindFindingKind(f.id)) faults += "a finding of a kind the table does not know: " + where(f) + "\n";
    for (const AppliedFix& a : first.applied) {
        if (!FindFindingKind(a.finding.id)) faults += "a fix of a kind the table does not know: " + where(a.finding) + "\n";
        if (a.finding.severity != Severity::Error) continue;
        const bool still = std::any_of(left.begin(), left.end(), [&](const Finding& f) {
            return f.severity == Severity::Error && f.id == a.finding.id && f.page == a.finding.page &&
                   f.copy == a.finding.copy && f.line == a.finding.line;
        });
        if (still) faults += "the error its fix was to mend is left: " + where(a.finding) + "\n";
    }
    return faults;
}

// Fix-all over `count` returns that `make` makes from their seeds.
void fixAllOverRandomReturns(unsigned count, test::RandomReturn (*make)(unsigned)) {
    for (const unsigned seed : seeds(count)) {
        TAnswer s;
        make(seed).fill(s);
        const std::string faults = fixAllFaults(s);
        EXPECT_TRUE(faults.empty()) << "seed " << seed << " (TESSEL_FIX_SEED=" << seed << " replays it):\n" << faults;
    }
}

TEST(FixAllProperty, RandomReturnsOfTheCrossCheck) {
    fixAllOverRandomReturns(300, test::MakeCrossCheckReturn);
}

// The same returns with answers scattered over any line, computed lines and
// the attachments' pages too.
TEST(FixAllProperty, ScatteredReturns) {
    fixAllOverRandomReturns(80, test::MakeScatteredReturn);
}

// ----- The rounds themselves ---------------------------------------------------------

// A reviewer of the real return plus made-up findings whose fixes set line
// 1:39 (an entry) as `fixes` says for its text now.
ReturnReviewer withFixes(std::function<std::vector<Finding>(const std::string&)> fixes) {
    return [fixes](const TAnswer& s) {
        std::vector<Finding> out = ReviewReturn(s);
        for (Finding& f : fixes(s.Text(1, 0, 39))) out.push_back(std::move(f));
        return out;
    };
}

Finding setting(const char* id, std::string value) {
    return {Severity::Error, id, "made up", 1, 0, 39, Fix{1, 0, 39, std::move(value), false}};
}

// The table of finding kinds names each kind once, and the attachments of
// adequate disclosure come last, after the figures they quote.
TEST(FindingKinds, EachKindOnceTheDisclosuresLast) {
    std::set<std::string_view> ids;
    int latest = 0;
    for (const FindingKind& k : FindingKinds()) {
        EXPECT_TRUE(ids.insert(k.id).second) << k.id;
        EXPECT_FALSE(k.helpPage.empty()) << k.id;
        latest = std::max(latest, k.fixStage);
    }
    for (const FindingKind& k : FindingKinds())
        EXPECT_EQ(k.fixStage == latest, review::IsDisclosureFinding(k.id)) << k.id;
    EXPECT_EQ(FindFindingKind("no-such-finding"), nullptr);
}

TEST(FixReturnRounds, FixesThatUndoEachOtherChangeNothingAndAreNamed) {
    struct Case {
        const char* name;
        std::function<std::vector<Finding>(const std::string&)> fixes;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"two fixes that undo each other round after round",
         [](const std::string& now) {
             return now == "5,000" ? std::vector<Finding>{setting("put-back", "")}
                                   : std::vector<Finding>{setting("put-in", "5,000")};
         },
         {"put-in", "put-back"}},
        {"two fixes of one round that write one line differently",
         [](const std::string&) { return std::vector<Finding>{setting("one", "1,000"), setting("other", "2,000")}; },
         {"one", "other"}},
        {"a fix that never stops",
         [](const std::string& now) {
             return std::vector<Finding>{setting("more", std::to_string(review::amountOf(now) + 1).substr(0, 6))};
         },
         {"more"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAnswer s;
        test::FillCompleteReturn(s);
        s.SetText(1, 0, 39, "700");
        test::ReportRecorder quiet;
        SettleReturn(s);
        const std::string line1 = s.Text(1, 0, 27);
        const std::string balance = s.Text(1, 0, 43);
        const FixOutcome outcome = FixReturnWith(s, withFixes(c.fixes));
        EXPECT_FALSE(outcome.settled());
        EXPECT_TRUE(outcome.applied.empty());
        std::vector<std::string> named;
        for (const RestlessFix& r : outcome.restless) {
            named.push_back(r.id);
            EXPECT_EQ(r.lines, std::vector<LineAddress>({{1, 0, 39}})) << r.id;
        }
        EXPECT_EQ(named, c.named);
        // Put back as it was, the computed lines too.
        EXPECT_EQ(s.Text(1, 0, 39), "700");
        EXPECT_EQ(s.Text(1, 0, 27), line1);
        EXPECT_EQ(s.Text(1, 0, 43), balance);
        const std::vector<std::string> lines = RestlessFixLines(outcome);
        ASSERT_EQ(lines.size(), c.named.size());
        EXPECT_EQ(lines[0].rfind(c.named[0] + ": P1:39 (", 0), 0u) << lines[0];
    }
}

// A fix that needs every round there is still comes to rest; one more and
// it does not.
TEST(FixReturnRounds, TheLastRoundMayBeTheOneThatSettles) {
    for (const int needed : {kFixRounds, kFixRounds + 1}) {
        SCOPED_TRACE(needed);
        TAnswer s;
        test::FillCompleteReturn(s);
        test::ReportRecorder quiet;
        SettleReturn(s);
        const FixOutcome outcome = FixReturnWith(s, withFixes([needed](const std::string& now) {
            const int n = static_cast<int>(review::amountOf(now));
            return n < needed ? std::vector<Finding>{setting("step", std::to_string(n + 1))} : std::vector<Finding>{};
        }));
        EXPECT_EQ(outcome.settled(), needed == kFixRounds);
        EXPECT_EQ(outcome.applied.size(), needed == kFixRounds ? static_cast<size_t>(needed) : 0u);
        EXPECT_EQ(s.Text(1, 0, 39), needed == kFixRounds ? std::to_string(needed) : "");
    }
}

// ----- A direct skip's value typed as a date -----------------------------------------

// "1-15-19" in column F of a split direct skip reads as -11,519, so its net
// transfer is negative. The review says so where the GST exemption would be
// allocated, and no fix rests on it: the exemption of Schedule D, Part 3,
// the nontaxable portion of Part 1 and the automatic allocation stay as the
// preparer left them, and a second run changes nothing either.
TEST(FixAllProperty, ADirectSkipsValueTypedAsADate) {
    TAnswer s;
    test::FillCompleteReturn(s);
    test::ReturnBuilder()
        .consent("Mary Doe", "987-65-4321")
        .set(P1::Line15Yes, "X")
        .set(P1::Line17Yes, "X")
        .set(P1::Line18ConsentDate, "4/1/2020")
        .gift(test::Part2, test::Donor, "Tim Doe, 4 Elm St., Denver, CO; grandson; cash", 0, "1/15/2019")
        .split()
        .fill(s);
    const lines::GiftList part2 = lines::Page2Gifts(2, false);
    s.SetText(part2.page, 0, part2.F(0), "1-15-19");
    test::ReportRecorder quiet;
    SettleReturn(s);
    const std::vector<Finding> findings = ReviewReturn(s);
    const auto at = [&](const std::string& id, int page, int line) -> const Finding* {
        for (const Finding& f : findings)
            if (f.id == id && f.page == page && f.copy == 0 && f.line == line) return &f;
        return nullptr;
    };
    const Finding* value = at("amount-not-plain", part2.page, part2.F(0));
    ASSERT_TRUE(value);
    EXPECT_NE(value->text.find("-11519"), std::string::npos) << value->text;
    const lines::GstList part3 = lines::ScheduleDPart3Rows(false);
    const Finding* exemption = at("exemption-over-transfer", part3.page, part3.C(0));
    ASSERT_TRUE(exemption);
    EXPECT_EQ(exemption->severity, Severity::Error);
    EXPECT_NE(exemption->text.find("the net transfer (column B) is $-5,759; no GST exemption can be allocated "
                                   "to a negative transfer"),
              std::string::npos)
        << exemption->text;
    EXPECT_NE(exemption->text.find("\"1-15-19\", which the computation reads as -11519. Mend that entry first"),
              std::string::npos)
        << exemption->text;
    const lines::TransferList part1 = lines::ScheduleDPart1Rows(false);
    for (const Finding& f : findings) {
        if (!f.fix) continue;
        const LineAddress fixed{f.fix->page, f.fix->copy, f.fix->line};
        for (const LineAddress dependent : {LineAddress{part3.page, 0, part3.C(0)}, LineAddress{part1.page, 0, part1.C(0)},
                                            AddressOf(P5::Part2Line5), AddressOf(P3::Part4Line2)})
            EXPECT_FALSE(fixed == dependent) << f.id << " offers a fix at " << AddressText(fixed);
    }
    const std::string before = s.Text(part3.page, 0, part3.C(0));
    const FixOutcome outcome = FixReturn(s);
    EXPECT_TRUE(outcome.settled());
    EXPECT_EQ(s.Text(part3.page, 0, part3.C(0)), before);
    EXPECT_TRUE(FixReturn(s).applied.empty());
}

// ----- The sample with a preparer's mistakes --------------------------------------

// Every amount line of the sample a preparer types, for the mutations to
// choose from: gift values, Schedule B, Schedule C, Schedule D's entered
// columns, the GST exemption lines and the worksheet.
std::vector<LineAddress> enteredAmountLines() {
    std::vector<LineAddress> out;
    for (int part = 1; part <= 3; ++part)
        for (const bool spouse : {false, true}) {
            const lines::GiftList l = lines::Page2Gifts(part, spouse);
            for (int i = 0; i < l.items; ++i) out.push_back({l.page, 0, l.F(i)});
            const lines::GiftList more = lines::ContinuationGifts(part, spouse);
            for (int i = 0; i < 6; ++i) out.push_back({more.page, 0, more.F(i)});
        }
    for (int k = 0; k < lines::ScheduleBRows.items; ++k)
        for (const int line : {lines::ScheduleBRows.C(k), lines::ScheduleBRows.D(k), lines::ScheduleBRows.E(k)})
            out.push_back({lines::ScheduleBRows.page, 0, line});
    for (int r = 0; r < lines::ScheduleCRows.items; ++r) out.push_back({lines::ScheduleCRows.page, 0, lines::ScheduleCRows.E(r)});
    for (const bool spouse : {false, true}) {
        const lines::TransferList d1 = lines::ScheduleDPart1Rows(spouse);
        const lines::GstList d3 = lines::ScheduleDPart3Rows(spouse);
        for (int k = 0; k < d1.items; ++k) out.push_back({d1.page, 0, d1.C(k)});
        for (int k = 0; k < d3.items; ++k) out.push_back({d3.page, 0, d3.C(k)});
    }
    for (const lines::At at : {P5::Part2Line2, P5::Part2Line5, P5::Part2Line6, P3::Part4Line4, P3::Part4Line5,
                               P3::Part4Line7, P1::Part2Line13, P1::Part2Line18, lines::Page19::OpeningGifts})
        out.push_back(AddressOf(at));
    for (int k = 0; k < 6; ++k)
        for (const ws::Column col : {ws::B, ws::H}) out.push_back({lines::Page19::kPage, 0, ws::Line(col, k)});
    return out;
}

// The guarded computed lines, which the preparer may override.
std::vector<LineAddress> guardedLines() {
    std::vector<LineAddress> out;
    for (const lines::At at : {P1::Part2Line7, P1::Part2Line10, P1::TotalDonees, P3::Part4Line2,
                               lines::Page4::ScheduleCLine1, lines::Page4::ScheduleCLine5, P5::Part2Line1})
        out.push_back(AddressOf(at));
    for (int k = 0; k < 6; ++k)
        for (const ws::Column col : {ws::E, ws::F, ws::I, ws::K, ws::L})
            out.push_back({lines::Page19::kPage, 0, ws::Line(col, k)});
    return out;
}

struct Mutation {
    const char* name;
    std::function<std::string(TAnswer&, std::mt19937&)> apply;  // says what it did
};

template <typename T>
const T& pickFrom(const std::vector<T>& from, std::mt19937& rng) {
    return from[rng() % from.size()];
}

std::string typed(const LineAddress& at, const std::string& text) {
    return AddressText(at) + " = \"" + text + "\"";
}

const std::vector<Mutation>& mutations() {
    static const std::vector<Mutation> all = {
        {"an amount typed as a date",
         [](TAnswer& s, std::mt19937& rng) {
             static const std::vector<std::string> dates = {"1-15-19", "3/4/19", "12/31/2019", "Jan 15, 2019", "1.15.19"};
             const LineAddress at = pickFrom(enteredAmountLines(), rng);
             const std::string& date = pickFrom(dates, rng);
             s.SetText(at.page, at.copy, at.line, date);
             return typed(at, date);
         }},
        {"a negative amount",
         [](TAnswer& s, std::mt19937& rng) {
             const LineAddress at = pickFrom(enteredAmountLines(), rng);
             std::string v = s.Text(at.page, at.copy, at.line);
             if (v.empty()) v = std::to_string(1 + rng() % 900000);
             v = rng() % 2 == 0 ? "-" + v : "(" + v + ")";
             s.SetText(at.page, at.copy, at.line, v);
             return typed(at, v);
         }},
        {"an emptied row",
         [](TAnswer& s, std::mt19937& rng) {
             std::vector<std::pair<int, std::vector<int>>> rows;  // page and lines of a row
             for (int part = 1; part <= 3; ++part)
                 for (const bool spouse : {false, true}) {
                     const lines::GiftList l = lines::Page2Gifts(part, spouse);
                     for (int i = 0; i < l.items; ++i) {
                         std::vector<int> ls{l.mark(i)};
                         for (int line = l.a(i); line <= l.H(i); ++line) ls.push_back(line);
                         rows.push_back({l.page, ls});
                     }
                 }
             for (int k = 0; k < lines::ScheduleBRows.items; ++k) {
                 std::vector<int> ls;
                 for (int line = lines::ScheduleBRows.a(k); line <= lines::ScheduleBRows.E(k); ++line) ls.push_back(line);
                 rows.push_back({lines::ScheduleBRows.page, ls});
             }
             for (int k = 0; k < 6; ++k) {
                 std::vector<int> ls;
                 for (int line = ws::Line(ws::A, k); line <= ws::Line(ws::K, k); ++line) ls.push_back(line);
                 rows.push_back({lines::Page19::kPage, ls});
             }
             const auto& [page, ls] = pickFrom(rows, rng);
             for (const int line : ls) {
                 s.SetText(page, 0, line, "");
                 s.SetOvRide(page, 0, line, false);
             }
             return "emptied the row at " + AddressText({page, 0, ls.front()});
         }},
        {"an override on a guarded line",
         [](TAnswer& s, std::mt19937& rng) {
             static const std::vector<std::string> values = {"0",  "-1",        "-25,000", "abc",   "1-15-19",
                                                              "15,000", "99,999,999", "3",      "(500)", "12.5"};
             const LineAddress at = pickFrom(guardedLines(), rng);
             const std::string& v = pickFrom(values, rng);
             s.SetText(at.page, at.copy, at.line, v);
             s.SetOvRide(at.page, at.copy, at.line, true);
             return typed(at, v) + " (override)";
         }},
    };
    return all;
}

TEST(FixAllProperty, TheSampleWithAPreparersMistakes) {
    // A copy of the sample in a folder of the test's own: the file in the
    // source tree is only read.
    const test::TempDir dir;
    const std::filesystem::path copy = dir.path() / "sample.rf9";
    std::filesystem::copy_file(TESSEL_SAMPLE_FILE, copy);
    const std::string bytes = test::ReadBytes(copy.string());
    for (const unsigned seed : seeds(150)) {
        TAnswer s;
        {
            const ScopedErrorReporter quiet([](const ErrorReport&) {});
            ReadClientFile(bytes, s, copy.string());
        }
        std::mt19937 rng(seed);
        std::string done;
        for (unsigned n = 1 + rng() % 3; n > 0; --n) {
            const Mutation& m = mutations()[rng() % mutations().size()];
            done += std::string("  ") + m.name + ": " + m.apply(s, rng) + "\n";
        }
        const std::string faults = fixAllFaults(s);
        EXPECT_TRUE(faults.empty()) << "seed " << seed << " (TESSEL_FIX_SEED=" << seed << " replays it), the sample with\n"
                                    << done << faults;
    }
}

}  // namespace
}  // namespace tessel
