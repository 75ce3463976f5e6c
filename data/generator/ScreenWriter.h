// Writes the screen layout of a page (PSF/pageN.psf) in the component stream format.
#pragma once

#include <string>

#include "PageModel.h"

namespace tessel::pagegen {

// The layout text of the page. Throws std::runtime_error when the page does
// not fit its sheet.
// With `strict` false an overfull page is written all the same (for drafting).
std::string WriteScreenLayout(const PageDef& page, bool strict = true);

}  // namespace tessel::pagegen
