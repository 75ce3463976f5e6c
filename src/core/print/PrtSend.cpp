// The print job: the selected pages filled and joined into one document, and
// the file it is written to.
#include "print/PrtSend.h"

#include <cctype>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "answers/Misc.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "print/FileNoCase.h"
#include "print/MarkerFormat.h"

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

// Appends a further page to the document: only its body goes in, inside the
// first page's outer group, after a page break (unless the body breaks the
// page itself, as the statements' sections do).
void appendBody(std::string& page, std::string& document, bool pageBreak = true) {
    RemoveThroughBullet(page);
    if (pageBreak) page = "\\page " + page;
    trimDocumentEnd(page, false);
    trimDocumentEnd(document, true);
    document += page;
    document += "}";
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

size_t GroupEnd(std::string_view text, size_t open) {
    int depth = 0;
    for (size_t e = open; e < text.size(); ++e) {
        const char c = text[e];
        if (c == '\\') {
            ++e;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return e;
        }
    }
    return std::string::npos;
}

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
    if (line == donor->ssn) return TrimControls(store.Text(1, 0, 2));
    if (line != donor->name) return {};
    // Page 1 keeps the first name (with the middle initial) and the last name apart.
    const std::string first = TrimControls(store.Text(1, 0, 0));
    const std::string last = TrimControls(store.Text(1, 0, 1));
    return first.empty() || last.empty() ? first + last : first + " " + last;
}

void PrintEngine::DropGroupsOfEmptyLines(int page, int copy) {
    if (Store == nullptr || page < 0 || page >= kPageCount) return;
    static constexpr std::string_view kOpen = "{\\tsl";
    static constexpr std::string_view kPrints = "\\tslif";   // the line prints something
    static constexpr std::string_view kAmount = "\\tslamt";  // the line holds an amount other than 0
    static constexpr std::string_view kEmpty = "\\tslno";    // the line prints nothing
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto nonzero = [](const std::string& text) { return QuietAmount(text).value_or(0) != 0; };
    size_t p = 0;
    while ((p = WorkText.find(kOpen, p)) != std::string::npos) {
        size_t q = p + 1;
        bool keep = true;
        for (;;) {
            std::string_view word;
            for (std::string_view w : {kPrints, kAmount, kEmpty})
                if (WorkText.compare(q, w.size(), w) == 0) word = w;
            if (word.empty()) break;
            q += word.size();
            int line = 0;
            size_t digits = 0;
            while (q < WorkText.size() && digit(WorkText[q]) && digits < 4) {
                line = line * 10 + (WorkText[q++] - '0');
                ++digits;
            }
            // A line the page does not have cannot be empty: only a named
            // line of the page decides.
            if (digits > 0 && line <= PageLastLine[page]) {
                const std::string text = PrintedText(page, copy, line);
                if (word == kAmount ? !nonzero(text) : word == kEmpty ? !text.empty() : text.empty())
                    keep = false;
            }
        }
        if (keep) {
            p = q;
            continue;
        }
        const size_t e = GroupEnd(WorkText, p);
        if (e == std::string::npos) return;  // an unclosed group is left as it is
        WorkText.erase(p, e + 1 - p);
    }
}

void KeepReviewMarks(std::string& text, PrintCopy copy) {
    if (copy == PrintCopy::Review) return;
    static constexpr std::string_view kOpen = "{\\tslreview";
    size_t p = 0;
    while ((p = text.find(kOpen, p)) != std::string::npos) {
        const size_t next = p + kOpen.size();
        // "\tslreviewer" would be another control word.
        if (next < text.size() && std::isalpha(static_cast<unsigned char>(text[next]))) {
            p = next;
            continue;
        }
        const size_t e = GroupEnd(text, p);
        if (e == std::string::npos) return;
        text.erase(p, e + 1 - p);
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
    appendBody(WorkText, PrintDocument);
}

bool MakePrintDocument(PrintEngine& engine, const TAnswer& store, const PrintFolders& folders,
                       const PrintSelection& selection, bool printing, bool statements, PrintCopy copy) {
    // Boxes cite their statements whether or not this job prints them: the
    // numbers belong to the return, so a reprint of one page cites the
    // statements printed before.
    const Statements found = FindStatements(store, folders);
    const bool statementPages = statements && !found.empty();
    if (!AnySelected(selection) && !statementPages) return false;
    struct JobGuard {
        PrintEngine& engine;
        ~JobGuard() {
            engine.PrintingFlag = false;
            engine.Copy = PrintCopy::Filing;
            engine.Store = nullptr;
            engine.StatementList = nullptr;
        }
    } guard{engine};
    const ReportsOnce oncePerJob;
    engine.PrintingFlag = printing;
    engine.Copy = copy;
    engine.Store = &store;
    engine.StatementList = found.empty() ? nullptr : &found;
    engine.RtfFolder = folders.rtf;
    engine.DatFolder = folders.dat;
    engine.TemplateBuffer.clear();
    engine.PrintDocument.clear();
    if (AnySelected(selection)) engine.BuildPrintDocument(folders.rtf, selection);
    if (statementPages) engine.AppendStatementPages(found, !AnySelected(selection));
    return true;
}

std::optional<std::string> MakePrintDocument(const TAnswer& store, const PrintFolders& folders,
                                             const PrintSelection& selection, bool printing,
                                             bool statements, PrintCopy copy) {
    PrintEngine engine;
    if (!MakePrintDocument(engine, store, folders, selection, printing, statements, copy)) return std::nullopt;
    return std::move(engine.PrintDocument);
}

void PrintEngine::AppendStatementPages(const Statements& statements, bool first) {
    LoadTemplate(FindFileNoCase(RtfFolder, std::string(kStatementTemplateName)));
    WorkText = FillStatementTemplate(TemplateText(), statements, *Store, first);
    KeepReviewMarks(WorkText, Copy);
    if (first) {
        PrintDocument = WorkText;
        return;
    }
    // Each statement opens with its own section break.
    appendBody(WorkText, PrintDocument, false);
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

std::optional<std::filesystem::path> RunPrintJob(const TAnswer& store, const PrintFolders& folders,
                                                 const PrintSelection& selection,
                                                 const std::filesystem::path& tempFolder, bool printing,
                                                 bool statements, PrintCopy copy) {
    const std::optional<std::string> document =
        MakePrintDocument(store, folders, selection, printing, statements, copy);
    if (!document) return std::nullopt;
    const std::filesystem::path file = ChooseOutputFile(tempFolder);
    WritePrintDocument(file, *document);
    return file;
}

}  // namespace tessel

namespace tessel {

PrintedFields ReadPrintedFields(const PrintFolders& folders, bool skipUnreadable) {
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
        std::vector<PrintedField> seen;
        engine.FieldsSeen = &seen;
        try {
            engine.LoadTemplate(FindFileNoCase(folders.rtf, "PAGE" + std::to_string(row.page) + ".RTF"));
            engine.FillTemplatePage(row.page, 0);
        } catch (const PrintJobError&) {
            if (!skipUnreadable) throw;
            continue;
        }
        fields[row.page] = std::move(seen);
    }
    return fields;
}

}  // namespace tessel
