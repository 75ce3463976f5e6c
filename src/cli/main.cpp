// tessel19-cli: the core's commands without a window. Reports go to standard
// error as "error CODE: MESSAGE", one per line, in the order they happen.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "Commands.h"
#include "errors/ErrorReport.h"

namespace {

void usage() {
    std::cerr << "usage:\n"
                 "  tessel19-cli calc IN.rf9 OUT.rf9 [--passes N] [--recover]\n"
                 "  tessel19-cli summary IN.rf9 [--json] [--recover]\n"
                 "  tessel19-cli print IN.rf9 [-o OUT.rtf] [--pdf OUT.pdf] [--pages auto|all|LIST] [--data DIR] [--soffice PROG] [--recover]\n"
                 "  tessel19-cli check FILE... [--json] [--data DIR] [--jobs N]\n"
                 "A damaged return (one that ends early or holds lines that do not belong there) stops\n"
                 "the command with exit status 1; --recover goes on with what could be read.\n";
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
    try {
        if (command == "calc") return tessel::cli::CalcCommand(args);
        if (command == "summary") return tessel::cli::SummaryCommand(args);
        if (command == "print") return tessel::cli::PrintCommand(args);
        if (command == "check") return tessel::cli::CheckCommand(args);
        if (command == "--help" || command == "-h" || command == "help") {
            usage();
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "tessel19-cli: " << e.what() << std::endl;
        return 1;
    }
    std::cerr << "tessel19-cli: unknown command '" << command << "'\n";
    usage();
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tessel::SetErrorReporter([](const tessel::ErrorReport& r) {
        std::cerr << "error " << r.code << ": " << r.message << std::endl;
    });
    if (argc < 2) {
        usage();
        return 2;
    }
    return finish(run(argv[1], tessel::cli::Args(argv + 2, argv + argc)));
}
