// The figures of a return at a glance: the tax computation of page 1 and the
// totals of the schedules, as `summary` prints them and the Returns view and
// `list` show them for a folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "answers/Answers.h"
#include "answers/Lines.h"

namespace tessel {

struct SummaryLine {
    std::string label;    // line number or short name
    std::string caption;  // the form's caption
    lines::At at;         // the answer shown
};

struct SummarySection {
    std::string title;
    std::vector<SummaryLine> lines;
};

// Form 709, Part 2, lines 1 to 20.
const SummarySection& TaxComputationSection();
// Schedules A to D, their totals.
const std::vector<SummarySection>& ScheduleTotalSections();

// The text of a line of copy 0.
std::string SummaryText(const TAnswer& store, lines::At at);


// A line's amount as a summary shows it: some computed lines hold bare
// digits ("2912200") where the others hold "2,912,200"; both show grouped
// (GroupedAmount), and a text that is no plain number as it stands.
std::string SummaryAmount(const TAnswer& store, lines::At at);

// Lines 1 and 2 of page 1 joined by a blank.
std::string SummaryDonorName(const TAnswer& store);

}  // namespace tessel
