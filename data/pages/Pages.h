// The definitions of the installed pages: one function per screen page.
#pragma once

#include <string>
#include <vector>

#include "PageModel.h"

namespace tessel::pagegen {

PageDef Page1();                               // Form 709 page 1
PageDef Page2();                               // Schedule A, Parts 1 to 3
PageDef Page3();                               // Schedule A, Part 4, and Schedule B
PageDef Page4();                               // Schedule C and Schedule D, Part 1
PageDef Page5();                               // Schedule D, Parts 2 and 3
PageDef ScheduleAContinuation(int page);       // pages 6 to 11
PageDef Page12();                              // Schedule B continuation
PageDef ScheduleDPart1Continuation(int page);  // pages 13 and 14
PageDef ScheduleDPart3Continuation(int page);  // pages 15 and 16
PageDef Page19();                              // worksheet for Schedule B, column C

// Every installed page, in page order.
std::vector<PageDef> AllPages();

// Shared pieces of several pages.

// What line names add to a Part that lists the spouse's gifts.
inline constexpr const char* kSpouseGifts = " (spouse\u2019s gifts)";
Boxes DonorNameBoxes(int nameLine, int ssnLine);

}  // namespace tessel::pagegen
