// The settings file is outside data: any bytes must read (up to where they
// stop making sense) and write back without a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessel::SettingsValues values;
    tessel::ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size), values, "fuzz.ini");
    (void)tessel::SettingsBytes(values);
    return 0;
}
