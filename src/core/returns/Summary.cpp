/*
 * Builds the fixed lists of form lines that a return summary shows and turns their answer
 * locations into display text. Each SummaryLine pairs a short label and the form's caption with
 * the answer location it reads. The two section tables are function-local statics, built once on
 * the first call and handed out by reference, so every caller shares one copy that lives for the
 * rest of the program. SummaryText reads one answer, and SummaryAmount and SummaryDonorName are
 * built on it, so all three read the same answers the tables point at.
 */
#include "returns/Summary.h"

#include "answers/LineNames.h"
#include "answers/Misc.h"
#include "calc/Calc.h"
#include "calc/TaxYear.h"

namespace tessel {

// Always reads copy 0, so a line that exists in several copies shows only its first. The section
// tables carry only a page and a line, never a copy.
std::string SummaryText(const TAnswer& store, lines::At at) {
    return store.Text(at.page, 0, at.line);
}

const SummarySection& TaxComputationSection() {
    using lines::Page1::Part2Line;
    static const SummarySection section{
        "Form 709, Part 2 - Tax Computation",
        {
            {"1", "Enter the amount from Schedule A, Part 4, line 11", Part2Line(1)},
            {"2", "Enter the amount from Schedule B, line 3", Part2Line(2)},
            {"3", "Total taxable gifts. Add lines 1 and 2", Part2Line(3)},
            {"4", "Tax computed on amount on line 3 (see Table for Computing Gift Tax in instructions)",
             Part2Line(4)},
            {"5", "Tax computed on amount on line 2 (see Table for Computing Gift Tax in instructions)",
             Part2Line(5)},
            {"6", "Balance. Subtract line 5 from line 4", Part2Line(6)},
            {"7",
             "Applicable credit amount. If donor has DSUE amount from predeceased spouse(s) or Restored "
             "Exclusion Amount, enter amount from Schedule C, line 5; otherwise, see instructions",
             Part2Line(7)},
            {"8",
             "Enter the applicable credit against tax allowable for all prior periods (from Sch. B, line 1, "
             "col. C)",
             Part2Line(8)},
            {"9", "Balance. Subtract line 8 from line 7. Do not enter less than zero", Part2Line(9)},
            {"10",
             "Enter " + PercentText(taxyear::kSpecificExemptionShare) + " (" +
                 DecimalShareText(taxyear::kSpecificExemptionShare) +
                 ") of the amount allowed as a specific exemption for gifts made after September 8, 1976, "
                 "and "
                 "before January 1, 1977 (see instructions)",
             Part2Line(10)},
            {"11", "Balance. Subtract line 10 from line 9. Do not enter less than zero", Part2Line(11)},
            {"12", "Applicable credit. Enter the smaller of line 6 or line 11", Part2Line(12)},
            {"13", "Credit for foreign gift taxes (see instructions)", Part2Line(13)},
            {"14", "Total credits. Add lines 12 and 13", Part2Line(14)},
            {"15", "Balance. Subtract line 14 from line 6. Do not enter less than zero", Part2Line(15)},
            {"16", "Generation-skipping transfer taxes (from Schedule D, Part 3, col. H, Total)",
             Part2Line(16)},
            {"17", "Total tax. Add lines 15 and 16", Part2Line(17)},
            {"18", "Gift and generation-skipping transfer taxes prepaid with extension of time to file",
             Part2Line(18)},
            {"19", "If line 18 is less than line 17, enter balance due (see instructions)", Part2Line(19)},
            {"20", "If line 18 is greater than line 17, enter amount to be refunded", Part2Line(20)},
        }};
    return section;
}

// The four schedules are in form order, A to D, and each entry takes its location from the lines
// tables. Most Schedule B entries read page 3, but its worksheet total reads page 19.
const std::vector<SummarySection>& ScheduleTotalSections() {
    using namespace lines;
    static const std::vector<SummarySection> sections{
        {"Schedule A",
         {
             {"Part 1", "Total of Part 1 (column H)", Page2::PartTotal[1]},
             {"Part 2", "Total of Part 2 (column H)", Page2::PartTotal[2]},
             {"Part 3", "Total of Part 3 (column H)", Page2::PartTotal[3]},
             {"Part 4, 1", "Total value of gifts of donor", Page3::Part4Line1},
             {"Part 4, 2", "Total annual exclusions", Page3::Part4Line2},
             {"Part 4, 3", "Total included amount of gifts", Page3::Part4Line3},
             {"Part 4, 8", "Total deductions", Page3::Part4Line8},
             {"Part 4, 10", "Generation-skipping transfer taxes payable", Page3::Part4Line10},
             {"Part 4, 11", "Taxable gifts", Page3::Part4Line11},
         }},
        {"Schedule B",
         {
             {"1, col. C", "Applicable credit for prior periods", Page3::ScheduleBLine1C},
             {"1, col. D", "Specific exemption for prior periods", Page3::ScheduleBLine1D},
             {"1, col. E", "Taxable gifts for prior periods", Page3::ScheduleBLine1E},
             {"2", "Specific exemption over " + DollarText(taxyear::kSpecificExemptionThreshold),
              Page3::ScheduleBLine2},
             {"3", "Total taxable gifts for prior periods", Page3::ScheduleBLine3},
             {"Worksheet", "Credit allowable for all prior periods (worksheet)", Page19::TotalN},
         }},
        {"Schedule C",
         {
             {"1", "Donor's basic exclusion amount", Page4::ScheduleCLine1},
             {"2", "Total from column E, Parts 1 and 2", Page4::ScheduleCLine2},
             {"3", "Restored Exclusion Amount", Page4::ScheduleCLine3},
             {"4", "Add lines 1, 2, and 3", Page4::ScheduleCLine4},
             {"5", "Applicable credit on amount in line 4", Page4::ScheduleCLine5},
         }},
        {"Schedule D",
         {
             {"Part 2, 1", "Maximum allowable exemption", Page5::Part2Line1},
             {"Part 2, 3", "Exemption available for this return", Page5::Part2Line3},
             {"Part 2, 4", "Exemption claimed on this return", Page5::Part2Line4},
             {"Part 2, 7", "Add lines 4, 5, and 6", Page5::Part2Line7},
             {"Part 2, 8", "Exemption available for future transfers", Page5::Part2Line8},
             {"Part 3", "Total exemption claimed (column C)", Page5::Part3TotalC},
             {"Part 3", "Total generation-skipping transfer tax (column H)", Page5::Part3TotalH},
         }},
    };
    return sections;
}

// Reads through SummaryText, so the amount also comes from copy 0. Grouping, and leaving a
// non-numeric text as it stands, are left to GroupedAmount.
std::string SummaryAmount(const TAnswer& store, lines::At at) {
    return GroupedAmount(SummaryText(store, at));
}

// Joins first and last name with one blank even when either part is empty. When both are empty the
// result is a single space, not an empty string.
std::string SummaryDonorName(const TAnswer& store) {
    return SummaryText(store, lines::Page1::DonorFirstName) + " " +
           SummaryText(store, lines::Page1::DonorLastName);
}

}  // namespace tessel
