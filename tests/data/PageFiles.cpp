/*
 * Gives the checks the generated page data under the build-time TESSEL_DATA_DIR. Files are read
 * whole, layout trees are flattened into absolute sheet positions, and a control's Tag is decoded
 * into its display kind and bound answer line.
 */
#include "PageFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tessel::test {

const std::vector<int>& InstalledPages() {
    static const std::vector<int> pages{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19};
    return pages;
}

std::filesystem::path DataDir() {
    return TESSEL_DATA_DIR;
}

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps CR LF bytes as written; a file that cannot be opened throws instead of
    // yielding empty text.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string TemplateText(int page) {
    return ReadText(DataDir() / "RTF" / ("page" + std::to_string(page) + ".rtf"));
}

std::string TabText(int page) {
    return ReadText(DataDir() / "DAT" / ("PAGE" + std::to_string(page) + ".DAT"));
}

namespace {

void flatten(const LayoutObject& o, const LayoutObject* parent, int ox, int oy,
             std::vector<PlacedControl>& out) {
    PlacedControl c;
    c.obj = &o;
    c.parent = parent;
    // Positions are relative to the parent, so offsets accumulate: a child at (5, 5) inside one at
    // (10, 20) lands at (15, 25).
    c.x = ox + static_cast<int>(o.number("Position.X"));
    c.y = oy + static_cast<int>(o.number("Position.Y"));
    c.w = static_cast<int>(o.number("Size.Width"));
    c.h = static_cast<int>(o.number("Size.Height"));
    out.push_back(c);
    for (const LayoutObject& child : o.children) flatten(child, &o, c.x, c.y, out);
}

}  // namespace

std::vector<PlacedControl> Flatten(const std::vector<LayoutObject>& roots) {
    std::vector<PlacedControl> out;
    for (const LayoutObject& root : roots)
        for (const LayoutObject& child : root.children) flatten(child, nullptr, 0, 0, out);
    return out;
}

int EditKind(const LayoutObject& o) {
    return o.tag() / 1000;
}

int BoundLine(const LayoutObject& o) {
    const int tag = o.tag();
    if (o.className == "TEdit") {
        const int kind = tag / 1000;
        return kind >= 1 && kind <= 6 ? tag % 1000 : -1;
    }
    if (o.className == "TLabel") return tag > 0 ? tag : -1;
    if (o.className == "TMemo") return tag;
    if (o.className == "TCheckBox") return tag < 1000 ? tag : tag - 1000;
    return -1;
}

std::string StyleOf(const LayoutObject& o) {
    std::string s = o.string("StyleLookup");
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string BodyOf(const std::string& rtf) {
    const size_t p = rtf.find("\\'b7");
    // The +4 skips the four characters of \'b7 itself; without the marker the whole text is
    // returned.
    return p == std::string::npos ? rtf : rtf.substr(p + 4);
}

}  // namespace tessel::test
