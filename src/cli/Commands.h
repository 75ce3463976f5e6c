// The commands of tessel19-cli; each returns the process exit status.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessel::cli {

using Args = std::vector<std::string>;  // the arguments after the command name

int CalcCommand(const Args& args);     // calc IN.rf9 OUT.rf9 [--passes N]
int SummaryCommand(const Args& args);  // summary IN.rf9 [--json]
int PrintCommand(const Args& args);
int CheckCommand(const Args& args);    // check FILE... [--json] [--data DIR] [--jobs N]

// The folder of the installed page data: beside the program when it has RTF/
// there, else ../share/tessel19/.
std::filesystem::path InstalledDataFolder();

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& s);    // print IN.rf9 [-o OUT.rtf] [--pdf OUT.pdf] [--pages LIST] [--data DIR] [--soffice PROG]

}  // namespace tessel::cli
