// The return review: what is wrong or missing in a return before it is
// filed. The computation prints whatever it has; the review tells the
// preparer where the paper will be wrong, incomplete or doubtful.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "answers/PageCatalogue.h"
#include "print/PrtSend.h"

namespace tessel {

enum class Severity {
    Error,    // the return is wrong or incomplete as filed
    Warning,  // likely wrong: check it
    Note,     // information
};

// "error", "warning", "note".
const char* SeverityName(Severity severity);

struct Finding {
    Severity severity = Severity::Error;
    std::string id;    // stable identifier, e.g. "split-without-consent"
    std::string text;  // what is wrong and what to do, for the preparer
    int page = 1;      // the answer the finding points at
    int copy = 0;
    int line = 0;
};

struct ReviewOptions {
    // The printed pages' fields (ReadPrintedFields). With them the review also
    // fits every printed text to its box and checks that printed amounts fit
    // their columns; without them those checks are left out.
    const PrintedFields* printed = nullptr;
};

// Reviews a settled return (SettleReturn has run on it) and returns the
// findings in the order of page, copy and line. Reads the store only; reports
// nothing through ReportError (entries that do not parse are findings).
std::vector<Finding> ReviewReturn(const TAnswer& store, const ReviewOptions& options = {});

// How many of the findings are errors.
int CountErrors(const std::vector<Finding>& findings);

}  // namespace tessel
