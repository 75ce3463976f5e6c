// The sample return of examples/: a valid client file that the sample program
// writes, that reaches every page, and that prints through the generated
// templates without a marker left or a text too long for its box.
#include <gtest/gtest.h>

#include <regex>

#include "PageFiles.h"
#include "SampleReturn.h"
#include "TestSupport.h"
#include "calc/Settle.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "print/PrtSend.h"

namespace tessel::test {
namespace {

using Reports = ReportRecorder;

std::string sampleBytes() {
    return ReadFileBytes(TESSEL_SAMPLE_FILE);
}

// The sample as the program has it after opening: read and recomputed.
std::unique_ptr<TAnswer> openedSample() {
    auto store = std::make_unique<TAnswer>();
    EXPECT_TRUE(ReadClientFile(sampleBytes(), *store, "sample.rf9"));
    SettleReturn(*store, 10);
    return store;
}

TEST(SampleReturn, IsAClientFileOfTheFullLength) {
    const std::string bytes = sampleBytes();
    size_t lines = 0, lf = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            ++lf;
            if (i > 0 && bytes[i - 1] == '\r') ++lines;
        }
    EXPECT_EQ(lines, static_cast<size_t>(kClientFileLines));
    EXPECT_EQ(lf, lines) << "every line ends in CR LF";
    EXPECT_EQ(bytes.back(), '\n');
    Reports reports;
    TAnswer store;
    EXPECT_TRUE(ReadClientFile(bytes, store, "sample.rf9"));
    EXPECT_TRUE(reports.codes().empty());
}

TEST(SampleReturn, IsWhatTheSampleProgramWrites) {
    TAnswer store;
    examples::FillSampleReturn(store);
    EXPECT_TRUE(ClientFileBytes(store) == sampleBytes())
        << "examples/sample.rf9 is out of date: rebuild it with tessel19-make-sample";
}

TEST(SampleReturn, ReachesEveryPage) {
    Reports reports;
    auto store = openedSample();
    EXPECT_TRUE(reports.codes().empty()) << "the sample does not compute cleanly";
    for (int page : InstalledPages()) {
        bool any = false;
        for (int line = 0; line <= PageLastLine[page] && !any; ++line)
            any = !store->Text(page, 0, line).empty();
        EXPECT_TRUE(any) << "page " << page << " is empty";
    }
    // Each continuation page is reached through its computations, not only typed into.
    for (int page = 6; page <= 11; ++page)
        EXPECT_NE(store->Text(page, 0, page <= 7 ? 296 : 325), "0") << "page " << page;
    EXPECT_FALSE(store->Text(13, 0, 2).empty()) << "a donor direct skip beyond page 4";
    EXPECT_FALSE(store->Text(14, 0, 2).empty()) << "a spouse direct skip beyond page 4";
    EXPECT_FALSE(store->Text(15, 0, 2).empty());
    EXPECT_FALSE(store->Text(16, 0, 2).empty());
    EXPECT_NE(store->Text(12, 0, 204), "0");
    EXPECT_FALSE(store->Text(19, 0, 1).empty());
    EXPECT_EQ(store->Text(3, 0, 73), store->Text(19, 0, 1)) << "column C from the worksheet";
    EXPECT_EQ(store->Text(2, 0, 31), "X") << "a split gift";
}

TEST(SampleReturn, PrintsEveryPageWithoutStrayMarkers) {
    auto store = openedSample();
    Reports reports;
    PrintEngine engine;
    const PrintFolders folders{DataDir() / "RTF", DataDir() / "DAT"};
    ASSERT_TRUE(MakePrintDocument(engine, *store, folders, AllPrintSelection(), true));
    const std::string& doc = engine.PrintDocument;
    EXPECT_TRUE(reports.codes().empty())
        << "first report: " << (reports.codes().empty() ? 0 : reports.codes()[0]);
    std::smatch m;
    EXPECT_FALSE(std::regex_search(doc, m, std::regex("/[*<$#+%&@^][0-9]{1,3}/")))
        << "left over: " << m.str();
    EXPECT_EQ(doc.find("REDUCE TEXT"), std::string::npos) << "a text does not fit its box";
    const auto count = [&doc](const std::string& word) {
        size_t n = 0;
        for (size_t p = doc.find(word); p != std::string::npos; p = doc.find(word, p + 1)) ++n;
        return n;
    };
    // Every page copy, each after the first on a new page; then the
    // statements with the attachments, each in a section of its own.
    EXPECT_EQ(count("\\page "), static_cast<size_t>(kPrintRowCount - 1));
    EXPECT_EQ(count("\\sect "), 8u);
    // What the preparer typed reaches the paper.
    for (const char* text :
         {"Whitfield", "987-65-4321", "Harold T. Greene", "Kansas City, MO", "Ortiz & Lane LLP",
          "Statement 1 \\u8212? Acme Corp. common shares: CUSIP and valuation",
          "Statement 7 \\u8212? Election under section 2632(c): Greene Family Trust",
          "Statement 8 \\u8212? DSUE amount of Harold T. Greene"})
        EXPECT_NE(doc.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace tessel::test
