// Writes the table of line words that the core compiles in
// (answers/LineNames.cpp): for every page, the head of its lines' names, and
// for every named line, its place and its words, as the page definitions give
// them. The program names lines from it alone, so that a line's words stand
// once, beside its caption in the page definition.
#pragma once

#include <string>
#include <vector>

#include "PageModel.h"

namespace tessel::pagegen {

// C++ source: the initializers of kLinePageHeads and kLineWords, in page and
// line order (their types are declared where the file is included).
std::string WriteLineWordsTable(const std::vector<PageDef>& pages);

}  // namespace tessel::pagegen
