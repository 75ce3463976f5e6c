/*
 * Checks how a five-digit error code becomes a dialog report and where that report goes. The last
 * digit of the code is split off as the added instruction code and the rest is the message number.
 * That number picks a catalog message, the caption and whether to beep, and the extra text is
 * appended to some messages. Reports reach the installed reporter, a thread's own
 * ScopedErrorReporter, or standard error when no reporter is set. ReportErrorWithChoice also
 * offers a choice, which counts as taken only if the reporter takes it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "TestSupport.h"
#include "errors/ErrorReport.h"

using namespace tessel;

namespace {
// Shared tail of the Str2Float messages. It starts with a space so it follows a prefix such as
// "2119-Str2Float_0." directly, and it ends before the extra text, which is appended as given.
const std::string kReal =
    " An error occurred while Tessel was attempting to convert this text to a real number: ";

// One expected dialog: the code and extra passed in, then the message, caption and beep the
// composed report must carry.
struct CatalogCase {
    int code;
    const char* extra;
    std::string message;
    const char* caption;
    bool beep;
};

// Numbers with no catalog text give "Unidentified error -  " (two spaces) plus the message number,
// so 1154 shows 115. Messages 1155 and 2140 have different text on Windows and elsewhere.
const CatalogCase kCases[] = {
    {1154, "x", "Unidentified error -  115", "Error Dialog", true},
    {9999, "", "Unidentified error -  999", "Error Dialog", true},
    {11010, "smith.txt",
     "1101-You should save client files with the extension rf9. The extension of this file is being "
     "changed to rf9. ",
     "Error Dialog", true},
    {11080, "", "Unidentified error -  1108", "Error Dialog", true},
    {11340, "default.rf9", "1134-Bad Tag. Please call Harrow Vale Software about this error. ",
     "Error Dialog", true},
    {11384, "", "Unidentified error -  1138", "Error Dialog", true},
    {11533, "", "Unidentified error -  1153", "Error Dialog", true},
#ifdef _WIN32
    {11550, "",
     "1155-Word Processing Error. You must have MS Word installed for Send to Word Processor to work. If "
     "Word is not available, use the Print function which will send the file to your default RTF editor - "
     "WordPad (Windows) or TextEdit (Mac). ",
     "Error Dialog", true},
#else
    {11550, "",
     "1155-Word Processing Error. The document could not be opened: neither LibreOffice Writer nor the "
     "desktop's default program for documents could be started. Install LibreOffice, or choose Options, "
     "Find LibreOffice to show where it is installed. ",
     "Error Dialog", true},
#endif
    {14010, "", "1401-Clear page error in Main. ", "Error Dialog", true},
    {16050, "FormShow", "Unidentified error -  1605", "Error Dialog", true},
    {18013, "", "Unidentified error -  1801", "Error Dialog", true},
    {18033, "", "1803-RESERVED. ", "Error Dialog", true},
    {18040, "12,000,000,000",
     "1804-The gift tax on this amount is beyond what Tessel computes: 12,000,000,000", "Error Dialog", true},
    {18043, "",
     "1804-An error occurred when Tessel attempted to create an answer structure for the file to be opened. ",
     "Error Dialog", true},
    {21011, "", "2101-ConvertTeens. There was a dollar error on the attorney fee form. ", "Error Dialog",
     true},
    {21060, "", "2106-GetNumFromText. Possible bad RTF template file. ", "Error Dialog", true},
    {21070, "", "2107-GetNumFromText. Possible bad RTF template file. ", "Error Dialog", true},
    {21182, "abc", "2118-Str2Float_P." + kReal + "abc", "Error Dialog", true},
    {21192, "abc", "2119-Str2Float_0." + kReal + "abc", "Error Dialog", true},
    {21202, "", "2120-Str2Float_2." + kReal, "Error Dialog", true},
    {21212, "12.5",
     "2121-Str2Int. An error occurred while Tessel was attempting to convert this text to an integer number: "
     "12.5",
     "Error Dialog", true},
    {21220, "soon",
     "2122-ConvertDate. An error occurred while Tessel was attempting to convert this text to a date: soon",
     "Error Dialog", true},
#ifdef _WIN32
    {21400, "",
     "2140-Tessel was unable to detect WordPad as part of the normal and necessary Windows installation. ",
     "Error Dialog", true},
#else
    {21400, "",
     "2140-Tessel could not set the page margins of the desktop's default program for documents; the form "
     "pages may not fit its pages. ",
     "Error Dialog", true},
#endif
    {25010, "", "Unidentified error -  2501", "Error Dialog", true},
    {29017, "", "2901-Calculation Error. Page 1. ", "Error Dialog", true},
    {29027, "", "2902-Calculation Error. Page 2. ", "Error Dialog", true},
    {29030, "", "2903-Calculation Error. Page 3. ", "Error Dialog", true},
    {33020, "C:\\Data\\smith.rf9",
     "3302-An error occurred when Tessel attempted to open the file: C:\\Data\\smith.rf9",
     "Help On This Item", false},
    // Neighbours of the help range: only 3000 to 3799 are help, whatever the catalog holds.
    {29999, "", "Unidentified error -  2999", "Error Dialog", true},
    {30000, "", "Unidentified error -  3000", "Help On This Item", false},
    {37999, "", "Unidentified error -  3799", "Help On This Item", false},
    {38000, "", "Unidentified error -  3800", "Error Dialog", true},
};
}  // namespace

// For 21192 the report must carry messageNo 2119 and addedInstructCode 2, along with the extra
// text unchanged.
TEST(MessageCatalog, EveryReportedCodeComposesItsDialog) {
    for (const auto& c : kCases) {
        const ErrorReport r = ComposeReport(c.code, c.extra);
        EXPECT_EQ(r.message, c.message) << c.code;
        EXPECT_EQ(r.caption, c.caption) << c.code;
        EXPECT_EQ(r.beep, c.beep) << c.code;
        EXPECT_EQ(r.messageNo, c.code / 10);
        EXPECT_EQ(r.addedInstructCode, c.code % 10);
        EXPECT_EQ(r.extra, c.extra);
    }
}

#ifndef _WIN32
// Off Windows the program opens documents in LibreOffice or the desktop's
// default program: a message sending the user to Word, WordPad or TextEdit
// sends them to something the program never uses.
TEST(MessageCatalog, NoMessageNamesAWordProcessorOfAnotherPlatform) {
    // Covers every message number from 1000 to 3999, each with instruction code 0, so unknown
    // numbers are checked as well.
    for (int number = 1000; number <= 3999; ++number) {
        const std::string message = ComposeReport(number * 10, "").message;
        for (const char* name : {"MS Word", "Word is", "WordPad", "TextEdit", "Windows"})
            EXPECT_EQ(message.find(name), std::string::npos) << number << ": " << message;
    }
}
#endif

// The recorder keeps every report issued while it exists, in the order they were issued.
TEST(MessageCatalog, ReportErrorHandsTheComposedReportToTheInstalledReporter) {
    test::ReportRecorder rec;
    ReportError(21192, "abc");
    // With no extra argument the report's extra is empty, as the last check confirms.
    ReportError(11010);
    ASSERT_EQ(rec.reports().size(), 2u);
    EXPECT_EQ(rec.reports()[0].message, "2119-Str2Float_0." + kReal + "abc");
    EXPECT_EQ(rec.reports()[1].code, 11010);
    EXPECT_EQ(rec.reports()[1].extra, "");
}

// The call's result must equal the recorder's takeChoice in both runs. Exactly one report must
// arrive, carrying the offered choice text.
TEST(MessageCatalog, AChoiceIsTakenOnlyWhenTheReporterTakesIt) {
    for (const bool take : {false, true}) {
        test::ReportRecorder rec;
        rec.takeChoice = take;
        EXPECT_EQ(
            ReportErrorWithChoice(33020, "/d/x.rf9: line 3: file ends before page 0, copy 0", "Recover"),
            take);
        ASSERT_EQ(rec.codes(), std::vector<int>{33020});
        EXPECT_EQ(rec.reports()[0].choice, "Recover");
        EXPECT_EQ(
            rec.reports()[0].message,
            "3302-An error occurred when Tessel attempted to open the file: /d/x.rf9: line 3: file ends "
            "before page 0, copy 0");
    }
    // Plain reports offer nothing; standard error never chooses.
    test::ReportRecorder rec;
    // A plain ReportError leaves the report's choice empty even while the recorder would take one.
    ReportError(33020, "x");
    EXPECT_EQ(rec.reports()[0].choice, "");
    // An empty reporter sends reports to standard error as "error <code>: <message>" plus a
    // newline. In that case ReportErrorWithChoice returns false.
    SetErrorReporter({});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReportErrorWithChoice(33020, "x", "Recover"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error 33020: 3302-An error occurred when Tessel attempted to open the file: x\n");
}

// A scope takes the reports of its own thread only: work on another thread,
// under its own scope or none, reports to its own caller or to the program's
// reporter, never into this thread's scope; nested scopes give the reports
// back to the outer one when they end.
TEST(ScopedErrorReporter, TakesTheReportsOfItsOwnThreadOnly) {
    // Stands as the program-wide reporter. It must get only the reports that no scope on their
    // thread took.
    test::ReportRecorder program;  // the program's reporter
    std::vector<int> mine, theirs, inner;
    {
        // While this scope lives, reports from this thread go to mine and not to the program
        // reporter.
        const ScopedErrorReporter scope([&](const ErrorReport& r) { mine.push_back(r.code); });
        ReportError(21192);
        std::thread other([&] {
            {
                // The other thread's own scope keeps 21182 out of both this thread's scope and the
                // program reporter.
                const ScopedErrorReporter own([&](const ErrorReport& r) { theirs.push_back(r.code); });
                ReportError(21182);
            }
            ReportError(21212);  // no scope on that thread: the program's reporter
        });
        other.join();
        {
            // The inner scope takes 29017 while it lives. When it ends, 29027 goes back to the
            // outer scope.
            const ScopedErrorReporter nested([&](const ErrorReport& r) { inner.push_back(r.code); });
            ReportError(29017);
        }
        ReportError(29027);
    }
    // Every scope on this thread has ended, so 18040 reaches the program reporter after 21212.
    ReportError(18040);
    EXPECT_EQ(mine, (std::vector<int>{21192, 29027}));
    EXPECT_EQ(theirs, std::vector<int>{21182});
    EXPECT_EQ(inner, std::vector<int>{29017});
    EXPECT_EQ(program.codes(), (std::vector<int>{21212, 18040}));
}
