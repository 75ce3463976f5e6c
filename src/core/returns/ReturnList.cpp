/*
 * Reads each client file into one row (settled, reviewed, its summary figures and its couple
 * facts), lists many files on a pool of threads that share one atomic index, then links rows into
 * couples and renders rows as table cells or CSV. The order matters: ListReturn fills `couple`,
 * which PairCouples and PairCoupleRows read to group rows by donor and spouse SSN.
 * CompareCoupleRows merges the couple findings into both rows' findings and recounts them.
 * CoupleOrder, ReturnCell and ReturnsCsv then read the links (`spouseRow`, `spouseCandidates`,
 * `coupleDisagrees`) that the pairing left behind.
 */
#include "returns/ReturnList.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/Settle.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "returns/Summary.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;
namespace Page1 = lines::Page1;

std::string trimmed(std::string_view s) {
    return TrimTrailing(TrimLeading(s));
}

// Couple findings are told apart from review findings only by this id prefix; rfind at position 0
// tests the prefix alone, so UnpairRow can drop the couple's and keep the review's.
bool isCoupleFinding(const Finding& f) {
    return f.id.rfind("couple-", 0) == 0;
}

// Only the SSN's last four digits are kept: "123-45-6789" gives digits "123456789" and then
// "6789"; four digits or fewer are kept as they are.
void fillFigures(ReturnListing& r, const TAnswer& s) {
    r.clientName = trimmed(SummaryText(s, Page1::ClientName));
    r.donor = trimmed(SummaryDonorName(s));
    const std::string digits = DigitsOf(SummaryText(s, Page1::DonorSsn));
    r.ssnLast4 = digits.size() > 4 ? digits.substr(digits.size() - 4) : digits;
    r.spouse = trimmed(SummaryText(s, Page1::SpouseName));
    r.totalGifts = SummaryAmount(s, lines::Page3::Part4Line1);
    r.taxableGifts = SummaryAmount(s, Page1::Part2Line1);
    r.giftTax = SummaryAmount(s, Page1::Part2Line15);
    r.gstTax = SummaryAmount(s, Page1::Part2Line16);
    r.balanceDue = SummaryAmount(s, Page1::Part2Line19);
    r.refund = SummaryAmount(s, Page1::Part2Line20);
}

}  // namespace

// Counts from zero each time, so it can run again after findings are added or removed; firstError
// is the first Error in vector order, which after a merge is page order.
void ReturnListing::count() {
    errors = warnings = notes = 0;
    firstError.clear();
    for (const Finding& f : findings) {
        switch (f.severity) {
            case Severity::Error:
                if (errors++ == 0) firstError = f.text;
                break;
            case Severity::Warning:
                ++warnings;
                break;
            case Severity::Note:
                ++notes;
                break;
        }
    }
}

// Time and size are read with an error_code, so a file that vanished leaves them zero instead of
// throwing. A throw from settling or reviewing is caught and turns the row into an unreadable one.
ReturnListing ListReturn(const std::string& path, const ReviewOptions& review) {
    ReturnListing r;
    r.path = path;
    r.name = fs::path(path).filename().string();
    std::error_code ec;
    const auto time = fs::last_write_time(path, ec);
    // `stamp` holds raw file-clock ticks, used only to tell a change; `modified` is the same time
    // converted to system-clock seconds for display.
    if (!ec) r.stamp = time.time_since_epoch().count();
    if (!ec)
        r.modified = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::file_clock::to_sys(time).time_since_epoch())
                         .count();
    const auto size = fs::file_size(path, ec);
    if (!ec) r.size = size;
    std::string reported;
    try {
        // Keeps only the first report, its extra text when it has one, so a failed read can give
        // that as its reason.
        const ScopedErrorReporter keep([&](const ErrorReport& report) {
            if (reported.empty()) reported = report.extra.empty() ? report.message : report.extra;
        });
        TAnswer store;
        if (!ReadClientFileAt(path, store, r.name)) {
            r.damage = reported.empty() ? "it is damaged, or not a client file of this program" : reported;
        } else {
            SettleReturn(store);
            r.findings = ReviewReturn(store, review);
            fillFigures(r, store);
            r.couple = CoupleFactsOf(store);
            r.read = true;
        }
    } catch (const std::exception& e) {
        r.read = false;
        r.damage = e.what();
    }
    // Every unread row ends with exactly this one Error finding, which replaces any findings set
    // before a throw; count then gives errors 1 and the reason as firstError.
    if (!r.read) {
        r.findings = {
            {Severity::Error, "unreadable", "The return could not be read: " + r.damage + ".", 0, 0, 0}};
    }
    r.count();
    return r;
}

void ListReturns(const std::vector<std::string>& files, size_t jobs, const ReviewOptions& review,
                 const std::function<void(size_t, ReturnListing&&)>& done, const std::atomic<bool>* cancel) {
    // Threads share this counter: each takes the next unclaimed index, so every file is listed
    // once, in no fixed order, and `done` may run on several threads at once.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++) {
            // Cancellation is checked only before a file is taken; a file already being read is
            // finished and reported.
            if (cancel && cancel->load()) return;
            done(i, ListReturn(files[i], review));
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so min(jobs, files) - 1 threads are started: jobs 8 with 3
    // files starts 2, and jobs 0 or 1 starts none.
    for (size_t w = 1; w < std::min(jobs, files.size()); ++w) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no thread to spare: those started, and this one, do the work
        }
    }
    work();
    for (std::thread& t : pool) t.join();
}

std::vector<std::string> ClientFilesIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // An error while listing ends the loop and is thrown afterwards; an entry whose type cannot be
    // read is only skipped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Lowercases through unsigned char, as tolower requires, so ".RF9" matches too.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        std::error_code typeError;
        if (ext == ".rf9" && it->is_regular_file(typeError)) out.push_back(it->path().string());
    }
    if (ec) throw fs::filesystem_error("cannot list the folder", fs::path(folder), ec);
    std::sort(out.begin(), out.end());
    return out;
}

void UnpairRow(ReturnListing& row) {
    std::erase_if(row.findings, isCoupleFinding);
    row.spouseRow = -1;
    row.coupleDisagrees = false;
    row.spouseCandidates.clear();
    row.count();
}

// Both rows are cleared first, so comparing the same couple again never doubles the findings; the
// links themselves are set by the caller, since UnpairRow resets spouseRow to -1.
void CompareCoupleRows(ReturnListing& first, ReturnListing& second) {
    UnpairRow(first);
    UnpairRow(second);
    CoupleFindings found = CompareCouple(first.couple, first.name, second.couple, second.name);
    first.coupleDisagrees = second.coupleDisagrees = !found.empty();
    const auto merge = [](ReturnListing& row, std::vector<Finding>&& more) {
        for (Finding& f : more) row.findings.push_back(std::move(f));
        // A stable sort by page, copy and line interleaves couple findings with review findings by
        // place, while findings of one place keep their order.
        std::stable_sort(row.findings.begin(), row.findings.end(), [](const Finding& x, const Finding& y) {
            return std::tie(x.page, x.copy, x.line) < std::tie(y.page, y.copy, y.line);
        });
        row.count();
    };
    merge(first, std::move(found.first));
    merge(second, std::move(found.second));
}

namespace {

// A row that could pair: read, with a donor SSN and a spouse SSN that differ
// (a return that names its own donor as the spouse is a couple with none).
bool mayPair(const ReturnListing& r) {
    return r.read && !r.couple.ssn.empty() && !r.couple.spouseSsn.empty() && r.couple.ssn != r.couple.spouseSsn;
}

// Keys are ordered donor then spouse: a row with SSN A and spouse B sits under "A|B", and its
// candidate spouses under "B|A".
std::string sideKey(const std::string& ssn, const std::string& spouseSsn) {
    return ssn + "|" + spouseSsn;
}

// Names at most three rows, then appends a mark when `all` exceeds three.
std::string namesOf(const std::vector<ReturnListing>& rows, const std::vector<size_t>& some, size_t all) {
    constexpr size_t kNamed = 3;
    std::string out;
    for (size_t k = 0; k < some.size() && k < kNamed; ++k) out += (k ? ", " : "") + rows[some[k]].name;
    if (all > kNamed) out += ", \xE2\x80\xA6";
    return out;
}

}  // namespace

// Sorting the two SSNs gives both spouses the same key: "222|111" and "111|222" both become
// "111|222".
std::string CoupleKey(const ReturnListing& row) {
    if (!mayPair(row)) return {};
    const std::string& a = row.couple.ssn;
    const std::string& b = row.couple.spouseSsn;
    return a < b ? a + "|" + b : b + "|" + a;
}

// A first pass groups the pairable members by side, and a second pass decides each member's link
// from the opposite side's rows. Because i is always among its single candidate j's candidates, a
// count of one for j means only i, so the two pair with each other. The returned list can name a
// row more than once.
std::vector<size_t> PairCoupleRows(std::vector<ReturnListing>& rows, const std::vector<size_t>& members) {
    // Each side of a couple: the rows of one donor SSN and one spouse SSN, in
    // the order given, and those of them that consent.
    struct Side {
        std::vector<size_t> all, consenting;
    };
    std::unordered_map<std::string, Side> sides;
    for (const size_t i : members) {
        if (!mayPair(rows[i])) continue;
        Side& side = sides[sideKey(rows[i].couple.ssn, rows[i].couple.spouseSsn)];
        side.all.push_back(i);
        if (rows[i].couple.consents) side.consenting.push_back(i);
    }
    static const std::vector<size_t> kNone;
    // The rows that could be the spouse's return of row i (IsCouple: at
    // least one of the two consents).
    const auto candidatesOf = [&](size_t i) -> const std::vector<size_t>& {
        const auto found = sides.find(sideKey(rows[i].couple.spouseSsn, rows[i].couple.ssn));
        if (found == sides.end()) return kNone;
        // A consenting row may pair with any row of the other side, a row that does not consent
        // only with those that do; this mirrors IsCouple's at-least-one rule.
        return rows[i].couple.consents ? found->second.all : found->second.consenting;
    };
    std::vector<size_t> changed;
    for (const size_t i : members) {
        ReturnListing& r = rows[i];
        const std::vector<size_t>& candidates = mayPair(r) ? candidatesOf(i) : kNone;
        long spouse = -1;
        std::string note;
        if (candidates.size() == 1) {
            const size_t j = candidates.front();
            const size_t claims = candidatesOf(j).size();
            if (claims == 1)
                spouse = static_cast<long>(j);
            else
                note = rows[j].name + "?, which " + std::to_string(claims) + " returns name as the spouse's";
        } else if (candidates.size() > 1) {
            note = "one of " + std::to_string(candidates.size()) + " returns: " +
                   namesOf(rows, candidates, candidates.size());
        }
        if (spouse >= 0) {
            // Compared once for the two rows, when the first of them comes.
            if (r.spouseRow == spouse && r.spouseCandidates.empty()) continue;
            ReturnListing& other = rows[static_cast<size_t>(spouse)];
            CompareCoupleRows(r, other);
            r.spouseRow = spouse;
            other.spouseRow = static_cast<long>(i);
            changed.push_back(i);
            changed.push_back(static_cast<size_t>(spouse));
            continue;
        }
        // An unpaired row whose note is unchanged is left untouched and not reported as changed.
        if (r.spouseRow < 0 && r.spouseCandidates == note) continue;
        const long was = r.spouseRow;
        UnpairRow(r);
        r.spouseCandidates = std::move(note);
        changed.push_back(i);
        // A former partner that still points back is unpaired too, so no link is left one-sided;
        // the bounds check guards an index beyond the rows.
        if (was >= 0 && static_cast<size_t>(was) < rows.size() && rows[static_cast<size_t>(was)].spouseRow ==
                                                                     static_cast<long>(i)) {
            UnpairRow(rows[static_cast<size_t>(was)]);
            changed.push_back(static_cast<size_t>(was));
        }
    }
    return changed;
}

// Unpairing every row first also means every couple is compared afresh, once, when its first row
// comes.
void PairCouples(std::vector<ReturnListing>& rows) {
    std::vector<size_t> all(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        UnpairRow(rows[i]);
        all[i] = i;
    }
    PairCoupleRows(rows, all);
}

// Each row appears once, with its partner pulled up right after it: rows 0 to 3 with 0 paired to 3
// give 0, 3, 1, 2.
std::vector<size_t> CoupleOrder(const std::vector<ReturnListing>& rows) {
    std::vector<size_t> order;
    std::vector<bool> placed(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (placed[i]) continue;
        order.push_back(i);
        placed[i] = true;
        const long j = rows[i].spouseRow;
        if (j >= 0 && static_cast<size_t>(j) < rows.size() && !placed[static_cast<size_t>(j)]) {
            order.push_back(static_cast<size_t>(j));
            placed[static_cast<size_t>(j)] = true;
        }
    }
    return order;
}

std::string LocalTimeText(std::int64_t secondsSince1970) {
    // std::localtime shares one buffer between threads.
    static std::mutex lock;
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    const std::lock_guard guard(lock);
    const std::tm* tm = std::localtime(&t);
    // An empty text is returned when the time cannot be converted or does not fit the buffer,
    // because strftime returns 0 then.
    if (!tm) return {};
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", tm) == 0) return {};
    return text;
}

}  // namespace tessel

namespace tessel {

namespace {

// Indexed by the ReturnColumn value, so the titles must stay in the enum's order.
constexpr const char* kTitles[kReturnColumns] = {
    "File",     "Client",  "Donor",       "SSN",    "Spouse", "Total gifts", "Taxable gifts",
    "Gift tax", "GST tax", "Balance due", "Refund", "Review", "Changed",
};

// 1 gives "1 error", 2 gives "2 errors", 0 gives "0 errors".
std::string plural(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

// "-1,234.50" and "+5" pass; "-" (no digit), ",1" (comma before a digit), "1," (trailing comma)
// and "1." (empty fraction) fail. text[i - 1] is read only after a digit, so i is at least 1
// there.
bool IsPlainNumber(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // Digits, grouped by commas or not, and a fraction.
    bool digits = false;
    for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (digits && text[i] == ',')); ++i)
        digits = digits || text[i] != ',';
    if (!digits || text[i - 1] == ',') return false;
    if (i < text.size() && text[i] == '.') {
        const size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == fraction) return false;
    }
    return i == text.size();
}

std::string CsvCell(std::string_view text) {
    std::string cell;
    // A spreadsheet runs a cell that begins with one of these as a formula
    // (or, after a tab or CR it drops, as the formula behind it); an
    // apostrophe makes it text, and the spreadsheet shows it without one.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos &&
        !IsPlainNumber(text))
        cell = "'";
    // The apostrophe goes in before quoting, so it sits inside the quotes: "-x,y" gives "'-x,y"
    // and then the cell written with quotes around it.
    cell += text;
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string out = "\"";
    for (const char c : cell) {
        // A quote inside the cell is doubled, as RFC 4180 asks: a"b becomes "a""b".
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    return out + "\"";
}

const char* ReturnColumnTitle(ReturnColumn column) {
    // No range check: the column must be one of the enum's values.
    return kTitles[static_cast<int>(column)];
}

bool IsAmountColumn(ReturnColumn column) {
    // Relies on the enum keeping TotalGifts to Refund together and in that order.
    return column >= ReturnColumn::TotalGifts && column <= ReturnColumn::Refund;
}

std::string ReturnCell(const std::vector<ReturnListing>& rows, size_t row, ReturnColumn column) {
    const ReturnListing& r = rows[row];
    switch (column) {
        case ReturnColumn::File:
            return r.name;
        case ReturnColumn::Client:
            return r.clientName;
        case ReturnColumn::Donor:
            return r.donor;
        case ReturnColumn::Ssn:
            return r.ssnLast4;
        case ReturnColumn::Spouse: {
            std::string out = r.spouse;
            // The candidates note follows an arrow mark; the partner's file name is added only
            // when spouseRow indexes a row of the listing.
            if (!r.spouseCandidates.empty()) out += (out.empty() ? "" : " ") + std::string("\xE2\x86\x92 ") + r.spouseCandidates;
            if (r.spouseRow >= 0 && static_cast<size_t>(r.spouseRow) < rows.size()) {
                out += (out.empty() ? "" : " ") + std::string("\xE2\x86\x92 ") +
                       rows[static_cast<size_t>(r.spouseRow)].name;
                if (r.coupleDisagrees) out += " (disagree)";
            }
            return out;
        }
        case ReturnColumn::TotalGifts:
            return r.totalGifts;
        case ReturnColumn::TaxableGifts:
            return r.taxableGifts;
        case ReturnColumn::GiftTax:
            return r.giftTax;
        case ReturnColumn::GstTax:
            return r.gstTax;
        case ReturnColumn::BalanceDue:
            return r.balanceDue;
        case ReturnColumn::Refund:
            return r.refund;
        case ReturnColumn::Review: {
            if (!r.read) return "Damaged: " + r.damage;
            if (r.findings.empty()) return "No findings";
            std::string out;
            for (const auto& [n, word] :
                 {std::pair{r.errors, "error"}, std::pair{r.warnings, "warning"}, std::pair{r.notes, "note"}})
                if (n > 0) out += (out.empty() ? "" : ", ") + plural(n, word);
            if (!r.firstError.empty()) out += ": " + r.firstError;
            return out;
        }
        case ReturnColumn::Changed:
            // A modified time of zero, as when the file's time could not be read, shows an empty
            // cell.
            return r.modified ? LocalTimeText(r.modified) : std::string();
    }
    return {};
}

// A heading line, then one line per index in `order`; rows not in `order` are left out, and every
// line, the last one too, ends in `lineEnd`.
std::string ReturnsCsv(const std::vector<ReturnListing>& rows, const std::vector<size_t>& order,
                       const std::string& lineEnd) {
    std::string out;
    for (int c = 0; c < kReturnColumns; ++c) out += (c ? "," : "") + CsvCell(kTitles[c]);
    out += lineEnd;
    for (const size_t i : order) {
        for (int c = 0; c < kReturnColumns; ++c)
            out += (c ? "," : "") + CsvCell(ReturnCell(rows, i, static_cast<ReturnColumn>(c)));
        out += lineEnd;
    }
    return out;
}

}  // namespace tessel
