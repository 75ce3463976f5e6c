// tessel19-cli fix: applies the fixes the return review offers, settles the
// return and writes it to another file, telling each change.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Commands.h"
#include "TerminalSafe.h"
#include "answers/LineNames.h"
#include "files/ClientFile.h"
#include "returns/Settle.h"
#include "review/Review.h"

namespace tessel::cli {

namespace {

constexpr const char* kUsage = "usage: tessel19-cli fix IN.rf9 OUT.rf9 [--only ID,...]\n";

std::vector<std::string> splitIds(const std::string& list) {
    std::vector<std::string> ids;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) ids.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

std::string quoted(const std::string& text) {
    return text.empty() ? std::string("(empty)") : "\"" + text + "\"";
}

}  // namespace

int FixCommand(const Args& args) {
    std::vector<std::string> files;
    std::vector<std::string> only;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--only") {
            if (i + 1 >= args.size() || splitIds(args[i + 1]).empty()) {
                std::cerr << "tessel19-cli fix: --only needs finding identifiers, such as "
                             "exclusions-over-persons,donee-count-persons\n"
                          << kUsage;
                return 2;
            }
            only = splitIds(args[++i]);
        } else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "tessel19-cli: unknown option '" << a << "' for fix\n" << kUsage;
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        std::cerr << kUsage;
        return 2;
    }
    // The fixed return is written beside the one it comes from, never over it.
    std::error_code ec;
    if (std::filesystem::equivalent(files[0], files[1], ec)) {
        std::cerr << "tessel19-cli: the fixed return would replace " << files[0] << "; name another file for it\n";
        return 2;
    }

    TAnswer store;
    if (!ReadInput(files[0], store, false)) return 1;
    SettleReturn(store);
    const std::vector<AppliedFix> applied = FixReturn(store, only);
    try {
        SaveClientFileAtomically(files[1], store);
    } catch (const FileError& e) {
        std::cerr << "tessel19-cli: " << e.what() << std::endl;
        return 1;
    }
    // The texts are entries: control characters in them are shown, not sent.
    std::ostringstream out;
    for (const AppliedFix& a : applied) {
        const Fix& f = *a.finding.fix;
        const LineAddress at{f.page, f.copy, f.line};
        out << AddressText(at) << ": " << LinePlace(at) << ": " << quoted(a.before) << " -> " << quoted(f.value) << (f.override ? " (override)" : "") << " ["
            << a.finding.id << "]\n";
    }
    out << applied.size() << (applied.size() == 1 ? " change" : " changes") << " written to " << files[1] << "\n";
    std::cout << TerminalSafe(out.str());
    return 0;
}

}  // namespace tessel::cli
