// tessel19-cli: the core's commands without a window. Reports go to standard
// error as "error CODE: MESSAGE", one per line, in the order they happen.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "Commands.h"
#include "TerminalSafe.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"

namespace {

// One line per command. A new command also goes into the manual page and the
// bash completion (packaging/man/tessel19-cli.1.in, packaging/completion/).
void usage(std::ostream& outStream) {
    outStream << "usage:\n"
                 "  tessel19-cli calc IN.rf9 OUT.rf9 [--passes N] [--recover]\n"
                 "  tessel19-cli summary IN.rf9 [--json] [--filed M/D/YYYY] [--paid M/D/YYYY] [--recover]\n"
                 "  tessel19-cli spouse IN.rf9 OUT.rf9\n"
                 "  tessel19-cli print IN.rf9 [-o OUT.rtf] [--pdf OUT.pdf] [--pages auto|all|LIST] [--data DIR] [--soffice PROG] [--mark-overrides] [--recover]\n"
                 "  tessel19-cli check FILE... [--json] [--data DIR] [--jobs N] [--filed M/D/YYYY] [--paid M/D/YYYY]\n"
                 "  tessel19-cli list DIR... [--json|--csv] [--jobs N]\n"
                 "  tessel19-cli fix IN.rf9 OUT.rf9 [--only ID,...]\n"
                 "  tessel19-cli explain FILE.rf9 LINE... [--depth N] [--json] [--recover]\n"
                 "  tessel19-cli donees FILE.rf9 [--json] [--recover]\n"
                 "A damaged return (one that ends early or holds lines that do not belong there) stops\n"
                 "the command with exit status 1; --recover goes on with what could be read.\n";
}

constexpr const char* kHelpFooter =
    "  tessel19-cli --help | --version\n"
    "\n"
    "  -h, --help   show this help and exit (after a command: that command's usage)\n"
    "  --version    show the version and exit\n"
    "\n"
    "Every failure is reported on standard error as 'error CODE: MESSAGE'.\n"
    "Exit status: 0 done, 1 failed, 2 wrong arguments.\n"
    "Every command and option is explained in the manual page: man tessel19-cli\n";

// COMMAND --help (or -h): that command's usage line on standard output.
bool commandHelp(const std::string& command, const tessel::cli::Args& args) {
    if (std::none_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; }))
        return false;
    std::ostringstream all;
    usage(all);
    std::istringstream lines(all.str());
    std::string found;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  tessel19-cli " + command + " ", 0) == 0) found += line + '\n';
    if (found.empty()) return false;
    std::cout << "usage:\n" << found << "\nThe options are explained in the manual page: man tessel19-cli\n";
    return true;
}

// Output that could not be written (a full disk, a closed pipe) makes the
// run a failure, also when it went to standard output.
int finish(int status) {
    std::cout.flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int err = errno;
    if (flushed && !std::cout.fail() && !std::ferror(stdout)) return status;
    std::cerr << "tessel19-cli: standard output could not be written"
              << (err ? std::string(": ") + std::strerror(err) : std::string()) << std::endl;
    return 1;
}

int run(const std::string& command, const tessel::cli::Args& args) {
    if (command == "--version") {
        std::cout << "tessel19-cli " << tessel::ProgramVersionText() << '\n';
        return 0;
    }
    if (commandHelp(command, args)) return 0;
    try {
        if (command == "calc") return tessel::cli::CalcCommand(args);
        if (command == "summary") return tessel::cli::SummaryCommand(args);
        if (command == "spouse") return tessel::cli::SpouseCommand(args);
        if (command == "print") return tessel::cli::PrintCommand(args);
        if (command == "check") return tessel::cli::CheckCommand(args);
        if (command == "list") return tessel::cli::ListCommand(args);
        if (command == "fix") return tessel::cli::FixCommand(args);
        if (command == "explain") return tessel::cli::ExplainCommand(args);
        if (command == "donees") return tessel::cli::DoneesCommand(args);
        if (command == "--help" || command == "-h" || command == "help") {
            usage(std::cout);
            std::cout << kHelpFooter;
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "tessel19-cli: " << e.what() << std::endl;
        return 1;
    }
    std::cerr << "tessel19-cli: unknown command '" << command << "'\n";
    usage(std::cerr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Every byte either stream gets goes through the one terminal-safe
    // writer: messages quote entries, file names and arguments, which may
    // hold anything.
    const tessel::cli::TerminalSafeStreams safe;
    tessel::SetErrorReporter([](const tessel::ErrorReport& r) {
        std::cerr << "error " << r.code << ": " << r.message << std::endl;
    });
    if (argc < 2) {
        usage(std::cerr);
        return 2;
    }
    return finish(run(argv[1], tessel::cli::Args(argv + 2, argv + argc)));
}
