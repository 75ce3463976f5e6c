/*
 * Turns report codes into messages and delivers them. ComposeReport splits a code into a message
 * number (code / 10) and a place digit. It looks the text up first by whole code, then by message
 * number among the platform entries and the shared catalog, and appends the shortened extra where
 * the entry asks for it. Delivery goes to the calling thread's innermost ScopedErrorReporter if
 * one is open, or else to the program-wide reporter, which is shared across threads under a mutex.
 */
#include "errors/ErrorReport.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <mutex>
#include <utility>

namespace tessel {

namespace {

// number is a message number in kCatalog and kPlatformCatalog but a whole code in kCodeCatalog;
// takesExtra appends the report's extra text to text.
struct CatalogEntry {
    int number;
    bool takesExtra;
    const char* text;
};

// Texts are exact, trailing blanks included.
constexpr CatalogEntry kCatalog[] = {
    {1101, false,
     "1101-You should save client files with the extension rf9. The extension of this file is being "
     "changed to rf9. "},
    {1134, false, "1134-Bad Tag. Please call Harrow Vale Software about this error. "},
    {1139, true,
     "1139-These entries hold characters that a client file cannot keep; they were saved as '?': "},
    {1155, false,
     "1155-Word Processing Error. You must have MS Word installed for Send to Word Processor to work. "
     "If Word is not available, use the Print function which will send the file to your default RTF "
     "editor - WordPad (Windows) or TextEdit (Mac). "},
    {1401, false, "1401-Clear page error in Main. "},
    {1803, false, "1803-RESERVED. "},
    {1804, false,
     "1804-An error occurred when Tessel attempted to create an answer structure for the file to be "
     "opened. "},
    {2101, false, "2101-ConvertTeens. There was a dollar error on the attorney fee form. "},
    {2106, false, "2106-GetNumFromText. Possible bad RTF template file. "},
    {2107, false, "2107-GetNumFromText. Possible bad RTF template file. "},
    {2118, true,
     "2118-Str2Float_P. An error occurred while Tessel was attempting to convert this text to a real "
     "number: "},
    {2119, true,
     "2119-Str2Float_0. An error occurred while Tessel was attempting to convert this text to a real "
     "number: "},
    {2120, true,
     "2120-Str2Float_2. An error occurred while Tessel was attempting to convert this text to a real "
     "number: "},
    {2121, true,
     "2121-Str2Int. An error occurred while Tessel was attempting to convert this text to an integer "
     "number: "},
    {2122, true,
     "2122-ConvertDate. An error occurred while Tessel was attempting to convert this text to a date: "},
    {2123, true, "2123-A control character in this entry cannot be printed and was left out: "},
    {2140, false,
     "2140-Tessel was unable to detect WordPad as part of the normal and necessary Windows "
     "installation. "},
    {2901, false, "2901-Calculation Error. Page 1. "},
    {2902, false, "2902-Calculation Error. Page 2. "},
    {2903, false, "2903-Calculation Error. Page 3. "},
    {3302, true, "3302-An error occurred when Tessel attempted to open the file: "},
    {3304, true, "3304-This client file was written as UTF-8 text by another program and was read as such: "},
};

// Messages that name the word processors of the platform: the catalog's own
// texts speak of Windows programs (Word, WordPad); elsewhere the program
// opens documents in LibreOffice Writer or the desktop's default program.
#ifdef _WIN32
constexpr CatalogEntry kPlatformCatalog[] = {{0, false, ""}};
#else
// These entries are searched before kCatalog, so off Windows they replace the catalog texts of the
// same number. The Windows array's single entry, numbered 0, is left out by CatalogMessageNumbers.
constexpr CatalogEntry kPlatformCatalog[] = {
    {1155, false,
     "1155-Word Processing Error. The document could not be opened: neither LibreOffice Writer nor the "
     "desktop's default program for documents could be started. Install LibreOffice, or choose Options, "
     "Find LibreOffice to show where it is installed. "},
    {2140, false,
     "2140-Tessel could not set the page margins of the desktop's default program for documents; the form "
     "pages may not fit its pages. "},
};
#endif

// Reports whose place needs a message of its own rather than its number's.
constexpr CatalogEntry kCodeCatalog[] = {
    {18040, true, "1804-The gift tax on this amount is beyond what Tessel computes: "},
};

// Matches the full code, e.g. 18040, so one reporting place can carry its own text while other
// codes of message 1804 keep the catalog's.
const CatalogEntry* findCode(int code) {
    for (const auto& e : kCodeCatalog)
        if (e.number == code) return &e;
    return nullptr;
}

const CatalogEntry* find(int number) {
    for (const auto& e : kPlatformCatalog)
        if (e.number == number) return &e;
    for (const auto& e : kCatalog)
        if (e.number == number) return &e;
    return nullptr;
}

void defaultReporter(const ErrorReport& r) {
    std::cerr << "error " << r.code << ": " << r.message << '\n';
}

// The program's reporter. It is replaced while no work runs (start-up, tests),
// but read by every thread that reports without a scope of its own, so it is
// handed out as a shared copy under a lock.
std::mutex programReporterLock;
// As a function-local static, the default reporter exists on first use; every read or replacement
// here happens under programReporterLock.
std::shared_ptr<const ErrorReporter>& programReporter() {
    static std::shared_ptr<const ErrorReporter> reporter = std::make_shared<const ErrorReporter>(defaultReporter);
    return reporter;
}

}  // namespace

struct ReporterAccess {
    // The innermost scope of the reporting thread, or none.
    static thread_local ScopedErrorReporter* innermost;

    // The thread's innermost scope takes the report, and outer scopes see nothing. Without a
    // scope, the program reporter is copied under the lock and called after the lock is released,
    // so a replacement made during the call does not free the reporter that is running.
    static void deliver(const ErrorReport& r) {
        if (ScopedErrorReporter* scope = innermost) {
            scope->reporter_(r);
            return;
        }
        std::shared_ptr<const ErrorReporter> reporter;
        {
            const std::lock_guard lock(programReporterLock);
            reporter = programReporter();
        }
        (*reporter)(r);
    }
};

thread_local ScopedErrorReporter* ReporterAccess::innermost = nullptr;

// A null reporter becomes the default one. The scope makes itself innermost and keeps the previous
// innermost, so scopes on one thread must end in reverse order.
ScopedErrorReporter::ScopedErrorReporter(ErrorReporter reporter)
    : reporter_(reporter ? std::move(reporter) : ErrorReporter(defaultReporter)), outer_(ReporterAccess::innermost) {
    ReporterAccess::innermost = this;
}

ScopedErrorReporter::~ScopedErrorReporter() { ReporterAccess::innermost = outer_; }

// Code 21182 gives message 2118 and digit 2; entry 2118 takes extra, so its text is followed by
// extra. Messages 3000–3799 get the help caption and no beep. A code with no entry, e.g. 9999,
// gives "Unidentified error -  999".
ErrorReport ComposeReport(int code, const std::string& extra) {
    ErrorReport r;
    r.code = code;
    r.extra = extra;
    r.messageNo = code / 10;
    r.addedInstructCode = code % 10;
    const bool help = r.messageNo >= 3000 && r.messageNo <= 3799;
    r.caption = help ? "Help On This Item" : "Error Dialog";
    r.beep = !help;
    const CatalogEntry* e = findCode(code);
    if (!e) e = find(r.messageNo);
    if (e) {
        r.message = e->text;
        if (e->takesExtra) r.message += extra;
    } else {
        r.message = "Unidentified error -  " + std::to_string(r.messageNo);
    }
    return r;
}

// Code entries count by message number, so 18040 adds 1804, which kCatalog already has; sort and
// unique leave each number once.
std::vector<int> CatalogMessageNumbers() {
    std::vector<int> numbers;
    for (const auto& e : kCatalog) numbers.push_back(e.number);
    for (const auto& e : kPlatformCatalog)
        if (e.number != 0) numbers.push_back(e.number);
    for (const auto& e : kCodeCatalog) numbers.push_back(e.number / 10);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
    auto next = std::make_shared<const ErrorReporter>(reporter ? std::move(reporter) : ErrorReporter(defaultReporter));
    const std::lock_guard lock(programReporterLock);
    ErrorReporter previous = *programReporter();
    programReporter() = std::move(next);
    return previous;
}

// The cut steps back over UTF-8 continuation bytes (10xxxxxx), so the kept prefix ends before a
// whole character and "..." marks the cut.
std::string ShortenedExtra(const std::string& extra) {
    if (extra.size() <= kReportExtraMaxBytes) return extra;
    size_t cut = kReportExtraMaxBytes;
    // Never in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(extra[cut]) & 0xC0) == 0x80) --cut;
    return extra.substr(0, cut) + "...";
}

void ReportError(int code, const std::string& extra) {
    // Codes are 16-bit in the catalog's numbering; keep the arithmetic on that range.
    ReporterAccess::deliver(ComposeReport(code & 0xFFFF, ShortenedExtra(extra)));
}

// chosen is shared, so any copy of the report the reporter keeps writes the same flag. The result
// is false unless the reporter sets it during delivery.
bool ReportErrorWithChoice(int code, const std::string& extra, const std::string& choice) {
    ErrorReport r = ComposeReport(code & 0xFFFF, ShortenedExtra(extra));
    r.choice = choice;
    r.chosen = std::make_shared<bool>(false);
    ReporterAccess::deliver(r);
    return *r.chosen;
}

}  // namespace tessel
