// The settings file "tessel_19.ini": the working folders, the window
// magnification, the word processor options, the screen font reduction and
// the recent client files, one value per line in a fixed order, no keys.
// This is the file's format (and its first creation); the window keeps and
// writes its settings through app::Settings (app/Settings.h), which reads and
// writes this format through QSettings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

inline constexpr std::string_view kSettingsFileName = "tessel_19.ini";

// The values the main window keeps in memory while it runs. Texts are UTF-8;
// the file holds them as Windows-1252.
struct SettingsValues {
    std::string ClientFolder;              // line 1
    std::string LastYearFolder;            // line 2
    std::string TempFolder;                // line 3
    double WindowMagnification = 1.0;      // line 4
    bool ForceWord = false;                // line 5
    bool ForceWordPad = false;             // line 6
    std::string WordProgramPath;           // line 7
    double FontShrink = 0;                 // line 8
    std::vector<std::string> RecentFiles;  // line 9 (count), then one path a line, newest first

    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

// The start values on Linux: client files under the documents folder, the
// temporary rich-text files in a folder of the system's temporary folder.
SettingsValues DefaultSettings(const std::filesystem::path& documentsFolder,
                               const std::filesystem::path& systemTempFolder);

// $XDG_CONFIG_HOME/Tessel_19, or $HOME/.config/Tessel_19 when XDG_CONFIG_HOME
// is unset, empty or not absolute. The pure form takes the two variables.
std::filesystem::path SettingsFolderFor(std::string_view xdgConfigHome, std::string_view home);

// The file's bytes for the values (CR LF after every line). A text that holds
// a line break cannot be kept in a line-per-value file: it is written as an
// empty line (the default at the next start), and such a recent file is left
// out of the list.
std::string SettingsBytes(const SettingsValues& values);

struct SettingsReadResult {
    enum class Status {
        Read,        // the whole file was read
        Corrected,   // read to the end, but values that could not be used keep their defaults
        Created,     // there was none; it was written with the values held
        ReadPartly,  // the read stopped at a value it could not read
        Failed,      // the file could not be opened or created; values unchanged
    };
    Status status = Status::Read;
    int failedLine = 0;  // ReadPartly: the line (1-based) that stopped the read
    // Empty for Read and Created; otherwise a message for the user naming
    // the file and the reason, and the values that fell back to their
    // defaults.
    std::string message;
};

// The ranges the dialogs offer; a value outside them in the file falls back
// to its default.
inline constexpr double kMinMagnification = 0.5;
inline constexpr double kMaxMagnification = 2.0;
inline constexpr double kMaxFontShrink = 3.0;

// A folder line the program can use: an absolute path that is a folder or
// does not exist yet.
bool IsUsableFolderSetting(const std::string& folder);

// Reads the bytes of a settings file over `values`, which hold the defaults.
// A value that cannot be read stops the read: what was read before keeps its
// new value, the rest keep theirs. A value out of range (magnification,
// font reduction, a negative count) or a folder line that names no folder
// keeps its default, and the result says which. `fileName` is used in the
// message.
SettingsReadResult ParseSettings(std::string_view bytes, SettingsValues& values, const std::string& fileName);

// Reads the file at `path` (at most kSettingsFileMaxBytes; only a regular
// file); when it does not exist, creates its folder (with
// any missing parents) and writes the values held. Never throws.
SettingsReadResult ReadSettingsFile(const std::filesystem::path& path, SettingsValues& values);

// Creates or replaces the file (the folder is not created); throws FileError
// naming the file and the reason. The old file survives a failed write.
void WriteSettingsFile(const std::filesystem::path& path, const SettingsValues& values);

}  // namespace tessel
