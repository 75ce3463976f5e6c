#include "PdfExport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "files/RunFolder.h"
#include "files/SafeFile.h"
#include "print/LibreOffice.h"

extern char** environ;

namespace tessel::cli {

namespace {

namespace fs = std::filesystem;

// The longest a conversion may take before it is given up.
constexpr auto kTimeout = std::chrono::minutes(3);
// Far more than all pages of a return make.
constexpr std::size_t kPdfMaxBytes = 256u << 20;

bool isProgram(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// A file: URL for a local path, with the characters a URL cannot hold escaped.
std::string fileUrl(const fs::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Runs the program with its output going to `log`; the exit status, or -1
// (with `error` set) when it could not be run or did not end in time.
int run(const std::vector<std::string>& arguments, const fs::path& log, std::string& error) {
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Opened before the fork: the child may only make async-signal-safe calls.
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) {
        error = "LibreOffice could not be started: " + std::string(std::strerror(errno));
        if (in >= 0) ::close(in);
        if (out >= 0) ::close(out);
        return -1;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // LibreOffice goes when this program goes, also when it is killed:
        // a conversion left running would keep the document open.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    const int forkError = errno;
    ::close(in);
    ::close(out);
    if (pid < 0) {
        error = "LibreOffice (" + arguments[0] + ") could not be started: " + std::strerror(forkError);
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            error = std::string("waiting for LibreOffice failed: ") + std::strerror(errno);
            return -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            error = "LibreOffice took too long to make the PDF";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

bool CanRun(const fs::path& program) {
    return isProgram(program);
}

fs::path FindSoffice() {
    for (const std::string& c : LibreOfficeLocations())
        if (isProgram(c)) return c;
    if (const char* path = std::getenv("PATH")) {
        for (const char* name : kLibreOfficeProgramNames) {
            std::istringstream dirs(path);
            std::string dir;
            while (std::getline(dirs, dir, ':'))
                if (!dir.empty() && isProgram(fs::path(dir) / name)) return fs::path(dir) / name;
        }
    }
    return {};
}

bool ConvertToPdf(const fs::path& soffice, const fs::path& document, const fs::path& pdf,
                  std::string& error) {
    if (!isProgram(soffice)) {
        error = "LibreOffice is not installed (no program '" + soffice.string() +
                "'); it is needed to make PDF files. Install LibreOffice, or write the rich text with -o.";
        return false;
    }
    RemoveAbandonedRunFolders(SystemTemporaryFolder(), kPdfFolderPrefix, std::chrono::system_clock::now());
    const RunFolder work(SystemTemporaryFolder(), kPdfFolderPrefix);
    if (work.path().empty()) {
        error = "no temporary folder could be made for the conversion (" + work.error() + ")";
        return false;
    }
    std::error_code ec;
    const fs::path out = work.path() / "out";
    fs::create_directories(out, ec);
    const fs::path source = fs::absolute(document, ec);
    const int status =
        run({soffice.string(), "-env:UserInstallation=" + fileUrl(work.path() / "profile"), "--headless",
             "--norestore", "--convert-to", "pdf", "--outdir", out.string(), source.string()},
            work.path() / "log", error);
    if (status < 0) return false;
    const fs::path made = out / (source.stem().string() + ".pdf");
    if (status != 0 || !fs::is_regular_file(made, ec)) {
        const std::string log = readText(work.path() / "log");
        error = "LibreOffice did not make the PDF" + (log.empty() ? std::string() : ":\n" + log);
        return false;
    }
    // Copied rather than renamed (the temporary folder may be on another
    // file system), through a safe save: a new PDF is private to the user.
    try {
        WriteFileAtomically(pdf, ReadFileBytes(made, kPdfMaxBytes), 0600);
    } catch (const FileError& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace tessel::cli
