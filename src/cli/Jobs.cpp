// The --jobs option of the commands that work on many returns at once.
#include <algorithm>
#include <iostream>
#include <thread>

#include "Commands.h"

namespace tessel::cli {

namespace {

unsigned processors() {
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

int DefaultJobs() {
    return static_cast<int>(processors());
}

std::string ReadJobs(const Args& args, size_t& i, int& jobs) {
    if (i + 1 >= args.size()) return "--jobs needs a number";
    const std::string& n = args[++i];
    if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1)
        return "--jobs needs a number from 1";
    jobs = std::stoi(n);
    return {};
}

int CappedJobs(const std::string& command, int jobs, const std::string& doing) {
    const auto most = static_cast<int>(kJobsPerProcessor * processors());
    if (jobs <= most) return jobs;
    std::cerr << "tessel19-cli " << command << ": --jobs " << jobs << " is more than " << kJobsPerProcessor
              << " per processor; " << doing << " " << most << " at once\n";
    return most;
}

}  // namespace tessel::cli
