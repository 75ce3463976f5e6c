// The rules of the page display that need no widgets: how a field of each
// kind shows, reformats and stores its answer, which pages show zeros as
// empty fields, the key lines of table rows, the order of Next and Prior, and the window size for a screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "answers/PageCatalogue.h"
#include "app/PageWidgets.h"

namespace tessel::app {

// The Tags of page copies and fields are the core's page catalogue; the
// names of the pages' controls are the window's (app/PageWidgets.h).
using tessel::CheckBoxLine;
using tessel::FieldKind;
using tessel::FieldLine;
using tessel::PageCopyTag;
using tessel::TagCopy;
using tessel::TagPage;

// Pages 2 to 16, 18 and 19 show a zero amount as an empty field.
bool IsZeroBlankPage(int page);

// The key line of a whole-unit amount line on the table pages (3, 4, 5 and
// 12 to 16): the row's line whose text, when there is any, makes a zero show
// as 0. -1 when the line has none.
int KeyLine(int page, int line);

// The text an edit field with `tag` shows for the answers of (page, copy);
// nothing for the kinds that are not shown (0 and above 6). Each number read
// is its own parse, so an answer that does not parse is reported each time.
std::optional<std::string> ShowEditText(const TAnswer& store, int page, int copy, int tag);

// The text a field of `kind` gets when it is left; nothing when the kind
// keeps what was typed.
std::optional<std::string> ReformatOnExit(int kind, const std::string& text);

// The answer a field of `kind` stores for its text; nothing for the kinds
// that are never stored (0, 6 and above).
std::optional<std::string> StoreEditText(int kind, const std::string& text);

// What a screen reader calls the field of a line: the line's place in the
// form's words, then the words the page gives the field ("Schedule A, Part 1,
// item 1, column D, Donor's adjusted basis of gift"; on page 1 the place
// starts with its Part: "Part 2, line 13, Credit for foreign gift taxes").
std::string FieldAccessibleName(int page, int copy, int line, std::string_view words);

// What is wrong with `text` in the field with `tag` of (page, copy), in the
// form's words: "Schedule A, Part 1, item 1, column D: '12/10/2019' is not an
// amount; it counts as 0" for a text no number field reads, "… is not a date;
// it prints as typed" on a date line. Nothing when the text is fine (or
// empty). The window marks such a field instead of reporting the text.
std::optional<std::string> EntryProblem(int page, int copy, int tag, std::string_view text);

// The page copies that Next and Prior step through, as Tags: the copies the
// tree reaches of every stepped page in the catalogue, in page order.
const std::vector<int>& PageOrder();
// The Tag after / before the page copy on screen; -1 when there is none. Any
// copy of pages 12 to 16 stands at that page's one place in the order.
int NextPageTag(int page, int copy);
int PriorPageTag(int page, int copy);

// The window for a screen width (logical units).
struct ScreenFit {
    int treeWidth = 0;
    double treeScale = 1.0;  // horizontal scale of the tree
    int windowWidth = 800;
    std::optional<double> magnification;  // none: keep WindowMagnification
    bool tooNarrow = false;               // below 1024: message 11080, minimised
};
ScreenFit ScreenWidthRule(double screenWidth);

// "Tessel_19: " + file name of `currentFile` + " - " + the page's title; a
// return without a file name is "Untitled.rf9".
// `mark` follows the file name (the desktop's mark of unsaved changes).
// A line of the return in the form's words ("Schedule A, Part 1, item 2,
// column F"), as the Edit menu names a change of it.
std::string LineWords(int page, int copy, int line);

std::string WindowCaption(const std::string& currentFile, int page, const std::string& mark = {});
// The file name part of a path, without its folders.
std::string FileNamePart(const std::string& path);

}  // namespace tessel::app
