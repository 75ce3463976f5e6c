// Recovery copies: what a window holds that is not saved yet, kept a few
// seconds after each change in a private folder of the user's (mode 0700,
// the copies 0600), so that a crash, a kill or a power cut loses at most
// those seconds. A copy is a client file; beside it a small text file says
// whose it is: the file it belongs to (none for a return without a file, or
// one opened read-only), and the process and boot that wrote it.
//
// The copy of a file is named for it: "<name>-<hash of its canonical
// path>.rf9", so that every name of the file finds it. A return without a
// file has a copy named for the process and window that keep it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

class TAnswer;

// The copy, in `folder`, of the client file `file`.
std::filesystem::path RecoveryCopyPath(const std::filesystem::path& folder, const std::filesystem::path& file);
// The copy, in `folder`, of the `window`-th return without a file of this process.
std::filesystem::path UntitledRecoveryCopyPath(const std::filesystem::path& folder, int window);

// A copy found in the recovery folder.
struct RecoveryCopy {
    std::filesystem::path copy;    // the client file with the unsaved return
    std::filesystem::path source;  // the file it belongs to; empty: none
    long long pid = 0;             // the process that wrote it
    std::string program;           // and its program's name
    std::string bootId;            // the boot it ran in
    std::string savedAt;           // when it was written, local time "2026-12-14 01:02"
};

// Writes the copy of `store` to `copy` (making the folder private first),
// saying it belongs to `source` (empty: to no file). Throws FileError.
void WriteRecoveryCopy(const std::filesystem::path& copy, const std::filesystem::path& source, const TAnswer& store);
// The same with the client file's bytes taken already (ClientFileBytesOf), so
// that the write (which waits for the disk) may run on another thread.
void WriteRecoveryCopyBytes(const std::filesystem::path& copy, const std::filesystem::path& source,
                            std::string_view clientFileBytes);

// The copy of `file` in `folder`, when there is one.
std::optional<RecoveryCopy> FindRecoveryCopy(const std::filesystem::path& folder, const std::filesystem::path& file);

// The copies in `folder` that belong to no file and whose process no longer
// runs (left by a window that ended without saving).
std::vector<RecoveryCopy> AbandonedUntitledCopies(const std::filesystem::path& folder);

// Reads a copy into `store`; false (the reader's report made) when it is damaged.
bool ReadRecoveryCopy(const RecoveryCopy& copy, TAnswer& store);

// Sets a copy aside under a name of its own ("<copy>-kept-<date>-<time>.rf9"),
// where no window writes its copy and no start offers it: the user opens it
// as a client file. Gives the new name, or empty when it could not be renamed.
std::filesystem::path SetRecoveryCopyAside(const RecoveryCopy& copy);

// Removes a copy and the note beside it.
void RemoveRecoveryCopy(const std::filesystem::path& copy);

}  // namespace tessel
