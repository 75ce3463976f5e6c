#include "calc/Persons.h"

#include "answers/Misc.h"
#include "calc/CaseFold.h"

namespace tessel {

namespace {

bool isBreak(char c) {
    return c == ';' || c == '|' || c == '\n' || c == '\r';
}

// Folded, each run of blanks as one blank, trimmed.
std::string normalized(std::string_view text) {
    const std::string folded = FoldCase(text);
    std::string out;
    out.reserve(folded.size());
    bool gap = false;
    for (const char c : folded) {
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

std::string trimmed(std::string_view text) {
    return TrimTrailing(TrimLeading(text));
}

}  // namespace

std::string PersonKey(std::string_view donee) {
    size_t end = 0;
    while (end < donee.size() && !isBreak(donee[end])) ++end;
    return normalized(donee.substr(0, end));
}

std::string PersonName(std::string_view key) {
    const std::string k = normalized(key);
    const size_t comma = k.find(',');
    if (comma == std::string::npos) return k;
    std::string name = trimmed(std::string_view(k).substr(0, comma));
    const size_t next = k.find(',', comma + 1);
    std::string after = trimmed(
        std::string_view(k).substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
    while (!after.empty() && after.back() == '.') after.pop_back();
    if (after == "jr" || after == "sr" || after == "ii" || after == "iii" || after == "iv") name += ", " + after;
    return name;
}

}  // namespace tessel
