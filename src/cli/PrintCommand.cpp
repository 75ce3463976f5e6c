// tessel19-cli print: the Print command without a window. The return is read,
// recomputed until it settles, and the selected pages are filled from the
// installed templates and written as one rich-text document, and converted
// to PDF by LibreOffice when asked.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Commands.h"
#include "PdfExport.h"
#include "answers/PageCatalogue.h"
#include "calc/Settle.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "files/RunFolder.h"
#include "print/ConverterJob.h"
#include "print/FileNoCase.h"
#include "print/FormSelect.h"
#include "print/PrtSend.h"
#include "review/Review.h"

namespace tessel::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: tessel19-cli print IN.rf9 [-o OUT.rtf] [--pdf OUT.pdf] [--pages auto|all|none|LIST]\n"
    "                          [--data DIR] [--soffice PROG] [--mark-overrides] [--recover]\n"
    "  -o OUT.rtf     the rich-text document\n"
    "  --pdf OUT.pdf  the same document as PDF, made by LibreOffice (which must be installed)\n"
    "  --soffice PROG the LibreOffice program for --pdf (default: the installed one)\n"
    "  --pages auto   the pages the print dialog offers checked (default)\n"
    "  --pages all    every page\n"
    "  --pages LIST   page copies separated by commas, each PAGE or PAGE:COPY with the\n"
    "                 answer copy (0 = first page), e.g. 1,2,6:1,3, and 'statements' for\n"
    "                 the statement pages (auto and all print them when a page refers to one)\n"
    "  --data DIR     the folder holding RTF/ and DAT/ (default: the installed data)\n"
    "  --mark-overrides  a review copy, not for filing: overridden figures in colour and\n"
    "                 \"NOT FOR FILING\" on every page (default: the copy to file, one colour)\n"
    "  --recover      print what can be read of a damaged return instead of stopping\n";

int usageError(const std::string& message) {
    return UsageError("print", kUsage, message);
}

bool allDigits(const std::string& s) {
    if (s.empty() || s.size() > 3) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The page copies a print job can take, as --pages names them, e.g. "pages 1
// to 5, 12 to 16 and 19 copy 0; pages 6 to 11 copies 0 to 3".
std::string printablePageCopies() {
    std::map<int, std::vector<int>> pagesByCopies;  // in page order
    for (const PageEntry& e : PageCatalogue())
        if (e.printOrder > 0) pagesByCopies[e.screenCopies].push_back(e.page);
    std::string text;
    for (const auto& [copies, pages] : pagesByCopies) {
        std::vector<std::string> runs;  // "1 to 5" for pages that follow each other
        for (size_t i = 0; i < pages.size();) {
            size_t last = i;
            while (last + 1 < pages.size() && pages[last + 1] == pages[last] + 1) ++last;
            runs.push_back(std::to_string(pages[i]) + (last == i ? "" : " to " + std::to_string(pages[last])));
            i = last + 1;
        }
        text += text.empty() ? "" : "; ";
        text += pages.size() == 1 ? "page " : "pages ";
        for (size_t r = 0; r < runs.size(); ++r)
            text += (r == 0 ? "" : r + 1 == runs.size() ? " and " : ", ") + runs[r];
        text += copies == 1 ? " copy 0" : " copies 0 to " + std::to_string(copies - 1);
    }
    return text;
}

// The selection a --pages value names, and whether it names the statement
// pages; an error text when it names a page copy that is never printed or is
// not a list of page copies.
std::optional<PrintSelection> parsePageList(const std::string& list, bool& statements, std::string& error) {
    PrintSelection selection{};
    statements = false;
    if (list.empty() || list == "none") return selection;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        if (item == "statements") {
            statements = true;
            start = comma + 1;
            continue;
        }
        const size_t colon = item.find(':');
        const std::string pageText = item.substr(0, colon);
        const std::string copyText = colon == std::string::npos ? "0" : item.substr(colon + 1);
        if (!allDigits(pageText) || !allDigits(copyText)) {
            error = "'" + item + "' in --pages is not PAGE or PAGE:COPY";
            return std::nullopt;
        }
        const int page = std::stoi(pageText);
        const int copy = std::stoi(copyText);
        const int row = PrintRowOf(page, copy);
        if (row < 0) {
            error = "page " + std::to_string(page) + " copy " + std::to_string(copy) +
                    " is not printed (printable: " + printablePageCopies() + ")";
            return std::nullopt;
        }
        selection[row] = true;
        start = comma + 1;
    }
    return selection;
}

// Converts the document to `pdf`: the file written with -o, or else a
// temporary copy named after the PDF. The conversion's job is started first:
// whenever this program ends, killed or not, the job ends LibreOffice and
// removes the temporary copy and the conversion's files.
int writePdf(const fs::path& soffice, const std::string& output, const std::string& pdf,
             const std::string& printed) {
    ConverterJob job;
    if (!job.ok()) {
        std::cerr << "tessel19-cli print: " << job.error() << "\nno PDF written\n";
        return 1;
    }
    fs::path document = output;
    std::optional<RunFolder> temporary;
    if (output.empty()) {
        // A folder of our own (0700, a name nobody can take first): the
        // document carries Social Security numbers.
        RemoveAbandonedRunFolders(SystemTemporaryFolder(), kPrintFolderPrefix, std::chrono::system_clock::now());
        temporary.emplace(SystemTemporaryFolder(), kPrintFolderPrefix);
        if (temporary->path().empty()) {
            std::cerr << "tessel19-cli print: no temporary folder could be made: " << temporary->error() << "\n";
            return 1;
        }
        if (!job.removeAtEnd(temporary->path())) {
            std::cerr << "tessel19-cli print: " << job.error() << "\nno PDF written\n";
            return 1;
        }
        document = temporary->path() / fs::path(pdf).filename().replace_extension(".rtf");
        try {
            WritePrintDocument(document, printed);
        } catch (const FileError& e) {
            std::cerr << "tessel19-cli print: " << e.what() << "\n";
            return 1;
        }
    }
    std::string error;
    const bool ok = ConvertToPdf(job, soffice, document, pdf, error);
    temporary.reset();
    if (!ok) {
        std::cerr << "tessel19-cli print: " << error << "\nno PDF written\n";
        return 1;
    }
    return 0;
}

// Amounts too large for their columns print cut: each is named, as the
// review names it. Without a complete set of templates nothing is told.
void tellOverfullAmounts(const TAnswer& store, const PrintFolders& folders) {
    PrintedFields printed;
    try {
        // The job reads the same files and reports what is wrong with them.
        ScopedErrorReporter quiet([](const ErrorReport&) {});
        printed = ReadPrintedFields(folders);
    } catch (const PrintJobError&) {
        return;
    }
    ReviewOptions options;
    options.printed = &printed;
    for (const Finding& f : ReviewReturn(store, options))
        if (f.id == "amount-too-large") std::cerr << "tessel19-cli print: " << f.text << "\n";
}

}  // namespace

PrintFolders PageDataFolders(const std::string& folder) {
    fs::path data = folder;
    if (folder.empty()) {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        data = ec ? fs::current_path(ec) : exe.parent_path();
        if (!fs::is_directory(FindFileNoCase(data, "RTF"), ec)) data = data / ".." / "share" / "tessel19";
    }
    return {FindFileNoCase(data, "RTF"), FindFileNoCase(data, "DAT")};
}

int PrintCommand(const Args& args) {
    std::string input, output, pages = "auto", data, pdf, soffice;
    bool recover = false;
    PrintCopy copy = PrintCopy::Filing;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == "-o" || a == "--output") {
            if (!value(output)) return usageError("-o needs a file name");
        } else if (a == "--pages") {
            if (!value(pages)) return usageError("--pages needs a value");
        } else if (a == "--data") {
            if (!value(data)) return usageError("--data needs a folder");
        } else if (a == "--pdf") {
            if (!value(pdf)) return usageError("--pdf needs a file name");
        } else if (a == "--soffice") {
            if (!value(soffice)) return usageError("--soffice needs a program");
        } else if (a == "--recover") {
            recover = true;
        } else if (a == "--mark-overrides") {
            copy = PrintCopy::Review;
        } else if (!a.empty() && a[0] == '-') {
            return usageError("unknown option '" + a + "'");
        } else if (input.empty()) {
            input = a;
        } else {
            return usageError("more than one return given ('" + input + "', '" + a + "')");
        }
    }
    if (input.empty()) return usageError("no return given");
    if (output.empty() && pdf.empty())
        return usageError("no output file given (-o OUT.rtf or --pdf OUT.pdf)");

    // Without LibreOffice there is no PDF: say so before anything is written.
    fs::path converter;
    if (!pdf.empty()) {
        converter = soffice.empty() ? FindSoffice() : fs::path(soffice);
        if (converter.empty() || !CanRun(converter)) {
            std::cerr << "tessel19-cli print: LibreOffice is not installed"
                      << (soffice.empty() ? std::string() : " ('" + soffice + "' is not a program)")
                      << "; it is needed for --pdf. Install LibreOffice, or write the rich text with -o.\n"
                         "nothing written\n";
            return 1;
        }
    }

    std::optional<PrintSelection> listed;
    bool statementsListed = false;
    if (pages != "auto" && pages != "all") {
        std::string error;
        listed = parsePageList(pages, statementsListed, error);
        if (!listed) return usageError(error);
    }

    const PrintFolders folders = PageDataFolders(data);

    TAnswer store;
    if (!ReadInput(input, store, recover)) {
        std::cerr << "tessel19-cli print: nothing written\n";
        return 1;
    }
    SettleReturn(store);

    const PrintSelection selection = pages == "auto"  ? DefaultPrintSelection(store)
                                     : pages == "all" ? AllPrintSelection()
                                                      : *listed;
    std::optional<std::string> document;
    try {
        // auto and all print the statements the chosen pages refer to; a
        // list prints them when it names them.
        const Statements statements = FindStatements(store, folders);
        const bool referred = SelectionRefersToStatement(statements, selection);
        const bool withStatements = listed ? statementsListed : referred;
        if (listed && referred && !statementsListed)
            std::cerr << "tessel19-cli print: warning: the pages refer to statements that are not printed "
                         "(add 'statements' to --pages)\n";
        tellOverfullAmounts(store, folders);
        document = MakePrintDocument(store, folders, selection, true, withStatements, copy);
        if (!document) {
            std::cerr << "tessel19-cli print: no page selected; nothing written\n";
            return 1;
        }
        if (!output.empty()) WritePrintDocument(output, *document);
    } catch (const PrintJobError& e) {
        std::cerr << "tessel19-cli print: " << e.what() << "\nnothing written\n";
        return 1;
    } catch (const FileError& e) {
        std::cerr << "tessel19-cli print: " << e.what() << "\n";
        return 1;
    }
    if (!pdf.empty()) return writePdf(converter, output, pdf, *document);
    return 0;
}

}  // namespace tessel::cli
