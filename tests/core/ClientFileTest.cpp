/*
 * Tests the client file's reader and writer, which turn a store of page, copy and line texts with
 * override flags into a fixed layout of lines and back. Files are built either by writing a store
 * or by hand with markedFile and patternFile, then damaged, cut or re-encoded to check that failed
 * reads report code 33020 naming the line at fault and leave unreached entries as they were. Many
 * tests read into a store that already holds a return, so leftovers from a previous read would
 * show. The last group compares the in-place reading of plain files against the careful
 * line-by-line reader on the same bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <tuple>

#include "TempDir.h"
#include "TestSupport.h"
#include "answers/Misc.h"
#include "files/Ansi.h"
#include "files/ClientFile.h"
#include "files/PlainScan.h"

using namespace tessel;
namespace fs = std::filesystem;

namespace {

// Every line must end in CR LF. A tail without one is flagged as a test failure and dropped, not
// returned as a last line; empty input gives no lines.
std::vector<std::string> splitCrLf(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// The file of a store with a marker text in every answer: "p.c.k".
std::string markedFile(double version = 23.09, int entries1314 = 401) {
    // Each entry takes two lines: its text "p.c.k", then its override flag, "1" when k is a
    // multiple of 7. So entry 6.2.7 carries flag 1 and 6.2.8 flag 0, which later tests search for.
    std::string out = "Tessel_19\r\n" + FloatToSci23(version) + "\r\n";
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c) {
            out += "***** Page " + std::to_string(p) + "; Cont " + std::to_string(c) + "\r\n";
            // Pages 13 and 14 get entries1314 entries whatever their PageLastLine says, so passing
            // 201 builds the short layout that old versions and last year's files use.
            const int n = (p == 13 || p == 14) ? entries1314 : PageLastLine[p] + 1;
            for (int k = 0; k < n; ++k)
                out += std::to_string(p) + "." + std::to_string(c) + "." + std::to_string(k) + "\r\n" +
                       ((k % 7 == 0) ? "1" : "0") + "\r\n";
        }
    return out;
}

using test::TempDir;

using test::WriteBytes;

}  // namespace

// ErrFlag is set beforehand to show that a successful write clears it.
TEST(ClientFile, EmptyStoreWritesTheFullLayout) {
    TAnswer store;
    store.ErrFlag = true;
    std::string bytes;
    EXPECT_TRUE(WriteClientFile(bytes, store));
    EXPECT_FALSE(store.ErrFlag);
    const auto lines = splitCrLf(bytes);
    ASSERT_EQ(lines.size(), static_cast<size_t>(kClientFileLines));
    EXPECT_EQ(lines[0], "Tessel_19");
    // 23.09 in the version's fixed scientific form.
    EXPECT_EQ(lines[1], " 2.30900000000000E+0001");
    EXPECT_EQ(lines[2], "***** Page 0; Cont 0");
    // Page 0's only entry: an empty text, then flag "0".
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "0");
    EXPECT_EQ(lines[5], "***** Page 1; Cont 0");
    // Page 6's fourth copy appears exactly once.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "***** Page 6; Cont 3"), 1);
    EXPECT_EQ(lines.back(), "0");
}

TEST(ClientFile, RoundTripKeepsTextsFlagsAndBlanks) {
    TAnswer a;
    a.SetText(1, 0, 0, "  John  ");
    a.SetText(6, 3, 350, "a | b");
    a.SetOvRide(19, 24, 400, true);
    a.SetText(19, 24, 400, "last");
    // Each of these characters has a Windows-1252 byte, so the file holds one byte for each, as
    // the search below shows.
    a.SetText(2, 0, 4, "Muñoz – “quoted” €5");
    const std::string bytes = ClientFileBytes(a);
    EXPECT_NE(bytes.find("Mu\xF1oz \x96 \x93quoted\x94 \x80"
                         "5\r\n"),
              std::string::npos);
    TAnswer b;
    test::ReportRecorder rec;
    ASSERT_TRUE(ReadClientFile(bytes, b, "x"));
    EXPECT_TRUE(rec.reports().empty());
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c) {
            for (int k = 0; k <= PageLastLine[p]; ++k) {
                ASSERT_EQ(a.Text(p, c, k), b.Text(p, c, k)) << p << "/" << c << "/" << k;
                ASSERT_EQ(a.OvRide(p, c, k), b.OvRide(p, c, k));
            }
        }
    // Writing what was read gives the same bytes again.
    EXPECT_EQ(ClientFileBytes(b), bytes);
}

TEST(ClientFile, CharactersOutsideWindows1252BecomeQuestionMarks) {
    TAnswer a;
    // The CJK character has no Windows-1252 byte and becomes '?'. U+0081 is written as the single
    // byte 0x81.
    a.SetText(1, 0, 0, "Zoë 李 \xC2\x81");  // U+0081 maps back to its byte
    const std::string bytes = ClientFileBytes(a);
    EXPECT_NE(bytes.find("Zo\xEB ? \x81\r\n"), std::string::npos);
    // These five code points survive the trip to single bytes and back unchanged.
    EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D")),
              "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

TEST(ClientFile, LfOnlyAndOtherHeadersReadTheSame) {
    std::string crlf = markedFile();
    std::string lf;
    for (char ch : crlf)
        if (ch != '\r') lf.push_back(ch);
    // Header wording and program name are not checked.
    lf.replace(0, 9, "Something");
    const size_t h = lf.find("***** Page 3; Cont 0");
    // 20 is the length of "***** Page 3; Cont 0". Any line starting with "*****" passes as a
    // header.
    lf.replace(h, 20, "*****whatever header text 9");
    TAnswer a, b;
    ASSERT_TRUE(ReadClientFile(crlf, a, "a"));
    ASSERT_TRUE(ReadClientFile(lf, b, "b"));
    EXPECT_EQ(b.ProgramName, "Something");
    EXPECT_EQ(a.Text(3, 0, 0), "3.0.0");
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c)
            for (int k = 0; k <= PageLastLine[p]; ++k) ASSERT_EQ(a.Text(p, c, k), b.Text(p, c, k));
    EXPECT_TRUE(b.OvRide(3, 0, 7));
    EXPECT_FALSE(b.OvRide(3, 0, 8));
}

TEST(ClientFile, OldVersionsAndLastYearFilesReadShortPages13And14) {
    const struct {
        double version;
        bool lastYear;
        bool shortPages;
    } cases[] = {{23.02, false, true}, {23.03, false, false}, {23.09, false, false},
                 {23.09, true, true},  {22.5, true, true},    {1, false, true}};
    for (const auto& c : cases) {
        TAnswer store;
        store.SetText(13, 5, 300, "default");
        store.SetText(14, 0, 201, "default");
        const std::string bytes = markedFile(c.version, c.shortPages ? 201 : 401);
        const bool ok = c.lastYear ? ReadLastYearFile(bytes, store, "f") : ReadClientFile(bytes, store, "f");
        ASSERT_TRUE(ok) << c.version;
        EXPECT_DOUBLE_EQ(store.VersionNo, c.version);
        EXPECT_EQ(store.Text(13, 5, 200), "13.5.200");
        EXPECT_EQ(store.Text(13, 5, 300), c.shortPages ? "default" : "13.5.300") << c.version;
        EXPECT_EQ(store.Text(14, 0, 201), c.shortPages ? "default" : "14.0.201") << c.version;
        // Reading the right number of entries keeps every later page in step, down to the file's
        // last entry.
        EXPECT_EQ(store.Text(19, 24, 400), "19.24.400") << "the rest stays aligned";
    }
}

// A flag line is read as an integer after leading blanks: zero is false, any other value true, and
// text after the number is accepted. A line that is no number, "1.5" included, is refused.
TEST(ClientFile, OverrideLines) {
    const struct {
        const char* line;
        bool ok;
        bool flag;
    } cases[] = {{"0", true, false}, {"1", true, true}, {"2", true, true}, {"-1", true, true},
                 {"  1  ", true, true}, {"1 trailing", true, true}, {"x", false, false}, {"1.5", false, false},
                 {"", false, false}};
    for (const auto& c : cases) {
        std::string bytes = markedFile();
        // Override line of P1:1 (line 0 of page 1 is marked "1" by markedFile).
        const std::string target = "1.0.1\r\n0\r\n";
        const size_t at = bytes.find(target);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, target.size(), std::string("1.0.1\r\n") + c.line + "\r\n");
        TAnswer store;
        store.SetText(2, 0, 0, "before");
        test::ReportRecorder rec;
        EXPECT_EQ(ReadClientFile(bytes, store, "/x/smith.rf9"), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(store.OvRide(1, 0, 1), c.flag) << c.line;
            EXPECT_TRUE(rec.reports().empty());
        } else {
            ASSERT_EQ(rec.codes(), std::vector<int>{33020});
            const std::string found = *c.line ? std::string("\"") + c.line + "\"" : "an empty line";
            EXPECT_EQ(rec.reports()[0].extra,
                      "/x/smith.rf9: line 10: expected the override flag (0 or 1) of line 1 of page 1, copy 0, "
                      "found " +
                          found);
            // A failed read is not undone: what was read before the bad line stays in the store.
            EXPECT_EQ(store.Text(1, 0, 1), "1.0.1") << "entries before the failure keep their values";
            EXPECT_EQ(store.Text(2, 0, 0), "before") << "entries after it are untouched";
            EXPECT_DOUBLE_EQ(store.VersionNo, 23.09) << "version left unchanged";
        }
    }
}

namespace {

// The 1-based number of the line that starts at or holds byte `pos`.
int lineAt(const std::string& bytes, size_t pos) {
    // Counts the LFs before pos, so a pos just past an LF falls on the next line.
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(pos), '\n'));
}

}  // namespace

namespace {

// A return with a text of `pattern` in every answer where `every` divides
// the line, its length changing from line to line; the rest empty.
std::string patternFile(const std::string& pattern, int every) {
    TAnswer store;
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c)
            for (int k = 0; k <= PageLastLine[p]; k += every) {
                // The dot count (k + c) % 29 varies the text length from line to line. The suffix
                // keeps each text unique.
                store.SetText(p, c, k, pattern + std::string(static_cast<size_t>((k + c) % 29), '.') +
                                           std::to_string(p) + "/" + std::to_string(c) + "/" + std::to_string(k));
                // Every other written entry is flagged. Lines that are not multiples of `every`
                // stay empty with flag 0.
                store.SetOvRide(p, c, k, (k / every) % 2 == 1);
            }
    return ClientFileBytes(store);
}

}  // namespace

// Opening one return after another reads into the store the first one left:
// the second must read exactly as into a fresh store, with nothing of the
// first left, whether its texts were longer, shorter or empty.
TEST(ClientFile, ReadingIntoAUsedStoreLeavesNothingOfTheReturnBefore) {
    // The first return fills even lines and the second multiples of 3, so lines such as 2 and 4 go
    // from long texts to empty ones, and 3 from empty to filled.
    const std::string first = patternFile("first return, a long text ", 2);
    const std::string second = patternFile("2nd ", 3);
    TAnswer used;
    ASSERT_TRUE(ReadClientFile(first, used, "first"));
    ASSERT_TRUE(ReadClientFile(second, used, "second"));
    // Byte equality with the second file shows no text or flag of the first survived.
    EXPECT_EQ(ClientFileBytes(used), second);
    TAnswer fresh;
    ASSERT_TRUE(ReadClientFile(second, fresh, "second"));
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c)
            for (int k = 0; k <= PageLastLine[p]; ++k) {
                ASSERT_EQ(used.Text(p, c, k), fresh.Text(p, c, k)) << p << "/" << c << "/" << k;
                ASSERT_EQ(used.OvRide(p, c, k), fresh.OvRide(p, c, k)) << p << "/" << c << "/" << k;
            }
    // The same file again, and the store still takes edits as before.
    ASSERT_TRUE(ReadClientFile(second, used, "second"));
    EXPECT_EQ(ClientFileBytes(used), second);
    // After rereading, a longer text and an empty one can still be stored in a copy that was read.
    used.SetText(12, 3, 0, std::string(500, 'w'));
    used.SetText(12, 3, 3, "");
    EXPECT_EQ(used.Text(12, 3, 0), std::string(500, 'w'));
    EXPECT_EQ(used.Text(12, 3, 3), "");
    EXPECT_EQ(used.Text(12, 3, 6), fresh.Text(12, 3, 6));

    // A file that breaks off inside a page copy: the lines of that copy up to
    // the break are the new file's, the lines after it still the old return's.
    const size_t cut = second.find("2nd ") + 1;  // somewhere in page 0
    // The text of 12/3/30 ends in "12/3/30". The cut falls just after its CR LF, so that text is
    // read but its flag line is missing.
    const size_t inCopy = second.find("\r\n", second.find("12/3/30\r\n")) + 2;  // before the flag of 12/3/30
    TAnswer broken;
    ASSERT_TRUE(ReadClientFile(first, broken, "first"));
    test::ReportRecorder rec;
    // The reader fails here with the single code 33020.
    EXPECT_FALSE(ReadClientFile(second.substr(0, inCopy), broken, "cut"));
    EXPECT_EQ(rec.codes(), std::vector<int>{33020});
    TAnswer before;
    ASSERT_TRUE(ReadClientFile(first, before, "first"));
    for (int k = 0; k <= PageLastLine[12]; ++k)
        ASSERT_EQ(broken.Text(12, 3, k), k <= 30 ? fresh.Text(12, 3, k) : before.Text(12, 3, k)) << k;
    // Copy 12/4 was never reached; copy 12/2 was read in full before the break.
    EXPECT_EQ(broken.Text(12, 4, 0), before.Text(12, 4, 0));
    EXPECT_EQ(broken.Text(12, 2, 1), fresh.Text(12, 2, 1));
    // cut stops one byte into page 0's first text "2nd ...", so the truncated line "2" becomes the
    // text of 0.0.0 before the read fails for lack of its flag.
    EXPECT_FALSE(ReadClientFile(second.substr(0, cut), broken, "cut"));
    EXPECT_EQ(broken.Text(0, 0, 0), "2");
}

TEST(ClientFile, DamagedFilesAreRefusedNamingTheLineAtFault) {
    const std::string full = markedFile();
    // Start of a header line, used to cut the file there or to spoil the header.
    const size_t header62 = full.find("***** Page 6; Cont 2");
    const size_t inEntry = full.find("12.3.17\r\n") + 4;       // inside an entry text
    // "12.3.17" is 7 bytes, so +8 is the LF position: the cut keeps the text's CR and drops its
    // LF. The error is reported on the next line, as for inEntry.
    const size_t betweenCrLf = full.find("12.3.17\r\n") + 8;  // after its CR, before its LF
    std::string noStars = full;
    noStars.replace(header62, 5, "-----");
    // Version 23.02 calls for 201 entries on pages 13 and 14 but the file holds 401. Where copy 1
    // of page 13 should begin, the reader finds the text "13.0.201".
    std::string oldLong = markedFile(23.02, 401);  // the version says 201 entries on pages 13 and 14
    const size_t header1301 = oldLong.find("13.0.201\r\n");
    const struct {
        std::string bytes;
        std::string detail;  // empty: the file reads
        const char* what;
    } cases[] = {
        {"", "line 1: the file is empty", "empty file"},
        {"Tessel_19\r\n", "line 2: file ends before the version number", "no version"},
        {"Tessel_19\r\nabc\r\n", "line 2: expected the version number, found \"abc\"", "non-numeric version"},
        {"Tessel_19\r\n 2.30900000000000E+0001\r\n", "line 3: file ends before page 0, copy 0",
         "only the two first lines"},
        {full.substr(0, header62),
         "line " + std::to_string(lineAt(full, header62)) + ": file ends before page 6, copy 2",
         "cut at a header"},
        {full.substr(0, inEntry),
         "line " + std::to_string(lineAt(full, inEntry) + 1) +
             ": file ends before the override flag of line 17 of page 12, copy 3",
         "cut inside a line"},
        {full.substr(0, betweenCrLf),
         "line " + std::to_string(lineAt(full, inEntry) + 1) +
             ": file ends before the override flag of line 17 of page 12, copy 3",
         "cut between CR and LF"},
        {noStars,
         "line " + std::to_string(lineAt(full, header62)) +
             ": expected the header of page 6, copy 2 (a line beginning with \"*****\"), found \"----- Page 6; "
             "Cont 2\"",
         "header position holding something else"},
        {oldLong,
         "line " + std::to_string(lineAt(oldLong, header1301)) +
             ": expected the header of page 13, copy 1 (a line beginning with \"*****\"), found \"13.0.201\"",
         "an old version with this year's long pages"},
        {full + "extra\r\n",
         "line " + std::to_string(kClientFileLines + 1) + ": expected the end of the file after " +
             std::to_string(kClientFileLines) + " lines, found \"extra\"",
         "a line past the end"},
        {full + "\r\n\r\n\n", "", "empty lines past the end"},
        {full.substr(0, full.size() - 1), "", "only the last LF missing: nothing lost"},
        {std::string(5'000'000, 'x'), "line 2: file ends before the version number", "one huge line"},
        {"Tessel_19\n23.09\n***** 0\n" + std::string(3'000'000, 'y'),
         "line 5: file ends before the override flag of line 0 of page 0, copy 0", "huge entry, then the end"},
    };
    // A text and flag are preset on the last page. A successful read replaces them with the file's
    // "19.3.5", and a failed read before that point leaves "old".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TAnswer store;
        store.SetText(19, 3, 5, "old");
        store.SetOvRide(19, 3, 5, true);
        test::ReportRecorder rec;
        // The read succeeds exactly when no detail is expected.
        EXPECT_EQ(ReadClientFile(c.bytes, store, "/d/name.rf9"), c.detail.empty());
        if (c.detail.empty()) {
            EXPECT_TRUE(rec.reports().empty());
            EXPECT_EQ(store.Text(19, 3, 5), "19.3.5");
        } else {
            ASSERT_EQ(rec.codes(), std::vector<int>{33020});
            EXPECT_EQ(rec.reports()[0].extra, "/d/name.rf9: " + c.detail);
            EXPECT_EQ(rec.reports()[0].message,
                      "3302-An error occurred when Tessel attempted to open the file: /d/name.rf9: " + c.detail);
            // An extra line is found only after the whole layout has been read, so that page
            // already holds the file's text.
            EXPECT_EQ(store.Text(19, 3, 5), c.what == std::string("a line past the end") ? "19.3.5" : "old")
                << "what was not reached stays as it was";
        }
    }
    EXPECT_EQ(ClientFileLineCount(false), kClientFileLines);
    // With true the layout counts 123,538 lines.
    EXPECT_EQ(ClientFileLineCount(true), 123538);
}

TEST(ClientFile, EveryTruncationIsRefused) {
    const std::string full = markedFile();
    std::mt19937 rng(13);
    for (int round = 0; round < 60; ++round) {
        // cut runs from 0 to size - 2, so every cut loses at least the final CR LF, more than the
        // lone last LF the reader forgives.
        const size_t cut = rng() % (full.size() - 1);
        TAnswer store;
        test::ReportRecorder rec;
        EXPECT_FALSE(ReadClientFile(full.substr(0, cut), store, "t")) << "cut at " << cut;
        EXPECT_EQ(rec.codes(), std::vector<int>{33020}) << "cut at " << cut;
    }
    // Last year's file is checked against its own (short) layout.
    const std::string lastYear = markedFile(23.09, 201);
    TAnswer store;
    test::ReportRecorder rec;
    EXPECT_TRUE(ReadLastYearFile(lastYear, store, "l"));
    EXPECT_FALSE(ReadLastYearFile(lastYear.substr(0, lastYear.size() / 2), store, "l"));
    // A file with this year's 401 entries on pages 13 and 14 does not fit last year's layout and
    // is refused.
    EXPECT_FALSE(ReadLastYearFile(full, store, "l")) << "this year's layout is not last year's";
}

TEST(ClientFile, RandomBytesNeverCrash) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(static_cast<size_t>(rng() % 4000), '\0');
        for (auto& ch : bytes) ch = static_cast<char>(rng() % 256);
        // Half the rounds get a valid name and version, so the reader goes past the header into
        // pages. The results are ignored: the test only requires no crash.
        if (round % 2) bytes = "Tessel_19\r\n23.09\r\n" + bytes;
        TAnswer store;
        test::ReportRecorder rec;
        ReadClientFile(bytes, store, "r");
        ReadLastYearFile(bytes, store, "r");
    }
}

TEST(ClientFile, AtomicSaveReplacesOrLeavesTheOldFile) {
    TempDir dir;
    const fs::path file = dir.path() / "smith.rf9";
    WriteBytes(file, "old copy");
    TAnswer store;
    store.SetText(1, 0, 0, "Jane");

    // A write failure is forced; it must throw FileError and keep the old file.
    test::SetAtomicWriteFailureForTesting(true);
    EXPECT_THROW(SaveClientFileAtomically(file, store), FileError);
    test::SetAtomicWriteFailureForTesting(false);
    EXPECT_EQ(ReadFileBytes(file), "old copy");
    // The folder holds only the target file, so no temporary file from the failed save remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary file left behind";

    // A read-only target fails the same way and keeps its bytes.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_THROW(SaveClientFileAtomically(file, store), FileError);
    EXPECT_EQ(ReadFileBytes(file), "old copy");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    try {
        SaveClientFileAtomically(dir.path() / "missing" / "a.rf9", store);
        FAIL() << "saving into a missing folder must fail";
    } catch (const FileError& e) {
        // The message names the path, so "missing" appears in it.
        EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
    }

    EXPECT_TRUE(SaveClientFileAtomically(file, store));
    EXPECT_EQ(ReadFileBytes(file), ClientFileBytes(store));
    TAnswer back;
    ASSERT_TRUE(ReadClientFileAt(file, back, file.string()));
    EXPECT_EQ(back.Text(1, 0, 0), "Jane");
    // A file that does not exist throws instead of returning false.
    EXPECT_THROW(ReadClientFileAt(dir.path() / "nope.rf9", back, "nope"), FileError);
}

// ---- What the writer writes, the reader reads back ----

TEST(ClientFile, EveryFileTheWriterAcceptsTheReaderReadsBack) {
    // Pieces that stress the format: line ends, header look-alikes, bytes
    // Windows-1252 cannot hold, invalid UTF-8, control characters, and
    // letter pairs that are also UTF-8 ("Ã©").
    const std::vector<std::string> pieces = {"a",  "Zo\xC3\xAB", "\xE6\x9D\x8E", "\xC2\x81", "?",     " | ",
                                             "\t", std::string(1, '\0'), "\r",   "\n",       "\xC3\x83\xC2\xA9",
                                             "\xF0\x9F\x98\x80", "/*2/", "\\",    "*****",  " ",     "\xFF",
                                             "1",  "\xC3\xA9"};
    std::mt19937 rng(2719);
    int readBack = 0;
    for (int round = 0; round < 80; ++round) {
        TAnswer store;
        std::vector<std::tuple<int, int, int, std::string, bool>> entries;
        // n runs from a value of 0 to 11 down to 0, so each round sets 1 to 12 entries, each made
        // of 1 to 6 pieces.
        for (int n = static_cast<int>(rng() % 12); n >= 0; --n) {
            const int p = static_cast<int>(rng() % kPageCount);
            const int c = static_cast<int>(rng() % (PageLastCopy[p] + 1));
            const int k = static_cast<int>(rng() % (PageLastLine[p] + 1));
            std::string text;
            for (int m = static_cast<int>(rng() % 6); m >= 0; --m) text += pieces[rng() % pieces.size()];
            const bool flag = rng() % 3 == 0;
            store.SetText(p, c, k, text);
            store.SetOvRide(p, c, k, flag);
            entries.emplace_back(p, c, k, text, flag);
        }
        const std::string bytes = ClientFileBytes(store);
        // Rounds whose file the writer would refuse are skipped.
        if (!ClientFileUnreadableReason(bytes, store).empty()) continue;
        ++readBack;
        TAnswer back;
        test::ReportRecorder recorder;
        ASSERT_TRUE(ReadClientFile(bytes, back, "round")) << "round " << round;
        EXPECT_EQ(recorder.codes(), std::vector<int>{}) << "round " << round;
        // Later entries at the same place replace earlier ones; compare the store.
        for (const auto& [p, c, k, text, flag] : entries) {
            // Characters with no Windows-1252 byte come back as '?', so the expected text is the
            // store's text through that conversion and back.
            EXPECT_EQ(back.Text(p, c, k), AnsiToUtf8(Utf8ToAnsi(store.Text(p, c, k))))
                << "round " << round << " at " << p << "," << c << "," << k;
            EXPECT_EQ(back.OvRide(p, c, k), store.OvRide(p, c, k));
        }
    }
    // More than 20 of the 80 rounds must produce files the writer accepts.
    EXPECT_GT(readBack, 20) << "the pieces should mostly make files the writer accepts";
}

TEST(ClientFile, AFileTheReaderWouldRefuseIsNotWritten) {
    TempDir dir;
    const fs::path file = dir.path() / "smith.rf9";
    WriteBytes(file, "old copy");
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> answers;  // page 1 lines
        const char* says;
        const char* names;
    };
    // 22 MiB of 'n'. Three such texts pass the 64 MiB limit of 67,108,864 bytes.
    const std::string big(22u << 20, 'n');
    const Case cases[] = {
        {"larger than the reader reads",
         {{3, big}, {0, big}, {1, big + "x"}, {4, "short"}},
         "more than the 67,108,864 bytes (64.0 MB) a client file may hold",
         "page 1, copy 0, line 1 (22.0 MB); page 1, copy 0, line 0 (22.0 MB); page 1, copy 0, line 3 (22.0 MB)"},
        {"a line break", {{5, "two\nlines"}}, "line break", "page 1, copy 0, line 5"},
        {"letters that read as UTF-8", {{0, "Ren\xC3\x83\xC2\xA9" "e"}}, "UTF-8", "page 1, copy 0, line 0"},
    };
    for (const Case& c : cases) {
        TAnswer store;
        for (const auto& [line, text] : c.answers) store.SetText(1, 0, line, text);
        try {
            SaveClientFileAtomically(file, store);
            ADD_FAILURE() << c.name << ": written";
        } catch (const FileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.says), std::string::npos) << message.substr(0, 400);
            EXPECT_NE(message.find(c.names), std::string::npos) << message.substr(0, 400);
            // Each refusal says nothing was written; the old file and the single folder entry stay
            // as they were.
            EXPECT_NE(message.find("Nothing was written"), std::string::npos) << c.name;
        }
        EXPECT_EQ(ReadFileBytes(file), "old copy") << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << c.name;
    }
}

TEST(ClientFile, LongNamesAreJoinedNoLongerThanAFieldHolds) {
    // Two 17 MB names: joined in full into the worksheet's donor line, the
    // file would pass what the reader reads.
    TempDir dir;
    TAnswer store;
    store.SetText(1, 0, 0, std::string(17u << 20, 'F'));
    store.SetText(1, 0, 1, std::string(17u << 20, 'L'));
    store.Calculate();
    EXPECT_EQ(store.Text(19, 0, 0).size(), kFieldMaxChars);
    const fs::path file = dir.path() / "long.rf9";
    test::ReportRecorder recorder;
    SaveClientFileAtomically(file, store);
    TAnswer back;
    // The saved file reads back, so the joined line stayed within what the reader reads.
    ASSERT_TRUE(ReadClientFileAt(file, back, "long"));
    EXPECT_EQ(back.Text(1, 0, 1), store.Text(1, 0, 1));
}

TEST(ClientFile, CutToFieldLengthCountsCharactersNotBytes) {
    const std::string e = "\xC3\xA9";  // two bytes, one character
    std::string text;
    // kFieldMaxChars + 5 two-byte characters: the cut keeps kFieldMaxChars of them, twice that
    // many bytes.
    for (size_t i = 0; i < kFieldMaxChars + 5; ++i) text += e;
    const std::string cut = CutToFieldLength(text);
    EXPECT_EQ(cut.size(), 2 * kFieldMaxChars);
    EXPECT_EQ(CutToFieldLength("short"), "short");
}

TEST(ClientFile, SavingReportsTheEntriesWhoseCharactersBecomeQuestionMarks) {
    TempDir dir;
    TAnswer store;
    store.SetText(1, 0, 0, "Zo\xC3\xAB");  // Windows-1252 has it
    store.SetText(2, 0, 7, "Li \xE6\x9D\x8E");
    store.SetText(6, 2, 3, "\xF0\x9F\x98\x80");
    test::ReportRecorder recorder;
    SaveClientFileAtomically(dir.path() / "a.rf9", store);
    // One report, 11390, lists only the entries holding characters with no Windows-1252 byte.
    // "Zoë" is not listed.
    ASSERT_EQ(recorder.codes(), std::vector<int>{11390});
    EXPECT_EQ(recorder.reports()[0].extra, "page 2, copy 0, line 7; page 6, copy 2, line 3");
    recorder.clear();
    store.SetText(2, 0, 7, "Li");
    store.SetText(6, 2, 3, "");
    SaveClientFileAtomically(dir.path() / "a.rf9", store);
    // Once those characters are gone, saving reports nothing.
    EXPECT_EQ(recorder.codes(), std::vector<int>{});
}

TEST(ClientFile, AUtf8FileFromAnotherProgramIsReadAsUtf8WithANote) {
    TAnswer store;
    store.SetText(1, 0, 0, "RENEE");
    store.SetText(1, 0, 1, "MUNOZ");
    std::string bytes = ClientFileBytes(store);
    const auto replace = [&](const std::string& from, const std::string& to) {
        bytes.replace(bytes.find(from), from.size(), to);
    };
    replace("RENEE", "Ren\xC3\xA9" "e");
    replace("MUNOZ", "Mu\xC3\xB1oz \xE6\x9D\x8E");
    TAnswer back;
    test::ReportRecorder recorder;
    // Multi-byte UTF-8 sequences in the file make it read as UTF-8, with note 33040 naming the
    // file.
    ASSERT_TRUE(ReadClientFile(bytes, back, "other.rf9"));
    EXPECT_EQ(back.Text(1, 0, 0), "Ren\xC3\xA9" "e");
    EXPECT_EQ(back.Text(1, 0, 1), "Mu\xC3\xB1oz \xE6\x9D\x8E");
    ASSERT_EQ(recorder.codes(), std::vector<int>{33040});
    EXPECT_EQ(recorder.reports()[0].extra, "other.rf9");

    // A Windows-1252 file: its letters stand alone, so no UTF-8, no note.
    recorder.clear();
    // Writing the store again turns é into its single Windows-1252 byte; reading that back gives
    // no note.
    const std::string ansi = ClientFileBytes(back);
    ASSERT_NE(ansi.find("Ren\xE9" "e"), std::string::npos);
    TAnswer again;
    ASSERT_TRUE(ReadClientFile(ansi, again, "ours.rf9"));
    EXPECT_EQ(again.Text(1, 0, 0), "Ren\xC3\xA9" "e");
    EXPECT_EQ(recorder.codes(), std::vector<int>{});
}

// A file in the plain form (what this program writes) is not read line by
// line: each page copy keeps its place in the file's bytes and takes its lines
// when first asked for. Whatever the form, the return must be the one the
// careful reader makes of the same lines, which it reads when an empty line
// follows the layout.
namespace {

// The appended CR LF is an empty line past the layout, which the reader accepts.
std::string carefulForm(const std::string& bytes) {
    return bytes + "\r\n";
}

// Reads `bytes` both ways; true when the file was read in place. Fails the
// test when the two returns or their reports differ.
bool readsAsTheCarefulReader(const std::string& bytes, const std::string& what) {
    TAnswer inPlace, careful;
    test::ReportRecorder rec;
    const bool ok = ReadClientFile(bytes, inPlace, "f");
    const std::vector<int> reports = rec.codes();
    rec.clear();
    // Whether a page copy is still in the file's bytes tells if the read was in place. The first
    // and last copies must agree.
    const bool plain = inPlace.List(0, 0).StillInFile();
    EXPECT_EQ(plain, inPlace.List(19, 24).StillInFile()) << what;
    std::array<CopyBytes, kListCount> fast{}, any{};
    // Offset just past the second LF: the start of page 0's header, after the name and version
    // lines.
    const size_t from = bytes.find('\n', bytes.find('\n') + 1) + 1;
    // The two scans differ only in the last argument. Both must accept or refuse alike and find
    // the same byte ranges for every copy.
    const bool found = FindPlainCopies(bytes, from, fast, false);
    EXPECT_EQ(FindPlainCopies(bytes, from, any, true), found) << what << ": the scans for AVX2 and any processor differ";
    if (found) {
        for (size_t j = 0; j < kListCount; ++j) {
            EXPECT_EQ(fast[j].begin, any[j].begin) << what << ", copy " << j;
            EXPECT_EQ(fast[j].end, any[j].end) << what << ", copy " << j;
        }
    }
    EXPECT_TRUE(found || !plain) << what << ": read in place, but the scan does not take it";
    // A file not read in place already went through the careful reader, so there is nothing to
    // compare.
    if (!plain) return false;  // the careful reader read it
    EXPECT_TRUE(ok) << what;
    EXPECT_TRUE(reports.empty()) << what;
    EXPECT_TRUE(ReadClientFile(carefulForm(bytes), careful, "f")) << what;
    EXPECT_TRUE(rec.reports().empty()) << what;
    EXPECT_EQ(inPlace.ProgramName, careful.ProgramName) << what;
    EXPECT_DOUBLE_EQ(inPlace.VersionNo, careful.VersionNo) << what;
    for (int p = 0; p < kPageCount; ++p)
        for (int c = 0; c <= PageLastCopy[p]; ++c)
            for (int k = 0; k <= PageLastLine[p]; ++k) {
                // Only the first difference is reported, to keep the output short.
                if (inPlace.Text(p, c, k) != careful.Text(p, c, k) || inPlace.OvRide(p, c, k) != careful.OvRide(p, c, k)) {
                    ADD_FAILURE() << what << ": line " << k << " of page " << p << ", copy " << c << ": \""
                                  << std::string(inPlace.Text(p, c, k)) << "\" " << inPlace.OvRide(p, c, k)
                                  << " read in place, \"" << std::string(careful.Text(p, c, k)) << "\" "
                                  << careful.OvRide(p, c, k) << " by the careful reader";
                    return true;
                }
            }
    return true;
}

// Replaces the text of the entry `p.c.k` of markedFile.
std::string withText(std::string bytes, const std::string& entry, const std::string& text) {
    // The leading "\n" anchors the match to the start of a line, so "6.2.5" is not found inside
    // "16.2.5". Only the matched line is replaced, whether an entry text or a header.
    const size_t at = bytes.find("\n" + entry + "\r\n");
    EXPECT_NE(at, std::string::npos) << entry;
    bytes.replace(at + 1, entry.size(), text);
    return bytes;
}

}  // namespace

TEST(ClientFileInPlace, PlainFilesAreReadInPlaceAsTheCarefulReaderReadsThem) {
    const std::string marked = markedFile();
    std::string lf;
    for (char ch : marked)
        if (ch != '\r') lf.push_back(ch);
    std::string oneLfFlag = marked;
    // 6.2.7's flag is "1"; its CR is dropped so the flag ends in LF alone.
    oneLfFlag.replace(oneLfFlag.find("6.2.7\r\n1\r\n"), 10, "6.2.7\r\n1\n");
    std::string spacedFlag = marked;
    spacedFlag.replace(spacedFlag.find("6.2.8\r\n0\r\n"), 10, "6.2.8\r\n 0\r\n");
    std::string noLastFeed = marked;
    noLastFeed.pop_back();
    TAnswer written;
    written.SetText(1, 0, 0, "Renée");
    const struct {
        const char* what;
        std::string bytes;
        bool plain;
    } cases[] = {
        {"as written", marked, true},
        {"an empty return", ClientFileBytes(*std::make_unique<TAnswer>()), true},
        {"texts every third line", patternFile("a text ", 3), true},
        {"a text that is a header", withText(marked, "6.2.5", "***** Page 6; Cont 3"), true},
        {"a text that looks like a flag", withText(marked, "6.2.5", "1"), true},
        {"texts with CRs", withText(withText(marked, "6.2.5", "a\rb"), "6.2.6", "ends in two\r\r"), true},
        {"a long text", withText(marked, "19.24.399", std::string(300, 'x') + "\r"), true},
        {"another header text", withText(marked, "***** Page 3; Cont 0", "*****x"), true},
        {"a text of one CR", withText(marked, "0.0.0", "\r"), true},
        {"Windows-1252 letters", ClientFileBytes(written), false},
        {"a letter in the program name", "Tessel_19 \xE9" + marked.substr(9), false},
        {"LF only", lf, false},
        {"a flag ended by LF alone", oneLfFlag, false},
        {"a flag with a blank", spacedFlag, false},
        {"no line feed at the end", noLastFeed, false},
        {"an empty line after the layout", carefulForm(marked), false},
        {"an old version", markedFile(23.02, 201), false},
    };
    // Texts that look like headers or flags, and CRs inside texts, still read in place. Bytes
    // above 0x7F, LF-only line ends, odd flag lines, a missing final LF, a trailing empty line and
    // the short old layout fall back to the careful reader.
    for (const auto& c : cases) EXPECT_EQ(readsAsTheCarefulReader(c.bytes, c.what), c.plain) << c.what;
}

// Bytes changed, dropped or added anywhere, and near the flag lines and
// headers most of all: the scan must take a file in place only when the
// careful reader reads it to the same return, and both builds of the scan
// must agree.
TEST(ClientFileInPlace, DamageNearFlagsAndHeadersIsNeverReadInPlaceWrongly) {
    // Texts on every second line, so flags and headers lie close together.
    const std::string base = patternFile("t", 2);
    std::mt19937 random(19);
    const char replacements[] = {'\n', '\r', '0', '1', '2', '*', ' ', 'x', '\x80', '\0'};
    int plain = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = base;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < changes; ++i) {
            size_t at = random() % bytes.size();
            if (random() % 2 == 0) {  // next to a flag or a header
                // Half the changes land within 6 bytes after a header's start or after a "0" flag
                // line, where a scan mistake would matter most.
                const size_t feed = bytes.find(random() % 4 == 0 ? "\n*" : "\r\n0\r\n", at);
                if (feed != std::string::npos) at = std::min(bytes.size() - 1, feed + random() % 6);
            }
            // Each change replaces, drops or inserts one byte.
            switch (random() % 3) {
                case 0: bytes[at] = replacements[random() % sizeof replacements]; break;
                case 1: bytes.erase(at, 1); break;
                default: bytes.insert(at, 1, replacements[random() % sizeof replacements]); break;
            }
        }
        if (readsAsTheCarefulReader(bytes, "round " + std::to_string(round))) ++plain;
        // Stops at the first failing round to avoid a flood of failures.
        if (HasFailure()) break;
    }
    // Both kinds of change came up: the scan said yes and no.
    EXPECT_GT(plain, 10);
    // Of the 300 rounds, between 11 and 289 must read in place.
    EXPECT_LT(plain, 290);
}

// A copy still in the file's bytes behaves as any other: it can be copied,
// compared, changed and read again over.
TEST(ClientFileInPlace, ACopyStillInTheFileBehavesAsAnyOther) {
    const std::string bytes = markedFile();
    TAnswer store;
    ASSERT_TRUE(ReadClientFile(bytes, store, "f"));
    AnswerList& list = store.List(6, 2);
    ASSERT_TRUE(list.StillInFile());
    // The copy refers to the same place in the same file, so SameTexts holds without reading any
    // text.
    const AnswerList copy = list;
    EXPECT_TRUE(copy.StillInFile());
    EXPECT_TRUE(list.SameTexts(copy)) << "the same place in the same file";
    // Changing one text takes the list out of the file's bytes; the copy keeps the file's texts.
    list.SetText(3, "changed");
    EXPECT_FALSE(list.StillInFile());
    EXPECT_FALSE(list.SameTexts(copy));
    EXPECT_EQ(copy.Text(3), "6.2.3") << "the copy keeps the file's text";
    EXPECT_EQ(list.Text(4), "6.2.4");
    EXPECT_TRUE(list.OvRide(7));
    list.SetText(3, "6.2.3");
    EXPECT_TRUE(list.SameTexts(copy));
    // Longer texts than the file's: the buffer grows and keeps the others.
    for (int k = 0; k < list.Count(); k += 5) list.SetText(k, std::string(40, 'w') + std::to_string(k));
    for (int k = 0; k < list.Count(); ++k)
        ASSERT_EQ(list.Text(k), k % 5 == 0 ? std::string(40, 'w') + std::to_string(k)
                                           : "6.2." + std::to_string(k));
    // A short file read over copies still in another file's bytes.
    TAnswer used;
    ASSERT_TRUE(ReadClientFile(bytes, used, "f"));
    // The short file reads over copies still in the first file's bytes. Lines past 200 on pages 13
    // and 14 keep the first file's texts, and the short file's own texts are the same markers, so
    // the store writes the full file's bytes again.
    ASSERT_TRUE(ReadClientFile(markedFile(23.02, 201), used, "old"));
    EXPECT_EQ(used.Text(13, 5, 200), "13.5.200");
    EXPECT_EQ(used.Text(13, 5, 300), "13.5.300") << "lines the short file does not reach keep their texts";
    EXPECT_EQ(ClientFileBytes(used), bytes);
}

TEST(ClientFile, AFileJustOverTheLimitIsRefusedWithItsSizeExactly) {
    // Three bytes over: not "64 MB, more than the 64 MB".
    TAnswer store;
    // Half the limit goes into one text.
    store.SetText(1, 0, 3, std::string(kClientFileMaxBytes / 2, 'a'));
    // The room left before the limit, with this text in place.
    const size_t rest = kClientFileMaxBytes - ClientFileBytes(store).size();
    store.SetText(1, 0, 4, std::string(rest + 3, 'b'));
    const std::string bytes = ClientFileBytes(store);
    ASSERT_EQ(bytes.size(), kClientFileMaxBytes + 3);
    const std::string reason = ClientFileUnreadableReason(bytes, store);
    // Both sizes round to 64.0 MB, so only the exact byte counts tell them apart. The reason must
    // begin with this sentence.
    EXPECT_EQ(reason.find("the client file would be 67,108,867 bytes (64.0 MB), more than the 67,108,864 bytes "
                          "(64.0 MB) a client file may hold"),
              0u)
        << reason.substr(0, 300);
}
