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
#include "calc/Calc.h"
#include "calc/TaxYear.h"
#include "returns/Settle.h"
#include "files/ClientFile.h"
#include "returns/Spouse.h"

namespace tessel::cli {

namespace {

constexpr int kSummaryMaxPasses = 5;

std::optional<int> parseCount(const std::string& text) {
    int32_t n = 0;
    if (!TryParseInt(text, n) || n < 0) return std::nullopt;
    return n;
}

}  // namespace

int UsageError(const std::string& command, const std::string& usage, const std::string& message) {
    std::cerr << "tessel19-cli " << command << ": " << message << "\n" << usage;
    return 2;
}

bool ReadInput(const std::string& path, TAnswer& store, bool recover) {
    try {
        if (ReadClientFileAt(path, store, path)) return true;
    } catch (const FileError& e) {
        std::cerr << "tessel19-cli: " << e.what() << std::endl;
        return false;
    }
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
    int passes = 1;
    bool recover = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--recover") {
            recover = true;
        } else if (args[i] == "--passes") {
            const auto n = i + 1 < args.size() ? parseCount(args[i + 1]) : std::nullopt;
            if (!n) {
                std::cerr << "tessel19-cli: --passes needs a whole number of passes (0 or more)\n";
                return 2;
            }
            passes = *n;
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
    for (int pass = 0; pass < passes; ++pass) store.Calculate();
    try {
        SaveClientFileAtomically(files[1], store);
    } catch (const FileError& e) {
        std::cerr << "tessel19-cli: " << e.what() << std::endl;
        return 1;
    }
    return 0;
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
        spouse = MakeSpouseReturn(store);
    } catch (const SpouseReturnRefused& e) {
        std::cerr << "tessel19-cli: no spouse's return made from " << files[0] << ":\n";
        for (const std::string& m : e.missing()) std::cerr << "  " << m << "\n";
        return 1;
    }
    try {
        SaveClientFileAtomically(files[1], *spouse);
    } catch (const FileError& e) {
        std::cerr << "tessel19-cli: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}

namespace {

struct SummaryLine {
    std::string label;    // line number or short name
    std::string caption;  // the form's caption
    lines::At at;         // the answer shown
};

std::string textOf(const TAnswer& store, lines::At at) {
    return store.Text(at.page, 0, at.line);
}

struct SummarySection {
    std::string title;
    std::vector<SummaryLine> lines;
};

// The year's share of the specific exemption as the form writes it: a percentage and
// the decimal in parentheses.
std::string specificExemptionShare() {
    char share[16];
    std::snprintf(share, sizeof share, "%.2f", taxyear::kSpecificExemptionShare);
    return FloatToGeneral(taxyear::kSpecificExemptionShare * 100) + "% (" + share + ")";
}

const SummarySection& taxComputation() {
    using lines::Page1::Part2Line;
    static const SummarySection section{
        "Form 709, Part 2 - Tax Computation",
        {
            {"1", "Enter the amount from Schedule A, Part 4, line 11", Part2Line(1)},
            {"2", "Enter the amount from Schedule B, line 3", Part2Line(2)},
            {"3", "Total taxable gifts. Add lines 1 and 2", Part2Line(3)},
            {"4", "Tax computed on amount on line 3 (see Table for Computing Gift Tax in instructions)",
             Part2Line(4)},
            {"5", "Tax computed on amount on line 2 (see Table for Computing Gift Tax in instructions)",
             Part2Line(5)},
            {"6", "Balance. Subtract line 5 from line 4", Part2Line(6)},
            {"7",
             "Applicable credit amount. If donor has DSUE amount from predeceased spouse(s) or Restored "
             "Exclusion Amount, enter amount from Schedule C, line 5; otherwise, see instructions",
             Part2Line(7)},
            {"8",
             "Enter the applicable credit against tax allowable for all prior periods (from Sch. B, line 1, "
             "col. C)",
             Part2Line(8)},
            {"9", "Balance. Subtract line 8 from line 7. Do not enter less than zero", Part2Line(9)},
            {"10",
             "Enter " + specificExemptionShare() +
                 " of the amount allowed as a specific exemption for gifts made after September 8, 1976, and "
                 "before January 1, 1977 (see instructions)",
             Part2Line(10)},
            {"11", "Balance. Subtract line 10 from line 9. Do not enter less than zero", Part2Line(11)},
            {"12", "Applicable credit. Enter the smaller of line 6 or line 11", Part2Line(12)},
            {"13", "Credit for foreign gift taxes (see instructions)", Part2Line(13)},
            {"14", "Total credits. Add lines 12 and 13", Part2Line(14)},
            {"15", "Balance. Subtract line 14 from line 6. Do not enter less than zero", Part2Line(15)},
            {"16", "Generation-skipping transfer taxes (from Schedule D, Part 3, col. H, Total)",
             Part2Line(16)},
            {"17", "Total tax. Add lines 15 and 16", Part2Line(17)},
            {"18", "Gift and generation-skipping transfer taxes prepaid with extension of time to file",
             Part2Line(18)},
            {"19", "If line 18 is less than line 17, enter balance due (see instructions)", Part2Line(19)},
            {"20", "If line 18 is greater than line 17, enter amount to be refunded", Part2Line(20)},
        }};
    return section;
}

const std::vector<SummarySection>& scheduleTotals() {
    using namespace lines;
    static const std::vector<SummarySection> sections{
        {"Schedule A",
         {
             {"Part 1", "Total of Part 1 (column H)", Page2::PartTotal[1]},
             {"Part 2", "Total of Part 2 (column H)", Page2::PartTotal[2]},
             {"Part 3", "Total of Part 3 (column H)", Page2::PartTotal[3]},
             {"Part 4, 1", "Total value of gifts of donor", Page3::Part4Line1},
             {"Part 4, 2", "Total annual exclusions", Page3::Part4Line2},
             {"Part 4, 3", "Total included amount of gifts", Page3::Part4Line3},
             {"Part 4, 8", "Total deductions", Page3::Part4Line8},
             {"Part 4, 10", "Generation-skipping transfer taxes payable", Page3::Part4Line10},
             {"Part 4, 11", "Taxable gifts", Page3::Part4Line11},
         }},
        {"Schedule B",
         {
             {"1, col. C", "Applicable credit for prior periods", Page3::ScheduleBLine1C},
             {"1, col. D", "Specific exemption for prior periods", Page3::ScheduleBLine1D},
             {"1, col. E", "Taxable gifts for prior periods", Page3::ScheduleBLine1E},
             {"2", "Specific exemption over $" + WholeAmountText(taxyear::kSpecificExemptionThreshold),
              Page3::ScheduleBLine2},
             {"3", "Total taxable gifts for prior periods", Page3::ScheduleBLine3},
             {"Worksheet", "Credit allowable for all prior periods (worksheet)", Page19::TotalN},
         }},
        {"Schedule C",
         {
             {"1", "Donor's basic exclusion amount", Page4::ScheduleCLine1},
             {"2", "Total from column E, Parts 1 and 2", Page4::ScheduleCLine2},
             {"3", "Restored Exclusion Amount", Page4::ScheduleCLine3},
             {"4", "Add lines 1, 2, and 3", Page4::ScheduleCLine4},
             {"5", "Applicable credit on amount in line 4", Page4::ScheduleCLine5},
         }},
        {"Schedule D",
         {
             {"Part 2, 1", "Maximum allowable exemption", Page5::Part2Line1},
             {"Part 2, 3", "Exemption available for this return", Page5::Part2Line3},
             {"Part 2, 4", "Exemption claimed on this return", Page5::Part2Line4},
             {"Part 2, 7", "Add lines 4, 5, and 6", Page5::Part2Line7},
             {"Part 2, 8", "Exemption available for future transfers", Page5::Part2Line8},
             {"Part 3", "Total exemption claimed (column C)", Page5::Part3TotalC},
             {"Part 3", "Total generation-skipping transfer tax (column H)", Page5::Part3TotalH},
         }},
    };
    return sections;
}

// The value of a line without any report: the summary only shows what the
// return holds.
std::optional<double> quietValue(const std::string& text) {
    if (text.empty()) return 0.0;
    double v = 0;
    if (!TryParseReal(RemoveCommasAndSigns(text), v)) return std::nullopt;
    return v;
}

std::string shownAmount(const TAnswer& store, lines::At at) {
    return GroupedAmount(textOf(store, at));
}

std::string donorName(const TAnswer& store) {
    return textOf(store, lines::Page1::DonorFirstName) + " " + textOf(store, lines::Page1::DonorLastName);
}

std::string answerName(const SummaryLine& l) {
    return AddressText(AddressOf(l.at));
}

// UTF-8 aware width, for aligning captions that are not all ASCII.
size_t displayWidth(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void pad(std::ostream& out, const std::string& s, size_t width, bool right) {
    const size_t w = displayWidth(s);
    const std::string fill(w < width ? width - w : 0, ' ');
    if (right)
        out << fill << s;
    else
        out << s << fill;
}

// Long captions are wrapped at word boundaries; the value stands on the
// caption's last line, so every value is in the same column.
constexpr size_t kCaptionWidth = 64;

std::vector<std::string> wrapCaption(const std::string& caption) {
    std::vector<std::string> rows;
    std::istringstream words(caption);
    std::string row;
    for (std::string word; words >> word;) {
        if (!row.empty() && displayWidth(row) + 1 + displayWidth(word) > kCaptionWidth) {
            rows.push_back(row);
            row.clear();
        }
        row += (row.empty() ? "" : " ") + word;
    }
    rows.push_back(row);
    return rows;
}

void printTable(std::ostream& out, const TAnswer& store, const std::string& file, int passes) {
    std::vector<const SummarySection*> sections{&taxComputation()};
    for (const auto& s : scheduleTotals()) sections.push_back(&s);
    size_t labelW = 0, captionW = 0, valueW = 0;
    for (const auto* section : sections) {
        for (const auto& l : section->lines) {
            labelW = std::max(labelW, displayWidth(l.label));
            for (const auto& row : wrapCaption(l.caption)) captionW = std::max(captionW, displayWidth(row));
            valueW = std::max(valueW, displayWidth(shownAmount(store, l.at)));
        }
    }
    out << "Return: " << file << "\n";
    out << "Donor: " << donorName(store) << "\n";
    out << "Number of donees: " << textOf(store, lines::Page1::TotalDonees) << "\n";
    out << "Calculation passes: " << passes << "\n";
    for (const auto* section : sections) {
        out << "\n" << section->title << "\n";
        for (const auto& l : section->lines) {
            const auto rows = wrapCaption(l.caption);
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
                pad(out, shownAmount(store, l.at), valueW, true);
                out << "\n";
            }
        }
    }
}

// FloatToGeneral writes plain digits, or "1.5E-6" style for extreme
// magnitudes; both are JSON numbers.
std::string jsonNumber(const std::optional<double>& v) {
    return v ? FloatToGeneral(*v) : "null";
}

void printLinesJson(std::ostream& out, const TAnswer& store, const SummarySection& section,
                    const char* indent) {
    out << "[";
    for (size_t i = 0; i < section.lines.size(); ++i) {
        const auto& l = section.lines[i];
        const std::string& text = textOf(store, l.at);
        out << (i ? "," : "") << "\n"
            << indent << "{\"line\": " << JsonString(l.label) << ", \"caption\": " << JsonString(l.caption)
            << ", \"answer\": " << JsonString(answerName(l)) << ", \"text\": " << JsonString(GroupedAmount(text))
            << ", \"value\": " << jsonNumber(quietValue(text)) << "}";
    }
    out << "\n" << std::string(std::string_view(indent).size() - 2, ' ') << "]";
}

void printJson(std::ostream& out, const TAnswer& store, const std::string& file, int passes) {
    out << "{\n";
    out << "  \"file\": " << JsonString(file) << ",\n";
    out << "  \"passes\": " << passes << ",\n";
    out << "  \"donor\": " << JsonString(donorName(store)) << ",\n";
    out << "  \"donees\": " << JsonString(textOf(store, lines::Page1::TotalDonees)) << ",\n";
    out << "  \"taxComputation\": ";
    printLinesJson(out, store, taxComputation(), "    ");
    out << ",\n  \"schedules\": [";
    const auto& sections = scheduleTotals();
    for (size_t i = 0; i < sections.size(); ++i) {
        out << (i ? "," : "") << "\n    {\"schedule\": " << JsonString(sections[i].title) << ", \"lines\": ";
        printLinesJson(out, store, sections[i], "        ");
        out << "}";
    }
    out << "\n  ]\n}\n";
}

}  // namespace

int SummaryCommand(const Args& args) {
    std::vector<std::string> files;
    bool json = false;
    bool recover = false;
    for (const auto& a : args) {
        if (a == "--json") {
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
    if (files.size() != 1) {
        std::cerr << "usage: tessel19-cli summary IN.rf9 [--json] [--recover]\n";
        return 2;
    }
    TAnswer store;
    if (!ReadInput(files[0], store, recover)) return 1;
    const int passes = SettleReturn(store, kSummaryMaxPasses);
    std::ostringstream out;
    if (json)
        printJson(out, store, files[0], passes);
    else
        printTable(out, store, files[0], passes);
    std::cout << out.str() << std::flush;
    return 0;
}

}  // namespace tessel::cli
