/*
 * Builds the ordered list of places where LibreOffice may be installed, plus the comparison that
 * ranks versioned folder names. The fixed distribution paths come first. Then come the folders
 * under /opt whose names start with "libreoffice", newest first by NewerVersionName. Snap and
 * flatpak come last.
 */
#include "print/LibreOffice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace tessel {

bool NewerVersionName(std::string_view a, std::string_view b) {
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Where both names have a digit run at the same point, the whole runs are compared as
        // numbers. Otherwise one character is compared at a time. For "libreoffice24.2" against
        // "libreoffice7.6", the letters match, and then 24 > 7 decides.
        if (digit(a[i]) && digit(b[j])) {
            size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei])) ++ei;
            while (ej < b.size() && digit(b[ej])) ++ej;
            const unsigned long long x = std::strtoull(std::string(a.substr(i, ei - i)).c_str(), nullptr, 10);
            const unsigned long long y = std::strtoull(std::string(b.substr(j, ej - j)).c_str(), nullptr, 10);
            if (x != y) return x > y;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] > b[j];
            ++i;
            ++j;
        }
    }
    // When all runs so far are equal, the name with more left over counts as newer. Equal names
    // give false, which keeps this a strict ordering for std::sort.
    return a.size() - i > b.size() - j;
}

std::vector<std::string> LibreOfficeLocations(const std::string& root) {
    std::vector<std::string> list;
    for (const char* f : {"/usr/bin/soffice", "/usr/bin/libreoffice", "/usr/bin/lowriter",
                          "/usr/lib/libreoffice/program/soffice"})
        list.push_back(root + f);
    std::vector<std::string> versions;
    std::error_code ec;
    // If /opt is missing or unreadable, ec is set and the loop ends, leaving only the fixed paths.
    // An entry whose is_directory check fails is treated as not a folder.
    for (std::filesystem::directory_iterator it(root + "/opt", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code dirEc;
        if (name.rfind("libreoffice", 0) == 0 && it->is_directory(dirEc)) versions.push_back(name);
    }
    std::sort(versions.begin(), versions.end(),
              [](const std::string& a, const std::string& b) { return NewerVersionName(a, b); });
    for (const std::string& v : versions) list.push_back(root + "/opt/" + v + "/program/soffice");
    for (const char* f :
         {"/snap/bin/libreoffice", "/var/lib/flatpak/exports/bin/org.libreoffice.LibreOffice"})
        list.push_back(root + f);
    return list;
}

}  // namespace tessel
