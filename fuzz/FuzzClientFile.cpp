// Client files are outside data: any bytes must read without a crash, a hang
// or growth beyond the file's size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "answers/Answers.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        tessel::SetErrorReporter([](const tessel::ErrorReport&) {});
        return true;
    }();
    (void)quiet;
    static tessel::TAnswer store;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tessel::ReadClientFile(bytes, store, "fuzz");
    tessel::ReadLastYearFile(bytes, store, "fuzz");
    return 0;
}
