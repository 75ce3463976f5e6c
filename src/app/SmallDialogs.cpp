/*
 * Carries out small Options-menu commands as free functions over settings, widgets and the file
 * system. A Default File Locations tag picks both the chooser's title and the SettingsValues field
 * it edits, so the two switches must agree tag for tag. MatchesMask filters directory entries for
 * DeleteTemps. DeleteTemps first collects and sorts the matching names, then deletes them one by
 * one and reports each failure through the same FileDialogs object.
 */
#include "app/SmallDialogs.h"

#include <QLineEdit>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "answers/Misc.h"

namespace tessel::app {

namespace fs = std::filesystem;

std::string DefaultFileLocationTitle(int tag) {
    switch (tag) {
        case 0:
            return "Select client file folder (rf9)";
        case 1:
            return "Select last year's client file folder.";
        case 2:
            return "Select temporary send to word processor folder (RTF)";
        default:
            return {};
    }
}

bool DefaultFileLocation(int tag, SettingsValues& settings, platform::FileDialogs& dialogs) {
    std::string* folder = nullptr;
    switch (tag) {
        case 0:
            folder = &settings.ClientFolder;
            break;
        case 1:
            folder = &settings.LastYearFolder;
            break;
        case 2:
            folder = &settings.TempFolder;
            break;
        // A tag outside 0 to 2 returns false before any chooser is shown.
        default:
            return false;
    }
    // The chooser opens at the folder set now; an empty optional means it was cancelled, and the
    // setting stays as it was.
    const auto chosen = dialogs.chooseFolder(DefaultFileLocationTitle(tag), *folder);
    if (!chosen) return false;
    *folder = *chosen;
    return true;
}

QString ShortDate(const QDate& date) {
    // A single M and d give no leading zeros, so 5 March 2020 becomes 3/5/2020.
    return date.toString(QStringLiteral("M/d/yyyy"));
}

bool InsertToday(QWidget* focus, const QDate& today) {
    // qobject_cast gives null both for a null focus and for any widget that is not a QLineEdit, so
    // both cases return false.
    auto* edit = qobject_cast<QLineEdit*>(focus);
    if (!edit) return false;
    edit->setText(ShortDate(today));
    return true;
}

bool MatchesMask(const std::string& name, const std::string& mask) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    // Iterative wildcard match with one backtracking point for the last '*'.
    size_t n = 0, m = 0, star = std::string::npos, mark = 0;
    while (n < name.size()) {
        // A '?' or an equal letter, compared without regard to case, advances both the name and
        // the mask.
        if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            // The star's position and the name position are recorded; at first the star matches
            // nothing.
            star = m++;
            mark = n;
        } else if (star != std::string::npos) {
            // After a star, a mismatch lets the star take one more name character and retries the
            // mask just after the star. For 'a*c' against 'abbc', mark moves from 1 to 3 before
            // the 'c' matches.
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // Trailing stars may match nothing, so 'abc*' matches 'abc'.
    return m == mask.size();
}

void DeleteTemps(const std::string& folder, const std::string& mask, platform::FileDialogs& dialogs) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that is missing or cannot be read sets ec and ends the loop, so nothing is deleted
    // and nothing is reported.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only the filename part is matched, so the mask never sees the folder path.
        if (MatchesMask(name, mask)) names.push_back(name);
    }
    // Sorting makes the order of deletions and warnings follow the names, not the directory's own
    // order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const fs::path path = AddTrailingDelimiter(folder) + name;
        std::error_code err;
        // symlink_status looks at a link itself, so a symbolic link does not count as a regular
        // file: it is reported, not followed.
        const fs::file_status status = fs::symlink_status(path, err);
        // Removing an entry only needs a writable folder on Linux, and the
        // superuser may remove anything: a file marked read-only is kept, as
        // it would be on Windows.
        bool deleted = false;
        if (!err && fs::is_regular_file(status) &&
            (status.permissions() & fs::perms::owner_write) != fs::perms::none)
            deleted = fs::remove(path, err) && !err;
        // A failed status, an entry that is not a regular file, a missing owner-write bit or a
        // failed remove each give one warning for that name.
        if (!deleted) dialogs.warning("Unable to delete " + name);
    }
}

}  // namespace tessel::app
