// A folder of its own for a test, removed with everything in it afterwards
// (also when a test left it or its files read-only).
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace tessel::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tessel-test-") {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tessel::test
