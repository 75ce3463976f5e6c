/*
 * Test helpers: a temporary folder with a random numeric suffix, created on construction and
 * removed with its contents on destruction. Also whole-file reading and writing in binary mode, so
 * \r\n endings pass unchanged.
 */
#include "PrintTestSupport.h"

#include <fstream>
#include <random>
#include <sstream>

namespace tessel::test {

TempFolder::TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("tessel-print-test-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

}  // namespace tessel::test
