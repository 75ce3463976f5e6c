#include <iostream>

#include "Commands.h"

namespace tessel::cli {

int CalcCommand(const Args&) {
    std::cerr << "tessel19-cli: calc is not built yet\n";
    return 2;
}

int SummaryCommand(const Args&) {
    std::cerr << "tessel19-cli: summary is not built yet\n";
    return 2;
}

}  // namespace tessel::cli
