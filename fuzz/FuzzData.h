// The page data the printing fuzz targets use: generated beside the
// executables (RTF/ and DAT/ next to the replay or fuzz program).
#pragma once

#include <filesystem>
#include <system_error>

#include "print/FileNoCase.h"
#include "print/PrtSend.h"

namespace tessel::fuzz {

inline PrintFolders InstalledData() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path dir = ec ? std::filesystem::current_path() : exe.parent_path();
    return {FindFileNoCase(dir, "RTF"), FindFileNoCase(dir, "DAT")};
}

}  // namespace tessel::fuzz
