#include "files/RunFolder.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessel {

namespace fs = std::filesystem;

namespace {

bool isRunFolderName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) return false;
    for (char c : name.substr(prefix.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

}  // namespace

fs::path SystemTemporaryFolder() {
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : dir;
}

#if defined(_WIN32)

RunFolder::RunFolder(const fs::path& parent, std::string_view prefix) {
    std::error_code ec;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path candidate = parent / (std::string(prefix) + std::to_string(100000 + std::rand() % 900000));
        if (fs::create_directory(candidate, ec)) path_ = candidate;
    }
    if (path_.empty()) error_ = "no temporary folder could be made";
}

RunFolder::~RunFolder() {
    std::error_code ec;
    if (!path_.empty() && !keep_) fs::remove_all(path_, ec);
}

int RemoveAbandonedRunFolders(const fs::path&, std::string_view, std::chrono::system_clock::time_point) {
    return 0;
}

#else

RunFolder::RunFolder(const fs::path& parent, std::string_view prefix) {
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        error_ = std::strerror(errno);
        return;
    }
    path_ = pattern;
    // The lock lives as long as the run: the descriptor is not inherited by
    // programs the run starts, and the kernel lets go of it when the run dies.
    lock_ = ::open((path_ / kRunFolderLock).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock_ >= 0) ::flock(lock_, LOCK_EX | LOCK_NB);
}

RunFolder::~RunFolder() {
    std::error_code ec;
    if (!path_.empty() && !keep_) fs::remove_all(path_, ec);
    if (lock_ >= 0 && !keep_) ::close(lock_);
}

int RemoveAbandonedRunFolders(const fs::path& parent, std::string_view prefix,
                              std::chrono::system_clock::time_point startedBefore) {
    DIR* dir = ::opendir(parent.c_str());
    if (!dir) return 0;
    const int dirFd = ::dirfd(dir);
    const auto before = std::chrono::system_clock::to_time_t(startedBefore);
    const auto settled = std::chrono::system_clock::to_time_t(startedBefore - kRunFolderLockGrace);
    std::vector<std::string> abandoned;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isRunFolderName(entry->d_name, prefix)) continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Never another user's, never a link, never one younger than the run.
        if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || st.st_mtime >= before) continue;
        const int folder = ::openat(dirFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) continue;
        const int lock = ::openat(folder, std::string(kRunFolderLock).c_str(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        bool free;
        if (lock >= 0) {
            free = ::flock(lock, LOCK_EX | LOCK_NB) == 0;
            ::close(lock);
        } else {
            // No lock file: a folder made again after its run (LibreOffice
            // writing its profile back), or one whose run died before it
            // could lock it. A running job locks its folder at once.
            free = errno == ENOENT && st.st_mtime < settled;
        }
        ::close(folder);
        if (free) abandoned.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : abandoned) {
        std::error_code ec;
        // remove_all does not follow links; a folder of the user's own (0700)
        // holds nothing another user could have put there.
        if (fs::remove_all(parent / name, ec) > 0 && !ec) ++removed;
    }
    return removed;
}

#endif

}  // namespace tessel
