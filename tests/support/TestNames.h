// Test names from the cases of parameterised tests, so that a test has the
// same readable name in every build (CTest keeps its timings by name).
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace tessel::test {

// `text` as a test name: letters and digits kept, anything else '_'.
inline std::string CaseName(std::string_view text) {
    std::string name;
    for (const char c : text) name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name.empty() ? "empty" : name;
}

}  // namespace tessel::test
