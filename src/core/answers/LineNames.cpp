// The names of the lines in the form's words, and the places the command line
// accepts.
#include "answers/LineNames.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "answers/Answers.h"
#include "answers/PageCatalogue.h"

namespace tessel {

namespace {

namespace P1 = lines::Page1;
namespace P3 = lines::Page3;
namespace P4 = lines::Page4;
namespace P5 = lines::Page5;
namespace cont = lines::Continuation;

const char* const kPage1Part2[21] = {
    "",
    "taxable gifts (from Schedule A, Part 4, line 11)",
    "taxable gifts of prior periods (from Schedule B, line 3)",
    "total taxable gifts",
    "tax computed on the amount on line 3",
    "tax computed on the amount on line 2",
    "balance (line 4 minus line 5)",
    "applicable credit amount",
    "applicable credit allowable for all prior periods (from Schedule B, line 1, column C)",
    "balance (line 7 minus line 8, not less than zero)",
    "part of the specific exemption allowed for gifts after September 8, 1976, and before 1977",
    "balance (line 9 minus line 10, not less than zero)",
    "applicable credit (the smaller of line 6 or line 11)",
    "credit for foreign gift taxes",
    "total credits",
    "balance (line 6 minus line 14, not less than zero)",
    "generation-skipping transfer taxes (from Schedule D, Part 3, column H, total)",
    "total tax",
    "gift and GST taxes prepaid with extension of time to file",
    "balance due",
    "amount to be refunded",
};

const char* const kPart4[12] = {
    "",
    "total value of gifts of donor",
    "total annual exclusions for gifts listed on line 1",
    "total included amount of gifts",
    "gifts of interests to spouse for which a marital deduction will be claimed",
    "exclusions attributable to gifts on line 4",
    "marital deduction",
    "charitable deduction",
    "total deductions",
    "line 3 minus line 8",
    "generation-skipping transfer taxes payable with this return",
    "taxable gifts",
};

const char* const kScheduleC[6] = {
    "",
    "donor's basic exclusion amount",
    "total from column E, Parts 1 and 2",
    "Restored Exclusion Amount",
    "lines 1, 2 and 3 added",
    "applicable credit on the amount in line 4",
};

const char* const kGstPart2[9] = {
    "",
    "maximum allowable exemption",
    "total exemption used for periods before filing this return",
    "exemption available for this return",
    "exemption claimed on this return (Part 3, column C total)",
    "automatic allocation of exemption to transfers on Schedule A, Part 3",
    "exemption allocated to transfers not shown on line 4 or 5",
    "lines 4, 5 and 6 added",
    "exemption available for future transfers",
};

const char* const kWorksheetColumn[14] = {
    "A: period",
    "B: taxable gifts for the period",
    "C: taxable gifts for prior periods",
    "D: cumulative taxable gifts",
    "E: tax on gifts for prior periods",
    "F: tax on cumulative gifts",
    "G: tax on gifts for the period",
    "H: DSUE and restored exclusion",
    "I: basic exclusion amount for the year of gift",
    "J: applicable exclusion amount",
    "K: applicable credit amount",
    "L: applicable credit used in prior periods",
    "M: credit available in the period",
    "N: credit allowable",
};

std::string person(bool spouse) {
    return spouse ? " (spouse\xE2\x80\x99s gifts)" : "";
}

std::string giftColumn(int offset, const lines::GiftList& list) {
    if (offset == 0) return "column A: item number";
    if (offset == list.b) return "column B: donee and description";
    if (offset == list.c) return "column C: election";
    if (offset == list.d) return "column D: donor\xE2\x80\x99s adjusted basis";
    if (offset == list.e) return "column E: date of gift";
    if (offset == list.f) return "column F: value at date of gift";
    if (offset == list.g) return "column G: one-half of column F for a split gift";
    if (offset == list.h) return "column H: net transfer";
    return "";
}

// A line of a Schedule A gift list, or the empty text.
std::string giftLineName(const lines::GiftList& list, int part, bool spouse, int copy, int line) {
    std::string where = "Schedule A, Part " + std::to_string(part);
    if (list.page != lines::Page2::kPage)
        where += " continuation" + person(spouse) + ", page " + std::to_string(copy + 1);
    else
        where += person(spouse);
    if (line >= list.firstMark && line < list.firstMark + list.items)
        return where + ", item " + std::to_string(line - list.firstMark + 1) + ", split gift mark";
    if (line < list.firstA || line >= list.a(list.items)) return "";
    const int item = (line - list.firstA) / list.stride;
    const std::string column = giftColumn((line - list.firstA) % list.stride, list);
    if (column.empty()) return "";
    return where + ", item " + std::to_string(item + 1) + ", " + column;
}

std::string rowColumn(const lines::ListLayout& list, int line, const char* const* columns, int count,
                      const std::string& where) {
    if (line < list.firstA || line >= list.a(list.items)) return "";
    const int offset = (line - list.firstA) % list.stride;
    if (offset >= count || columns[offset] == nullptr) return "";
    return where + ", row " + std::to_string((line - list.firstA) / list.stride + 1) + ", column " +
           columns[offset];
}

const char* const kPart1Columns[4] = {"A: item number", "B: value", "C: nontaxable portion",
                                      "D: net transfer"};
const char* const kPart1ContColumns[5] = {"A: item number", nullptr, "B: value", "C: nontaxable portion",
                                          "D: net transfer"};
const char* const kPart3Columns[7] = {"A: item number",       "B: net transfer", "C: GST exemption allocated",
                                      "D: column C divided by column B", "E: inclusion ratio",
                                      "G: applicable rate",  "H: generation-skipping transfer tax"};
const char* const kScheduleBColumns[5] = {"A: period", "B: Internal Revenue office",
                                          "C: credit allowable for the period",
                                          "D: specific exemption for prior periods",
                                          "E: taxable gifts for the period"};

// Page 1's entries in the form's words.
struct Page1Entry {
    lines::At at;
    const char* name;
};
constexpr Page1Entry kPage1Entries[] = {
    {P1::DonorFirstName, "Part 1, line 1: donor\xE2\x80\x99s first name and middle initial"},
    {P1::DonorLastName, "Part 1, line 2: donor\xE2\x80\x99s last name"},
    {P1::DonorSsn, "Part 1, line 3: donor\xE2\x80\x99s social security number"},
    {P1::DonorAddress, "Part 1, line 4: address"},
    {P1::LegalResidence, "Part 1, line 5: legal residence (domicile)"},
    {P1::CityStateZip, "Part 1, line 6: city or town, state or province, country, and ZIP or foreign postal code"},
    {P1::Citizenship, "Part 1, line 7: citizenship"},
    {P1::DonorDiedBox, "Part 1, line 8: the donor died during the year"},
    {P1::DateOfDeath, "Part 1, line 8: date of death"},
    {P1::ExtensionBox, "Part 1, line 9: extension of time to file"},
    {P1::TotalDonees, "Part 1, line 10: total number of donees"},
    {P1::Line11aYes, "Part 1, line 11a: Yes"},
    {P1::Line11aNo, "Part 1, line 11a: No"},
    {P1::Line11bYes, "Part 1, line 11b: Yes"},
    {P1::Line11bNo, "Part 1, line 11b: No"},
    {P1::Line12ConsentYes, "Part 1, line 12: Yes"},
    {P1::Line12ConsentNo, "Part 1, line 12: No"},
    {P1::SpouseName, "Part 1, line 13: name of consenting spouse"},
    {P1::SpouseSsn, "Part 1, line 14: consenting spouse\xE2\x80\x99s social security number"},
    {P1::Line15Yes, "Part 1, line 15: Yes"},
    {P1::Line15No, "Part 1, line 15: No"},
    {P1::Line16Married, "Part 1, line 16: married"},
    {P1::Line16Divorced, "Part 1, line 16: divorced"},
    {P1::Line16Widowed, "Part 1, line 16: widowed or deceased"},
    {P1::Line16Date, "Part 1, line 16: date"},
    {P1::Line17Yes, "Part 1, line 17: Yes"},
    {P1::Line17No, "Part 1, line 17: No"},
    {P1::Line18ConsentDate, "Part 1, line 18: consenting spouse\xE2\x80\x99s date of signature"},
    {P1::Line19Yes, "Part 1, line 19: Yes"},
    {P1::Line19No, "Part 1, line 19: No"},
    {P1::SignatureDate, "signature of donor: date"},
    {P1::PreparerName, "paid preparer: name"},
    {P1::PreparerDate, "paid preparer: date"},
    {P1::SelfEmployedBox, "paid preparer: self-employed"},
    {P1::Ptin, "paid preparer: PTIN"},
    {P1::FirmName, "paid preparer: firm\xE2\x80\x99s name"},
    {P1::FirmEin, "paid preparer: firm\xE2\x80\x99s EIN"},
    {P1::FirmAddress, "paid preparer: firm\xE2\x80\x99s address"},
    {P1::FirmPhone, "paid preparer: phone number"},
    {P1::DiscussYes, "signature of donor: may the IRS discuss this return with the preparer, Yes"},
    {P1::DiscussNo, "signature of donor: may the IRS discuss this return with the preparer, No"},
};

// The Late Return page's facts, kept in their copy of page 19.
std::string lateReturnName(int line) {
    namespace LR = lines::LateReturn;
    switch (line) {
        case LR::FilingDate:
            return "Late return, date filed";
        case LR::PaymentDate:
            return "Late return, date paid";
        case LR::Extension:
            return "Late return, extension of time to file";
        default:
            break;
    }
    if (line >= LR::kFirstRate && line < LR::kFirstRate + LR::kRates)
        return "Late return, underpayment rate of quarter " + std::to_string(line - LR::kFirstRate + 1) +
               " after the last one the program knows";
    return "Late return";
}

// The donor's name and SSN at the head of a continuation page: "…, donor's
// name"; the empty text for other lines.
std::string donorLineName(int line, int nameLine, const std::string& where) {
    if (line == nameLine) return where + ", donor\xE2\x80\x99s name";
    if (line == nameLine + 1) return where + ", donor\xE2\x80\x99s social security number";
    return "";
}

// A row of Schedule C: Part 1 has the last deceased spouse's, Part 2 the
// other predeceased spouses' rows, numbered from 1 in each Part.
std::string dsueLineName(int line) {
    const lines::DsueList& dsue = lines::ScheduleCRows;
    if (line < dsue.firstA || line >= dsue.a(dsue.items)) return "";
    const int r = (line - dsue.firstA) / dsue.stride;
    const std::string where =
        "Schedule C, " + (r == 0 ? std::string("Part 1, row 1") : "Part 2, row " + std::to_string(r)) + ", column ";
    switch ((line - dsue.firstA) % dsue.stride) {
        case lines::DsueList::name:
            return where + "A: name of deceased spouse";
        case lines::DsueList::dateOfDeath:
            return where + "B: date of death";
        case lines::DsueList::yes:
            return where + "C: portability election made, Yes";
        case lines::DsueList::no:
            return where + "C: portability election made, No";
        case lines::DsueList::d:
            return where + "D: DSUE amount received from the spouse";
        case lines::DsueList::e:
            return where + "E: DSUE amount applied";
        case lines::DsueList::f:
            return where + "F: dates of the gifts";
        default:
            return "";
    }
}

std::string knownName(const LineAddress& at) {
    const int page = at.page, copy = at.copy, line = at.line;
    switch (page) {
        case P1::kPage:
            if (line >= P1::Part2Line(1).line && line <= P1::Part2Line(20).line) {
                const int n = line - P1::Part2Line(1).line + 1;
                return "Form 709 page 1, Part 2, line " + std::to_string(n) + ": " + kPage1Part2[n];
            }
            for (const Page1Entry& e : kPage1Entries)
                if (e.at.line == line) return std::string("Form 709 page 1, ") + e.name;
            return "";
        case lines::Page2::kPage:
            if (line == lines::Page2::QuestionAYes.line) return "Schedule A, line A: valuation discount, Yes";
            if (line == lines::Page2::QuestionANo.line) return "Schedule A, line A: valuation discount, No";
            if (line == lines::Page2::Section529Box.line)
                return "Schedule A, line B: election under section 529(c)(2)(B)";
            for (int part = 1; part <= 3; ++part) {
                if (line == lines::Page2::PartTotal[part].line)
                    return "Schedule A, Part " + std::to_string(part) + ", column H, total";
                for (const bool spouse : {false, true}) {
                    std::string n = giftLineName(lines::Page2Gifts(part, spouse), part, spouse, copy, line);
                    if (!n.empty()) return n;
                }
            }
            return "";
        case P3::kPage:
            if (line >= P3::Part4Line1.line && line <= P3::Part4Line11.line && line != P3::Part4Line4Items.line &&
                line != P3::Part4Line7Items.line) {
                int n = 0;
                for (int k = 1; k <= 11; ++k) {
                    static constexpr lines::At kLines[12] = {
                        {},           P3::Part4Line1, P3::Part4Line2, P3::Part4Line3, P3::Part4Line4, P3::Part4Line5,
                        P3::Part4Line6, P3::Part4Line7, P3::Part4Line8, P3::Part4Line9, P3::Part4Line10,
                        P3::Part4Line11};
                    if (kLines[k].line == line) n = k;
                }
                return "Schedule A, Part 4, line " + std::to_string(n) + ": " + kPart4[n];
            }
            if (line == P3::ScheduleBLine1C.line) return "Schedule B, line 1, column C: total credit of prior periods";
            if (line == P3::ScheduleBLine1D.line)
                return "Schedule B, line 1, column D: total specific exemption of prior periods";
            if (line == P3::ScheduleBLine1E.line)
                return "Schedule B, line 1, column E: total taxable gifts of prior periods";
            if (line == P3::ScheduleBLine2.line)
                return "Schedule B, line 2: the part of line 1, column D over the specific exemption limit";
            if (line == P3::ScheduleBLine3.line) return "Schedule B, line 3: total taxable gifts of prior periods";
            if (line == P3::Part4Line4Items.line)
                return "Schedule A, Part 4, line 4, item numbers: the gifts to the spouse";
            if (line == P3::Part4Line7Items.line)
                return "Schedule A, Part 4, line 7, item numbers: the gifts to charities";
            if (line == P3::Part4Line12Box.line) return "Schedule A, Part 4, line 12: election out of QTIP treatment";
            if (line == P3::Part4Line12Items.line)
                return "Schedule A, Part 4, line 12, item numbers: the annuities elected out";
            return rowColumn(lines::ScheduleBRows, line, kScheduleBColumns, 5, "Schedule B");
        case P4::kPage: {
            if (line == P4::ScheduleCTotalE.line) return "Schedule C, column E, total";
            for (int n = 1; n <= 5; ++n)
                if (line == P4::ScheduleCLine1.line + n - 1)
                    return "Schedule C, line " + std::to_string(n) + ": " + kScheduleC[n];
            if (std::string n = dsueLineName(line); !n.empty()) return n;
            for (const bool spouse : {false, true}) {
                std::string n = rowColumn(lines::ScheduleDPart1Rows(spouse), line, kPart1Columns, 4,
                                          "Schedule D, Part 1" + person(spouse));
                if (!n.empty()) return n;
            }
            return "";
        }
        case P5::kPage:
            if (line >= P5::Part2Line(1).line && line <= P5::Part2Line(8).line) {
                const int n = line - P5::Part2Line(1).line + 1;
                return "Schedule D, Part 2, line " + std::to_string(n) + ": " + kGstPart2[n];
            }
            if (line == P5::SpecialQtipBox.line) return "Schedule D, Part 2, special QTIP election";
            if (line == P5::SpecialQtipItems.line)
                return "Schedule D, Part 2, special QTIP election, item numbers: the gifts elected";
            if (line == P5::Part3TotalC.line) return "Schedule D, Part 3, column C, total: exemption claimed";
            if (line == P5::Part3TotalH.line)
                return "Schedule D, Part 3, column H, total: generation-skipping transfer tax";
            for (const bool spouse : {false, true}) {
                std::string n = rowColumn(lines::ScheduleDPart3Rows(spouse), line, kPart3Columns, 7,
                                          "Schedule D, Part 3" + person(spouse));
                if (!n.empty()) return n;
            }
            return "";
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11: {
            const int part = (page - 4) / 2;
            const bool spouse = page % 2 == 1;
            const std::string where = "Schedule A, Part " + std::to_string(part) + " continuation" + person(spouse) +
                                      ", page " + std::to_string(copy + 1);
            if (line == cont::PageNumber) return where + ", page number";
            if (line == cont::PageCount) return where + ", number of pages";
            if (line == cont::ScheduleATotal(part)) return where + ", column H, total";
            if (std::string n = donorLineName(line, cont::ScheduleADonorName(part), where); !n.empty()) return n;
            return giftLineName(lines::ContinuationGifts(part, spouse), part, spouse, copy, line);
        }
        case cont::kScheduleBPage: {
            const std::string where = "Schedule B continuation, page " + std::to_string(copy + 1);
            if (line == cont::ScheduleBTotalC) return where + ", column C, total";
            if (line == cont::ScheduleBTotalD) return where + ", column D, total";
            if (line == cont::ScheduleBTotalE) return where + ", column E, total";
            if (std::string n = donorLineName(line, cont::ScheduleBDonorName, where); !n.empty()) return n;
            return rowColumn(lines::ScheduleBContinuationRows, line, kScheduleBColumns, 5, where);
        }
        case 13:
        case 14: {
            const bool spouse = page == 14;
            if (std::string n = donorLineName(line, cont::ScheduleDPart1DonorName,
                                              "Schedule D, Part 1 continuation" + person(spouse));
                !n.empty())
                return n;
            return rowColumn(lines::ScheduleDPart1ContinuationRows(spouse), line, kPart1ContColumns, 5,
                             "Schedule D, Part 1 continuation" + person(spouse));
        }
        case 15:
        case 16: {
            const bool spouse = page == 16;
            const std::string where = "Schedule D, Part 3 continuation" + person(spouse);
            if (line == cont::ScheduleDPart3TotalC) return where + ", column C, total";
            if (line == cont::ScheduleDPart3TotalH) return where + ", column H, total";
            if (std::string n = donorLineName(line, cont::ScheduleDPart3DonorName, where); !n.empty()) return n;
            return rowColumn(lines::ScheduleDPart3ContinuationRows(spouse), line, kPart3Columns, 7, where);
        }
        case lines::Page19::kPage: {
            namespace ws = lines::Worksheet;
            if (copy == lines::LateReturn::kCopy) return lateReturnName(line);
            if (line == lines::Page19::DonorName.line) return "Prior Gifts Worksheet, donor\xE2\x80\x99s name";
            if (line == lines::Page19::TotalN.line)
                return "Prior Gifts Worksheet, column N, total: credit used in prior periods";
            int k = 0, col = 0;
            const int firstL = ws::Line(ws::L, ws::kOpening);
            if (line >= firstL && line < firstL + 3 * (ws::kRows + 1)) {
                col = ws::L + (line - firstL) / (ws::kRows + 1);
                k = (line - firstL) % (ws::kRows + 1) + ws::kOpening;
            } else {
                const int fromA = line - ws::Line(ws::A, 0);
                k = fromA >= 0 ? fromA / 12 : -((-fromA + 11) / 12);
                col = fromA - 12 * k;
                if (k < ws::kOpening || k >= ws::kRows || col > ws::K) return "";
            }
            if (ws::Line(static_cast<ws::Column>(col), k) != line) return "";
            return "Prior Gifts Worksheet, " +
                   (k == ws::kOpening ? std::string("row for gifts before 1977") : "row " + std::to_string(k + 1)) +
                   ", column " + kWorksheetColumn[col];
        }
        default:
            return "";
    }
}

bool readInt(std::string_view text, int& value) {
    if (text.empty() || text.size() > 6) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The form's names: WORDS:N for the numbered lines of a part, WORDS:total for a total.
bool formName(const std::string& words, const std::string& rest, LineAddress& at) {
    int n = 0;
    const bool number = readInt(rest, n);
    at.copy = 0;
    if (words == "page1" && number && n >= 1 && n <= 20) {
        at = {P1::kPage, 0, P1::Part2Line(n).line};
        return true;
    }
    if (words == "page1" && rest == "donees") {
        at = {P1::kPage, 0, P1::TotalDonees.line};
        return true;
    }
    if (words == "parta4" && number && n >= 1 && n <= 11) {
        static constexpr int kLines[12] = {0,
                                           P3::Part4Line1.line,
                                           P3::Part4Line2.line,
                                           P3::Part4Line3.line,
                                           P3::Part4Line4.line,
                                           P3::Part4Line5.line,
                                           P3::Part4Line6.line,
                                           P3::Part4Line7.line,
                                           P3::Part4Line8.line,
                                           P3::Part4Line9.line,
                                           P3::Part4Line10.line,
                                           P3::Part4Line11.line};
        at = {P3::kPage, 0, kLines[n]};
        return true;
    }
    if ((words == "parta1" || words == "parta2" || words == "parta3") && rest == "total") {
        at = {lines::Page2::kPage, 0, lines::Page2::PartTotal[words.back() - '0'].line};
        return true;
    }
    if (words == "schedb") {
        if (rest == "1c" || rest == "1d" || rest == "1e") {
            at = {P3::kPage, 0, P3::ScheduleBLine1C.line + (rest[1] - 'c')};
            return true;
        }
        if (rest == "2" || rest == "3") {
            at = {P3::kPage, 0, rest == "2" ? P3::ScheduleBLine2.line : P3::ScheduleBLine3.line};
            return true;
        }
    }
    if (words == "schedc" && number && n >= 1 && n <= 5) {
        at = {P4::kPage, 0, P4::ScheduleCLine1.line + n - 1};
        return true;
    }
    if (words == "partd2" && number && n >= 1 && n <= 8) {
        at = {P5::kPage, 0, P5::Part2Line(n).line};
        return true;
    }
    if (words == "partd" && (rest == "total" || rest == "totalc")) {
        at = {P5::kPage, 0, rest == "total" ? P5::Part3TotalH.line : P5::Part3TotalC.line};
        return true;
    }
    if (words == "worksheet" && rest == "total") {
        at = {lines::Page19::kPage, 0, lines::Page19::TotalN.line};
        return true;
    }
    return false;
}

}  // namespace

std::string PlaceName(int page, int copy) {
    const PageEntry& e = PageEntryOf(page);
    std::string place = e.place;
    if (e.owner == PageOwner::Spouse) place += " (spouse\xE2\x80\x99s gifts)";
    if (e.screenCopies > 1) place += ", page " + std::to_string(copy + 1);
    return place;
}

std::string GroupedAmount(std::string_view text) {
    size_t digits = text.size();
    const size_t point = text.find('.');
    if (point != std::string_view::npos) digits = point;
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (digits <= first) return std::string(text);
    for (size_t i = 0; i < text.size(); ++i)
        if (i >= first && i != point && (text[i] < '0' || text[i] > '9')) return std::string(text);
    std::string out(text.substr(0, first));
    for (size_t i = first; i < digits; ++i) {
        if (i > first && (digits - i) % 3 == 0) out.push_back(',');
        out.push_back(text[i]);
    }
    return out.append(text.substr(digits));
}

std::string ShownText(const LineAddress& at, std::string_view text) {
    static constexpr lines::At kBareAmounts[] = {P1::Part2Line4, P1::Part2Line5, P1::Part2Line12,
                                                 P4::ScheduleCLine5};
    for (const lines::At bare : kBareAmounts)
        if (at.copy == 0 && bare == lines::At{at.page, at.line}) return GroupedAmount(text);
    return std::string(text);
}

std::string AddressText(const LineAddress& at) {
    std::string out = "P" + std::to_string(at.page);
    if (at.copy != 0) out += "[" + std::to_string(at.copy) + "]";
    return out + ":" + std::to_string(at.line);
}

std::string LineName(const LineAddress& at) {
    // Copies 1 to 23 of page 19 keep the donee worksheet's facts (copy 24,
    // the late return, is named with the form's lines).
    if (at.page == lines::Page19::kPage && at.copy >= 1 && at.copy <= 23)
        return "Donee worksheet, line " + std::to_string((at.copy - 1) * 401 + at.line);
    std::string name = knownName(at);
    if (!name.empty()) return name;
    if (at.page < 0 || at.page >= kPageCount) return {};
    return PlaceName(at.page, at.copy);
}

std::string LinePlace(const LineAddress& at) {
    std::string name = LineName(at);
    const size_t words = name.find(": ");
    if (words != std::string::npos) name.resize(words);
    return name;
}
std::string_view LineNameOf(const LineAddress& at) {
    if (!TAnswer::ValidAddress(at.page, at.copy, at.line)) return {};
    static std::mutex guard;
    // Elements of an unordered map stay where they are when it grows.
    static std::unordered_map<int, std::string> names;
    const int key = (at.page * kMaxCopies + at.copy) * 512 + at.line;
    const std::lock_guard lock(guard);
    auto it = names.find(key);
    if (it == names.end()) it = names.emplace(key, LineName(at)).first;
    return it->second;
}

bool ParseLineName(std::string_view text, LineAddress& at) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    std::string head = lower(text.substr(0, colon));
    // The address notation's P is optional: earlier versions printed 1:27.
    if (head.size() > 1 && head[0] == 'p' && head[1] >= '0' && head[1] <= '9') head.erase(0, 1);
    const std::string rest = lower(text.substr(colon + 1));
    if (formName(head, rest, at)) return true;
    int page = 0, copy = 0, line = 0;
    const size_t bracket = head.find('[');
    if (bracket == std::string::npos) {
        if (!readInt(head, page)) return false;
    } else {
        if (head.back() != ']' || !readInt(std::string_view(head).substr(0, bracket), page) ||
            !readInt(std::string_view(head).substr(bracket + 1, head.size() - bracket - 2), copy))
            return false;
    }
    if (!readInt(rest, line)) return false;
    if (!TAnswer::ValidAddress(page, copy, line)) return false;
    at = {page, copy, line};
    return true;
}

const std::vector<LineNameHelp>& LineArgumentNames() {
    static const std::vector<LineNameHelp> names = {
        {"P<page>:<line>, P<page>[<copy>]:<line>",
         "a line by its address, as check and summary print it (P1:27, P3:78, P8[2]:12)"},
        {"page1:N", "Form 709 page 1, Part 2 (Tax Computation), line N (1 to 20)"},
        {"page1:donees", "Form 709 page 1, Part 1, line 10 (number of donees)"},
        {"parta1:total, parta2:total, parta3:total", "Schedule A, total of column H of Part 1, 2 or 3"},
        {"parta4:N", "Schedule A, Part 4, line N (1 to 11)"},
        {"schedb:1c, schedb:1d, schedb:1e, schedb:2, schedb:3", "Schedule B, line 1 (columns C, D, E), 2 or 3"},
        {"schedc:N", "Schedule C, line N (1 to 5)"},
        {"partd2:N", "Schedule D, Part 2, line N (1 to 8)"},
        {"partd:total, partd:totalc", "Schedule D, Part 3, total of column H or of column C"},
        {"worksheet:total", "Prior Gifts Worksheet, total of column N"},
    };
    return names;
}

}  // namespace tessel
