#include <iostream>

#include "Commands.h"

namespace tessel::cli {

int PrintCommand(const Args&) {
    std::cerr << "tessel19-cli: print is not built yet\n";
    return 2;
}

}  // namespace tessel::cli
