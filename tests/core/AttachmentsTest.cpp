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
    std::vector<Attachment> expected = kTwo;
    expected[0].text = "Greene Family Trust, EIN 36-3334445.\n\n  Terms: income to the nieces \xE2\x80\x94 for life.\nEnd.";
    EXPECT_EQ(roundTrip(store, back), expected);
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
}

}  // namespace
}  // namespace tessel
