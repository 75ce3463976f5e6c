// tessel19-cli check: the return review without a window. Each return is
// read, settled and reviewed; the findings are printed like a compiler's
// diagnostics, or as JSON. Many returns are checked side by side by worker
// processes, one per processor (the calculation keeps its work totals in the
// process, so threads would share them), and their findings printed in the
// order the files were named.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Commands.h"
#include "TerminalSafe.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "print/FileNoCase.h"
#include "print/PrtSend.h"
#include "returns/Settle.h"
#include "review/Review.h"

namespace tessel::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: tessel19-cli check FILE... [--json] [--data DIR] [--jobs N]\n"
    "  FILE       client files (.rf9) to review; each is settled as the window would\n"
    "  --json     the findings as JSON (one array of returns)\n"
    "  --data DIR the folder holding RTF/ and DAT/, for the text-fitting check\n"
    "             (default: the installed data)\n"
    "  --jobs N   returns checked at once (default: the number of processors)\n"
    "Prints FILE:PAGE:LINE: severity: text [identifier], PAGE as 8[2] for copy 2 of page 8.\n"
    "Exit status: 0 no errors, 1 some return has an error (or cannot be read), 2 usage.\n";

int usageError(const std::string& message) {
    std::cerr << "tessel19-cli check: " << message << "\n" << kUsage;
    return 2;
}

std::string findingLine(const std::string& file, const Finding& f) {
    std::string out = file + ":" + std::to_string(f.page);
    if (f.copy != 0) out += "[" + std::to_string(f.copy) + "]";
    return out + ":" + std::to_string(f.line) + ": " + SeverityName(f.severity) + ": " + f.text + " [" +
           f.id + "]\n";
}

std::string findingsJson(const std::string& file, const std::vector<Finding>& findings) {
    std::string out = "  {\"file\": " + JsonString(file) +
                      ", \"errors\": " + std::to_string(CountErrors(findings)) + ", \"findings\": [";
    for (size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        out += i == 0 ? "\n    " : ",\n    ";
        out += "{\"severity\": \"" + std::string(SeverityName(f.severity)) +
               "\", \"id\": " + JsonString(f.id) + ", \"page\": " + std::to_string(f.page) +
               ", \"copy\": " + std::to_string(f.copy) + ", \"line\": " + std::to_string(f.line) +
               ", \"text\": " + JsonString(f.text);
        if (f.fix)
            out += ", \"fix\": {\"page\": " + std::to_string(f.fix->page) +
                   ", \"copy\": " + std::to_string(f.fix->copy) + ", \"line\": " + std::to_string(f.fix->line) +
                   ", \"value\": " + JsonString(f.fix->value) +
                   ", \"override\": " + (f.fix->override ? "true" : "false") + "}";
        out += "}";
    }
    return out + (findings.empty() ? "]}" : "\n  ]}");
}

struct Checked {
    std::string output;
    bool errors = false;
};

// Reads, settles and reviews one return. The settle's reports go to standard
// error with the file's name before them.
Checked checkOne(const std::string& file, const ReviewOptions& review, bool json) {
    std::vector<Finding> findings;
    {
        const ScopedErrorReporter toStandardError([&file](const ErrorReport& r) {
            std::cerr << file << ": error " << r.code << ": " << r.message << std::endl;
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
        }
    }
    Checked c;
    c.errors = CountErrors(findings) > 0;
    if (json) {
        c.output = findingsJson(file, findings);
    } else {
        for (const Finding& f : findings) c.output += TerminalSafe(findingLine(file, f));
    }
    return c;
}

// A worker process checking a share of the returns: its results come
// through a pipe, each as "E LENGTH\n" + output (E: 1 when the return has
// errors), in the order of its share.
struct Worker {
    pid_t pid = -1;
    int out = -1;
    std::vector<std::string> files;
};

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool start(Worker& worker, const ReviewOptions& review, bool json) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        int status = 0;
        for (const std::string& file : worker.files) {
            try {
                const Checked c = checkOne(file, review, json);
                const std::string record =
                    (c.errors ? "1 " : "0 ") + std::to_string(c.output.size()) + "\n" + c.output;
                if (!writeAll(fds[1], record)) {
                    status = 3;
                    break;
                }
            } catch (const std::exception& e) {
                std::cerr << "tessel19-cli check: " << file << ": " << e.what() << std::endl;
                status = 3;
                break;
            }
        }
        ::close(fds[1]);
        std::cerr.flush();
        ::_exit(status);
    }
    ::close(fds[1]);
    worker.pid = pid;
    worker.out = fds[0];
    return true;
}

// The worker's results in order. A return it did not finish counts as one
// with an error, and is told on standard error.
std::vector<Checked> finish(const Worker& worker) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(worker.out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(worker.out);
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::vector<Checked> results;
    size_t at = 0;
    while (results.size() < worker.files.size()) {
        const size_t newline = bytes.find('\n', at);
        if (newline == std::string::npos || newline < at + 3) break;
        Checked c;
        c.errors = bytes[at] == '1';
        const size_t length = std::stoul(bytes.substr(at + 2, newline - at - 2));
        if (newline + 1 + length > bytes.size()) break;
        c.output = bytes.substr(newline + 1, length);
        results.push_back(std::move(c));
        at = newline + 1 + length;
    }
    for (size_t i = results.size(); i < worker.files.size(); ++i) {
        std::cerr << "tessel19-cli check: the check of '" << worker.files[i] << "' failed\n";
        results.push_back({std::string(), true});
    }
    return results;
}

}  // namespace

int CheckCommand(const Args& args) {
    std::vector<std::string> files;
    bool json = false;
    std::string data;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--data") {
            if (i + 1 >= args.size()) return usageError("--data needs a folder");
            data = args[++i];
        } else if (a == "--jobs") {
            if (i + 1 >= args.size()) return usageError("--jobs needs a number");
            const std::string& n = args[++i];
            if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(n) < 1)
                return usageError("--jobs needs a number from 1");
            jobs = std::stoi(n);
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

    // The printed pages' fields are read once and shared by every check.
    std::optional<PrintedFields> printed;
    ReviewOptions fields;
    try {
        const fs::path folder = data.empty() ? InstalledDataFolder() : fs::path(data);
        const PrintFolders folders{FindFileNoCase(folder, "RTF"), FindFileNoCase(folder, "DAT")};
        printed = ReadPrintedFields(folders);
        fields.statements = HasStatementTemplate(folders);
    } catch (const PrintJobError& e) {
        std::cerr << "tessel19-cli check: " << e.what() << "\nprinted texts are not checked for fit\n";
    }
    fields.printed = printed ? &*printed : nullptr;

    bool errors = false;
    bool first = true;
    if (json) std::cout << "[";
    const auto emit = [&](const Checked& c) {
        errors = errors || c.errors;
        if (json) {
            if (c.output.empty()) return;  // a failed child: told on standard error
            std::cout << (first ? "\n" : ",\n") << c.output;
            first = false;
        } else {
            std::cout << c.output;
        }
    };
    const size_t workers = std::min(files.size(), static_cast<size_t>(jobs));
    if (workers <= 1) {
        for (const std::string& f : files) emit(checkOne(f, fields, json));
    } else {
        // Each worker takes a run of consecutive files, so that reading the
        // workers one after the other gives the results in the order named.
        std::vector<Worker> pool(workers);
        for (size_t i = 0; i < files.size(); ++i) pool[i * workers / files.size()].files.push_back(files[i]);
        std::vector<bool> started(workers);
        for (size_t w = 0; w < workers; ++w) started[w] = start(pool[w], fields, json);
        for (size_t w = 0; w < workers; ++w) {
            if (started[w]) {
                for (const Checked& c : finish(pool[w])) emit(c);
            } else {
                // No process to spare: this share is checked here.
                for (const std::string& f : pool[w].files) emit(checkOne(f, fields, json));
            }
        }
    }
    if (json) std::cout << (first ? "]\n" : "\n]\n");
    std::cout.flush();
    return errors ? 1 : 0;
}

}  // namespace tessel::cli
