#include "PrintWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "TextMetrics.h"

namespace tessel::pagegen {

namespace {

// Letter paper, half-inch side margins: 7.5 inches (10,800 twips) across.
constexpr int kWidth = 10800;
constexpr int kPaperH = 15840;
constexpr int kMarginTB = 504;
constexpr int kPad = 40;  // cell padding left and right
// Room kept for the two small paragraphs that open and close a body.
constexpr int kSlack = 140;
// Arial Narrow (font 2) runs at this share of Arial's widths.
constexpr double kNarrow = 0.82;

// Colour table entries (colour 1 is the override colour the print engine uses).
constexpr int kBlack = 2;
constexpr int kWhite = 3;
constexpr int kGrey = 4;
constexpr int kLight = 5;

int tw(double units) {
    return static_cast<int>(std::lround(units * kWidth / 1000.0));
}
int lineTw(int size) {
    return static_cast<int>(std::ceil(size * 11.6));
}
double emTw(int size) {
    return size * 10.0;
}

std::string esc(const std::string& utf8) {
    std::string out;
    for (char32_t c : Utf32(utf8)) {
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            const int v = c > 0x7FFF ? static_cast<int>(c) - 0x10000 : static_cast<int>(c);
            out += "\\u" + std::to_string(v) + "?";
        }
    }
    return out;
}

// What a preparer's review copy prints on every sheet; the print engine
// leaves the group out of the copy to file.
constexpr const char* kReviewMark = "{\\tslreview {\\b NOT FOR FILING}}";

// The blank of a caption that has nothing written in it.
constexpr const char* kRule = "____________";

std::string fs(int size) {
    return "\\fs" + std::to_string(size) + " ";
}

std::string marker(const Field& f) {
    return "/" + std::string(1, f.marker) + std::to_string(f.line) + "/";
}

enum Border { kT = 1, kB = 2, kL = 4, kR = 8, kBox = 15 };

struct Cell {
    int right = 0;
    std::string rtf;
    int borders = 0;
    int shade = 0;
    char align = 'l';
    char valign = 'c';
    bool thickTop = false;
    bool thickBottom = false;
};

struct Record {
    char kind = 0;
    int size = 0;
    double left = 0;
    double width = 0;
};

class Printer {
public:
    Printer(const PageDef& page, bool strict) : page_(page), strict_(strict) {}

    PrintedPage run() {
        body_ = "\\v0\n\\pard\\plain\\f0\\fs2\\par\n";
        for (const Item& item : page_.items) std::visit([&](const auto& b) { block(b); }, item.block);
        body_ += "\\pard\\plain\\f0\\fs2\\par\n}\n";
        if (strict_ && height_ > PrintableHeight() - kSlack)
            throw std::runtime_error("page " + std::to_string(page_.page) + ": the print template needs " +
                                     std::to_string(height_) + " twips, more than one letter sheet");
        PrintedPage out;
        out.rtf = TemplateHead() + body_;
        out.height = height_;
        int highest = -1;
        for (const auto& [line, rec] : records_) highest = std::max(highest, line);
        char buf[128];
        for (int k = 0; k <= highest; ++k) {
            auto it = records_.find(k);
            if (it == records_.end()) {
                std::snprintf(buf, sizeof buf, "%d 0 0 0.000 0.000 0.000 0\r\n", k);
            } else {
                const Record& r = it->second;
                std::snprintf(buf, sizeof buf, "%d %d %d %.3f %.3f %.3f 0\r\n", k, static_cast<int>(r.kind),
                              r.size, r.left, 0.0, r.width);
            }
            out.dat += buf;
        }
        return out;
    }

private:
    const PageDef& page_;
    bool strict_;
    std::string body_;
    int height_ = 0;
    std::map<int, Record> records_;
    int pad_ = kPad;  // cell padding of the rows being written
    int font_ = 0;    // font of the rows being written (2: narrow)

    // An amount field must show the largest amount whole; a narrower box
    // would wrap or cut the figure on paper.
    void checkAmount(const Field& f, int size, double widthTw) const {
        if (!IsAmountField(f)) return;
        const double need = TextEm(kLargestAmount, false) * emTw(size) * (font_ == 2 ? kNarrow : 1.0);
        if (need > widthTw)
            throw std::runtime_error("page " + std::to_string(page_.page) + ", line " + std::to_string(f.line) +
                                     ": the amount field is " + std::to_string(std::lround(widthTw)) +
                                     " twips wide in print, \"" + kLargestAmount + "\" needs " +
                                     std::to_string(std::lround(need)));
    }

    void record(const Field& f, int size, int left, double widthTw) {
        Record r;
        r.kind = f.marker;
        r.size = size;
        r.left = left / 1440.0;
        // Only text markers are fitted to a width; others get no limit.
        r.width = (f.marker == '*' || f.marker == '<') ? std::max(0.0, widthTw) / 1440.0 : 0.0;
        records_[f.line] = r;
    }

    void row(const std::vector<Cell>& cells, int height) {
        const std::string pad = std::to_string(pad_);
        body_ += "\\trowd\\trgaph" + pad + "\\trleft0\\trrh-" + std::to_string(height) + "\\trpaddl" + pad +
                 "\\trpaddr" + pad + "\\trpaddfl3\\trpaddfr3\n";
        for (const Cell& c : cells) {
            body_ += c.valign == 't' ? "\\clvertalt" : c.valign == 'b' ? "\\clvertalb" : "\\clvertalc";
            if (c.borders & kT)
                body_ += c.thickTop ? "\\clbrdrt\\brdrs\\brdrw30" : "\\clbrdrt\\brdrs\\brdrw10";
            if (c.borders & kL) body_ += "\\clbrdrl\\brdrs\\brdrw10";
            if (c.borders & kB)
                body_ += c.thickBottom ? "\\clbrdrb\\brdrs\\brdrw30" : "\\clbrdrb\\brdrs\\brdrw10";
            if (c.borders & kR) body_ += "\\clbrdrr\\brdrs\\brdrw10";
            if (c.shade) body_ += "\\clcbpat" + std::to_string(c.shade);
            // In a table of little padding an amount keeps the right padding
            // of the others and gives the difference up on its left.
            if (c.align == 'r' && pad_ < kPad)
                body_ += "\\clpadl" + std::to_string(2 * pad_ - kPad) + "\\clpadfl3\\clpadr" +
                         std::to_string(kPad) + "\\clpadfr3";
            body_ += "\\cellx" + std::to_string(c.right) + "\n";
        }
        for (const Cell& c : cells)
            body_ += "\\pard\\intbl\\q" + std::string(1, c.align) + "\\plain\\f" + std::to_string(font_) +
                     fs(page_.printSize) +
                     c.rtf + "\\cell\n";
        body_ += "\\row\n";
        height_ += height;
    }

    // The print text of a flow; `left` and `width` give the space of its
    // cell for the tab records; `text` gets a stand-in of the same width for
    // estimating the lines it takes.
    std::string flow(const Flow& fl, int size, int valueSize, int left, int width, double widthFactor,
                     std::vector<std::string>* text) {
        std::string out = fs(size);
        std::string para;
        int fieldCount = 0;
        for (const Seg& s : fl)
            if (s.field.valid() && s.field.marker) ++fieldCount;
        // A control word's delimiting blank is no space between words.
        bool afterControl = false;
        auto lastChar = [&]() { return out.empty() || afterControl ? 'x' : out.back(); };
        auto punctuation = [](char c) { return c == ',' || c == '.' || c == ')' || c == ';' || c == ':'; };
        // The blank after a "▶" does not break: the arrow stays with what it points at.
        const std::string arrow = esc("\u25B6");
        auto blank = [&]() {
            return out.size() >= arrow.size() &&
                           out.compare(out.size() - arrow.size(), arrow.size(), arrow) == 0
                       ? "\\~"
                       : " ";
        };
        for (size_t i = 0; i < fl.size(); ++i) {
            const Seg& s = fl[i];
            if (s.lineBreak) {
                out += "\\line ";
                text->push_back(para);
                para.clear();
                continue;
            }
            if (!s.field.valid()) {
                std::string t = s.text;
                if (!t.empty() && t.front() != ' ' && !punctuation(t.front()) && lastChar() != ' ')
                    out += blank();
                const std::string printed = s.bold ? "{\\b " + esc(t) + "}" : esc(t);
                // The print engine drops the group unless the line holds an amount.
                out += s.printIfAmount >= 0
                           ? "{\\tslamt" + std::to_string(s.printIfAmount) + " " + printed + "}"
                           : printed;
                afterControl = false;
                para += t;
                continue;
            }
            const Field& f = s.field;
            if (!f.marker) continue;
            if (lastChar() != ' ' && out != fs(size)) out += blank();
            afterControl = false;
            if (f.ctl == Ctl::Check) {
                out += marker(f);
                record(f, size, left, 0);
                para += " XX";
                if (!f.caption.empty()) {
                    out += " " + esc(f.caption);
                    para += " " + f.caption;
                }
                continue;
            }
            double w = s.width > 0 ? tw(s.width) : width;
            checkAmount(f, valueSize, s.width > 0 ? tw(s.width) - 2 * pad_ : width);
            if (fieldCount == 1 && s.width == 0) w = width * widthFactor;
            if (f.ctl == Ctl::Label) {
                // A computed note reads as a remark, set off from the caption.
                out += "  {\\i" + fs(size) + marker(f) + fs(size) + "}";
            } else if (f.printIfAmount >= 0) {
                // The print engine drops the group unless the line holds an amount.
                out += "{\\tslamt" + std::to_string(f.printIfAmount) + " " + fs(valueSize) + marker(f) +
                       fs(size) + "}";
            } else {
                out += fs(valueSize) + marker(f) + fs(size);
                // The print engine keeps the rule only while the answer is empty.
                if (f.ruleWhenEmpty) out += "{\\tslno" + std::to_string(f.line) + " " + kRule + "}";
            }
            afterControl = true;
            record(f, f.ctl == Ctl::Label ? size : valueSize, left, w - (s.width > 0 ? 2 * pad_ : 0));
            const int digits =
                static_cast<int>((s.width > 0 ? tw(s.width) : width * 0.5) / (0.556 * emTw(size)));
            para += " " + std::string(static_cast<size_t>(std::max(1, digits)), '0');
        }
        text->push_back(para);
        return out;
    }

    int lines(const std::vector<std::string>& paras, int width, int size, bool bold = false) {
        int n = 0;
        for (const std::string& p : paras) n += WrapLines(p, width - 2 * kPad - 20, emTw(size), bold);
        return n;
    }

    // ---- blocks ----

    void block(const FormHeader&) {
        const int a = tw(175), b = tw(812);
        std::vector<Cell> cells(3);
        cells[0] = {
            a,
            "Form {\\b\\fs44 709}\\line " + fs(11) + "Department of the Treasury\\line Internal Revenue Service",
            kB | kR,
            0,
            'l',
            'c',
            false,
            true};
        cells[1] = {b,
                    "{\\b\\fs26 United States Gift (and Generation-Skipping Transfer) Tax Return}\\line " +
                        fs(13) +
                        esc("\u25B6 Go to www.irs.gov/Form709 for instructions and the latest information.") +
                        "\\line " + esc("\u25B6 (For gifts made during calendar year 2019)") + "\\line " +
                        esc("\u25B6 See instructions."),
                    kB | kR,
                    0,
                    'c',
                    'c',
                    false,
                    true};
        // The review mark goes under the year: the row's height is exact,
        // so the page below does not move.
        cells[2] = {kWidth, fs(13) + "OMB No. 1545-0020\\line {\\b\\fs44 2019}\\line " + fs(16) + kReviewMark,
                    kB, 0, 'c', 'c', false, true};
        row(cells, 1090);
    }

    void block(const RunningHead& h) {
        std::vector<Cell> cells(2);
        cells[0] = {tw(500), "Form 709 (2019)   " + std::string(kReviewMark), kB, 0, 'l', 'b', false, true};
        cells[1] = {
            kWidth, "{\\b" + fs(18) + "Page " + std::to_string(h.formPage) + "}", kB, 0, 'r', 'b', false,
            true};
        row(cells, 300);
    }

    void block(const ContHead& h) {
        std::vector<Cell> top(2);
        top[0] = {tw(500), "Form 709 (2019) \\endash  Attachment   " + std::string(kReviewMark), kB, 0, 'l', 'b',
                  false, true};
        if (h.pageNo.valid()) {
            // The print job drops the group of a copy that has no numbers
            // (a copy not in use), so that no lone "of" is left.
            top[1].rtf = "{\\tslif" + std::to_string(h.pageNo.line) + "\\tslif" +
                         std::to_string(h.pageCount.line) + " Continuation page " + marker(h.pageNo) + " of " +
                         marker(h.pageCount) + "}";
            record(h.pageNo, page_.printSize, tw(500), 0);
            record(h.pageCount, page_.printSize, tw(500), 0);
        }
        top[1].right = kWidth;
        top[1].borders = kB;
        top[1].align = 'r';
        top[1].valign = 'b';
        top[1].thickBottom = true;
        row(top, 300);
        const int tl = WrapLines(h.title, kWidth - 2 * kPad, emTw(20), true);
        const int sl = h.subtitle.empty() ? 0 : WrapLines(h.subtitle, kWidth - 2 * kPad, emTw(14), false);
        std::vector<Cell> title(1);
        title[0] = {kWidth, "{\\b" + fs(20) + esc(h.title) + "}" +
                                (h.subtitle.empty() ? "" : "\\line " + fs(14) + esc(h.subtitle))};
        title[0].valign = 't';
        row(title, tl * lineTw(20) + sl * lineTw(14) + 100);
    }

    void block(const Heading& h) {
        std::vector<Cell> cells(2);
        const int tagW =
            h.schedule ? tw(std::max(120.0, TextEm(h.tag, true) * 24 * 10.0 / 10.8 + 20)) : tw(62);
        std::vector<std::string> text;
        Flow fl{B(h.title)};
        if (!h.note.empty()) fl.push_back(T(" " + h.note));
        const int titleSize = h.schedule ? 18 : 16;
        std::string content = "{\\b" + fs(titleSize) + esc(h.title) + "}";
        if (!h.note.empty()) content += fs(page_.printSize) + " " + esc(h.note);
        if (h.schedule) {
            cells[0] = {tagW, "{\\b" + fs(24) + esc(h.tag) + "}", kT, 0, 'l', 'c', true};
        } else {
            cells[0] = {tagW, "{\\b\\cf" + std::to_string(kWhite) + fs(16) + esc(h.tag) + "\\cf0}",
                        kT,   kBlack,
                        'c',  'c',
                        true};
        }
        cells[1] = {kWidth, content, kT, 0, 'l', 'c', true};
        const int n =
            WrapLines(h.title + " " + h.note, kWidth - tagW - 2 * kPad - 40, emTw(page_.printSize), false);
        const int first = lineTw(h.schedule ? 24 : titleSize);
        row(cells, std::max(first + 90, first + (n - 1) * lineTw(page_.printSize) + 90));
    }

    void block(const Line& l) {
        const int size = l.size > 0 ? l.size : page_.printSize;
        const int numR = l.num.empty() ? 0 : tw(l.indent ? 60 : 38);
        int capR = kWidth;
        switch (l.col) {
            case Col::None:
                capR = kWidth;
                break;
            case Col::YesNo:
                capR = tw(900);
                break;
            case Col::Outer:
                capR = tw(770);
                break;
            case Col::Inner:
                capR = tw(560);
                break;
        }
        std::vector<std::string> text;
        // Values inside a caption (item numbers, dates) print in the caption's size.
        const std::string content = flow(l.flow, size, size, numR, capR - numR, 1.0, &text);
        const int n = lines(text, capR - numR, size);
        const bool boxes = l.yes.valid() || l.amount.valid();
        int height = n * lineTw(size) + 50;
        if (boxes || l.col == Col::Outer || l.col == Col::Inner)
            height = std::max(height, page_.printLineMin + (n > 1 ? 60 : 0));  // air above a long caption
        for (const Seg& s : l.flow)
            if (s.field.valid() && s.field.ctl == Ctl::Check)
                height = std::max(height, n * lineTw(size) + 80);
        std::vector<Cell> cells;
        // Beside an amount box the caption ends on the box's bottom line, as
        // on the form. The line number hangs in front of the caption's first
        // line, in its size, wherever the word processor breaks the lines.
        const bool amountRow = l.col == Col::Outer || l.col == Col::Inner;
        // Yes/No boxes sit on the caption's first line however the word
        // processor breaks it, so both go to the top of the row.
        const bool yesNo = l.col == Col::YesNo;
        const char capAlign = amountRow ? 'b' : (n > 1 || yesNo) ? 't' : 'c';
        std::string caption = content;
        if (!l.num.empty()) {
            const std::string indent = std::to_string(numR);
            caption = "\\li" + indent + "\\fi-" + indent + "\\tx" + indent + fs(size) + "{\\b " + esc(l.num) +
                      "}\\tab " + content;
        }
        cells.push_back({capR, caption, 0, 0, 'l', capAlign});
        auto amountCells = [&](int b, int c) {
            cells.push_back({tw(b), "{\\b " + esc(l.num) + "}", kBox, 0, 'c', 'b'});
            std::string v;
            if (l.amount.valid()) {
                v = fs(page_.valueSize) + marker(l.amount);
                record(l.amount, page_.valueSize, tw(b), tw(c) - tw(b) - 2 * kPad);
                checkAmount(l.amount, page_.valueSize, tw(c) - tw(b) - 2 * kPad);
            }
            cells.push_back({tw(c), v, kBox, 0, l.amount.amount ? 'r' : 'l', 'b'});
        };
        switch (l.col) {
            case Col::Outer:
                if (l.amount.valid() || !l.num.empty()) {
                    amountCells(810, 1000);
                } else {
                    cells.push_back({kWidth, "", kL, kLight});
                }
                break;
            case Col::Inner:
                amountCells(600, 770);
                cells.push_back({tw(810), "", kBox, kLight});
                cells.push_back({kWidth, "", kBox, kLight});
                break;
            case Col::YesNo: {
                auto yn = [&](const Field& f, int right) {
                    std::string v;
                    if (f.valid() && f.marker) {
                        v = marker(f);
                        record(f, size, right - tw(50), 0);
                    }
                    cells.push_back({right, v, kL, 0, 'c', 't'});
                };
                yn(l.yes, tw(950));
                yn(l.no, kWidth);
                break;
            }
            case Col::None:
                break;
        }
        row(cells, height);
    }

    void block(const YesNoHead&) {
        std::vector<Cell> cells(3);
        cells[0] = {tw(900), ""};
        cells[1] = {tw(950), "{\\b Yes}", kL, 0, 'c', 'b'};
        cells[2] = {kWidth, "{\\b No}", kL, 0, 'c', 'b'};
        row(cells, 190);
    }

    void block(const Boxes& b) {
        if (b.screenOnly) return;
        std::vector<Cell> cells;
        int height = 300;
        int cum = b.labelWidth;
        if (!b.label.empty() && b.labelWidth > 0) {
            cells.push_back({tw(b.labelWidth), "{\\b" + fs(18) + esc(b.label) + "}", kT | kB, 0, 'l', 'c'});
            const int n = WrapLines(b.label, tw(b.labelWidth) - 2 * kPad, emTw(18), true);
            height = std::max(height, n * lineTw(18) + 80);
        }
        for (size_t i = 0; i < b.boxes.size(); ++i) {
            const Box& box = b.boxes[i];
            const int x0 = tw(cum);
            cum += box.width;
            const int x1 = tw(cum);
            std::string rtf;
            int capLines = 0;
            if (!box.caption.empty() || !box.num.empty()) {
                std::string cap =
                    box.num.empty() ? esc(box.caption) : "{\\b " + esc(box.num) + "}  " + esc(box.caption);
                rtf = fs(12) + cap;
                capLines = WrapLines(box.num + "  " + box.caption, x1 - x0 - 2 * kPad - 20, emTw(12), false);
            }
            int contentLines = 0;
            if (!box.content.empty()) {
                std::vector<std::string> text;
                const std::string c =
                    flow(box.content, page_.valueSize, page_.valueSize, x0, x1 - x0 - 2 * kPad, 1.0, &text);
                rtf += (rtf.empty() ? "" : "\\line ") + c;
                contentLines = lines(text, x1 - x0, page_.valueSize);
            }
            int h = capLines * lineTw(12) + contentLines * lineTw(page_.valueSize) + 60;
            for (const Seg& s : box.content)
                if (s.field.valid() && s.field.ctl == Ctl::Check)
                    h = std::max(h, capLines * lineTw(12) + 250);
            height = std::max(height, h);
            int borders = kT | kB;
            if (i > 0 || (!b.label.empty() && b.labelWidth > 0)) borders |= kL;
            cells.push_back({x1, rtf, borders, box.shaded ? kLight : 0, 'l', 't'});
        }
        row(cells, height);
    }

    void block(const Table& t) {
        pad_ = t.printPad;
        font_ = t.printNarrow ? 2 : 0;
        table(t);
        pad_ = kPad;
        font_ = 0;
    }

    void table(const Table& t) {
        // The printed columns, stretched across the sheet.
        std::vector<int> cols;
        int total = 0;
        for (size_t i = 0; i < t.cols.size(); ++i)
            if (!t.cols[i].screenOnly) {
                cols.push_back(static_cast<int>(i));
                total += t.cols[i].width;
            }
        std::map<int, int> left, right;  // column index -> twips
        int cum = 0;
        for (int i : cols) {
            left[i] = static_cast<int>(std::lround(static_cast<double>(cum) * kWidth / total));
            cum += t.cols[i].width;
            right[i] = static_cast<int>(std::lround(static_cast<double>(cum) * kWidth / total));
        }
        // Column headings.
        int headLines = 1;
        std::vector<Cell> head;
        for (int i : cols) {
            const Column& c = t.cols[i];
            const int w = right[i] - left[i];
            headLines = std::max(headLines, 1 + (c.head.empty() ? 0
                                                                : WrapLines(c.head, w - 2 * kPad - 20,
                                                                            emTw(t.printHeadSize), false)));
            head.push_back(
                {right[i],
                 "\\sb20" + fs(t.printHeadSize) + "{\\b " + esc(c.letter) + "}\\line " + esc(c.head), kBox,
                 c.shaded ? kLight : 0, 'c', 't'});
        }
        row(head, headLines * lineTw(t.printHeadSize) + 70);

        for (const Row& r : t.rows) {
            if (r.kind == Row::Kind::Sub) {
                std::string text;
                for (const Seg& s : r.text) text += s.text;
                row({{kWidth, "{\\b\\i " + esc(text) + "}", kBox, kLight, 'l', 'c'}},
                    lineTw(page_.printSize) + 80);
                continue;
            }
            if (r.kind == Row::Kind::Total) {
                int capRight = 0;
                for (int i : cols)
                    if (i < r.span) capRight = right[i];
                std::vector<std::string> text;
                const std::string cap = flow(r.text, t.printSize, t.printSize, 0, capRight, 1.0, &text);
                const int n = lines(text, capRight, t.printSize);
                std::vector<Cell> cells{{capRight, cap, kBox, 0, 'l', n > 1 ? 't' : 'c'}};
                for (size_t c = 0; c < r.cells.size(); ++c) {
                    const int i = r.span + static_cast<int>(c);
                    if (t.cols[i].screenOnly) continue;
                    cells.push_back(dataCell(r.cells[c], t, i, left[i], right[i], 0));
                }
                row(cells, std::max(n * lineTw(t.printSize) + 70, lineTw(t.printSize) + 90));
                continue;
            }
            std::vector<Cell> cells;
            bool check = false;
            for (int i : cols) {
                const Flow empty;
                const Flow& fl = i < static_cast<int>(r.cells.size()) ? r.cells[i] : empty;
                for (const Seg& s : fl) check = check || (s.field.valid() && s.field.ctl == Ctl::Check);
                cells.push_back(dataCell(fl, t, i, left[i], right[i], t.printLines));
            }
            int h = t.printLines * lineTw(t.printSize) + (t.printLines > 1 ? 24 : 60);
            if (check) h = std::max(h, 250);
            row(cells, std::max(h, t.printRowMin));
        }
    }

    Cell dataCell(const Flow& fl, const Table& t, int col, int x0, int x1, int printLines) {
        const Column& c = t.cols[col];
        Cell cell{x1, "", kBox, c.shaded ? kLight : 0, c.amount ? 'r' : 'l', 'c'};
        if (fl.empty()) {
            // Total rows leave the columns without a total greyed, as the form does.
            if (printLines == 0) cell.shade = kLight;
            return cell;
        }
        bool anyField = false, check = false;
        for (const Seg& s : fl)
            if (s.field.valid()) {
                anyField = true;
                check = check || s.field.ctl == Ctl::Check;
            }
        if (check) cell.align = 'c';
        if (!anyField) cell.align = 'c';
        // A text field in a row of several lines may wrap; its fitting width
        // covers those lines, less a margin for the word breaks.
        const double factor = printLines > 1 ? printLines * 0.85 : 1.0;  // 0 (a total row) counts as one line
        std::vector<std::string> text;
        const int size = c.amount && t.printAmountSize > 0 ? t.printAmountSize : t.printSize;
        cell.rtf = flow(fl, size, size, x0, x1 - x0 - 2 * pad_, factor, &text);
        return cell;
    }

    void block(const Footer& f) {
        std::vector<Cell> cells(3);
        cells[0] = {tw(620), "{\\b" + fs(12) + esc(f.left) + "}", kT, 0, 'l', 't', true};
        cells[1] = {tw(800), fs(12) + esc(f.mid), kT, 0, 'c', 't', true};
        cells[2] = {kWidth, "Form {\\b" + fs(18) + "709} (2019)", kT, 0, 'r', 't', true};
        row(cells, 330);
    }

    void block(const Gap& g) {
        if (g.print <= 0) return;
        row({{kWidth, ""}}, g.print);
    }
};

}  // namespace

std::string WriteStatementTemplate() {
    // One group per statement, written once for each by the print engine,
    // which fills its placeholders (\tslnumber, \tsltitle: an attachment's
    // title, \tsldonor, \tslssn, \tslplace and \tsltext) and puts each in a
    // section of its own. The section's first sheet has the full heading in
    // the text; every further sheet, however the word processor breaks the
    // text, has the running head with the number, name and SSN, so that a
    // loose sheet can be matched to its return. A heading never ends a sheet
    // alone.
    const std::string donor =
        "Donor\\'92s name: {\\b \\tsldonor }\\tab Donor\\'92s social security number: {\\b \\tslssn }";
    const std::string section =
        "\\sectd\\sbkpage\\pgwsxn12240\\pghsxn15840\\marglsxn720\\margrsxn720\\margtsxn1080\\margbsxn504"
        "\\headery504\\titlepg\n"
        "{\\headerf\\pard\\plain\\qr\\f0\\fs18 " + std::string(kReviewMark) + "\\par}\n"
        "{\\header\\pard\\plain\\tqr\\tx10800\\f0\\fs18 "
        "{\\b Form 709 (2019) \\u8212? Statement \\tslnumber  (continued)}\\tab " + kReviewMark + "\\par\n"
        "\\pard\\plain\\sa120\\tx6480\\brdrb\\brdrs\\brdrw10\\brsp20 \\f0\\fs18 " + donor + "\\par}\n";
    const std::string heading = "\\pard\\plain\\keepn\\sb360\\sa80\\brdrb\\brdrs\\brdrw10\\brsp20 \\f0\\fs26";
    return TemplateHead() + "\\v0\n{\\tslstatement\n" + section + heading +
           "{\\b Form 709 (2019) \\u8212? Statement \\tslnumber \\tsltitle }\\par\n"
           "\\pard\\plain\\keepn\\sb60\\tx6480\\f0\\fs18 " + donor + "\\par\n"
           "\\pard\\plain\\keepn\\sb60\\f0\\fs18 Belongs to: \\tslplace\\par\n"
           "\\pard\\plain\\sb120\\sa120\\f0\\fs20 \\tsltext\\par\n"
           "}\n}\n";
}

const std::string& TemplateHead() {
    static const std::string head =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\uc1\n"
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Wingdings;}"
        "{\\f2\\fswiss\\fcharset0 Arial Narrow;}}\n"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;\\red255\\green255\\blue255;"
        "\\red191\\green191\\blue191;\\red230\\green230\\blue230;}\n"
        "{\\info{\\title Form 709 (2019)}{\\author Tessel_19}}\n"
        "\\paperw12240\\paperh15840\\margl720\\margr720\\margt504\\margb504\\widowctrl\\viewkind1\n"
        "\\sectd\\pgwsxn12240\\pghsxn15840\\marglsxn720\\margrsxn720\\margtsxn504\\margbsxn504\n"
        "\\pard\\plain\\f0\\fs2\\v\\'b7";
    return head;
}

int PrintableHeight() {
    return kPaperH - 2 * kMarginTB;
}

PrintedPage WritePrintTemplate(const PageDef& page, bool strict) {
    return Printer(page, strict).run();
}

}  // namespace tessel::pagegen
