// PDF files from the print document, made by LibreOffice in a conversion job
// (print/PdfConversion.h): when the job ends, or this program dies, no
// LibreOffice process and no file of the job is left.
#pragma once

#include <filesystem>
#include <string>

namespace tessel {
class ConverterJob;
}

namespace tessel::cli {

// The run folders (RunFolder) of the documents made for a conversion, below
// the system's temporary folder; those a killed run left are removed by the
// next. The conversions' own are print/PdfConversion.h's kPdfFolderPrefix.
inline constexpr const char* kPrintFolderPrefix = "tessel19-print-";

// The LibreOffice program that converts documents: the first of the usual
// install locations that exists, else soffice or libreoffice on the PATH.
// Empty when there is none.
std::filesystem::path FindSoffice();

// Whether `program` is a file that can be run.
bool CanRun(const std::filesystem::path& program);

// Converts `document` to the PDF file `pdf` (replacing it) with `soffice` in
// `job`, waiting until the conversion has ended, and ends the job. False,
// with `error` saying why, when no PDF was written.
bool ConvertToPdf(ConverterJob& job, const std::filesystem::path& soffice, const std::filesystem::path& document,
                  const std::filesystem::path& pdf, std::string& error);

}  // namespace tessel::cli
