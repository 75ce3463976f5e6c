// The random returns of tests/fixtures/explain/random-returns.txt (made by
// tools/calcmodel/explainreturns.py): entries, junk and overrides of every
// kind, for tests and benchmarks that want many different returns.
#pragma once

#include <string>
#include <vector>

#include "answers/Answers.h"

namespace tessel::test {

struct RandomReturn {
    int seed = 0;
    struct Entry {
        int page, copy, line;
        bool ov;
        std::string text;
    };
    std::vector<Entry> entries;

    // Writes the entries (texts and override flags) into the store.
    void fill(TAnswer& store) const;
};

std::vector<RandomReturn> ReadRandomReturns(const std::string& path);

// Writes `count` client files into `folder`: copies of the sample return,
// each with an SSN of its own (another client with the same gifts), and the
// random returns, in turn. Gives their paths.
std::vector<std::string> WriteReturnsFolder(const std::string& folder, int count,
                                            const std::string& samplePath,
                                            const std::string& randomReturnsPath);

}  // namespace tessel::test
