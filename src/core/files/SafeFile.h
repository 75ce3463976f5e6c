// Reading and replacing the files the program keeps: only regular files are
// read, never more than a size fit for their kind; a save goes through a
// private temporary file that replaces the target in one step, so a crash, a
// full disk or a link planted in a shared folder never leaves a mix of old
// and new, nor writes anywhere but the target.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessel {

// A file that cannot be opened, read or written; what() names the file and
// the reason, for the message the user sees.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most the program reads of each kind of file. Real files are a small
// fraction of these; anything larger is not one of ours.
inline constexpr std::size_t kClientFileMaxBytes = 64u << 20;
inline constexpr std::size_t kSettingsFileMaxBytes = 1u << 20;
inline constexpr std::size_t kPageDataFileMaxBytes = 16u << 20;  // layouts, templates, tab files
// The most characters one entry may hold: as many as its client file (each
// character is at least one byte there). An entry field takes as many, so
// that no entry read or typed is ever cut.
inline constexpr int kEntryMaxCharacters = static_cast<int>(kClientFileMaxBytes);

// A size exactly, for messages: "1,234 bytes", and from one MB on with the
// MB to one decimal after it: "67,108,913 bytes (64.0 MB)".
std::string ByteSizeText(std::uintmax_t bytes);

// The whole file as bytes. Only a regular file is read (a pipe, device or
// folder is refused without waiting on it), and one larger than `maxBytes`
// is refused. Throws FileError naming the file and the reason.
std::string ReadFileBytes(const std::filesystem::path& path, std::size_t maxBytes = kClientFileMaxBytes);

// Replaces (or creates) `path` with `bytes` in one step:
// - the bytes go to a temporary file that nobody else can open or plant a
//   link for (an unnamed file where the file system allows, else a fresh
//   name created exclusively), flushed to disk before it takes the name;
// - a symbolic link is kept and the file it points to is replaced, except a
//   link in a shared sticky folder (such as /tmp) that belongs neither to
//   the user nor to the folder's owner: that is refused, as the kernel
//   refuses to open through it;
// - anything but a regular file (folder, pipe, device) and a read-only file
//   are refused and left as they are;
// - a replaced file keeps its mode, and its owner and group as far as the
//   process may set them, its POSIX access ACL and its user.* extended
//   attributes where the file system has them; a new file gets `newFileMode` (the umask may only
//   narrow it). A hard link to the old file keeps the old contents.
// - temporary files this program left behind in the folder (a save that was
//   killed) are removed.
// Throws FileError (the target untouched) on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         unsigned newFileMode = 0600);

// Creates `folder` (and its parents) when missing and makes sure that only
// the user can enter it: it must be a folder of the user's own, not a link,
// and its mode becomes 0700. Gives an empty text, or the reason it is not
// fit for private files.
std::string PreparePrivateFolder(const std::filesystem::path& folder);

namespace detail {
// Seams the tests set (tests/support): the atomic writes fail half-way
// through, as on a full disk; they use a named temporary file, as on a file
// system without unnamed ones. Both false in the program.
extern bool FailAtomicWrites;
extern bool NamedTemporaryFiles;
}  // namespace detail

// The prefix and suffix of the names of this program's temporary files:
// "." + target name + kTemporaryInfix + random + kTemporarySuffix.
inline constexpr std::string_view kTemporaryInfix = ".tessel19-";
inline constexpr std::string_view kTemporarySuffix = ".tmp";

}  // namespace tessel
