// tessel19-cli fix: applies the fixes the return review offers, settles the
// return and writes it to another file, telling each change.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Commands.h"
#include "TerminalSafe.h"
#include "answers/LineNames.h"
#include "calc/Settle.h"
#include "files/ClientFile.h"
#include "review/Disclosure.h"
#include "review/Review.h"

namespace tessel::cli {

namespace {

// Printed after every usage error in this file. The 20 rounds it names must match kFixRounds,
// which the static_assert below checks when the file is built.
constexpr const char* kUsage =
    "usage: tessel19-cli fix IN.rf9 OUT.rf9 [--only ID,...]\n"
    "  --only ID,...  apply only the fixes of these findings (identifiers as check prints\n"
    "                 them); each must name a finding of the return that has a fix, and\n"
    "                 --only given again adds its identifiers\n"
    "The fixes are applied in rounds until a round would change nothing; when they\n"
    "do not come to rest within 20 rounds, nothing is written, the fixes that kept\n"
    "changing lines are named on standard error, and the exit status is 1.\n";

// If kFixRounds changes, the build stops here until the texts that name 20 rounds are changed too.
static_assert(kFixRounds == 20, "the usage, the manual page and the help say 20 rounds");

// Empty items are dropped and duplicates are kept, so "a,,b," gives a and b, while "" or "," gives
// nothing at all; FixCommand reports that empty result as a missing --only value.
std::vector<std::string> splitIds(const std::string& list) {
    std::vector<std::string> ids;
    size_t start = 0;
    // The <= lets the item after the last comma be read. A find past the end gives npos, which min
    // cuts to the size, so start passes the size and the loop ends.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) ids.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

// An empty entry shows as (empty), so a change from or to nothing is still visible in the report.
std::string quoted(const std::string& text) {
    return text.empty() ? std::string("(empty)") : "\"" + text + "\"";
}

std::string listed(const std::vector<std::string>& ids) {
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i) text += (i == 0 ? "" : ", ") + ids[i];
    return text;
}

// Whether every id of --only names a finding of the settled return that has
// a fix; when one does not, says which do not and which would.
bool onlyNamesFixes(const std::string& file, const TAnswer& store, const std::vector<std::string>& only) {
    // The return is reviewed once. withFix is checked first, so an id counts as fixable when any
    // of its findings has a fix, even if another finding with the same id has none.
    std::set<std::string> withFix, withoutFix;
    for (const Finding& f : ReviewReturn(store)) (f.fix ? withFix : withoutFix).insert(f.id);
    std::vector<std::string> unknown, unfixable;
    for (const std::string& id : only) {
        if (withFix.count(id) != 0) continue;
        std::vector<std::string>& into = withoutFix.count(id) != 0 ? unfixable : unknown;
        // Each bad id is named only once, even when --only repeats it.
        if (std::find(into.begin(), into.end(), id) == into.end()) into.push_back(id);
    }
    if (unknown.empty() && unfixable.empty()) return true;
    std::cerr << "tessel19-cli fix: --only must name findings of " << file << " that have a fix; nothing written\n";
    if (!unknown.empty())
        std::cerr << "  no finding of the return: " << listed(unknown) << "\n";
    if (!unfixable.empty())
        std::cerr << "  findings without a fix: " << listed(unfixable) << "\n";
    // A list of the ids that would be accepted, so the user can correct the command.
    if (withFix.empty())
        std::cerr << "  the return has no finding with a fix\n";
    else
        std::cerr << "  findings with a fix: " << listed({withFix.begin(), withFix.end()}) << "\n";
    return false;
}

}  // namespace

// Steps run in this order: parse options, refuse an output that is the input, read, settle, check
// --only against the settled return, run the fix rounds, write only if they came to rest, then
// report. The exit status is 2 for usage, 1 for read, unsettled or write failures, and 0
// otherwise.
int FixCommand(const Args& args) {
    std::vector<std::string> files;
    std::vector<std::string> only;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--only") {
            // The value is checked before it is taken. A missing value, or one made only of
            // commas, is a usage error.
            if (i + 1 >= args.size() || splitIds(args[i + 1]).empty()) {
                std::cerr << "tessel19-cli fix: --only needs finding identifiers, such as "
                             "donee-worksheet-start,disclosure-cusip\n"
                          << kUsage;
                return 2;
            }
            // ++i consumes the value, so it is not also read as a file name.
            for (std::string& id : splitIds(args[++i])) only.push_back(std::move(id));  // --only adds up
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
    // This also catches a second name for the same file, such as a link. The error_code form
    // returns false instead of throwing, so an output file that does not exist yet passes.
    if (std::filesystem::equivalent(files[0], files[1], ec)) {
        std::cerr << "tessel19-cli: the fixed return would replace " << files[0] << "; name another file for it\n";
        return 2;
    }

    TAnswer store;
    if (!ReadInput(files[0], store, false)) return 1;
    // Settling comes first so that --only is matched against the findings of the recomputed
    // return, the one FixReturn works on.
    SettleReturn(store);
    if (!only.empty() && !onlyNamesFixes(files[0], store, only)) return 2;
    const FixOutcome outcome = FixReturn(store, only);
    if (!outcome.settled()) {
        // A return the fixes cannot agree on is left to the preparer whole:
        // half of a fight is no better than the other half.
        std::ostringstream err;
        // The whole message is built first and sent to standard error in one write.
        err << "tessel19-cli fix: the fixes of " << files[0] << " do not come to rest (after " << kFixRounds
            << " rounds, or two fixes write one line differently); nothing written. These kept changing lines:\n";
        for (const std::string& line : RestlessFixLines(outcome)) err << "  " << line << "\n";
        std::cerr << err.str();
        return 1;
    }
    const std::vector<AppliedFix>& applied = outcome.applied;
    // The report below is printed only after the write has succeeded, so "written to" is never
    // printed for a file that failed.
    if (!WriteOutput(files[1], store)) return 1;
    // The texts are entries: control characters in them are shown, not sent.
    std::ostringstream out;
    for (const AppliedFix& a : applied) {
        const Fix& f = *a.finding.fix;
        if (f.attachment) {
            out << "attachment added: " << AttachmentKindName(f.attachment->kind) << ", " << quoted(f.attachment->title);
            if (!f.attachment->items.empty()) out << " for " << AttachmentItemsText(f.attachment->items);
            // The hint is added only when the attachment text still holds placeholders.
            out << (review::HoldsPlaceholder(f.attachment->text) ? " (fill in its placeholders)" : "") << " ["
                << a.finding.id << "]\n";
            continue;
        }
        const LineAddress at{f.page, f.copy, f.line};
        out << AddressText(at) << ": " << LinePlace(at) << ": " << quoted(a.before) << " -> " << quoted(f.value) << (f.override ? " (override)" : "") << " ["
            << a.finding.id << "]\n";
    }
    // The count is singular only for exactly one, for example "1 change" or "3 changes".
    out << applied.size() << (applied.size() == 1 ? " change" : " changes") << " written to " << files[1] << "\n";
    std::cout << out.str();
    return 0;
}

}  // namespace tessel::cli
