/*
 * Writes, finds, reads and retires recovery copies, each a client file with a note file beside it
 * whose name adds ".source". A file's copy is named from its canonical path, as its stem plus a
 * 64-bit FNV-1a hash; an untitled copy is named from the boot id, process id and window number.
 * The note is a heading line and key=value lines with '%', LF and CR escaped, and readNote accepts
 * it only with the heading and a regular file for the copy. Setting aside and removing act on the
 * copy and its note together.
 */
#include "files/Recovery.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <system_error>

#include "answers/Answers.h"
#include "files/ClientFile.h"
#include "files/FileLock.h"
#include "files/SafeFile.h"

namespace tessel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNoteHeading = "Tessel_19 recovery copy";
constexpr std::string_view kNoteSuffix = ".source";
constexpr std::size_t kNoteMaxBytes = 64 * 1024;

fs::path notePath(const fs::path& copy) {
    fs::path note = copy;
    note += kNoteSuffix;
    return note;
}

std::string hashText(const std::string& text) {
    // Standard 64-bit FNV-1a offset basis and prime; the hash is printed as 16 lowercase hex
    // digits, last digit first, so a hash ending in 0xab gives a name ending "ab".
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char* const hex = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = hex[h & 15];
    return out;
}

// A value on one line of the note: a path may hold any byte but NUL.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        // '%' is escaped too so the codes stay unambiguous: a path holding "%0A" is written
        // "%250A" and read back as "%0A", not as a line feed.
        if (c == '%') out += "%25";
        else if (c == '\n') out += "%0A";
        else if (c == '\r') out += "%0D";
        else out.push_back(c);
    }
    return out;
}

std::string unescaped(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::string_view code = std::string_view(s).substr(i, 3);
        // Only the three codes escaped() writes are decoded; any other '%' is kept as it stands.
        if (code == "%25" || code == "%0A" || code == "%0D") {
            out.push_back(code == "%25" ? '%' : code == "%0A" ? '\n' : '\r');
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::string programName() {
    char target[4096];
    // readlink does not end the text with NUL, so only the n bytes it reports are used; a failure
    // gives an empty name.
    const ssize_t n = ::readlink("/proc/self/exe", target, sizeof target - 1);
    if (n <= 0) return {};
    return fs::path(std::string(target, static_cast<std::size_t>(n))).filename().string();
}

std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The fixed-width, zero-padded fields make these strings sort in time order, which
    // AbandonedUntitledCopies relies on.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// A file name's stem as part of another file name: no control characters, not too long.
std::string namePart(const fs::path& file) {
    std::string stem = file.stem().string();
    for (char& c : stem)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    if (stem.size() > 80) stem.resize(80);
    return stem.empty() ? std::string("return") : stem;
}

std::optional<RecoveryCopy> readNote(const fs::path& copy) {
    std::string text;
    try {
        text = ReadFileBytes(notePath(copy), kNoteMaxBytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
    RecoveryCopy out;
    out.copy = copy;
    bool headed = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line == kNoteHeading) {
            headed = true;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = unescaped(line.substr(eq + 1));
        if (key == "file") out.source = value;
        else if (key == "program") out.program = value;
        else if (key == "boot") out.bootId = value;
        else if (key == "saved") out.savedAt = value;
        else if (key == "pid" && !value.empty() && value.size() < 19 &&
                 std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            out.pid = std::stoll(value);
    }
    if (!headed) return std::nullopt;
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link in the copy's place is not taken as
    // a copy; a missing copy fails here too.
    if (!fs::is_regular_file(fs::symlink_status(copy, ec))) return std::nullopt;
    return out;
}

}  // namespace

fs::path RecoveryCopyPath(const fs::path& folder, const fs::path& file) {
    const fs::path canonical = CanonicalFilePath(file);
    // Canonicalising first lets every name of one file reach one copy; the hash keeps files with
    // the same stem in different folders apart.
    return folder / (namePart(canonical) + "-" + hashText(canonical.string()) + ".rf9");
}

fs::path UntitledRecoveryCopyPath(const fs::path& folder, int window) {
    std::string boot = CurrentBootId();
    boot.erase(std::remove(boot.begin(), boot.end(), '-'), boot.end());
    // Dashes are dropped and at most 8 characters of the boot id are kept; with no boot id, that
    // part and its dash are left out.
    if (boot.size() > 8) boot.resize(8);
    return folder / ("Untitled-" + (boot.empty() ? std::string() : boot + "-") + std::to_string(::getpid()) + "-" +
                     std::to_string(window) + ".rf9");
}

void WriteRecoveryCopy(const fs::path& copy, const fs::path& source, const TAnswer& store) {
    WriteRecoveryCopyBytes(copy, source, ClientFileBytesOf(store));
}

void WriteRecoveryCopyBytes(const fs::path& copy, const fs::path& source, std::string_view clientFileBytes) {
    const fs::path folder = copy.parent_path();
    if (const std::string problem = PreparePrivateFolder(folder); !problem.empty()) throw FileError(problem);
    std::string note(kNoteHeading);
    note += "\nfile=" + escaped(source.empty() ? std::string() : CanonicalFilePath(source).string());
    note += "\npid=" + std::to_string(::getpid());
    note += "\nprogram=" + escaped(programName());
    note += "\nboot=" + escaped(CurrentBootId());
    note += "\nsaved=" + localTimeNow() + "\n";
    // The note is written before the copy; readNote needs both, so a copy whose note failed to
    // write is never offered.
    WriteFileAtomically(notePath(copy), note, 0600);
    WriteFileAtomically(copy, clientFileBytes, 0600);
}

std::optional<RecoveryCopy> FindRecoveryCopy(const fs::path& folder, const fs::path& file) {
    const fs::path copy = RecoveryCopyPath(folder, file);
    std::optional<RecoveryCopy> found = readNote(copy);
    // Two files of one hash: the note says whose it is.
    if (!found || found->source != CanonicalFilePath(file)) return std::nullopt;
    return found;
}

std::vector<RecoveryCopy> AbandonedUntitledCopies(const fs::path& folder) {
    std::vector<RecoveryCopy> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path();
        // Only names starting "Untitled-" with the .rf9 extension are looked at, and a note naming
        // a source file rules the copy out.
        if (name.extension() != ".rf9" || name.filename().string().rfind("Untitled-", 0) != 0) continue;
        std::optional<RecoveryCopy> copy = readNote(name);
        if (!copy || !copy->source.empty()) continue;
        // Only copies whose writing process is reported Gone are collected; a running window's
        // copy is left alone.
        if (ProcessState(copy->pid, copy->program, copy->bootId) != LockHolder::State::Gone) continue;
        out.push_back(std::move(*copy));
    }
    // Oldest first by saved time, with ties broken by path so the order is fixed.
    std::sort(out.begin(), out.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.savedAt < b.savedAt || (a.savedAt == b.savedAt && a.copy < b.copy); });
    return out;
}

bool ReadRecoveryCopy(const RecoveryCopy& copy, TAnswer& store) {
    try {
        return ReadClientFileAt(copy.copy, store, copy.copy.string());
    } catch (const FileError&) {
        return false;
    }
}

fs::path SetRecoveryCopyAside(const RecoveryCopy& copy) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path kept = copy.copy.parent_path() / (copy.copy.stem().string() + "-kept-" + stamp + ".rf9");
    std::error_code ec;
    fs::rename(copy.copy, kept, ec);
    // The copy is moved first, so on failure nothing has moved and empty is returned; a failed
    // move of the note is ignored and the new name is still returned.
    if (ec) return {};
    fs::rename(notePath(copy.copy), notePath(kept), ec);
    return kept;
}

void RemoveRecoveryCopy(const fs::path& copy) {
    std::error_code ec;
    // Errors are ignored, and the note is removed even when removing the copy failed.
    fs::remove(copy, ec);
    fs::remove(notePath(copy), ec);
}

}  // namespace tessel
