#include "calc/Persons.h"

#include "answers/CaseFold.h"
#include "answers/Misc.h"

namespace tessel {

namespace {

std::string trimmed(std::string_view text) {
    return TrimTrailing(TrimLeading(text));
}

}  // namespace

bool IsDoneePartBreak(char c) {
    return c == ';' || c == '|' || c == '\n' || c == '\r';
}

std::string CollapseBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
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
    const size_t next = k.find(',', comma + 1);
    std::string after = trimmed(
        std::string_view(k).substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
    while (!after.empty() && after.back() == '.') after.pop_back();
    if (after == "jr" || after == "sr" || after == "ii" || after == "iii" || after == "iv") name += ", " + after;
    return name;
}

}  // namespace tessel
