// Private working folders of one run (the print documents and the PDF
// conversions carry Social Security numbers), and the removal of those that
// a killed run left behind.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessel {

// A folder of the user's own for the length of a run: made by mkdtemp
// (mode 0700, a name nobody can take first) as `parent`/`prefix`XXXXXX. It
// holds a lock file that the run keeps locked, so that another run can tell
// it from a folder a killed run left behind. Removed with what is in it when
// the object goes.
class RunFolder {
public:
    RunFolder(const std::filesystem::path& parent, std::string_view prefix);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }
    // Why no folder could be made.
    const std::string& error() const { return error_; }
    // Keeps the folder (and its lock) when the object goes; for a folder
    // that lives as long as the process.
    void keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    std::string error_;
    int lock_ = -1;
    bool keep_ = false;
};

// The name of the lock file inside a run folder.
inline constexpr std::string_view kRunFolderLock = ".tessel19-run.lock";

// How long a run folder may be without its lock file before it counts as
// abandoned: a run makes the lock file right after the folder.
inline constexpr std::chrono::seconds kRunFolderLockGrace{5};

// Removes from `parent` the run folders (`prefix` + six characters, as
// RunFolder makes them) that killed runs left behind, and those made again
// after their run had ended (a converter that outlived its job writes its
// profile back): folders of the user's own by name and owner, last changed
// before `startedBefore`, whose lock no running process holds; a folder
// without a lock file counts once it is kRunFolderLockGrace old. Another
// user's folders and files are never touched. Returns how many were removed.
int RemoveAbandonedRunFolders(const std::filesystem::path& parent, std::string_view prefix,
                              std::chrono::system_clock::time_point startedBefore);

// The system's temporary folder ($TMPDIR, else /tmp).
std::filesystem::path SystemTemporaryFolder();

}  // namespace tessel
