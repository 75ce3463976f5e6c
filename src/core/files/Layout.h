// The page layout (component stream) format: a tree of controls with their
// properties, read from text. The app builds widgets from the parsed tree;
// the page data generator writes the format and the data checks read it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

struct LayoutValue {
    enum class Kind { Number, String, Boolean, Set, Identifier };
    Kind kind = Kind::Number;
    double number = 0;                // Number
    std::string text;                 // String (UTF-8) or Identifier
    bool boolean = false;             // Boolean
    std::vector<std::string> items;   // Set

    int asInt() const { return static_cast<int>(number); }
};

struct LayoutProperty {
    std::string name;  // e.g. "Position.X"
    LayoutValue value;
    int line = 0;
};

struct LayoutObject {
    std::string name;       // e.g. "edt2009"
    std::string className;  // e.g. "TEdit"
    int line = 0;
    std::vector<LayoutProperty> properties;
    std::vector<LayoutObject> children;

    const LayoutProperty* find(std::string_view property) const;
    // Convenience readers with a default when the property is absent.
    double number(std::string_view property, double fallback = 0) const;
    std::string string(std::string_view property, std::string_view fallback = {}) const;
    bool flag(std::string_view property, bool fallback = false) const;
    // A whole number within int range; anything else (a fraction, 1E12)
    // gives the fallback, so a damaged file cannot overflow a conversion.
    int integer(std::string_view property, int fallback = 0) const;
    int tag() const { return integer("Tag", 0); }
};

// A layout that cannot be read; what() says "FILE(LINE): reason".
class LayoutError : public std::runtime_error {
public:
    LayoutError(std::string file, int line, const std::string& reason);
    const std::string& file() const { return file_; }
    int line() const { return line_; }

private:
    std::string file_;
    int line_;
};

// The control classes and properties the format allows; anything else is
// an error naming the file and line.
bool IsLayoutClass(std::string_view className);
bool IsLayoutProperty(std::string_view property);

// The bytes of a page data file (a layout, the list of pages). Throws
// LayoutError naming the file when it cannot be read.
std::string ReadPageDataFile(const std::filesystem::path& path);

// Parses one or more root objects. Throws LayoutError.
std::vector<LayoutObject> ParseLayout(std::string_view text, const std::string& fileName);
// Reads and parses a layout file (UTF-8 or 7-bit text). Throws LayoutError,
// also when the file cannot be opened.
std::vector<LayoutObject> ReadLayoutFile(const std::filesystem::path& path);

// Writes a string value in the format's quoting ('' for a quote, #NNN for
// characters outside printable ASCII).
std::string QuoteLayoutString(std::string_view utf8);

}  // namespace tessel
