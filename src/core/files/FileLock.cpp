#include "files/FileLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "files/SafeFile.h"

namespace tessel {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Up to `maxBytes` of a small system file (/proc, /etc), without waiting.
std::string readSmall(const char* path, std::size_t maxBytes) {
    Fd fd(::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return {};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    std::string out(maxBytes, '\0');
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd.get(), out.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return out;
}

std::string trimmed(std::string s) {
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    std::size_t first = 0;
    while (first < s.size() && blank(s[first])) ++first;
    return s.substr(first);
}

std::string hostName() {
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

std::string machineId() {
    std::string id = trimmed(readSmall("/etc/machine-id", 64));
    if (id.empty()) id = trimmed(readSmall("/var/lib/dbus/machine-id", 64));
    return id;
}

// The name of the program that runs as `pid`, as a lock file names it (the
// file name of its executable); "" when it cannot be seen, and `gone` when
// there is no such process.
std::string programOf(long long pid, bool& gone) {
    gone = false;
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    std::array<char, 4096> target{};
    const ssize_t n = ::readlink(exe.c_str(), target.data(), target.size() - 1);
    if (n < 0) {
        gone = errno == ENOENT || errno == ESRCH;
        return {};
    }
    std::string path(target.data(), static_cast<std::size_t>(n));
    const std::string deleted = " (deleted)";  // the program was updated while it ran
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return fs::path(path).filename().string();
}

std::string describe(long long pid, const std::string& program, const std::string& host) {
    const std::string name = program.empty() ? std::string("another program") : program;
    std::string out = name + " (process " + std::to_string(pid);
    if (!host.empty()) out += " on " + host;
    return out + ")";
}

// What a path that is not a regular file holds, in the user's words.
std::string kindOf(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (!S_ISREG(st.st_mode)) return "no regular file";
    return "a file of " + ByteSizeText(static_cast<std::uintmax_t>(st.st_size)) + ", larger than any lock file";
}

bool fitsALock(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size >= 0 && static_cast<std::size_t>(st.st_size) <= kLockFileMaxBytes;
}

LockHolder notALock(const struct stat& st) {
    LockHolder h;
    h.state = LockHolder::State::NotALock;
    h.who = kindOf(st);
    return h;
}

// The lines of what QLockFile writes: pid, program, computer, machine id, boot id.
std::string lockContents() {
    bool gone = false;
    std::string program = programOf(static_cast<long long>(::getpid()), gone);
    return std::to_string(::getpid()) + "\n" + program + "\n" + hostName() + "\n" + machineId() + "\n" +
           CurrentBootId() + "\n";
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Removes the lock file at `lock` when nobody holds it: its holder keeps a
// flock() on it while it runs, and a lock another window has just made in its
// place (after removing the same stale one) is left alone.
bool removeStaleLock(const fs::path& lock) {
    // Read and write, as an exclusive flock over NFS needs.
    int raw = ::open(lock.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (raw < 0 && errno == EACCES) raw = ::open(lock.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    Fd fd(raw);
    if (fd.get() < 0) return errno == ENOENT;
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !fitsALock(opened)) return false;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
    struct stat named {};
    if (::lstat(lock.c_str(), &named) != 0) return errno == ENOENT;
    if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) return false;
    return ::unlink(lock.c_str()) == 0 || errno == ENOENT;
}

std::string reason(int err) {
    return std::generic_category().message(err);
}

}  // namespace

fs::path CanonicalFilePath(const fs::path& file) {
    std::error_code ec;
    fs::path p = fs::absolute(file, ec);
    if (ec) p = file;
    p = p.lexically_normal();
    // A link that leads nowhere yet (Save As through it makes its target)
    // is followed by hand; canonical paths need an existing file.
    for (int hops = 0; hops < 40; ++hops) {
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        p = (target.is_absolute() ? target : p.parent_path() / target).lexically_normal();
    }
    const fs::path canonical = fs::weakly_canonical(p, ec);
    return ec ? p : canonical;
}

fs::path LockPathOf(const fs::path& file) {
    fs::path lock = CanonicalFilePath(file);
    lock += ".lock";
    return lock;
}

std::string CurrentBootId() {
    return trimmed(readSmall("/proc/sys/kernel/random/boot_id", 64));
}

LockHolder::State ProcessState(long long pid, const std::string& program, const std::string& bootId) {
    if (pid <= 0) return LockHolder::State::Uncertain;
    // Started before this computer last started: it cannot run any more,
    // whatever runs under its number now.
    if (const std::string now = CurrentBootId(); !bootId.empty() && !now.empty() && bootId != now)
        return LockHolder::State::Gone;
    if (pid == static_cast<long long>(::getpid())) return LockHolder::State::Held;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return LockHolder::State::Gone;
    bool gone = false;
    const std::string running = programOf(pid, gone);
    if (gone) return LockHolder::State::Gone;
    if (running.empty() || program.empty()) return LockHolder::State::Uncertain;
    // Another program runs under the number now: the holder is gone.
    return running == fs::path(program).filename().string() ? LockHolder::State::Held : LockHolder::State::Gone;
}

LockHolder ReadLockHolder(const fs::path& lockPath) {
    LockHolder h;
    struct stat named {};
    if (::lstat(lockPath.c_str(), &named) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return h;
        h.state = LockHolder::State::Uncertain;
        h.who = "a program this account cannot see (" + reason(errno) + ")";
        return h;
    }
    if (!fitsALock(named)) return notALock(named);
    // Never waits (a pipe put there since), never follows a link.
    Fd fd(::open(lockPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return h;
        if (errno == ELOOP) {
            named.st_mode = S_IFLNK;
            return notALock(named);
        }
        h.state = LockHolder::State::Uncertain;
        h.who = "a program this account cannot see (" + reason(errno) + ")";
        return h;
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) {
        h.state = LockHolder::State::Uncertain;
        h.who = "an unknown program";
        return h;
    }
    if (!fitsALock(opened)) return notALock(opened);
    std::string bytes(kLockFileMaxBytes, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    // Its holder keeps a flock() on it while it runs (on this computer's disks).
    const bool flocked = ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!flocked) ::flock(fd.get(), LOCK_UN);

    std::array<std::string, 5> line;
    std::size_t at = 0;
    for (std::string& l : line) {
        if (at >= bytes.size()) break;
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        l = bytes.substr(at, end - at);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        at = end + 1;
    }
    const std::string& pidLine = line[0];
    bool number = !pidLine.empty() && pidLine.size() <= 18;
    for (char c : pidLine) number = number && c >= '0' && c <= '9';
    if (!number || std::stoll(pidLine) <= 0) {
        // Empty (being written this moment) or damaged: it names nobody.
        h.state = flocked ? LockHolder::State::Held : LockHolder::State::Uncertain;
        h.who = "an unknown program";
        return h;
    }
    h.pid = std::stoll(pidLine);
    h.program = line[1];
    h.host = line[2];
    bool sameHost = h.host.empty() || h.host == hostName();
    if (const std::string ours = machineId(); !line[3].empty() && !ours.empty()) sameHost = line[3] == ours;
    h.who = describe(h.pid, h.program, h.host);
    if (!sameHost) {
        h.state = LockHolder::State::Uncertain;
        h.elsewhere = true;
        return h;
    }
    h.state = ProcessState(h.pid, h.program, line[4]);
    // A process of another pid namespace (a sandbox) may hold it still.
    if (flocked && h.state == LockHolder::State::Gone) h.state = LockHolder::State::Uncertain;
    return h;
}

LockHolder HolderOf(const fs::path& file) {
    return ReadLockHolder(LockPathOf(file));
}

std::unique_ptr<FileLock> FileLock::Take(const fs::path& file, bool takeOver, std::string* why) {
    const fs::path canonical = CanonicalFilePath(file);
    fs::path lock = canonical;
    lock += ".lock";
    const auto fail = [&](const std::string& text) -> std::unique_ptr<FileLock> {
        if (why) *why = text;
        return nullptr;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        Fd fd(::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644));
        if (fd.get() >= 0) {
            // Held for as long as the lock: a reader tells a running holder by it.
            ::flock(fd.get(), LOCK_EX | LOCK_NB);
            if (!writeAll(fd.get(), lockContents())) {
                const int err = errno;
                ::unlink(lock.c_str());
                return fail("The lock file " + lock.string() + " could not be written (" + reason(err) + ").");
            }
            ::fdatasync(fd.get());
            return std::unique_ptr<FileLock>(new FileLock(canonical, lock, fd.release()));
        }
        if (errno != EEXIST)
            return fail("The lock file " + lock.string() + " could not be made (" + reason(errno) + ").");
        const LockHolder holder = ReadLockHolder(lock);
        switch (holder.state) {
            case LockHolder::State::Free:
                continue;  // gone meanwhile
            case LockHolder::State::Held:
                return fail(canonical.string() + " is open in " + holder.who + ".");
            case LockHolder::State::NotALock:
                return fail("The lock file " + lock.string() + " is " + holder.who + ", not a lock file.");
            case LockHolder::State::Uncertain:
                if (!takeOver) return fail(canonical.string() + " is locked by " + holder.who + ".");
                break;
            case LockHolder::State::Gone:
                break;
        }
        if (!removeStaleLock(lock)) return fail(canonical.string() + " is still locked by " + holder.who + ".");
    }
    return fail(canonical.string() + " could not be locked: another program locks it at the same time.");
}

FileLock::~FileLock() {
    release();
}

void FileLock::release() {
    if (fd_ < 0) return;
    // Only our own lock file goes: one that took its place (taken over by
    // another window) stays.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace tessel
