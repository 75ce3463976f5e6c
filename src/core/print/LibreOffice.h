// Where LibreOffice is looked for on Linux, shared by the window (platform
// layer) and tessel19-cli, so that both find the same program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// The program files LibreOffice may be installed as, in the order they are
// tried: the distribution's, LibreOffice's own packages (one folder per
// version under /opt, newest first), snap and flatpak. Each path is `root`
// followed by the absolute location; the root is empty except in tests.
std::vector<std::string> LibreOfficeLocations(const std::string& root = {});

// Names searched for on PATH after the fixed locations.
inline constexpr const char* kLibreOfficeProgramNames[] = {"soffice", "libreoffice"};

// Whether a name with a version in it is newer than another, the numbers
// compared by value ("libreoffice24.2" is newer than "libreoffice7.6").
bool NewerVersionName(std::string_view a, std::string_view b);

}  // namespace tessel
