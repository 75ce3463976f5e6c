// tessel19-cli: the core's commands without a window. Reports go to standard
// error as "error CODE: MESSAGE", one per line, in the order they happen.
#include <iostream>
#include <string>

#include "Commands.h"
#include "errors/ErrorReport.h"

namespace {

void usage() {
    std::cerr << "usage:\n"
                 "  tessel19-cli calc IN.rf9 OUT.rf9 [--passes N]\n"
                 "  tessel19-cli summary IN.rf9 [--json]\n"
                 "  tessel19-cli print IN.rf9 [-o OUT.rtf] [--pdf OUT.pdf] [--pages auto|all|LIST] [--data DIR] [--soffice PROG]\n"
                 "  tessel19-cli check FILE... [--json] [--data DIR] [--jobs N]\n";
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
    const std::string command = argv[1];
    const tessel::cli::Args args(argv + 2, argv + argc);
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
