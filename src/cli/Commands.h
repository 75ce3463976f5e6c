// The commands of tessel19-cli; each returns the process exit status.
#pragma once

#include <string>
#include <vector>

#include "TerminalSafe.h"
#include "calc/LateReturn.h"
#include "print/PrtSend.h"

namespace tessel {
class TAnswer;
}

namespace tessel::cli {

using Args = std::vector<std::string>;  // the arguments after the command name

int CalcCommand(const Args& args);     // calc IN.rf9 OUT.rf9 [--passes N] [--recover]
int SummaryCommand(const Args& args);  // summary IN.rf9 [--json] [--filed M/D/YYYY] [--paid M/D/YYYY] [--recover]
int SpouseCommand(const Args& args);   // spouse IN.rf9 OUT.rf9
int PrintCommand(const Args& args);    // print IN.rf9 [-o OUT.rtf] [--pdf OUT.pdf] [--pages LIST] [--data DIR] [--soffice PROG] [--recover]
int CheckCommand(const Args& args);    // check FILE... [--json] [--data DIR] [--jobs N] [--filed M/D/YYYY] [--paid M/D/YYYY]
int ListCommand(const Args& args);     // list DIR... [--json|--csv] [--jobs N]
int FixCommand(const Args& args);      // fix IN.rf9 OUT.rf9 [--only ID,...]
int ExplainCommand(const Args& args);  // explain FILE.rf9 LINE... [--depth N] [--json] [--recover]
int DoneesCommand(const Args& args);   // donees FILE.rf9 [--json] [--recover]

// Says on standard error what is wrong with a command's arguments
// ("tessel19-cli COMMAND: MESSAGE"), then the command's usage; returns the
// exit status for it, 2.
int UsageError(const std::string& command, const std::string& usage, const std::string& message);

// Reads the client file that a command works on. A file that cannot be
// opened is said on standard error; a damaged one has been reported by the
// reader (33020) and gives false, unless `recover` is set: then the command
// goes on with what could be read, and says so.
bool ReadInput(const std::string& path, TAnswer& store, bool recover);

// Writes the return a command made to the client file `path`, holding the
// file's lock while it writes, as a window does. A file that a window holds
// (or whose lock's path holds something that is no lock file) is not
// written: standard error names the holder. False when nothing was written,
// said on standard error; the command then exits 1.
bool WriteOutput(const std::string& path, TAnswer& store);

// The print templates (RTF/) and tab files (DAT/) of the page data in
// `folder` (a --data option), or when it is empty in the installed page data:
// beside the program when it has RTF/ there, else ../share/tessel19/.
PrintFolders PageDataFolders(const std::string& folder);

// The --filed and --paid options of summary and check, which stand over the
// Late Return page's dates for the run: reads the date after the option at
// args[i] into `dates`, moving i past it; empty when it is good, else what is
// wrong, for the usage error. False (nothing read) for another argument.
bool ReadLateDate(const Args& args, size_t& i, LateDates& dates, std::string& wrong);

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
