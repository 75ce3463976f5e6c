// The window's settings class over the settings file: one `changed` for each
// change, and a file that reads and writes exactly as the file's own reader
// and writer do, so that every existing user's file keeps working.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestSupport.h"
#include "app/Settings.h"
#include "app/SettingsFile.h"

using namespace tessel;
using tessel::app::Settings;
namespace fs = std::filesystem;

namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

QString qpath(const fs::path& p) {
    return QString::fromStdString(p.string());
}

SettingsValues defaults() {
    return DefaultSettings("/home/u/Documents", "/tmp");
}

// Values unlike the defaults in every line, with a letter that is one
// Windows-1252 byte in the file.
SettingsValues chosen() {
    SettingsValues v = defaults();
    v.ClientFolder = "/data/Caf\u00e9 clients";
    v.LastYearFolder = "/data/last";
    v.TempFolder = "/data/temp";
    v.WindowMagnification = 1.25;
    v.ForceWord = true;
    v.ForceWordPad = true;
    v.WordProgramPath = "/usr/bin/soffice";
    v.FontShrink = 1.5;
    v.RecentFiles = {"/data/smith.rf9", "/data/jones.rf9", "/data/brown.rf9"};
    return v;
}

// A window's settings at start-up: the defaults held, then the file read.
struct Window {
    Settings settings;
    SettingsReadResult read;
    explicit Window(const fs::path& file, const SettingsValues& start = defaults()) {
        settings.update([&start](SettingsValues& v) { v = start; });
        read = settings.read(qpath(file));
    }
};

}  // namespace

TEST(Settings, AChangeIsToldOnceAndNoChangeNotAtAll) {
    Settings settings;
    QSignalSpy changed(&settings, &Settings::changed);
    settings.update([](SettingsValues& v) { v.ForceWord = true; });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(settings.values().ForceWord);
    // Several values in one update: still one signal.
    settings.update([](SettingsValues& v) {
        v.FontShrink = 2;
        v.RecentFiles.push_back("/a.rf9");
    });
    EXPECT_EQ(changed.count(), 2);
    // Setting what is already held tells nothing.
    settings.update([](SettingsValues& v) { v.ForceWord = true; });
    settings.update([](SettingsValues&) {});
    EXPECT_EQ(changed.count(), 2);
    settings.setReviewPaneWidth(480);
    settings.setReviewPaneWidth(480);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(settings.reviewPaneWidth(), 480);
}

TEST(Settings, WritesTheBytesOfTheFilesOwnWriterAndReadsThemBackAsTheyWere) {
    TempDir dir;
    const fs::path path = dir.path() / "cfg" / "tessel_19.ini";
    {
        Window w(path);
        EXPECT_EQ(w.read.status, SettingsReadResult::Status::Created);
        // Made with the defaults, as the file's writer makes it, private.
        EXPECT_EQ(ReadBytes(path), SettingsBytes(defaults()));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        w.settings.update([](SettingsValues& v) { v = chosen(); });
        EXPECT_TRUE(w.settings.write().isEmpty());
    }
    const std::string written = ReadBytes(path);
    EXPECT_EQ(written, SettingsBytes(chosen()));
    // Nothing is left beside it (no lock, no temporary file, no layout file
    // while there is no layout to keep).
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(path.parent_path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"tessel_19.ini"});
    {
        // Replaced, the file stays private.
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    const fs::path byOldWriter = dir.path() / "old.ini";
    WriteSettingsFile(byOldWriter, chosen());
    EXPECT_EQ(written, ReadBytes(byOldWriter));

    // Read back by the class: the same values, and written again unchanged
    // the same bytes.
    Window again(path);
    EXPECT_EQ(again.read.status, SettingsReadResult::Status::Read);
    EXPECT_TRUE(again.read.message.empty());
    EXPECT_EQ(again.settings.values(), chosen());
    EXPECT_TRUE(again.settings.write().isEmpty());
    EXPECT_EQ(ReadBytes(path), written);
    // And the file's own reader reads what the class wrote as the class does.
    SettingsValues byOldReader = defaults();
    EXPECT_EQ(ReadSettingsFile(path, byOldReader).status, SettingsReadResult::Status::Read);
    EXPECT_EQ(byOldReader, chosen());
}

// A file of an earlier run, hand-edited or damaged, reads through the class
// with the corrections and the message of the file's reader.
TEST(Settings, ReadsEveryFileAsTheFilesReaderDoes) {
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"whole",
         "/a\r\n/b\r\n/c\r\n 1.50000000000000E+0000\r\nTRUE\r\nFALSE\r\n/w\r\n 1.0E+0000\r\n2\r\n/r\r\n\r\n"},
        {"empty folder lines keep the defaults", "\r\n\r\n/c\r\n1\r\n"},
        {"out of range", "/a\r\n/b\r\n/c\r\n7.5\r\nTRUE\r\nFALSE\r\n\r\n-1\r\n1\r\n/r\r\n"},
        {"stops at line 8", "/a\r\n/b\r\n/c\r\n9\r\nFALSE\r\nFALSE\r\n\r\nhalf\r\n"},
        {"LF alone",
         "/a\n/b\n/c\n 2.00000000000000E+0000\nFALSE\nTRUE\n/w\n 1.50000000000000E+0000\n1\n/r\n"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir.path() / (std::string(c.name) + ".ini");
        WriteBytes(path, c.bytes);
        SettingsValues expected = defaults();
        const SettingsReadResult byReader = ParseSettings(c.bytes, expected, path.string());
        const Window w(path);
        EXPECT_EQ(w.read.status, byReader.status);
        EXPECT_EQ(w.read.failedLine, byReader.failedLine);
        EXPECT_EQ(w.read.message, byReader.message);
        EXPECT_EQ(w.settings.values(), expected);
    }
}

// Files that are not read are told of in the reader's words, and never
// opened (a pipe would hang the start).
TEST(Settings, OnlyAPlainFileIsRead) {
    TempDir dir;
    const fs::path fifo = dir.path() / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir.path() / "folder.ini";
    fs::create_directories(folder);
    for (const fs::path& p : {fifo, folder}) {
        SCOPED_TRACE(p.string());
        Window w(p);
        EXPECT_EQ(w.read.status, SettingsReadResult::Status::Failed);
        EXPECT_NE(w.read.message.find(p.string()), std::string::npos) << w.read.message;
        EXPECT_EQ(w.settings.values(), defaults());
        // Nor written over.
        EXPECT_FALSE(w.settings.write().isEmpty());
    }
    EXPECT_TRUE(fs::is_directory(folder));
}

// Two windows over one file: what each changed survives the other's close,
// and the recent files of both are kept, the last one's first.
TEST(Settings, EachWindowWritesWhatItChangedOverWhatAnotherWrote) {
    TempDir dir;
    const fs::path path = dir.path() / "tessel_19.ini";
    Window first(path);
    Window second(path);
    first.settings.update([](SettingsValues& v) {
        v.ForceWord = true;
        v.RecentFiles.insert(v.RecentFiles.begin(), "/first.rf9");
    });
    second.settings.update([](SettingsValues& v) {
        v.FontShrink = 2.5;
        v.RecentFiles.insert(v.RecentFiles.begin(), "/second.rf9");
    });
    EXPECT_TRUE(first.settings.write().isEmpty());
    EXPECT_TRUE(second.settings.write().isEmpty());
    SettingsValues expected = defaults();
    expected.ForceWord = true;
    expected.FontShrink = 2.5;
    expected.RecentFiles = {"/second.rf9", "/first.rf9"};
    EXPECT_EQ(ReadBytes(path), SettingsBytes(expected));
}

// The Review pane's width has no line in the positional file: it is kept in
// the layout file beside it, and taken over from where older versions kept it.
TEST(Settings, ThePaneWidthComesFromTheOlderFileAndStaysInTheLayoutFile) {
    TempDir dir;
    const fs::path path = dir.path() / "tessel_19.ini";
    const fs::path old = dir.path() / app::kOldPaneWidthFileName;
    WriteBytes(path, SettingsBytes(defaults()));
    WriteBytes(old, "480\n");
    {
        Window w(path);
        EXPECT_EQ(w.settings.reviewPaneWidth(), 480);
        w.settings.setReviewPaneWidth(520);
        EXPECT_TRUE(w.settings.write().isEmpty());
    }
    // The settings file is as it was; the older file is taken over.
    EXPECT_EQ(ReadBytes(path), SettingsBytes(defaults()));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(dir.path() / app::kLayoutFileName));
    EXPECT_EQ(Window(path).settings.reviewPaneWidth(), 520);

    // A width no pane can have is no width.
    fs::remove(dir.path() / app::kLayoutFileName);
    WriteBytes(old, "90000\n");
    EXPECT_EQ(Window(path).settings.reviewPaneWidth(), 0);
}

// A settings file kept elsewhere through a link (a dotfiles folder) stays
// linked: the file it points to is written.
TEST(Settings, ALinkedSettingsFileStaysALink) {
    TempDir dir;
    const fs::path target = dir.path() / "dotfiles" / "tessel_19.ini";
    fs::create_directories(target.parent_path());
    WriteBytes(target, SettingsBytes(defaults()));
    const fs::path link = dir.path() / "cfg" / "tessel_19.ini";
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
    Window w(link);
    EXPECT_EQ(w.read.status, SettingsReadResult::Status::Read);
    w.settings.update([](SettingsValues& v) { v = chosen(); });
    EXPECT_TRUE(w.settings.write().isEmpty());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), SettingsBytes(chosen()));
}

// A read-only settings file is the user's choice: it is not written, and the
// user is told why.
TEST(Settings, AReadOnlyFileKeepsItsContent) {
    TempDir dir;
    const fs::path path = dir.path() / "tessel_19.ini";
    WriteBytes(path, SettingsBytes(defaults()));
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Window w(path);
    EXPECT_EQ(w.read.status, SettingsReadResult::Status::Read);
    w.settings.update([](SettingsValues& v) { v.ForceWord = true; });
    const QString said = w.settings.write();
    EXPECT_TRUE(said.contains(QStringLiteral("read-only"))) << said.toStdString();
    EXPECT_EQ(ReadBytes(path), SettingsBytes(defaults()));
}
