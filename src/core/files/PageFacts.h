// The facts of each installed page that the window needs before or beside
// its layout: the height of the page at scale 1 and the Tag of the control
// that gets the focus when the page is shown. The page data generator writes
// them from the page definitions into PSF/pages.tab, one page a line:
//
//   # page height first-focus-tag
//   1 2350 1061
//
// Lines starting with '#' and empty lines are skipped.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tessel {

inline constexpr const char* kPageFactsFileName = "pages.tab";

struct PageFact {
    int height = 0;
    int firstFocusTag = -1;  // -1: no control gets the focus
};

class PageFacts {
public:
    void add(int page, PageFact fact) { facts_[page] = fact; }
    // The height of a page at scale 1; `fallback` for a page not listed.
    int height(int page, int fallback) const;
    // The Tag of a page's first control; -1 for a page not listed.
    int firstFocusTag(int page) const;
    bool contains(int page) const { return facts_.count(page) != 0; }
    bool empty() const { return facts_.empty(); }

private:
    std::map<int, PageFact> facts_;
};

// The text of the table, pages in ascending order.
std::string WritePageFacts(const PageFacts& facts);

// Parses the table. Throws LayoutError naming `fileName` and the line for a
// line that is not three whole numbers, a page listed twice, a height that is
// not positive, or a table without pages.
PageFacts ParsePageFacts(std::string_view text, const std::string& fileName);
// Reads and parses the table; a file that cannot be read throws LayoutError.
PageFacts ReadPageFacts(const std::filesystem::path& path);

}  // namespace tessel
