// What the computations fix about each page, written out here independently
// of the page definitions, so that the checks compare the generated files
// with the computations rather than with themselves.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace tessel::test {

struct PageExpectation {
    int page = 0;
    int screenHeight = 0;        // height of the sheet in layout units
    int firstFocusTag = -1;      // the control that takes the focus after loading
    std::set<int> computed;      // rewritten by every pass; never typed into
    std::set<int> guarded;       // computed unless overridden
    std::set<int> entered;       // read by the computations from the user's entries
    std::set<int> screenOnly;    // entered on screen but not printed (split marks)
    std::set<int> wholeAmounts;  // lines the zero rule's key-line table names as whole amounts
    bool help = false;           // the page carries a help button
};

// Pages 1 to 16 and 19.
const std::vector<PageExpectation>& PageExpectations();
const PageExpectation& ExpectationFor(int page);

}  // namespace tessel::test
