// The print document as a PDF file: LibreOffice converts the rich text in
// the background (headless), with a profile of its own so that it works
// while the user has LibreOffice open, inside a ConverterJob so that neither
// LibreOffice nor the documents outlive the conversion. The window's Export
// PDF and tessel19-cli print --pdf both convert this way.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace tessel {

class ConverterJob;

// The conversions' run folders (RunFolder) below the system's temporary
// folder; those a killed run left, or that LibreOffice made again after its
// job, are removed by the next conversion.
inline constexpr const char* kPdfFolderPrefix = "tessel19-pdf-";
// The longest a conversion may take before it is given up.
inline constexpr std::chrono::milliseconds kPdfTimeout = std::chrono::minutes(3);

struct PdfConversionResult {
    enum class Outcome {
        Written,     // the PDF is written
        NoFolder,    // no run folder could be made; `detail` says why
        NotStarted,  // LibreOffice could not be started; `detail` says why
        TimedOut,    // LibreOffice took longer than the timeout and was ended
        NotMade,     // LibreOffice made no PDF; `detail` is what it said
        NotWritten,  // the PDF could not be written where asked; `detail` says why
    };
    Outcome outcome = Outcome::NotMade;
    std::string detail;
    bool ok() const { return outcome == Outcome::Written; }
};

// Converts `document` to the PDF file `pdf` (replacing it in one step, mode
// 0600) with the LibreOffice program `soffice`, in `job`, waiting until it is
// done; `whileWaiting` runs every few hundredths of a second meanwhile. The
// job is ended before this returns: every process of the conversion has
// ended and every folder given to the job (removeAtEnd) is gone.
PdfConversionResult ConvertToPdfInJob(ConverterJob& job, const std::filesystem::path& soffice,
                                      const std::filesystem::path& document, const std::filesystem::path& pdf,
                                      std::chrono::milliseconds timeout = kPdfTimeout,
                                      const std::function<void()>& whileWaiting = {});

// A file: URL for a local path, with the characters a URL cannot hold escaped.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace tessel
