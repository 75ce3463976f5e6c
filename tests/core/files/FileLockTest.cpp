// The lock of a client file and the recovery copies, as the window and the
// command line share them: one lock for every name of a file, lock paths
// that hold no lock file never read, holders told apart by whether they run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "TestSupport.h"
#include "answers/Answers.h"
#include "files/ClientFile.h"
#include "files/FileLock.h"
#include "files/Recovery.h"

namespace fs = std::filesystem;
using namespace tessel;
using State = LockHolder::State;

namespace {

// Each test gets a new fixture and so its own folder, so names such as "smith.rf9" never meet
// across tests.
class FileLockTest : public ::testing::Test {
protected:
    // Only builds a name in the test's folder; nothing is made on disk.
    fs::path path(const std::string& name) const { return dir_.path() / name; }
    // Writes the same short content each time, so calling it again on a name overwrites the file
    // rather than failing.
    fs::path file(const std::string& name) const {
        test::WriteBytes(path(name), "return");
        return path(name);
    }
    // A lock file as this program writes it, its first line (the process)
    // and last (the boot) replaced.
    std::string lockText(long long pid, const std::string& boot = {}) {
        // Takes and lets go of a real lock on a scratch file, so the text keeps this program's own
        // format. The lock is destroyed on return, which removes its file, but the copied string
        // stays.
        std::string why;
        const fs::path scratch = file("scratch.rf9");
        auto lock = FileLock::Take(scratch, false, &why);
        EXPECT_TRUE(lock) << why;
        std::string text = test::ReadBytes(lock->path());
        // Replaces everything before the first line break with the number, whatever width the old
        // number had.
        text.replace(0, text.find('\n'), std::to_string(pid));
        // Searching back from size-2 skips the final newline and finds the break before the last
        // line. For "1\na\nb\n" (size 6), rfind('\n', 4) gives 3, so the text becomes "1\na\n" +
        // boot + "\n".
        if (!boot.empty()) text.replace(text.rfind('\n', text.size() - 2) + 1, std::string::npos, boot + "\n");
        return text;
    }

private:
    test::TempDir dir_{"tessel19-lock-"};
};

// Every spelling of the file's name, whether through a link, a chain of links or "..", must lead
// to the one lock beside the real file.
TEST_F(FileLockTest, EveryNameOfAFileHasItsOneLock) {
    const fs::path real = file("smith.rf9");
    fs::create_directory(path("sub"));
    fs::create_symlink(real, path("link.rf9"));
    // A relative link target is resolved against the link's own folder, not the working folder.
    fs::create_symlink("link.rf9", path("link2.rf9"));  // a link to a link, relative
    fs::create_symlink(path("sub"), path("folderlink"));
    // The expected lock is the fully resolved name plus ".lock", so a lock always lies next to the
    // real file.
    fs::path lock = fs::canonical(real);
    lock += ".lock";
    for (const fs::path& name : {real, path("link.rf9"), path("link2.rf9"), path("sub/../smith.rf9"),
                                 path("folderlink/../smith.rf9")}) {
        SCOPED_TRACE(name.string());
        EXPECT_EQ(LockPathOf(name), lock);
    }
    // A file Save As has yet to make, through a link that leads nowhere yet.
    fs::create_symlink(path("sub/new.rf9"), path("dangling.rf9"));
    // The file does not exist, so only its folder can be resolved, and the name is appended to
    // that folder.
    fs::path newLock = fs::canonical(path("sub"));
    newLock /= "new.rf9.lock";
    // The dangling link is followed to where it points, so a later Save As through it locks the
    // same path as one made directly.
    EXPECT_EQ(LockPathOf(path("dangling.rf9")), newLock);
    EXPECT_EQ(LockPathOf(path("folderlink/new.rf9")), newLock);

    std::string why;
    auto held = FileLock::Take(path("link.rf9"), false, &why);
    ASSERT_TRUE(held) << why;
    EXPECT_EQ(held->path(), lock);
    // Even with the user's word, a lock held by a running process (this one) is refused, and the
    // message names the holder.
    EXPECT_FALSE(FileLock::Take(path("sub/../smith.rf9"), true, &why));
    EXPECT_NE(why.find("is open in"), std::string::npos) << why;
    // Destroying the lock removes its file, which is why the lock path is then empty.
    held.reset();
    EXPECT_FALSE(fs::exists(lock));
}

TEST_F(FileLockTest, ALockPathThatHoldsNoLockFileIsNeverReadNorTaken) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        const char* said;
    };
    // Each case plants something at the lock path that this program never writes. The sparse case
    // reaches 8 << 30 = 8,589,934,592 bytes without writing data. The long case is
    // kLockFileMaxBytes + 1, which the message gives as 4,097.
    const Case cases[] = {
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a named pipe"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
        {"sparse", [](const fs::path& p) { std::ofstream(p).close(); fs::resize_file(p, std::uintmax_t(8) << 30); },
         "a file of 8,589,934,592 bytes (8192.0 MB), larger than any lock file"},
        {"too long", [](const fs::path& p) { test::WriteBytes(p, std::string(kLockFileMaxBytes + 1, '1')); },
         "a file of 4,097 bytes, larger than any lock file"},
        {"link to a lock", [this](const fs::path& p) {
             // The link leads to a well-formed lock of this very process, yet it must still count
             // as not a lock: links at the lock path are not followed.
             test::WriteBytes(path("real.lock"), lockText(::getpid()));
             fs::create_symlink(path("real.lock"), p);
         }, "a symbolic link"},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path f = file(std::string(c.name) + ".rf9");
        const fs::path lock = LockPathOf(f);
        c.plant(lock);
        const LockHolder h = HolderOf(f);
        EXPECT_EQ(h.state, State::NotALock);
        EXPECT_EQ(h.who, c.said);
        std::string why;
        EXPECT_FALSE(FileLock::Take(f, true, &why));
        // The refusal names the lock path and what was found there.
        EXPECT_EQ(why, "The lock file " + lock.string() + " is " + c.said + ", not a lock file.");
        // symlink_status keeps a link from being followed, so this checks that whatever was
        // planted was neither removed nor replaced.
        EXPECT_TRUE(fs::exists(fs::symlink_status(lock)));
    }
}

TEST_F(FileLockTest, TheHolderRunsIsGoneOrMayRun) {
    const fs::path f = file("held.rf9");
    const fs::path lock = LockPathOf(f);
    struct Case {
        const char* name;
        std::string text;
        State state;
    };
    // Names a number that no process runs under.
    const long long dead = test::DeadProcessId();
    // The parent process is running. Overwriting the second line (the program's name) makes a
    // running number belong to a different program, which must read as gone.
    std::string otherProgram = lockText(::getppid());
    // Another program runs under the number now.
    otherProgram.replace(otherProgram.find('\n') + 1, otherProgram.find('\n', otherProgram.find('\n') + 1) - otherProgram.find('\n') - 1,
                         "tessel19-that-ended");
    // Only the local, readable cases can be judged. A foreign host or an unreadable file stays
    // uncertain.
    const Case cases[] = {
        {"this process", lockText(::getpid()), State::Held},
        {"a process that is gone", lockText(dead), State::Gone},
        {"a process of an earlier boot", lockText(::getpid(), "00000000-0000-0000-0000-000000000000"), State::Gone},
        {"a number another program runs under now", otherProgram, State::Gone},
        {"another computer", "4711\ntessel19\nfaraway\n0123456789abcdef0123456789abcdef\n\n", State::Uncertain},
        {"empty", "", State::Uncertain},
        {"no process number", "tessel19\n", State::Uncertain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(lock, c.text);
        const LockHolder h = HolderOf(f);
        EXPECT_EQ(h.state, c.state) << h.who;
        // A holder with no readable process number reports 0, so the "(process N" text is checked
        // only when a number was read.
        if (h.pid != 0) {
            EXPECT_NE(h.who.find("(process " + std::to_string(h.pid)), std::string::npos) << h.who;
        }
        std::string why;
        // Without the user's word only a lock that is gone is taken over.
        auto taken = FileLock::Take(f, false, &why);
        // Uncertain locks are refused here just like held ones, because no word from the user was
        // given.
        EXPECT_EQ(bool(taken), c.state == State::Gone) << why;
        if (taken) {
            EXPECT_EQ(HolderOf(f).pid, static_cast<long long>(::getpid()));
        } else {
            // A refused take leaves the lock file byte for byte as it was.
            EXPECT_EQ(test::ReadBytes(lock), c.text);
        }
    }
}

// A holder keeps a flock() on its lock file while it runs: a lock whose
// process number reads as gone (a process of another pid namespace) but
// whose flock is held is not taken over, even with the user's word.
TEST_F(FileLockTest, ALockStillFlockedIsNeverTakenOver) {
    const fs::path f = file("flocked.rf9");
    const fs::path lock = LockPathOf(f);
    // The number reads as gone, so only the flock below keeps the lock from being taken over.
    test::WriteBytes(lock, lockText(test::DeadProcessId()));
    // flock locks belong to each open description of the file, so the lock Take opens on its own
    // descriptor conflicts with this one even though both are in the same process.
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // A held flock overrides a gone process number and makes the state Uncertain rather than Gone.
    EXPECT_EQ(HolderOf(f).state, State::Uncertain);
    std::string why;
    EXPECT_FALSE(FileLock::Take(f, true, &why));
    EXPECT_NE(why.find("is still locked by"), std::string::npos) << why;
    ::close(fd);
    // Closing the descriptor drops the flock, and the dead number then decides the state.
    EXPECT_EQ(HolderOf(f).state, State::Gone);
    EXPECT_TRUE(FileLock::Take(f, false, &why)) << why;
}

// A lock that another window took over in its place is not removed when the
// first lets go.
TEST_F(FileLockTest, ReleaseRemovesOnlyItsOwnLockFile) {
    const fs::path f = file("taken.rf9");
    std::string why;
    auto first = FileLock::Take(f, false, &why);
    ASSERT_TRUE(first) << why;
    // Stands in for another window taking the lock over: same path, new content.
    fs::remove(first->path());
    test::WriteBytes(first->path(), "4711\ntessel19\nfaraway\n\n\n");
    // The file is no longer the one this lock wrote, so release must leave it.
    first->release();
    EXPECT_EQ(test::ReadBytes(LockPathOf(f)), "4711\ntessel19\nfaraway\n\n\n");
}

TEST_F(FileLockTest, RecoveryCopiesAreNamedForTheFileAndPrivate) {
    const fs::path real = file("jones.rf9");
    fs::create_symlink(real, path("alias.rf9"));
    const fs::path folder = path("recovery");
    // The copy is named for the resolved file, so the link and the real name share one copy.
    const fs::path copy = RecoveryCopyPath(folder, path("alias.rf9"));
    EXPECT_EQ(copy, RecoveryCopyPath(folder, real));
    EXPECT_NE(copy, RecoveryCopyPath(folder, file("jones2.rf9")));
    // The name starts with the file's stem and a dash, and the tail keeps different files apart.
    EXPECT_EQ(copy.filename().string().rfind("jones-", 0), 0u) << copy;

    TAnswer store;
    store.SetText(1, 0, 11, "Typed");
    WriteRecoveryCopy(copy, real, store);
    // The folder is owner-only (0700) and the copy is owner read-write (0600).
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(copy).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const auto found = FindRecoveryCopy(folder, path("alias.rf9"));
    ASSERT_TRUE(found);
    // The recorded source is the resolved file, not the link the copy was found through.
    EXPECT_EQ(found->source, fs::canonical(real));
    TAnswer back;
    ASSERT_TRUE(ReadRecoveryCopy(*found, back));
    EXPECT_EQ(back.Text(1, 0, 11), "Typed");
    // A different file with the same stem prefix finds no copy.
    EXPECT_FALSE(FindRecoveryCopy(folder, path("jones2.rf9")));

    // A name with a line break in it is recorded whole.
    const fs::path odd = file("line\nbreak%0A.rf9");
    WriteRecoveryCopy(RecoveryCopyPath(folder, odd), odd, store);
    const auto oddFound = FindRecoveryCopy(folder, odd);
    ASSERT_TRUE(oddFound);
    EXPECT_EQ(oddFound->source, fs::canonical(odd));

    // Setting a copy aside takes it out of FindRecoveryCopy's reach but keeps it on disk.
    const fs::path kept = SetRecoveryCopyAside(*found);
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(FindRecoveryCopy(folder, real));
    RemoveRecoveryCopy(kept);
    EXPECT_FALSE(fs::exists(kept));
    // Removing a copy also removes its ".source" note beside it.
    EXPECT_FALSE(fs::exists(kept.string() + ".source"));
}

TEST_F(FileLockTest, OnlyTheCopiesOfProgramsThatEndedAreAbandoned) {
    const fs::path folder = path("recovery");
    TAnswer store;
    const fs::path live = UntitledRecoveryCopyPath(folder, 1);
    const fs::path ended = UntitledRecoveryCopyPath(folder, 2);
    EXPECT_NE(live, ended);
    // An empty source marks a copy as untitled.
    WriteRecoveryCopy(live, {}, store);
    WriteRecoveryCopy(ended, {}, store);
    WriteRecoveryCopy(RecoveryCopyPath(folder, file("titled.rf9")), path("titled.rf9"), store);
    const fs::path note = ended.string() + ".source";
    std::string text = test::ReadBytes(note);
    // Adding 4 skips "pid=" itself, so the replacement starts at the number and runs to its line
    // end.
    const size_t at = text.find("pid=") + 4;
    text.replace(at, text.find('\n', at) - at, std::to_string(test::DeadProcessId()));
    test::WriteBytes(note, text);
    const auto abandoned = AbandonedUntitledCopies(folder);
    // The live copy still names this running process and the titled copy is not untitled, so only
    // the copy whose process ended is left.
    ASSERT_EQ(abandoned.size(), 1u);
    EXPECT_EQ(abandoned[0].copy, ended);
    EXPECT_TRUE(abandoned[0].source.empty());
}

}  // namespace
