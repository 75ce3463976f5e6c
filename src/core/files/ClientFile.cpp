#include "files/ClientFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include "answers/Misc.h"
#include "errors/ErrorReport.h"
#include "files/Ansi.h"
#include "files/PositionalReader.h"
#include "errors/Codes.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tessel {

namespace {

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// An override line: an integer token (0 past the end of the file), then the
// rest of its line is skipped. False when the token is not an integer.
bool readIntegerLine(PositionalReader& in, int32_t& value) {
    const std::string_view token = in.readToken();
    if (token.empty()) {
        value = 0;
        return true;
    }
    if (!TryParseInt(token, value)) return false;
    in.readLine();
    return true;
}

bool readClient(std::string_view bytes, TAnswer& store, const std::string& name, bool lastYear) {
    PositionalReader in(bytes);
    store.ProgramName = AnsiToUtf8(in.readLine());
    std::string versionLine(in.readLine());
    // The version is a real number, blanks around it allowed.
    const size_t b = versionLine.find_first_not_of(" \t");
    const size_t e = versionLine.find_last_not_of(" \t");
    double version = 0;
    if (b == std::string::npos || !TryParseReal(std::string_view(versionLine).substr(b, e - b + 1), version)) {
        ReportError(codes::kClientFileUnreadable, name);
        return false;
    }
    // Files before version 23.03 hold 201 entries per copy of pages 13 and 14.
    const bool oldFile = std::trunc(static_cast<long double>(version) * 100.0L) < 2303.0L;
    for (int p = 0; p < kPageCount; ++p) {
        for (int c = 0; c <= PageLastCopy[p]; ++c) {
            in.readLine();  // header, content not checked
            AnswerList& list = store.List(p, c);
            int count = list.Count();
            if ((p == 13 || p == 14) && (lastYear || oldFile)) count = std::min(count, 201);
            for (int k = 0; k < count; ++k) {
                const std::string_view text = in.readLine();
                std::string& slot = list.Text[static_cast<size_t>(k)];
                if (isAscii(text))
                    slot.assign(text.data(), text.size());
                else
                    slot = AnsiToUtf8(text);
                int32_t flag = 0;
                if (!readIntegerLine(in, flag)) {
                    ReportError(codes::kClientFileUnreadable, name);
                    return false;
                }
                list.Obj[static_cast<size_t>(k)].OvRide = flag != 0;
            }
        }
    }
    store.VersionNo = version;
    return true;
}

std::string reasonOf(int err) { return std::strerror(err); }

bool failAtomicWrites = false;

}  // namespace

bool WriteClientFile(std::string& out, TAnswer& store) {
    store.ErrFlag = false;
    out.reserve(out.size() + 512 * 1024);
    out.append(kClientProgramName);
    out.append("\r\n");
    out.append(FloatToSci23(kProgramVersion));
    out.append("\r\n");
    for (int p = 0; p < kPageCount; ++p) {
        for (int c = 0; c <= PageLastCopy[p]; ++c) {
            out.append("***** Page ");
            out.append(std::to_string(p));
            out.append("; Cont ");
            out.append(std::to_string(c));
            out.append("\r\n");
            const AnswerList& list = store.List(p, c);
            const int n = list.Count();
            for (int k = 0; k < n; ++k) {
                AppendUtf8AsAnsi(out, list.Text[static_cast<size_t>(k)]);
                out.append(list.Obj[static_cast<size_t>(k)].OvRide ? "\r\n1\r\n" : "\r\n0\r\n");
            }
        }
    }
    return !store.ErrFlag;
}

std::string ClientFileBytes(TAnswer& store) {
    std::string out;
    WriteClientFile(out, store);
    return out;
}

bool ReadClientFile(std::string_view bytes, TAnswer& store, const std::string& name) {
    return readClient(bytes, store, name, false);
}

bool ReadLastYearFile(std::string_view bytes, TAnswer& store, const std::string& name) {
    return readClient(bytes, store, name, true);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("Cannot open file \"" + path.string() + "\": " + reasonOf(errno));
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::string bytes;
    if (!ec && size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        bytes.resize(static_cast<size_t>(in.gcount()));
    } else {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) throw FileError("Cannot read file \"" + path.string() + "\": " + reasonOf(errno));
    return bytes;
}

bool ReadClientFileAt(const std::filesystem::path& path, TAnswer& store, const std::string& name,
                      bool lastYear) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw FileError("Cannot open file \"" + path.string() + "\": it is a folder");
    const std::string bytes = ReadFileBytes(path);
    return lastYear ? ReadLastYearFile(bytes, store, name) : ReadClientFile(bytes, store, name);
}

void SetAtomicWriteFailureForTesting(bool fail) { failAtomicWrites = fail; }

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw FileError("Cannot save \"" + path.string() + "\": the folder \"" + dir.string() +
                        "\" does not exist");
    if (fs::is_directory(path, ec))
        throw FileError("Cannot save \"" + path.string() + "\": a folder has that name");
    std::random_device rd;
    const fs::path tmp = dir / (path.filename().string() + ".saving-" + std::to_string(rd() % 1000000));
    std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
    if (!f) throw FileError("Cannot save \"" + path.string() + "\": " + reasonOf(errno));
    bool ok = false;
    int err = 0;
    if (failAtomicWrites) {
        std::fwrite(bytes.data(), 1, bytes.size() / 2, f);
        err = ENOSPC;
    } else {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        err = ok ? 0 : errno;
    }
    if (ok && std::fflush(f) != 0) ok = false, err = errno;
#if defined(_WIN32)
    if (ok && _commit(_fileno(f)) != 0) ok = false, err = errno;
#else
    if (ok && fsync(fileno(f)) != 0) ok = false, err = errno;
#endif
    if (std::fclose(f) != 0 && ok) ok = false, err = errno;
    if (!ok) {
        fs::remove(tmp, ec);
        throw FileError("Cannot save \"" + path.string() + "\": " + reasonOf(err));
    }
    // Keep the permissions of the file being replaced; a read-only target is
    // refused rather than silently replaced.
    if (fs::exists(path, ec)) {
        const auto perms = fs::status(path, ec).permissions();
        if ((perms & fs::perms::owner_write) == fs::perms::none) {
            fs::remove(tmp, ec);
            throw FileError("Cannot save \"" + path.string() + "\": the file is read-only");
        }
        fs::permissions(tmp, perms, ec);
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignore;
        fs::remove(tmp, ignore);
        throw FileError("Cannot save \"" + path.string() + "\": " + ec.message());
    }
}

bool SaveClientFileAtomically(const std::filesystem::path& path, TAnswer& store) {
    std::string bytes;
    const bool clean = WriteClientFile(bytes, store);
    WriteFileAtomically(path, bytes);
    return clean;
}

}  // namespace tessel
