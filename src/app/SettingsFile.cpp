/*
 * Turns the settings values into the bytes of the positional file and back. SettingsBytes writes
 * one line per value, in a fixed order, each ending in CR LF. ParseSettings reads those lines over
 * values that already hold the defaults. Values out of range are collected into one message, and a
 * number that cannot be parsed stops the read at its line. ReadSettingsFile wraps the parse with
 * file checks, and when no file exists it creates the folder and writes the values held.
 * WriteSettingsFile is the single writer, and ReadSettingsFile uses it for that first creation.
 */
#include "app/SettingsFile.h"

#include <cmath>
#include <cstdlib>

#include "answers/Ansi.h"
#include "answers/Misc.h"
#include "files/ClientFile.h"
#include "files/PositionalReader.h"

namespace tessel {

namespace fs = std::filesystem;

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strips only spaces and tabs from both ends, so " 1.5\t" becomes "1.5". A text that is all blanks
// becomes empty.
std::string trimBlanks(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

bool holdsLineBreak(std::string_view text) {
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

// CR LF is appended even when the text is dropped, so a value holding a line break still takes its
// line, as an empty one, and later values keep their positions.
void appendLine(std::string& out, std::string_view text) {
    if (!holdsLineBreak(text)) AppendUtf8AsAnsi(out, text);
    out.append("\r\n");
}

// Builds a ReadPartly result for a number that failed to parse. The token is converted from
// Windows-1252 before it goes into the message.
SettingsReadResult stopped(int line, const char* what, std::string_view token, const std::string& fileName) {
    SettingsReadResult r;
    r.status = SettingsReadResult::Status::ReadPartly;
    r.failedLine = line;
    r.message = "The settings file \"" + fileName + "\" could not be read to the end: " + what + " on line " +
                std::to_string(line) + " (\"" + AnsiToUtf8(token) +
                "\") is not a number. The settings from that line on keep their default values.";
    return r;
}

}  // namespace

SettingsValues DefaultSettings(const fs::path& documentsFolder, const fs::path& systemTempFolder) {
    SettingsValues v;
    v.ClientFolder = (documentsFolder / "Tessel_19" / "Files").string();
    v.LastYearFolder = (documentsFolder / "Tessel_18" / "Files").string();
    v.TempFolder = (systemTempFolder / "Tessel_19").string();
    return v;
}

// Only a leading '/' counts as absolute. An XDG_CONFIG_HOME of "cfg" with home "/home/u" therefore
// gives "/home/u/.config/Tessel_19".
fs::path SettingsFolderFor(std::string_view xdgConfigHome, std::string_view home) {
    // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
    if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/') return fs::path(xdgConfigHome) / "Tessel_19";
    return fs::path(home) / ".config" / "Tessel_19";
}

std::string SettingsBytes(const SettingsValues& values) {
    std::string out;
    appendLine(out, values.ClientFolder);
    appendLine(out, values.LastYearFolder);
    appendLine(out, values.TempFolder);
    appendLine(out, FloatToSci23(values.WindowMagnification));
    appendLine(out, values.ForceWord ? "TRUE" : "FALSE");
    appendLine(out, values.ForceWordPad ? "TRUE" : "FALSE");
    appendLine(out, values.WordProgramPath);
    appendLine(out, FloatToSci23(values.FontShrink));
    // The count leaves out paths holding a line break, so it equals the number of path lines
    // written after it.
    size_t count = 0;
    for (const auto& f : values.RecentFiles)
        if (!holdsLineBreak(f)) ++count;
    appendLine(out, std::to_string(count));
    for (const auto& f : values.RecentFiles)
        if (!holdsLineBreak(f)) appendLine(out, f);
    return out;
}

SettingsReadResult ParseSettings(std::string_view bytes, SettingsValues& values,
                                 const std::string& fileName) {
    PositionalReader in(bytes);
    // Values that cannot be used fall back to their defaults; the user is
    // told once, with all of them.
    std::vector<std::string> unusable;
    // With no unusable values the result passes through unchanged. Otherwise a full read becomes
    // Corrected with a new message, while a ReadPartly keeps its status and gets the sentence
    // appended to its message.
    const auto finish = [&](SettingsReadResult r) {
        if (unusable.empty()) return r;
        std::string list;
        for (size_t i = 0; i < unusable.size(); ++i) list += (i ? ", " : "") + unusable[i];
        const std::string sentence = "These settings could not be used and keep their default values: " + list + ".";
        if (r.status == SettingsReadResult::Status::Read) {
            r.status = SettingsReadResult::Status::Corrected;
            r.message = "The settings file \"" + fileName + "\" holds values out of range. " + sentence;
        } else {
            r.message += " " + sentence;
        }
        return r;
    };
    const auto note = [&](const char* what, std::string_view text) {
        unusable.push_back(std::string(what) + " (\"" + AnsiToUtf8(text) + "\")");
    };

    static constexpr const char* kFolderNames[] = {"the client file folder", "the folder of last year's files",
                                                   "the temporary files folder"};
    std::string* const kept[] = {&values.ClientFolder, &values.LastYearFolder, &values.TempFolder};
    // An empty folder line keeps the default. A line naming no usable folder is noted and also
    // keeps the default.
    for (int i = 0; i < 3; ++i) {
        const std::string_view line = in.readLine();
        if (line.empty()) continue;
        std::string folder = AnsiToUtf8(line);
        if (IsUsableFolderSetting(folder))
            *kept[i] = std::move(folder);
        else
            note(kFolderNames[i], line);
    }

    {
        const std::string_view token = in.readToken();
        double magnification = 1.0;
        if (!token.empty()) {
            if (!TryParseReal(token, magnification))
                return finish(stopped(4, "the window magnification", token, fileName));
            in.readLine();  // the rest of the line
        }
        // The negated form also rejects NaN. A value of 2.5 is noted and replaced by 1.0, and so
        // is an empty token, which was never parsed.
        if (!(magnification >= kMinMagnification && magnification <= kMaxMagnification)) {
            note("the window magnification", token);
            magnification = 1.0;
        }
        values.WindowMagnification = magnification;
    }

    for (bool* flag : {&values.ForceWord, &values.ForceWordPad}) {
        const std::string_view line = in.readLine();
        // Any non-empty text other than exactly "TRUE" gives false, including "true".
        if (!line.empty()) *flag = line == "TRUE";
    }

    if (const std::string_view line = in.readLine(); !line.empty()) values.WordProgramPath = AnsiToUtf8(line);

    if (const std::string_view line = in.readLine(); !line.empty()) {
        double shrink = 0;
        // A shrink of 3.5 or -1 is noted and leaves FontShrink at the value held.
        if (!TryParseReal(trimBlanks(line), shrink))
            return finish(stopped(8, "the screen font reduction", line, fileName));
        if (shrink >= 0 && shrink <= kMaxFontShrink)
            values.FontShrink = shrink;
        else
            note("the screen font reduction", line);
    }

    int32_t count = 0;
    if (const std::string_view token = in.readToken(); !token.empty()) {
        if (!TryParseInt(token, count))
            return finish(stopped(9, "the number of recent files", token, fileName));
        in.readLine();
        // A negative count is noted and then treated as zero, so no recent files are read.
        if (count < 0) {
            note("the number of recent files", token);
            count = 0;
        }
    }
    // Only the lines that are there: a count larger than the file must not
    // fill the list with empty entries (or run for ever on a huge number).
    for (int32_t i = 0; i < count && !in.atEnd(); ++i)
        values.RecentFiles.push_back(AnsiToUtf8(in.readLine()));

    return finish({});
}

// A path that does not exist is usable, since the folder can be made later. An existing regular
// file such as "/home/u/notes.txt" is not.
bool IsUsableFolderSetting(const std::string& folder) {
    const fs::path path(folder);
    if (!path.is_absolute()) return false;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    return !fs::exists(st) || fs::is_directory(st);
}

SettingsReadResult ReadSettingsFile(const fs::path& path, SettingsValues& values) {
    SettingsReadResult r;
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    // When existence cannot be determined, the values stay as they were and no file is created.
    if (ec) {
        r.status = SettingsReadResult::Status::Failed;
        r.message = "The settings file \"" + path.string() + "\" could not be read: " + ec.message() +
                    ". The program starts with the default settings.";
        return r;
    }
    if (exists) {
        try {
            // A folder at the path is reported as a failure through the catch below, the same way
            // errors from reading the bytes are.
            if (fs::is_directory(path, ec)) throw FileError("\"" + path.string() + "\" is a folder");
            return ParseSettings(ReadFileBytes(path, kSettingsFileMaxBytes), values, path.string());
        } catch (const std::exception& e) {
            r.status = SettingsReadResult::Status::Failed;
            r.message = std::string("The settings file could not be read. ") + e.what() +
                        ". The program starts with the default settings.";
            return r;
        }
    }
    // No file yet: the settings folder (and its parents, which a fresh
    // account may lack) is created and the file written with the defaults.
    const fs::path folder = path.parent_path();
    // A bare file name has an empty parent, so no folder is created and the file is written where
    // it is.
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            r.status = SettingsReadResult::Status::Failed;
            r.message = "The settings folder \"" + folder.string() +
                        "\" could not be created: " + ec.message() + ". The settings will not be kept.";
            return r;
        }
    }
    try {
        WriteSettingsFile(path, values);
    } catch (const std::exception& e) {
        r.status = SettingsReadResult::Status::Failed;
        r.message = std::string("The settings file could not be created. ") + e.what() + ".";
        return r;
    }
    // A created file carries no message, because the values written are the ones already held.
    r.status = SettingsReadResult::Status::Created;
    return r;
}

void WriteSettingsFile(const fs::path& path, const SettingsValues& values) {
    // The bytes are exactly those SettingsBytes gives, so a created file matches what
    // Settings::write later produces for the same values.
    WriteFileAtomically(path, SettingsBytes(values));
}

}  // namespace tessel
