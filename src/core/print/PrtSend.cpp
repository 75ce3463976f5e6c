// The print job: the selected pages filled and joined into one document, and
// the file it is written to.
#include "print/PrtSend.h"

#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "answers/Misc.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "print/FileNoCase.h"

namespace tessel {

namespace {

// Drops trailing line breaks and blanks (and apostrophes when asked), then one
// closing brace if that is what the text ends with.
void trimDocumentEnd(std::string& text, bool apostrophes) {
    while (!text.empty()) {
        const char c = text.back();
        if (c == '\n' || c == '\r' || c == ' ' || (apostrophes && c == '\'')) {
            text.pop_back();
            continue;
        }
        if (c == '}') text.pop_back();
        break;
    }
}

// Without blanks and control characters at either end.
std::string trimBlanks(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
    return std::string(text.substr(b, e - b));
}

// Until the scope ends, each report goes on to the reporter installed before
// only the first time its code and extra text are seen: an entry printed by
// many markers, or a page printed in many copies, is reported once.
class ReportsOnce {
public:
    ReportsOnce() {
        previous_ = SetErrorReporter([this](const ErrorReport& r) {
            if (seen_.emplace(r.code, r.extra).second) previous_(r);
        });
    }
    ~ReportsOnce() { SetErrorReporter(std::move(previous_)); }
    ReportsOnce(const ReportsOnce&) = delete;
    ReportsOnce& operator=(const ReportsOnce&) = delete;

private:
    ErrorReporter previous_;
    std::set<std::pair<int, std::string>> seen_;
};

}  // namespace

std::optional<DonorLines> ContinuationDonorLines(int page) {
    switch (page) {
        case 6:
        case 7:
            return DonorLines{282, 283};
        case 8:
        case 9:
        case 10:
        case 11:
            return DonorLines{322, 323};
        case 12:
        case 13:
        case 14:
            return DonorLines{205, 206};
        case 15:
        case 16:
            return DonorLines{284, 285};
        default:
            return std::nullopt;
    }
}

std::string ContinuationDonorText(const TAnswer& store, int page, int line) {
    const std::optional<DonorLines> donor = ContinuationDonorLines(page);
    if (!donor) return {};
    if (line == donor->ssn) return trimBlanks(store.Text(1, 0, 2));
    if (line != donor->name) return {};
    // Page 1 keeps the first name (with the middle initial) and the last name apart.
    const std::string first = trimBlanks(store.Text(1, 0, 0));
    const std::string last = trimBlanks(store.Text(1, 0, 1));
    return first.empty() || last.empty() ? first + last : first + " " + last;
}

void PrintEngine::DropGroupsOfEmptyLines(int page, int copy) {
    if (Store == nullptr || page < 0 || page >= kPageCount) return;
    static constexpr std::string_view kOpen = "{\\tslif";
    static constexpr std::string_view kWord = "\\tslif";
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t p = 0;
    while ((p = WorkText.find(kOpen, p)) != std::string::npos) {
        size_t q = p + 1;
        bool keep = true;
        while (WorkText.compare(q, kWord.size(), kWord) == 0) {
            q += kWord.size();
            int line = 0;
            size_t digits = 0;
            while (q < WorkText.size() && digit(WorkText[q]) && digits < 4) {
                line = line * 10 + (WorkText[q++] - '0');
                ++digits;
            }
            // A line the page does not have cannot be empty: only a named
            // line of the page decides.
            if (digits > 0 && line <= PageLastLine[page] && PrintedText(page, copy, line).empty()) keep = false;
        }
        if (keep) {
            p = q;
            continue;
        }
        // The group's end: the brace that balances its opening one; escaped
        // braces ("\{", "\}") are text.
        int depth = 0;
        size_t e = p;
        for (; e < WorkText.size(); ++e) {
            const char c = WorkText[e];
            if (c == '\\') {
                ++e;
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                break;
            }
        }
        if (e >= WorkText.size()) return;  // an unclosed group is left as it is
        WorkText.erase(p, e + 1 - p);
    }
}

bool PrintEngine::BuildPrintDocument(const std::filesystem::path& folder, const PrintSelection& selection) {
    if (!AnySelected(selection)) return false;
    bool started = false;
    const auto& rows = PrintSelectionRows();
    for (int i = 0; i < kPrintRowCount; ++i) {
        if (!selection[i]) continue;
        const PrintSelectionRow& row = rows[i];
        if (!started) {
            // The first page keeps its whole template, head included.
            LoadTemplate(FindFileNoCase(folder, "page" + std::to_string(row.page) + ".rtf"));
            FillTemplatePage(row.page, row.copy);
            PrintDocument = WorkText;
            started = true;
        } else {
            AppendTemplatePage(row.page, row.copy);
        }
    }
    return true;
}

void PrintEngine::AppendTemplatePage(int page, int copy) {
    TemplateBuffer.clear();
    LoadTemplate(FindFileNoCase(RtfFolder, "PAGE" + std::to_string(page) + ".RTF"));
    FillTemplatePage(page, copy);
    WorkText = TemplateText();
    // Only the body goes into the document, inside the first page's outer
    // group, after a page break.
    RemoveThroughBullet(WorkText);
    WorkText = "\\page " + WorkText;
    trimDocumentEnd(WorkText, false);
    trimDocumentEnd(PrintDocument, true);
    PrintDocument += WorkText;
    PrintDocument += "}";
}

bool MakePrintDocument(PrintEngine& engine, const TAnswer& store, const PrintFolders& folders,
                       const PrintSelection& selection, bool printing) {
    if (!AnySelected(selection)) return false;
    struct JobGuard {
        PrintEngine& engine;
        ~JobGuard() {
            engine.PrintingFlag = false;
            engine.Store = nullptr;
        }
    } guard{engine};
    const ReportsOnce oncePerJob;
    engine.PrintingFlag = printing;
    engine.Store = &store;
    engine.RtfFolder = folders.rtf;
    engine.DatFolder = folders.dat;
    engine.TemplateBuffer.clear();
    engine.PrintDocument.clear();
    return engine.BuildPrintDocument(folders.rtf, selection);
}

std::string PrintFileBytes(std::string_view document) {
    std::string out;
    out.reserve(document.size() + document.size() / 32 + 2);
    size_t start = 0;
    while (start < document.size()) {
        size_t end = start;
        while (end < document.size() && document[end] != '\r' && document[end] != '\n') ++end;
        for (size_t i = start; i < end; ++i) {
            const char c = document[i];
            out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
        }
        out += "\r\n";
        if (end < document.size() && document[end] == '\r' && end + 1 < document.size() &&
            document[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return out;
}

void WritePrintDocument(const std::filesystem::path& file, std::string_view document) {
    WriteFileAtomically(file, PrintFileBytes(document));
}

std::filesystem::path ChooseOutputFile(const std::filesystem::path& tempFolder,
                                       const std::function<int()>& random) {
    namespace fs = std::filesystem;
    const fs::path previous = FindFileNoCase(tempFolder, "send_temp.rtf");
    std::error_code ec;
    // LibreOffice keeps a lock file beside a document it has open; replacing
    // the file under it would leave the old pages on screen.
    const bool open = fs::exists(tempFolder / (".~lock." + previous.filename().string() + "#"), ec);
    if (!open) fs::remove(previous, ec);
    if (open || fs::exists(previous, ec)) {
        int n;
        if (random) {
            n = random();
        } else {
            std::random_device device;
            n = std::uniform_int_distribution<int>(0, 998)(device);
        }
        return tempFolder / ("send_temp" + std::to_string(n) + ".rtf");
    }
    return tempFolder / "send_temp.rtf";
}

std::optional<std::filesystem::path> RunPrintJob(PrintEngine& engine, const TAnswer& store,
                                                 const PrintFolders& folders, const PrintSelection& selection,
                                                 const std::filesystem::path& tempFolder, bool printing) {
    if (!MakePrintDocument(engine, store, folders, selection, printing)) return std::nullopt;
    const std::filesystem::path file = ChooseOutputFile(tempFolder);
    WritePrintDocument(file, engine.PrintDocument);
    return file;
}

}  // namespace tessel

namespace tessel {

PrintedFields ReadPrintedFields(const PrintFolders& folders) {
    PrintedFields fields;
    // A blank store: what is recorded is the template's, not a return's.
    const TAnswer blank;
    PrintEngine engine;
    engine.Store = &blank;
    engine.RtfFolder = folders.rtf;
    engine.DatFolder = folders.dat;
    std::array<bool, kPageCount> read{};
    for (const PrintSelectionRow& row : PrintSelectionRows()) {
        if (read[row.page]) continue;
        read[row.page] = true;
        engine.FieldsSeen = &fields[row.page];
        engine.LoadTemplate(FindFileNoCase(folders.rtf, "PAGE" + std::to_string(row.page) + ".RTF"));
        engine.FillTemplatePage(row.page, 0);
    }
    return fields;
}

}  // namespace tessel
