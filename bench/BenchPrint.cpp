// Printing a full return: every one of the 35 page copies filled from its
// template and joined into one document, as the Print command does with
// every box checked. Uses the installed templates when they are beside the
// program (or in TESSEL_BENCH_PRINT_DATA), otherwise generated ones of a
// realistic size: one marker for every line of the page, each in its own
// positioned paragraph, about 100 KB per page.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "errors/ErrorReport.h"
#include "print/FileNoCase.h"
#include "print/FormSelect.h"
#include "print/PrtSend.h"

namespace {

namespace fs = std::filesystem;
using namespace tessel;

// The nine marker kinds repeat down each page. A line's kind picks both its answer text and its
// tab row.
constexpr const char* kKinds = "*<$#+%&@^";

char kindOfLine(int line) {
    return kKinds[line % 9];
}

std::string answerFor(char kind, int line) {
    switch (kind) {
        case '*':
        case '<':
            return "Donee " + std::to_string(line) + ", 1200 Main Street, Springfield";
        case '%':
            return "0.05";
        case '&':
            return (line % 2) ? "X" : "";
        case '@':
            return "1,234";
        case '^':
            return "1/5/2019";
        default:
            return "12,345";
    }
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Templates and tab files for every printable page in `dir`.
void generateData(const fs::path& dir) {
    // Both folders are made first, because writeFile only opens a stream and would fail silently
    // inside a missing folder.
    fs::create_directories(dir / "RTF");
    fs::create_directories(dir / "DAT");
    const std::string head =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 "
        "Wingdings;}}\r\n{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
        "\\paperw12240\\paperh15840\\margl360\\margr360\\margt360\\margb360\\'b7\r\n";
    // File names carry only the page, so a row of any copy but 0 would write the same two files
    // again.
    for (const auto& row : PrintSelectionRows()) {
        if (row.copy != 0) continue;
        const int last = PageLastLine[row.page];
        std::string rtf = head;
        std::string tab;
        for (int line = 0; line <= last; ++line) {
            const char kind = kindOfLine(line);
            rtf += "{\\pard\\pvpg\\phpg\\posx" + std::to_string(360 + (line % 4) * 2800) + "\\posy" +
                   std::to_string(360 + line * 36) + "\\absw2700\\plain\\f0\\fs" + (line % 3 ? "16" : "20") +
                   " {\\b Line " + std::to_string(line) + "} caption of the printed form for this field " +
                   "/" + kind + std::to_string(line) + "/" + "\\par}\r\n";
            rtf +=
                "{\\*\\shppict{\\pict\\wmetafile8\\picw10\\pich10 0100090000030000000000000000000000}}\r\n";
            // One tab row is written per template line, in line order. Only the two address kinds
            // get 1.75 in the sixth value.
            tab += "0 0 0 0.0 0.0 " + std::string(kind == '*' || kind == '<' ? "1.75" : "0") + " 0\r\n";
        }
        rtf += "}\r\n";
        // The RTF file name is lower case and the tab file name upper case. Lookups go through
        // FindFileNoCase, so either case is found.
        writeFile(dir / "RTF" / ("page" + std::to_string(row.page) + ".rtf"), rtf);
        writeFile(dir / "DAT" / ("PAGE" + std::to_string(row.page) + ".DAT"), tab);
    }
}

struct PrintData {
    PrintFolders folders;
    std::string label;
    fs::path generated;

    // The template folder is chosen in order: the environment variable, then the executable's
    // folder if it holds RTF/page1.rtf in any letter case, then freshly generated templates. An
    // empty variable leaves dir empty and falls through.
    PrintData() {
        std::error_code ec;
        fs::path dir;
        if (const char* env = std::getenv("TESSEL_BENCH_PRINT_DATA")) dir = env;
        if (dir.empty()) {
            // With ec set, a failed read_symlink gives an empty path, and the existence check then
            // just returns false.
            const fs::path exe = fs::read_symlink("/proc/self/exe", ec).parent_path();
            if (fs::exists(FindFileNoCase(FindFileNoCase(exe, "RTF"), "page1.rtf"), ec)) dir = exe;
        }
        if (dir.empty()) {
            // Each benchmark holds its own static PrintData, so the random suffix keeps two
            // generated folders apart.
            generated =
                fs::temp_directory_path() / ("tessel-bench-print-" + std::to_string(std::random_device{}()));
            generateData(generated);
            dir = generated;
            label = "generated templates";
        } else {
            label = "templates in " + dir.string();
        }
        folders = {FindFileNoCase(dir, "RTF"), FindFileNoCase(dir, "DAT")};
    }
    // Only a generated folder is removed; installed templates are left alone. The error code keeps
    // a failed removal from throwing at exit.
    ~PrintData() {
        std::error_code ec;
        if (!generated.empty()) fs::remove_all(generated, ec);
    }
};

// Every line of every printed page copy answered in the form its marker prints.
void fillReturn(TAnswer& store) {
    // Every copy in the selection rows is filled, while templates exist only per page.
    for (const auto& row : PrintSelectionRows())
        for (int line = 0; line <= PageLastLine[row.page]; ++line)
            store.SetText(row.page, row.copy, line, answerFor(kindOfLine(line), line));
}

void BM_PrintAllPages(benchmark::State& state) {
    // The static instance lets the nine repetitions find or generate the templates once.
    static PrintData data;
    SetErrorReporter([](const ErrorReport&) {});
    TAnswer store;
    fillReturn(store);
    PrintEngine engine;
    const PrintSelection all = AllPrintSelection();
    for (auto _ : state) {
        // A throw skips the benchmark with its message and ends the loop. The file-bytes variant
        // below has no such catch.
        try {
            MakePrintDocument(engine, store, data.folders, all, true);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        benchmark::DoNotOptimize(engine.PrintDocument.data());
    }
    state.SetLabel(data.label);
    // The document size counter is taken from the last iteration's document.
    state.counters["document_bytes"] = static_cast<double>(engine.PrintDocument.size());
    SetErrorReporter({});
}
BENCHMARK(BM_PrintAllPages)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly(true);

// The same, plus the bytes of the output file.
void BM_PrintAllPagesToFileBytes(benchmark::State& state) {
    static PrintData data;
    SetErrorReporter([](const ErrorReport&) {});
    TAnswer store;
    fillReturn(store);
    PrintEngine engine;
    const PrintSelection all = AllPrintSelection();
    for (auto _ : state) {
        MakePrintDocument(engine, store, data.folders, all, true);
        benchmark::DoNotOptimize(PrintFileBytes(engine.PrintDocument));
    }
    state.SetLabel(data.label);
    SetErrorReporter({});
}
BENCHMARK(BM_PrintAllPagesToFileBytes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->DisplayAggregatesOnly(true);

}  // namespace
