// The whole way from a return's answers to the printed document: answers
// taken from the input, the return settled, pages printed to memory with
// the installed templates. Every computation and every marker format meets
// the fuzzed texts.
//
// Input: records of page (1 byte), copy (1), line (2, little-endian),
// flags (1: bit 0 = override, bit 1 = the job is a Print rather than a Send,
// bit 2 = print every page copy), length (1) and that many bytes of entry
// text (UTF-8 as typed).
//
// Printing all 35 page copies takes most of an execution, so unless a record
// asks for all of them the job prints what the print dialog offers for the
// settled return and every page copy the input wrote to: the fuzzed texts
// always reach print, and inputs that print everything stay in the corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzData.h"
#include "answers/Answers.h"
#include "calc/Settle.h"
#include "errors/ErrorReport.h"
#include "print/FormSelect.h"
#include "print/PrtSend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tessel::ScopedErrorReporter quiet([](const tessel::ErrorReport&) {});
    static const tessel::PrintFolders folders = tessel::fuzz::InstalledData();

    tessel::TAnswer store;
    bool printing = false;
    bool everyPage = false;
    std::vector<int> rows;
    size_t i = 0;
    while (i + 6 <= size) {
        const int page = data[i] % tessel::kPageCount;
        const int copy = data[i + 1] % (tessel::PageLastCopy[page] + 1);
        const int line = (data[i + 2] | (data[i + 3] << 8)) % (tessel::PageLastLine[page] + 1);
        const uint8_t flags = data[i + 4];
        const size_t length = data[i + 5];
        i += 6;
        const size_t n = length < size - i ? length : size - i;
        store.SetText(page, copy, line, std::string(reinterpret_cast<const char*>(data + i), n));
        store.SetOvRide(page, copy, line, (flags & 1) != 0);
        printing = (flags & 2) != 0;
        everyPage = everyPage || (flags & 4) != 0;
        rows.push_back(tessel::PrintRowOf(page, copy));
        i += n;
    }
    tessel::SettleReturn(store);
    tessel::PrintSelection selection = tessel::DefaultPrintSelection(store);
    for (const int row : rows)
        if (row >= 0) selection[static_cast<size_t>(row)] = true;
    if (everyPage) selection = tessel::AllPrintSelection();
    try {
        (void)tessel::MakePrintDocument(store, folders, selection, printing);
    } catch (const tessel::PrintJobError&) {
        // Only for missing data files, which the build provides.
        std::abort();
    }
    return 0;
}
