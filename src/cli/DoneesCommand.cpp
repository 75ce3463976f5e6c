// tessel19-cli donees: the donee worksheet of a return — each person with the
// facts proposed or confirmed (and the text each was read from), the gifts in
// date order with the exclusion each took, and the figures the worksheet gives.
#include <iostream>
#include <sstream>

#include "Commands.h"
#include "answers/Answers.h"
#include "answers/Misc.h"
#include "calc/Donees.h"
#include "calc/Settle.h"

namespace tessel::cli {

namespace {

// Only the usage text; the process exit status comes back from UsageError (2, per Commands.h).
constexpr const char* kUsage = "usage: tessel19-cli donees FILE.rf9 [--json] [--recover]\n";

// Whole-amount text for the text output only; the JSON output writes the same figures as raw
// doubles.
std::string amount(double v) {
    return FormatNumber(v, 0, 0, true);
}

// Every 0x1F byte becomes a space before the text goes through BarsToLineBreaks, so a stored text
// prints as one readable line; used for person texts, gift donees and fact sources.
std::string oneLine(std::string_view text) {
    std::string out;
    for (const char c : text) out.push_back(c == '\x1f' ? ' ' : c);
    return BarsToLineBreaks(out);
}

// An empty value prints as "(unknown)". The proposal is added only when the fact is not yet
// confirmed and the proposal is non-empty and differs from the value: a proposed fact whose value
// is "Son" and proposal "Daughter" prints both, while a confirmed one prints only its value and
// state.
void printFact(std::ostream& out, const DoneeFact& f, const char* indent) {
    out << indent << DoneeFactName(f.kind) << ": " << (f.value.empty() ? "(unknown)" : f.value) << "  ["
        << FactStateName(f.state) << "]";
    if (f.state != FactState::Confirmed && !f.proposal.empty() && f.proposal != f.value)
        out << "  proposed: " << f.proposal;
    out << '\n';
    if (!f.note.empty()) out << indent << "  note: " << f.note << '\n';
}

// Prints the worksheet totals, then each person with their texts, facts, exclusion and the steps
// that took it, then a Gifts section for the gifts that carry facts of their own.
void printText(std::ostream& out, const DoneeWorksheet& w) {
    out << "Donee worksheet: " << (w.started ? "in use" : "not started (proposals only; the return counts as before)")
        << '\n';
    out << "Schedule A, Part 4, line 2 (before the cap at line 1): " << amount(w.line2) << '\n';
    out << "Page 1, line 10: " << w.line10 << '\n';
    out << "Facts to confirm: " << w.unconfirmed() << '\n';
    if (w.lapsed > 0) out << "Confirmations lapsed (their text changed): " << w.lapsed << '\n';
    for (const DoneePerson& p : w.persons) {
        out << '\n' << p.name << (p.trust ? "  (trust)" : p.holderOnly ? "  (holder of a withdrawal power)" : "")
            << '\n';
        for (const std::string& t : p.texts) out << "  text: " << oneLine(t) << '\n';
        for (const DoneeFact& f : p.facts) printFact(out, f, "  ");
        out << "  annual exclusion: " << amount(p.exclusion) << " of " << amount(p.cap)
            << (p.counted ? "; counted on line 10: " : "; not counted on line 10: ") << p.countedWhy << '\n';
        for (const ExclusionStep& st : p.steps) {
            // Each step names its gift by index into w.gifts, so the index must lie within that
            // list.
            const DoneeGift& g = w.gifts[st.gift];
            // The date is packed as YYYYMMDD and zero means none: 20230415 gives 2023041 % 100 = 4
            // for the month, 15 for the day and 2023 for the year, printed "4/15/2023".
            out << "  " << (g.date ? std::to_string(g.date / 100 % 100) + "/" + std::to_string(g.date % 100) + "/" +
                                         std::to_string(g.date / 10000)
                                   : std::string("(no date)"))
                << "  " << (st.power ? "power over " : "") << g.where << ": " << amount(st.offered) << ", excluded "
                << amount(st.taken) << (st.why.empty() ? "" : " (" + st.why + ")") << '\n';
        }
    }
    // The "Gifts" heading is printed once, before the first gift with facts, and not at all when
    // no gift has any.
    bool any = false;
    for (const DoneeGift& g : w.gifts) {
        if (g.facts.empty()) continue;
        if (!any) out << "\nGifts\n";
        any = true;
        out << g.where << ": " << oneLine(g.donee) << '\n';
        for (const DoneeFact& f : g.facts) printFact(out, f, "  ");
        if (g.directSkip) out << "  Schedule D, Part 1, column C: " << amount(g.nontaxable) << '\n';
    }
}

// The source goes through oneLine, but value, proposal and note are quoted as stored.
void printFactJson(std::ostream& out, const DoneeFact& f) {
    out << "{\"fact\": " << JsonString(DoneeFactName(f.kind)) << ", \"state\": " << JsonString(FactStateName(f.state))
        << ", \"value\": " << JsonString(f.value) << ", \"proposal\": " << JsonString(f.proposal)
        << ", \"source\": " << JsonString(oneLine(f.source)) << ", \"note\": " << JsonString(f.note) << "}";
}

// Writes the items between brackets, separated by ", ", with `each` writing one item to the same
// stream; an empty list gives "[]".
template <class List, class Each>
void jsonList(std::ostream& out, const List& list, Each&& each) {
    out << "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out << ", ";
        each(list[i]);
    }
    out << "]";
}

// Amounts and dates are written as plain numbers (dates in the packed YYYYMMDD form), so a JSON
// reader gets the figures unrounded, unlike the text output.
void printJson(std::ostream& out, const DoneeWorksheet& w, const std::string& file) {
    out << "{\n  \"file\": " << JsonString(file) << ",\n  \"started\": " << (w.started ? "true" : "false")
        << ",\n  \"line2\": " << w.line2 << ",\n  \"line10\": " << w.line10
        << ",\n  \"unconfirmed\": " << w.unconfirmed() << ",\n  \"lapsed\": " << w.lapsed << ",\n  \"persons\": [";
    for (size_t i = 0; i < w.persons.size(); ++i) {
        const DoneePerson& p = w.persons[i];
        out << (i ? "," : "") << "\n    {\"name\": " << JsonString(p.name) << ", \"key\": " << JsonString(p.key)
            << ", \"trust\": " << (p.trust ? "true" : "false")
            << ", \"holderOnly\": " << (p.holderOnly ? "true" : "false") << ", \"texts\": ";
        jsonList(out, p.texts, [&](const std::string& t) { out << JsonString(t); });
        out << ", \"facts\": ";
        jsonList(out, p.facts, [&](const DoneeFact& f) { printFactJson(out, f); });
        out << ", \"cap\": " << p.cap << ", \"exclusion\": " << p.exclusion
            << ", \"counted\": " << (p.counted ? "true" : "false") << ", \"gifts\": ";
        jsonList(out, p.steps, [&](const ExclusionStep& st) {
            const DoneeGift& g = w.gifts[st.gift];
            out << "{\"item\": " << JsonString(g.where) << ", \"date\": " << g.date
                << ", \"power\": " << (st.power ? "true" : "false") << ", \"offered\": " << st.offered
                << ", \"excluded\": " << st.taken << ", \"why\": " << JsonString(st.why) << "}";
        });
        out << "}";
    }
    out << "\n  ],\n  \"gifts\": [";
    for (size_t i = 0; i < w.gifts.size(); ++i) {
        const DoneeGift& g = w.gifts[i];
        out << (i ? "," : "") << "\n    {\"item\": " << JsonString(g.where) << ", \"donee\": " << JsonString(g.donee)
            << ", \"person\": " << JsonString(w.persons[g.person].name) << ", \"date\": " << g.date
            << ", \"net\": " << g.net << ", \"excluded\": " << g.excluded;
        // The nontaxable key appears only for gifts marked directSkip; readers must treat it as
        // optional.
        if (g.directSkip) out << ", \"nontaxable\": " << g.nontaxable;
        out << ", \"facts\": ";
        jsonList(out, g.facts, [&](const DoneeFact& f) { printFactJson(out, f); });
        out << "}";
    }
    out << "\n  ]\n}\n";
}

}  // namespace

// Any argument longer than one character that starts with '-' and is not a known option is a usage
// error; a lone "-" counts as a file name.
int DoneesCommand(const Args& args) {
    std::vector<std::string> files;
    bool json = false;
    bool recover = false;
    for (const std::string& a : args) {
        if (a == "--json")
            json = true;
        else if (a == "--recover")
            recover = true;
        else if (a.size() > 1 && a[0] == '-')
            return UsageError("donees", kUsage, "unknown option '" + a + "'");
        else
            files.push_back(a);
    }
    // Both no file and two or more files are refused with status 2.
    if (files.size() != 1) return UsageError("donees", kUsage, "one client file is needed");
    TAnswer store;
    // ReadInput says on standard error why the file failed, so this exits 1 without a message of
    // its own.
    if (!ReadInput(files[0], store, recover)) return 1;
    // The return is settled before the worksheet is made, so the figures match what a window would
    // show.
    SettleReturn(store);
    // A return that has not started the worksheet is shown as the review
    // works it out: from the proposals.
    const DoneeWorksheet w = MakeDoneeWorksheet(store, !DoneeWorksheetStarted(store));
    // Written to a string first and sent to standard output in one write.
    std::ostringstream out;
    if (json)
        printJson(out, w, files[0]);
    else
        printText(out, w);
    std::cout << out.str() << std::flush;
    return 0;
}

}  // namespace tessel::cli
