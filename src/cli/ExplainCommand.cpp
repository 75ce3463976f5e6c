// tessel19-cli explain: why computed lines have their figures. The return is
// read and settled as the window settles it; each line named is explained
// with its rule, its inputs and their values, and the reasons where the figure
// is not the rule's plain result, following inputs as deep as asked.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "TerminalSafe.h"
#include "answers/Answers.h"
#include "calc/Calc.h"
#include "explain/Explain.h"
#include "returns/Settle.h"

namespace tessel::cli {

namespace {

std::string usageText() {
    std::string out =
        "usage: tessel19-cli explain FILE.rf9 LINE... [--depth N] [--json] [--recover]\n"
        "  LINE       a computed line, named as one of:\n";
    for (const LineNameHelp& n : LineArgumentNames())
        out += "               " + std::string(n.pattern) + "\n                 " + n.meaning + "\n";
    out +=
        "  --depth N  follow the inputs that are computed lines N levels deep (default 1: the inputs only)\n"
        "  --json     a JSON list with one object per LINE\n"
        "  --recover  go on with what could be read of a damaged return\n"
        "Exit status: 0 done, 1 the return cannot be read or a LINE is not a computed line, 2 usage.\n";
    return out;
}

int usageError(const std::string& message) {
    return UsageError("explain", usageText(), message);
}

std::string reasonText(const Explanation& e) {
    std::string out;
    for (const ExplainReason& r : e.reasons) out += (out.empty() ? "" : " ") + r.text;
    return out;
}

std::string shown(const std::string& value) {
    return value.empty() ? "(empty)" : value;
}

void text(std::ostream& out, const TAnswer& store, const Explanation& e, int depth, int indent) {
    const std::string pad(static_cast<size_t>(indent) * 4, ' ');
    out << pad << AddressText(e.at) << "  " << e.name << "\n";
    out << pad << "  value:  " << shown(ShownText(e.at, e.value)) << "\n";
    out << pad << "  rule:   " << e.rule << "\n";
    if (!e.inputs.empty()) {
        out << pad << "  inputs:\n";
        for (size_t i = 0; i < ShownInputCount(e); ++i) {
            const ExplainInput& in = e.inputs[i];
            out << pad << "    " << AddressText(in.at) << "  " << in.name << ": " << shown(ShownText(in.at, in.text))
                << "\n";
            if (depth > 1)
                if (const auto deeper = ExplainLine(store, in.at)) text(out, store, *deeper, depth - 1, indent + 2);
        }
        if (const auto [more, sum] = RowsBeyond(e); more > 0) {
            if (e.form == RuleForm::CountDistinct)
                out << pad << "    ... and " << more << " more donees\n";
            else
                out << pad << "    ... and " << more << " more rows, adding up to " << WholeAmountText(sum) << "\n";
        }
    }
    out << pad << "  result: " << shown(ShownText(e.at, e.result)) << "\n";
    for (const ExplainReason& r : e.reasons) out << pad << "  why:    " << r.text << "\n";
}

std::string json(const TAnswer& store, const Explanation& e, int depth, const std::string& pad) {
    std::string out = "{\"line\": " + JsonString(AddressText(e.at)) + ", \"name\": " + JsonString(std::string(e.name)) +
                      ", \"value\": " + JsonString(e.value) + ", \"rule\": " + JsonString(e.rule) + ", \"inputs\": [";
    for (size_t i = 0; i < e.inputs.size(); ++i) {
        const ExplainInput& in = e.inputs[i];
        out += (i == 0 ? "\n" : ",\n") + pad + "    {\"line\": " + JsonString(AddressText(in.at)) +
               ", \"name\": " + JsonString(std::string(in.name)) + ", \"value\": " + JsonString(in.text);
        if (depth > 1)
            if (const auto deeper = ExplainLine(store, in.at))
                out += ", \"explanation\": " + json(store, *deeper, depth - 1, pad + "    ");
        out += "}";
    }
    out += e.inputs.empty() ? "]" : "\n" + pad + "  ]";
    const std::string why = reasonText(e);
    out += ", \"result\": " + JsonString(e.result) + ", \"reason\": " + (why.empty() ? "null" : JsonString(why)) + "}";
    return out;
}

}  // namespace

int ExplainCommand(const Args& args) {
    std::vector<std::string> words;
    bool asJson = false;
    bool recover = false;
    int depth = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            asJson = true;
        } else if (a == "--recover") {
            recover = true;
        } else if (a == "--depth") {
            if (i + 1 >= args.size()) return usageError("--depth needs a number");
            const std::string& n = args[++i];
            if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1)
                return usageError("--depth needs a number from 1 to 99, not '" + n + "'");
            depth = std::stoi(n);
        } else if (a.size() > 1 && a[0] == '-') {
            return usageError("unknown option '" + a + "'");
        } else {
            words.push_back(a);
        }
    }
    if (words.size() < 2) return usageError("a client file and at least one LINE are needed");
    std::vector<LineAddress> wanted;
    for (size_t i = 1; i < words.size(); ++i) {
        LineAddress at;
        if (!ParseLineName(words[i], at)) return usageError("'" + words[i] + "' names no line of the return");
        wanted.push_back(at);
    }
    TAnswer store;
    if (!ReadInput(words[0], store, recover)) return 1;
    SettleReturn(store);

    int status = 0;
    std::ostringstream out;
    std::vector<std::string> objects;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const std::optional<Explanation> e = ExplainLine(store, wanted[i]);
        if (!e) {
            std::cerr << "tessel19-cli explain: " << words[i + 1] << " (" << AddressText(wanted[i]) << ", "
                      << LineName(wanted[i]) << ") is entered by the preparer, not computed";
            // Page 1's store lines are not the form's line numbers of the tax computation.
            if (wanted[i].page == 1 && wanted[i].copy == 0 && wanted[i].line >= 1 && wanted[i].line <= 20)
                std::cerr << "; for line " << wanted[i].line << " of the tax computation write page1:"
                          << wanted[i].line;
            std::cerr << "\n";
            status = 1;
            continue;
        }
        if (asJson) {
            objects.push_back(json(store, *e, depth, "  "));
        } else {
            if (i > 0) out << "\n";
            text(out, store, *e, depth, 0);
        }
    }
    if (asJson) {
        out << "[";
        for (size_t i = 0; i < objects.size(); ++i) out << (i == 0 ? "\n  " : ",\n  ") << objects[i];
        out << (objects.empty() ? "]\n" : "\n]\n");
    }
    // The explanation quotes entries: their control characters are shown, not sent.
    std::cout << (asJson ? out.str() : TerminalSafe(out.str())) << std::flush;
    return status;
}

}  // namespace tessel::cli
