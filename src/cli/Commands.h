// The commands of tessel19-cli; each returns the process exit status.
#pragma once

#include <string>
#include <vector>

namespace tessel::cli {

using Args = std::vector<std::string>;  // the arguments after the command name

int CalcCommand(const Args& args);     // calc IN.rf9 OUT.rf9 [--passes N]
int SummaryCommand(const Args& args);  // summary IN.rf9 [--json]
int SpouseCommand(const Args& args);   // spouse IN.rf9 OUT.rf9
int PrintCommand(const Args& args);    // print IN.rf9 [-o OUT.rtf] [--pdf OUT.pdf] [--pages LIST] [--data DIR] [--soffice PROG]

}  // namespace tessel::cli
