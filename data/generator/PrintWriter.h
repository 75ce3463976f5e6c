// Writes the print template of a page (RTF/pageN.rtf) and its tab file
// (DAT/PAGEN.DAT).
#pragma once

#include <string>

#include "PageModel.h"

namespace tessel::pagegen {

struct PrintedPage {
    std::string rtf;  // the complete template: the shared head, then the body
    std::string dat;  // one record per marker number from 0 to the highest
    int height = 0;   // the page's rows, in twips
};

// The head every template shares, through the body marker "\'b7".
const std::string& TemplateHead();

// The template of the statement pages (RTF/statement.rtf): the text of each
// entry too long for its box, after the form pages.
std::string WriteStatementTemplate();

// The usable height of the letter page between its margins, in twips.
int PrintableHeight();

// Throws std::runtime_error when the page does not fit one letter sheet.
// With `strict` false an overfull page is written all the same (for drafting).
PrintedPage WritePrintTemplate(const PageDef& page, bool strict = true);

}  // namespace tessel::pagegen
