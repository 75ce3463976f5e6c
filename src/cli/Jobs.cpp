// The --jobs option that check and list share: how many returns are read at
// once. Both read it the same way so that the two commands never disagree on
// what a number of jobs may be.
#include <algorithm>
#include <thread>

#include "Commands.h"

namespace tessel::cli {

unsigned Processors() {
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string ReadJobs(const Args& args, size_t& i, int& jobs) {
    if (i + 1 >= args.size()) return "--jobs needs a number";
    const std::string& n = args[++i];
    // At most four digits, so that the number is read without overflow.
    if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(n) < 1)
        return "--jobs needs a number from 1";
    jobs = std::stoi(n);
    return {};
}

}  // namespace tessel::cli
