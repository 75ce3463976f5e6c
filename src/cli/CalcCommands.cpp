// calc and summary: the calculation pass without a window.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "TerminalSafe.h"
#include "answers/Answers.h"
#include "answers/LineNames.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/Settle.h"
#include "files/ClientFile.h"
#include "files/FileLock.h"
#include "returns/Spouse.h"
#include "returns/Summary.h"

namespace tessel::cli {

namespace {

// This is the upper bound passed to SettleReturn; summary prints the number of passes that
// SettleReturn returns, not this bound.
constexpr int kSummaryMaxPasses = 5;
constexpr const char* kSummaryUsage =
    "usage: tessel19-cli summary IN.rf9 [--json] [--filed M/D/YYYY] [--paid M/D/YYYY] [--recover]\n";

std::optional<int> parseCount(const std::string& text) {
    int32_t n = 0;
    // Only non-negative values that TryParseInt reads into an int32_t are accepted, so '-1' and
    // 'x' both give nullopt.
    if (!TryParseInt(text, n) || n < 0) return std::nullopt;
    return n;
}

}  // namespace

// Returns true whenever args[i] is --filed or --paid, even on error, and sets wrong only when
// something fails. On success i is left on the date, so the caller's loop step skips it.
bool ReadLateDate(const Args& args, size_t& i, LateDates& dates, std::string& wrong) {
    const std::string& option = args[i];
    if (option != "--filed" && option != "--paid") return false;
    if (i + 1 >= args.size()) {
        wrong = option + " needs a date (M/D/YYYY)";
        return true;
    }
    const std::string& text = args[++i];
    const std::optional<Day> day = ReadDay(text);
    if (!day) {
        wrong = option + ": '" + text + "' is no date (M/D/YYYY)";
        return true;
    }
    (option == "--filed" ? dates.filed : dates.paid) = day;
    return true;
}

// Exit status 2 marks a usage error, as with the commands' own direct returns of 2.
int UsageError(const std::string& command, const std::string& usage, const std::string& message) {
    std::cerr << "tessel19-cli " << command << ": " << message << "\n" << usage;
    return 2;
}

bool WriteOutput(const std::string& path, TAnswer& store) {
    std::string why;
    // The lock is held until the function returns, so it covers the save below.
    const std::unique_ptr<FileLock> lock = FileLock::Take(path, false, &why);
    if (!lock) {
        // When no lock was taken, HolderOf tells the user why; three of its states stop the write,
        // and two let the save go ahead without a lock.
        const LockHolder holder = HolderOf(path);
        switch (holder.state) {
            case LockHolder::State::Held:
                std::cerr << "tessel19-cli: " << path << " is open in " << holder.who
                          << "; nothing written (close it there, or name another file)" << std::endl;
                return false;
            case LockHolder::State::Uncertain:
                std::cerr << "tessel19-cli: " << path << " is locked by " << holder.who
                          << ", which may have it open; nothing written (name another file)" << std::endl;
                return false;
            case LockHolder::State::NotALock:
                std::cerr << "tessel19-cli: the lock file " << LockPathOf(path).string() << " is " << holder.who
                          << ", not a lock file; nothing written to " << path << std::endl;
                return false;
            case LockHolder::State::Gone:
            case LockHolder::State::Free:
                // No lock can be made there (a missing or read-only folder):
                // the write says why it fails too.
                break;
        }
    }
    try {
        // Only FileError is caught here; any other exception passes on to the caller.
        SaveClientFileAtomically(path, store);
    } catch (const FileError& e) {
        std::cerr << "tessel19-cli: " << e.what() << std::endl;
        return false;
    }
    return true;
}

bool ReadInput(const std::string& path, TAnswer& store, bool recover) {
    try {
        // A false return counts as damage and leaves in store whatever was read; a thrown
        // FileError ends the read at once.
        if (ReadClientFileAt(path, store, path)) return true;
    } catch (const FileError& e) {
        std::cerr << "tessel19-cli: " << e.what() << std::endl;
        return false;
    }
    // Without --recover, the partly read store is given up by returning false.
    if (!recover) {
        std::cerr << "tessel19-cli: '" << path
                  << "' is damaged; nothing done (--recover goes on with what could be read)" << std::endl;
        return false;
    }
    std::cerr << "tessel19-cli: recovered what could be read of '" << path
              << "'; the entries after the damage are empty" << std::endl;
    return true;
}

int CalcCommand(const Args& args) {
    std::vector<std::string> files;
    // One pass by default; --passes 0 writes the file back without calculating.
    int passes = 1;
    bool recover = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--recover") {
            recover = true;
        } else if (args[i] == "--passes") {
            // A --passes with no following value counts as invalid, the same as a negative or
            // non-numeric count.
            const auto n = i + 1 < args.size() ? parseCount(args[i + 1]) : std::nullopt;
            if (!n) {
                std::cerr << "tessel19-cli: --passes needs a whole number of passes (0 or more)\n";
                return 2;
            }
            passes = *n;
            // Skips the count so it is not taken for a file name.
            ++i;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            std::cerr << "tessel19-cli: unknown option '" << args[i] << "' for calc\n";
            return 2;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) {
        std::cerr << "usage: tessel19-cli calc IN.rf9 OUT.rf9 [--passes N] [--recover]\n";
        return 2;
    }

    TAnswer store;
    if (!ReadInput(files[0], store, recover)) return 1;
    // Exactly N passes run here, whereas summary lets SettleReturn choose, up to
    // kSummaryMaxPasses.
    for (int pass = 0; pass < passes; ++pass) store.Calculate();
    return WriteOutput(files[1], store) ? 0 : 1;
}

int SpouseCommand(const Args& args) {
    std::vector<std::string> files;
    for (const std::string& a : args) {
        if (a.size() > 1 && a[0] == '-') {
            std::cerr << "tessel19-cli: unknown option '" << a << "' for spouse\n";
            return 2;
        }
        files.push_back(a);
    }
    if (files.size() != 2) {
        std::cerr << "usage: tessel19-cli spouse IN.rf9 OUT.rf9\n";
        return 2;
    }
    // The spouse's return must not take the place of the return it is made from.
    std::error_code ec;
    // With an error code, equivalent returns false when the output does not exist yet, so naming a
    // new file passes this check.
    if (std::filesystem::equivalent(files[0], files[1], ec)) {
        std::cerr << "tessel19-cli: the spouse's return would replace " << files[0]
                  << "; name another file for it\n";
        return 2;
    }

    TAnswer store;
    // A damaged return is not a ground to make another from: no --recover here.
    if (!ReadInput(files[0], store, false)) return 1;
    std::unique_ptr<TAnswer> spouse;
    try {
        // A refusal arrives as a SpouseReturnRefused exception carrying the missing items, and
        // each item is printed indented.
        spouse = MakeSpouseReturn(store);
    } catch (const SpouseReturnRefused& e) {
        std::cerr << "tessel19-cli: no spouse's return made from " << files[0] << ":\n";
        for (const std::string& m : e.missing()) std::cerr << "  " << m << "\n";
        return 1;
    }
    return WriteOutput(files[1], *spouse) ? 0 : 1;
}

namespace {

std::string answerName(const SummaryLine& l) {
    return AddressText(AddressOf(l.at));
}

// UTF-8 aware width, for aligning captions that are not all ASCII.
size_t displayWidth(const std::string& s) {
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so a two-byte 'é' counts as 1.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void pad(std::ostream& out, const std::string& s, size_t width, bool right) {
    const size_t w = displayWidth(s);
    // A string already wider than the column gets no fill, so it pushes later columns to the right
    // instead of being cut.
    const std::string fill(w < width ? width - w : 0, ' ');
    if (right)
        out << fill << s;
    else
        out << s << fill;
}

// Long captions are wrapped at word boundaries; the value stands on the
// caption's last line, so every value is in the same column.
constexpr size_t kCaptionWidth = 64;

// Splits on whitespace and fills rows up to 64 display columns. A word longer than that gets a row
// of its own. An empty caption still yields one empty row, so the value is printed.
std::vector<std::string> wrapCaption(const std::string& caption) {
    std::vector<std::string> rows;
    std::istringstream words(caption);
    std::string row;
    for (std::string word; words >> word;) {
        // With 60 columns already used, a four-letter word would need 65 and starts a new row.
        if (!row.empty() && displayWidth(row) + 1 + displayWidth(word) > kCaptionWidth) {
            rows.push_back(row);
            row.clear();
        }
        row += (row.empty() ? "" : " ") + word;
    }
    rows.push_back(row);
    return rows;
}

// The late return's figures (the Late Return page's, with the dates the
// command line gives).
void printLateTable(std::ostream& out, const LateFigures& f) {
    // '(estimate)' is added only when there are charges to estimate.
    out << "\nLate return" << (f.charged() && f.estimate ? " (estimate)" : "") << "\n";
    out << "  Filed: " << DayText(f.filed) << (f.filedIsToday ? " (no filing date entered: today)" : "")
        << (f.monthsLate > 0 ? ", due " + DayText(f.filingDue) : std::string(", on time")) << "\n";
    out << "  Paid: " << DayText(f.paid) << (f.paidIsFiled ? " (when filed)" : "") << "\n";
    out << "  Months late: " << f.monthsLate << "\n";
    // Without charges the amount lines are skipped, and the reason shown depends on whether a
    // balance is due.
    if (!f.charged()) {
        out << "  No penalty or interest" << (f.balanceDue > 0 ? "" : ": no balance due") << "\n";
        return;
    }
    out << "  Failure-to-file penalty: " << CentsText(f.filingPenalty) << "\n";
    out << "  Failure-to-pay penalty: " << CentsText(f.paymentPenalty) << "\n";
    out << "  Interest: " << CentsText(f.interest) << "\n";
    out << "  Total due: " << CentsText(f.totalDue) << "\n";
    if (f.estimate) {
        std::string quarters;
        for (const interest::Quarter q : f.missing) quarters += (quarters.empty() ? "" : ", ") + QuarterName(q);
        out << "  Estimate: no interest rate for " << quarters << " (enter it on the Late Return page)\n";
    }
}

void printTable(std::ostream& out, const TAnswer& store, const std::string& file, int passes) {
    std::vector<const SummarySection*> sections{&TaxComputationSection()};
    for (const auto& s : ScheduleTotalSections()) sections.push_back(&s);
    // A first pass measures the widest label, caption row and amount across all sections, so every
    // section shares the same columns.
    size_t labelW = 0, captionW = 0, valueW = 0;
    for (const auto* section : sections) {
        for (const auto& l : section->lines) {
            labelW = std::max(labelW, displayWidth(l.label));
            for (const auto& row : wrapCaption(l.caption)) captionW = std::max(captionW, displayWidth(row));
            valueW = std::max(valueW, displayWidth(SummaryAmount(store, l.at)));
        }
    }
    out << "Return: " << file << "\n";
    out << "Donor: " << SummaryDonorName(store) << "\n";
    out << "Number of donees: " << SummaryText(store, lines::Page1::TotalDonees) << "\n";
    out << "Calculation passes: " << passes << "\n";
    for (const auto* section : sections) {
        out << "\n" << section->title << "\n";
        for (const auto& l : section->lines) {
            const auto rows = wrapCaption(l.caption);
            // The label appears on the first row only, and the value only on the last; earlier
            // rows end right after their text.
            for (size_t r = 0; r < rows.size(); ++r) {
                const bool last = r + 1 == rows.size();
                out << "  ";
                pad(out, r == 0 ? l.label : "", labelW, true);
                out << "  ";
                if (!last) {
                    out << rows[r] << "\n";
                    continue;
                }
                pad(out, rows[r], captionW, false);
                out << "  ";
                pad(out, SummaryAmount(store, l.at), valueW, true);
                out << "\n";
            }
        }
    }
}

// FloatToGeneral writes plain digits, or "1.5E-6" style for extreme
// magnitudes; both are JSON numbers.
std::string jsonNumber(const std::optional<double>& v) {
    // A missing amount becomes JSON null, not 0.
    return v ? FloatToGeneral(*v) : "null";
}

void printLinesJson(std::ostream& out, const TAnswer& store, const SummarySection& section,
                    const char* indent) {
    out << "[";
    for (size_t i = 0; i < section.lines.size(); ++i) {
        const auto& l = section.lines[i];
        // The JSON 'text' is this raw answer in grouped form, and 'value' is the number
        // QuietAmount reads from it, or null.
        const std::string& text = SummaryText(store, l.at);
        out << (i ? "," : "") << "\n"
            << indent << "{\"line\": " << JsonString(l.label) << ", \"caption\": " << JsonString(l.caption)
            << ", \"answer\": " << JsonString(answerName(l))
            << ", \"text\": " << JsonString(GroupedAmount(text))
            << ", \"value\": " << jsonNumber(QuietAmount(text)) << "}";
    }
    // The closing bracket sits two spaces left of the items: an indent of "    " gives "  ]". The
    // indent must therefore be at least two characters.
    out << "\n" << std::string(std::string_view(indent).size() - 2, ' ') << "]";
}

void printJson(std::ostream& out, const TAnswer& store, const std::string& file, int passes,
               const LateFigures& late) {
    out << "{\n";
    out << "  \"file\": " << JsonString(file) << ",\n";
    out << "  \"passes\": " << passes << ",\n";
    out << "  \"donor\": " << JsonString(SummaryDonorName(store)) << ",\n";
    out << "  \"donees\": " << JsonString(SummaryText(store, lines::Page1::TotalDonees)) << ",\n";
    out << "  \"taxComputation\": ";
    printLinesJson(out, store, TaxComputationSection(), "    ");
    out << ",\n  \"schedules\": [";
    const auto& sections = ScheduleTotalSections();
    for (size_t i = 0; i < sections.size(); ++i) {
        out << (i ? "," : "") << "\n    {\"schedule\": " << JsonString(sections[i].title) << ", \"lines\": ";
        printLinesJson(out, store, sections[i], "        ");
        out << "}";
    }
    out << "\n  ],\n";
    // The late figures are written as numbers whether or not anything is charged; 'estimate' flags
    // figures that lack an interest rate.
    out << "  \"late\": {\"filed\": " << JsonString(DayText(late.filed)) << ", \"paid\": " << JsonString(DayText(late.paid))
        << ", \"monthsLate\": " << late.monthsLate << ", \"filingPenalty\": " << FloatToGeneral(late.filingPenalty)
        << ", \"paymentPenalty\": " << FloatToGeneral(late.paymentPenalty)
        << ", \"interest\": " << FloatToGeneral(late.interest) << ", \"totalDue\": " << FloatToGeneral(late.totalDue)
        << ", \"estimate\": " << (late.estimate ? "true" : "false") << "}\n}\n";
}

}  // namespace

int SummaryCommand(const Args& args) {
    std::vector<std::string> files;
    bool json = false;
    bool recover = false;
    LateDates dates;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string wrong;
        // ReadLateDate consumes the date argument itself by advancing i; a true return with an
        // empty wrong means the date was valid.
        if (ReadLateDate(args, i, dates, wrong)) {
            if (!wrong.empty()) {
                std::cerr << "tessel19-cli summary: " << wrong << "\n" << kSummaryUsage;
                return 2;
            }
        } else if (a == "--json") {
            json = true;
        } else if (a == "--recover") {
            recover = true;
        } else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "tessel19-cli: unknown option '" << a << "' for summary\n";
            return 2;
        } else {
            files.push_back(a);
        }
    }
    // Exactly one input file; summary writes nothing back to it.
    if (files.size() != 1) {
        std::cerr << kSummaryUsage;
        return 2;
    }
    TAnswer store;
    if (!ReadInput(files[0], store, recover)) return 1;
    // passes is the count SettleReturn reports, at most 5, and it is printed with the results.
    const int passes = SettleReturn(store, kSummaryMaxPasses);
    // The late figures are worked out from the settled store, after the passes above.
    const LateFigures late = ComputeLateReturn(store, dates);
    std::ostringstream out;
    if (json) {
        printJson(out, store, files[0], passes, late);
    } else {
        printTable(out, store, files[0], passes);
        printLateTable(out, late);
    }
    // The whole report is built in memory first and reaches stdout in one write.
    std::cout << out.str() << std::flush;
    return 0;
}

}  // namespace tessel::cli
