#include "print/ConverterJob.h"

#if defined(__linux__)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

extern char** environ;

namespace tessel {

namespace {

// ----- The watchdog -----------------------------------------------------------------
//
// It is forked from a program that may run other threads, so it makes
// nothing but system calls: no allocation, no locks, no library state. What it
// keeps is in fixed arrays.

// Messages to the watchdog: a kind, a 32-bit length, that many bytes.
constexpr char kRemoveAtEnd = 'F';  // a folder's path
constexpr char kEnvironment = 'E';  // NAME=value for the program to start
constexpr char kStart = 'S';        // the log's path, then each argument, each ended by NUL
// Replies: a kind and a 32-bit value.
constexpr char kStarted = 's';   // the program's process id
constexpr char kNotStarted = 'f';  // errno
constexpr char kExited = 'x';    // the wait status
constexpr size_t kReplyBytes = 5;

constexpr size_t kInboxBytes = 1 << 17;
constexpr size_t kMaxMessage = kInboxBytes - 5;
constexpr int kMaxFolders = 16;
constexpr int kMaxArguments = 255;

char gInbox[kInboxBytes];
size_t gFilled = 0;
char gFolders[kMaxFolders][PATH_MAX];
int gFolderCount = 0;
char* gArguments[kMaxArguments + 1];
constexpr int kMaxEnvironment = 4096;
constexpr int kMaxOwnEnvironment = 32;
char gOwnText[kMaxOwnEnvironment][PATH_MAX];  // the kEnvironment entries
int gOwnCount = 0;
char* gEnvironment[kMaxOwnEnvironment + kMaxEnvironment + 1];
pid_t gProgram = 0;  // the program started, until it is reaped
pid_t gGroup = 0;    // its process group, while it may have members
volatile sig_atomic_t gTerminated = 0;

void onTerminate(int) {
    gTerminated = 1;
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void reply(int channel, char kind, std::int32_t value) {
    char bytes[kReplyBytes];
    bytes[0] = kind;
    std::memcpy(bytes + 1, &value, sizeof value);
    writeAll(channel, bytes, sizeof bytes);
}

void pause(long nanoseconds) {
    timespec t{0, nanoseconds};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// Decimal digits of a positive number, ended by NUL, into `out` (12 bytes).
void digits(long value, char* out) {
    char reversed[24];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 20);
    for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    out[n] = '\0';
}

// Every file descriptor but `keep` closed, standard input and output on /dev/null.
void closeAllBut(int keep) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        for (int fd = 0; fd < 3; ++fd)
            if (fd != null) ::dup2(null, fd);
        if (null > 2) ::close(null);
    }
#if defined(SYS_close_range)
    if (keep > 3) ::syscall(SYS_close_range, 3u, static_cast<unsigned>(keep - 1), 0u);
    if (::syscall(SYS_close_range, static_cast<unsigned>(keep + 1), ~0u, 0u) == 0) return;
#endif
    rlimit limit{};
    long last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? static_cast<long>(limit.rlim_cur) : 4096;
    if (last > 65536 || last < 0) last = 65536;
    for (long fd = 3; fd < last; ++fd)
        if (fd != keep) ::close(static_cast<int>(fd));
}

// SIGKILL to every child of the watchdog: processes of the converter that
// left its group end up here, the watchdog being their subreaper.
void killChildren() {
    char path[64] = "/proc/self/task/";
    digits(static_cast<long>(::getpid()), path + std::strlen(path));
    std::strcat(path, "/children");
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char text[4096];
    long pid = 0;
    for (;;) {
        const ssize_t n = ::read(fd, text, sizeof text);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                pid = pid * 10 + (text[i] - '0');
            } else {
                if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
                pid = 0;
            }
        }
    }
    if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
    ::close(fd);
}

// Ends the program, its group and every descendant, and reaps them all.
void endEverything() {
    // About ten seconds for processes stuck in the kernel; then they are left.
    for (int round = 0; round < 1000; ++round) {
        bool reaped = false;
        int status = 0;
        pid_t pid;
        while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) reaped = true;
        // Every process of the converter descends from the watchdog (its
        // subreaper): without children there is none left.
        if (pid < 0 && errno == ECHILD) return;
        if (gGroup > 0 && ::kill(-gGroup, SIGKILL) != 0 && errno == ESRCH) gGroup = 0;
        killChildren();
        if (!reaped) pause(10'000'000);
    }
}

struct Dirent64 {
    std::uint64_t ino;
    std::int64_t off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

// Removes `name` below the folder `parent`: a file or link itself, a folder
// with all it holds. Links are never followed.
void removeTree(int parent, const char* name, int depth) {
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT) return;
    if (depth > 64) return;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    alignas(8) char entries[4096];
    // Removing entries while reading the folder may skip some: read it again
    // until nothing but . and .. is left.
    for (int pass = 0; pass < 100; ++pass) {
        bool any = false;
        ::lseek(folder, 0, SEEK_SET);
        for (;;) {
            const long n = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
            if (n <= 0) break;
            for (long at = 0; at < n;) {
                const auto* e = reinterpret_cast<const Dirent64*>(entries + at);
                at += e->reclen;
                if (e->name[0] == '.' && (e->name[1] == '\0' || (e->name[1] == '.' && e->name[2] == '\0')))
                    continue;
                any = true;
                removeTree(folder, e->name, depth + 1);
            }
        }
        if (!any) break;
    }
    ::close(folder);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Starts the program of a kStart message (its payload is in gInbox from `at`).
void startProgram(int channel, char* payload, size_t size) {
    if (gProgram > 0 || size == 0 || payload[size - 1] != '\0') {
        reply(channel, kNotStarted, EINVAL);
        return;
    }
    const char* log = payload;
    int count = 0;
    for (char* p = payload + std::strlen(payload) + 1; p < payload + size && count < kMaxArguments;
         p += std::strlen(p) + 1)
        gArguments[count++] = p;
    gArguments[count] = nullptr;
    if (count == 0) {
        reply(channel, kNotStarted, EINVAL);
        return;
    }
    // The environment: the entries given, then this program's but for those
    // of the same names.
    int names = 0;
    for (int i = 0; i < gOwnCount; ++i) gEnvironment[names++] = gOwnText[i];
    for (char** e = environ; e && *e && names < kMaxOwnEnvironment + kMaxEnvironment; ++e) {
        const char* equals = std::strchr(*e, '=');
        const size_t length = equals ? static_cast<size_t>(equals - *e) + 1 : std::strlen(*e);
        bool replaced = false;
        for (int i = 0; i < gOwnCount && !replaced; ++i) replaced = std::strncmp(gOwnText[i], *e, length) == 0;
        if (!replaced) gEnvironment[names++] = *e;
    }
    gEnvironment[names] = nullptr;
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open(log, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    int failed[2] = {-1, -1};
    if (in < 0 || out < 0 || ::pipe2(failed, O_CLOEXEC) != 0) {
        const int error = errno;
        for (int fd : {in, out, failed[0], failed[1]})
            if (fd >= 0) ::close(fd);
        reply(channel, kNotStarted, error);
        return;
    }
    const pid_t watchdog = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A group of its own, which the watchdog ends as a whole; and the
        // parent-death signal, should the watchdog itself be killed.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != watchdog) ::_exit(127);
        for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execve(gArguments[0], gArguments, gEnvironment);
        const int error = errno;
        if (::write(failed[1], &error, sizeof error) < 0) ::_exit(127);
        ::_exit(127);
    }
    const int forkError = errno;
    ::close(in);
    ::close(out);
    ::close(failed[1]);
    if (pid < 0) {
        ::close(failed[0]);
        reply(channel, kNotStarted, forkError);
        return;
    }
    ::setpgid(pid, pid);  // also here: the group exists before it is ended
    int error = 0;
    ssize_t n;
    while ((n = ::read(failed[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(failed[0]);
    if (n == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        reply(channel, kNotStarted, error);
        return;
    }
    gProgram = pid;
    gGroup = pid;
    reply(channel, kStarted, pid);
}

// Takes the complete messages from the inbox.
void handleMessages(int channel) {
    size_t at = 0;
    while (gFilled - at >= 5) {
        const char kind = gInbox[at];
        std::uint32_t size = 0;
        std::memcpy(&size, gInbox + at + 1, sizeof size);
        if (size > kMaxMessage) {
            gTerminated = 1;  // not a message of ours
            return;
        }
        if (gFilled - at - 5 < size) break;
        char* payload = gInbox + at + 5;
        if (kind == kRemoveAtEnd) {
            if (gFolderCount < kMaxFolders && size > 0 && size < PATH_MAX && payload[size - 1] == '\0')
                std::memcpy(gFolders[gFolderCount++], payload, size);
        } else if (kind == kEnvironment) {
            if (gOwnCount < kMaxOwnEnvironment && size > 1 && size < PATH_MAX && payload[size - 1] == '\0' &&
                std::strchr(payload, '=') != nullptr)
                std::memcpy(gOwnText[gOwnCount++], payload, size);
        } else if (kind == kStart) {
            startProgram(channel, payload, size);
        }
        at += 5 + size;
    }
    std::memmove(gInbox, gInbox + at, gFilled - at);
    gFilled -= at;
}

[[noreturn]] void watchdogMain(int channel) {
    // Above the standard descriptors, which are set to /dev/null below.
    if (channel < 3) {
        const int moved = ::fcntl(channel, F_DUPFD_CLOEXEC, 3);
        if (moved < 0) ::_exit(1);
        channel = moved;
    }
    // A session of its own: the terminal's signals for the program's group
    // (Ctrl-C, a closed terminal) do not reach it, and it outlives the program.
    ::setsid();
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    for (int s : {SIGINT, SIGQUIT, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGUSR1, SIGUSR2, SIGALRM})
        ::signal(s, SIG_IGN);
    ::signal(SIGCHLD, SIG_DFL);
    struct sigaction terminate {};
    terminate.sa_handler = onTerminate;
    ::sigemptyset(&terminate.sa_mask);
    ::sigaction(SIGTERM, &terminate, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    closeAllBut(channel);

    while (!gTerminated) {
        pollfd p{channel, POLLIN, 0};
        const int ready = ::poll(&p, 1, 25);
        if (ready > 0) {
            const ssize_t n = ::read(channel, gInbox + gFilled, kInboxBytes - gFilled);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;  // the program is gone, or done
            if (n > 0) {
                gFilled += static_cast<size_t>(n);
                handleMessages(channel);
                if (gFilled == kInboxBytes) break;
            }
        } else if (ready < 0 && errno != EINTR) {
            break;
        }
        int status = 0;
        pid_t pid;
        while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
            if (pid == gProgram) {
                gProgram = 0;
                reply(channel, kExited, status);
            }
        }
        // An empty group is forgotten: its number may be given to another.
        if (gProgram == 0 && gGroup > 0 && ::kill(-gGroup, 0) != 0 && errno == ESRCH) gGroup = 0;
    }
    endEverything();
    for (int i = gFolderCount - 1; i >= 0; --i) removeTree(AT_FDCWD, gFolders[i], 0);
    ::_exit(0);
}

std::string errorText(int error) {
    return std::strerror(error);
}

}  // namespace

// ----- The program's side -------------------------------------------------------------

ConverterJob::ConverterJob() {
    int channel[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        error_ = "no channel to the conversion's watchdog: " + errorText(errno);
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        watchdogMain(channel[1]);
    }
    const int forkError = errno;
    ::close(channel[1]);
    if (pid < 0) {
        ::close(channel[0]);
        error_ = "the conversion's watchdog could not be started: " + errorText(forkError);
        return;
    }
    watchdog_ = pid;
    channel_ = channel[0];
}

ConverterJob::~ConverterJob() {
    end();
}

bool ConverterJob::send(char kind, const std::string& payload) {
    if (channel_ < 0) {
        if (error_.empty()) error_ = "the conversion has ended";
        return false;
    }
    if (payload.size() > kMaxMessage) {
        error_ = "the conversion's arguments are too long";
        return false;
    }
    std::string message(1, kind);
    const auto size = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char*>(&size), sizeof size);
    message += payload;
    if (!writeAll(channel_, message.data(), message.size())) {
        error_ = "the conversion's watchdog is gone: " + errorText(errno);
        return false;
    }
    return true;
}

bool ConverterJob::removeAtEnd(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    const std::string path = (ec ? folder : absolute).string();
    if (path.size() + 1 >= PATH_MAX) {
        error_ = "the folder's name is too long";
        return false;
    }
    return send(kRemoveAtEnd, path + '\0');
}

namespace {

// One reply, waiting at most `milliseconds` (-1: as long as it takes).
// 0 on a reply, 1 on time out, -1 when the watchdog is gone.
int readReply(int fd, std::string& pending, int milliseconds, char& kind, std::int32_t& value) {
    while (pending.size() < kReplyBytes) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, milliseconds);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return 1;
        if (ready < 0) return -1;
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        pending.append(buffer, static_cast<size_t>(n));
    }
    kind = pending[0];
    std::memcpy(&value, pending.data() + 1, sizeof value);
    pending.erase(0, kReplyBytes);
    return 0;
}

}  // namespace

bool ConverterJob::start(const std::vector<std::string>& arguments, const std::filesystem::path& log,
                         const std::vector<std::string>& environment) {
    if (arguments.empty()) {
        error_ = "no program to start";
        return false;
    }
    for (const std::string& entry : environment) {
        if (entry.find('=') == std::string::npos || entry.find('\0') != std::string::npos ||
            entry.size() + 1 >= PATH_MAX) {
            error_ = "not an environment entry: " + entry;
            return false;
        }
        if (!send(kEnvironment, entry + '\0')) return false;
    }
    std::string payload = log.string() + '\0';
    for (const std::string& a : arguments) payload += a + '\0';
    if (!send(kStart, payload)) return false;
    char kind = 0;
    std::int32_t value = 0;
    if (readReply(channel_, pending_, -1, kind, value) != 0) {
        error_ = "the conversion's watchdog is gone";
        return false;
    }
    if (kind == kStarted) {
        group_ = value;
        return true;
    }
    error_ = errorText(value);
    return false;
}

ConverterJob::Waited ConverterJob::wait(std::chrono::milliseconds timeout,
                                        const std::function<void()>& whileWaiting, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Waited::TimedOut;
        char kind = 0;
        std::int32_t value = 0;
        const int got = channel_ < 0 ? -1
                                     : readReply(channel_, pending_, static_cast<int>(std::min<long long>(left.count(), 40)),
                                                 kind, value);
        if (got < 0) {
            error_ = "the conversion's watchdog is gone";
            return Waited::Lost;
        }
        if (got == 0 && kind == kExited) {
            status = WIFEXITED(value) ? WEXITSTATUS(value) : 128 + (WIFSIGNALED(value) ? WTERMSIG(value) : 0);
            return Waited::Exited;
        }
        if (whileWaiting) whileWaiting();
    }
}

void ConverterJob::end() {
    if (watchdog_ <= 0) return;
    // Closing the channel is the watchdog's sign to end everything.
    ::close(channel_);
    channel_ = -1;
    pending_.clear();
    int status = 0;
    while (::waitpid(watchdog_, &status, 0) < 0 && errno == EINTR) {
    }
    // A watchdog that did not end of itself has not ended the converter.
    if (group_ > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) ::kill(-group_, SIGKILL);
    watchdog_ = 0;
    group_ = 0;
}

}  // namespace tessel

#else  // not Linux: no conversion jobs

namespace tessel {

ConverterJob::ConverterJob() : error_("conversions need Linux") {}
ConverterJob::~ConverterJob() = default;
bool ConverterJob::send(char, const std::string&) {
    return false;
}
bool ConverterJob::removeAtEnd(const std::filesystem::path&) {
    return false;
}
bool ConverterJob::start(const std::vector<std::string>&, const std::filesystem::path&,
                         const std::vector<std::string>&) {
    return false;
}
ConverterJob::Waited ConverterJob::wait(std::chrono::milliseconds, const std::function<void()>&, int&) {
    return Waited::Lost;
}
void ConverterJob::end() {}

}  // namespace tessel

#endif
