// Reading the generated page data of the build tree for the checks.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/Layout.h"

namespace tessel::test {

// The pages that have layouts, templates and tab files.
const std::vector<int>& InstalledPages();

std::filesystem::path DataDir();
std::string ReadText(const std::filesystem::path& path);

std::string TemplateText(int page);  // RTF/pageN.rtf
std::string TabText(int page);       // DAT/PAGEN.DAT

// A control of a layout with its position on the sheet.
struct PlacedControl {
    const LayoutObject* obj = nullptr;
    const LayoutObject* parent = nullptr;  // null for children of the root
    int x = 0, y = 0, w = 0, h = 0;
};

// Every control below the root objects, depth first in file order.
std::vector<PlacedControl> Flatten(const std::vector<LayoutObject>& roots);

// The answer line a control shows, or -1 when it binds none.
int BoundLine(const LayoutObject& o);
// The display kind of an edit field (Tag div 1000).
int EditKind(const LayoutObject& o);
// The style lookup name in lower case.
std::string StyleOf(const LayoutObject& o);

// Removes everything through the first "\'b7" (the template head).
std::string BodyOf(const std::string& rtf);

}  // namespace tessel::test
