// Page layouts are installed data but can be damaged: any text must either
// parse or raise LayoutError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/Layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        tessel::ParseLayout(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.psf");
    } catch (const tessel::LayoutError&) {
    }
    return 0;
}
