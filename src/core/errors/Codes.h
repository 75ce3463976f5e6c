// The codes the program reports, by name. A code is the catalog's message
// number times ten plus one digit that tells apart the places reporting the
// same message (ErrorReport.cpp holds the texts); the numbers are what users
// and the support notes quote, so they never change.
#pragma once

namespace tessel::codes {

// Client files and the answer store.
constexpr int kRenamedToRf9 = 11010;          // a client file saved with another extension
constexpr int kStartFileUnreadable = 11340;   // the file to start with cannot be read
constexpr int kSaveFailed = 11384;            // writing the client file failed
constexpr int kNewStoreFailed = 11533;        // no new answer store could be made
constexpr int kOpenFailed = 1154;             // the file chosen in Open could not be read
constexpr int kStoreBuildFailed = 18033;      // the answer store could not be built
constexpr int kPageListFailed = 18043;        // one page copy of the store could not be made
constexpr int kClientFileUnreadable = 33020;  // a client file whose contents cannot be read
constexpr int kClientFileReadAsUtf8 = 33040;  // a client file written as UTF-8 by another program
constexpr int kUnsavableCharacters = 11390;   // entries with characters a client file cannot hold
// The window.
constexpr int kWindowTooNarrow = 11080;  // the screen cannot show the page at the smallest size
constexpr int kClearPageError = 14010;   // the page on screen could not be cleared
constexpr int kFormShowError = 16050;    // showing the window failed
// Printing.
constexpr int kWordProcessorNotStarted = 11550;  // the document could not be opened
constexpr int kWordPadMargins = 21400;           // WordPad's margin settings are missing
constexpr int kTemplateSizeField = 21011;        // a template's size field is not a number
constexpr int kTemplateNumberMissing = 21060;    // a template number is not valid
constexpr int kTemplateNumberCut = 21070;        // a template ends inside a number
constexpr int kPrintedControlCharacter = 21230;  // a control character in a printed answer
// Reading values.
constexpr int kNotARealNumber = 21182;  // Str2Float_P
constexpr int kNotAWholeAmount = 21192;  // Str2Float_0
constexpr int kNotACentsAmount = 21202;  // Str2Float_2
constexpr int kNotAnInteger = 21212;  // Str2Int
constexpr int kNotADate = 21220;      // a date that does not convert
// The calculation.
constexpr int kGiftTaxOutOfRange = 18040;       // the tax on an amount is beyond the table
constexpr int kWorkTotalsFailed = 25010;        // CalcTtls
constexpr int kCalcPage1Failed = 29017;         // Calc1
constexpr int kCalcPage2Failed = 29027;         // Calc2
constexpr int kPeriodYearUnreadable = 29030;    // a worksheet period's year
constexpr int kPeriodQuarterUnreadable = 9999;  // a worksheet period's quarter

// A report that an entry does not read as a number: the window marks such an
// entry in its field and the review lists it, instead of a message for each
// time it is read.
constexpr bool IsEntryNotANumber(int code) {
    return code == kNotARealNumber || code == kNotAWholeAmount || code == kNotACentsAmount || code == kNotAnInteger;
}

}  // namespace tessel::codes
