// The --jobs option of the commands that work on many returns at once.
#include <algorithm>
#include <iostream>
#include <limits>
#include <string_view>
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

std::string ReadJobs(const Args& args, size_t& i, JobsOption& jobs) {
    if (i + 1 >= args.size()) return "--jobs needs a number";
    const std::string& n = args[++i];
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return "--jobs needs a number from 1";
    // Any number of digits is a number: one past what an int holds is cut
    // like any other number above the cap.
    const size_t first = std::min(n.find_first_not_of('0'), n.size());
    const std::string_view digits = std::string_view(n).substr(first);
    if (digits.empty()) return "--jobs needs a number from 1";
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max()) break;
    }
    jobs.count = static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
    jobs.typed = n;
    return {};
}

int CappedJobs(const std::string& command, const JobsOption& jobs, const std::string& doing) {
    const auto most = static_cast<int>(kJobsPerProcessor * processors());
    if (jobs.count <= most) return jobs.count;
    std::cerr << "tessel19-cli " << command << ": --jobs " << (jobs.typed.empty() ? std::to_string(jobs.count) : jobs.typed)
              << " is more than " << kJobsPerProcessor << " per processor; " << doing << " " << most << " at once\n";
    return most;
}

}  // namespace tessel::cli
