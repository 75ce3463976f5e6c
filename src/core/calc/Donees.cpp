#include "calc/Donees.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "answers/CaseFold.h"
#include "answers/Dates.h"
#include "answers/Misc.h"
#include "calc/CalcSupport.h"
#include "calc/Persons.h"
#include "calc/TaxYear.h"
#include "errors/ErrorReport.h"

namespace tessel {

namespace {

using namespace donees;
using taxyear::kAnnualExclusion;
using taxyear::kNonCitizenSpouseExclusion;

// ----- Names of facts ------------------------------------------------------------

struct FactName {
    DoneeFactKind kind;
    const char* name;
};
// The names under which facts are stored in records. DoneeFactName and DoneeFactFromName scan this
// table in both directions. A stored record whose name is missing here fails ParseDoneeRecord, is
// skipped by readRecords, and is gone after the next writeRecords.
constexpr FactName kFactNames[] = {
    {DoneeFactKind::SamePerson, "same person"},
    {DoneeFactKind::Relationship, "relationship"},
    {DoneeFactKind::Spouse, "spouse"},
    {DoneeFactKind::Citizenship, "citizenship"},
    {DoneeFactKind::SkipPerson, "skip person"},
    {DoneeFactKind::Address, "address"},
    {DoneeFactKind::PresentInterest, "present interest"},
    {DoneeFactKind::Holders, "withdrawal powers"},
    {DoneeFactKind::Section2642c2, "2642(c)(2) terms"},
    {DoneeFactKind::MaritalQualifies, "marital deduction"},
    {DoneeFactKind::Plan529, "529 election"},
};

// ----- Text helpers ----------------------------------------------------------------

std::string trimmed(std::string_view text) {
    return TrimTrailing(TrimLeading(text));
}

// Lowers only ASCII A to Z and leaves other bytes as they are, so the result is as long as the
// input. Callers rely on that to use an index found in the lowered copy on the original text.
std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

// Compares whole words, not substrings: true when any word of `ws` equals any word of `any`.
bool hasWord(const std::vector<std::string>& ws, std::initializer_list<std::string_view> any) {
    for (const std::string& w : ws)
        for (const std::string_view a : any)
            if (w == a) return true;
    return false;
}

// A seal: a fingerprint of the text a fact was read from and of what was
// proposed from it (the pieces joined by "\x1f"), so that a confirmation
// lapses when either changes. Sixteen hexadecimal digits.
std::string sealOf(std::initializer_list<std::string_view> pieces) {
    // Each byte is xored into a 64-bit value and then multiplied, and the product wraps around.
    uint64_t h = 14695981039346656037ull;
    const auto add = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    bool first = true;
    for (const std::string_view piece : pieces) {
        // The separator keeps ("ab", "c") and ("a", "bc") from sealing alike.
        if (!first) add('\x1f');
        first = false;
        for (const unsigned char c : piece) add(c);
    }
    // Writes the 64-bit value as exactly sixteen hexadecimal digits, lowest digit last, with
    // leading zeros kept so seals compare as plain strings.
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = "0123456789abcdef"[h & 0xF];
    return out;
}

// The same writing goes into gift seal sources (giftFacts), Plan529Text and HoldersText. Changing
// it changes every gift seal and lapses the confirmations already stored.
std::string amountWords(double value) {
    return FormatNumber(value, 0, 0, true);
}

// An amount written in a text: digits with thousands separators or at least
// four digits ("15,000", "$15000"), so that "5-and-5" or "2642(c)(2)" is none.
std::optional<double> amountIn(std::string_view text, size_t* end = nullptr) {
    // Scans for the first acceptable run of digits, commas allowed only when a digit follows. A
    // run is skipped when it starts right after a digit, a '.' or a '(', which drops decimals and
    // "(2)". Example: "$15,000 each" gives 15000, because the run is "15000" and has a comma.
    // "2642(c)(2)" gives nothing, because the run is followed by '(' and the later "2" comes right
    // after '('. "$500" gives nothing: three digits and no comma.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') continue;
        if (i > 0 && ((text[i - 1] >= '0' && text[i - 1] <= '9') || text[i - 1] == '.' || text[i - 1] == '(')) continue;
        size_t j = i;
        std::string digits;
        bool comma = false;
        while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') ||
                                   (text[j] == ',' && j + 1 < text.size() && text[j + 1] >= '0' && text[j + 1] <= '9'))) {
            if (text[j] == ',') comma = true;
            else digits.push_back(text[j]);
            ++j;
        }
        // "(c)(2)" and section numbers: a number right before "(" is a section.
        if (j < text.size() && text[j] == '(') {
            i = j;
            continue;
        }
        // Accepts a run with a separator or at least four digits, and at most twelve digits.
        // Commas are dropped before std::stod. Cents after a '.' end the run, so "15,000.75" reads
        // as 15000.
        if ((comma || digits.size() >= 4) && digits.size() <= 12) {
            if (end) *end = j;
            return std::stod(digits);
        }
        i = j;
    }
    return std::nullopt;
}

// ----- The store's lines ------------------------------------------------------------

LineAddress poolAt(int i) {
    return {kPage, kFirstCopy + i / kLinesPerCopy, i % kLinesPerCopy};
}

// Escapes '%' first of all so that unescaped can undo it without ambiguity. Also escapes ';',
// which separates record fields, plus '|' and line breaks, so that one record stays one
// field-split line.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '%': out += "%25"; break;
            case ';': out += "%3B"; break;
            case '|': out += "%7C"; break;
            case '\n': out += "%0A"; break;
            case '\r': out += "%0D"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Decodes "%XX" only when two characters follow the '%' and strtol takes both as hex. Any other
// '%' is copied as it stands.
std::string unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string hex(text.substr(i + 1, 2));
            char* stop = nullptr;
            const long v = std::strtol(hex.c_str(), &stop, 16);
            if (stop == hex.c_str() + 2) {
                out.push_back(static_cast<char>(v));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Splits on ';' and unescapes each field. Always returns at least one field, with an empty line
// giving one empty field, so readRecords can read f[0] without a check.
std::vector<std::string> fieldsOf(std::string_view line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == ';') {
            out.push_back(unescaped(line.substr(start, i - start)));
            start = i + 1;
        }
    return out;
}

// The pool as memory holds it. writeRecords rewrites it whole, so a record dropped from these
// vectors is gone from the store after the next write.
struct Records {
    bool started = false;
    std::vector<DoneeConfirmation> facts;
    // Held as (from, into) but written "join;into;from". readRecords swaps the fields back.
    std::vector<std::pair<std::string, std::string>> joins;  // from, into
    std::vector<std::string> splits;                         // normalized donee texts
    int used = 0;  // pool lines holding something, the mark included
};

// Without the mark at pool index 0 it returns empty records with started false. Blank lines are
// skipped. Unknown tags, joins and splits with the wrong field count, and fact lines
// ParseDoneeRecord rejects are all ignored.
Records readRecords(const TAnswer& s) {
    Records r;
    const LineAddress mark = poolAt(0);
    r.started = s.Text(mark.page, mark.copy, mark.line) == kMark;
    if (!r.started) return r;
    for (int i = 1; i < kPoolLines; ++i) {
        const LineAddress at = poolAt(i);
        const AnswerText text = s.Text(at.page, at.copy, at.line);
        if (text.empty()) continue;
        r.used = i + 1;
        const std::vector<std::string> f = fieldsOf(text);
        if (f[0] == "fact") {
            if (auto c = ParseDoneeRecord(text)) r.facts.push_back(std::move(*c));
        } else if (f[0] == "join" && f.size() == 3) {
            r.joins.emplace_back(f[2], f[1]);
        } else if (f[0] == "split" && f.size() == 2) {
            r.splits.push_back(f[1]);
        }
    }
    return r;
}

// Checks room before writing anything, so a DoneeRoomError leaves the store as it was. The order
// is the mark, then joins, splits and facts. Pool lines past the last record are blanked, and only
// the ones that hold text are written.
void writeRecords(TAnswer& s, const Records& r) {
    std::vector<std::string> out;
    out.reserve(r.facts.size() + r.joins.size() + r.splits.size());
    for (const auto& [from, into] : r.joins) out.push_back("join;" + escaped(into) + ";" + escaped(from));
    for (const std::string& text : r.splits) out.push_back("split;" + escaped(text));
    for (const DoneeConfirmation& c : r.facts) out.push_back(DoneeRecordText(c));
    if (static_cast<int>(out.size()) + 1 > kPoolLines) throw DoneeRoomError();
    const LineAddress mark = poolAt(0);
    s.SetText(mark.page, mark.copy, mark.line, kMark);
    int i = 1;
    for (std::string& line : out) {
        const LineAddress at = poolAt(i++);
        s.SetText(at.page, at.copy, at.line, std::move(line));
    }
    for (; i < kPoolLines; ++i) {
        const LineAddress at = poolAt(i);
        if (!s.Text(at.page, at.copy, at.line).empty()) s.SetText(at.page, at.copy, at.line, "");
    }
}

// ----- What the texts say -------------------------------------------------------------

// The spouse words of a relationship: "wife", "husband", "spouse" ("husband,
// not a U.S. citizen"), not "son's wife", "former husband", "ex-wife" or
// "late husband": only a few words may stand before the spouse word.
bool readsAsSpouse(std::string_view relationship) {
    // Only the first spouse word counts. Every word before it must be one of the listed fillers.
    // Examples: "my wife" reads as spouse, while "former husband" and "late husband" do not,
    // because "former" and "late" are not fillers. With no spouse word at all the answer is false.
    const std::vector<std::string> ws = DoneeWords(NormalizedText(relationship), false);
    for (size_t i = 0; i < ws.size(); ++i) {
        if (ws[i] != "wife" && ws[i] != "husband" && ws[i] != "spouse") continue;
        for (size_t j = 0; j < i; ++j)
            if (ws[j] != "the" && ws[j] != "my" && ws[j] != "donor" && ws[j] != "current" && ws[j] != "her" &&
                ws[j] != "his")
                return false;
        return true;
    }
    return false;
}

// The spouse's citizenship as a text says it; "" when it says nothing.
std::string citizenshipIn(std::string_view text) {
    // Periods become blanks and blank runs collapse, so "U.S." compares as "u s". The checks run
    // from the most specific down. "nonresident alien" must come before "resident alien", and "not
    // a us citizen" before "us citizen", since the latter of each pair is contained in the former.
    const std::string f = NormalizedText(text);
    const std::string plain = [&] {
        std::string out;
        for (const char c : f) out.push_back(c == '.' ? ' ' : c);
        return CollapseBlanks(out);
    }();
    if (contains(plain, "nonresident alien") || contains(plain, "non-resident alien") ||
        contains(plain, "nonresident non-citizen") || contains(plain, "nonresident noncitizen"))
        return "nonresident not a citizen";
    if (contains(plain, "resident alien") || contains(plain, "resident non-citizen") ||
        contains(plain, "resident noncitizen") || contains(plain, "green card"))
        return "resident not a citizen";
    if (contains(plain, "not a u s citizen") || contains(plain, "not a us citizen") ||
        contains(plain, "not a citizen") || contains(plain, "non-citizen") || contains(plain, "noncitizen") ||
        contains(plain, "non citizen") || contains(plain, "not a united states citizen"))
        return "not a citizen";
    if (contains(plain, "u s citizen") || contains(plain, "us citizen") || contains(plain, "united states citizen"))
        return "citizen";
    return {};
}

// Exactly the three non-citizen answers citizenshipIn gives. A confirmed value counts as
// non-citizen only when it equals one of them.
bool isNonCitizen(std::string_view value) {
    return value == "resident not a citizen" || value == "nonresident not a citizen" || value == "not a citizen";
}

// A grandchild or a later generation; a child's generation or the donor's.
int generationWords(const std::vector<std::string>& ws) {
    for (const std::string& w : ws)
        if (w.rfind("grand", 0) == 0 && w != "grandfather" && w != "grandmother" && w != "grandparent") return 2;
    if (hasWord(ws, {"great"})) return 2;
    if (hasWord(ws, {"son", "daughter", "child", "children", "stepson", "stepdaughter", "stepchild", "niece",
                     "nephew", "wife", "husband", "spouse", "brother", "sister", "sibling", "cousin", "friend"}))
        return 1;
    return 0;
}

// Holds only when one of the six entity words is present and "cash" is absent. "units" or "shares"
// alone do not pass the last test.
bool namesEntity(const std::vector<std::string>& ws) {
    return hasWord(ws, {"llc", "partnership", "lp", "flp", "llp", "membership", "units", "shares"}) &&
           !hasWord(ws, {"cash"}) && (hasWord(ws, {"llc", "partnership", "lp", "flp", "llp", "membership"}));
}

// Of a donee text as compared (NormalizedText).
bool names529(std::string_view f) {
    return contains(f, "529") || contains(f, "qualified tuition") || contains(f, "tuition program");
}

// ----- The gifts and persons -----------------------------------------------------------

struct Builder {
    const TAnswer& s;
    bool fromProposals;
    Records records;
    DoneeWorksheet w;
    // Person key to index in w.persons, filled by personOf.
    std::unordered_map<std::string, size_t> byKey;
    // Keyed by (subject, kind). The pointers aim into records.facts, which is not changed after
    // construction. When two records share a subject and kind, the later one wins.
    std::map<std::pair<std::string, int>, const DoneeConfirmation*> confirmations;

    Builder(const TAnswer& store, bool proposals) : s(store), fromProposals(proposals), records(readRecords(store)) {
        w.started = records.started;
        w.fromProposals = proposals;
        for (const DoneeConfirmation& c : records.facts)
            confirmations[{c.subject, static_cast<int>(c.kind)}] = &c;
    }

    // Starts from PersonKey. When the whole normalized text was split off, that text becomes the
    // key, so the row stands as its own person. Joins are then followed from one key to the next.
    // Example: with joins x to y and y to z, key x becomes z. A self-join stops the walk, and a
    // cycle stops after 16 hops wherever it stands.
    std::string keyOf(std::string_view donee) const {
        std::string key = PersonKey(donee);
        if (!records.splits.empty()) {
            std::string whole = NormalizedText(donee);
            if (std::find(records.splits.begin(), records.splits.end(), whole) != records.splits.end())
                key = std::move(whole);
        }
        for (int depth = 0; depth < 16; ++depth) {
            bool moved = false;
            for (const auto& [from, into] : records.joins)
                if (from == key && into != key) {
                    key = into;
                    moved = true;
                    break;
                }
            if (!moved) break;
        }
        return key;
    }

    size_t personOf(const std::string& key, std::string_view shown) {
        // The first text seen for a key names the person. Later texts with the same key reuse the
        // index.
        const auto [it, added] = byKey.try_emplace(key, w.persons.size());
        if (added) {
            DoneePerson p;
            p.key = key;
            p.name = trimmed(shown);
            w.persons.push_back(std::move(p));
        }
        return it->second;
    }

    // Each gift's donee text as texts are compared (NormalizedText), by gift.
    std::vector<std::string> normalized;

    // Walks every row of every Schedule A list and skips rows missing the item number or the donee
    // text. rowTexts holds, for each person, one gift index per distinct compared text, so p.texts
    // gets each spelling once, in first-seen order.
    void collect() {
        // For each person, the gifts whose texts are those of the row.
        std::vector<std::vector<size_t>> rowTexts;
        for (const ScheduleAList& list : ScheduleALists())
            for (int row = 0; row < list.rows; ++row) {
                const AnswerText number = s.Text(list.page, list.copy, list.a(row));
                const AnswerText donee = s.Text(list.page, list.copy, list.b(row));
                if (number.empty() || donee.empty()) continue;
                DoneeGift g;
                g.list = list;
                g.row = row;
                g.item = {list.page, list.copy, list.a(row)};
                g.number = trimmed(number);
                g.donee = std::string(donee);
                g.where = ScheduleAItemName(list, row, s);
                g.date = DateKey(s.Text(list.page, list.copy, list.date(row)));
                g.value = calc::W(s, list.page, list.copy, list.value(row));
                g.net = calc::W(s, list.page, list.copy, list.net(row));
                g.split = calc::Marked(s, list.page, list.copy, list.split(row));
                g.terms = ReadTrustTerms(donee);
                g.trust = g.terms.trust;
                // Part 2 of Schedule A marks a direct skip, the only case exclusions gives a
                // nontaxable amount.
                g.directSkip = list.part == 2;
                const std::string key = keyOf(donee);
                g.person = personOf(key, DoneeParts(donee)[0]);
                // Taken after personOf, because adding a person can move w.persons and a reference
                // taken earlier would dangle.
                DoneePerson& p = w.persons[g.person];
                normalized.push_back(NormalizedText(donee));
                if (rowTexts.size() <= g.person) rowTexts.resize(g.person + 1);
                std::vector<size_t>& texts = rowTexts[g.person];
                const bool known = std::any_of(texts.begin(), texts.end(),
                                               [&](size_t i) { return normalized[i] == normalized.back(); });
                if (!known) {
                    // w.gifts.size() is the index this gift is about to take, which is also
                    // normalized.size() - 1, the entry the lambda above compares against.
                    texts.push_back(w.gifts.size());
                    p.texts.push_back(g.donee);
                }
                p.trust = p.trust || g.trust;
                p.gifts.push_back(w.gifts.size());
                w.gifts.push_back(std::move(g));
            }
    }

    // Settles a fact from its proposal and the confirmation kept for it.
    // `sealed` is what the confirmation is sealed with, when not the source.
    DoneeFact fact(const std::string& subject, DoneeFactKind kind, std::string proposal, std::string source,
                   std::string conservative, std::string note = {}, const std::string& sealed = {}) {
        DoneeFact f;
        f.kind = kind;
        f.proposal = std::move(proposal);
        f.source = std::move(source);
        f.note = std::move(note);
        f.seal = sealOf({sealed.empty() ? f.source : sealed, f.proposal});
        const auto it = confirmations.find({subject, static_cast<int>(kind)});
        if (it != confirmations.end()) {
            if (it->second->seal == f.seal) {
                f.state = FactState::Confirmed;
                f.value = it->second->value;
                return f;
            }
            ++w.lapsed;
        }
        if (!f.proposal.empty()) {
            f.state = FactState::Proposed;
            f.value = fromProposals ? f.proposal : std::move(conservative);
        } else {
            f.value = std::move(conservative);
        }
        return f;
    }

    // The source shown for a person's facts: the distinct texts joined by " / " in first-seen
    // order.
    std::string allTexts(const DoneePerson& p) const {
        std::string out;
        for (const std::string& t : p.texts) out += (out.empty() ? "" : " / ") + t;
        return out;
    }
    // The texts as a person's confirmations are sealed with: in no order, so
    // that the same texts listed otherwise (the spouse's return lists the
    // gifts the other way round) keep what was confirmed.
    std::string sealedTexts(const DoneePerson& p) const {
        std::vector<std::string> texts = p.texts;
        std::sort(texts.begin(), texts.end());
        std::string out;
        for (const std::string& t : texts) out += (out.empty() ? "" : " / ") + t;
        return out;
    }

    void personFacts() {
        const std::string spouseLine = NormalizedText(s.Text(1, 0, lines::Page1::SpouseName.line));
        const std::string spouseName = PersonName(spouseLine);
        for (DoneePerson& p : w.persons) {
            if (p.holderOnly) continue;
            const std::string subject = PersonSubject(p);
            const std::string texts = allTexts(p);
            const std::string sealed = sealedTexts(p);
            // Asked only when a person gathered more than one distinct text. The proposal and the
            // fallback are both "yes".
            if (p.texts.size() > 1)
                p.facts.push_back(fact(subject, DoneeFactKind::SamePerson, "yes", texts, "yes",
                                       "The texts agree up to the first \";\".", sealed));
            if (p.trust) continue;
            // The relationship: the first text's part after the person.
            std::string relation;
            std::string relationSource;
            for (const std::string& t : p.texts) {
                const std::vector<std::string_view> parts = DoneeParts(t);
                if (parts.size() > 1) {
                    relation = trimmed(parts[1]);
                    relationSource = t;
                    break;
                }
            }
            // The relationship is the second part of the first text that has one. With none, the
            // proposal is empty and the fallback is "".
            p.facts.push_back(fact(subject, DoneeFactKind::Relationship, relation, texts, "", {}, sealed));
            const bool namedOnLine13 = !spouseName.empty() && PersonName(p.key) == spouseName;
            const bool reads = readsAsSpouse(relation);
            p.facts.push_back(fact(subject, DoneeFactKind::Spouse, namedOnLine13 || reads ? "yes" : "no",
                                   texts + "\x1f" + spouseLine, "no",
                                   namedOnLine13 ? "Page 1, line 13 names the spouse so." : "",
                                   sealed + "\x1f" + spouseLine));
            // Tests the proposal as well as the value, so a spouse who is only proposed still gets
            // a citizenship fact before the preparer confirms the spouse.
            if (p.facts.back().value == "yes" || p.facts.back().proposal == "yes") {
                std::string citizenship;
                for (const std::string& t : p.texts)
                    if (citizenship.empty()) citizenship = citizenshipIn(t);
                p.facts.push_back(fact(subject, DoneeFactKind::Citizenship, citizenship, texts, "citizen", {}, sealed));
            }
            const int generation = generationWords(DoneeWords(NormalizedText(relation), false));
            std::string skip = generation == 2 ? "yes" : generation == 1 ? "no" : "";
            p.facts.push_back(fact(subject, DoneeFactKind::SkipPerson, skip, texts, "", {}, sealed));
            // The address: the person part after its first comma.
            std::string address;
            // Example: a first part "Ann Lee, 12 Oak St" proposes the address "12 Oak St". No
            // comma proposes nothing.
            const std::string_view first = DoneeParts(p.texts.front())[0];
            const size_t comma = first.find(',');
            if (comma != std::string_view::npos) address = trimmed(first.substr(comma + 1));
            p.facts.push_back(fact(subject, DoneeFactKind::Address, address, texts, "", {}, sealed));
        }
    }

    // The holders a proposal names, each as a person of the worksheet: a name
    // alone matches the one person of that first name, a relationship the
    // one person of that relationship.
    std::string resolvedName(const std::string& name, std::string& note) const {
        const std::string folded = NormalizedText(name);
        for (const DoneePerson& p : w.persons)
            if (!p.trust && PersonName(p.key) == folded) return p.name.substr(0, p.name.find(','));
        std::vector<const DoneePerson*> matches;
        if (folded.find(' ') == std::string::npos) {
            for (const DoneePerson& p : w.persons) {
                if (p.trust || p.holderOnly) continue;
                const std::string pn = PersonName(p.key);
                const std::string firstName = pn.substr(0, pn.find(' '));
                const DoneeFact* rel = p.fact(DoneeFactKind::Relationship);
                const std::string relation = rel ? NormalizedText(rel->proposal) : std::string();
                if (firstName == folded || relation == folded) matches.push_back(&p);
            }
        }
        if (matches.size() == 1) {
            const std::string full = matches[0]->name.substr(0, matches[0]->name.find(','));
            note += (note.empty() ? "" : " ") + ("\"" + name + "\" is taken as " + full + ".");
            return full;
        }
        return name;
    }

    // The gift seal source holds the donee text, the written value, the date and the split mark,
    // so editing any of them lapses the gift's confirmations. Outright gifts get a PresentInterest
    // fact that always proposes "yes" with the fallback "no". Gifts in trust get Holders instead,
    // and a direct skip also gets Section2642c2.
    void giftFacts() {
        const bool box529 = calc::Marked(s, lines::Page2::Section529Box.page, 0, lines::Page2::Section529Box.line);
        for (size_t gi = 0; gi < w.gifts.size(); ++gi) {
            DoneeGift& g = w.gifts[gi];
            const std::string& f = normalized[gi];
            const std::string subject = GiftSubject(g);
            const std::string source = g.donee + "\x1f" + amountWords(g.value) + "\x1f" + std::to_string(g.date) +
                                       (g.split ? "\x1fsplit" : "");
            const TrustTerms& terms = g.terms;
            const std::vector<std::string> words = DoneeWords(f, true);
            if (!g.trust) {
                const bool entity = namesEntity(words);
                g.facts.push_back(fact(subject, DoneeFactKind::PresentInterest, "yes", source, "no",
                                       entity ? "An interest in an LLC or a partnership that the donee cannot "
                                                "sell or draw income from may not be a present interest."
                                              : ""));
            } else {
                HolderProposal hp = ProposeHolderList(g.donee);
                std::string note;
                std::string proposal;
                // Holders are chosen in order: a text that denies powers proposes "none", then
                // named holders with resolved names, then a spouse beneficiary holding the net
                // gift. Without any of these the proposal is empty and the fallback "none" stands.
                if (hp.none) {
                    proposal = "none";
                } else if (!hp.holders.empty()) {
                    for (HolderEntry& h : hp.holders) h.name = resolvedName(h.name, note);
                    proposal = HoldersText(hp.holders);
                } else if (const std::string spouse = spouseBeneficiary(g.donee, terms); !spouse.empty()) {
                    // The spouse's income for life in a marital (QTIP) trust is
                    // a present interest; the spouse's exclusion bounds it.
                    proposal = HoldersText({{spouse, std::max(0.0, g.net)}});
                    note = "The spouse\xE2\x80\x99s income interest is a present interest.";
                }
                // The note ProposeHolderList wrote goes first, then any notes from resolving names
                // or from the spouse case.
                if (!hp.note.empty()) note = hp.note + (note.empty() ? "" : " " + note);
                g.facts.push_back(fact(subject, DoneeFactKind::Holders, proposal, source, "none", note));
                if (g.directSkip)
                    g.facts.push_back(fact(subject, DoneeFactKind::Section2642c2, terms.nontaxable ? "yes" : "",
                                           source, "no"));
            }
            const DoneePerson& p = w.persons[g.person];
            // isSpouse reads the settled value, so MaritalQualifies is asked only for a spouse who
            // is confirmed or taken from proposals. Terminable words propose "no". An outright
            // gift or a QTIP proposes "yes". Anything else proposes nothing, with the fallback
            // "no".
            if (p.isSpouse()) {
                std::string qualifies;
                if (contains(f, "life estate") || contains(f, "terminable") || contains(f, "term of years"))
                    qualifies = "no";
                else if (!g.trust || hasWord(words, {"qtip"}))
                    qualifies = "yes";
                g.facts.push_back(fact(subject, DoneeFactKind::MaritalQualifies, qualifies, source, "no"));
            }
            // Asked only when the page 2 box is marked and the text names a 529 plan. The proposal
            // is the election on the first amount in the donee text, and it stays empty when there
            // is no positive amount.
            if (box529 && names529(f)) {
                std::string proposal;
                if (const std::optional<double> whole = amountIn(g.donee); whole && *whole > 0) {
                    const Plan529Facts election = Plan529Election(*whole);
                    proposal = Plan529Text(election.contribution, election.elected);
                }
                g.facts.push_back(fact(subject, DoneeFactKind::Plan529, proposal, source, ""));
            }
        }
    }

    // The spouse of page 1, line 13 when a trust's text names the spouse as the
    // one who has its income (a QTIP or income trust); "" otherwise.
    // The text names the spouse as line 13 does, or as "for <name>, spouse"
    // (line 13 is filled only when the spouses split their gifts).
    std::string spouseBeneficiary(std::string_view donee, const TrustTerms& terms) const {
        if (!terms.presentInterest) return {};
        const std::string f = NormalizedText(donee);
        if (!contains(f, "qtip") && !contains(f, "income")) return {};
        const std::string spouse = trimmed(s.Text(1, 0, lines::Page1::SpouseName.line));
        if (!spouse.empty() && contains(f, NormalizedText(spouse))) return spouse;
        const std::string_view first = DoneeParts(donee)[0];
        const size_t at = asciiLower(first).find(" for ");
        if (at == std::string_view::npos) return {};
        std::string name = trimmed(first.substr(at + 5));
        const size_t comma = name.find(',');
        const std::string after = comma == std::string::npos ? std::string() : NormalizedText(name.substr(comma + 1));
        name = trimmed(std::string_view(name).substr(0, comma));
        if (name.empty()) return {};
        // "for Mary Doe, spouse" says so; "for Mary Doe" alone is the marital
        // trust's beneficiary, whom line 4 lists as the spouse.
        if (comma != std::string::npos && !readsAsSpouse(after)) return {};
        return name;
    }

    // The powers each gift in trust gives, the holders as persons.
    void powers() {
        for (size_t gi = 0; gi < w.gifts.size(); ++gi) {
            DoneeGift& g = w.gifts[gi];
            const DoneeFact* holders = g.fact(DoneeFactKind::Holders);
            if (!holders) continue;
            for (const HolderEntry& h : ReadHolders(holders->value)) {
                // A holder named as a text the preparer joined to another row
                // is that row's person.
                std::string key = keyOf(h.name);
                for (const auto& [from, into] : records.joins)
                    if (PersonName(from) == key) key = into;
                size_t index = w.persons.size();
                for (size_t i = 0; i < w.persons.size(); ++i)
                    if (!w.persons[i].trust && (w.persons[i].key == key || PersonName(w.persons[i].key) == key)) {
                        index = i;
                        break;
                    }
                if (index == w.persons.size()) {
                    index = personOf(key, h.name);
                    w.persons[index].holderOnly = true;
                }
                WithdrawalPower power;
                power.holder = index;
                power.amountKnown = h.amount.has_value();
                // A split gift's donor makes half of it: the power reaches the
                // donor's share in proportion.
                const double share = g.value > 0 ? std::clamp(g.net / g.value, 0.0, 1.0) : 1.0;
                power.power = power.amountKnown ? std::max(0.0, *h.amount) * share : 0;
                g.powers.push_back(power);
            }
        }
    }

    // Each gift and each of its powers becomes an event. They are stable-sorted by date, with
    // undated ones last, so on one date the gift comes before its powers in collection order. Each
    // event takes from the person's remaining exclusion. An event for a non-citizen spouse's gift
    // that does not qualify for the marital deduction is also bound by a regular-exclusion budget
    // kept apart.
    void exclusions() {
        struct Event {
            size_t gift;
            int power;  // -1 for the gift itself
        };
        std::vector<Event> events;
        for (size_t gi = 0; gi < w.gifts.size(); ++gi) {
            events.push_back({gi, -1});
            for (size_t k = 0; k < w.gifts[gi].powers.size(); ++k) events.push_back({gi, static_cast<int>(k)});
        }
        const auto when = [this](const Event& e) { return w.gifts[e.gift].date == 0 ? 99999999 : w.gifts[e.gift].date; };
        std::stable_sort(events.begin(), events.end(), [&](const Event& x, const Event& y) { return when(x) < when(y); });

        std::vector<double> rest(w.persons.size()), restOther(w.persons.size());
        for (size_t i = 0; i < w.persons.size(); ++i) {
            DoneePerson& p = w.persons[i];
            const DoneeFact* citizenship = p.fact(DoneeFactKind::Citizenship);
            const bool nonCitizenSpouse = p.isSpouse() && citizenship && isNonCitizen(citizenship->value);
            p.cap = AnnualExclusionOf(nonCitizenSpouse);
            rest[i] = p.cap;
            restOther[i] = kAnnualExclusion;
        }
        for (const Event& e : events) {
            DoneeGift& g = w.gifts[e.gift];
            const size_t who = e.power < 0 ? g.person : g.powers[static_cast<size_t>(e.power)].holder;
            DoneePerson& p = w.persons[who];
            ExclusionStep step;
            step.gift = e.gift;
            step.power = e.power >= 0;
            step.offered = e.power < 0 ? std::max(0.0, g.net) : g.powers[static_cast<size_t>(e.power)].power;
            double most = std::min(step.offered, rest[who]);
            if (e.power < 0) {
                const DoneeFact* present = g.fact(DoneeFactKind::PresentInterest);
                // A gift in trust takes nothing itself: its holders' power events take the
                // exclusion. An outright gift takes something only with PresentInterest settled as
                // "yes".
                if (g.trust) {
                    most = 0;
                    step.why = g.powers.empty() ? "a gift in trust without a confirmed holder of a withdrawal power"
                                                : "a gift in trust: its holders take the exclusion";
                } else if (!present || present->value != "yes") {
                    most = 0;
                    step.why = "no present interest confirmed";
                }
            } else if (!g.powers[static_cast<size_t>(e.power)].amountKnown) {
                step.why = "the amount of the power is not known";
            }
            const DoneeFact* qualifies = g.fact(DoneeFactKind::MaritalQualifies);
            const bool other = p.cap == kNonCitizenSpouseExclusion && !(qualifies && qualifies->value == "yes");
            if (other) most = std::min(most, restOther[who]);
            // Never more than is left of the gift itself.
            most = std::min(most, std::max(0.0, g.net - g.excluded));
            most = std::max(0.0, most);
            // "Used up" is given only when something was offered and no earlier reason applies.
            if (most <= 0 && step.why.empty() && step.offered > 0) step.why = "the exclusion is used up";
            step.taken = most;
            rest[who] -= most;
            if (other) restOther[who] -= most;
            g.excluded += most;
            if (e.power >= 0) g.powers[static_cast<size_t>(e.power)].taken = most;
            p.exclusion += most;
            p.steps.push_back(std::move(step));
        }
        for (DoneeGift& g : w.gifts) {
            w.line2 += g.excluded;
            if (!g.directSkip) continue;
            const DoneeFact* c2 = g.fact(DoneeFactKind::Section2642c2);
            g.nontaxable = !g.trust || (c2 && c2->value == "yes") ? std::min(g.excluded, std::max(0.0, g.net)) : 0;
        }
    }

    void count() {
        for (size_t i = 0; i < w.persons.size(); ++i) {
            DoneePerson& p = w.persons[i];
            if (p.holderOnly) {
                p.counted = p.exclusion > 0;
                p.countedWhy = p.counted ? "holds a withdrawal power that is claimed"
                                         : "holds a withdrawal power that takes no exclusion";
            } else if (p.trust) {
                bool claimed = false;
                for (const size_t gi : p.gifts)
                    for (const WithdrawalPower& pw : w.gifts[gi].powers) claimed = claimed || pw.taken > 0;
                p.counted = !claimed;
                p.countedWhy = claimed ? "a trust whose beneficiaries take its exclusions (they are counted instead)"
                                       : "a trust whose beneficiaries take no exclusion: the trust counts once";
            } else {
                p.counted = true;
                p.countedWhy = "received a gift";
            }
            if (p.counted) ++w.line10;
        }
    }

    // What a donee text says of withdrawal powers: the named holders with optional amounts, `none`
    // when the text denies powers, and a note for the preparer.
    struct HolderProposal {
        std::vector<HolderEntry> holders;
        bool none = false;
        std::string note;
    };
    static HolderProposal ProposeHolderList(std::string_view donee);
};

// Words that namesOf leaves alone rather than giving them the shared last name.
const char* const kRelationWords[] = {"son", "daughter", "child", "grandson", "granddaughter", "grandchild",
                                      "nephew", "niece", "brother", "sister"};

// Leading words namesOf drops, "beneficiary" and "beneficiaries" among them.
bool isArticle(const std::string& w) {
    return w == "the" || w == "a" || w == "an" || w == "his" || w == "her" || w == "their" || w == "its" ||
           w == "donor's" || w == "beneficiaries" || w == "beneficiary";
}

// Splits a list of names: "Ann Lee, Bo Lee and Cy Lee", "Ann and Bo Lee".
std::vector<std::string> namesOf(std::string_view list) {
    std::string text(list);
    for (const std::string_view sep : {" and ", " & ", " AND ", " And "})
        for (size_t at = text.find(sep); at != std::string::npos; at = text.find(sep, at)) text.replace(at, sep.size(), ",");
    std::vector<std::string> names;
    size_t start = 0;
    const auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    for (size_t i = 0; i <= text.size(); ++i)
        // A comma between digits is a thousands separator, not a break.
        if (i == text.size() || (text[i] == ',' && !(i > 0 && digit(i - 1) && digit(i + 1)))) {
            std::string name = trimmed(std::string_view(text).substr(start, i - start));
            // Leading articles go ("the son", "a daughter").
            for (;;) {
                const size_t sp = name.find(' ');
                if (sp == std::string::npos || !isArticle(asciiLower(name.substr(0, sp)))) break;
                name = trimmed(std::string_view(name).substr(sp + 1));
            }
            while (!name.empty() && (name.back() == '.' || name.back() == ':')) name.pop_back();
            if (!name.empty() && !isArticle(asciiLower(name))) names.push_back(name);
            start = i + 1;
        }
    // "Ann and Bo Lee": a first name alone takes the last name of the last.
    if (names.size() > 1) {
        // The last name, without an amount after it.
        const std::string last = trimmed(std::string_view(names.back()).substr(0, names.back().find_first_of("$0123456789")));
        const size_t sp = last.rfind(' ');
        if (sp != std::string::npos)
            for (std::string& n : names) {
                const std::string lower = asciiLower(n);
                const bool relation = std::find(std::begin(kRelationWords), std::end(kRelationWords), lower) !=
                                      std::end(kRelationWords);
                if (n.find(' ') == std::string::npos && !relation) n += last.substr(sp);
            }
    }
    return names;
}

// Tries each part of the donee text in turn and stops at the first that denies powers or names
// holders. Three readings apply in order: a denial, a "powers:" style list after a mention of
// withdrawal or Crummey, and a "<names> hold ... withdrawal" sentence.
Builder::HolderProposal Builder::ProposeHolderList(std::string_view donee) {
    HolderProposal out;
    for (const std::string_view rawPart : DoneeParts(donee)) {
        const std::string part = CollapseBlanks(rawPart);
        const std::string lower = asciiLower(part);
        const std::vector<std::string> ws = DoneeWords(lower, false);
        // "no withdrawal powers", "without Crummey powers".
        for (size_t i = 0; i < ws.size(); ++i)
            if ((ws[i] == "withdrawal" || ws[i] == "crummey" || ws[i] == "withdraw") && i > 0 &&
                (ws[i - 1] == "no" || ws[i - 1] == "without" || ws[i - 1] == "not" ||
                 (i > 1 && (ws[i - 2] == "no" || ws[i - 2] == "without"))))
                out.none = true;
        if (out.none) return out;
        // "Crummey powers: Ann Lee, Bo Lee" and "withdrawal power holders: ...".
        for (const std::string_view lead : {"powers:", "power:", "holders:", "holder:", "rights:"}) {
            const size_t at = lower.find(lead);
            if (at == std::string::npos) continue;
            const std::string before = lower.substr(0, at);
            if (!contains(before, "crummey") && !contains(before, "withdraw")) continue;
            std::string list = part.substr(at + lead.size());
            std::optional<double> each;
            size_t cut = std::string::npos;
            // The list ends at the earliest stop word, and the first amount after it becomes the
            // default for every holder. `list` is searched lowered, which keeps its length, so the
            // index cuts the original.
            for (const std::string_view stop : {" each ", " of ", " up to ", "("}) {
                const size_t s = asciiLower(list).find(stop);
                if (s != std::string::npos && s < cut) cut = s;
            }
            if (cut != std::string::npos) {
                each = amountIn(std::string_view(list).substr(cut));
                list = list.substr(0, cut);
            }
            // "Ann Lee, 30,000" and "Ann Lee 15,000, Bo Lee 10,000": an amount
            // after a name is that holder's; an amount alone is everyone's.
            std::vector<HolderEntry> named;
            for (std::string& n : namesOf(list)) {
                size_t digits = n.find_first_of("$0123456789");
                const std::optional<double> amount = digits == std::string::npos ? std::nullopt : amountIn(n.substr(digits));
                const std::string name = digits == std::string::npos ? n : trimmed(std::string_view(n).substr(0, digits));
                // An entry that is only an amount sets the default. A named entry keeps its own
                // amount, and otherwise takes the default below.
                if (name.empty()) {
                    if (amount) each = amount;
                    continue;
                }
                named.push_back({name, amount});
            }
            for (HolderEntry& h : named) {
                if (!h.amount) h.amount = each;
                out.holders.push_back(std::move(h));
            }
            if (!out.holders.empty()) return out;
        }
        // "Ann and Bo Lee each hold a withdrawal power of 15,000".
        for (const std::string_view verb : {" each hold ", " each holds ", " each have ", " each has ", " holds ",
                                            " hold ", " has ", " have "}) {
            const size_t at = lower.find(verb);
            if (at == std::string::npos) continue;
            const std::string after = lower.substr(at + verb.size());
            if (!contains(after.substr(0, 60), "withdraw") && !contains(after.substr(0, 60), "crummey")) continue;
            // The names stand after the last ":" or "," that ends a clause
            // before them ("trust for descendants, Ann and Bo Lee each hold").
            std::string names = part.substr(0, at);
            const size_t colon = names.rfind(':');
            if (colon != std::string::npos) names = names.substr(colon + 1);
            if (contains(asciiLower(names), "trust") && names.rfind(',') != std::string::npos)
                names = names.substr(names.rfind(',') + 1);
            // A "5-and-5" lapse or a "pro rata share" is no amount.
            const std::optional<double> amount = amountIn(part.substr(at + verb.size()));
            for (std::string& n : namesOf(names)) out.holders.push_back({n, amount});
            if (!out.holders.empty()) {
                if (!amount) out.note = "The text names no amount the holders may withdraw.";
                return out;
            }
        }
    }
    return out;
}

}  // namespace

// ----- Public --------------------------------------------------------------------------

const char* DoneeFactName(DoneeFactKind kind) {
    // Gives "" for a kind missing from kFactNames.
    for (const FactName& f : kFactNames)
        if (f.kind == kind) return f.name;
    return "";
}

bool DoneeFactFromName(std::string_view name, DoneeFactKind& kind) {
    for (const FactName& f : kFactNames)
        if (name == f.name) {
            kind = f.kind;
            return true;
        }
    return false;
}

const char* FactStateName(FactState state) {
    switch (state) {
        case FactState::Confirmed: return "confirmed";
        case FactState::Proposed: return "proposed";
        default: return "unknown";
    }
}

// Returns the first fact of the kind. The builder adds each kind at most once per gift.
const DoneeFact* DoneeGift::fact(DoneeFactKind kind) const {
    for (const DoneeFact& f : facts)
        if (f.kind == kind) return &f;
    return nullptr;
}

// Returns the first fact of the kind. personFacts adds each kind at most once per person.
const DoneeFact* DoneePerson::fact(DoneeFactKind kind) const {
    for (const DoneeFact& f : facts)
        if (f.kind == kind) return &f;
    return nullptr;
}

// Reads the settled value, so a spouse who is only proposed counts here only when the worksheet
// was built from proposals.
bool DoneePerson::isSpouse() const {
    const DoneeFact* f = fact(DoneeFactKind::Spouse);
    return f && f->value == "yes";
}

// Counts only Proposed facts. fact() sets that state only when a non-empty proposal has no
// confirmation with a matching seal.
int DoneeWorksheet::unconfirmed() const {
    int n = 0;
    for (const DoneePerson& p : persons)
        for (const DoneeFact& f : p.facts) n += f.state == FactState::Proposed;
    for (const DoneeGift& g : gifts)
        for (const DoneeFact& f : g.facts) n += f.state == FactState::Proposed;
    return n;
}

// Finds a gift by its Schedule A item address with a linear scan; null when no row there was
// collected.
const DoneeGift* DoneeWorksheet::giftAt(const LineAddress& item) const {
    for (const DoneeGift& g : gifts)
        if (g.item == item) return &g;
    return nullptr;
}

double AnnualExclusionOf(bool nonCitizenSpouse) {
    return nonCitizenSpouse ? kNonCitizenSpouseExclusion : kAnnualExclusion;
}

bool DoneeWorksheetStarted(const TAnswer& s) {
    const LineAddress mark = poolAt(0);
    return s.Text(mark.page, mark.copy, mark.line) == kMark;
}

// The quiet reporter spans the whole build. The steps must run in this order: gift facts use
// spouse facts, powers use Holders facts, exclusions use powers and citizenship, and count uses
// exclusions.
DoneeWorksheet MakeDoneeWorksheet(const TAnswer& s, bool fromProposals) {
    // The amounts are read as the calculation reads them; it reports what
    // does not parse, so this reading keeps quiet.
    const ScopedErrorReporter quiet([](const ErrorReport&) {});
    Builder b(s, fromProposals);
    b.collect();
    b.personFacts();
    b.giftFacts();
    b.powers();
    b.exclusions();
    b.count();
    return std::move(b.w);
}

// The key moves with joins and splits, so a person's confirmations stay under the old subject and
// no longer match after one.
std::string PersonSubject(const DoneePerson& person) {
    return "p:" + person.key;
}

namespace {
// CarryDoneeWorksheet reads this "g:page.copy.line" form back with sscanf, so the two must stay in
// step.
std::string giftSubjectAt(const LineAddress& item) {
    return "g:" + std::to_string(item.page) + "." + std::to_string(item.copy) + "." + std::to_string(item.line);
}
}  // namespace

std::string GiftSubject(const DoneeGift& gift) {
    return giftSubjectAt(gift.item);
}

// An empty value confirms the proposal. The fact's seal is kept, so the confirmation lapses when
// the source or the proposal changes.
DoneeConfirmation ConfirmationOf(const std::string& subject, const DoneeFact& fact, std::string value) {
    return {subject, fact.kind, fact.seal, value.empty() ? fact.proposal : std::move(value)};
}

// Five fields, each escaped, so a ';' inside a value cannot add a field. ParseDoneeRecord accepts
// exactly this shape.
std::string DoneeRecordText(const DoneeConfirmation& c) {
    return "fact;" + escaped(c.subject) + ";" + escaped(DoneeFactName(c.kind)) + ";" + escaped(c.seal) + ";" +
           escaped(c.value);
}

// Rejects a line with other than five fields, another tag, or a fact name not in kFactNames.
std::optional<DoneeConfirmation> ParseDoneeRecord(std::string_view text) {
    const std::vector<std::string> f = fieldsOf(text);
    if (f.size() != 5 || f[0] != "fact") return std::nullopt;
    DoneeConfirmation c;
    if (!DoneeFactFromName(f[2], c.kind)) return std::nullopt;
    c.subject = f[1];
    c.seal = f[3];
    c.value = f[4];
    return c;
}

DoneeRoomError::DoneeRoomError() : std::runtime_error("The donee worksheet has no room for more facts.") {}

// Writing empty records puts down the mark and blanks every other pool line. Gives false when the
// mark is already there.
bool StartDoneeWorksheet(TAnswer& s) {
    if (DoneeWorksheetStarted(s)) return false;
    writeRecords(s, Records{});
    return true;
}

// False on an unstarted pool even when a matching line is present. Otherwise it needs an equal
// record.
bool DoneeFactConfirmed(const TAnswer& s, const DoneeConfirmation& c) {
    const Records r = readRecords(s);
    return r.started && std::find(r.facts.begin(), r.facts.end(), c) != r.facts.end();
}

// Answering "no" to SamePerson stores no fact. It splits off every text of that person after the
// first, and the result says whether any split was new. Any other confirmation replaces the stored
// one for the same subject and kind, or is appended. Writing also sets the mark, so confirming
// starts the worksheet. It gives false only for an identical record on a started pool.
bool ConfirmDoneeFact(TAnswer& s, const DoneeConfirmation& c) {
    if (c.kind == DoneeFactKind::SamePerson && c.value == "no") {
        // The texts of the row are not one person: each after the first
        // becomes a row of its own, to be joined where two of them are.
        const DoneeWorksheet w = MakeDoneeWorksheet(s);
        for (const DoneePerson& p : w.persons) {
            if (PersonSubject(p) != c.subject) continue;
            bool any = false;
            for (size_t i = 1; i < p.texts.size(); ++i) any = SplitDonee(s, p.texts[i]) || any;
            return any;
        }
        return false;
    }
    Records r = readRecords(s);
    for (DoneeConfirmation& kept : r.facts)
        if (kept.subject == c.subject && kept.kind == c.kind) {
            if (kept == c && r.started) return false;
            kept = c;
            writeRecords(s, r);
            return true;
        }
    r.facts.push_back(c);
    writeRecords(s, r);
    return true;
}

// Removes the first record with this subject and kind. Gives false, writing nothing, when there is
// none.
bool UnconfirmDoneeFact(TAnswer& s, const std::string& subject, DoneeFactKind kind) {
    Records r = readRecords(s);
    const auto it = std::find_if(r.facts.begin(), r.facts.end(), [&](const DoneeConfirmation& c) {
        return c.subject == subject && c.kind == kind;
    });
    if (it == r.facts.end()) return false;
    r.facts.erase(it);
    writeRecords(s, r);
    return true;
}

// Rejects a self-join, an empty side, and an exact repeat. Any earlier join out of `from` is
// dropped, so each text leads to one target and keyOf's walk stays unambiguous.
bool JoinDonees(TAnswer& s, const std::string& into, const std::string& from) {
    if (into == from || into.empty() || from.empty()) return false;
    Records r = readRecords(s);
    for (const auto& [f, i] : r.joins)
        if (f == from && i == into) return false;
    // A text split off earlier and now joined again is simply not split.
    r.splits.erase(std::remove(r.splits.begin(), r.splits.end(), from), r.splits.end());
    r.joins.erase(std::remove_if(r.joins.begin(), r.joins.end(), [&](const auto& j) { return j.first == from; }),
                  r.joins.end());
    r.joins.emplace_back(from, into);
    writeRecords(s, r);
    return true;
}

// Stores the normalized text. A text already split gives false. A join out of that text is
// dropped, so the split row stays its own person.
bool SplitDonee(TAnswer& s, std::string_view doneeText) {
    const std::string whole = NormalizedText(doneeText);
    if (whole.empty()) return false;
    Records r = readRecords(s);
    if (std::find(r.splits.begin(), r.splits.end(), whole) != r.splits.end()) return false;
    r.splits.push_back(whole);
    // A join of the text's own row into another goes with it.
    r.joins.erase(std::remove_if(r.joins.begin(), r.joins.end(), [&](const auto& j) { return j.first == whole; }),
                  r.joins.end());
    writeRecords(s, r);
    return true;
}

// Blanks the mark as well, so the worksheet reads as not started and every confirmation, join and
// split is gone.
void ClearDoneeWorksheet(TAnswer& s) {
    for (int i = 0; i < kPoolLines; ++i) {
        const LineAddress at = poolAt(i);
        if (!s.Text(at.page, at.copy, at.line).empty()) s.SetText(at.page, at.copy, at.line, "");
    }
}

// Joins, splits and person facts go over as they are. Gift facts are re-addressed through movedTo
// and dropped when it gives nothing or the subject does not parse. The whole pool of `to` is
// rewritten and marked, even when `from` was not started, and DoneeRoomError can be thrown.
void CarryDoneeWorksheet(const TAnswer& from, TAnswer& to,
                         const std::function<std::optional<LineAddress>(const LineAddress&)>& movedTo) {
    const Records was = readRecords(from);
    Records r;
    r.joins = was.joins;
    r.splits = was.splits;
    for (const DoneeConfirmation& c : was.facts) {
        if (c.subject.rfind("g:", 0) != 0) {
            r.facts.push_back(c);
            continue;
        }
        LineAddress item;
        if (std::sscanf(c.subject.c_str(), "g:%d.%d.%d", &item.page, &item.copy, &item.line) != 3) continue;
        const std::optional<LineAddress> now = movedTo(item);
        if (!now) continue;
        DoneeConfirmation moved = c;
        moved.subject = giftSubjectAt(*now);
        r.facts.push_back(std::move(moved));
    }
    writeRecords(to, r);
}

namespace {
// The election spreads the amount elected over the year of the gift and the
// four after it.
constexpr int kRatableYears = 5;
}  // namespace

// Example: with contribution 60,000 and elected 50,000, fifth() is 10,000, excess() is 10,000 and
// listed() is 20,000.
double Plan529Facts::fifth() const {
    return elected / kRatableYears;
}

double Plan529Facts::excess() const {
    return std::max(0.0, contribution - elected);
}

double Plan529Facts::listed() const {
    return fifth() + excess();
}

// Elects the whole contribution, but never more than five annual exclusions.
Plan529Facts Plan529Election(double contribution) {
    return {contribution, std::min(contribution, kRatableYears * kAnnualExclusion), true};
}

// Needs both "contribution" and "elected"; otherwise it returns default facts. The contribution
// amount is read between the two words when "elected" comes after it. The elected amount is cut to
// the contribution and to five exclusions. As amountIn reads them, amounts under four digits
// without a separator are not found.
Plan529Facts ReadPlan529(std::string_view value) {
    Plan529Facts f;
    const std::string lower = asciiLower(value);
    const size_t c = lower.find("contribution");
    const size_t e = lower.find("elected");
    if (c == std::string::npos || e == std::string::npos) return f;
    const std::optional<double> contribution =
        amountIn(std::string_view(value).substr(c, e > c ? e - c : std::string::npos));
    const std::optional<double> elected = amountIn(std::string_view(value).substr(e));
    if (!contribution || !elected) return f;
    f.contribution = *contribution;
    f.elected = std::min({*elected, *contribution, kRatableYears * kAnnualExclusion});
    f.known = true;
    return f;
}

// Writes the form ReadPlan529 reads back.
std::string Plan529Text(double contribution, double elected) {
    return "contribution = " + amountWords(contribution) + "; elected = " + amountWords(elected);
}

// Reads "name = amount" entries separated by ';' and gives an empty list for "none". An entry
// without '=' or with nothing after it has no amount. Entries with an empty name are dropped.
std::vector<HolderEntry> ReadHolders(std::string_view value) {
    std::vector<HolderEntry> out;
    if (trimmed(value) == "none") return out;
    size_t start = 0;
    for (size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] != ';') continue;
        const std::string entry = trimmed(value.substr(start, i - start));
        start = i + 1;
        if (entry.empty()) continue;
        HolderEntry h;
        const size_t eq = entry.find('=');
        h.name = trimmed(std::string_view(entry).substr(0, eq));
        if (eq != std::string::npos) {
            const std::string amount = trimmed(std::string_view(entry).substr(eq + 1));
            if (!amount.empty()) h.amount = QuietAmount(amount);
        }
        if (!h.name.empty()) out.push_back(std::move(h));
    }
    return out;
}

// An empty list is written "none" and an unknown amount "?", the form ReadHolders splits again.
std::string HoldersText(const std::vector<HolderEntry>& holders) {
    if (holders.empty()) return "none";
    std::string out;
    for (const HolderEntry& h : holders)
        out += (out.empty() ? "" : "; ") + h.name + " = " + (h.amount ? amountWords(*h.amount) : std::string("?"));
    return out;
}

// Gives only the holders: the flag of a text denying powers and the note are dropped, so a denial
// and no match both give an empty list.
std::vector<HolderEntry> ProposeHolders(std::string_view donee) {
    return Builder::ProposeHolderList(donee).holders;
}

}  // namespace tessel
