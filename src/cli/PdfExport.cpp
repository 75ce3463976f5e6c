#include "PdfExport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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

#include "print/LibreOffice.h"
#include "files/SafeFile.h"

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

// A folder of our own below the system's temporary folder, removed at the end.
class WorkFolder {
public:
    WorkFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "tessel19-pdf-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) path = name.data();
    }
    ~WorkFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    fs::path path;
};

// Runs the program with its output going to `log`; the exit status, or -1
// (with `error` set) when it could not be run or did not end in time.
int run(const std::vector<std::string>& arguments, const fs::path& log, std::string& error) {
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        error = "LibreOffice (" + arguments[0] + ") could not be started: " + std::strerror(spawned);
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
    WorkFolder work;
    if (work.path.empty()) {
        error = "no temporary folder could be made for the conversion";
        return false;
    }
    std::error_code ec;
    const fs::path out = work.path / "out";
    fs::create_directories(out, ec);
    const fs::path source = fs::absolute(document, ec);
    const int status =
        run({soffice.string(), "-env:UserInstallation=" + fileUrl(work.path / "profile"), "--headless",
             "--norestore", "--convert-to", "pdf", "--outdir", out.string(), source.string()},
            work.path / "log", error);
    if (status < 0) return false;
    const fs::path made = out / (source.stem().string() + ".pdf");
    if (status != 0 || !fs::is_regular_file(made, ec)) {
        const std::string log = readText(work.path / "log");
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
