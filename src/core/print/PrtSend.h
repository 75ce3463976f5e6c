// Printing: the rich-text template engine that fills one page copy from the
// answer store, and the job that joins the selected pages into one document
// and writes it for the word processor.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "print/FitText.h"
#include "print/FormSelect.h"
#include "print/Statements.h"

namespace tessel {

class GapText;

// An answer as a page's template prints it: its line, the marker's kind, the
// width of its box in inches (0 = no limit) and the font size (\fs,
// half-points) in effect where the marker stands.
struct PrintedField {
    int line;
    char kind;
    double width;
    int size;
};
// The template markers of each page, in the order the walk meets them.
using PrintedFields = std::array<std::vector<PrintedField>, kPageCount>;

// A failure that ends a print job before anything is written: a template or
// tab file that cannot be read, or a template marker for a line its page does
// not have. what() is the message for the user.
class PrintJobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which copy a job prints. The copy to file prints every figure alike, as a
// filed return must look; a preparer's review copy prints overridden figures
// in the template's colour 1 and keeps the template's review marks (the
// groups opened by "\tslreview", "NOT FOR FILING"), which the copy to file
// leaves out.
enum class PrintCopy {
    Filing,
    Review,
};

inline constexpr int kTabWidthCount = 400;
// The most a print document may grow to. Real returns print a few hundred
// kilobytes; a job that would pass this stops with a PrintJobError.
inline constexpr std::size_t kPrintDocumentMaxBytes = 64u << 20;
using TabWidthArray = std::array<double, kTabWidthCount>;

// Where the installed templates (RTF/) and tab files (DAT/) are.
struct PrintFolders {
    std::filesystem::path rtf;
    std::filesystem::path dat;
};

// The print engine with its state. Every job has an engine of its own
// (MakePrintDocument makes it), so nothing of one job reaches the next; within
// a job, the font size in effect carries over from one page to the next.
// Positions in WorkText are 0-based byte indices; templates are 7-bit rich
// text and every inserted value is escaped to 7 bits, so a byte is a
// character.
class PrintEngine {
public:
    PrintEngine();
    ~PrintEngine();
    PrintEngine(const PrintEngine&) = delete;
    PrintEngine& operator=(const PrintEngine&) = delete;

    // --- State kept between the pages of a job ---
    std::string WorkText;                     // the page being filled
    std::vector<std::string> TemplateBuffer;  // the loaded template, as lines
    TabWidthArray TabWidths{};                // field widths in inches, index = marker number
    int TabRecordCount = 0;                   // records read from the last tab file
    int CurrentFontSize = 0;                  // \fs size (half-points) at the walk position
    std::string WingdingsFontRef;             // "\fN " selecting the page's Wingdings font, or empty
    bool PrintingFlag = false;                // true while a job of the Print command runs
    PrintCopy Copy = PrintCopy::Filing;       // the copy to file, or the review copy
    std::string PrintDocument;                // the joined document of the current job

    // --- What the engine works on (set by the job) ---
    const TAnswer* Store = nullptr;
    std::filesystem::path RtfFolder;
    std::filesystem::path DatFolder;
    const TextMeasurer* Measurer = &DefaultTextMeasurer();
    // When set, every template marker the walk replaces is recorded here
    // (markers typed into answers are not).
    std::vector<PrintedField>* FieldsSeen = nullptr;
    // The return's statements: a text entry of one of them prints its
    // reference instead of "REDUCE TEXT". Null: no statement pages.
    const Statements* StatementList = nullptr;

    // Loads a template file into TemplateBuffer (a UTF-8 byte-order mark is
    // skipped). Throws PrintJobError naming the file when it cannot be read.
    void LoadTemplate(const std::filesystem::path& file);
    // TemplateBuffer's lines, each followed by CR LF.
    std::string TemplateText() const;

    // Fills the template in TemplateBuffer for one page copy: reads the
    // page's tab file from DatFolder and substitutes every marker. Afterwards
    // WorkText and TemplateBuffer hold the filled page. A tab record that is
    // not a number reports 21011 and leaves the page unfilled. Throws
    // PrintJobError for a missing tab file or a marker beyond the page's lines.
    void FillTemplatePage(int page, int copy);

    // Reads a tab file's records into TabWidths; false (after reporting 21011)
    // when a record holds something other than a number.
    bool ReadTabFile(std::string_view bytes);

    // The walk over WorkText that replaces every marker by its value. A marker
    // numbered at or beyond TabRecordCount (or 400) has no width limit.
    void SubstituteMarkers(int page, int copy, const TabWidthArray& widths);

    // The rich text that replaces a marker (kind character `kind`, answer
    // line `line`); reads CurrentFontSize, WingdingsFontRef, PrintingFlag
    // and Copy: only the review copy colours an overridden figure.
    std::string MarkerValueText(int page, int copy, int line, double width, char kind) const;

    // The text a line prints: its answer, or for an empty donor line of a
    // continuation page, page 1's donor (see ContinuationDonorText).
    std::string PrintedText(int page, int copy, int line) const;

    // A group of WorkText that opens with "\tslifN" control words ("{\tslif0\tslif1 ...}")
    // prints only when every line N it names prints something on the copy,
    // "\tslamtN" only when line N holds an amount other than zero, and
    // "\tslnoN" only when line N prints nothing;
    // otherwise the whole group goes. Word processors skip the control words.
    void DropGroupsOfEmptyLines(int page, int copy);

    // Fills and joins the selected pages into PrintDocument: the first page
    // from `folder` with its whole template, every further one appended.
    // Returns false, changing nothing, when no row is selected.
    bool BuildPrintDocument(const std::filesystem::path& folder, const PrintSelection& selection);
    // Appends the body of one further page copy (from RtfFolder) to PrintDocument.
    void AppendTemplatePage(int page, int copy);
    // Appends the statement pages (from RtfFolder) to PrintDocument, or
    // makes them the whole document when `first`. Each statement is a
    // section of its own, which starts a new sheet and carries the
    // statement's running head on every sheet after its first.
    void AppendStatementPages(const Statements& statements, bool first);

private:
    // The walk's helpers; they work on the text being walked.
    void TrackFontSize(size_t p);
    int GetNumFromText(size_t s);
    void RemoveLineBreaksAt(size_t p);
    void FormatMarkerValue(int page, int copy, int line, double width, char kind, size_t position);

    std::unique_ptr<GapText> walk_;
};

// The lines of a continuation page that name the donor: name and SSN.
struct DonorLines {
    int name = -1;
    int ssn = -1;
};
// The donor lines of `page`, or nothing for a page without them (page 1
// itself, the worksheet, which computes its donor, and pages not printed).
std::optional<DonorLines> ContinuationDonorLines(int page);
// What an empty donor line of a continuation page stands for: page 1's donor,
// first and last name for the name line, the SSN for the SSN line. Empty for
// any other line. Nothing is stored: printing uses it for an empty answer,
// and the window shows it as the empty field's hint.
std::string ContinuationDonorText(const TAnswer& store, int page, int line);

// The value for WingdingsFontRef: "\f" + the number of the font table entry
// naming Wingdings + " ", or empty when the text has none.
std::string FindWingdingsFont(std::string_view text);

// The position of the brace that closes the group opened at `open` (a "{"),
// or npos when the text ends first. Escaped braces ("\{", "\}") are text.
size_t GroupEnd(std::string_view text, size_t open);

// Removes every group of `text` opened by "{\tslreview" (the review copy's
// marks) unless `copy` is the review copy, which keeps them as they stand.
// An unclosed group is left as it is.
void KeepReviewMarks(std::string& text, PrintCopy copy);

// One of the nine characters that make "/" + it the start of a marker.
bool IsMarkerKind(char c);

// Fills and joins the selected pages into engine.PrintDocument, with
// PrintingFlag set to `printing` and the copy `copy`, and appends the statement pages when
// `statements` holds and the return has statements (boxes cite their
// statements either way). Returns false when
// nothing is selected (no page, and no statement to print): then nothing is
// filled. A report made during the job (an amount that does not parse, a
// date that does not convert) reaches the reporter once however many markers
// print its entry. Throws PrintJobError (nothing to write) when a template
// or tab file is missing or a template names a line its page does not have.
bool MakePrintDocument(PrintEngine& engine, const TAnswer& store, const PrintFolders& folders,
                       const PrintSelection& selection, bool printing, bool statements = true,
                       PrintCopy copy = PrintCopy::Filing);

// The document of one print job, made by an engine of its own; nothing
// when nothing is selected. Throws like the function above.
std::optional<std::string> MakePrintDocument(const TAnswer& store, const PrintFolders& folders,
                                             const PrintSelection& selection, bool printing,
                                             bool statements = true, PrintCopy copy = PrintCopy::Filing);

// What every page that a job can print prints, read from its template and
// tab file by the same walk that fills it, so that a check can fit answers
// to their boxes without building a document. Throws PrintJobError like a
// job when a template or tab file cannot be read, or with `skipUnreadable`
// leaves such a page without fields.
PrintedFields ReadPrintedFields(const PrintFolders& folders, bool skipUnreadable = false);

// The statements of a return: every text entry of every printable page copy
// but page 1's, in print order and, within a page, in the order its template
// prints them, that does not fit its box at the smallest size.
Statements NumberStatements(const TAnswer& store, const PrintedFields& fields);

// The statements of a return for the templates in `folders`: none when the
// folder has no statement template. A page whose template or tab file cannot
// be read has none (a job that selects it fails on its own). Reports nothing.
Statements FindStatements(const TAnswer& store, const PrintFolders& folders);

// The bytes of the output file: the document's lines, each ended by CR LF,
// every byte outside 7-bit ASCII written as '?'.
std::string PrintFileBytes(std::string_view document);

// Writes the document to `file`; throws FileError when it cannot be written.
void WritePrintDocument(const std::filesystem::path& file, std::string_view document);

// The output file of a job in the temporary folder: "send_temp.rtf" after the
// previous one is deleted, or "send_temp" + a number from 0 to 998 + ".rtf"
// when the previous one cannot be replaced (it cannot be deleted, or a
// word processor has it open: LibreOffice's lock file is there). `random`
// gives the number (default: a random one).
std::filesystem::path ChooseOutputFile(const std::filesystem::path& tempFolder,
                                       const std::function<int()>& random = {});

// The window's print and send job, over the settled return, after the dialog:
// builds the document, chooses the output file in `tempFolder` and writes it.
// Returns the file to open, or nothing when no page was selected (nothing
// is written then). Throws PrintJobError or FileError when the job fails;
// nothing is written then either.
std::optional<std::filesystem::path> RunPrintJob(const TAnswer& store, const PrintFolders& folders,
                                                 const PrintSelection& selection,
                                                 const std::filesystem::path& tempFolder, bool printing,
                                                 bool statements = true, PrintCopy copy = PrintCopy::Filing);

}  // namespace tessel
