// The attachments' place in the client file: pages 17 and 18, which keep the
// file's format and its count of lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "answers/Attachments.h"
#include "files/ClientFile.h"

namespace tessel {
namespace {

size_t lineCount(const std::string& bytes) {
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// The attachments read back from the bytes the program writes for `store`,
// which keep the file's count of lines.
std::vector<Attachment> roundTrip(TAnswer& store, TAnswer& back) {
    const std::string bytes = ClientFileBytes(store);
    EXPECT_EQ(lineCount(bytes), static_cast<size_t>(kClientFileLines));
    test::ReportRecorder reports;
    EXPECT_TRUE(ReadClientFile(bytes, back, "attachments.rf9"));
    EXPECT_TRUE(reports.codes().empty());
    return ReadAttachments(back);
}

const std::vector<Attachment> kTwo = {
    {AttachmentKind::Trust, "Greene Family Trust: instrument", {{3, false, "4"}, {3, true, "12"}},
     "Greene Family Trust, EIN 36-3334445.\n\n  Terms: income to the nieces \xE2\x80\x94 for life.\r\nEnd."},
    {AttachmentKind::DsueSupport, "", {}, ""},
};

TEST(Attachments, SaveAndReadBack) {
    TAnswer store;
    store.SetText(1, 0, 0, "Margaret");
    WriteAttachments(store, kTwo);
    TAnswer back;
    EXPECT_EQ(roundTrip(store, back), kTwo);
    EXPECT_EQ(back.Text(1, 0, 0), "Margaret");
}

TEST(Attachments, AnOldFileHasNone) {
    TAnswer store;
    store.SetText(1, 0, 0, "Margaret");
    TAnswer back;
    EXPECT_TRUE(roundTrip(store, back).empty());
    // Text on page 17 that another program left without the mark is no attachment.
    store.SetText(kAttachmentPage, 0, 1, "valuation");
    EXPECT_TRUE(ReadAttachments(store).empty());
}

TEST(Attachments, AShorterListLeavesNothingBehind) {
    TAnswer store;
    WriteAttachments(store, kTwo);
    WriteAttachments(store, {kTwo[1]});
    EXPECT_EQ(ReadAttachments(store), std::vector<Attachment>{kTwo[1]});
    EXPECT_EQ(store.Text(kAttachmentTextPage, 0, 0), "");
    WriteAttachments(store, {});
    EXPECT_EQ(ReadAttachments(store), std::vector<Attachment>{});
    EXPECT_EQ(store.Text(kAttachmentPage, 0, 0), "") << "no attachments: page 17 as in an old file";
}

TEST(Attachments, AFullPage17RefusesOneMore) {
    TAnswer store;
    std::vector<Attachment> full(kMaxAttachments, Attachment{AttachmentKind::Other, "Note", {}, "Text"});
    full.back().title = "The last one";
    WriteAttachments(store, full);
    TAnswer back;
    EXPECT_EQ(roundTrip(store, back), full);

    std::vector<Attachment> more = full;
    more.push_back({AttachmentKind::Other, "One more", {}, ""});
    try {
        WriteAttachments(store, more);
        FAIL() << "one more than page 17 holds was written";
    } catch (const AttachmentRoomError& e) {
        EXPECT_NE(std::string(e.what()).find("at most 60 attachments"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadAttachments(store), full) << "the refusal leaves the return as it was";
}

TEST(Attachments, TextsBeyondPage18AreRefused) {
    TAnswer store;
    const std::string longText(7525, '\n');  // 7,526 lines: one more than page 18 holds
    EXPECT_THROW(WriteAttachments(store, {{AttachmentKind::Other, "Long", {}, longText}}), AttachmentRoomError);
    EXPECT_TRUE(ReadAttachments(store).empty());
    const std::string fits(7524, '\n');
    WriteAttachments(store, {{AttachmentKind::Other, "Long", {}, fits + "last"}});
    EXPECT_EQ(store.Text(kAttachmentTextPage, 24, 300), "last");
}

TEST(Attachments, ItemsAsTheFileAndTheWindowWriteThem) {
    struct Case {
        const char* text;
        bool ok;
        const char* written;  // as written back
    };
    const Case cases[] = {
        {"1:3, 3S:1", true, "1:3, 3S:1"},
        {" 2 : 7 ;3s:12,", true, "2:7, 3S:12"},
        {"", true, ""},
        {"4:1", false, ""},
        {"1-3", false, ""},
        {"1:", false, ""},
        {"S:2", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto items = ParseAttachmentItems(c.text);
        ASSERT_EQ(items.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(AttachmentItemsText(*items), c.written);
        }
    }
    EXPECT_EQ(AttachmentItemName({3, true, "12"}), "Schedule A, Part 3, gifts made by spouse, item 12");
    // As the file and the window keep them: a token that is no item stays.
    const std::vector<AttachmentItem> kept = ReadAttachmentItems("1:7, 1:8a, 4:1;1-3");
    EXPECT_EQ(kept, (std::vector<AttachmentItem>{{1, false, "7"}, {1, false, "8a"}, {0, false, "4:1"}, {0, false, "1-3"}}));
    EXPECT_EQ(AttachmentItemsText(kept), "1:7, 1:8a, 4:1, 1-3");
}

// What is written reads back as it was given, through the client file: CRs,
// blanks at either end, tokens that are no items, a kind word in another
// letter case or one this program does not know.
TEST(Attachments, WhatIsWrittenReadsBackExactly) {
    const std::vector<Attachment> odd = {
        {AttachmentKind::Valuation, "  Appraisal \r", {{1, false, "7\r"}, {0, false, "4:1"}, {1, true, "8a"}},
         "line one\r\n  indented  \r\n\r\n\nlast \r", ""},
        {AttachmentKind::Other, "Kept", {}, "\n", "appraisal-2"},
        {AttachmentKind::Other, "", {}, "", ""},
    };
    TAnswer store;
    WriteAttachments(store, odd);
    EXPECT_EQ(ReadAttachments(store), odd);
    TAnswer back;
    EXPECT_EQ(roundTrip(store, back), odd);

    // "Trust" is the trust kind; a word the program does not know stays.
    store.SetText(kAttachmentPage, 0, AttachmentLine(2), "Trust");
    const std::vector<Attachment> read = ReadAttachments(store);
    EXPECT_EQ(read[2].kind, AttachmentKind::Trust);
    EXPECT_EQ(read[2].kindWord, "");
    EXPECT_EQ(read[1].kindWord, "appraisal-2");
    EXPECT_EQ(store.Text(kAttachmentPage, 0, AttachmentLine(1)), "appraisal-2");

    // Changing one attachment leaves the others as they were.
    std::vector<Attachment> changed = read;
    changed[2].title = "Greene trust";
    WriteAttachments(store, changed);
    EXPECT_EQ(ReadAttachments(store), changed);
    EXPECT_EQ(store.Text(kAttachmentPage, 0, AttachmentLine(0) + 2), "1:7\r, 4:1, 1S:8a");
}

TEST(Attachments, WhatWouldNotReadBackIsRefusedAtWriting) {
    const struct {
        const char* what;
        Attachment attachment;
    } cases[] = {
        {"a title with a line break", {AttachmentKind::Other, "two\nlines", {}, ""}},
        {"an item number with a comma", {AttachmentKind::Other, "", {{1, false, "7,8"}}, ""}},
        {"an item number with blanks around it", {AttachmentKind::Other, "", {{1, false, " 7"}}, ""}},
        {"an empty item number", {AttachmentKind::Other, "", {{1, false, ""}}, ""}},
        {"part 4", {AttachmentKind::Other, "", {{4, false, "1"}}, ""}},
        {"a token that reads as an item", {AttachmentKind::Other, "", {{0, false, "1:7"}}, ""}},
        {"a known kind's word", {AttachmentKind::Other, "", {}, "", "TRUST"}},
        {"a kind word beside a kind", {AttachmentKind::Trust, "", {}, "", "appraisal"}},
        {"a kind word with blanks", {AttachmentKind::Other, "", {}, "", " appraisal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TAnswer store;
        WriteAttachments(store, kTwo);
        EXPECT_FALSE(AttachmentRoomProblem({c.attachment}).empty());
        EXPECT_THROW(WriteAttachments(store, {kTwo[0], c.attachment}), AttachmentRoomError);
        EXPECT_EQ(ReadAttachments(store), kTwo) << "the refusal leaves the return as it was";
    }
}

// A crafted page 17: slots whose text lines overlap or run past page 18. The
// file is damaged, the line at fault named; a recovery keeps the sound slots.
void writeThree(TAnswer& store) {
    std::vector<Attachment> three;
    for (const char* title : {"First", "Second", "Third"})
        three.push_back({AttachmentKind::Valuation, title, {{1, false, "1"}}, std::string(title) + "\ntext"});
    WriteAttachments(store, three);
}

struct Crafted {
    bool read = false;
    std::vector<std::string> messages;
    std::vector<std::string> lines;  // of the file, without their CR LF

    // The text of the file line that the first message names.
    std::string namedLine() const {
        if (messages.empty()) return "(no message)";
        const size_t at = messages[0].find(": line ");
        if (at == std::string::npos) return "(no line named)";
        const size_t line = std::stoul(messages[0].substr(at + 7));
        return line >= 1 && line <= lines.size() ? lines[line - 1] : "(past the file)";
    }
};

// Reads the file of `store` into `back`.
Crafted readCrafted(TAnswer& store, TAnswer& back) {
    Crafted c;
    const std::string bytes = ClientFileBytes(store);
    test::ReportRecorder reports;
    c.read = ReadClientFile(bytes, back, "crafted.rf9");
    for (const ErrorReport& r : reports.reports()) c.messages.push_back(r.message + " " + r.extra);
    for (size_t at = 0, end; (end = bytes.find('\n', at)) != std::string::npos; at = end + 1)
        c.lines.push_back(bytes.substr(at, end - at - 1));
    return c;
}

TEST(DamagedSlots, OverlappingTextLines) {
    TAnswer store;
    writeThree(store);
    // The third attachment's text begins inside the first's (lines 1 and 2).
    store.SetText(kAttachmentPage, 0, AttachmentLine(2) + 3, "01");
    TAnswer back;
    const Crafted c = readCrafted(store, back);
    EXPECT_FALSE(c.read);
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_NE(c.messages[0].find("crafted.rf9: line "), std::string::npos) << c.messages[0];
    EXPECT_NE(c.messages[0].find("attachment 3: its text lines 2 to 3 overlap those of attachment 1 (1 to 2)"),
              std::string::npos)
        << c.messages[0];
    EXPECT_EQ(c.namedLine(), "01");
    // Recovered: the two sound ones, and a save of it reads again.
    const std::vector<Attachment> recovered = ReadAttachments(back);
    ASSERT_EQ(recovered.size(), 2u);
    EXPECT_EQ(recovered[0].title, "First");
    EXPECT_EQ(recovered[1].title, "Second");
    TAnswer again;
    EXPECT_EQ(roundTrip(back, again), recovered);
}

TEST(DamagedSlots, TextLinesPastThePoolOrNoNumber) {
    const struct {
        int line;  // of the second slot
        const char* text;
        const char* says;
    } cases[] = {
        {3, "7525", "attachment 2: its text lines 7526 to 7527 run past the 7525 lines"},
        {4, "7524", "attachment 2: its text lines 3 to 7526 run past the 7525 lines"},
        {4, "99999999", "attachment 2: its text lines 3 to 100000001 run past"},
        {4, "2147483647", "attachment 2: its text lines 3 to 2147483649 run past"},
        {3, "-1", "attachment 2: the place of its text is not a number from 0: \"-1\""},
        {3, "x", "attachment 2: the place of its text is not a number from 0"},
        {4, "two", "attachment 2: the number of its text lines is not a number from 0: \"two\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        TAnswer store;
        writeThree(store);
        store.SetText(kAttachmentPage, 0, AttachmentLine(1) + k.line, k.text);
        TAnswer back;
        const Crafted c = readCrafted(store, back);
        EXPECT_FALSE(c.read);
        ASSERT_EQ(c.messages.size(), 1u);
        EXPECT_NE(c.messages[0].find(k.says), std::string::npos) << c.messages[0];
        EXPECT_EQ(c.namedLine(), k.text);
        const std::vector<Attachment> recovered = ReadAttachments(back);
        ASSERT_EQ(recovered.size(), 2u);
        EXPECT_EQ(recovered[1].title, "Third");
        EXPECT_EQ(recovered[1].text, "Third\ntext");
    }
}

// Sixty slots that all name one pool of text: one is read, once; the file is
// damaged at each of the others.
TEST(DamagedSlots, SixtySlotsNamingOnePool) {
    TAnswer store;
    WriteAttachments(store, {{AttachmentKind::Other, "Pool", {}, std::string(7524, '\n') + "end"}});
    for (int k = 1; k < kMaxAttachments; ++k)
        for (int l = 0; l < kAttachmentSlotLines; ++l)
            store.SetText(kAttachmentPage, 0, AttachmentLine(k) + l,
                          store.Text(kAttachmentPage, 0, AttachmentLine(0) + l));
    const std::vector<AttachmentDamage> damage = DamagedAttachments(store);
    ASSERT_EQ(damage.size(), static_cast<size_t>(kMaxAttachments - 1));
    EXPECT_EQ(damage[0].slot, 1);
    EXPECT_EQ(damage[0].line, AttachmentLine(1) + 3);
    EXPECT_EQ(ReadAttachments(store).size(), 1u);
    TAnswer back;
    const Crafted c = readCrafted(store, back);
    EXPECT_FALSE(c.read);
    EXPECT_EQ(c.messages.size(), static_cast<size_t>(kMaxAttachments - 1));
    EXPECT_EQ(ReadAttachments(back).size(), 1u);
}

}  // namespace
}  // namespace tessel
