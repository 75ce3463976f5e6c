/*
 * Checks the print-selection tables and the default selection. PrintSelectionRows fixes the order
 * of the dialog's rows and, through PrintBoxName, the check box of each row, and PrintRowOf maps a
 * page and copy back to a row index or -1. The parameterised cases fill a TAnswer with texts and
 * take DefaultPrintSelection of it while a ReportRecorder collects error codes. They then compare
 * the checked boxes outside the form pages, the five form boxes, which must always be checked, and
 * the recorded codes.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "app/PageWidgets.h"
#include "print/FormSelect.h"

namespace tessel {
namespace {

// The selection dialog's check box of a row.
std::string box(const PrintSelectionRow& row) {
    // A row's check box is named only by app::PrintBoxName of its page and copy, so the expected
    // names below test that mapping as well.
    return app::PrintBoxName(row.page, row.copy);
}

TEST(PrintSelectionRows, ContinuationPagesFollowTheirFormPage) {
    std::vector<std::pair<int, int>> order;
    std::set<std::string> names;
    for (const auto& row : PrintSelectionRows()) {
        order.emplace_back(row.page, row.copy);
        names.insert(box(row));
    }
    // Expected order: pages 1 and 2, then pages 6 to 11 with four copies each (24 rows), then the
    // single-copy pages in the listed order, which puts page 19 between 12 and 4. That is 2 + 24 +
    // 9 = 35 rows.
    std::vector<std::pair<int, int>> expected = {{1, 0}, {2, 0}};
    for (int page = 6; page <= 11; ++page)
        for (int copy = 0; copy < 4; ++copy) expected.emplace_back(page, copy);
    for (auto p : {3, 12, 19, 4, 13, 14, 5, 15, 16}) expected.emplace_back(p, 0);
    EXPECT_EQ(order, expected);
    // 35 distinct names for 35 rows means no two rows share a check box.
    EXPECT_EQ(names.size(), 35u);
    const auto& rows = PrintSelectionRows();
    EXPECT_EQ(box(rows[PrintRowOf(9, 2)]), "cbxScheduleA_2_Spouse_3");
    EXPECT_EQ(box(rows[PrintRowOf(19, 0)]), "cbxScheduleB_Worksheet");
    EXPECT_EQ(box(rows[PrintRowOf(15, 0)]), "cbxScheduleD_3_Donor");
    // -1 marks a page and copy with no row: a fifth copy (index 4) of a four-copy page, a second
    // copy of a one-copy page, and page 17, which has no row at all.
    EXPECT_EQ(PrintRowOf(6, 4), -1);
    EXPECT_EQ(PrintRowOf(12, 1), -1);
    EXPECT_EQ(PrintRowOf(17, 0), -1);
}

// One SetText call: the page, copy and line an answer is stored under, and its text.
struct AnswerText {
    int page, copy, line;
    std::string text;
};

// One parameter row. name becomes the test's suffix, and alsoChecked lists the checked boxes not
// starting with cbxForm709_, in row order.
struct DefaultCase {
    const char* name;
    std::vector<AnswerText> answers;
    std::vector<std::string_view> alsoChecked;  // besides the five form pages
    // Error codes the recorder should hold after the default selection, in order; empty when none
    // is expected.
    std::vector<int> reports = {};
};

class DefaultSelectionCases : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultSelectionCases, ChecksFormPagesAndContinuationsInUse) {
    const DefaultCase& c = GetParam();
    TAnswer store;
    for (const auto& a : c.answers) store.SetText(a.page, a.copy, a.line, a.text);
    test::ReportRecorder recorder;
    const PrintSelection selection = DefaultPrintSelection(store);
    std::vector<std::string> checked;
    // rfind with position 0 is a prefix test, so every cbxForm709_ box is left out here and
    // checked separately below.
    for (int i = 0; i < kPrintRowCount; ++i)
        if (selection[i] && box(PrintSelectionRows()[i]).rfind("cbxForm709_", 0) != 0)
            checked.push_back(box(PrintSelectionRows()[i]));
    EXPECT_EQ(checked, std::vector<std::string>(c.alsoChecked.begin(), c.alsoChecked.end()));
    // Each of the five form boxes must be checked whatever the answers, the empty return included.
    for (const char* form : {"cbxForm709_1", "cbxForm709_2", "cbxForm709_3", "cbxForm709_4", "cbxForm709_5"})
        for (int i = 0; i < kPrintRowCount; ++i)
            if (box(PrintSelectionRows()[i]) == form) {
                EXPECT_TRUE(selection[i]) << form;
            }
    EXPECT_EQ(recorder.codes(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultSelectionCases,
    ::testing::Values(DefaultCase{"EmptyReturn", {}, {}},
                      DefaultCase{"DirectSkipDonorPage2", {{8, 1, 325, "1,500"}}, {"cbxScheduleA_2_Donor_2"}},
                      DefaultCase{"ZeroTotal", {{8, 1, 325, "0"}}, {}},
                      DefaultCase{"NegativeTotal", {{8, 1, 325, "-5"}}, {}},
                      DefaultCase{"PartOneSpouseUsesLine296",
                                  {{7, 3, 296, "2"}, {7, 2, 325, "9"}},
                                  {"cbxScheduleA_1_Spouse_4"}},
                      DefaultCase{"IndirectSkips",
                                  {{10, 0, 325, "1"}, {11, 3, 325, "0.01"}},
                                  {"cbxScheduleA_3_Donor_1", "cbxScheduleA_3_Spouse_4"}},
                      DefaultCase{"ScheduleB",
                                  {{12, 0, 204, "1"}, {19, 0, 1, "3"}},
                                  {"cbxScheduleB_Continuation", "cbxScheduleB_Worksheet"}},
                      DefaultCase{"ScheduleDPartOneAnyText",
                                  {{13, 0, 2, "not a number"}, {14, 0, 2, " "}},
                                  {"cbxScheduleD_Donor", "cbxScheduleD_Spouse"}},
                      DefaultCase{"ScheduleDPartThreeSum",
                                  {{15, 0, 282, "100"}, {16, 0, 282, "100"}, {16, 0, 283, "-100"}},
                                  {"cbxScheduleD_3_Donor"}},
                      DefaultCase{"UnparsableTotalReportedAndUnchecked",
                                  {{6, 0, 296, "1x"}, {6, 1, 296, "5"}},
                                  {"cbxScheduleA_1_Donor_2"},
                                  {21202}},
                      DefaultCase{"OtherCopiesNotOffered", {{6, 4, 296, "5"}, {12, 1, 204, "5"}}, {}}),
    [](const auto& p) { return p.param.name; });

}  // namespace
}  // namespace tessel
