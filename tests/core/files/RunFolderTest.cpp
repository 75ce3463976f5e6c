// Run folders: private, locked while their run lives, and removed by a later
// run only when a killed run left them, never another user's.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "files/RunFolder.h"

using namespace tessel;
namespace fs = std::filesystem;
using test::TempDir;

namespace {

constexpr const char* kPrefix = "tessel19-print-";

// Makes the folder look `hours` old.
void age(const fs::path& p, int hours) {
    const auto when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - std::chrono::hours(hours));
    const timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::lutimes(p.c_str(), times), 0) << p;
}

// A run folder that a run killed with SIGKILL left behind.
fs::path killedRunsFolder(const fs::path& parent) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        RunFolder folder(parent, kPrefix);
        const std::string name = folder.path().string();
        if (::write(fds[1], name.data(), name.size()) < 0) ::_exit(1);
        ::raise(SIGKILL);
    }
    ::close(fds[1]);
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    return n > 0 ? fs::path(std::string(buffer, static_cast<size_t>(n))) : fs::path();
}

}  // namespace

TEST(RunFolder, IsPrivateLockedAndGoneWithItsRun) {
    TempDir dir;
    fs::path made;
    {
        const RunFolder folder(dir.path(), kPrefix);
        made = folder.path();
        ASSERT_FALSE(made.empty()) << folder.error();
        EXPECT_EQ(made.parent_path(), dir.path());
        EXPECT_EQ(made.filename().string().substr(0, std::string(kPrefix).size()), kPrefix);
        struct stat st {};
        ASSERT_EQ(::lstat(made.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        // Alive: a later run leaves it, however old it looks.
        age(made, 48);
        EXPECT_EQ(RemoveAbandonedRunFolders(dir.path(), kPrefix, std::chrono::system_clock::now()), 0);
        EXPECT_TRUE(fs::is_directory(made));
    }
    EXPECT_FALSE(fs::exists(made));
}

TEST(RunFolder, LeftoversOfKilledRunsAreRemovedAndNothingElse) {
    TempDir dir;
    const fs::path parent = dir.path();
    const fs::path killed = killedRunsFolder(parent);
    ASSERT_TRUE(fs::is_directory(killed));
    std::ofstream(killed / "smith.rtf") << "SSN 123-45-6789";
    age(killed, 1);

    // Not run folders of ours: another name, another length, a link to a
    // folder, a plain file.
    const fs::path other = parent / "tessel19-pdf-abcdef";
    const fs::path longer = parent / "tessel19-print-abcdefg";
    const fs::path elsewhere = parent / "elsewhere";
    const fs::path link = parent / "tessel19-print-linked";
    const fs::path file = parent / "tessel19-print-aFile0";
    for (const fs::path& p : {other, longer, elsewhere}) fs::create_directory(p);
    std::ofstream(elsewhere / "keep") << "keep";
    fs::create_directory_symlink(elsewhere, link);
    std::ofstream(file) << "file";
    // Without a lock file: a folder that LibreOffice made again after its
    // job had ended (0755, a profile, no lock) is the program's own by its
    // name and owner, whatever its age.
    const fs::path recreated = parent / "tessel19-print-RE0000";
    const fs::path oldUnlocked = parent / "tessel19-print-OLD000";
    fs::create_directories(recreated / "profile" / "user");
    ::chmod(recreated.c_str(), 0755);
    std::ofstream(recreated / "profile" / "user" / "registrymodifications.xcu") << "<items/>";
    fs::create_directory(oldUnlocked);
    for (const fs::path& p : {other, longer, elsewhere, recreated}) age(p, 2);
    age(link, 2);
    age(oldUnlocked, 30);
    // A killed run of someone else's (only root can make one to test with).
    fs::path foreign;
    if (::geteuid() == 0) {
        foreign = killedRunsFolder(parent);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        age(foreign, 2);
    }
    // A folder made after this run started is a running job's.
    const auto started = std::chrono::system_clock::now() - std::chrono::minutes(5);
    const fs::path young = killedRunsFolder(parent);

    EXPECT_EQ(RemoveAbandonedRunFolders(parent, kPrefix, started), 3);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(oldUnlocked));
    EXPECT_FALSE(fs::exists(recreated));
    for (const fs::path& p : {other, longer, elsewhere, file, young}) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(elsewhere / "keep"));
    if (!foreign.empty())
        EXPECT_TRUE(fs::is_directory(foreign)) << "another user's folder";
    else
        GTEST_LOG_(INFO) << "not root: no other user's run folder to keep";
}

TEST(RunFolder, AFolderWithoutItsLockIsLeftForAMomentOnly) {
    // A run makes its lock file right after its folder: a folder without one
    // that is only seconds old may be a run's that is starting.
    TempDir dir;
    const fs::path starting = dir.path() / "tessel19-print-STA000";
    fs::create_directory(starting);
    const auto now = std::chrono::system_clock::now();
    const auto when = std::chrono::system_clock::to_time_t(now - std::chrono::seconds(2));
    const timeval times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::lutimes(starting.c_str(), times), 0);
    EXPECT_EQ(RemoveAbandonedRunFolders(dir.path(), kPrefix, now), 0);
    EXPECT_TRUE(fs::is_directory(starting));
    EXPECT_EQ(RemoveAbandonedRunFolders(dir.path(), kPrefix, now + kRunFolderLockGrace + std::chrono::seconds(1)), 1);
    EXPECT_FALSE(fs::exists(starting));
}
