// Saving and reading files the way a shared folder or a hostile name cannot
// turn against the user: links, pipes, devices, planted temporary names,
// a save killed half-way, file modes, and reads that never block or grow
// without bound.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "TempDir.h"
#include "TestSupport.h"
#include "files/SafeFile.h"

using namespace tessel;
namespace fs = std::filesystem;
using test::TempDir;

namespace {

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file is closed before the next line runs. If the file cannot be opened, nothing is written and
// nothing reports it.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// A file that is missing or cannot be opened reads as an empty string rather than throwing, so
// checks on such a file compare against "".
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat reports a link's own mode, not its target's. The 07777 mask keeps the permission, setuid,
// setgid and sticky bits and drops the file-type bits. If lstat fails, a non-fatal failure is
// recorded and 0 is returned, because st starts zeroed.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Names in the folder that are temporary files of a save.
std::vector<std::string> temporaries(const fs::path& dir) {
    // Only the folder's direct entries are looked at. Names of both the present scheme
    // (kTemporaryInfix) and the ".saving-" scheme count.
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(std::string(kTemporaryInfix)) != std::string::npos ||
            name.find(".saving-") != std::string::npos)
            out.push_back(name);
    }
    return out;
}

// Sets the umask for a scope.
class Umask {
public:
    // umask returns the previous mask, which the destructor puts back. The mask is process-wide.
    // Copying is deleted so the old mask is restored exactly once.
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

// Runs the test body with unnamed and with named temporary files.
class BothTemporaryKinds : public ::testing::TestWithParam<bool> {
protected:
    // TearDown sets the switch back to false, so tests that follow start from the false setting
    // whatever this run used.
    void SetUp() override { test::SetNamedTemporaryFilesForTesting(GetParam()); }
    void TearDown() override { test::SetNamedTemporaryFilesForTesting(false); }
};

}  // namespace

// Each case makes its target and saves "new" to it. A save that succeeds must have been expected
// to succeed. A save that throws FileError must carry both the case's refusal text and the target
// path. The case's check runs in either event.
TEST_P(BothTemporaryKinds, TargetsOfEveryKind) {
    TempDir dir;
    const fs::path d = dir.path();
    fs::create_directories(d / "elsewhere");
    // This is read up front. Giving a file to another owner with chown needs root, so the owner
    // part at the end runs only then.
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::function<fs::path()> make;  // makes the target, gives the path saved to
        const char* refusal;             // a part of the message; nullptr: the save succeeds
        // Checks what the case left behind, after the save or its refusal.
        std::function<void(const fs::path&)> check;
    };
    const std::vector<Case> cases = {
        {"a regular file keeps its mode",
         [&] {
             writeBytes(d / "a.rf9", "old");
             // The replacement must carry over 0640 rather than take the mode of a freshly made
             // file.
             fs::permissions(d / "a.rf9", static_cast<fs::perms>(0640));
             return d / "a.rf9";
         },
         nullptr, [&](const fs::path& p) { EXPECT_EQ(modeOf(p), 0640u); }},
        {"a link is kept and the file it points to is written",
         [&] {
             writeBytes(d / "elsewhere" / "real.rf9", "old");
             fs::permissions(d / "elsewhere" / "real.rf9", static_cast<fs::perms>(0604));
             // A relative link target is resolved from the link's own folder, so this names
             // d/elsewhere/real.rf9.
             fs::create_symlink("elsewhere/real.rf9", d / "link.rf9");
             return d / "link.rf9";
         },
         nullptr,
         [&](const fs::path& p) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(readBytes(d / "elsewhere" / "real.rf9"), "new");
             // The mode seen is the real file's 0604, which must survive the save through the
             // link.
             EXPECT_EQ(modeOf(d / "elsewhere" / "real.rf9"), 0604u);
         }},
        {"a link to a file not yet there makes that file",
         [&] {
             // The link target is absolute and does not exist yet. The save must create it through
             // the link and give it the private 0600 used for new files.
             fs::create_symlink(d / "elsewhere" / "later.rf9", d / "dangling.rf9");
             return d / "dangling.rf9";
         },
         nullptr,
         [&](const fs::path& p) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(readBytes(d / "elsewhere" / "later.rf9"), "new");
             EXPECT_EQ(modeOf(d / "elsewhere" / "later.rf9"), 0600u);
         }},
        {"a new file is private", [&] { return d / "new.rf9"; }, nullptr,
         [&](const fs::path& p) { EXPECT_EQ(modeOf(p), 0600u); }},
        {"a hard link keeps the old contents",
         [&] {
             writeBytes(d / "h.rf9", "old");
             // Both names share one file. The check expects h-copy.rf9 to still hold "old", so the
             // save must give h.rf9 a new file rather than writing into the shared one.
             fs::create_hard_link(d / "h.rf9", d / "h-copy.rf9");
             return d / "h.rf9";
         },
         nullptr, [&](const fs::path&) { EXPECT_EQ(readBytes(d / "h-copy.rf9"), "old"); }},
        {"a pipe is refused without waiting for a reader",
         [&] {
             // Opening a pipe for writing waits for a reader. A save that opened it would hang the
             // test instead of refusing.
             EXPECT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
             return d / "fifo";
         },
         "a pipe", [&](const fs::path& p) { EXPECT_EQ(fs::status(p).type(), fs::file_type::fifo); }},
        {"a device is refused and left alone", [&] { return fs::path("/dev/null"); }, "a device",
         [&](const fs::path& p) { EXPECT_EQ(fs::status(p).type(), fs::file_type::character); }},
        {"a link to a device is refused",
         [&] {
             // The link lives in the test's folder, but what it reaches is a device, and the
             // refusal must say so.
             fs::create_symlink("/dev/null", d / "null.rf9");
             return d / "null.rf9";
         },
         "a device",
         [&](const fs::path& p) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
         }},
        {"a folder is refused",
         [&] {
             fs::create_directories(d / "folder.rf9");
             return d / "folder.rf9";
         },
         "a folder has that name", [&](const fs::path& p) { EXPECT_TRUE(fs::is_directory(p)); }},
        {"a read-only file is refused and kept",
         [&] {
             writeBytes(d / "ro.rf9", "old");
             // The refusal is expected even when the tests run as root, who could write the file
             // anyway. So it must rest on the mode bits, not on a failed open.
             fs::permissions(d / "ro.rf9", static_cast<fs::perms>(0444));
             return d / "ro.rf9";
         },
         "read-only", [&](const fs::path& p) { EXPECT_EQ(readBytes(p), "old"); }},
        {"a missing folder is named", [&] { return d / "missing" / "x.rf9"; }, "missing",
         [&](const fs::path& p) { EXPECT_FALSE(fs::exists(p.parent_path())); }},
    };
    // Every case makes its files in the same folder under distinct names. The temporaries check
    // after the loop therefore covers refused saves as well as successful ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = c.make();
        try {
            WriteFileAtomically(target, "new");
            // Reaching here means the save succeeded, which only cases with a null refusal allow.
            EXPECT_EQ(c.refusal, nullptr) << "the save should have been refused";
            EXPECT_EQ(readBytes(target), "new");
        } catch (const FileError& e) {
            // ASSERT returns from the whole test, so an unexpected refusal stops the remaining
            // cases too.
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
            // The message must name the path that was given, for example the link's own path
            // rather than the device it points to.
            EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
        }
        c.check(target);
    }
    // No save, refused or not, may leave a temporary file behind.
    EXPECT_TRUE(temporaries(d).empty());

    // Another user's file: its owner and group are given back where the
    // process may (a privileged one may; others keep their own).
    if (root) {
        writeBytes(d / "theirs.rf9", "old");
        // Owner and group 65534 differ from root's. The save must give them back to the new file,
        // along with the 0664 mode.
        ASSERT_EQ(::chown((d / "theirs.rf9").c_str(), 65534, 65534), 0);
        fs::permissions(d / "theirs.rf9", static_cast<fs::perms>(0664));
        WriteFileAtomically(d / "theirs.rf9", "new");
        struct stat st {};
        ASSERT_EQ(::stat((d / "theirs.rf9").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(st.st_mode & 07777, 0664u);
        EXPECT_EQ(readBytes(d / "theirs.rf9"), "new");
    }
}

// The old scheme's names .saving-0 to .saving-999 and one name of the present scheme all link to
// the victim. No save may write through them, change the victim's mode, or remove the planted
// link.
TEST_P(BothTemporaryKinds, PlantedLinksNeverRedirectTheSave) {
    TempDir dir;
    const fs::path d = dir.path();
    const fs::path victim = d / "victim";
    writeBytes(victim, "victim");
    fs::permissions(victim, static_cast<fs::perms>(0600));
    // Links at every name of the old scheme, and one at a name of the
    // present scheme.
    for (int n = 0; n < 1000; ++n) fs::create_symlink(victim, d / ("s.rf9.saving-" + std::to_string(n)));
    // The name has the form "." + target + infix + 16 characters + suffix, the form the save
    // itself uses for s.rf9.
    const fs::path planted = d / (".s.rf9" + std::string(kTemporaryInfix) + "0123456789abcdef" +
                                  std::string(kTemporarySuffix));
    fs::create_symlink(victim, planted);
    // Twenty saves give temporary naming and the cleanup of abandoned temporaries twenty chances
    // to meet the planted links. The last one leaves "saved 19".
    for (int round = 0; round < 20; ++round) WriteFileAtomically(d / "s.rf9", "saved " + std::to_string(round));
    EXPECT_EQ(readBytes(d / "s.rf9"), "saved 19");
    EXPECT_EQ(readBytes(victim), "victim");
    EXPECT_EQ(modeOf(victim), 0600u);
    // Cleanup of abandoned temporaries must pass over a link even when its name matches the
    // pattern.
    EXPECT_TRUE(fs::is_symlink(planted)) << "a link is nobody's abandoned save";
}

TEST_P(BothTemporaryKinds, KilledSavesLeaveOldOrNewAndNoTemporaryAfterTheNextSave) {
    TempDir dir;
    const fs::path target = dir.path() / "k.rf9";
    // Large enough that a kill often lands inside a save.
    const std::string a(3 << 20, 'a'), b(2 << 20, 'b');
    // a is 3 MiB and b is 2 MiB, so a torn file would match neither in size or in bytes.
    writeBytes(target, a);
    // A fixed seed makes the sequence of kill delays the same on every run.
    std::mt19937 rng(41);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves b, then a, and so on until it is killed. A FileError ends it with
        // _exit(3), which skips the test framework's exit handlers and turns up as a non-signalled
        // status below.
        if (child == 0) {
            for (int i = 0;; ++i) {
                try {
                    WriteFileAtomically(target, i % 2 ? a : b);
                } catch (...) {
                    ::_exit(3);
                }
            }
        }
        // rng() % 60 gives 0 to 59, so the child runs 5 to 64 ms before SIGKILL.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 60));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own";
        const std::string now = readBytes(target);
        // Whatever the child was doing when killed, the target must be exactly one of the two
        // whole contents.
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
    // The killed children's temporaries may still be in the folder. This save of the same file
    // must clear them.
    WriteFileAtomically(target, "final");
    EXPECT_EQ(readBytes(target), "final");
    EXPECT_TRUE(temporaries(dir.path()).empty());
}

// The suffixes are "Unnamed" for false and "Named" for true.
INSTANTIATE_TEST_SUITE_P(SafeFile, BothTemporaryKinds, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Named" : "Unnamed"; });

// Of four files that look like temporaries, only the unlocked one belonging to t.rf9 may be
// removed. The locked one, the one of u.rf9, and one whose name lacks the infix must stay.
TEST(SafeFile, OnlyAbandonedTemporariesOfTheSameFileAreRemoved) {
    TempDir dir;
    const fs::path d = dir.path();
    // Builds the name the save would use for target's temporary, with a fixed 16-character middle.
    const auto temporaryOf = [&](const std::string& target, const char* random) {
        return d / ("." + target + std::string(kTemporaryInfix) + random + std::string(kTemporarySuffix));
    };
    const fs::path abandoned = temporaryOf("t.rf9", "00000000000000aa");
    const fs::path busy = temporaryOf("t.rf9", "00000000000000bb");
    const fs::path otherFile = temporaryOf("u.rf9", "00000000000000cc");
    const fs::path notOurs = d / ".t.rf9.tessel19-backup.tmp";
    for (const fs::path& p : {abandoned, busy, otherFile, notOurs}) writeBytes(p, "x");
    // A save in progress holds a lock on its temporary file.
    const int fd = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // flock locks belong to an open file description, so the save sees this lock as held even from
    // the same process.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    WriteFileAtomically(d / "t.rf9", "t");
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::exists(otherFile));
    EXPECT_TRUE(fs::exists(notOurs));
    ::close(fd);
}

// Each case expects asked & ~umask. For example, 0600 under 0277 gives 0400 and 0644 under 027
// gives 0640, while umask 0 leaves 0600 at 0600, never wider.
TEST(SafeFile, NewFilesArePrivateAndTheUmaskOnlyNarrows) {
    TempDir dir;
    const struct {
        mode_t umask;
        unsigned asked;
        unsigned expected;
    } cases[] = {{022, 0600, 0600}, {0, 0600, 0600}, {077, 0600, 0600}, {0277, 0600, 0400}, {022, 0644, 0644},
                 {027, 0644, 0640}};
    int n = 0;
    for (const auto& c : cases) {
        // Declared inside the loop, so each case's mask is undone before the next case.
        Umask mask(c.umask);
        const fs::path p = dir.path() / ("m" + std::to_string(n++));
        // The third argument is the mode asked for the new file.
        WriteFileAtomically(p, "m", c.asked);
        EXPECT_EQ(modeOf(p), c.expected) << std::oct << "umask " << c.umask << ", asked " << c.asked;
    }
}

TEST(SafeFile, FailedWritesLeaveTheOldFileAndNoTemporary) {
    // Runs the same failure once with each kind of temporary file, each in a fresh folder.
    for (const bool named : {false, true}) {
        TempDir dir;
        test::SetNamedTemporaryFilesForTesting(named);
        const fs::path p = dir.path() / "f.rf9";
        writeBytes(p, "old copy");
        // Makes the next save fail part-way. The 100000-byte content is larger than the old file.
        test::SetAtomicWriteFailureForTesting(true);
        EXPECT_THROW(WriteFileAtomically(p, std::string(100000, 'n')), FileError);
        // Both switches are cleared before the checks, so the next round and later tests begin
        // with them off.
        test::SetAtomicWriteFailureForTesting(false);
        test::SetNamedTemporaryFilesForTesting(false);
        EXPECT_EQ(readBytes(p), "old copy");
        EXPECT_TRUE(temporaries(dir.path()).empty()) << named;
    }
}

// A file of 1000 bytes may be read under a limit of 1000, but 1001 may not. Pipes, folders,
// devices and missing files are refused by kind, and every message names the path.
TEST(SafeFile, ReadsAreBoundedAndNeverBlock) {
    TempDir dir;
    const fs::path d = dir.path();
    writeBytes(d / "small", std::string(1000, 's'));
    writeBytes(d / "big", std::string(1001, 'b'));
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    fs::create_directories(d / "folder");
    {
        // A file that claims to be huge costs nothing to refuse.
        std::ofstream sparse(d / "sparse", std::ios::binary);
    }
    // resize_file makes a file of 67,108,865 bytes without writing data. That is one byte over
    // kClientFileMaxBytes, which the expected message gives as 67,108,864.
    fs::resize_file(d / "sparse", (64u << 20) + 1);
    const struct {
        fs::path path;
        std::size_t limit;
        const char* refusal;  // nullptr: read
    } cases[] = {
        {d / "small", 1000, nullptr},
        {d / "big", 1000, "it is 1,001 bytes, more than the 1,000 bytes"},
        // The sizes exactly: a file a byte over the limit is not "64 MB, more than 64 MB".
        {d / "sparse", kClientFileMaxBytes,
         "it is 67,108,865 bytes (64.0 MB), more than the 67,108,864 bytes (64.0 MB) a file of this kind can be"},
        {d / "fifo", kClientFileMaxBytes, "a pipe"},
        {d / "folder", kClientFileMaxBytes, "a folder"},
        {"/dev/zero", kClientFileMaxBytes, "a device"},
        {d / "none", kClientFileMaxBytes, "No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            const std::string bytes = ReadFileBytes(c.path, c.limit);
            EXPECT_EQ(c.refusal, nullptr);
            // Only the small file reaches this point, so its size is the whole 1000 bytes.
            EXPECT_EQ(bytes.size(), 1000u);
        } catch (const FileError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
        }
    }
}

TEST(SafeFile, PrivateFolderForDocuments) {
    TempDir dir;
    const fs::path fresh = dir.path() / "a" / "Tessel_19";
    // An empty result means success. The missing parent "a" is made along the way, and the new
    // folder gets 0700.
    EXPECT_EQ(PreparePrivateFolder(fresh), "");
    EXPECT_EQ(modeOf(fresh), 0700u);

    const fs::path open = dir.path() / "open";
    fs::create_directories(open);
    fs::permissions(open, static_cast<fs::perms>(0777));
    EXPECT_EQ(PreparePrivateFolder(open), "");
    EXPECT_EQ(modeOf(open), 0700u) << "an existing folder of the user's is made private";

    writeBytes(dir.path() / "file", "");
    // The result text gives the reason on its own, without the path.
    EXPECT_EQ(PreparePrivateFolder(dir.path() / "file"), "it is not a folder");

    if (::geteuid() == 0) {
        const fs::path theirs = dir.path() / "theirs";
        fs::create_directories(theirs);
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_EQ(PreparePrivateFolder(theirs), "it belongs to another user");
        const fs::path link = dir.path() / "theirs-link";
        // The link leads to the caller's own private folder. It is still refused, because the link
        // itself belongs to 65534.
        fs::create_symlink(fresh, link);
        ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
        EXPECT_EQ(PreparePrivateFolder(link), "it is a link that belongs to another user");
    }
}

namespace {

// A user other than the process's for a file's owner, when the process may
// give files away (it runs as root); otherwise none.
std::optional<uid_t> anotherUser() {
    if (::geteuid() != 0) return std::nullopt;
    return static_cast<uid_t>(65534);  // nobody
}

}  // namespace

// A world-writable sticky folder (01777) holds a link to the victim. Whether the save follows it
// depends on whose link it is: another user's is refused, the user's own or the folder owner's is
// followed, and outside a sticky folder any link is followed.
TEST(SafeFile, LinksInASharedStickyFolderAreFollowedOnlyWhenTheirOwnerIsTrusted) {
    const std::optional<uid_t> other = anotherUser();
    if (!other) GTEST_SKIP() << "needs root to make a link that belongs to another user";
    TempDir dir;
    const fs::path shared = dir.path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path victim = dir.path() / "victim";
    writeBytes(victim, "root's own file");
    const fs::path planted = shared / "return.rf9";
    fs::create_symlink(victim, planted);
    // A group of -1 leaves the link's group unchanged.
    ASSERT_EQ(::lchown(planted.c_str(), *other, static_cast<gid_t>(-1)), 0);
    try {
        WriteFileAtomically(planted, "the return");
        FAIL() << "a link planted by another user was followed";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("another user"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readBytes(victim), "root's own file");
    EXPECT_TRUE(fs::is_symlink(planted));

    // The same link is followed when it is the user's own, or when the
    // folder's owner made it (the folder then belongs to that user).
    ASSERT_EQ(::lchown(planted.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
    WriteFileAtomically(planted, "mine");
    EXPECT_EQ(readBytes(victim), "mine");
    ASSERT_EQ(::lchown(planted.c_str(), *other, static_cast<gid_t>(-1)), 0);
    // The link and the folder now have the same owner, and the save must follow the link.
    ASSERT_EQ(::chown(shared.c_str(), *other, static_cast<gid_t>(-1)), 0);
    WriteFileAtomically(planted, "the folder owner's link");
    EXPECT_EQ(readBytes(victim), "the folder owner's link");
    // Outside a sticky folder the kernel follows any link; so does the save.
    const fs::path plain = dir.path() / "plain";
    fs::create_directory(plain);
    ASSERT_EQ(::chmod(plain.c_str(), 0777), 0);
    fs::create_symlink(victim, plain / "link.rf9");
    ASSERT_EQ(::lchown((plain / "link.rf9").c_str(), *other, static_cast<gid_t>(-1)), 0);
    WriteFileAtomically(plain / "link.rf9", "through a plain folder");
    EXPECT_EQ(readBytes(victim), "through a plain folder");
}

TEST_P(BothTemporaryKinds, AReplacedFileKeepsItsAclAndUserAttributes) {
    TempDir dir;
    const fs::path file = dir.path() / "acl.rf9";
    writeBytes(file, "old");
    fs::permissions(file, static_cast<fs::perms>(0640));
    // A file system without user attributes skips the test rather than failing it.
    if (::setxattr(file.c_str(), "user.tessel-test", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system has no user attributes";
    // A named user shut out by the ACL; the mask (rw-) shows as the group bits.
    const std::string setfacl =
        "setfacl -m u:nobody:---,g::r--,m::rw- '" + file.string() + "' 2>/dev/null";
    // u:nobody:--- adds a named entry, so the ACL is an extended one with a mask. The mask rw-
    // shows as the group bits of the mode.
    if (std::system(setfacl.c_str()) != 0) GTEST_SKIP() << "setfacl is not installed or ACLs are off";
    // The first getxattr asks only for the size, with no buffer. The second fills a string of that
    // size. No ACL gives "".
    const auto acl = [&] {
        const ssize_t n = ::getxattr(file.c_str(), "system.posix_acl_access", nullptr, 0);
        std::string value(n > 0 ? static_cast<size_t>(n) : 0, '\0');
        if (n > 0) ::getxattr(file.c_str(), "system.posix_acl_access", value.data(), value.size());
        return value;
    };
    const std::string before = acl();
    ASSERT_FALSE(before.empty());
    const unsigned mode = modeOf(file);

    WriteFileAtomically(file, "new");
    EXPECT_EQ(readBytes(file), "new");
    // The raw access ACL bytes must be identical after the replace, named entry and mask included.
    EXPECT_EQ(acl(), before);
    // Because the group bits show the mask, an unchanged mode also confirms the mask was kept.
    EXPECT_EQ(modeOf(file), mode);
    char value[16] = {};
    EXPECT_EQ(::getxattr(file.c_str(), "user.tessel-test", value, sizeof value), 4);
    EXPECT_EQ(std::string(value, 4), "kept");
}

// Commas group thousands, and 1 takes the singular. The MB figure appears only from 1,048,576
// bytes up, as bytes / 1,048,576 to one decimal. For example, 70,000,000 gives 66.76, shown as
// 66.8, and 67,108,863 gives 63.99999, shown as 64.0.
TEST(SafeFile, SizesAreSaidExactly) {
    EXPECT_EQ(ByteSizeText(0), "0 bytes");
    EXPECT_EQ(ByteSizeText(1), "1 byte");
    EXPECT_EQ(ByteSizeText(999), "999 bytes");
    EXPECT_EQ(ByteSizeText(1000), "1,000 bytes");
    EXPECT_EQ(ByteSizeText(1048575), "1,048,575 bytes");
    EXPECT_EQ(ByteSizeText(1048576), "1,048,576 bytes (1.0 MB)");
    EXPECT_EQ(ByteSizeText(kClientFileMaxBytes - 1), "67,108,863 bytes (64.0 MB)");
    EXPECT_EQ(ByteSizeText(70'000'000), "70,000,000 bytes (66.8 MB)");
}
