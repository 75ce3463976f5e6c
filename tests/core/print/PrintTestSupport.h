// Shared pieces of the print tests.
#pragma once

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "TestSupport.h"
#include "print/FitText.h"
#include "print/PrtSend.h"

namespace tessel::test {

// Every character is half as wide as the font size: a text of n characters
// measures n * size / 2, so the fitting compares 96 * width with n * size / 1.5.
class FakeMeasurer : public TextMeasurer {
public:
    double TextWidth(std::string_view utf8, double size) const override {
        return static_cast<double>(utf8.size()) * size / 2;
    }
};

inline std::filesystem::path FixtureFolder() {
    return TESSEL_PRINT_FIXTURES;
}

inline PrintFolders FixtureFolders() {
    return {FixtureFolder() / "RTF", FixtureFolder() / "DAT"};
}

// The print tests name their folder a TempFolder.
using TempFolder = TempDir;

}  // namespace tessel::test
