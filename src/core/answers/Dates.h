// Dates as a preparer types them, and the lines of the return that hold a
// date. The print engine writes a date out in words only when it reads as
// month/day/year with a four-digit year, and the review orders gifts by their
// dates; "1-15-19", "2019-01-15" or "Jan 15, 2019" are turned into that form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/Lines.h"

namespace tessel {

// The date a text names, written as month/day/year ("1/15/2019"), for the
// forms m/d/yy, m-d-yy, m.d.yy (and with four-digit years), yyyy-mm-dd,
// yyyy/mm/dd and a month's name or abbreviation with the day and year
// ("Jan 15, 2019", "January 15 2019", "15 Jan 2019"). A two-digit year is
// 20yy up to 30 and 19yy above. Nothing when the text is no real day of the
// calendar (2/30/2019), has no year, or is anything else.
std::optional<std::string> ShortDateText(std::string_view typed);

// The date a text names as yyyymmdd (20190115), for putting gifts in date
// order; 0 when it names none.
int DateKey(std::string_view typed);

// "Various" (in any letter case, blanks around): the dates of several gifts,
// which the form takes in place of one date. It is no date, yet nothing wrong.
bool SaysVarious(std::string_view text);

// The lines that hold a date (in every copy of their page): page 1's dates
// of death, marriage or divorce, consent and signatures, column E of every
// Schedule A list, and the dates of death of Schedule C; in page order.
const std::vector<lines::At>& DateLines();
bool IsDateLine(int page, int line);

}  // namespace tessel
