// tessel19-cli explain: why computed lines have their figures. The return is
// read and settled as the window settles it; each line named is explained
// with its rule, its inputs and their values, and the reasons where the figure
// is not the rule's plain result, following inputs as deep as asked.
#include <iostream>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Commands.h"
#include "TerminalSafe.h"
#include "answers/Answers.h"
#include "calc/Calc.h"
#include "calc/Settle.h"
#include "explain/Explain.h"

namespace tessel::cli {

namespace {

std::string usageText() {
    std::string out =
        "usage: tessel19-cli explain FILE.rf9 LINE... [--depth N] [--json] [--recover]\n"
        "  LINE       a computed line, named as one of:\n";
    for (const LineNameHelp& n : LineArgumentNames())
        out += "               " + std::string(n.pattern) + "\n                 " + n.meaning + "\n";
    out +=
        "  --depth N  follow the inputs that are computed lines N levels deep, 1 to 99 (default 1: the\n"
        "             inputs only); a line explained before in the output is named with (see above)\n"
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

// Writes explanations as they are made, following inputs that are computed
// lines as deep as asked. The lines reached form a graph, not a tree: many
// lines read the same totals. A line explained once in the output is named
// again with "(see above)" (in JSON "seeAbove": true) instead of being
// explained again, unless it was cut short by the depth and is reached now
// with more depth to go. So the output grows with the lines reached, not with
// the paths to them, and nothing is held but the path being written.
class ExplanationWriter {
public:
    ExplanationWriter(std::ostream& out, const TAnswer& store, int depth)
        : out_(out), explanations_(store), depth_(depth) {
        for (const LineAddress& at : ComputedLines()) computed_.insert(key(at));
    }

    std::optional<Explanation> line(const LineAddress& at) const { return explanations_.line(at); }
    void text(const Explanation& e) { textOf(e, depth_, 0); }
    void json(const Explanation& e) { jsonOf(e, depth_, "  "); }

private:
    struct Seen {
        int depth = 0;          // the depth it was explained with
        bool complete = false;  // nothing below it was cut short by the depth
    };

    static long key(const LineAddress& at) { return (static_cast<long>(at.page) * 1000 + at.copy) * 100000 + at.line; }

    bool computed(const LineAddress& at) const { return computed_.count(key(at)) != 0; }

    // What to do with an input: 0 nothing more (an entered line, or the depth
    // is used up), 1 "see above", 2 explain it. `complete` is cleared when
    // the input is cut short.
    int follow(const LineAddress& at, int depth, bool& complete) const {
        if (!computed(at)) return 0;
        if (depth <= 1) {
            complete = false;
            return 0;
        }
        const auto s = seen_.find(key(at));
        if (s == seen_.end() || (!s->second.complete && s->second.depth < depth - 1)) return 2;
        complete = complete && s->second.complete;
        return 1;
    }

    bool textOf(const Explanation& e, int depth, int indent) {
        seen_[key(e.at)] = {depth, false};  // a line that reaches itself sees it above
        bool complete = true;
        const std::string pad(static_cast<size_t>(indent) * 4, ' ');
        out_ << pad << AddressText(e.at) << "  " << e.name << "\n";
        out_ << pad << "  value:  " << shown(ShownText(e.at, e.value)) << "\n";
        out_ << pad << "  rule:   " << e.rule << "\n";
        if (!e.inputs.empty()) {
            out_ << pad << "  inputs:\n";
            for (size_t i = 0; i < ShownInputCount(e) && out_; ++i) {
                const ExplainInput& in = e.inputs[i];
                out_ << pad << "    " << AddressText(in.at) << "  " << in.name << ": " << shown(ShownText(in.at, in.text));
                const int next = follow(in.at, depth, complete);
                out_ << (next == 1 ? "  (see above)\n" : "\n");
                if (next == 2)
                    if (const auto deeper = explanations_.line(in.at))
                        complete = textOf(*deeper, depth - 1, indent + 2) && complete;
            }
            if (const auto [more, sum] = RowsBeyond(e); more > 0) {
                if (e.form == RuleForm::CountDistinct)
                    out_ << pad << "    ... and " << more << " more donees\n";
                else
                    out_ << pad << "    ... and " << more << " more rows, adding up to " << WholeAmountText(sum) << "\n";
            }
        }
        out_ << pad << "  result: " << shown(ShownText(e.at, e.result)) << "\n";
        for (const ExplainReason& r : e.reasons) out_ << pad << "  why:    " << r.text << "\n";
        seen_[key(e.at)] = {depth, complete};
        return complete;
    }

    bool jsonOf(const Explanation& e, int depth, const std::string& pad) {
        seen_[key(e.at)] = {depth, false};
        bool complete = true;
        out_ << "{\"line\": " << JsonString(AddressText(e.at)) << ", \"name\": " << JsonString(e.name)
             << ", \"value\": " << JsonString(e.value) << ", \"rule\": " << JsonString(e.rule) << ", \"inputs\": [";
        for (size_t i = 0; i < e.inputs.size() && out_; ++i) {
            const ExplainInput& in = e.inputs[i];
            out_ << (i == 0 ? "\n" : ",\n") << pad << "    {\"line\": " << JsonString(AddressText(in.at))
                 << ", \"name\": " << JsonString(in.name) << ", \"value\": " << JsonString(in.text);
            const int next = follow(in.at, depth, complete);
            if (next == 1) out_ << ", \"seeAbove\": true";
            if (next == 2)
                if (const auto deeper = explanations_.line(in.at)) {
                    out_ << ", \"explanation\": ";
                    complete = jsonOf(*deeper, depth - 1, pad + "    ") && complete;
                }
            out_ << "}";
        }
        out_ << (e.inputs.empty() ? "]" : "\n" + pad + "  ]");
        const std::string why = reasonText(e);
        out_ << ", \"result\": " << JsonString(e.result) << ", \"reason\": " << (why.empty() ? "null" : JsonString(why))
             << "}";
        seen_[key(e.at)] = {depth, complete};
        return complete;
    }

    std::ostream& out_;
    ReturnExplanations explanations_;
    const int depth_;
    std::unordered_map<long, Seen> seen_;
    std::unordered_set<long> computed_;
};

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
    // Written as it is made: nothing is collected first.
    ExplanationWriter writer(std::cout, store, depth);
    bool first = true;
    if (asJson) std::cout << "[";
    for (size_t i = 0; i < wanted.size() && std::cout; ++i) {
        const std::optional<Explanation> e = writer.line(wanted[i]);
        if (!e) {
            std::cout.flush();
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
            std::cout << (first ? "\n  " : ",\n  ");
            writer.json(*e);
        } else {
            if (i > 0) std::cout << "\n";
            writer.text(*e);
        }
        first = false;
    }
    if (asJson) std::cout << (first ? "]\n" : "\n]\n");
    std::cout << std::flush;
    return status;
}

}  // namespace tessel::cli
