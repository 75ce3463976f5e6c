// The positional client file: every answer text and override flag of a
// return, as Windows-1252 text lines ended by CR LF.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "answers/Answers.h"
#include "files/SafeFile.h"

namespace tessel {

inline constexpr std::string_view kClientProgramName = "Tessel_19";
inline constexpr double kProgramVersion = 23.09;
// The version as the programs show it (About box, --version): "23.09".
std::string ProgramVersionText();
inline constexpr int kClientFileLines = 143538;

// The bytes of the client file for the store. Clears ErrFlag first.
std::string ClientFileBytes(TAnswer& store);

// The bytes of the client file for the store as it stands, without touching
// it (a copy taken while the return stays on screen).
std::string ClientFileBytesOf(const TAnswer& store);

// Appends the client file to `out` (clears ErrFlag first). Returns true when
// ErrFlag is clear afterwards, in which case the caller clears its unsaved-
// changes flag.
bool WriteClientFile(std::string& out, TAnswer& store);

// Read the bytes of a client file into the store, in place. The file must
// hold exactly the lines of its layout (this year's, or the short one of
// files before version 23.03), with a header line beginning "*****" at each
// header position; empty lines may follow. A file that ends early, has
// something else at a header position, a flag that is not a whole number or
// more lines than its layout is damaged: the reader reports 33020 with
// `name` and the line at fault ("NAME: line 4729: file ends before page 6,
// copy 2"), keeps what it read so far and returns false.
bool ReadClientFile(std::string_view bytes, TAnswer& store, const std::string& name);
// Last year's files: pages 13 and 14 always have 201 entries per copy.
bool ReadLastYearFile(std::string_view bytes, TAnswer& store, const std::string& name);

// The number of lines of a client file: this year's layout, or the short one
// of last year's files and files before version 23.03.
int ClientFileLineCount(bool shortPages13And14);

// Opens and reads a client file (at most kClientFileMaxBytes). A file that
// cannot be opened throws FileError; one that opens but cannot be read
// reports 33020 and gives false.
bool ReadClientFileAt(const std::filesystem::path& path, TAnswer& store, const std::string& name,
                      bool lastYear = false);

// How an entry is named in messages: "page 1, copy 0, line 3".
std::string EntryName(int page, int copy, int line);

// Why the reader would not give back the store from `bytes`, the client file
// written for it, or empty when it would: a file larger than the reader reads
// (naming the longest entries), an entry with a line break, or Windows-1252
// bytes that read as UTF-8 text. Checked before anything is written.
std::string ClientFileUnreadableReason(std::string_view bytes, const TAnswer& store);

// Reports 11390 naming the entries with characters that Windows-1252 cannot
// hold (they are saved as '?'); nothing when there are none.
void ReportUnsavableCharacters(const TAnswer& store);

// Writes the client file with WriteFileAtomically (a new file is private to
// the user, 0600), so a failed save never destroys the copy that was there.
// Throws FileError (the old file untouched, nothing written) on failure,
// also when ClientFileUnreadableReason finds that the file could not be read
// back; reports the entries whose characters are saved as '?'. Returns
// WriteClientFile's result.
bool SaveClientFileAtomically(const std::filesystem::path& path, TAnswer& store);

}  // namespace tessel
