// Statements: a text entry too long for its box even at the smallest size
// prints its beginning and "… See Statement N" in the box, and its whole
// text on a statement page after the form pages. Statements are numbered
// over the whole return in the order of the printed form, whatever pages a
// job takes, so that a reprint of one page and the review cite one number.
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
    int page = 0;
    int copy = 0;
    int line = 0;
    std::string text;   // the whole entry, as stored
    std::string place;  // where the entry belongs, e.g. "Schedule A, Part 1, item 3, column B (…)"
};
using Statements = std::vector<Statement>;

// Whether an entry of `page` that does not fit goes to a statement. Page 1's
// identification never does: it must be shortened.
bool PageTakesStatements(int page);

// The statement of an entry, or null.
const Statement* FindStatement(const Statements& statements, int page, int copy, int line);

// The entry's place on the form, in the words a preparer would use.
std::string StatementPlace(const TAnswer& store, int page, int copy, int line);

// Whether a selected page copy prints a reference to one of the statements.
bool SelectionRefersToStatement(const Statements& statements, const PrintSelection& selection);

// The rich text a box prints for an entry that went to statement `number`:
// at the smallest size, as much of the entry's beginning as fits together
// with "… See Statement N". `size` is the template's size after the box.
std::string StatementReferenceText(std::string_view entry, int number, double width,
                                   const TextMeasurer& measurer);

// The statement pages: the template `templateText` with its statement group
// (the group opened by "{\tslstatement") written once per statement, and the
// placeholders \tslnumber, \tsldonor, \tslssn, \tslplace and \tsltext filled
// (the donor's name and SSN from page 1). Text is escaped for rich text.
std::string FillStatementTemplate(std::string_view templateText, const Statements& statements,
                                  const TAnswer& store);

}  // namespace tessel
