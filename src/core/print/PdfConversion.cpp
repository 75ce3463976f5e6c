#include "print/PdfConversion.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "files/RunFolder.h"
#include "files/SafeFile.h"
#include "print/ConverterJob.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

// Far more than all pages of a return make.
constexpr std::size_t kPdfMaxBytes = 256u << 20;
// What is kept of LibreOffice's own words when it made no PDF.
constexpr std::size_t kLogShown = 4096;

std::string readLog(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(kLogShown, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

// Ends the job when the conversion returns, before its run folder goes: no
// process of it may write there again.
struct EndJob {
    ConverterJob& job;
    ~EndJob() { job.end(); }
};

}  // namespace

std::string FileUrl(const fs::path& path) {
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

PdfConversionResult ConvertToPdfInJob(ConverterJob& job, const fs::path& soffice, const fs::path& document,
                                      const fs::path& pdf, std::chrono::milliseconds timeout,
                                      const std::function<void()>& whileWaiting) {
    using Outcome = PdfConversionResult::Outcome;
    const auto started = std::chrono::system_clock::now();
    RemoveAbandonedRunFolders(SystemTemporaryFolder(), kPdfFolderPrefix, started);
    const RunFolder work(SystemTemporaryFolder(), kPdfFolderPrefix);
    const EndJob ending{job};
    if (work.path().empty()) return {Outcome::NoFolder, work.error()};
    if (!job.ok() || !job.removeAtEnd(work.path())) return {Outcome::NotStarted, job.error()};
    std::error_code ec;
    const fs::path out = work.path() / "out";
    fs::create_directories(out, ec);
    // LibreOffice's own temporary files (copies of the document among them)
    // go into the run folder too.
    const fs::path temporary = work.path() / "tmp";
    fs::create_directories(temporary, ec);
    const fs::path source = fs::absolute(document, ec);
    if (!job.start({soffice.string(), "-env:UserInstallation=" + FileUrl(work.path() / "profile"), "--headless",
                    "--norestore", "--convert-to", "pdf", "--outdir", out.string(), source.string()},
                   work.path() / "log", {"TMPDIR=" + temporary.string()}))
        return {Outcome::NotStarted, job.error()};
    int status = 0;
    switch (job.wait(timeout, whileWaiting, status)) {
        case ConverterJob::Waited::TimedOut:
            return {Outcome::TimedOut, {}};
        case ConverterJob::Waited::Lost:
            return {Outcome::NotMade, job.error()};
        case ConverterJob::Waited::Exited:
            break;
    }
    const fs::path made = out / (source.stem().string() + ".pdf");
    if (status != 0 || !fs::is_regular_file(made, ec)) return {Outcome::NotMade, readLog(work.path() / "log")};
    // Copied rather than renamed (the temporary folder may be on another
    // file system), through a safe save: a new PDF is private to the user.
    try {
        WriteFileAtomically(pdf, ReadFileBytes(made, kPdfMaxBytes), 0600);
    } catch (const FileError& e) {
        return {Outcome::NotWritten, e.what()};
    }
    return {Outcome::Written, {}};
}

}  // namespace tessel
