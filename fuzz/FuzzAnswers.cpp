// The answers of a return, mutated as a user (or another program's file)
// could set them, through everything that reads them: the client file
// writer and reader, the settling passes, the review and the print job with
// the installed templates. The mutations know the structure: they change an
// entry's page, copy and line, and write into its text (up to 64 KB) the
// things that have hurt before: marker-like text ("/*2/"), control words,
// braces, control characters, long repeats.
//
// Input: one byte of flags (bit 0: a Print rather than a Send job; bit 1:
// print every page copy; bit 2: take the return through its client file
// first), then records of page (1 byte), copy (1), line (2, little-endian),
// override (1), length (2, little-endian) and that many bytes of entry text.
//
// Only the page copy of the first record is printed unless bit 1 asks for
// all of them (and the texts are short): printing everything takes most of
// an execution.
//
// Beyond crashes, a run fails when the printed document still holds a
// marker: an answer's text was taken for template text.
#include <cstddef>
#include <optional>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "FuzzData.h"
#include "answers/Answers.h"
#include "calc/Settle.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "print/FileNoCase.h"
#include "print/FormSelect.h"
#include "print/PrtSend.h"
#include "review/Review.h"

namespace {

constexpr size_t kMaxText = 64 * 1024;
constexpr size_t kEveryPageMaxText = 4 * 1024;

struct Record {
    int page = 1, copy = 0, line = 0;
    bool overridden = false;
    std::string text;
};

struct Input {
    uint8_t flags = 0;
    std::vector<Record> records;
};

Input parse(const uint8_t* data, size_t size) {
    Input in;
    if (size == 0) return in;
    in.flags = data[0];
    size_t i = 1;
    while (i + 7 <= size) {
        Record r;
        r.page = data[i] % tessel::kPageCount;
        r.copy = data[i + 1] % (tessel::PageLastCopy[r.page] + 1);
        r.line = (data[i + 2] | (data[i + 3] << 8)) % (tessel::PageLastLine[r.page] + 1);
        r.overridden = (data[i + 4] & 1) != 0;
        const size_t length = static_cast<size_t>(data[i + 5] | (data[i + 6] << 8));
        i += 7;
        const size_t n = length < size - i ? length : size - i;
        r.text.assign(reinterpret_cast<const char*>(data + i), n);
        i += n;
        in.records.push_back(std::move(r));
    }
    return in;
}

[[maybe_unused]] std::string serialize(const Input& in) {
    std::string out(1, static_cast<char>(in.flags));
    for (const Record& r : in.records) {
        const size_t n = r.text.size() < kMaxText ? r.text.size() : kMaxText - 1;
        const char head[7] = {static_cast<char>(r.page), static_cast<char>(r.copy), static_cast<char>(r.line & 0xFF),
                              static_cast<char>(r.line >> 8), static_cast<char>(r.overridden ? 1 : 0),
                              static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
        out.append(head, 7);
        out.append(r.text, 0, n);
    }
    return out;
}


// A marker ("/" + kind + digit) left in the document.
bool holdsMarker(const std::string& document) {
    for (size_t p = document.find('/'); p != std::string::npos && p + 2 < document.size();
         p = document.find('/', p + 1))
        if (tessel::IsMarkerKind(document[p + 1]) && document[p + 2] >= '0' && document[p + 2] <= '9') return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tessel::ScopedErrorReporter quiet([](const tessel::ErrorReport&) {});
    static const tessel::PrintFolders folders = tessel::fuzz::InstalledData();
    static const tessel::PrintedFields printed = tessel::ReadPrintedFields(folders);

    const Input in = parse(data, size);
    auto store = std::make_unique<tessel::TAnswer>();
    for (const Record& r : in.records) {
        store->SetText(r.page, r.copy, r.line, r.text);
        store->SetOvRide(r.page, r.copy, r.line, r.overridden);
    }
    if (in.flags & 4) {
        const std::string bytes = tessel::ClientFileBytes(*store);
        if (tessel::ClientFileUnreadableReason(bytes, *store).empty()) {
            auto back = std::make_unique<tessel::TAnswer>();
            if (!tessel::ReadClientFile(bytes, *back, "fuzz")) std::abort();  // written but not readable
            store = std::move(back);
        }
    }
    tessel::SettleReturn(*store);
    tessel::ReviewOptions options;
    options.printed = &printed;
    tessel::ReviewReturn(*store, options);

    tessel::PrintSelection selection{};
    size_t textBytes = 0;
    for (const Record& r : in.records) textBytes += r.text.size();
    // Every page with long texts would take seconds an input; long texts
    // meet the walk on their own page as well.
    if ((in.flags & 2) && textBytes <= kEveryPageMaxText) {
        selection = tessel::AllPrintSelection();
    } else {
        const int row = in.records.empty() ? -1 : tessel::PrintRowOf(in.records[0].page, in.records[0].copy);
        selection[static_cast<size_t>(row >= 0 ? row : tessel::PrintRowOf(1, 0))] = true;
    }
    std::optional<std::string> document;
    try {
        document = tessel::MakePrintDocument(*store, folders, selection, (in.flags & 1) != 0);
    } catch (const tessel::PrintJobError& e) {
        // The size limit is a refusal; anything else means missing data files.
        if (std::strstr(e.what(), " MB") == nullptr) std::abort();
        return 0;
    }
    if (document && holdsMarker(*document)) std::abort();
    return 0;
}

#ifdef TESSEL_LIBFUZZER
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Mutates the entries rather than the bytes, so that inputs stay returns.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    static const char* const kPieces[] = {"/*2/", "/*0/", "/^4/", "/$39/", "/&12/", "/%8/", "/@5/", "/*",
                                          "/$",   "/",    "\\fs40 ", "\\fs", "\\par ", "{", "}", "\\",
                                          "\\'2f", " | ", "\r\n", "\n", "",
                                          "\x1b]0;x\x07", "(5,000)", "1,2,3,4", "$30,000.995", "X",
                                          "\xC3\xA9", "\xE6\x9D\x8E", "\xF0\x9F\x98\x80", "\xFF", "1/5/2019"};
    constexpr size_t kPieceCount = sizeof kPieces / sizeof kPieces[0];
    std::minstd_rand rng(seed);
    Input in = parse(data, size);
    if (in.records.empty() || rng() % 8 == 0) {
        Record r;
        r.page = static_cast<int>(rng() % tessel::kPageCount);
        r.copy = static_cast<int>(rng() % (tessel::PageLastCopy[r.page] + 1));
        r.line = static_cast<int>(rng() % (tessel::PageLastLine[r.page] + 1));
        in.records.push_back(std::move(r));
    }
    Record& r = in.records[rng() % in.records.size()];
    const auto piece = [&]() -> std::string {
        const size_t k = rng() % (kPieceCount + 1);
        if (k == kPieceCount)  // a marker of any kind and line
            return "/" + std::string(1, "*<$#+%&@^"[rng() % 9]) + std::to_string(rng() % 420) + "/";
        return k == 20 ? std::string(1, '\0') : std::string(kPieces[k]);
    };
    switch (rng() % 7) {
        case 0: {  // the bytes of the text
            std::string text = r.text;
            text.resize(text.size() + 64);
            text.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(text.data()), r.text.size(), text.size()));
            r.text = text;
            break;
        }
        case 1:
        case 2:
            r.text.insert(r.text.empty() ? 0 : rng() % (r.text.size() + 1), piece());
            break;
        case 3:  // repeats, towards the longest entry
            if (!r.text.empty() && r.text.size() * 2 < kMaxText) r.text += r.text;
            break;
        case 4:  // another place
            r.page = static_cast<int>(rng() % tessel::kPageCount);
            r.copy = static_cast<int>(rng() % (tessel::PageLastCopy[r.page] + 1));
            r.line = static_cast<int>(rng() % (tessel::PageLastLine[r.page] + 1));
            break;
        case 5:
            if (in.records.size() > 1) in.records.erase(in.records.begin() + static_cast<long>(rng() % in.records.size()));
            break;
        default:
            in.flags ^= static_cast<uint8_t>(1u << (rng() % 3));
            r.overridden = !r.overridden;
            break;
    }
    std::string out = serialize(in);
    while (out.size() > maxSize && in.records.size() > 1) {
        in.records.pop_back();
        out = serialize(in);
    }
    if (out.size() > maxSize) out.resize(maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}
#endif
