// The program spells some of its file names in more than one letter case
// (page6.rtf and PAGE6.RTF, PAGE6.DAT, send_temp.rtf and send_temp.RTF). On
// Windows they name one file; elsewhere the name is resolved without regard to
// case inside its folder, so the installed data keeps a single spelling.
#pragma once

#include <filesystem>
#include <string_view>

namespace tessel {

bool EqualsNoCase(std::string_view a, std::string_view b);

// folder/name when that exists; otherwise the entry of the folder whose name
// equals `name` without regard to ASCII case (the first in name order when
// several do); otherwise folder/name, so that a failure names the file as
// the program asked for it.
std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, std::string_view name);

}  // namespace tessel
