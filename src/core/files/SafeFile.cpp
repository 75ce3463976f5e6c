// The one place where the program talks to the operating system's file calls
// directly: reading only regular files without blocking on a pipe, and
// saving through a private temporary file with the POSIX calls that make the
// replacement safe in a shared folder. The Windows branch keeps the simpler
// temporary-file-and-rename save.
#include "files/SafeFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#if defined(_WIN32)
#include <fstream>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <utility>
#endif

namespace tessel {

namespace fs = std::filesystem;

namespace detail {
bool FailAtomicWrites = false;
bool NamedTemporaryFiles = false;
}  // namespace detail

namespace {

std::string reason(int err) {
    return std::strerror(err);
}

std::string quoted(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

std::string cannotSave(const fs::path& p, const std::string& why) {
    return "Cannot save " + quoted(p) + ": " + why;
}

// `size` is the file's size when it is known, else 0.
std::string tooLarge(const fs::path& p, std::size_t maxBytes, std::uintmax_t size = 0) {
    return "Cannot read file " + quoted(p) + ": it is " +
           (size > maxBytes ? ByteSizeText(size) + ", more than" : std::string("larger than")) + " the " +
           ByteSizeText(maxBytes) + " a file of this kind can be";
}

// A name nobody can guess: 64 random bits.
std::string temporaryName(const std::string& target) {
    static std::random_device device;
    const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    static const char* hex = "0123456789abcdef";
    std::string name = "." + target + std::string(kTemporaryInfix);
    for (int shift = 60; shift >= 0; shift -= 4) name.push_back(hex[(bits >> shift) & 15]);
    name += kTemporarySuffix;
    return name;
}

// Whether `entry` is a temporary file name made by temporaryName(target).
[[maybe_unused]] bool isTemporaryName(std::string_view entry, const std::string& target) {
    const std::string prefix = "." + target + std::string(kTemporaryInfix);
    if (entry.size() != prefix.size() + 16 + kTemporarySuffix.size()) return false;
    if (entry.substr(0, prefix.size()) != prefix) return false;
    if (entry.substr(entry.size() - kTemporarySuffix.size()) != kTemporarySuffix) return false;
    for (char c : entry.substr(prefix.size(), 16))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string ByteSizeText(std::uintmax_t bytes) {
    std::string digits = std::to_string(bytes);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    std::string text = digits + (bytes == 1 ? " byte" : " bytes");
    if (bytes >= (1u << 20)) {
        char mb[32];
        std::snprintf(mb, sizeof mb, " (%.1f MB)", static_cast<double>(bytes) / (1u << 20));
        text += mb;
    }
    return text;
}

#if defined(_WIN32)

std::string ReadFileBytes(const fs::path& path, std::size_t maxBytes) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw FileError("Cannot open file " + quoted(path) + ": it is a folder");
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
        throw FileError("Cannot open file " + quoted(path) + ": it is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("Cannot open file " + quoted(path) + ": " + reason(errno));
    std::string bytes;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > maxBytes) throw FileError(tooLarge(path, maxBytes));
    }
    if (in.bad()) throw FileError("Cannot read file " + quoted(path) + ": " + reason(errno));
    return bytes;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, unsigned) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw FileError(cannotSave(path, "the folder " + quoted(dir) + " does not exist"));
    if (fs::is_directory(path, ec)) throw FileError(cannotSave(path, "a folder has that name"));
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
        throw FileError(cannotSave(path, "it is not a regular file"));
    const fs::path tmp = dir / temporaryName(path.filename().string());
    {
        std::ofstream out(tmp, std::ios::binary);
        if (!out) throw FileError(cannotSave(path, reason(errno)));
        out.write(bytes.data(), static_cast<std::streamsize>(detail::FailAtomicWrites ? bytes.size() / 2 : bytes.size()));
        out.flush();
        if (!out || detail::FailAtomicWrites) {
            out.close();
            fs::remove(tmp, ec);
            throw FileError(cannotSave(path, detail::FailAtomicWrites ? reason(ENOSPC) : "the file could not be written"));
        }
    }
    if (fs::exists(path, ec)) {
        const auto perms = fs::status(path, ec).permissions();
        if ((perms & fs::perms::owner_write) == fs::perms::none) {
            fs::remove(tmp, ec);
            throw FileError(cannotSave(path, "the file is read-only"));
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignore;
        fs::remove(tmp, ignore);
        throw FileError(cannotSave(path, ec.message()));
    }
}

std::string PreparePrivateFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return "it cannot be created";
    return {};
}

#else

namespace {

// Closes a descriptor when the scope ends.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

bool writeAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Removes the temporary files of earlier saves of `target` that were killed
// before they finished. A save in progress holds a lock on its file, so
// only abandoned files of the user's own are taken away.
void removeAbandonedTemporaries(int dirFd, const std::string& target) {
    const int listFd = ::dup(dirFd);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    std::vector<std::string> abandoned;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, target)) continue;
        Descriptor fd(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        abandoned.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : abandoned) ::unlinkat(dirFd, name.c_str(), 0);
}

// In a folder that everybody may write to and only owners may delete from
// (/tmp, mode 1777), a link that belongs neither to the user nor to the
// folder's owner may have been planted to lead a save elsewhere. The kernel
// refuses to follow such links on open (protected_symlinks); the save reads
// links itself, so it applies the same rule.
void refuseForeignLinkInSharedFolder(const fs::path& path, const fs::path& link, const struct stat& linkStatus) {
    const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    if (!shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == dir.st_uid) return;
    throw FileError(cannotSave(path, "it is a symbolic link that another user made in the shared folder " +
                                         quoted(folder) + "; it is not followed. Save under another name"));
}

// The extended attributes a replaced file keeps: its POSIX access ACL (so
// that users the ACL shuts out stay shut out) and the user's own attributes.
using Attributes = std::vector<std::pair<std::string, std::string>>;

bool keptAttribute(std::string_view name) {
    return name == "system.posix_acl_access" || name.substr(0, 5) == "user.";
}

Attributes readAttributes(const fs::path& file) {
    Attributes kept;
    std::vector<char> names;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t n = ::llistxattr(file.c_str(), nullptr, 0);
        if (n <= 0) return kept;  // none, or a file system without them
        names.resize(static_cast<std::size_t>(n));
        const ssize_t got = ::llistxattr(file.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) return kept;
        names.clear();
    }
    for (std::size_t i = 0; i < names.size();) {
        const std::string name(names.data() + i);
        i += name.size() + 1;
        if (!keptAttribute(name)) continue;
        const ssize_t n = ::lgetxattr(file.c_str(), name.c_str(), nullptr, 0);
        if (n < 0) continue;
        std::string value(static_cast<std::size_t>(n), '\0');
        const ssize_t got = ::lgetxattr(file.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0) continue;
        value.resize(static_cast<std::size_t>(got));
        kept.emplace_back(name, std::move(value));
    }
    return kept;
}

// Puts the attributes on the new file. The ACL must arrive (after the mode,
// which would otherwise widen its mask); a user attribute the file system
// will not take is left behind.
bool writeAttributes(int fd, const Attributes& attributes, int& err) {
    for (const auto& [name, value] : attributes) {
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) == 0) continue;
        if (name == "system.posix_acl_access") {
            err = errno;
            return false;
        }
    }
    return true;
}

// The file a path names after following symbolic links (which need not
// exist yet), and its status when it does.
fs::path followLinks(const fs::path& path, struct stat& st, bool& exists) {
    fs::path target = path;
    for (int hops = 0;; ++hops) {
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno != ENOENT) throw FileError(cannotSave(path, reason(errno)));
            exists = false;
            return target;
        }
        if (!S_ISLNK(st.st_mode)) {
            exists = true;
            return target;
        }
        if (hops == 40) throw FileError(cannotSave(path, reason(ELOOP)));
        refuseForeignLinkInSharedFolder(path, target, st);
        std::error_code ec;
        const fs::path to = fs::read_symlink(target, ec);
        if (ec) throw FileError(cannotSave(path, ec.message()));
        target = to.is_absolute() ? to : (target.has_parent_path() ? target.parent_path() : fs::path(".")) / to;
    }
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0077);
    ::umask(mask);
    return mask;
}

// Writes, flushes and dresses the temporary file; false with `err` set.
bool fillTemporary(int fd, std::string_view bytes, bool replacing, const struct stat& old, unsigned newMode,
                   const Attributes& attributes, int& err) {
    if (detail::FailAtomicWrites) {
        int ignore = 0;
        writeAll(fd, bytes.substr(0, bytes.size() / 2), ignore);
        err = ENOSPC;
        return false;
    }
    if (!writeAll(fd, bytes, err)) return false;
    if (replacing) {
        // The owner can be given back only by a privileged process; the group
        // by any member of it. Either failing leaves the file the user's own.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            err = errno;
            return false;
        }
        if (!writeAttributes(fd, attributes, err)) return false;
    } else if ((newMode & 07777) != 0600) {
        if (::fchmod(fd, static_cast<mode_t>(newMode & 07777) & ~currentUmask()) != 0) {
            err = errno;
            return false;
        }
    }
    if (::fsync(fd) != 0) {
        err = errno;
        return false;
    }
    return true;
}

}  // namespace

std::string ReadFileBytes(const fs::path& path, std::size_t maxBytes) {
    // Without O_NONBLOCK opening a pipe would wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) throw FileError("Cannot open file " + quoted(path) + ": " + reason(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw FileError("Cannot read file " + quoted(path) + ": " + reason(errno));
    if (S_ISDIR(st.st_mode)) throw FileError("Cannot open file " + quoted(path) + ": it is a folder");
    if (!S_ISREG(st.st_mode))
        throw FileError("Cannot open file " + quoted(path) + ": it is " + kindOf(st.st_mode) +
                        ", not a regular file");
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        throw FileError(tooLarge(path, maxBytes, static_cast<std::uintmax_t>(st.st_size)));
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The file grew while it was read.
            if (bytes.size() > maxBytes) throw FileError(tooLarge(path, maxBytes));
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError("Cannot read file " + quoted(path) + ": " + reason(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) throw FileError(tooLarge(path, maxBytes));
    bytes.resize(got);
    return bytes;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, unsigned newFileMode) {
    if (path.empty()) throw FileError("Cannot save: no file name was given");
    struct stat old {};
    bool replacing = false;
    const fs::path target = followLinks(path, old, replacing);
    if (replacing) {
        if (S_ISDIR(old.st_mode)) throw FileError(cannotSave(path, "a folder has that name"));
        if (!S_ISREG(old.st_mode))
            throw FileError(cannotSave(path, std::string("it is ") + kindOf(old.st_mode) +
                                                 ", not a regular file, and is left as it is"));
        if ((old.st_mode & S_IWUSR) == 0) throw FileError(cannotSave(path, "the file is read-only"));
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            throw FileError(cannotSave(path, "you may not change the file (" + reason(errno) + ")"));
    }
    const Attributes attributes = replacing ? readAttributes(target) : Attributes{};
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    Descriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw FileError(cannotSave(path, "the folder " + quoted(dir) + " does not exist"));
        throw FileError(cannotSave(path, reason(errno)));
    }
    removeAbandonedTemporaries(dirFd.get(), name);

    Descriptor fd;
    std::string temporary;  // the temporary file's name once it has one
    int err = 0;
    bool unnamed = false;
#ifdef O_TMPFILE
    if (!detail::NamedTemporaryFiles) {
        fd.reset(::openat(dirFd.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        unnamed = fd.get() >= 0;
    }
#endif
    // A fresh name, created exclusively and without following a link that
    // someone may have planted under it.
    const auto createNamed = [&] {
        for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
            temporary = temporaryName(name);
            fd.reset(::openat(dirFd.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0600));
            if (fd.get() < 0 && errno != EEXIST) throw FileError(cannotSave(path, reason(errno)));
        }
        if (fd.get() < 0) throw FileError(cannotSave(path, "no temporary file could be created"));
        // Marks the file as in use, so that another save does not take it
        // for an abandoned one.
        ::flock(fd.get(), LOCK_EX | LOCK_NB);
    };
    const auto fail = [&](const std::string& why) {
        if (!temporary.empty()) ::unlinkat(dirFd.get(), temporary.c_str(), 0);
        throw FileError(cannotSave(path, why));
    };
    if (unnamed)
        ::flock(fd.get(), LOCK_EX | LOCK_NB);
    else
        createNamed();
    if (!fillTemporary(fd.get(), bytes, replacing, old, newFileMode, attributes, err)) fail(reason(err));

    if (unnamed) {
        // An unnamed file gets its name only now, complete; a rename then
        // puts it in the target's place in one step.
        const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
        int linkErr = EEXIST;
        for (int attempt = 0; attempt < 100 && linkErr == EEXIST; ++attempt) {
            temporary = temporaryName(name);
            linkErr = ::linkat(AT_FDCWD, self.c_str(), dirFd.get(), temporary.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                                             : errno;
            if (linkErr) temporary.clear();
        }
        if (linkErr) {
            // No way to name it (no /proc): write a named temporary instead.
            fd.reset();
            createNamed();
            if (!fillTemporary(fd.get(), bytes, replacing, old, newFileMode, attributes, err)) fail(reason(err));
        }
    }
    if (::renameat(dirFd.get(), temporary.c_str(), dirFd.get(), name.c_str()) != 0) fail(reason(errno));
    // The new name is on disk only once the folder is.
    ::fsync(dirFd.get());
}

std::string PreparePrivateFolder(const fs::path& folder) {
    if (folder.empty()) return "no folder was given";
    std::error_code ec;
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return reason(errno);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return reason(errno);
    // A link of someone else's could lead the documents anywhere.
    if (S_ISLNK(st.st_mode) && st.st_uid != ::geteuid()) return "it is a link that belongs to another user";
    if (::stat(folder.c_str(), &st) != 0) return reason(errno);
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (st.st_uid != ::geteuid()) return "it belongs to another user";
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return reason(errno);
    return {};
}

#endif

}  // namespace tessel
