/*
 * Parses text of nested "object Name: Class … end" blocks holding "Property = value" lines into a
 * tree of LayoutObject, accepting only the class and property names listed below. The Lexer turns
 * the text into tokens and keeps the line count. The Parser keeps one token of lookahead in cur_
 * and recurses once per nested object. Every error throws LayoutError naming the file and line.
 * LayoutObject's accessors look properties up by name and fall back when one is absent or of
 * another kind, and QuoteLayoutString writes strings in the form the Lexer reads back.
 */
#include "files/Layout.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "answers/Ansi.h"
#include "files/SafeFile.h"

namespace tessel {

namespace {

// The only class names IsLayoutClass accepts; parseObject throws on any other, reporting the line
// of the class name.
constexpr std::array<std::string_view, 12> kClasses = {
    "TLayout", "TPanel",  "TRectangle", "TGroupBox",      "TLabel", "TEdit",
    "TMemo",   "TCheckBox", "TButton",  "TCalloutPanel", "TLine",  "TImage"};

// Dotted names arrive as one token because the Lexer lets '.' continue an identifier, so
// "Font.Size" is matched whole here.
constexpr std::array<std::string_view, 35> kProperties = {
    "Tag",          "StyleLookup",   "Position.X",      "Position.Y",   "Size.Width",
    "Size.Height",  "Width",         "Height",          "Text",         "Font.Family",
    "Font.Size",    "Font.Style",    "FontColor",       "TextAlign",    "VertTextAlign",
    "WordWrap",     "ReadOnly",      "Visible",         "Enabled",      "TabOrder",
    "TabStop",      "Hint",          "Fill.Color",      "Stroke.Color", "Stroke.Thickness",
    "Opacity",      "Align",         "LineType",        "MaxLength",    "CalloutPosition",
    "Picture",      "XRadius",       "YRadius",         "TextPrompt",   "AccessibleName"};

// parseObject fails once depth exceeds this; roots start at 0, so 65 levels of objects are allowed
// and recursion stays bounded.
constexpr int kMaxDepth = 64;

enum class Tok { End, Ident, Number, String, Symbol };

// number is set only for Number tokens; line is the line where the token starts, after spaces and
// comments are skipped.
struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier, symbol, or decoded string
    double number = 0;
    int line = 1;
};

class Lexer {
public:
    Lexer(std::string_view s, const std::string& file) : s_(s), file_(file) {}

    // Identifiers are tried first. A sign starts a number only when a digit or '.' follows, so a
    // lone '+' becomes the Symbol that joins strings. For "-1.5e-3" the run takes the digits, '.',
    // 'e' and a '-' that comes straight after the 'e'. At the end of the input an End token is
    // returned.
    Token next() {
        skipSpace();
        Token t;
        t.line = line_;
        if (pos_ >= s_.size()) return t;
        const char c = s_[pos_];
        if (isIdentStart(c)) {
            const size_t start = pos_;
            while (pos_ < s_.size() && (isIdentChar(s_[pos_]) || s_[pos_] == '.')) ++pos_;
            t.kind = Tok::Ident;
            t.text = std::string(s_.substr(start, pos_ - start));
            return t;
        }
        if (isDigit(c) || ((c == '-' || c == '+') && pos_ + 1 < s_.size() &&
                           (isDigit(s_[pos_ + 1]) || s_[pos_ + 1] == '.'))) {
            const size_t start = pos_;
            ++pos_;
            while (pos_ < s_.size() && (isDigit(s_[pos_]) || s_[pos_] == '.' || s_[pos_] == 'e' ||
                                        s_[pos_] == 'E' ||
                                        ((s_[pos_] == '-' || s_[pos_] == '+') &&
                                         (s_[pos_ - 1] == 'e' || s_[pos_ - 1] == 'E'))))
                ++pos_;
            std::string_view num = s_.substr(start, pos_ - start);
            // std::from_chars takes no leading '+', so the sign is dropped before the run is
            // converted.
            if (!num.empty() && num[0] == '+') num.remove_prefix(1);
            double v = 0;
            auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
            // The whole run must convert, so runs such as "1.2.3" or "1e" are rejected here rather
            // than split into two tokens.
            if (ec != std::errc() || p != num.data() + num.size())
                throw LayoutError(file_, line_, "bad number '" + std::string(num) + "'");
            t.kind = Tok::Number;
            t.number = v;
            return t;
        }
        if (c == '\'' || c == '#') {
            t.kind = Tok::String;
            t.text = readString();
            return t;
        }
        if (c == '=' || c == ':' || c == '[' || c == ']' || c == ',' || c == '+' || c == '(' ||
            c == ')') {
            ++pos_;
            t.kind = Tok::Symbol;
            t.text = std::string(1, c);
            return t;
        }
        throw LayoutError(file_, line_, std::string("unexpected character '") + c + "'");
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isIdentStart(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }
    static bool isIdentChar(char c) { return isIdentStart(c) || isDigit(c); }

    // Newlines raise line_. A "//" comment stops short of its newline, which the next pass of the
    // loop then counts.
    void skipSpace() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }

    // One string literal: quoted runs and #NNN codes, adjacent.
    std::string readString() {
        // A doubled quote inside a quoted run yields one quote, and no run may cross a line. For
        // example, 'It''s'#10'x' reads as "It's", a newline, then "x". Any other character ends
        // the literal, so the runs and codes must touch with no spaces between them.
        std::string out;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '\'') {
                ++pos_;
                while (true) {
                    if (pos_ >= s_.size() || s_[pos_] == '\n')
                        throw LayoutError(file_, line_, "unterminated string");
                    if (s_[pos_] == '\'') {
                        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                            out.push_back('\'');
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    out.push_back(s_[pos_++]);
                }
            } else if (c == '#') {
                ++pos_;
                const size_t start = pos_;
                while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
                // At most seven digits keeps std::stoul far from overflow. Code 0, codes above
                // 0x10FFFF and surrogate codes are then rejected, and the rest are appended as
                // UTF-8.
                if (start == pos_ || pos_ - start > 7)
                    throw LayoutError(file_, line_, "bad character code after '#'");
                unsigned long code = std::stoul(std::string(s_.substr(start, pos_ - start)));
                if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    throw LayoutError(file_, line_, "bad character code #" + std::to_string(code));
                AppendUtf8(out, static_cast<char32_t>(code));
            } else {
                break;
            }
        }
        return out;
    }

    std::string_view s_;
    // This is a reference, so the file name passed in must outlive the Lexer; the Parser holds the
    // same reference.
    const std::string& file_;
    size_t pos_ = 0;
    int line_ = 1;
};

class Parser {
public:
    // Reading the first token here means cur_ always holds the next unread token for every parse
    // method.
    Parser(std::string_view text, const std::string& file) : lex_(text, file), file_(file) {
        advance();
    }

    // At least one top-level object is required. Empty input, or input with only comments, throws
    // and reports the line of the End token.
    std::vector<LayoutObject> parseAll() {
        std::vector<LayoutObject> roots;
        while (cur_.kind != Tok::End) roots.push_back(parseObject(0));
        if (roots.empty()) throw LayoutError(file_, cur_.line, "the file holds no object");
        return roots;
    }

private:
    void advance() { cur_ = lex_.next(); }

    [[noreturn]] void fail(const std::string& reason) { throw LayoutError(file_, cur_.line, reason); }

    bool isKeyword(const char* word) const { return cur_.kind == Tok::Ident && cur_.text == word; }

    std::string expectIdent(const char* what) {
        if (cur_.kind != Tok::Ident) fail(std::string("expected ") + what);
        std::string s = cur_.text;
        advance();
        return s;
    }

    void expectSymbol(char c) {
        if (cur_.kind != Tok::Symbol || cur_.text[0] != c) fail(std::string("expected '") + c + "'");
        advance();
    }

    // Properties and child objects may come in any order until "end", and each child is parsed one
    // level deeper. An unknown class is reported at classLine because cur_ has already moved past
    // the class name.
    LayoutObject parseObject(int depth) {
        if (depth > kMaxDepth) fail("objects nested too deeply");
        if (!isKeyword("object")) fail("expected 'object'");
        LayoutObject obj;
        obj.line = cur_.line;
        advance();
        obj.name = expectIdent("an object name");
        expectSymbol(':');
        const int classLine = cur_.line;
        obj.className = expectIdent("a class name");
        if (!IsLayoutClass(obj.className))
            throw LayoutError(file_, classLine, "unknown class '" + obj.className + "'");
        while (true) {
            if (cur_.kind == Tok::End) fail("missing 'end' of object '" + obj.name + "'");
            if (isKeyword("end")) {
                advance();
                break;
            }
            if (isKeyword("object")) {
                obj.children.push_back(parseObject(depth + 1));
                continue;
            }
            // Anything that is neither "end" nor "object" must be a known property. Repeated
            // properties are all kept in order, and find returns the first of them.
            obj.properties.push_back(parseProperty());
        }
        return obj;
    }

    LayoutProperty parseProperty() {
        LayoutProperty p;
        p.line = cur_.line;
        p.name = expectIdent("a property name");
        if (!IsLayoutProperty(p.name)) throw LayoutError(file_, p.line, "unknown property '" + p.name + "'");
        expectSymbol('=');
        p.value = parseValue();
        return p;
    }

    // True and False become Boolean and any other identifier becomes Identifier, while "end" or
    // "object" in value position means the value is missing. Strings joined by '+' are
    // concatenated, so 'ab' + #10 gives "ab\n". A set such as [fsBold, fsItalic] holds identifiers
    // only, and both "[]" and a trailing comma as in "[a,]" are accepted.
    LayoutValue parseValue() {
        LayoutValue v;
        switch (cur_.kind) {
            case Tok::Number:
                v.kind = LayoutValue::Kind::Number;
                v.number = cur_.number;
                advance();
                return v;
            case Tok::String:
                v.kind = LayoutValue::Kind::String;
                v.text = cur_.text;
                advance();
                while (cur_.kind == Tok::Symbol && cur_.text == "+") {
                    advance();
                    if (cur_.kind != Tok::String) fail("expected a string after '+'");
                    v.text += cur_.text;
                    advance();
                }
                return v;
            case Tok::Ident:
                if (cur_.text == "end" || cur_.text == "object") break;  // a value is missing
                if (cur_.text == "True" || cur_.text == "False") {
                    v.kind = LayoutValue::Kind::Boolean;
                    v.boolean = cur_.text == "True";
                } else {
                    v.kind = LayoutValue::Kind::Identifier;
                    v.text = cur_.text;
                }
                advance();
                return v;
            case Tok::Symbol:
                if (cur_.text == "[") {
                    v.kind = LayoutValue::Kind::Set;
                    advance();
                    while (!(cur_.kind == Tok::Symbol && cur_.text == "]")) {
                        v.items.push_back(expectIdent("a set member"));
                        if (cur_.kind == Tok::Symbol && cur_.text == ",") advance();
                        else if (!(cur_.kind == Tok::Symbol && cur_.text == "]")) fail("expected ',' or ']'");
                    }
                    advance();
                    return v;
                }
                break;
            case Tok::End:
                break;
        }
        // fail is [[noreturn]], so the cases that break out of the switch need no return value.
        fail("expected a value");
    }

    Lexer lex_;
    const std::string& file_;
    Token cur_;
};

}  // namespace

// The message reads "file(line): reason"; line is 0 when the error comes from reading the file
// rather than parsing it.
LayoutError::LayoutError(std::string file, int line, const std::string& reason)
    : std::runtime_error(file + "(" + std::to_string(line) + "): " + reason),
      file_(std::move(file)),
      line_(line) {}

bool IsLayoutClass(std::string_view className) {
    for (auto c : kClasses)
        if (c == className) return true;
    return false;
}

bool IsLayoutProperty(std::string_view property) {
    for (auto p : kProperties)
        if (p == property) return true;
    return false;
}

const LayoutProperty* LayoutObject::find(std::string_view property) const {
    for (const auto& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

double LayoutObject::number(std::string_view property, double fallback) const {
    const LayoutProperty* p = find(property);
    return p && p->value.kind == LayoutValue::Kind::Number ? p->value.number : fallback;
}

// Goes through number(), so a missing or non-number property gives the fallback. Values outside
// int's range (NaN included) and values with a fraction also give the fallback: 12.0 gives 12,
// while 12.5 gives the fallback.
int LayoutObject::integer(std::string_view property, int fallback) const {
    const double v = number(property, fallback);
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) || v != std::trunc(v))
        return fallback;
    return static_cast<int>(v);
}

// Identifier values count as text too, so a property written as Align = Client gives "Client".
std::string LayoutObject::string(std::string_view property, std::string_view fallback) const {
    const LayoutProperty* p = find(property);
    if (p && (p->value.kind == LayoutValue::Kind::String || p->value.kind == LayoutValue::Kind::Identifier))
        return p->value.text;
    return std::string(fallback);
}

bool LayoutObject::flag(std::string_view property, bool fallback) const {
    const LayoutProperty* p = find(property);
    return p && p->value.kind == LayoutValue::Kind::Boolean ? p->value.boolean : fallback;
}

std::vector<LayoutObject> ParseLayout(std::string_view text, const std::string& fileName) {
    // A UTF-8 byte-order mark is allowed and skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Parser parser(text, fileName);
    return parser.parseAll();
}

std::string ReadPageDataFile(const std::filesystem::path& path) {
    try {
        return ReadFileBytes(path, kPageDataFileMaxBytes);
    } catch (const FileError& e) {
        throw LayoutError(path.string(), 0, e.what());
    }
}

std::vector<LayoutObject> ReadLayoutFile(const std::filesystem::path& path) {
    return ParseLayout(ReadPageDataFile(path), path.string());
}

// Printable ASCII (0x20–0x7E) goes inside quotes with each ' doubled. Every other code point is
// written as #N outside the quotes, so the Lexer's readString gives back the same UTF-8. For
// example, "a\nb" becomes 'a'#10'b', and empty input becomes ''.
std::string QuoteLayoutString(std::string_view utf8) {
    std::string out;
    bool inQuote = false;
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x20 && cp < 0x7F) {
            if (!inQuote) {
                out.push_back('\'');
                inQuote = true;
            }
            if (cp == '\'') out.push_back('\'');
            out.push_back(static_cast<char>(cp));
        } else {
            if (inQuote) {
                out.push_back('\'');
                inQuote = false;
            }
            out += "#" + std::to_string(static_cast<unsigned long>(cp));
        }
    }
    if (inQuote) out.push_back('\'');
    if (out.empty()) out = "''";
    return out;
}

}  // namespace tessel
