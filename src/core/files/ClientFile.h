// The positional client file: every answer text and override flag of a
// return, as Windows-1252 text lines ended by CR LF.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "answers/Answers.h"

namespace tessel {

inline constexpr std::string_view kClientProgramName = "Tessel_19";
inline constexpr double kProgramVersion = 23.09;
// The version as the programs show it (About box, --version): "23.09".
std::string ProgramVersionText();
inline constexpr int kClientFileLines = 143538;

// A file that cannot be opened, read or written; what() names the file and
// the reason, for the message the user sees.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the client file for the store. Clears ErrFlag first.
std::string ClientFileBytes(TAnswer& store);

// Appends the client file to `out` (clears ErrFlag first). Returns true when
// ErrFlag is clear afterwards, in which case the caller clears its unsaved-
// changes flag.
bool WriteClientFile(std::string& out, TAnswer& store);

// Read the bytes of a client file into the store, in place. On a failure the
// reader reports 33020 with `name`, keeps what it read so far and returns false.
bool ReadClientFile(std::string_view bytes, TAnswer& store, const std::string& name);
// Last year's files: pages 13 and 14 always have 201 entries per copy.
bool ReadLastYearFile(std::string_view bytes, TAnswer& store, const std::string& name);

// The whole file as bytes; throws FileError when it cannot be opened or read.
std::string ReadFileBytes(const std::filesystem::path& path);

// Opens and reads a client file. A file that cannot be opened throws
// FileError; one that opens but cannot be read reports 33020 and gives false.
bool ReadClientFileAt(const std::filesystem::path& path, TAnswer& store, const std::string& name,
                      bool lastYear = false);

// Writes the client file to a temporary file beside `path`, flushes it to
// disk and renames it over `path`, so a failed save never destroys the copy
// that was there. Throws FileError (the old file untouched) on failure.
// Returns WriteClientFile's result.
bool SaveClientFileAtomically(const std::filesystem::path& path, TAnswer& store);

// Writes bytes to `path` through a temporary file and a rename; throws FileError.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Test hook: makes the next atomic writes fail half-way through, as a full
// disk would, so the "old file survives" guarantee can be exercised.
void SetAtomicWriteFailureForTesting(bool fail);

}  // namespace tessel
