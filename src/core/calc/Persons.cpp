/*
 * Splits and reads donee texts, whose parts are separated by ';', '|' or line breaks. PersonKey
 * normalizes only the first part, so texts that differ after the name give one key. ReadTrustTerms
 * folds the whole text, splits it with DoneeParts and walks each part's DoneeWords, so a negation
 * word only affects terms in its own part.
 */
#include "calc/Persons.h"

#include <algorithm>
#include <initializer_list>

#include "answers/CaseFold.h"
#include "answers/Misc.h"

namespace tessel {

namespace {

std::string trimmed(std::string_view text) {
    return TrimTrailing(TrimLeading(text));
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool isNegation(const std::string& w) {
    return w == "no" || w == "not" || w == "without" || w == "nor" || w == "never" || w == "non" || w == "none" ||
           w == "neither" || w == "cannot" || w == "lacks" || w == "lacking";
}

}  // namespace

bool IsDoneePartBreak(char c) {
    return c == ';' || c == '|' || c == '\n' || c == '\r';
}

std::string CollapseBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // A blank sets gap only once something has been written, and the single blank is emitted only
    // before the next non-blank character. Leading and trailing runs therefore vanish: "  a \t b "
    // gives "a b".
    bool gap = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            gap = !out.empty();
            continue;
        }
        if (gap) out.push_back(' ');
        gap = false;
        out.push_back(c);
    }
    return out;
}

std::string NormalizedText(std::string_view text) {
    return CollapseBlanks(FoldCase(text));
}

// Only the text before the first break is normalized: "A  B; daughter" and "a b|son" both give "a
// b".
std::string PersonKey(std::string_view donee) {
    size_t end = 0;
    while (end < donee.size() && !IsDoneePartBreak(donee[end])) ++end;
    return NormalizedText(donee.substr(0, end));
}

std::string PersonName(std::string_view key) {
    const std::string k = NormalizedText(key);
    const size_t comma = k.find(',');
    if (comma == std::string::npos) return k;
    std::string name = trimmed(std::string_view(k).substr(0, comma));
    // Only the segment between the first and second comma is tested as a suffix, with trailing
    // periods dropped. "x, jr., y" gives "x, jr", while "x, y, jr." gives "x" because "y" is the
    // segment tested.
    const size_t next = k.find(',', comma + 1);
    std::string after = trimmed(
        std::string_view(k).substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
    while (!after.empty() && after.back() == '.') after.pop_back();
    if (after == "jr" || after == "sr" || after == "ii" || after == "iii" || after == "iv") name += ", " + after;
    return name;
}

std::vector<std::string> DoneeWords(std::string_view folded, bool numbers) {
    std::vector<std::string> out;
    std::string word;
    for (const char c : folded) {
        // Bytes at or above 0x80 count as letters, so multibyte characters stay inside a word.
        // Every other byte, apostrophes and parentheses included, ends the current word.
        if ((c >= 'a' && c <= 'z') || (numbers && c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80) {
            word.push_back(c);
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

std::vector<std::string_view> DoneeParts(std::string_view donee) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // Running i up to size() treats the end as one more break, so the last part is emitted. The
    // first part is kept even when blank, so the result is never empty and index 0 is the person:
    // ";x;;" gives "" and "x".
    for (size_t i = 0; i <= donee.size(); ++i) {
        if (i < donee.size() && !IsDoneePartBreak(donee[i])) continue;
        const std::string_view part = donee.substr(start, i - start);
        if (out.empty() || !isBlank(part)) out.push_back(part);
        start = i + 1;
    }
    return out;
}

TrustTerms ReadTrustTerms(std::string_view donee) {
    std::string folded = FoldCase(donee);
    // "can't withdraw" as "can not withdraw".
    for (const std::string_view contraction : {"n't", "n\xE2\x80\x99t"})
        for (size_t at = folded.find(contraction); at != std::string::npos; at = folded.find(contraction, at))
            folded.replace(at, contraction.size(), " not");
    TrustTerms terms;
    // Clause by clause: a denial reaches no further than its part of the text.
    for (const std::string_view part : DoneeParts(folded)) {
        const std::vector<std::string> ws = DoneeWords(part, true);
        for (size_t i = 0; i < ws.size(); ++i) {
            const std::string& w = ws[i];
            const auto followedBy = [&](std::initializer_list<std::string_view> any) {
                return i + 1 < ws.size() && std::find(any.begin(), any.end(), ws[i + 1]) != any.end();
            };
            // A trust mention is recorded even after a negation word; only the interest and
            // nontaxable terms are tested for denial.
            if (w == "trust" || w == "trusts") terms.trust = true;
            const bool interest = w.rfind("withdraw", 0) == 0 || w == "crummey" || w == "qtip" ||
                                  (w == "present" && followedBy({"interest", "interests"})) ||
                                  (w == "2503" && followedBy({"c"})) || (w == "income" && followedBy({"payable"}));
            const bool nontaxable = w == "2642" && followedBy({"c"});
            if (!interest && !nontaxable) continue;
            bool denied = false;
            // A negation up to three words back denies the term. In "not subject to withdrawal",
            // "not" is three words back and denies it; a fourth word back would not.
            for (size_t back = 1; back <= 3 && back <= i; ++back) denied = denied || isNegation(ws[i - back]);
            if (denied) continue;
            // Flags only turn on, so one undenied mention in any part sets them even if another
            // part denies the same term.
            terms.presentInterest = terms.presentInterest || interest;
            terms.nontaxable = terms.nontaxable || nontaxable;
        }
    }
    return terms;
}

}  // namespace tessel
