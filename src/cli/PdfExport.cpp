/*
 * Finds the LibreOffice program and turns a print document into a PDF with it, turning each
 * outcome of the conversion into a message for the user. FindSoffice and CanRun share one test: a
 * regular file this process may execute. ConvertToPdf runs that test again before converting, and
 * ends the job itself when the program is missing.
 */
#include "PdfExport.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "print/ConverterJob.h"
#include "print/LibreOffice.h"
#include "print/PdfConversion.h"

namespace tessel::cli {

namespace {

namespace fs = std::filesystem;

// is_regular_file follows links, so a link to the program counts. access with X_OK asks whether
// this process may execute the file.
bool isProgram(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

bool CanRun(const fs::path& program) {
    return isProgram(program);
}

// The fixed install locations come first. Then each program name is tried through every PATH
// folder in turn, so the first name found anywhere wins over the second name, even in an earlier
// folder.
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

bool ConvertToPdf(ConverterJob& job, const fs::path& soffice, const fs::path& document, const fs::path& pdf,
                  std::string& error) {
    if (!isProgram(soffice)) {
        // The job is ended here too, so it ends on every path out of this function, even when no
        // conversion starts.
        job.end();
        error = "LibreOffice is not installed (no program '" + soffice.string() +
                "'); it is needed to make PDF files. Install LibreOffice, or write the rich text with -o.";
        return false;
    }
    using Outcome = PdfConversionResult::Outcome;
    const PdfConversionResult result = ConvertToPdfInJob(job, soffice, document, pdf);
    switch (result.outcome) {
        case Outcome::Written:
            return true;
        case Outcome::NoFolder:
            error = "no temporary folder could be made for the conversion (" + result.detail + ")";
            break;
        case Outcome::NotStarted:
            error = "LibreOffice (" + soffice.string() + ") could not be started: " + result.detail;
            break;
        case Outcome::TimedOut:
            error = "LibreOffice took too long to make the PDF";
            break;
        case Outcome::NotMade:
            // LibreOffice's own detail, when there is any, follows on a new line.
            error = "LibreOffice did not make the PDF" + (result.detail.empty() ? std::string() : ":\n" + result.detail);
            break;
        case Outcome::NotWritten:
            // For this outcome the detail alone is the whole message.
            error = result.detail;
            break;
    }
    return false;
}

}  // namespace tessel::cli
