// Tab files are installed data but can be damaged: any bytes must read into
// the width table, or be refused with a report, without a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors/ErrorReport.h"
#include "print/PrtSend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tessel::ScopedErrorReporter quiet([](const tessel::ErrorReport&) {});
    static tessel::PrintEngine engine;
    engine.ReadTabFile(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
