/*
 * Builds and checks the page definitions that the generator reads. Field constructors fill a Field
 * through make, and modifiers take a Field by value and return the changed copy, so they nest, as
 * in Named(Focusable(Amount(l)), name). Seg builders compose those fields and texts into flows.
 * PageFields and PageLineWords walk a page's item blocks through std::visit. CheckPage uses both
 * walks and throws std::runtime_error with a "page N, line L" message at the first rule a page
 * breaks. The Field pointers returned point into the PageDef, so they are valid only while it
 * lives unchanged.
 */
#include "PageModel.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "answers/Answers.h"
#include "answers/PageCatalogue.h"

namespace tessel::pagegen {

namespace {

// The marker characters CheckPage accepts. LooksLikeMarker also treats '/' followed by any of them
// as a marker in static text.
constexpr std::string_view kMarkerKinds = "*<$#+%&@^";

// Sets the six members every constructor decides; all other members keep Field's defaults.
Field make(int line, Ctl ctl, int kind, Role role, char marker, bool amount) {
    Field f;
    f.line = line;
    f.ctl = ctl;
    f.kind = kind;
    f.role = role;
    f.marker = marker;
    f.amount = amount;
    return f;
}

void collect(const Flow& flow, std::vector<const Field*>& out) {
    for (const Seg& s : flow)
        if (s.field.valid()) out.push_back(&s.field);
}

std::string where(const PageDef& page, int line) {
    return "page " + std::to_string(page.page) + ", line " + std::to_string(line);
}

void checkText(const PageDef& page, const std::string& text) {
    if (LooksLikeMarker(text))
        throw std::runtime_error("page " + std::to_string(page.page) +
                                 ": static text reads as a marker: " + text);
}

void checkFlowText(const PageDef& page, const Flow& flow) {
    for (const Seg& s : flow) checkText(page, s.text);
}

}  // namespace

// The constructors differ only in control, kind, role, marker and amount flag. Their combinations
// pass CheckPage's rules: '&' only on Check, no entered Label, no computed Check.
Field Text(LineNo line) {
    return make(line, Ctl::Edit, 1, Role::Entered, '*', false);
}
Field Date(LineNo line) {
    Field f = make(line, Ctl::Edit, 1, Role::Entered, '^', false);
    f.date = true;
    return f;
}
Field Amount(LineNo line) {
    return make(line, Ctl::Edit, 4, Role::Entered, '$', true);
}
Field Check(LineNo line, std::string caption) {
    Field f = make(line, Ctl::Check, 0, Role::Entered, '&', false);
    f.caption = std::move(caption);
    return f;
}
Field Calc(LineNo line) {
    return make(line, Ctl::Edit, 4, Role::Computed, '$', true);
}
// The caller's marker must be 0 or one of kMarkerKinds, or CheckPage rejects the field.
Field CalcText(LineNo line, char marker) {
    return make(line, Ctl::Edit, 1, Role::Computed, marker, false);
}
Field Guard(LineNo line) {
    return make(line, Ctl::Edit, 4, Role::Guarded, '$', true);
}
Field GuardNumber(LineNo line) {
    return make(line, Ctl::Edit, 5, Role::Guarded, '#', true);
}
Field GuardText(LineNo line) {
    return make(line, Ctl::Edit, 1, Role::Guarded, '*', false);
}
Field Note(LineNo line) {
    return make(line, Ctl::Label, 0, Role::Computed, '*', false);
}
Field Focusable(Field f) {
    f.takesFocus = true;
    return f;
}
Field Named(Field f, std::string name) {
    f.name = std::move(name);
    return f;
}

// A marker of 0 makes CheckPage skip both marker checks for the field.
Field ScreenOnly(Field f) {
    f.marker = 0;
    return f;
}
Field Marker(Field f, char marker) {
    f.marker = marker;
    return f;
}
Field Amountish(Field f) {
    f.amount = true;
    return f;
}

Field WithAmountOn(Field f, LineNo line) {
    f.printIfAmount = line;
    return f;
}

Field RuleWhenEmpty(Field f) {
    f.ruleWhenEmpty = true;
    return f;
}

// Only fields with a place reach PageLineWords. Words given without Placed are therefore kept only
// in a lettered column of a data row with a place; anywhere else, CheckPage rejects them as words
// without a place.
Field Placed(Field f, std::string place, std::string words) {
    f.place = std::move(place);
    f.words = std::move(words);
    return f;
}

Field Words(Field f, std::string words) {
    f.words = std::move(words);
    return f;
}

// A column's words name each cell field in it that has neither its own place nor its own words.
Column Words(Column c, std::string words) {
    c.words = std::move(words);
    return c;
}

Seg T(std::string text) {
    Seg s;
    s.text = std::move(text);
    return s;
}
Seg B(std::string text) {
    Seg s = T(std::move(text));
    s.bold = true;
    return s;
}
Seg WithAmountOn(Seg text, LineNo line) {
    text.printIfAmount = line;
    return text;
}
Seg NL() {
    Seg s;
    s.lineBreak = true;
    return s;
}
Seg F(Field f, int width) {
    Seg s;
    s.field = std::move(f);
    s.width = width;
    return s;
}

// Scans every '/' that has a following character, so a trailing '/' and an empty string give
// false. For example, "and/or" gives false, while "1/$" gives true.
bool LooksLikeMarker(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '/' && kMarkerKinds.find(text[i + 1]) != std::string_view::npos) return true;
    return false;
}

// The test uses the kind and marker, not f.amount. GuardNumber (kind 5, marker '#') is not an
// amount field here, although its amount flag is set.
bool IsAmountField(const Field& f) {
    return f.ctl == Ctl::Edit && (f.kind == 4 || f.marker == '$' || f.marker == '+');
}

int FieldTag(const Field& f) {
    switch (f.ctl) {
        case Ctl::Edit:
            return f.kind * kFieldTagFactor + f.line;
        case Ctl::Check:
        case Ctl::Label:
            return f.line;
    }
    return f.line;
}

// Fields come in item order and in order within each block. Invalid fields are skipped, and
// Heading and Footer blocks contribute none.
std::vector<const Field*> PageFields(const PageDef& page) {
    std::vector<const Field*> out;
    for (const Item& item : page.items) {
        std::visit(
            [&](const auto& b) {
                using T = std::decay_t<decltype(b)>;
                if constexpr (std::is_same_v<T, ContHead>) {
                    if (b.pageNo.valid()) out.push_back(&b.pageNo);
                    if (b.pageCount.valid()) out.push_back(&b.pageCount);
                } else if constexpr (std::is_same_v<T, Line>) {
                    collect(b.flow, out);
                    if (b.amount.valid()) out.push_back(&b.amount);
                    if (b.yes.valid()) out.push_back(&b.yes);
                    if (b.no.valid()) out.push_back(&b.no);
                } else if constexpr (std::is_same_v<T, Boxes>) {
                    for (const Box& box : b.boxes) collect(box.content, out);
                } else if constexpr (std::is_same_v<T, Table>) {
                    for (const Row& r : b.rows) {
                        collect(r.text, out);
                        for (const Flow& c : r.cells) collect(c, out);
                    }
                }
            },
            item.block);
    }
    return out;
}

std::vector<LineWords> PageLineWords(const PageDef& page) {
    std::vector<LineWords> out;
    // Keeps a field only when it is valid and the place given is non-empty.
    auto add = [&](const Field& f, std::string place, const std::string& words) {
        if (f.valid() && !place.empty()) out.push_back({f.line, std::move(place), words});
    };
    auto own = [&](const Field& f) { add(f, f.place, f.words); };
    auto ownFlow = [&](const Flow& flow) {
        for (const Seg& s : flow) own(s.field);
    };
    for (const Item& item : page.items) {
        std::visit(
            [&](const auto& b) {
                using T = std::decay_t<decltype(b)>;
                if constexpr (std::is_same_v<T, ContHead>) {
                    own(b.pageNo);
                    own(b.pageCount);
                } else if constexpr (std::is_same_v<T, Line>) {
                    ownFlow(b.flow);
                    own(b.amount);
                    own(b.yes);
                    own(b.no);
                } else if constexpr (std::is_same_v<T, Boxes>) {
                    for (const Box& box : b.boxes) ownFlow(box.content);
                } else if constexpr (std::is_same_v<T, Table>) {
                    for (const Row& r : b.rows) {
                        ownFlow(r.text);
                        // A data-row cell without a place of its own takes the row's place and the
                        // column letter. Its words come from the field, or else from the column.
                        for (size_t c = 0; c < r.cells.size(); ++c) {
                            // A data row's cells stand in the table's columns;
                            // a total row's from its caption's span on.
                            const bool inColumn = r.kind == Row::Kind::Data && !r.place.empty() &&
                                                  c < b.cols.size() && !b.cols[c].letter.empty();
                            for (const Seg& s : r.cells[c]) {
                                if (!inColumn || !s.field.place.empty())
                                    own(s.field);
                                else
                                    add(s.field, r.place + ", column " + b.cols[c].letter,
                                        s.field.words.empty() ? b.cols[c].words : s.field.words);
                            }
                        }
                    }
                }
            },
            item.block);
    }
    // Once CheckPage has rejected duplicate lines, every line is unique, so this unstable sort
    // still gives one fixed line order for the written table.
    std::sort(out.begin(), out.end(), [](const LineWords& a, const LineWords& b) { return a.line < b.line; });
    return out;
}

void CheckPage(const PageDef& page) {
    // Valid page numbers run from 1 to kPageCount − 1.
    if (page.page < 1 || page.page >= kPageCount) throw std::runtime_error("no such page");
    std::map<int, const Field*> seen;
    for (const Field* f : PageFields(page)) {
        if (f->line < 0 || f->line > PageLastLine[page.page])
            throw std::runtime_error(where(page, f->line) + ": outside the page");
        // emplace fails on a line already seen, so two fields on one line are rejected.
        if (!seen.emplace(f->line, f).second)
            throw std::runtime_error(where(page, f->line) + ": defined twice");
        const char m = f->marker;
        if (m != 0 && kMarkerKinds.find(m) == std::string_view::npos)
            throw std::runtime_error(where(page, f->line) + ": unknown marker kind");
        // With a marker set, '&' and a check box must come together; a check box with some other
        // marker fails, as does '&' on an edit.
        const bool boxMarker = m == '&';
        if (m != 0 && boxMarker != (f->ctl == Ctl::Check))
            throw std::runtime_error(where(page, f->line) + ": check boxes and '&' markers go together");
        if (f->ctl == Ctl::Edit && f->kind == 6 && f->role != Role::Computed)
            throw std::runtime_error(where(page, f->line) + ": kind 6 is never stored, so only computed");
        if (f->ctl == Ctl::Label && f->role == Role::Entered)
            throw std::runtime_error(where(page, f->line) + ": a label cannot be entered");
        if (f->ctl == Ctl::Check && f->role == Role::Computed)
            throw std::runtime_error(where(page, f->line) + ": a computed check box has no read-only style");
        checkText(page, f->caption);
    }
    // named collects the lines that got a place, so the later check can find words that never got
    // one. names rejects two lines with the same place and words.
    std::set<int> named;
    std::set<std::pair<std::string, std::string>> names;
    for (const LineWords& n : PageLineWords(page)) {
        named.insert(n.line);
        if (!names.insert({n.place, n.words}).second)
            throw std::runtime_error(where(page, n.line) + ": named as another line (" + n.place + ")");
    }
    for (const Field* f : PageFields(page))
        if (!f->words.empty() && named.count(f->line) == 0)
            throw std::runtime_error(where(page, f->line) + ": words without a place");
    // Static text is checked in every block kind, including headings and footers, which hold no
    // fields.
    for (const Item& item : page.items) {
        std::visit(
            [&](const auto& b) {
                using T = std::decay_t<decltype(b)>;
                if constexpr (std::is_same_v<T, ContHead>) {
                    checkText(page, b.title);
                    checkText(page, b.subtitle);
                } else if constexpr (std::is_same_v<T, Heading>) {
                    checkText(page, b.tag);
                    checkText(page, b.title);
                    checkText(page, b.note);
                } else if constexpr (std::is_same_v<T, Line>) {
                    checkFlowText(page, b.flow);
                } else if constexpr (std::is_same_v<T, Boxes>) {
                    for (const Box& box : b.boxes) {
                        checkText(page, box.caption);
                        checkFlowText(page, box.content);
                    }
                } else if constexpr (std::is_same_v<T, Table>) {
                    for (const Column& c : b.cols) checkText(page, c.head);
                    for (const Row& r : b.rows) {
                        checkFlowText(page, r.text);
                        for (const Flow& c : r.cells) checkFlowText(page, c);
                    }
                } else if constexpr (std::is_same_v<T, Footer>) {
                    checkText(page, b.left);
                    checkText(page, b.mid);
                    checkText(page, b.right);
                }
            },
            item.block);
    }
}

}  // namespace tessel::pagegen
