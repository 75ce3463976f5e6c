// tessel19-cli list: a firm's folders of returns as one table, a row per
// client file with its figures, its review and its couple. The returns are
// read on a pool of threads, as check reads them, and shown in name order
// with a couple's two returns together.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "Commands.h"
#include "TerminalSafe.h"
#include "files/ClientFile.h"
#include "print/PrtSend.h"
#include "returns/ReturnList.h"

namespace tessel::cli {

namespace {

// Printed by --help to standard output, and after usage errors through usageError.
constexpr const char* kUsage =
    "usage: tessel19-cli list DIR... [--json|--csv] [--jobs N]\n"
    "  DIR        folders of client files (.rf9); a client file named is listed itself\n"
    "  --json     one object per return\n"
    "  --csv      comma-separated values with a heading line\n"
    "  --jobs N   returns read at once (default: the number of processors;\n"
    "             at most 4 per processor, more are cut to that)\n"
    "Prints one row per return: client, donor, SSN (last four digits), spouse (with the\n"
    "spouse's file when it is listed), total and taxable gifts, gift tax, GST tax, balance\n"
    "due, refund, the review's findings and the file's time of change. A couple's returns\n"
    "stand together and are checked against each other.\n"
    "Exit status: 0 done, 1 a folder or return could not be read, 2 usage.\n";

// Passes this command's name and usage text to the shared UsageError and returns its exit status.
int usageError(const std::string& message) {
    return UsageError("list", kUsage, message);
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", which is two bytes,
// counts 1. Wide characters and combining marks still count one each.
size_t displayWidth(const std::string& s) {
    size_t w = 0;
    for (const unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++w;
    return w;
}

// Pads with spaces up to the width, on the left for amounts and on the right for other text. Text
// that is already wider is left uncut.
std::string widthPadded(const std::string& s, size_t width, bool right) {
    const size_t w = displayWidth(s);
    const std::string fill(w < width ? width - w : 0, ' ');
    return right ? fill + s : s + fill;
}

// The heading line and the rows, taken in the given order, become one grid of cells. Column widths
// are the widest display width of any cell, the heading included. Every column except the review
// is padded and followed by two spaces, and the review comes last on the line whatever its place
// among the columns.
std::string table(const std::vector<ReturnListing>& rows, const std::vector<size_t>& order) {
    std::vector<size_t> widths(kReturnColumns);
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> head;
    for (int c = 0; c < kReturnColumns; ++c) head.push_back(ReturnColumnTitle(static_cast<ReturnColumn>(c)));
    cells.push_back(head);
    for (const size_t i : order) {
        std::vector<std::string> line;
        for (int c = 0; c < kReturnColumns; ++c)
            line.push_back(ReturnCell(rows, i, static_cast<ReturnColumn>(c)));
        cells.push_back(std::move(line));
    }
    // The review, often long, goes last so that the other columns stay
    // aligned.
    constexpr int kReview = static_cast<int>(ReturnColumn::Review);
    for (const auto& line : cells)
        for (int c = 0; c < kReturnColumns; ++c)
            widths[static_cast<size_t>(c)] =
                std::max(widths[static_cast<size_t>(c)], displayWidth(line[static_cast<size_t>(c)]));
    std::string out;
    for (const auto& line : cells) {
        std::string text;
        for (int c = 0; c < kReturnColumns; ++c) {
            // The review is skipped here wherever it stands among the columns, and added once
            // after the loop.
            if (c == kReview) continue;
            text += widthPadded(line[static_cast<size_t>(c)], widths[static_cast<size_t>(c)],
                                IsAmountColumn(static_cast<ReturnColumn>(c))) +
                    "  ";
        }
        // When the review is empty, the padding and the two spaces after the last column would
        // trail; they are stripped before the line is added.
        text += line[kReview];
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out += text + "\n";
    }
    return out;
}

// Builds a JSON array with one object per row, in the given order, and returns "[]" when there are
// no rows. damage appears only for a file that could not be read. spouseFile is the path of the
// paired row, or null when spouseRow is negative. changed uses the same text as the table cell.
std::string json(const std::vector<ReturnListing>& rows, const std::vector<size_t>& order) {
    std::string out = "[";
    bool first = true;
    for (const size_t i : order) {
        const ReturnListing& r = rows[i];
        const auto field = [&](const char* key, const std::string& value) {
            return std::string(", \"") + key + "\": " + JsonString(value);
        };
        // The comma goes before every object except the first, so the last object has no trailing
        // comma.
        out += first ? "\n" : ",\n";
        first = false;
        out += "  {\"file\": " + JsonString(r.path) + ", \"read\": " + (r.read ? "true" : "false");
        if (!r.read) out += field("damage", r.damage);
        out += field("client", r.clientName) + field("donor", r.donor) + field("ssn", r.ssnLast4) +
               field("spouse", r.spouse) + ", \"spouseFile\": " +
               (r.spouseRow >= 0 ? JsonString(rows[static_cast<size_t>(r.spouseRow)].path)
                                 : std::string("null")) +
               ", \"coupleDisagrees\": " + (r.coupleDisagrees ? "true" : "false") +
               field("spouseCandidates", r.spouseCandidates) +
               field("totalGifts", r.totalGifts) + field("taxableGifts", r.taxableGifts) +
               field("giftTax", r.giftTax) + field("gstTax", r.gstTax) + field("balanceDue", r.balanceDue) +
               field("refund", r.refund) + ", \"errors\": " + std::to_string(r.errors) +
               ", \"warnings\": " + std::to_string(r.warnings) + ", \"notes\": " + std::to_string(r.notes) +
               field("firstError", r.firstError) +
               field("changed", ReturnCell(rows, i, ReturnColumn::Changed)) + "}";
    }
    // first still being true means no row was written, so the array closes on the same line.
    return out + (first ? "]\n" : "\n]\n");
}

}  // namespace

// Parses options, gathers client files from the folders and files named, loads the printed fields
// if it can, reads the returns in parallel, pairs couples, and prints in couple order. Any folder
// or return that fails gives exit 1, but the rows that could be read are still printed.
int ListCommand(const Args& args) {
    std::vector<std::string> named;
    enum class Format { Text, Json, Csv } format = Format::Text;
    JobsOption jobsOption;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Giving the same format twice is accepted; mixing --json and --csv is a usage error.
        if (a == "--json" || a == "--csv") {
            const Format f = a == "--json" ? Format::Json : Format::Csv;
            if (format != Format::Text && format != f)
                return usageError("--json and --csv exclude each other");
            format = f;
        } else if (a == "--jobs") {
            // ReadJobs advances i past the number, and returns text only when the value is wrong.
            if (const std::string wrong = ReadJobs(args, i, jobsOption); !wrong.empty()) return usageError(wrong);
        } else if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("unknown option '" + a + "'");
        } else {
            named.push_back(a);
        }
    }
    if (named.empty()) return usageError("no folder given");
    // A --jobs above the per-processor cap is cut, with a warning, instead of being refused.
    const int jobs = CappedJobs("list", jobsOption, "reading");

    bool failed = false;
    std::vector<std::string> files;
    for (const std::string& n : named) {
        std::error_code ec;
        // A folder's client files are read through ClientFilesIn. If it throws, the error is
        // reported and the other names are still listed.
        if (std::filesystem::is_directory(n, ec)) {
            try {
                const std::vector<std::string> in = ClientFilesIn(n);
                files.insert(files.end(), in.begin(), in.end());
            } catch (const std::exception& e) {
                std::cerr << "tessel19-cli list: " << e.what() << "\n";
                failed = true;
            }
        } else if (std::filesystem::exists(n, ec)) {
            files.push_back(n);
        } else {
            std::cerr << "tessel19-cli list: '" << n << "' is no folder or file\n";
            failed = true;
        }
    }

    // The printed pages' fields let the review check that texts fit their
    // boxes, as check and the window's review do.
    std::optional<PrintedFields> printed;
    ReviewOptions review;
    try {
        // The empty folder name asks PageDataFolders for the installed data.
        const PrintFolders folders = PageDataFolders({});
        printed = ReadPrintedFields(folders);
        review.statements = HasStatementTemplate(folders);
        // The pointer is set only after ReadPrintedFields has succeeded. It points into the
        // optional declared above, which lives until ListCommand returns.
        review.printed = &*printed;
    } catch (const PrintJobError&) {
        // Without the page data the other checks still run.
    }

    // The rows are sized before reading, and the callback stores each listing at its file's index.
    // Row i therefore belongs to files[i], whatever order the reads finish in.
    std::vector<ReturnListing> rows(files.size());
    ListReturns(files, static_cast<size_t>(jobs), review,
                [&rows](size_t i, ReturnListing&& r) { rows[i] = std::move(r); });
    // Couples are paired only after every row is filled, because a spouse's file can come anywhere
    // in the list.
    PairCouples(rows);
    // A file that could not be read still has its row, but it makes the exit status 1.
    for (const ReturnListing& r : rows)
        if (!r.read) failed = true;
    const std::vector<size_t> order = CoupleOrder(rows);
    switch (format) {
        case Format::Json:
            std::cout << json(rows, order);
            break;
        case Format::Csv:
            // Line feeds only: the terminal-safe output shows a CR as an escape.
            std::cout << ReturnsCsv(rows, order, "\n");
            break;
        case Format::Text:
            std::cout << table(rows, order);
            break;
    }
    // Flushed before returning, so all output is out before the exit status is reported.
    std::cout.flush();
    return failed ? 1 : 0;
}

}  // namespace tessel::cli
