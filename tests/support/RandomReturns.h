// Random returns made from a seed: amounts in the forms preparers type, junk,
// huge values, split marks, donees that differ by letter case, worksheet
// periods, and overrides on computed lines, for tests and benchmarks that
// want many different returns. A seed always makes the same return.
#pragma once

#include <string>
#include <vector>

#include "answers/Answers.h"

namespace tessel::test {

struct RandomReturn {
    unsigned seed = 0;
    struct Entry {
        int page, copy, line;
        bool ov;
        std::string text;
    };
    std::vector<Entry> entries;

    // Writes the entries (texts and override flags) into the store.
    void fill(TAnswer& store) const;
};

RandomReturn MakeRandomReturn(unsigned seed);

// A random return of the kind the calculation cross-check makes
// (tools/calcmodel/randreturn.py): every page and copy the computation reads
// is touched now and then, with amounts in all the forms preparers type,
// junk, huge values, split marks, worksheet periods, Schedule D allocations
// and overrides on guarded and unguarded lines. The same rules and choices,
// drawn from a generator of its own (not the same returns seed for seed).
RandomReturn MakeCrossCheckReturn(unsigned seed);
// That return with a few hundred more answers scattered over any line of
// pages 1 to 19 (computed ones and the attachments' pages too), many of them
// overridden, as the cross-check's scattered returns.
RandomReturn MakeScatteredReturn(unsigned seed);

// Writes `count` client files into `folder`: copies of the sample return,
// each with an SSN of its own (another client with the same gifts), and
// random returns, in turn. Gives their paths.
std::vector<std::string> WriteReturnsFolder(const std::string& folder, int count,
                                            const std::string& samplePath);

}  // namespace tessel::test
