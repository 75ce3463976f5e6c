// tessel19-pagegen OUTDIR: writes the installed page data of every page from
// its definition: OUTDIR/PSF/pageN.psf, OUTDIR/RTF/pageN.rtf, OUTDIR/DAT/PAGEN.DAT,
// the statement template OUTDIR/RTF/statement.rtf, and the table of every
// page's height and first field, OUTDIR/PSF/pages.tab.
// tessel19-pagegen --line-words FILE: writes the table of line words the
// core compiles in (LineWordsWriter.h).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LineWordsWriter.h"
#include "Pages.h"
#include "files/PageFacts.h"
#include "print/Statements.h"
#include "PrintWriter.h"
#include "ScreenWriter.h"

namespace fs = std::filesystem;

namespace {

// Any failure to open or flush throws runtime_error. main catches it, reports it and exits with 1.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    // Every page must pass CheckPage before the table is written, so one page that throws leaves
    // no output file.
    if (argc == 3 && std::string(argv[1]) == "--line-words") {
        try {
            const std::vector<tessel::pagegen::PageDef> pages = tessel::pagegen::AllPages();
            for (const tessel::pagegen::PageDef& page : pages) tessel::pagegen::CheckPage(page);
            writeFile(argv[2], tessel::pagegen::WriteLineWordsTable(pages));
        } catch (const std::exception& e) {
            std::cerr << "tessel19-pagegen: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    // --draft writes overfull pages too and reports every page's size.
    const bool draft = argc == 3 && std::string(argv[2]) == "--draft";
    // Bad arguments exit with 2, which keeps them apart from generation errors, which exit with 1.
    if (argc != 2 && !draft) {
        std::cerr << "usage: tessel19-pagegen OUTDIR [--draft]\n"
                     "       tessel19-pagegen --line-words FILE\n";
        return 2;
    }
    try {
        const fs::path out = argv[1];
        // The subdirectories are created first so that the writeFile calls below do not fail on a
        // missing folder.
        for (const char* dir : {"PSF", "RTF", "DAT"}) fs::create_directories(out / dir);
        // Collects each page's screen height and first focus tag, and is written to the facts file
        // only after every page is done.
        tessel::PageFacts facts;
        for (const tessel::pagegen::PageDef& page : tessel::pagegen::AllPages()) {
            tessel::pagegen::CheckPage(page);
            facts.add(page.page, {page.screenHeight, page.firstFocusTag});
            const std::string n = std::to_string(page.page);
            // With strict on, an overfull page throws and stops the run. Files from earlier pages
            // stay on disk, and the statement template and facts file are not written.
            writeFile(out / "PSF" / ("page" + n + ".psf"), tessel::pagegen::WriteScreenLayout(page, !draft));
            const tessel::pagegen::PrintedPage printed = tessel::pagegen::WritePrintTemplate(page, !draft);
            // In draft mode each page's printed height is reported against the printable height,
            // so overfull pages can be spotted.
            if (draft)
                std::cout << "page " << n << ": print " << printed.height << " of "
                          << tessel::pagegen::PrintableHeight() << " twips\n";
            writeFile(out / "RTF" / ("page" + n + ".rtf"), printed.rtf);
            writeFile(out / "DAT" / ("PAGE" + n + ".DAT"), printed.dat);
        }
        // This is reached only when every page has been written.
        writeFile(out / "RTF" / std::string(tessel::kStatementTemplateName),
                  tessel::pagegen::WriteStatementTemplate());
        writeFile(out / "PSF" / tessel::kPageFactsFileName, tessel::WritePageFacts(facts));
    } catch (const std::exception& e) {
        std::cerr << "tessel19-pagegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
