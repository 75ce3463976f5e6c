/*
 * Turns a page definition into a screen layout written as a component stream: a tree of indented
 * "object name: class" blocks, each with "key = value" properties and closed by "end".
 * WriteScreenLayout builds one Screen, and its run visits every item in order. Each block draws at
 * the running y_, adds labels, rectangles, lines, fields and help buttons as children of one root,
 * and then moves y_ down. Naming state (fieldName_, part_, the inline names and the Yes/No suffix)
 * is set by a block just before it emits its fields, and is read as each control is built. Once
 * every block is done, distinctNames turns the internal name and Part properties into accessible
 * names, and the tree is serialized.
 */
#include "ScreenWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "TextMetrics.h"
#include "files/Layout.h"

namespace tessel::pagegen {

namespace {

// The form's content spans kX0 to the sheet's width less kX0.
constexpr int kX0 = 16;
// Height of an edit field; a flow row is two units taller (24), so an edit centred in a row sits
// one unit below the row's top.
constexpr int kEditH = 22;
// Side of a check box's square; the control itself is kCheck + 2 high wherever one is placed.
constexpr int kCheck = 18;
// The screen's sans font runs somewhat wider than Arial.
constexpr double kWide = 1.2;
// Figures in the widest common screen face (DejaVu Sans) against Arial's.
constexpr double kWideDigits = 1.15;
// An edit field's frame and inner margins, left and right together.
constexpr int kEditPad = 8;

// Screen width of a run of text: its width in ems times the point size times kWide, rounded up.
// For example, 5.0 em at size 12 gives ceil(72.0) = 72.
int textPx(const std::string& text, int size, bool bold) {
    return static_cast<int>(std::ceil(TextEm(text, bold) * size * kWide));
}

// Line spacing as 1.3 times the size, rounded: 12 gives 16, 11 gives 14, 10 gives 13, 15 gives 20.
int lineHeight(int size) {
    return static_cast<int>(std::lround(size * 1.3));
}

// The first sentence of a caption as the page shows it, without the
// pointing arrows and runs of blanks: what a screen reader says for a field.
std::string Sentence(const std::string& text) {
    // Builds the text one byte at a time. The arrow and bullet are three-byte UTF-8 sequences, so
    // the loop skips two bytes and its own ++ skips the third.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\u25B6") == 0) {
            // Drops the arrow; the blank after it is then dropped too when nothing has been
            // written yet or the last character is a blank.
            i += 2;
            continue;
        }
        // A list of bullets reads as a list of phrases.
        if (text.compare(i, 3, "\u2022") == 0) {
            // Trailing blanks are removed before the comma, so "• cash • stock" becomes "cash,
            // stock". A bullet at the very start adds no comma, because out is still empty.
            i += 2;
            while (!out.empty() && out.back() == ' ') out.pop_back();
            if (!out.empty()) out += ", ";
            continue;
        }
        // "(see instructions)" says nothing about the field.
        if (text.compare(i, 18, "(see instructions)") == 0) {
            // The phrase is 18 bytes; this skips 17 and the loop's ++ skips the last.
            i += 17;
            continue;
        }
        const char c = text[i];
        // Folds newlines into blanks and collapses runs of blanks, and never starts the text with
        // one.
        if ((c == ' ' || c == '\n') && (out.empty() || out.back() == ' ')) continue;
        out += c == '\n' ? ' ' : c;
    }
    // The first full stop that ends a word of four letters or more ends the
    // sentence ("col." and "no." are abbreviations).
    for (size_t stop = out.find(". "); stop != std::string::npos; stop = out.find(". ", stop + 1)) {
        // Walks back from the full stop to the start of its word, which begins after a blank or an
        // opening parenthesis.
        size_t word = stop;
        while (word > 0 && out[word - 1] != ' ' && out[word - 1] != '(') --word;
        // A word longer than three letters ends the sentence. "Enter the amount. See below" keeps
        // "Enter the amount", while "col. (a)" is left whole because "col" is only three.
        if (stop - word > 3) {
            out.erase(stop);
            break;
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.' || out.back() == ':')) out.pop_back();
    // Leading commas and blanks are skipped, so a name never starts with a separator.
    size_t lead = 0;
    while (lead < out.size() && (out[lead] == ',' || out[lead] == ' ')) ++lead;
    return out.substr(lead);
}

// The text of a flow (its fields left out).
std::string Caption(const Flow& flow) {
    std::string text;
    for (const Seg& s : flow)
        if (!s.field.valid() && !s.lineBreak) text += s.text + " ";
    return Sentence(text);
}

// Properties the writer keeps for itself while it works: the name a control
// is to have and the Part it stands in. Only the final name is written.
constexpr const char* kNameKey = "#name";
// Both internal keys are stripped in distinctNames before serialization; only AccessibleName
// reaches the stream.
constexpr const char* kPartKey = "#part";

// One object of the component stream.
struct Obj {
    // Component name; this appears after "object" in the stream.
    std::string name;
    std::string cls;
    // Properties in the order they were added, which is the order serialize writes them; values
    // are written exactly as stored.
    std::vector<std::pair<std::string, std::string>> props;
    std::vector<Obj> children;

    // The builder methods return *this, so calls chain as o.at(...).str(...).num(...).
    Obj(std::string n, std::string c) : name(std::move(n)), cls(std::move(c)) {}
    Obj& raw(const std::string& k, const std::string& v) {
        props.emplace_back(k, v);
        return *this;
    }
    Obj& num(const std::string& k, int v) { return raw(k, std::to_string(v)); }
    // String values pass through QuoteLayoutString, while raw values such as colours and enum
    // names go in as they are.
    Obj& str(const std::string& k, const std::string& v) { return raw(k, QuoteLayoutString(v)); }
    Obj& at(int x, int y, int w, int h) {
        return num("Position.X", x).num("Position.Y", y).num("Size.Width", w).num("Size.Height", h);
    }
};

// Writes the object at two blanks per depth, its properties two blanks deeper, its children
// recursively one level deeper, then "end" at the object's own indent.
void serialize(const Obj& o, int depth, std::string& out) {
    const std::string ind(static_cast<size_t>(depth) * 2, ' ');
    out += ind + "object " + o.name + ": " + o.cls + "\n";
    for (const auto& [k, v] : o.props) out += ind + "  " + k + " = " + v + "\n";
    for (const Obj& c : o.children) serialize(c, depth + 1, out);
    out += ind + "end\n";
}

// A laid-out piece of a flow, emitted once the block knows its size.
struct Placed {
    // True for a field, which is emitted through field(); false for text, which becomes a label.
    bool isField = false;
    int x = 0, y = 0, w = 0, h = 0;
    std::string text;
    int size = 12;
    bool bold = false;
    bool wrap = false;
    // Points into the page's flow, which must outlive the Placed.
    const Field* field = nullptr;
};

// A bare check box is kCheck wide; a captioned one adds 4 units, the caption's width and 4 more. A
// caption 30 units wide therefore gives 18 + 38 = 56.
int checkWidth(const Field& f, int size) {
    return kCheck + (f.caption.empty() ? 0 : 4 + textPx(f.caption, size, false) + 4);
}

class Screen {
public:
    // Holds a reference to the page, so the page must outlive the Screen. The name given to root_
    // is not written; run builds a fresh root and moves only the children into it.
    Screen(const PageDef& page, bool strict)
        : page_(page), strict_(strict), root_("pnlPage" + std::to_string(page.page), "TLayout") {}

    // Units across the form (0 to 1000) to screen units.
    int xu(double u) const {
        // Maps 0..1000 onto the width between the margins and adds the left margin. With
        // screenWidth 800, 500 maps to 16 + lround(500 * 768 / 1000) = 16 + 384 = 400.
        return kX0 + static_cast<int>(std::lround(u * (page_.screenWidth - 2 * kX0) / 1000.0));
    }

    std::string run() {
        // Each item's block variant goes to its own block overload, along with the item's help
        // text. Blocks must run in page order because each one starts at the y_ the previous one
        // left.
        for (const Item& item : page_.items) {
            std::visit([&](const auto& b) { block(b, item.help); }, item.block);
        }
        // Leaves 16 units below the last block. The form is never shorter than the page's screen
        // height, but grows when strict is false.
        const int height = std::max(page_.screenHeight, y_ + 16);
        if (strict_ && y_ + 16 > page_.screenHeight)
            throw std::runtime_error("page " + std::to_string(page_.page) + ": the screen layout needs " +
                                     std::to_string(y_ + 16) + " units, more than its height " +
                                     std::to_string(page_.screenHeight));
        // Must come after every block, since it compares names across the whole page.
        distinctNames();
        Obj root("pnlPage" + std::to_string(page_.page), "TLayout");
        // The root stays unnamed for accessibility; only its size and white fill are set.
        root.num("Width", page_.screenWidth).num("Height", height).raw("Fill.Color", "claWhite");
        root.children = std::move(root_.children);
        std::string out;
        serialize(root, 0, out);
        return out;
    }

private:
    const PageDef& page_;
    bool strict_;
    Obj root_;
    // Running top of the next block; starts 10 units below the top of the form.
    int y_ = 10;
    // One counter shared by labels, rectangles, lines and help labels, so the generated names
    // lbl1, rct2, lin3 ... never repeat within a page.
    int seq_ = 0;
    // What a screen reader calls the fields being emitted: the caption or
    // column heading as the page shows it ("Enter the total ..."); the window
    // puts the line's place before it ("Part 1, line 10, ...").
    std::string fieldName_;
    std::string checkSuffix_;  // ", Yes" / ", No" for the Yes/No columns
    // Written into every field and help button as kPartKey, and used only to tell clashing help
    // names apart.
    std::string part_;         // the heading above ("Part 2"), to tell equal names apart
    // Fields that share a line with others are named by the words before them.
    std::map<const Field*, std::string> inlineNames_;

    // Non-empty only while a flow with two or more fields is being named. Check boxes use it to be
    // named by their own caption; a single blank stands in when the prefix is empty.
    std::string inlinePrefix_;  // set while inlineNames_ applies

    void nameInline(const Flow& flow, const std::string& prefix) {
        // Clears the previous flow's names first, so a flow with fewer than two fields falls back
        // to fieldName_.
        inlineNames_.clear();
        inlinePrefix_.clear();
        int fields = 0;
        for (const Seg& s : flow) fields += s.field.valid();
        if (fields < 2) return;
        inlinePrefix_ = prefix.empty() ? std::string(" ") : prefix;
        std::string before;
        // Each field takes the words since the previous field, after the prefix. A field with no
        // words before it gets no entry and is named by fieldName_.
        for (const Seg& s : flow) {
            if (!s.field.valid()) {
                if (!s.lineBreak) before += s.text + " ";
                continue;
            }
            const std::string words = Sentence(before);
            // Keys are the fields' addresses in the page's flow, so lookups work only for fields
            // emitted from that same flow.
            if (!words.empty()) inlineNames_[&s.field] = prefix + words;
            before.clear();
        }
    }

    // Picks a name in order: the field's own name, then its inline name, then the block's
    // fieldName_.
    std::string nameOf(const Field& f) const {
        if (!f.name.empty()) return f.name;
        const auto it = inlineNames_.find(&f);
        if (it != inlineNames_.end()) return it->second;
        return fieldName_;
    }

    // Pre-increment, so the first control of a page is numbered 1.
    std::string next(const char* prefix) { return prefix + std::to_string(++seq_); }

    // A field is named by the form's words for it: the window puts the
    // line's place in front ("Schedule A, Part 1, item 1, column D, ..."),
    // which tells apart fields of equal words. Other controls (the help
    // buttons) of different Parts may share a caption: such names get their
    // Part in front, and any that still clash their place on the page.
    void distinctNames() {
        // Returns a pointer to the first value stored under key, or null when the object lacks it.
        auto prop = [](Obj& o, const char* key) -> std::string* {
            for (auto& [k, v] : o.props)
                if (k == key) return &v;
            return nullptr;
        };
        // First pass: edit fields and check boxes lose both internal keys and take their words as
        // AccessibleName, or no name at all when the words are empty. The window adds the line's
        // place, so clashes among them are left alone.
        for (Obj& o : root_.children) {
            const std::string* n = prop(o, kNameKey);
            if (!n || (o.cls != "TEdit" && o.cls != "TCheckBox")) continue;
            const std::string words = *n;
            auto& props = o.props;
            props.erase(std::remove_if(props.begin(), props.end(),
                                       [](const auto& p) { return p.first == kNameKey || p.first == kPartKey; }),
                        props.end());
            if (!words.empty()) props.emplace_back("AccessibleName", QuoteLayoutString(words));
        }
        // Second pass: anything still holding kNameKey, which among the shown controls means the
        // help buttons.
        std::vector<Obj*> named;
        std::vector<std::string> names;
        for (Obj& o : root_.children)
            if (const std::string* n = prop(o, kNameKey)) {
                named.push_back(&o);
                names.push_back(*n);
            }
        auto count = [](const std::vector<std::string>& all, const std::string& name) {
            return std::count(all.begin(), all.end(), name);
        };
        std::vector<std::string> final = names;
        for (size_t i = 0; i < named.size(); ++i) {
            // Every object that still has kNameKey was given kPartKey in the same call, so the
            // dereference finds a value.
            const std::string& part = *prop(*named[i], kPartKey);
            // The Part goes in front only when the plain name occurs more than once, a Part is
            // known, and the name does not already start with it.
            if (count(names, names[i]) > 1 && !part.empty() && names[i].rfind(part, 0) != 0)
                final[i] = part + ", " + names[i];
        }
        for (size_t i = 0; i < named.size(); ++i) {
            // Counts equal finals earlier in the list. Three buttons named "Help: Column A", two
            // in Part 1 and one in Part 2, become "Part 1, Help: Column A", "Part 1, Help: Column
            // A (2)" and "Part 2, Help: Column A".
            const auto same =
                std::count(final.begin(), final.begin() + static_cast<std::ptrdiff_t>(i), final[i]);
            std::string name = same > 0 ? final[i] + " (" + std::to_string(same + 1) + ")" : final[i];
            auto& props = named[i]->props;
            props.erase(
                std::remove_if(props.begin(), props.end(),
                               [](const auto& p) { return p.first == kNameKey || p.first == kPartKey; }),
                props.end());
            props.emplace_back("AccessibleName", QuoteLayoutString(name));
        }
    }

    void add(Obj o) { root_.children.push_back(std::move(o)); }

    void label(int x, int y, int w, int h, const std::string& text, int size, bool bold = false,
               const char* align = "Leading", bool wrap = false, const char* color = nullptr,
               bool italic = false) {
        // Wrapped labels align to the top so their lines start at y; single-line labels centre
        // vertically in their box.
        Obj o(next("lbl"), "TLabel");
        o.at(x, y, w, h).str("Text", text).num("Font.Size", size);
        if (bold && italic)
            o.raw("Font.Style", "[fsBold, fsItalic]");
        else if (bold)
            o.raw("Font.Style", "[fsBold]");
        else if (italic)
            o.raw("Font.Style", "[fsItalic]");
        if (color) o.raw("FontColor", color);
        o.raw("TextAlign", align);
        o.raw("VertTextAlign", wrap ? "Leading" : "Center");
        o.raw("WordWrap", wrap ? "True" : "False");
        add(std::move(o));
    }

    // A null stroke draws no outline; the stroke is set to claNull rather than left unset.
    void rect(int x, int y, int w, int h, const char* fill, const char* stroke = "claBlack", int thick = 1) {
        Obj o(next("rct"), "TRectangle");
        o.at(x, y, w, h).raw("Fill.Color", fill);
        if (stroke) {
            o.raw("Stroke.Color", stroke).num("Stroke.Thickness", thick);
        } else {
            o.raw("Stroke.Color", "claNull");
        }
        add(std::move(o));
    }

    // A top-edge line whose box is as high as its thickness, so a 3-unit rule takes rows y to y+2.
    void hline(int x, int y, int w, int thick = 1, const char* color = "claBlack") {
        Obj o(next("lin"), "TLine");
        o.raw("LineType", "Top").at(x, y, w, thick).raw("Stroke.Color", color).num("Stroke.Thickness", thick);
        add(std::move(o));
    }

    void vline(int x, int y, int h, const char* color = "claBlack") {
        Obj o(next("lin"), "TLine");
        o.raw("LineType", "Left").at(x, y, 1, h).raw("Stroke.Color", color).num("Stroke.Thickness", 1);
        add(std::move(o));
    }

    void field(const Field& f, int x, int y, int w, int h, int size = 12) {
        // The line number makes the control's name, such as edtL12 or cbxL12.
        const std::string line = std::to_string(f.line);
        // At 100 % an amount field shows the largest amount whole.
        if (IsAmountField(f)) {
            // The largest amount's width in ems, scaled by the digit factor and the size, plus
            // frame and margins. A narrower field throws even when strict is false.
            const int need =
                static_cast<int>(std::ceil(TextEm(kLargestAmount, false) * kWideDigits * size)) + kEditPad;
            if (need > w)
                throw std::runtime_error("page " + std::to_string(page_.page) + ", line " + line +
                                         ": the amount field is " + std::to_string(w) +
                                         " units wide on screen, \"" + kLargestAmount + "\" needs " +
                                         std::to_string(need));
        }
        switch (f.ctl) {
            case Ctl::Edit: {
                // Besides Tag and position, every edit carries its name and Part for distinctNames
                // to resolve later.
                Obj o("edtL" + line, "TEdit");
                o.num("Tag", FieldTag(f)).at(x, y, w, h).num("Font.Size", size);
                o.raw(kNameKey, nameOf(f)).raw(kPartKey, part_);
                if (f.amount) o.raw("TextAlign", "Trailing");
                if (f.role == Role::Guarded) o.str("StyleLookup", "editoverrideable");
                if (f.role == Role::Computed) {
                    // A computed field that takes focus stays focusable but read-only; otherwise
                    // it is only restyled as read-only.
                    if (f.takesFocus)
                        o.raw("ReadOnly", "True");
                    else
                        o.str("StyleLookup", "editreadonly");
                }
                add(std::move(o));
                break;
            }
            case Ctl::Check: {
                Obj o("cbxL" + line, "TCheckBox");
                o.num("Tag", FieldTag(f)).at(x, y, w, h).str("Text", f.caption).num("Font.Size", size);
                // A check box is known by its caption; a bare one by its line.
                std::string name;
                // A bare box takes the line's name plus ", Yes" or ", No" when set. One of several
                // boxes on a line takes the inline prefix plus its caption (a lone-blank prefix is
                // dropped by Sentence). Any other box takes the block's name, then its caption.
                if (f.caption.empty())
                    name = nameOf(f) + checkSuffix_;
                else if (!inlinePrefix_.empty())  // one of several boxes on the line
                    name = Sentence(inlinePrefix_ + f.caption);
                else
                    name = fieldName_.empty() ? f.caption : fieldName_ + ", " + f.caption;
                o.raw(kNameKey, name);
                o.raw(kPartKey, part_);
                if (f.role == Role::Guarded) o.str("StyleLookup", "checkboxoverrideable");
                add(std::move(o));
                break;
            }
            case Ctl::Label: {
                Obj o("lblL" + line, "TLabel");
                // An output label starts empty and is one point smaller, italic and navy. It gets
                // no name keys, so distinctNames skips it.
                o.num("Tag", FieldTag(f)).at(x, y, w, h).str("Text", "").num("Font.Size", size - 1);
                o.raw("Font.Style", "[fsItalic]").raw("FontColor", "claNavy");
                o.raw("TextAlign", f.amount ? "Trailing" : "Leading").raw("VertTextAlign", "Center");
                add(std::move(o));
                break;
            }
        }
    }

    // Text pieces always align left and never set italic or a colour.
    void emit(const std::vector<Placed>& placed) {
        for (const Placed& p : placed) {
            if (p.isField)
                field(*p.field, p.x, p.y, p.w, p.h, p.size);
            else
                label(p.x, p.y, p.w, p.h, p.text, p.size, p.bold, "Leading", p.wrap);
        }
    }

    // Lays a flow out from (left, top) within [left, right); `height` gets the
    // height used. A flow of one edit field without a width fills the space.
    // Runs of text join into one label; with `keepStyles` only runs of the
    // same style do (headings keep their bold title apart from the note).
    std::vector<Placed> layout(const Flow& flow, int left, int top, int right, int size, int* height,
                               int fieldSize = 12, bool keepStyles = false) {
        std::vector<Placed> out;
        // Every row of a flow is 24 units high, two more than an edit field.
        const int rowH = kEditH + 2;
        const int lh = lineHeight(size);
        int x = left, y = top, cur = 0;
        bool afterField = false;
        // Moves to the next row: down by the tallest piece on this row, or by a whole row when the
        // row holds nothing, which makes a blank line.
        auto newline = [&] {
            y += cur > 0 ? cur : rowH;
            x = left;
            cur = 0;
        };
        // A lone edit field without a width spans the whole range at edit height, and no other
        // piece is laid out.
        if (flow.size() == 1 && flow[0].field.valid() && flow[0].width == 0 &&
            flow[0].field.ctl == Ctl::Edit) {
            Placed p;
            p.isField = true;
            p.field = &flow[0].field;
            p.x = left;
            p.y = top;
            p.w = right - left;
            p.h = kEditH;
            p.size = fieldSize;
            out.push_back(p);
            *height = kEditH;
            return out;
        }
        for (size_t i = 0; i < flow.size(); ++i) {
            const Seg& s = flow[i];
            if (s.lineBreak) {
                // A break on an empty row does nothing, so breaks after wrapped text or at the
                // start add no blank line.
                if (x > left) newline();
                continue;
            }
            if (!s.field.valid()) {
                std::string text = s.text;
                bool bold = s.bold;
                // Merges the following text segments up to a field or a break; with keepStyles
                // only segments of the same boldness. The merged run is bold only when all its
                // parts are.
                while (i + 1 < flow.size() && !flow[i + 1].field.valid() && !flow[i + 1].lineBreak &&
                       (!keepStyles || flow[i + 1].bold == s.bold)) {
                    text += flow[++i].text;
                    bold = bold && flow[i].bold;
                }
                while (!text.empty() && text.front() == ' ') text.erase(0, 1);
                if (text.empty()) continue;
                const int w = textPx(text, size, bold) + 8;
                // Text after a field (a leading check box) wraps beside it when there is room.
                const bool beside = afterField && x > left && right - x >= (right - left) / 2;
                // Starts a new row only when the text would fit a row on its own; text wider than
                // the range wraps where it stands.
                if (x + w > right && x > left && w <= right - left && !beside) newline();
                if (x + w <= right) {
                    Placed p;
                    p.x = x;
                    p.y = y;
                    p.w = w;
                    p.h = rowH;
                    p.text = text;
                    p.size = size;
                    p.bold = bold;
                    out.push_back(p);
                    // Four units between pieces; cur marks the row as used, so newline moves down
                    // by a full row.
                    x += w + 4;
                    cur = std::max(cur, rowH);
                } else {
                    if (x > left && !beside) newline();
                    // Wraps at the width left from x, less 6 for the label's margins; size * kWide
                    // matches the scale used by textPx.
                    const int lines = WrapLines(text, right - x - 6, size * kWide, bold);
                    Placed p;
                    p.x = x;
                    p.y = y + 3;
                    p.w = right - x;
                    p.h = lines * lh + 4;
                    p.text = text;
                    p.size = size;
                    p.bold = bold;
                    p.wrap = true;
                    out.push_back(p);
                    // Wrapped text ends its row: the next piece starts on a fresh row below the
                    // taller of the label and whatever already stood on the row.
                    y += std::max(p.h + 4, cur);
                    x = left;
                    cur = 0;
                }
                afterField = false;
                continue;
            }
            const Field& f = s.field;
            int w = 0;
            int h = kEditH;
            if (f.ctl == Ctl::Check) {
                // Check boxes are as wide as their caption needs and two units taller than their
                // square.
                w = checkWidth(f, fieldSize);
                h = kCheck + 2;
            } else {
                // The segment's width is in form units, 150 when unset. Subtracting kX0 takes away
                // the margin that xu adds: with screenWidth 800, 150 gives 131 - 16 = 115.
                w = xu(s.width > 0 ? s.width : 150) - kX0;
            }
            if (x + w > right && x > left) newline();
            Placed p;
            p.isField = true;
            p.field = &f;
            p.x = x;
            // Centres the control in the 24-unit row: one unit down for an edit, two for a check
            // box.
            p.y = y + (rowH - h) / 2;
            // The drawn width is clipped at the right edge, but x advances by the full width plus
            // 6.
            p.w = std::min(w, right - x);
            p.h = h;
            p.size = fieldSize;
            out.push_back(p);
            x += w + 6;
            cur = std::max(cur, rowH);
            afterField = true;
        }
        *height = y + cur - top;
        return out;
    }

    // A 22 by 20 "?" button whose child is a hidden callout panel, 380 units wide, holding one
    // wrapped label per paragraph.
    void helpButton(const Help& help, int x, int y) {
        Obj b("btnHelp" + help.name, "TButton");
        b.at(x, y, 22, 20).str("Text", "?").num("Font.Size", 12).raw("Font.Style", "[fsBold]");
        // Named after the block's current field name, or the help's own name when none is set.
        // Blocks set fieldName_ before calling this so that the name describes the line.
        b.raw(kNameKey, "Help: " + (fieldName_.empty() ? help.name : fieldName_)).raw(kPartKey, part_);
        b.str("Hint", "Help: click to show or hide");
        const int w = 380;
        std::vector<std::pair<std::string, int>> paras;
        int ph = 8;
        for (const std::string& t : help.text) {
            // Each paragraph wraps within 360 units at size 12; the panel height adds 6 between
            // paragraphs and pads 8 above and 4 below.
            const int h = WrapLines(t, w - 20, 12 * kWide, false) * lineHeight(12) + 4;
            paras.emplace_back(t, h);
            ph += h + 6;
        }
        ph += 4;
        // The panel sits to the left of the button when 386 units fit there, and otherwise 28
        // units to its right. Its callout points toward the button.
        const int relX = x - w - 6 >= 0 ? -(w + 6) : 28;
        int relY = 0;
        // Shifts the panel up so it ends 8 units above the screen height. With screenHeight 1000,
        // y 900 and ph 200, relY = 992 - 200 - 900 = -108.
        if (y + ph > page_.screenHeight - 8) relY = page_.screenHeight - 8 - ph - y;
        Obj panel("cpnHelp" + help.name, "TCalloutPanel");
        panel.at(relX, relY, w, ph).raw("Visible", "False").raw("Fill.Color", "claLightyellow");
        panel.raw("Stroke.Color", "claGray").raw("CalloutPosition", relX < 0 ? "Right" : "Left");
        int py = 8;
        for (const auto& [t, h] : paras) {
            Obj l(next("lbl"), "TLabel");
            l.at(10, py, w - 20, h).str("Text", t).num("Font.Size", 12).raw("WordWrap", "True");
            l.raw("VertTextAlign", "Leading");
            panel.children.push_back(std::move(l));
            py += h + 6;
        }
        b.children.push_back(std::move(panel));
        add(std::move(b));
    }

    // ---- blocks ----

    void block(const FormHeader&, const std::optional<Help>&) {
        // A fixed title band 98 units high closed by a 3-unit rule; the block takes 104 units in
        // all.
        const int top = y_;
        label(xu(0), top + 2, 40, 20, "Form", 12);
        label(xu(0) + 36, top - 4, 110, 44, "709", 36, true);
        label(xu(0), top + 46, xu(175) - xu(0), 16, "Department of the Treasury", 10);
        label(xu(0), top + 62, xu(175) - xu(0), 16, "Internal Revenue Service", 10);
        vline(xu(178), top, 96);
        // The centre column runs between the two vertical rules, from xu(185) to xu(805).
        const int cx = xu(185), cw = xu(805) - xu(185);
        label(cx, top + 2, cw, 46, "United States Gift (and Generation-Skipping Transfer) Tax Return", 18,
              true, "Center", true);
        label(cx, top + 50, cw, 16,
              "\u25B6 Go to www.irs.gov/Form709 for instructions and the latest information.", 11, false,
              "Center");
        label(cx, top + 66, cw, 16, "\u25B6 (For gifts made during calendar year 2019)", 11, false, "Center");
        label(cx, top + 82, cw, 14, "\u25B6 See instructions.", 11, false, "Center");
        vline(xu(812), top, 96);
        label(xu(818), top + 4, xu(1000) - xu(818), 16, "OMB No. 1545-0020", 11, false, "Center");
        label(xu(818), top + 28, xu(1000) - xu(818), 40, "2019", 32, true, "Center");
        hline(xu(0), top + 98, xu(1000) - xu(0), 3);
        y_ = top + 104;
    }

    void block(const RunningHead& h, const std::optional<Help>&) {
        const int top = y_;
        // A running head: title at left, the page number right-aligned, then a 2-unit rule, taking
        // 28 units.
        label(xu(0), top, 200, 20, "Form 709 (2019)", 12);
        label(xu(800), top, xu(1000) - xu(800), 20, "Page " + std::to_string(h.formPage), 13, true,
              "Trailing");
        hline(xu(0), top + 22, xu(1000) - xu(0), 2);
        y_ = top + 28;
    }

    void block(const ContHead& h, const std::optional<Help>& help) {
        const int top = y_;
        // Each control of the head gets its own fixed name. The two number fields, 44 wide and 26
        // apart, sit at the right edge with "of" between them.
        fieldName_ = "Continuation page";
        label(xu(0), top, 300, 22, "Form 709 (2019) \u2014 Attachment", 12);
        if (h.pageNo.valid()) {
            const int right = xu(1000);
            label(right - 70, top, 24, 22, "of", 12, false, "Center");
            fieldName_ = "Continuation page number";
            field(h.pageNo, right - 114, top, 44, kEditH);
            fieldName_ = "Number of continuation pages";
            field(h.pageCount, right - 44, top, 44, kEditH);
            fieldName_ = "Continuation page";
            label(right - 250, top, 134, 22, "Continuation page", 12, false, "Trailing");
        }
        hline(xu(0), top + 26, xu(1000) - xu(0), 3);
        int right = xu(1000);
        // The help button takes 30 units off the right edge, so the title wraps short of it.
        if (help) {
            helpButton(*help, right - 22, top + 34);
            right -= 30;
        }
        // The title and subtitle are sized by their wrapped line counts, so the next block starts
        // below the last wrapped line.
        const int tl = WrapLines(h.title, right - xu(0), 15 * kWide, true);
        label(xu(0), top + 32, right - xu(0), tl * lineHeight(15) + 4, h.title, 15, true, "Leading", true);
        int y = top + 32 + tl * lineHeight(15) + 6;
        if (!h.subtitle.empty()) {
            const int sl = WrapLines(h.subtitle, right - xu(0), 12 * kWide, false);
            label(xu(0), y, right - xu(0), sl * lineHeight(12) + 4, h.subtitle, 12, false, "Leading", true);
            y += sl * lineHeight(12) + 6;
        }
        y_ = y + 4;
    }

    void block(const Heading& h, const std::optional<Help>& help) {
        // Six units of space above the heading's rule.
        const int top = y_ + 6;
        // Every field and help button from here to the next heading carries this Part for
        // distinctNames.
        part_ = h.tag;
        fieldName_ = h.tag + ", " + Sentence(h.title);
        hline(xu(0), top, xu(1000) - xu(0), h.schedule ? 3 : 2);
        int right = xu(1000);
        if (help) {
            helpButton(*help, right - 22, top + 6);
            right -= 30;
        }
        int left;
        // A schedule shows its tag as large bold text and a 3-unit rule. A Part shows its tag in
        // white on a 66-unit black box, after a 2-unit rule.
        if (h.schedule) {
            const int tagW = textPx(h.tag, 17, true) + 10;
            label(xu(0), top + 5, tagW, 24, h.tag, 17, true);
            left = xu(0) + tagW + 8;
        } else {
            rect(xu(0), top + 6, 66, 22, "claBlack", nullptr);
            label(xu(0), top + 6, 66, 22, h.tag, 13, true, "Center", false, "claWhite");
            left = xu(0) + 76;
        }
        // A bold title and a plain note, laid out with keepStyles so they stay separate labels.
        Flow flow{B(h.title)};
        if (!h.note.empty()) flow.push_back(T(" " + h.note));
        int height = 0;
        emit(layout(flow, left, top + 5, right, h.schedule ? 15 : 14, &height, 12, true));
        // The heading is at least 32 units high, and taller when the title wraps.
        y_ = top + std::max(32, height + 10);
    }

    void block(const Line& l, const std::optional<Help>& help) {
        const int top = y_;
        // The line's caption names its fields; nameInline then gives separate names when two or
        // more fields share the flow.
        fieldName_ = Caption(l.flow);
        nameInline(l.flow, std::string());
        int capRight = xu(1000);
        // The caption stops short of the answer column: the Yes/No boxes, the outer amount column,
        // or the inner amount column.
        switch (l.col) {
            case Col::None:
                capRight = xu(1000);
                break;
            case Col::YesNo:
                capRight = xu(895);
                break;
            case Col::Outer:
                capRight = xu(762);
                break;
            case Col::Inner:
                capRight = xu(552);
                break;
        }
        if (help) capRight -= 30;
        // Sizes from 1 to 13 shrink the caption to 11 points; zero or anything larger uses 12.
        const int size = l.size > 0 && l.size < 14 ? 11 : 12;
        const int capLeft = l.num.empty() ? xu(0) : xu(l.indent ? 60 : 40);
        int height = 0;
        auto placed = layout(l.flow, capLeft, top + 2, capRight, size, &height);
        // A row is at least 20 units high, or 28 when it has an answer column, and otherwise
        // follows the caption plus 6.
        const int rowH = std::max(l.col == Col::None ? 20 : 28, height + 6);
        // The shaded strip right of the inner column is added before the caption and fields.
        if (l.col == Col::Inner) rect(xu(770), top, xu(1000) - xu(770), rowH, "claWhitesmoke", nullptr);
        // The number stands on the caption's first line, in its size.
        if (!l.num.empty()) label(xu(0), top + 2, capLeft - xu(0) - 2, 22, l.num, size, true);
        emit(placed);
        if (help) helpButton(*help, capRight + 4, top + 3);
        // Puts the line number centred in [a, b) and the amount field in [b, c), 2 units in from
        // each side.
        auto amountBox = [&](int a, int b, int c) {
            label(xu(a), top + 2, xu(b) - xu(a), 22, l.num, 11, true, "Center");
            if (l.amount.valid()) field(l.amount, xu(b) + 2, top + 3, xu(c) - xu(b) - 4, kEditH);
        };
        if (l.col == Col::Outer && (l.amount.valid() || !l.num.empty())) amountBox(770, 810, 1000);
        if (l.col == Col::Inner) amountBox(560, 600, 765);
        if (l.col == Col::YesNo) {
            // The suffix names bare Yes and No boxes, which are centred in the 900-950 and
            // 950-1000 bands. It is cleared so later fields don't carry it.
            checkSuffix_ = ", Yes";
            if (l.yes.valid())
                field(l.yes, (xu(900) + xu(950)) / 2 - kCheck / 2, top + 4, kCheck + 2, kCheck + 2);
            checkSuffix_ = ", No";
            if (l.no.valid())
                field(l.no, (xu(950) + xu(1000)) / 2 - kCheck / 2, top + 4, kCheck + 2, kCheck + 2);
            checkSuffix_.clear();
        }
        if (l.col != Col::None) hline(xu(0), top + rowH - 1, xu(1000) - xu(0), 1, "claGainsboro");
        y_ = top + rowH;
        // Cleared so the next block's fields don't look up this line's inline names.
        inlineNames_.clear();
        inlinePrefix_.clear();
    }

    // Heads for the Yes and No columns, placed over the same bands the boxes use.
    void block(const YesNoHead&, const std::optional<Help>&) {
        label(xu(900), y_, xu(950) - xu(900), 16, "Yes", 11, true, "Center");
        label(xu(950), y_, xu(1000) - xu(950), 16, "No", 11, true, "Center");
        y_ += 16;
    }

    void block(const Boxes& b, const std::optional<Help>&) {
        const int top = y_;
        struct Laid {
            int x0, x1, capH;
            std::vector<Placed> placed;
        };
        std::vector<Laid> laid;
        // The height is first measured over every box: at least 30 units, or caption plus content
        // plus margins in the tallest box.
        int height = 30;
        // Boxes start after labelWidth form units and sit side by side, each its own width in form
        // units.
        int cum = b.labelWidth;
        for (const Box& box : b.boxes) {
            Laid l;
            l.x0 = xu(cum);
            l.x1 = xu(cum + box.width);
            cum += box.width;
            const std::string cap = box.num.empty() ? box.caption : box.num + "  " + box.caption;
            l.capH = cap.empty() ? 0 : WrapLines(cap, l.x1 - l.x0 - 10, 11 * kWide, false) * lineHeight(11);
            int fh = 0;
            if (!box.content.empty())
                l.placed = layout(box.content, l.x0 + 4, top + 4 + l.capH + 2, l.x1 - 4, 12, &fh);
            height = std::max(height, 4 + l.capH + 2 + fh + 6);
            laid.push_back(std::move(l));
        }
        // The row label fills the labelWidth column for the whole row height, wrapping at size 13.
        if (!b.label.empty() && b.labelWidth > 0) {
            label(xu(0), top + 4, xu(b.labelWidth) - xu(0) - 6, height - 8, b.label, 13, true, "Leading",
                  true);
        }
        for (size_t i = 0; i < laid.size(); ++i) {
            const Box& box = b.boxes[i];
            // Shaded boxes are grey. Screen-only boxes are light blue with a blue outline; the
            // rest have no fill.
            const char* fill = box.shaded ? "claWhitesmoke" : (b.screenOnly ? "claAliceblue" : "claNull");
            rect(laid[i].x0, top, laid[i].x1 - laid[i].x0, height, fill,
                 b.screenOnly ? "claSteelblue" : "claBlack");
        }
        // Captions and fields are added after every frame, so they come later in the stream than
        // the frames, as in the tables.
        for (size_t i = 0; i < laid.size(); ++i) {
            const Box& box = b.boxes[i];
            const std::string cap = box.num.empty() ? box.caption : box.num + "  " + box.caption;
            if (!cap.empty())
                label(laid[i].x0 + 4, top + 3, laid[i].x1 - laid[i].x0 - 8, laid[i].capH + 2, cap, 11, false,
                      "Leading", true);
            // Fields in a box are named by the box's caption, or by the row label when the caption
            // reduces to nothing.
            fieldName_ = Sentence(box.caption);
            if (fieldName_.empty()) fieldName_ = Sentence(b.label);
            nameInline(box.content, fieldName_.empty() ? std::string() : fieldName_ + ", ");
            emit(laid[i].placed);
            inlineNames_.clear();
            inlinePrefix_.clear();
        }
        y_ = top + height;
    }

    void block(const Table& t, const std::optional<Help>&) {
        // xs holds n + 1 column edges, starting at the left margin and adding each column's width
        // in form units.
        std::vector<int> xs{xu(0)};
        int cum = 0;
        for (const Column& c : t.cols) {
            cum += c.width;
            xs.push_back(xu(cum));
        }
        const int n = static_cast<int>(t.cols.size());
        // Cleared so the column help buttons and the headings take no name from the block before.
        fieldName_.clear();
        // Column headings.
        int headH = 30;
        for (int i = 0; i < n; ++i) {
            // The help column's heading wraps 22 units narrower to leave room for its button.
            const int w = xs[i + 1] - xs[i] - 6 - (i == t.helpCol ? 22 : 0);
            const int lines = t.cols[i].head.empty() ? 0 : WrapLines(t.cols[i].head, w, 10 * kWide, false);
            // The head row is at least 30 units high: a 16-unit letter line, the wrapped heading
            // lines at size 10, and 4 units of padding.
            headH = std::max(headH, 16 + lines * lineHeight(10) + 4);
        }
        const int top = y_ + 4;
        for (int i = 0; i < n; ++i) {
            const Column& c = t.cols[i];
            rect(xs[i], top, xs[i + 1] - xs[i], headH, c.screenOnly ? "claAliceblue" : "claWhitesmoke");
            const int w = xs[i + 1] - xs[i] - (i == t.helpCol ? 24 : 0);
            label(xs[i] + 1, top + 1, w - 2, 15, c.letter, 11, true, "Center");
            if (!c.head.empty())
                label(xs[i] + 3, top + 16, w - 6, headH - 18, c.head, 10, false, "Center", true);
            if (i == t.helpCol && t.help) {
                fieldName_ = "Column " + c.letter;
                helpButton(*t.help, xs[i + 1] - 23, top + 2);
                fieldName_.clear();
            }
        }
        // Row heights first, so that the frame goes under the fields.
        std::vector<int> heights;
        std::vector<std::vector<Placed>> totals(t.rows.size());
        int y = top + headH;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const Row& row = t.rows[r];
            // Data rows are screenRow high and subheading rows 24. A total row lays out its text
            // across the first span columns and is as tall as that text needs, but never shorter
            // than a data row.
            int h = t.screenRow;
            if (row.kind == Row::Kind::Sub) h = 24;
            if (row.kind == Row::Kind::Total) {
                int fh = 0;
                totals[r] = layout(row.text, xs[0] + 4, y + 3, xs[row.span] - 4, 12, &fh);
                h = std::max(t.screenRow, fh + 6);
            }
            heights.push_back(h);
            y += h;
        }
        const int bottom = y;
        // One frame around all rows; the head cells carry their own outlines.
        rect(xs[0], top + headH, xs[n] - xs[0], bottom - top - headH, "claNull");
        // Column rules through each run of data rows.
        y = top + headH;
        // Column rules cover only runs of data rows, so subheading and total rows stay undivided.
        // For rows D, D, S, D the rules cover rows 0-1, skip row 2 and cover row 3.
        for (size_t r = 0; r < t.rows.size();) {
            if (t.rows[r].kind != Row::Kind::Data) {
                y += heights[r++];
                continue;
            }
            int runH = 0;
            size_t e = r;
            while (e < t.rows.size() && t.rows[e].kind == Row::Kind::Data) runH += heights[e++];
            for (int i = 1; i < n; ++i) vline(xs[i], y, runH);
            y += runH;
            r = e;
        }
        y = top + headH;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const Row& row = t.rows[r];
            const int h = heights[r];
            // A light rule separates each row from the one above; the frame supplies the first
            // row's top edge.
            if (r > 0) hline(xs[0], y, xs[n] - xs[0], 1, "claSilver");
            if (row.kind == Row::Kind::Sub) {
                rect(xs[0], y, xs[n] - xs[0], h, "claWhitesmoke", nullptr);
                std::string text;
                for (const Seg& s : row.text) text += s.text;
                // A subheading is a shaded band of bold italic text, with its fields ignored.
                label(xs[0] + 6, y + 1, xs[n] - xs[0] - 12, h - 2, text, 12, true, "Leading", false, nullptr,
                      true);
            } else if (row.kind == Row::Kind::Total) {
                // The total's caption names its text fields, with inline names when there are
                // several. It then names the amount cells that follow from column span onward, and
                // a rule marks where the caption ends.
                fieldName_ = Caption(row.text);
                nameInline(row.text, fieldName_ + ", ");
                emit(totals[r]);
                inlineNames_.clear();
                inlinePrefix_.clear();
                // The total's place ("column H, total") comes from its line's name.
                fieldName_ = Caption(row.text);
                for (size_t c = 0; c < row.cells.size(); ++c) {
                    const int col = row.span + static_cast<int>(c);
                    cell(row.cells[c], xs[col], xs[col + 1], y, h, t.screenFont);
                }
                vline(xs[row.span], y, h);
            } else {
                // A cell's field is known by its column's heading; the
                // window puts the line's place (item or row, column) before it.
                for (int c = 0; c < n && c < static_cast<int>(row.cells.size()); ++c) {
                    const Column& col = t.cols[static_cast<size_t>(c)];
                    fieldName_ = Sentence(col.head);
                    cell(row.cells[c], xs[c], xs[c + 1], y, h, t.screenFont);
                }
            }
            y += h;
        }
        y_ = bottom + 4;
    }

    void cell(const Flow& flow, int x0, int x1, int y, int h, int fieldSize) {
        // An empty cell adds nothing. A cell with no fields becomes centred text. A single
        // non-check field fills the cell less 3 units each side, centred vertically.
        if (flow.empty()) return;
        std::vector<const Field*> fields;
        for (const Seg& s : flow)
            if (s.field.valid()) fields.push_back(&s.field);
        if (fields.empty()) {
            std::string text;
            for (const Seg& s : flow) text += s.text;
            label(x0 + 2, y, x1 - x0 - 4, h, text, 11, false, "Center");
            return;
        }
        if (fields.size() == 1 && fields[0]->ctl != Ctl::Check) {
            field(*fields[0], x0 + 3, y + (h - kEditH) / 2, x1 - x0 - 6, kEditH, fieldSize);
            return;
        }
        // Check boxes share the cell evenly.
        const int each = (x1 - x0) / static_cast<int>(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field& f = *fields[i];
            const int w = std::min(each - 4, checkWidth(f, fieldSize - 1));
            const int cx = x0 + each * static_cast<int>(i) + (each - w) / 2;
            field(f, cx, y + (h - kCheck - 2) / 2, w, kCheck + 2, fieldSize - 1);
        }
    }

    void block(const Footer& f, const std::optional<Help>&) {
        // A 2-unit rule with three footer texts below it; the footer takes 36 units.
        const int top = y_ + 2;
        hline(xu(0), top, xu(1000) - xu(0), 2);
        label(xu(0), top + 3, xu(600) - xu(0), 30, f.left, 10, true, "Leading", true);
        label(xu(610), top + 3, xu(800) - xu(610), 16, f.mid, 10, false, "Center");
        label(xu(800), top + 3, xu(1000) - xu(800), 16, f.right, 11, true, "Trailing");
        y_ = top + 34;
    }

    // A gap adds only its screen height and draws nothing.
    void block(const Gap& g, const std::optional<Help>&) { y_ += g.screen; }
};

}  // namespace

// Builds one Screen per call and runs it once; the output is the serialized root.
std::string WriteScreenLayout(const PageDef& page, bool strict) {
    return Screen(page, strict).run();
}

}  // namespace tessel::pagegen
