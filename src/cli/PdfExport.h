// PDF files from the print document: LibreOffice converts the rich text in
// the background (headless), with a profile of its own so that it works
// while the user has LibreOffice open.
#pragma once

#include <filesystem>
#include <string>

namespace tessel::cli {

// The run folders (RunFolder) of the conversions and of the documents made
// for them, below the system's temporary folder; those a killed run left
// are removed by the next.
inline constexpr const char* kPdfFolderPrefix = "tessel19-pdf-";
inline constexpr const char* kPrintFolderPrefix = "tessel19-print-";

// The LibreOffice program that converts documents: the first of the usual
// install locations that exists, else soffice or libreoffice on the PATH.
// Empty when there is none.
std::filesystem::path FindSoffice();

// Whether `program` is a file that can be run.
bool CanRun(const std::filesystem::path& program);

// Converts `document` to the PDF file `pdf` (replacing it) with `soffice`,
// waiting until the conversion has ended. False, with `error` saying why,
// when no PDF was written.
bool ConvertToPdf(const std::filesystem::path& soffice, const std::filesystem::path& document,
                  const std::filesystem::path& pdf, std::string& error);

}  // namespace tessel::cli
