// The return review: what is wrong or missing in a return before it is
// filed. The computation prints whatever it has; the review tells the
// preparer where the paper will be wrong, incomplete or doubtful.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "answers/LineNames.h"
#include "answers/PageCatalogue.h"
#include "calc/Donees.h"
#include "calc/LateReturn.h"
#include "print/PrtSend.h"

namespace tessel {

enum class Severity {
    Error,    // the return is wrong or incomplete as filed
    Warning,  // likely wrong: check it
    Note,     // information
};

// "error", "warning", "note".
const char* SeverityName(Severity severity);

// A change that settles a finding: the new text of one answer, and whether
// it is set as an override of a computed line (undone by Cancel Override);
// or, with `attachment`, an attachment added to the return (page, copy and
// line then say where it will stand among the attachments); or, with
// `donee`, a fact of the donee worksheet confirmed (`value` is then the line
// the worksheet keeps for it).
struct Fix {
    int page = 1;
    int copy = 0;
    int line = 0;
    std::string value;
    bool override = false;
    std::optional<Attachment> attachment = std::nullopt;
    std::optional<DoneeConfirmation> donee = std::nullopt;

    bool operator==(const Fix&) const = default;
};

struct Finding {
    Severity severity = Severity::Error;
    std::string id;    // stable identifier, e.g. "split-without-consent"
    std::string text;  // what is wrong and what to do, for the preparer
    int page = 1;      // the answer the finding points at
    int copy = 0;
    int line = 0;
    std::optional<Fix> fix = std::nullopt;  // what settles it, where the program knows
};

struct ReviewOptions {
    // The printed pages' fields (ReadPrintedFields). With them the review also
    // fits every printed text to its box and checks that printed amounts fit
    // their columns; without them those checks are left out.
    const PrintedFields* printed = nullptr;
    // Whether the printed pages carry statements (the data folder has their
    // template): a text too long for its box then goes to a statement, which
    // the review notes; without them it prints "REDUCE TEXT", an error.
    bool statements = false;
    // Filing and payment dates that stand over the return's (the command
    // line's --filed and --paid), and the day a return without a filing date
    // is taken as filed (nothing: today).
    LateDates late;
    std::optional<Day> today;
};

// Reviews a settled return (SettleReturn has run on it) and returns the
// findings in the order of page, copy and line. Reads the store only; reports
// nothing through ReportError (entries that do not parse are findings).
std::vector<Finding> ReviewReturn(const TAnswer& store, const ReviewOptions& options = {});

// For an amount entry that the computation reads but that is not a plain
// amount ("1,2,3,4", "(5,000)", "$12,000.995"): the number the computation
// reads from it ("1234", "-5000", "12000.995"). Empty for a plain amount
// ("$12,500", "-300.50", "1250") and for a text that is no amount at all.
std::string UnplainAmountReading(std::string_view text);

// Puts the fix into the store (the text, and the override flag when the fix
// is an override; or the attachment after the others), without settling the
// return. False when the store already reads so, the address is not in the
// store, the return already holds an attachment of that kind for those
// items, or there is no room for one more.
bool ApplyFix(TAnswer& store, const Fix& fix);

// What FixReturn changed: the finding that offered the fix, and the text the
// line held before.
struct AppliedFix {
    Finding finding;
    std::string before;
};

// A fix that kept changing lines while the rounds of FixReturn did not come
// to rest: its finding's id and the lines it changed again and again.
struct RestlessFix {
    std::string id;
    std::vector<LineAddress> lines;
};

struct FixOutcome {
    // The fixes made, in the order made (none when the rounds did not settle).
    std::vector<AppliedFix> applied;
    // When the rounds did not settle: the fixes that kept changing lines.
    std::vector<RestlessFix> restless;

    bool settled() const { return restless.empty(); }
};

// How many rounds FixReturn runs before it gives up.
inline constexpr int kFixRounds = 20;

// Applies the fixes the review offers for the settled return (or those of
// the findings whose id is in `only`, when it is not empty), in rounds: each
// round applies the earliest fixes that change something, settles the return
// and reviews it again, so that a later fix is taken from the return its
// earlier ones made; the rounds end when a round would change nothing, and a
// second run then changes nothing. When two fixes of a round would write one
// line differently, or kFixRounds rounds go by without coming to rest, the
// return is put back as it was and the outcome names the fixes that kept
// changing lines.
FixOutcome FixReturn(TAnswer& store, const std::vector<std::string>& only = {},
                     const ReviewOptions& options = {});

// The review a round of fixes reads: ReviewReturn with the caller's options,
// or the window's reviewer, which knows the printed fields.
using ReturnReviewer = std::function<std::vector<Finding>(const TAnswer&)>;
// FixReturn with the findings of `review`.
FixOutcome FixReturnWith(TAnswer& store, const ReturnReviewer& review, const std::vector<std::string>& only = {});

// The restless fixes of an outcome, one line each, for the preparer:
// "exemption-over-transfer: P5:60 (Schedule D, Part 3, row 1, column C)".
std::vector<std::string> RestlessFixLines(const FixOutcome& outcome);

// How many of the findings are errors.
int CountErrors(const std::vector<Finding>& findings);

}  // namespace tessel
