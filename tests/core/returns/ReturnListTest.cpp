// The table of returns as comma-separated values: each cell as a spreadsheet
// reads it, never as a formula it would run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "returns/ReturnList.h"

namespace tessel {
namespace {

TEST(ReturnsCsv, CellsThatASpreadsheetWouldRunGetAnApostrophe) {
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {
        // Formulas, and the ways in that spreadsheets accept.
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0"},
        {"@SUM(1+1)*cmd|' /C calc'!A0", "'@SUM(1+1)*cmd|' /C calc'!A0"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "\"'\r=1+1\""},
        {"=", "'="},
        {"-", "'-"},
        {"+1e5", "'+1e5"},
        {"-1,", "\"'-1,\""},
        {"-1.", "'-1."},
        {"-,5", "\"'-,5\""},
        // Plain numbers stay numbers.
        {"-5", "-5"},
        {"-1,234", "\"-1,234\""},
        {"+3.25", "+3.25"},
        {"-12,000.50", "\"-12,000.50\""},
        // Anything else is as it was: a formula character inside a cell
        // runs nothing.
        {"1,371,000", "\"1,371,000\""},
        {"Whitfield, Margaret A.", "\"Whitfield, Margaret A.\""},
        {"A=B", "A=B"},
        {" =1+1", " =1+1"},
        {"'quoted", "'quoted"},
        {"", ""},
        {"two\nlines", "\"two\nlines\""},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvCell(c.text), c.cell) << c.text;
}

TEST(ReturnsCsv, EveryColumnOfARowIsWrittenSafely) {
    ReturnListing row;
    row.name = "=cmd.rf9";
    row.read = true;
    row.clientName = "@SUM(A1)";
    row.donor = "+Donor";
    row.spouse = "-Spouse";
    row.totalGifts = "-1,000";
    const std::string csv = ReturnsCsv({row}, {0}, "\n");
    EXPECT_EQ(csv.substr(csv.find('\n') + 1, 46), "'=cmd.rf9,'@SUM(A1),'+Donor,,'-Spouse,\"-1,000\"") << csv;
}

}  // namespace
}  // namespace tessel
