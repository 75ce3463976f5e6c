// The commands of tessel19-cli; each returns the process exit status.
#pragma once

#include <string>
#include <vector>

#include "TerminalSafe.h"
#include "print/PrtSend.h"

namespace tessel {
class TAnswer;
}

namespace tessel::cli {

using Args = std::vector<std::string>;  // the arguments after the command name

int CalcCommand(const Args& args);     // calc IN.rf9 OUT.rf9 [--passes N] [--recover]
int SummaryCommand(const Args& args);  // summary IN.rf9 [--json] [--recover]
int SpouseCommand(const Args& args);   // spouse IN.rf9 OUT.rf9
int PrintCommand(const Args& args);    // print IN.rf9 [-o OUT.rtf] [--pdf OUT.pdf] [--pages LIST] [--data DIR] [--soffice PROG] [--recover]
int CheckCommand(const Args& args);    // check FILE... [--json] [--data DIR] [--jobs N]
int ListCommand(const Args& args);     // list DIR... [--json|--csv] [--jobs N]
int FixCommand(const Args& args);      // fix IN.rf9 OUT.rf9 [--only ID,...]
int ExplainCommand(const Args& args);  // explain FILE.rf9 LINE... [--depth N] [--json] [--recover]

// Says on standard error what is wrong with a command's arguments
// ("tessel19-cli COMMAND: MESSAGE"), then the command's usage; returns the
// exit status for it, 2.
int UsageError(const std::string& command, const std::string& usage, const std::string& message);

// Reads the client file that a command works on. A file that cannot be
// opened is said on standard error; a damaged one has been reported by the
// reader (33020) and gives false, unless `recover` is set: then the command
// goes on with what could be read, and says so.
bool ReadInput(const std::string& path, TAnswer& store, bool recover);

// The print templates (RTF/) and tab files (DAT/) of the page data in
// `folder` (a --data option), or when it is empty in the installed page data:
// beside the program when it has RTF/ there, else ../share/tessel19/.
PrintFolders PageDataFolders(const std::string& folder);

// The --jobs option of check and list. More threads than kJobsPerProcessor
// per processor make no return faster, only the program larger.
constexpr unsigned kJobsPerProcessor = 4;
int DefaultJobs();
// The option as given: the number of jobs (at most INT_MAX, however many
// digits were typed) and the digits as typed, which a cut quotes. The
// default is one job per processor.
struct JobsOption {
    int count = DefaultJobs();
    std::string typed;
};
// Reads the number after "--jobs" at args[i] into `jobs`, moving i past it;
// empty when it is good, else what is wrong, for the usage error. A number
// of any size is good: it is cut later.
std::string ReadJobs(const Args& args, size_t& i, JobsOption& jobs);
// `jobs` cut to kJobsPerProcessor per processor; a cut is said on standard
// error ("tessel19-cli COMMAND: ... DOING N at once").
int CappedJobs(const std::string& command, const JobsOption& jobs, const std::string& doing);

}  // namespace tessel::cli
