/*
 * Resolves a file name inside a folder without regard to ASCII case: the exact path first, else
 * the folder scanned with EqualsNoCase.
 */
#include "print/FileNoCase.h"

#include <optional>
#include <string>
#include <system_error>

namespace tessel {

namespace {

// Only A to Z are folded; other bytes, UTF-8 ones included, must match exactly.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, std::string_view name) {
    namespace fs = std::filesystem;
    const fs::path asked = folder / fs::path(std::string(name));
    std::error_code ec;
    if (fs::exists(asked, ec)) return asked;
    std::optional<std::string> best;
    // An unreadable or missing folder ends the scan, leaving the asked path.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // The smallest matching name wins, so "PAGE6.RTF" beats "page6.rtf".
        if (EqualsNoCase(entry, name) && (!best || entry < *best)) best = entry;
    }
    return best ? folder / *best : asked;
}

}  // namespace tessel
