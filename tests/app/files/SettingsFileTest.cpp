#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "TempDir.h"
#include "TestSupport.h"
#include <sys/stat.h>

#include "files/ClientFile.h"
#include "app/SettingsFile.h"

using namespace tessel;
namespace fs = std::filesystem;

namespace {

using test::TempDir;

using test::ReadBytes;
using test::WriteBytes;

// Every test starts from these values, so any field the file never reaches shows up as a known
// default; the first two folders come from "/home/u/Documents" and the third from "/tmp".
SettingsValues defaults() {
    return DefaultSettings("/home/u/Documents", "/tmp");
}

// Exact bytes for `defaults()`: CRLF line ends, numbers with a leading space, fourteen decimals
// and a four-digit exponent, flags as TRUE/FALSE, an empty Word path, and a count of 0 with no
// recent-file lines after it.
const std::string kDefaultFile =
    "/home/u/Documents/Tessel_19/Files\r\n"
    "/home/u/Documents/Tessel_18/Files\r\n"
    "/tmp/Tessel_19\r\n"
    " 1.00000000000000E+0000\r\n"
    "FALSE\r\n"
    "FALSE\r\n"
    "\r\n"
    " 0.00000000000000E+0000\r\n"
    "0\r\n";

}  // namespace

// Reading a file that does not exist writes the defaults to it and reports `Created` with no
// message.
TEST(SettingsFile, MissingFileIsCreatedWithTheDefaultsIncludingMissingParentFolders) {
    TempDir dir;
    // A fresh account may have no ~/.config at all.
    const fs::path path = dir.path() / "home" / ".config" / "Tessel_19" / "tessel_19.ini";
    SettingsValues v = defaults();
    const SettingsReadResult r = ReadSettingsFile(path, v);
    EXPECT_EQ(r.status, SettingsReadResult::Status::Created);
    EXPECT_TRUE(r.message.empty());
    // Matching `kDefaultFile` here also proves every missing parent folder was made.
    EXPECT_EQ(ReadBytes(path), kDefaultFile);
}

TEST(SettingsFile, RoundTripIsByteExact) {
    SettingsValues v = defaults();
    v.ClientFolder = "/data/Caf\u00e9 clients";  // é is one Windows-1252 byte
    v.WindowMagnification = 1.25;
    v.ForceWord = true;
    v.WordProgramPath = "/usr/bin/soffice";
    v.FontShrink = 1.5;
    // The empty middle entry is kept as its own empty line, so the count line reads 3.
    v.RecentFiles = {"/data/smith.rf9", "", "/data/jones.rf9"};
    // `SettingsBytes` gives the file content without touching disk; 1.25 becomes "
    // 1.25000000000000E+0000" and the é is written as the single byte \xe9.
    const std::string bytes = SettingsBytes(v);
    EXPECT_EQ(bytes,
              "/data/Caf\xe9 clients\r\n/home/u/Documents/Tessel_18/Files\r\n/tmp/Tessel_19\r\n"
              " 1.25000000000000E+0000\r\nTRUE\r\nFALSE\r\n/usr/bin/soffice\r\n"
              " 1.50000000000000E+0000\r\n3\r\n/data/smith.rf9\r\n\r\n/data/jones.rf9\r\n");

    TempDir dir;
    const fs::path path = dir.path() / "tessel_19.ini";
    // What lands on disk must be exactly `SettingsBytes`, byte for byte.
    WriteSettingsFile(path, v);
    EXPECT_EQ(ReadBytes(path), bytes);

    // Starting from the defaults means any field the read skipped would still hold its default and
    // fail the checks below.
    SettingsValues back = defaults();
    EXPECT_EQ(ReadSettingsFile(path, back).status, SettingsReadResult::Status::Read);
    EXPECT_EQ(back.ClientFolder, v.ClientFolder);
    EXPECT_EQ(back.WindowMagnification, 1.25);
    EXPECT_TRUE(back.ForceWord);
    EXPECT_FALSE(back.ForceWordPad);
    EXPECT_EQ(back.WordProgramPath, v.WordProgramPath);
    EXPECT_EQ(back.FontShrink, 1.5);
    EXPECT_EQ(back.RecentFiles, v.RecentFiles);
    // Writing what was read gives the same bytes again, so a read-then-write cycle loses nothing.
    WriteSettingsFile(path, back);
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(SettingsFile, TextsWithLineBreaksCannotShiftTheLinesAfterThem) {
    SettingsValues v = defaults();
    v.WordProgramPath = "/odd\nname";
    v.RecentFiles = {"/a.rf9", "/b\n.rf9", "/c.rf9"};
    SettingsValues back = defaults();
    // The entries holding a line break come back empty or dropped, and the other recent files keep
    // their order, so the count and the later lines stayed aligned.
    EXPECT_EQ(ParseSettings(SettingsBytes(v), back, "x").status, SettingsReadResult::Status::Read);
    EXPECT_EQ(back.WordProgramPath, "");
    EXPECT_EQ(back.RecentFiles, (std::vector<std::string>{"/a.rf9", "/c.rf9"}));
}

// What the reader makes of hand-edited or damaged files.
TEST(SettingsFile, ReadingRules) {
    // `before` adjusts the defaults so a case can show which values the read left alone;
    // `failedLine` is 0 when no line stopped the read.
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(SettingsValues&)> before;  // changes to the defaults
        std::function<void(const SettingsValues&)> check;
        SettingsReadResult::Status status;
        int failedLine;
    };
    const auto noChange = [](SettingsValues&) {};
    const std::vector<Case> cases = {
        {"empty line 1 keeps the default folder", "\r\n/b\r\n/c\r\n", noChange,
         [](const SettingsValues& v) {
             EXPECT_EQ(v.ClientFolder, "/home/u/Documents/Tessel_19/Files");
             EXPECT_EQ(v.LastYearFolder, "/b");
             EXPECT_EQ(v.TempFolder, "/c");
             EXPECT_EQ(v.WindowMagnification, 1.0);  // missing at the end of the file
         },
         SettingsReadResult::Status::Read, 0},
        {"magnification below one half becomes 1", "/a\r\n/b\r\n/c\r\n0.25\r\n", noChange,
         [](const SettingsValues& v) { EXPECT_EQ(v.WindowMagnification, 1.0); },
         SettingsReadResult::Status::Corrected, 0},
        {"magnification of one half is kept, rest of its line skipped",
         "/a\r\n/b\r\n/c\r\n0.5 junk\r\nTRUE\r\n", noChange,
         [](const SettingsValues& v) {
             EXPECT_EQ(v.WindowMagnification, 0.5);
             EXPECT_TRUE(v.ForceWord);
         },
         SettingsReadResult::Status::Read, 0},
        {"flags other than TRUE are off, empty keeps", "/a\r\n/b\r\n/c\r\n1\r\nTrue\r\n\r\n",
         [](SettingsValues& v) { v.ForceWord = v.ForceWordPad = true; },
         [](const SettingsValues& v) {
             EXPECT_FALSE(v.ForceWord);
             EXPECT_TRUE(v.ForceWordPad);
         },
         SettingsReadResult::Status::Read, 0},
        {"yes is not TRUE", "/a\r\n/b\r\n/c\r\n1\r\nyes\r\nTRUE\r\n", noChange,
         [](const SettingsValues& v) {
             EXPECT_FALSE(v.ForceWord);
             EXPECT_TRUE(v.ForceWordPad);
         },
         SettingsReadResult::Status::Read, 0},
        {"LF alone ends lines too",
         "/a\n/b\n/c\n 2.00000000000000E+0000\nFALSE\nTRUE\n/w\n 1.50000000000000E+0000\n1\n/r\n", noChange,
         [](const SettingsValues& v) {
             // With bare LF endings, all nine fields and one recent file are still read.
             EXPECT_EQ(v.TempFolder, "/c");
             EXPECT_EQ(v.WindowMagnification, 2.0);
             EXPECT_TRUE(v.ForceWordPad);
             EXPECT_EQ(v.WordProgramPath, "/w");
             EXPECT_EQ(v.FontShrink, 1.5);
             EXPECT_EQ(v.RecentFiles, std::vector<std::string>{"/r"});
         },
         SettingsReadResult::Status::Read, 0},
        {"seven recent files are all loaded",
         "/a\r\n/b\r\n/c\r\n1\r\nFALSE\r\nFALSE\r\n\r\n0\r\n7\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n",
         noChange,
         [](const SettingsValues& v) {
             // Seven entries on seven lines come back unchanged.
             EXPECT_EQ(v.RecentFiles, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
         },
         SettingsReadResult::Status::Read, 0},
        {"a count beyond the end reads only the lines there",
         "/a\r\n/b\r\n/c\r\n1\r\nFALSE\r\nFALSE\r\n\r\n0\r\n2000000000\r\n/x\r\n", noChange,
         [](const SettingsValues& v) { EXPECT_EQ(v.RecentFiles, std::vector<std::string>{"/x"}); },
         SettingsReadResult::Status::Read, 0},
        {"an empty line 4 lets the number come from line 5", "/a\r\n/b\r\n/c\r\n\r\nFALSE\r\n", noChange,
         [](const SettingsValues& v) {
             EXPECT_EQ(v.TempFolder, "/c");
             EXPECT_EQ(v.WindowMagnification, 1.0);
         },
         SettingsReadResult::Status::ReadPartly, 4},
        {"junk magnification stops the read, earlier values kept", "/a\r\n/b\r\n/c\r\nbig\r\nTRUE\r\n",
         [](SettingsValues& v) { v.WindowMagnification = 0.9; },
         [](const SettingsValues& v) {
             EXPECT_EQ(v.ClientFolder, "/a");
             EXPECT_EQ(v.WindowMagnification, 0.9);
             EXPECT_FALSE(v.ForceWord);
         },
         SettingsReadResult::Status::ReadPartly, 4},
        {"junk font reduction", "/a\r\n/b\r\n/c\r\n1.5\r\nTRUE\r\nFALSE\r\n/w\r\nhalf\r\n3\r\n/r\r\n",
         noChange,
         [](const SettingsValues& v) {
             EXPECT_EQ(v.WindowMagnification, 1.5);
             EXPECT_EQ(v.WordProgramPath, "/w");
             EXPECT_EQ(v.FontShrink, 0);
             EXPECT_TRUE(v.RecentFiles.empty());
         },
         SettingsReadResult::Status::ReadPartly, 8},
        {"junk count", "/a\r\n/b\r\n/c\r\n1\r\nTRUE\r\nFALSE\r\n\r\n 2.50000000000000E+0000\r\n3.5\r\n/r\r\n",
         noChange,
         [](const SettingsValues& v) {
             EXPECT_EQ(v.FontShrink, 2.5);
             EXPECT_TRUE(v.RecentFiles.empty());
         },
         SettingsReadResult::Status::ReadPartly, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsValues v = defaults();
        c.before(v);
        const SettingsReadResult r = ParseSettings(c.bytes, v, "/cfg/tessel_19.ini");
        // A message appears exactly when the status is not `Read`, so both `Corrected` and
        // `ReadPartly` carry one.
        EXPECT_EQ(r.message.empty(), c.status == SettingsReadResult::Status::Read) << r.message;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.failedLine, c.failedLine);
        if (c.status == SettingsReadResult::Status::ReadPartly) {
            // A partial read's message must name the file and the line number where reading
            // stopped.
            EXPECT_NE(r.message.find("/cfg/tessel_19.ini"), std::string::npos) << r.message;
            EXPECT_NE(r.message.find("line " + std::to_string(c.failedLine)), std::string::npos) << r.message;
        }
        c.check(v);
    }
}

TEST(SettingsFile, ValuesThatCannotBeUsedFallBackWithOneMessage) {
    TempDir dir;
    // A regular file that is not a folder, used below as a folder line that must be refused.
    WriteBytes(dir.path() / "a-file", "x");
    const std::string aFile = (dir.path() / "a-file").string();
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> named;  // what the message names; empty: no message
        std::function<void(const SettingsValues&)> check;
    } cases[] = {
        {"largest values the dialogs offer",
         "/a\r\n/b\r\n/c\r\n2\r\nFALSE\r\nFALSE\r\n\r\n3\r\n0\r\n", {},
         [](const SettingsValues& v) {
             // 2 and 3 are the top of the accepted ranges and pass without a message.
             EXPECT_EQ(v.WindowMagnification, 2.0);
             EXPECT_EQ(v.FontShrink, 3.0);
         }},
        {"magnification and font reduction out of range",
         "/a\r\n/b\r\n/c\r\n7.5\r\nTRUE\r\nFALSE\r\n\r\n-1\r\n1\r\n/r\r\n",
         {"the window magnification (\"7.5\")", "the screen font reduction (\"-1\")"},
         [](const SettingsValues& v) {
             EXPECT_EQ(v.WindowMagnification, 1.0);
             EXPECT_EQ(v.FontShrink, 0.0);
             EXPECT_TRUE(v.ForceWord) << "the values after them are read";
             EXPECT_EQ(v.RecentFiles, std::vector<std::string>{"/r"});
         }},
        {"huge magnification", "/a\r\n/b\r\n/c\r\n1e308\r\n", {"the window magnification (\"1e308\")"},
         [](const SettingsValues& v) { EXPECT_EQ(v.WindowMagnification, 1.0); }},
        {"font reduction beyond the list", "/a\r\n/b\r\n/c\r\n1\r\nFALSE\r\nFALSE\r\n\r\n 9.0E+0000\r\n",
         {"the screen font reduction (\" 9.0E+0000\")"},
         [](const SettingsValues& v) { EXPECT_EQ(v.FontShrink, 0.0); }},
        {"negative count", "/a\r\n/b\r\n/c\r\n1\r\nFALSE\r\nFALSE\r\n\r\n0\r\n-3\r\n/r\r\n",
         {"the number of recent files (\"-3\")"},
         [](const SettingsValues& v) { EXPECT_TRUE(v.RecentFiles.empty()); }},
        {"folder lines that name no folder", aFile + "\r\nrelative/files\r\nC:\\Harrow\\Temp\r\n1\r\n",
         {"the client file folder (\"" + aFile + "\")", "the folder of last year's files (\"relative/files\")",
          "the temporary files folder (\"C:\\Harrow\\Temp\")"},
         [](const SettingsValues& v) {
             // A regular file, a relative path and a Windows-style path are each refused, and each
             // folder keeps its default.
             EXPECT_EQ(v.ClientFolder, defaults().ClientFolder);
             EXPECT_EQ(v.LastYearFolder, defaults().LastYearFolder);
             EXPECT_EQ(v.TempFolder, defaults().TempFolder);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsValues v = defaults();
        const SettingsReadResult r = ParseSettings(c.bytes, v, "/cfg/tessel_19.ini");
        // The status is `Corrected` exactly when the case expects a message naming some value.
        EXPECT_EQ(r.status, c.named.empty() ? SettingsReadResult::Status::Read : SettingsReadResult::Status::Corrected);
        for (const std::string& n : c.named) EXPECT_NE(r.message.find(n), std::string::npos) << n << "\n" << r.message;
        if (!c.named.empty()) {
            EXPECT_NE(r.message.find("/cfg/tessel_19.ini"), std::string::npos) << r.message;
        }
        c.check(v);
    }
    // A value out of range before one that stops the read: both said in one message.
    SettingsValues v = defaults();
    const SettingsReadResult r = ParseSettings("/a\r\n/b\r\n/c\r\n9\r\nFALSE\r\nFALSE\r\n\r\nhalf\r\n", v, "f.ini");
    EXPECT_EQ(r.status, SettingsReadResult::Status::ReadPartly);
    EXPECT_NE(r.message.find("line 8"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("the window magnification (\"9\")"), std::string::npos) << r.message;
}

TEST(SettingsFile, OnlyARegularFileOfSensibleSizeIsRead) {
    TempDir dir;
    const fs::path big = dir.path() / "big.ini";
    // Valid content followed by 1 MiB of newlines is refused for its size.
    WriteBytes(big, kDefaultFile + std::string((1 << 20), '\n'));
    const fs::path fifo = dir.path() / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The FIFO and /dev/zero are not regular files, so neither is read.
    for (const fs::path& p : {big, fifo, fs::path("/dev/zero")}) {
        SettingsValues v = defaults();
        // A refused file must leave every value as it was, which "/kept" makes visible.
        v.ClientFolder = "/kept";
        const SettingsReadResult r = ReadSettingsFile(p, v);
        EXPECT_EQ(r.status, SettingsReadResult::Status::Failed) << p;
        EXPECT_NE(r.message.find(p.string()), std::string::npos) << r.message;
        EXPECT_EQ(v.ClientFolder, "/kept");
    }
}

TEST(SettingsFile, FilesThatCannotBeReadOrWritten) {
    TempDir dir;
    // A folder in the file's place: nothing is read, the defaults stay.
    fs::create_directories(dir.path() / "tessel_19.ini");
    SettingsValues v = defaults();
    SettingsReadResult r = ReadSettingsFile(dir.path() / "tessel_19.ini", v);
    EXPECT_EQ(r.status, SettingsReadResult::Status::Failed);
    EXPECT_NE(r.message.find("tessel_19.ini"), std::string::npos);
    // The failed read leaves the defaults untouched.
    EXPECT_EQ(v.ClientFolder, defaults().ClientFolder);

    // Writing never creates the folder.
    EXPECT_THROW(WriteSettingsFile(dir.path() / "gone" / "tessel_19.ini", v), FileError);
    // Unlike reading, which made the missing parents in the first test, a failed write leaves no
    // folder behind.
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));

    // A read-only file is refused and keeps its content.
    const fs::path ro = dir.path() / "ro.ini";
    WriteBytes(ro, kDefaultFile);
    // The file is made read-only for everyone so that opening it for writing fails.
    fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Changing a value means the content would differ if the write had gone through.
    v.ForceWord = true;
    EXPECT_THROW(WriteSettingsFile(ro, v), FileError);
    // The refused write must not truncate or alter the existing file.
    EXPECT_EQ(ReadBytes(ro), kDefaultFile);
}

TEST(SettingsFile, FolderFollowsXdgConfigHome) {
    // An absolute config folder is used as given, with "Tessel_19" appended.
    EXPECT_EQ(SettingsFolderFor("/x/cfg", "/home/u"), fs::path("/x/cfg/Tessel_19"));
    EXPECT_EQ(SettingsFolderFor("", "/home/u"), fs::path("/home/u/.config/Tessel_19"));
    // An empty or relative config folder is ignored, and ".config" under the home folder is used
    // instead.
    EXPECT_EQ(SettingsFolderFor("relative/cfg", "/home/u"), fs::path("/home/u/.config/Tessel_19"));
}
