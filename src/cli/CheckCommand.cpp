// tessel19-cli check: the return review without a window. Each return is
// read, settled and reviewed; the findings are printed like a compiler's
// diagnostics, or as JSON. Many returns are checked side by side on a pool of
// threads, one per processor: each return carries its own calculation state
// and each check takes its own reports, so the threads share only the review's
// options (the printed pages' fields), which they read. The findings are
// printed in the order the files were named. A couple's two returns named
// together are checked against each other as well.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <iostream>
#include <mutex>
#include <optional>
#include <system_error>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Commands.h"
#include "TerminalSafe.h"
#include "answers/LineNames.h"
#include "calc/Settle.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "print/PrtSend.h"
#include "returns/Couples.h"
#include "review/Review.h"

namespace tessel::cli {

namespace {

constexpr const char* kUsage =
    "usage: tessel19-cli check FILE... [--json] [--data DIR] [--jobs N] [--filed M/D/YYYY] [--paid M/D/YYYY]\n"
    "  FILE       client files (.rf9) to review; each is settled as the window would\n"
    "  --json     the findings as JSON (one array of returns)\n"
    "  --data DIR the folder holding RTF/ and DAT/, for the text-fitting check\n"
    "             (default: the installed data)\n"
    "  --jobs N   returns checked at once (default: the number of processors;\n"
    "             at most 4 per processor, more are cut to that)\n"
    "  --filed M/D/YYYY, --paid M/D/YYYY\n"
    "             the filing and payment dates for this run, over those of the\n"
    "             Late Return page (a return without a filing date is filed today)\n"
    "Prints FILE:ADDRESS: severity: text [identifier]; ADDRESS is P1:27, or P8[2]:12 for copy 2 of page 8.\n"
    "A couple's two returns named together are also checked against each other (couple-*).\n"
    "Exit status: 0 no errors, 1 some return has an error (or cannot be read), 2 usage.\n";

int usageError(const std::string& message) {
    return UsageError("check", kUsage, message);
}

std::string findingLine(const std::string& file, const Finding& f) {
    return file + ":" + AddressText({f.page, f.copy, f.line}) + ": " + SeverityName(f.severity) + ": " + f.text +
           " [" + f.id + "]\n";
}

std::string findingsJson(const std::string& file, const std::vector<Finding>& findings) {
    std::string out = "  {\"file\": " + JsonString(file) +
                      ", \"errors\": " + std::to_string(CountErrors(findings)) + ", \"findings\": [";
    for (size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        const LineAddress at{f.page, f.copy, f.line};
        out += i == 0 ? "\n    " : ",\n    ";
        out += "{\"severity\": \"" + std::string(SeverityName(f.severity)) +
               "\", \"id\": " + JsonString(f.id) + ", \"page\": " + std::to_string(f.page) +
               ", \"copy\": " + std::to_string(f.copy) + ", \"line\": " + std::to_string(f.line) +
               ", \"text\": " + JsonString(f.text) + ", \"address\": " + JsonString(AddressText(at)) +
               ", \"place\": " + JsonString(LinePlace(at));
        if (f.fix && f.fix->attachment) {
            // An attachment the fix adds, with the skeleton it writes.
            const Attachment& a = *f.fix->attachment;
            std::string items;
            for (const AttachmentItem& item : a.items)
                items += (items.empty() ? "" : ", ") + std::string("{\"part\": ") + std::to_string(item.part) +
                         ", \"spouse\": " + (item.spouse ? "true" : "false") + ", \"item\": " + JsonString(item.number) +
                         ", \"name\": " + JsonString(AttachmentItemName(item)) + "}";
            out += ", \"fix\": {\"attachment\": {\"kind\": " + JsonString(AttachmentKindKey(a.kind)) +
                   ", \"kindName\": " + JsonString(AttachmentKindName(a.kind)) + ", \"title\": " + JsonString(a.title) +
                   ", \"items\": [" + items + "], \"text\": " + JsonString(a.text) + "}}";
        } else if (f.fix) {
            out += ", \"fix\": {\"page\": " + std::to_string(f.fix->page) +
                   ", \"copy\": " + std::to_string(f.fix->copy) + ", \"line\": " + std::to_string(f.fix->line) +
                   ", \"value\": " + JsonString(f.fix->value) +
                   ", \"override\": " + (f.fix->override ? "true" : "false") + "}";
        }
        out += "}";
    }
    return out + (findings.empty() ? "]}" : "\n  ]}");
}

struct Checked {
    std::string output;
    std::string reports;  // for standard error, each line with the file's name
    bool errors = false;
    std::vector<Finding> findings;
    std::optional<CoupleFacts> couple;  // what the couple comparison reads, for a return that was read
};

// The findings as the output shows them.
void render(Checked& c, const std::string& file, bool json) {
    c.errors = c.errors || CountErrors(c.findings) > 0;
    c.output.clear();
    if (json) {
        c.output = findingsJson(file, c.findings);
    } else {
        for (const Finding& f : c.findings) c.output += findingLine(file, f);
    }
}

// A couple's two returns named together are checked against each other:
// each one's findings take the couple's, in the order of their places.
void pairCouples(const std::vector<std::string>& files, std::vector<Checked>& checked, bool json) {
    std::vector<const CoupleFacts*> facts;
    for (const Checked& c : checked) facts.push_back(c.couple ? &*c.couple : nullptr);
    for (const auto& [i, j] : FindCouples(facts)) {
        CoupleFindings found = CompareCouple(*checked[i].couple, files[i], *checked[j].couple, files[j]);
        for (auto& [at, more] : {std::pair{i, &found.first}, std::pair{j, &found.second}}) {
            auto& all = checked[at].findings;
            all.insert(all.end(), more->begin(), more->end());
            std::stable_sort(all.begin(), all.end(), [](const Finding& x, const Finding& y) {
                return std::tie(x.page, x.copy, x.line) < std::tie(y.page, y.copy, y.line);
            });
            render(checked[at], files[at], json);
        }
    }
}

// Reads, settles and reviews one return. The reports of its settle are kept
// with its findings and told on standard error with the file's name before
// them, when the return's turn to be printed comes.
Checked checkOne(const std::string& file, const ReviewOptions& review, bool json) {
    Checked c;
    std::vector<Finding> findings;
    try {
        const ScopedErrorReporter toStandardError([&](const ErrorReport& r) {
            c.reports += file + ": error " + std::to_string(r.code) + ": " + r.message + "\n";
        });
        TAnswer store;
        bool read = false;
        std::string why = "it is damaged, or not a client file of this program";
        try {
            read = ReadClientFileAt(file, store, file);
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (!read) {
            findings.push_back(
                {Severity::Error, "unreadable", "The return could not be read: " + why + ".", 0, 0, 0});
        } else {
            SettleReturn(store);
            findings = ReviewReturn(store, review);
            c.couple = CoupleFactsOf(store);
        }
    } catch (const std::exception& e) {
        // One return that cannot be checked does not end the others.
        c.reports += "tessel19-cli check: " + file + ": " + e.what() + "\n";
        c.errors = true;
        return c;
    }
    c.findings = std::move(findings);
    render(c, file, json);
    return c;
}

// Checks the files on `jobs` threads and hands each result to `emit` on the
// calling thread, in the order of the files, as soon as it and all before it
// are done.
template <typename Emit>
void checkAll(const std::vector<std::string>& files, size_t jobs, const ReviewOptions& review, bool json,
              Emit emit) {
    std::vector<std::optional<Checked>> results(files.size());
    std::mutex lock;
    std::condition_variable done;
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++) {
            Checked c = checkOne(files[i], review, json);
            const std::lock_guard guard(lock);
            results[i] = std::move(c);
            done.notify_all();
        }
    };
    std::vector<std::thread> pool;
    if (jobs > 1) {
        for (size_t w = 0; w < jobs; ++w) {
            try {
                pool.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // no thread to spare: those started do the work
            }
        }
    }
    if (pool.empty()) work();  // one job, or no thread at all: here, in order
    for (size_t i = 0; i < files.size(); ++i) {
        Checked c;
        {
            std::unique_lock guard(lock);
            done.wait(guard, [&] { return results[i].has_value(); });
            c = std::move(*results[i]);
            results[i].reset();
        }
        emit(c);
    }
    for (std::thread& t : pool) t.join();
}

}  // namespace

int CheckCommand(const Args& args) {
    std::vector<std::string> files;
    bool json = false;
    std::string data;
    JobsOption jobsOption;
    LateDates dates;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (std::string badDate; ReadLateDate(args, i, dates, badDate)) {
            if (!badDate.empty()) return usageError(badDate);
        } else if (a == "--json") {
            json = true;
        } else if (a == "--data") {
            if (i + 1 >= args.size()) return usageError("--data needs a folder");
            data = args[++i];
        } else if (a == "--jobs") {
            if (const std::string wrong = ReadJobs(args, i, jobsOption); !wrong.empty()) return usageError(wrong);
        } else if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("unknown option '" + a + "'");
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) return usageError("no return given");
    const int jobs = CappedJobs("check", jobsOption, "checking");

    // The printed pages' fields are read once and shared by every check.
    std::optional<PrintedFields> printed;
    ReviewOptions fields;
    try {
        const PrintFolders folders = PageDataFolders(data);
        printed = ReadPrintedFields(folders);
        fields.statements = HasStatementTemplate(folders);
    } catch (const PrintJobError& e) {
        std::cerr << "tessel19-cli check: " << e.what() << "\nprinted texts are not checked for fit\n";
    }
    fields.printed = printed ? &*printed : nullptr;
    fields.late = dates;

    bool errors = false;
    bool first = true;
    if (json) std::cout << "[";
    const auto emit = [&](const Checked& c) {
        errors = errors || c.errors;
        if (!c.reports.empty()) std::cerr << c.reports << std::flush;
        if (json) {
            if (c.output.empty()) return;  // a return that could not be checked: told on standard error
            std::cout << (first ? "\n" : ",\n") << c.output;
            first = false;
        } else {
            std::cout << c.output;
        }
    };
    const size_t threads = std::min(files.size(), static_cast<size_t>(jobs));
    if (files.size() < 2) {
        checkAll(files, threads, fields, json, emit);
    } else {
        // Couples are paired once every return is checked.
        std::vector<Checked> checked;
        checkAll(files, threads, fields, json, [&checked](Checked& c) { checked.push_back(std::move(c)); });
        pairCouples(files, checked, json);
        for (const Checked& c : checked) emit(c);
    }
    if (json) std::cout << (first ? "]\n" : "\n]\n");
    std::cout.flush();
    return errors ? 1 : 0;
}

}  // namespace tessel::cli
