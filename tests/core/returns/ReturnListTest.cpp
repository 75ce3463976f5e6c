// The table of returns as comma-separated values: each cell as a spreadsheet
// reads it, never as a formula it would run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "returns/ReturnList.h"

namespace tessel {
namespace {

// Each case pairs a text with the exact cell CsvCell must return. A text starting with =, +, -, @,
// tab or carriage return gets an apostrophe in front unless it reads as a plain signed number. A
// cell holding a comma, quote, carriage return or newline is also wrapped in double quotes, with
// inner quotes doubled and the apostrophe inside. For example, "-1," is not a number, so it
// becomes '-1, and is then quoted for its comma, while "-1,234" is only quoted.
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
    // Streaming the input text names the failing case, since the cases share one loop.
    for (const auto& c : cases) EXPECT_EQ(CsvCell(c.text), c.cell) << c.text;
}

// Every text column of one row starts with a formula character, so each written field must carry
// the apostrophe.
TEST(ReturnsCsv, EveryColumnOfARowIsWrittenSafely) {
    ReturnListing row;
    row.name = "=cmd.rf9";
    row.read = true;
    row.clientName = "@SUM(A1)";
    row.donor = "+Donor";
    row.spouse = "-Spouse";
    row.totalGifts = "-1,000";
    // ReturnsCsv takes the rows, the indexes of the rows to write, and the line ending to use.
    const std::string csv = ReturnsCsv({row}, {0}, "\n");
    // Everything up to the first line break is skipped. The 46 characters after it are exactly
    // this row's fields, where the doubled comma is a column this row leaves empty, and the
    // "-1,000" total is quoted for its comma but needs no apostrophe.
    EXPECT_EQ(csv.substr(csv.find('\n') + 1, 46), "'=cmd.rf9,'@SUM(A1),'+Donor,,'-Spouse,\"-1,000\"") << csv;
}

// A row as the couple pairing reads it.
ReturnListing row(const char* name, const char* ssn, const char* spouseSsn, bool consents = true) {
    // Both name and path get the file name, so the pairing's messages show it.
    ReturnListing r;
    r.name = r.path = name;
    r.read = true;
    r.spouse = "Spouse";
    // A row names its own SSN and the one it lists for the spouse. The cases below pair two rows
    // only when each names the other's.
    r.couple.ssn = ssn;
    r.couple.spouseSsn = spouseSsn;
    r.couple.consents = consents;
    r.couple.line17 = "Yes";
    return r;
}

// The Spouse column takes the whole list and not one row, because its text names the paired or
// competing rows' files.
std::string spouseCell(const std::vector<ReturnListing>& rows, size_t i) {
    return ReturnCell(rows, i, ReturnColumn::Spouse);
}

// spouseRows gives the index of each row's partner, or -1 when it has none. Pairing needs one
// candidate on each side. A return naming its own SSN never pairs, and a backup copy leaves both
// sides unpaired, with the cell naming the competing files: up to three, then an ellipsis. A
// non-consenting candidate still counts among them.
TEST(PairCouples, ACoupleIsTwoReturnsEachTheOthersOnlyCandidate) {
    const struct {
        const char* what;
        std::vector<ReturnListing> rows;
        std::vector<long> spouseRows;
        std::vector<std::string> cells;
    } cases[] = {
        {"a couple, and a return of another donor",
         {row("a.rf9", "111", "222"), row("b.rf9", "222", "111"), row("c.rf9", "333", "111")},
         {1, 0, -1},
         {"Spouse \xE2\x86\x92 b.rf9", "Spouse \xE2\x86\x92 a.rf9", "Spouse"}},
        {"neither splits gifts",
         {row("a.rf9", "111", "222", false), row("b.rf9", "222", "111", false)},
         {-1, -1},
         {"Spouse", "Spouse"}},
        {"a return that names its donor as the spouse, and its backup copy",
         {row("self.rf9", "111", "111"), row("self-copy.rf9", "111", "111")},
         {-1, -1},
         {"Spouse", "Spouse"}},
        {"two returns of one donor SSN that name each other's line 14",
         {row("a.rf9", "111", "111"), row("a2.rf9", "111", "111", false)},
         {-1, -1},
         {"Spouse", "Spouse"}},
        {"the donor's return and its backup copy with one spouse's return",
         {row("a.rf9", "111", "222"), row("a-copy.rf9", "111", "222"), row("b.rf9", "222", "111")},
         {-1, -1, -1},
         {"Spouse \xE2\x86\x92 b.rf9?, which 2 returns name as the spouse's",
          "Spouse \xE2\x86\x92 b.rf9?, which 2 returns name as the spouse's",
          "Spouse \xE2\x86\x92 one of 2 returns: a.rf9, a-copy.rf9"}},
        {"three candidates, the first by name not chosen",
         {row("b.rf9", "222", "111"), row("a1.rf9", "111", "222"), row("a2.rf9", "111", "222"),
          row("a3.rf9", "111", "222"), row("a4.rf9", "111", "222")},
         {-1, -1, -1, -1, -1},
         {"Spouse \xE2\x86\x92 one of 4 returns: a1.rf9, a2.rf9, a3.rf9, \xE2\x80\xA6",
          "Spouse \xE2\x86\x92 b.rf9?, which 4 returns name as the spouse's",
          "Spouse \xE2\x86\x92 b.rf9?, which 4 returns name as the spouse's",
          "Spouse \xE2\x86\x92 b.rf9?, which 4 returns name as the spouse's",
          "Spouse \xE2\x86\x92 b.rf9?, which 4 returns name as the spouse's"}},
        {"a candidate that does not consent, beside one that does",
         {row("a.rf9", "111", "222", false), row("a-old.rf9", "111", "222", false), row("b.rf9", "222", "111")},
         {-1, -1, -1},
         {"Spouse \xE2\x86\x92 b.rf9?, which 2 returns name as the spouse's",
          "Spouse \xE2\x86\x92 b.rf9?, which 2 returns name as the spouse's",
          "Spouse \xE2\x86\x92 one of 2 returns: a.rf9, a-old.rf9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ReturnListing> rows = c.rows;
        // PairCouples must fill spouseRow for the whole list before any Spouse cell is read.
        PairCouples(rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].spouseRow, c.spouseRows[i]) << rows[i].name;
            EXPECT_EQ(spouseCell(rows, i), c.cells[i]) << rows[i].name;
        }
        // Paired again, as the Returns view does when a row comes in: the same.
        std::vector<size_t> all(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) all[i] = i;
        // PairCoupleRows pairs again only the given rows and returns those whose pairing changed,
        // so an empty result means the first pairing was already stable.
        EXPECT_TRUE(PairCoupleRows(rows, all).empty());
    }
}

TEST(PairCouples, ACopyRemovedLeavesACouple) {
    std::vector<ReturnListing> rows = {row("a.rf9", "111", "222"), row("a-copy.rf9", "111", "222"),
                                       row("b.rf9", "222", "111")};
    PairCouples(rows);
    EXPECT_EQ(rows[0].spouseRow, -1);
    // Erasing the copy shifts b.rf9 from index 2 to 1. Pairing rows 0 and 1 again finds one
    // candidate on each side, and both rows are reported changed.
    rows.erase(rows.begin() + 1);
    const std::vector<size_t> changed = PairCoupleRows(rows, {0, 1});
    EXPECT_EQ(changed, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(rows[0].spouseRow, 1);
    EXPECT_EQ(rows[1].spouseRow, 0);
    EXPECT_EQ(spouseCell(rows, 1), "Spouse \xE2\x86\x92 a.rf9");
    // Both spouses' rows share one key, while a return naming its own SSN as the spouse's gets an
    // empty key.
    EXPECT_EQ(CoupleKey(rows[0]), CoupleKey(rows[1]));
    EXPECT_EQ(CoupleKey(row("self.rf9", "111", "111")), "");
}

}  // namespace
}  // namespace tessel
