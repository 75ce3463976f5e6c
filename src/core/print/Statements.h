// Statements: a text entry too long for its box even at the smallest size
// prints its beginning and "… See Statement N" in the box, and its whole
// text on a statement page after the form pages. Statements are numbered
// over the whole return in the order of the printed form, whatever pages a
// job takes, so that a reprint of one page and the review cite one number.
// The return's attachments follow them as statements of their own, numbered
// on in the attachments' order, and a late return's computation of penalties
// and interest comes last.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "print/FitText.h"
#include "print/FormSelect.h"

namespace tessel {

// The template of the statement pages, in the RTF folder. A data folder
// without it prints an entry too long for its box as "REDUCE TEXT".
inline constexpr std::string_view kStatementTemplateName = "statement.rtf";

struct PrintFolders;

// Whether the RTF folder holds the statement template.
bool HasStatementTemplate(const PrintFolders& folders);

struct Statement {
    int number = 0;  // 1, 2, … over the return
    // The entry's address; an attachment's is the line of page 17 where it
    // begins, the late return's computation page 19, copy 24, line 0.
    int page = 0;
    int copy = 0;
    int line = 0;
    std::string text;   // the whole entry, as stored; an attachment's lines separated by '\n'
    std::string place;  // where the entry belongs, e.g. "Schedule A, Part 1, item 3, column B (…)"
    std::string title;  // an attachment's or the computation's title; empty for an entry
};
using Statements = std::vector<Statement>;

// Whether an entry of `page` that does not fit goes to a statement. Page 1's
// identification never does: it must be shortened.
bool PageTakesStatements(int page);

// The statement of an entry, or null.
const Statement* FindStatement(const Statements& statements, int page, int copy, int line);

// The attachments of the return as statements numbered from `first`: the
// place names the gift items (or, without items, the line the kind
// supports).
Statements AttachmentStatements(const TAnswer& store, int first);

// The entry's place on the form, in the words a preparer would use.
std::string StatementPlace(const TAnswer& store, int page, int copy, int line);

// A statement of the whole return rather than of one entry: an attachment,
// or the computation of a late return's penalties and interest (after the
// attachments, when there is a balance due). It prints with any page of the
// return, its text line by line.
bool IsReturnStatement(const Statement& statement);

// Whether a selected page copy prints a reference to one of the statements;
// attachments belong to every printing of the return's pages.
bool SelectionRefersToStatement(const Statements& statements, const PrintSelection& selection);

// The rich text a box prints for an entry that went to statement `number`:
// at the smallest size, as much of the entry's beginning as fits together
// with "… See Statement N". `size` is the template's size after the box.
std::string StatementReferenceText(std::string_view entry, int number, double width,
                                   const TextMeasurer& measurer);

// The statement pages: the template `templateText` with its statement group
// (the group opened by "{\tslstatement") replaced by its content written
// once per statement, outside any group, and the
// placeholders \tslnumber, \tsltitle (" — title" for an attachment, else
// nothing), \tsldonor, \tslssn, \tslplace and \tsltext filled (the donor's
// name and SSN from page 1). Text is escaped for rich text; an attachment's
// line breaks print as line breaks.
// Each statement is a section of its own: "\sect " goes before it, so it
// starts a new sheet, and the section properties at the start of the
// group (a running head for the sheets after the first, \titlepg with
// \headerf and \header) belong to that statement alone. The first
// statement of a document that `opensDocument` takes the document's first
// section instead, as a break there would leave a blank sheet.
std::string FillStatementTemplate(std::string_view templateText, const Statements& statements,
                                  const TAnswer& store, bool opensDocument = false);

}  // namespace tessel
