// The page definition: what every line of a page is and where it goes, from
// which both the screen layout and the print template are written. A page is a
// list of blocks in the order of the IRS form; each block holds the fields it
// shows. A field says its answer line, how the screen shows it (control and
// display kind), whether the user enters it or the computation writes it, and
// how the template prints it (marker kind), and what the program calls the
// line in the form's words (the core's line names are generated from these:
// answers/LineNames.h). Geometry across the sheet is in
// abstract units, 0 to 1000 from the left margin to the right margin; each
// writer maps them to its own measure (screen units, twips).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "answers/Lines.h"

namespace tessel::pagegen {

enum class Role { Entered, Computed, Guarded };
enum class Ctl { Edit, Check, Label };

struct Field {
    int line = -1;
    Ctl ctl = Ctl::Edit;
    int kind = 1;  // edit display kind (1 text ... 6 computed whole number)
    Role role = Role::Entered;
    char marker = 0;             // print marker kind; 0 = shown on screen only
    std::string caption;         // check box caption (screen) and the words after the box (print)
    bool takesFocus = false;     // computed, yet must be able to take the page's first focus
    bool amount = false;         // a number: right-aligned on screen and in print
    int printIfAmount = -1;      // prints only while this line holds an amount other than 0 (-1: always)
    bool ruleWhenEmpty = false;  // an empty answer prints a rule to write on, as the form's blank
    bool date = false;           // an entered date (the window writes it as month/day/year when left)
    // What a screen reader calls the field where the words around it do not
    // tell it from its neighbours (two dates under "Date"); empty: those words.
    std::string name;
    // The line's name in the form's words, as the program's messages, the
    // review and the command line give it: where the line stands on its page
    // after the page's head ("Part 2, line 7") and what the form calls it
    // ("applicable credit amount"). A field in a row of a table stands at its
    // row's place and its column, with its column's words unless it has words
    // of its own. No place: the line is named by its page alone.
    std::string place;
    std::string words;
    bool valid() const { return line >= 0; }
};

// An answer line of the page being defined, by number or by its name in
// answers/Lines.h.
struct LineNo {
    int value;
    constexpr LineNo(int line) : value(line) {}
    constexpr LineNo(lines::At at) : value(at.line) {}
    constexpr operator int() const { return value; }
};

// One field factory per meaning, so that a page definition reads like the form.
Field Text(LineNo line);                             // entered text
Field Date(LineNo line);                             // entered date, printed in words
Field Amount(LineNo line);                           // entered whole-dollar amount
Field Check(LineNo line, std::string caption = {});  // entered check box
Field Calc(LineNo line);                             // computed whole-dollar amount
Field CalcText(LineNo line, char marker = '*');      // computed text (item numbers, notes, rates)
Field Guard(LineNo line);                            // guarded whole-dollar amount
Field GuardNumber(LineNo line);                      // guarded whole number
Field GuardText(LineNo line);                        // guarded plain digits shown as text
Field Note(LineNo line);                             // computed text shown in a bound label
Field Focusable(Field f);                            // read-only, but can take the focus
Field ScreenOnly(Field f);                           // not printed
Field Named(Field f, std::string name);              // with a name of its own for screen readers
Field Marker(Field f, char marker);                  // another print marker kind
Field Amountish(Field f);                            // right-aligned
Field WithAmountOn(Field f, LineNo line);            // printed only beside an amount other than 0 on `line`
Field RuleWhenEmpty(Field f);                        // a rule in print while empty
Field Placed(Field f, std::string place, std::string words = {});  // its place and words in line names
Field Words(Field f, std::string words);                           // its words in line names (in a table row)

// A run of a flow: static text, a forced line break, or a field.
struct Seg {
    std::string text;
    Field field;
    bool bold = false;
    bool lineBreak = false;
    int width = 0;           // a field's width in units (0 = the default of its control)
    int printIfAmount = -1;  // text printed only while this line holds an amount other than 0
};
using Flow = std::vector<Seg>;

Seg T(std::string text);
Seg B(std::string text);
Seg NL();
Seg F(Field f, int width = 0);
Seg WithAmountOn(Seg text, LineNo line);  // static text printed only beside an amount other than 0

struct Help {
    std::string name;               // control name suffix, e.g. "Split"
    std::vector<std::string> text;  // paragraphs of the callout
};

// The form's own blocks.
struct FormHeader {};  // the page 1 header of Form 709
struct RunningHead {   // "Form 709 (2019)" ... "Page N"
    int formPage = 2;
};
struct ContHead {  // head of an attachment (continuation) page
    std::string title;
    std::string subtitle;
    Field pageNo;  // optional: page number and count of pages
    Field pageCount;
};
struct Heading {
    std::string tag;  // "Part 1", "SCHEDULE A"
    std::string title;
    std::string note;       // smaller text after the title
    bool schedule = false;  // schedule style (large tag) rather than a Part tab
};
enum class Col { None, Outer, Inner, YesNo };
struct Line {
    std::string num;  // the form's line number ("" = a paragraph)
    Flow flow;        // caption with any inline fields
    Col col = Col::None;
    Field amount;         // in the amount column (Outer, Inner)
    Field yes, no;        // in the Yes/No columns (YesNo)
    int size = 0;         // print size in half-points (0 = the page's)
    bool indent = false;  // an indented sub-line (the caption starts further right)
};
struct YesNoHead {};  // the "Yes No" captions over the Yes/No columns
struct Box {
    std::string num;
    std::string caption;
    Flow content;
    int width = 0;  // units
    bool shaded = false;
};
struct Boxes {
    std::vector<Box> boxes;
    bool screenOnly = false;
    std::string label;  // a label left of the boxes ("Sign Here")
    int labelWidth = 0;
};
struct Column {
    std::string letter;
    std::string head;
    int width = 0;        // units (screen); print scales the printed columns to the full width
    bool amount = false;  // right-aligned
    bool screenOnly = false;
    bool shaded = false;     // greyed in print (no entries)
    std::string words = {};  // the words of its lines in line names ("value at date of gift")
};
Column Words(Column c, std::string words);
struct Row {
    enum class Kind { Data, Sub, Total } kind = Kind::Data;
    std::vector<Flow> cells;  // Data: one flow per column; Total: one per column from `span` on
    Flow text;                // Sub, Total: the caption
    int span = 0;             // Total: number of columns the caption covers
    std::string place;        // Data: the row's place in line names ("Part 1, item 2")
};
struct Table {
    std::vector<Column> cols;
    std::vector<Row> rows;
    int printSize = 14;        // texts and captions in print, half-points
    int printAmountSize = 0;   // amounts in print (0 = printSize)
    int printHeadSize = 12;    // column headings in print
    int printLines = 1;        // text lines of a printed data row
    int screenRow = 28;        // screen height of a data row
    int screenFont = 12;       // font size of the fields on screen
    int printRowMin = 0;       // least print height of a data row, twips
    bool printNarrow = false;  // printed in the narrow face, for tables of many amount columns
    int printPad = 40;         // cell padding left and right in print, twips
    std::optional<Help> help;
    int helpCol = -1;  // column whose heading carries the help button
};
struct Footer {
    std::string left, mid, right;
};
struct Gap {
    int screen = 8;
    int print = 60;
};

using Block =
    std::variant<FormHeader, RunningHead, ContHead, Heading, Line, YesNoHead, Boxes, Table, Footer, Gap>;

struct Item {
    Block block;
    std::optional<Help> help;
};

struct PageDef {
    int page = 0;
    int screenWidth = 1000;  // screen units across the sheet (a wide worksheet scrolls)
    int screenHeight = 1800;
    int firstFocusTag = -1;
    int printSize = 14;      // captions in print, half-points
    int valueSize = 16;      // values in print, half-points
    int printLineMin = 230;  // least print height of a line with an amount or boxes, twips
    // The head of the names of the page's lines ("Schedule D"; empty where
    // the lines' places say it all), and whether each copy of the page adds
    // its number after it (", page 2").
    std::string place;
    bool numberedCopies = false;
    std::vector<Item> items;

    void add(Block b) { items.push_back({std::move(b), std::nullopt}); }
    void add(Block b, Help h) { items.push_back({std::move(b), std::move(h)}); }
};

// All fields of a page, in definition order.
std::vector<const Field*> PageFields(const PageDef& page);

// A line's name in the form's words, as the page defines it.
struct LineWords {
    int line = -1;
    std::string place;  // after the page's head
    std::string words;  // empty: the place alone names the line
};
// The named lines of a page, in line order.
std::vector<LineWords> PageLineWords(const PageDef& page);

// Throws std::runtime_error naming the page and line when a definition is
// inconsistent: a line outside the page, a line defined twice, a marker that
// does not suit its field, static text that would read as a marker, words
// without a place, two lines of one name.
void CheckPage(const PageDef& page);

// The tag a field's control carries on screen.
int FieldTag(const Field& f);

// The largest amount the form can carry, which every amount field must show whole.
inline constexpr const char* kLargestAmount = "999,999,999,999";

// A field that shows a whole-dollar amount (a count such as the number of
// donees is not one).
bool IsAmountField(const Field& f);

// True when `text` holds "/" followed by a marker kind character.
bool LooksLikeMarker(const std::string& text);

}  // namespace tessel::pagegen
