// A firm's folder of returns at a glance: one row per client file with who
// it is for, the figures of its tax computation, what the review says of it
// and when it changed, and a couple's two returns checked against each other.
// `tessel19-cli list` prints the rows; the window's Returns view shows them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "returns/Couples.h"
#include "review/Review.h"

namespace tessel {

struct ReturnListing {
    std::string path;
    std::string name;               // the file's name without its folder
    bool read = false;              // false: the file is damaged or cannot be read
    std::string damage;             // why it could not be read
    std::string clientName;         // the program's own client name (the strip above page 1)
    std::string donor;              // lines 1 and 2
    std::string ssnLast4;           // the last four digits of line 3
    std::string spouse;             // line 13
    std::string totalGifts;         // Schedule A, Part 4, line 1
    std::string taxableGifts;       // page 1, line 1
    std::string giftTax;            // line 15
    std::string gstTax;             // line 16
    std::string balanceDue;         // line 19
    std::string refund;             // line 20
    std::vector<Finding> findings;  // the review's, then the couple's
    int errors = 0, warnings = 0, notes = 0;
    std::string firstError;     // the text of the first error
    std::int64_t modified = 0;  // the file's time of change, seconds since 1970 (UTC)
    std::int64_t stamp = 0;     // the same as the file system keeps it, to tell a change
    std::uintmax_t size = 0;
    CoupleFacts couple;
    // The spouse's return in the same listing (its index), or -1; and whether
    // the two disagree (couple findings on either side).
    long spouseRow = -1;
    bool coupleDisagrees = false;
    // When several returns of the listing could be the spouse's, or the one
    // that could is claimed by other returns as well: what the Spouse column
    // says instead of one file's name. Such rows are not paired.
    std::string spouseCandidates;

    // Counts the findings again (after the couple's are added).
    void count();
};

// Reads, settles and reviews one client file. Never throws: a file that
// cannot be opened or read gives a listing with `read` false and the reason.
// Reports made while reading and settling are kept from the caller's reporter.
ReturnListing ListReturn(const std::string& path, const ReviewOptions& review = {});

// Lists the files on `jobs` threads (at least one), calling `done(index,
// listing)` on the working thread as each one is ready, in any order. Stops
// taking new files once `cancel` (when given) is set.
void ListReturns(const std::vector<std::string>& files, size_t jobs, const ReviewOptions& review,
                 const std::function<void(size_t, ReturnListing&&)>& done,
                 const std::atomic<bool>* cancel = nullptr);

// The client files (.rf9, any letter case) of a folder, sorted by name.
std::vector<std::string> ClientFilesIn(const std::string& folder);

// Finds the couples among the rows, clears the couple findings of earlier
// calls, adds each couple's findings to both rows (naming the other by its
// file name) and links the rows to each other. Two rows pair when each is
// the other's one candidate (IsCouple); a row with several candidates, or
// whose one candidate has others, pairs with none and says so
// (`spouseCandidates`). Takes time linear in the rows.
void PairCouples(std::vector<ReturnListing>& rows);
// The same among `members`, which must hold every row that could pair with
// one of them; the rows are taken in the order given. A couple that stays
// as it was is not compared again. Returns the rows whose pairing or
// findings changed.
std::vector<size_t> PairCoupleRows(std::vector<ReturnListing>& rows, const std::vector<size_t>& members);
// The key that every row which could pair with `row` shares with it (empty
// for a row that pairs with none): rows of different keys never pair.
std::string CoupleKey(const ReturnListing& row);
// The same for the two rows of one couple (they are known to be one).
void CompareCoupleRows(ReturnListing& first, ReturnListing& second);
// Clears what PairCouples set on a row.
void UnpairRow(ReturnListing& row);

// The order in which rows are shown: as given, except that the second row of
// a couple follows the first.
std::vector<size_t> CoupleOrder(const std::vector<ReturnListing>& rows);

// "2019-04-15 14:03", the local time.
std::string LocalTimeText(std::int64_t secondsSince1970);

}  // namespace tessel

namespace tessel {

// The columns of the table of returns, as `list`, its CSV and the Returns
// view show them.
enum class ReturnColumn {
    File,
    Client,
    Donor,
    Ssn,
    Spouse,
    TotalGifts,
    TaxableGifts,
    GiftTax,
    GstTax,
    BalanceDue,
    Refund,
    Review,
    Changed,
};
inline constexpr int kReturnColumns = static_cast<int>(ReturnColumn::Changed) + 1;

// The column's heading.
const char* ReturnColumnTitle(ReturnColumn column);
// Whether the column holds amounts (right-aligned, sorted by value).
bool IsAmountColumn(ReturnColumn column);
// The text of a row's cell. The spouse names the spouse's file when it is in
// the listing, with "(disagree)" when the two returns disagree; the review is
// "2 errors, 1 warning: <first error>", or the reason a damaged file could
// not be read.
std::string ReturnCell(const std::vector<ReturnListing>& rows, size_t row, ReturnColumn column);

// Whether `text` is a number and nothing else: a sign, digits (grouped by
// commas or not) and a decimal fraction.
bool IsPlainNumber(std::string_view text);
// One cell of comma-separated values (RFC 4180). A cell that a spreadsheet
// would take for a formula (it begins with "=", "+", "-", "@", a tab or a
// carriage return, and is no plain number) is written with an apostrophe
// before it, so that it shows as text and never runs.
std::string CsvCell(std::string_view text);

// The rows in the order given as comma-separated values (CsvCell), with a
// heading line; lines end in CR LF, as spreadsheets expect, unless another
// end is given.
std::string ReturnsCsv(const std::vector<ReturnListing>& rows, const std::vector<size_t>& order,
                       const std::string& lineEnd = "\r\n");

}  // namespace tessel
