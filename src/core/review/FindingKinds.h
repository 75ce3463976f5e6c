// Every kind of finding the review gives, in one table: its identifier (the
// stable name the CLI prints and `fix --only` takes), the stage at which
// fix-all applies its fix, and where the help explains it.
#pragma once

#include <span>
#include <string_view>

namespace tessel {

struct FindingKind {
    std::string_view id;
    // Fix-all applies the fixes of the earliest stage that offers any first,
    // then reviews again: a fix waits for the fixes whose results it reads.
    int fixStage = 0;
    // The help page (under the help folder's basic_info) and its section
    // ("" for the top of the page).
    std::string_view helpPage;
    std::string_view helpSection;
};

// The table, in the order of the review's rules.
std::span<const FindingKind> FindingKinds();

// The kind of a finding's identifier; null for one the table does not know.
const FindingKind* FindFindingKind(std::string_view id);

}  // namespace tessel
