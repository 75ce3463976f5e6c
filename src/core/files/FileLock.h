// The lock a window holds on the client file it edits, as the window and the
// command line both read it: "<file>.lock" beside the file, named from the
// file's canonical path so that every name of one file (a link, a relative
// path, "..") finds the one lock.
//
// The lock file is written as Qt's QLockFile writes it (lines of the process
// id, the program's name, the computer's name, the machine id and the boot
// id), so that the program's earlier versions read it. Its holder keeps an
// exclusive flock() on it while it runs. Reading one never waits and never
// reads more than a lock file may hold: anything at the lock's path that is
// not a small regular file (a named pipe, a folder, a device, a link, a file
// of gigabytes) is reported as such and left alone.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace tessel {

// The most a lock file holds; real ones hold under 200 bytes.
inline constexpr std::size_t kLockFileMaxBytes = 4096;

// The path every name of `file` comes to: links resolved, "." and ".."
// gone. A file that does not exist yet (a name Save As is given) is its
// folder's canonical path and its own name; a folder that does not exist
// either leaves the absolute path as it is.
std::filesystem::path CanonicalFilePath(const std::filesystem::path& file);

// The lock file of the client file `file`: "<canonical path>.lock".
std::filesystem::path LockPathOf(const std::filesystem::path& file);

// Who holds the lock of a file, as read from its lock file.
struct LockHolder {
    enum class State {
        Free,       // no lock file: the file may be locked
        Held,       // a program on this computer holds it and runs
        Gone,       // left by a program on this computer that no longer runs
        Uncertain,  // held from another computer, or by a program this one
                    // cannot see (another user's, a damaged lock file): it may run
        NotALock,   // the lock's path holds something that is no lock file
    };
    State state = State::Free;
    long long pid = 0;
    std::string program;  // the program's name, as its lock file gives it
    std::string host;     // the computer's name; empty: not given
    bool elsewhere = false;  // on another computer
    // The holder in the user's words: "tessel19 (process 4711 on host)";
    // for NotALock what the path holds instead ("a named pipe").
    std::string who;
};

// Reads the lock file at `lockPath` (not the client file's path: see
// HolderOf) without waiting and without following a link.
LockHolder ReadLockHolder(const std::filesystem::path& lockPath);

// The holder of the lock of the client file `file`.
LockHolder HolderOf(const std::filesystem::path& file);

// Whether the program `pid` (named `program`, started on the boot `bootId`
// when that is given) that wrote a lock or a recovery copy on this computer
// still runs: Held, Gone or Uncertain.
LockHolder::State ProcessState(long long pid, const std::string& program, const std::string& bootId);

// This computer's boot id (empty where the system has none).
std::string CurrentBootId();

// A lock this process holds on a client file. It goes (the lock file is
// removed) when the object does or release() is called.
class FileLock {
public:
    // Takes the lock of `file`. A lock left by a program that is Gone is
    // taken over, and with `takeOver` also an Uncertain one (the user
    // agreed); a Held lock and a path that is NotALock never are. Null when
    // no lock was taken; `why` then says why, for the user.
    static std::unique_ptr<FileLock> Take(const std::filesystem::path& file, bool takeOver, std::string* why);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool isLocked() const { return fd_ >= 0; }
    // The lock file.
    const std::filesystem::path& path() const { return path_; }
    // The canonical path of the file locked.
    const std::filesystem::path& file() const { return file_; }
    // Removes the lock file (once).
    void release();

private:
    FileLock(std::filesystem::path file, std::filesystem::path path, int fd)
        : file_(std::move(file)), path_(std::move(path)), fd_(fd) {}
    std::filesystem::path file_;
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace tessel
