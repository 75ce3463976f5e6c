// Form 709 page 1: general information, the tax computation, signatures.
// The lines are named in answers/Lines.h (namespace Page1).
#include "Pages.h"

namespace tessel::pagegen {

namespace {

using namespace lines::Page1;

// A line of Part 1 in line names: "Part 1, line 8: date of death".
Field part1(const std::string& num, Field f, std::string words) {
    return Placed(std::move(f), "Part 1, line " + num, std::move(words));
}

// A numbered box of Part 1: the form's caption and, for line names, its words.
Box part1Box(std::string num, std::string caption, Field f, std::string words, int width) {
    // The named field is built on its own line, before the braced list below moves num away.
    // Called inside that list, it could see num already emptied by the std::move of the first
    // element, because the list's elements are evaluated left to right.
    Field named = part1(num, std::move(f), std::move(words));
    // The Box holds the number, the form's caption, one flow that holds only the named field, and
    // a width in the same units as every other box on this page.
    return {std::move(num), std::move(caption), {F(std::move(named))}, width};
}

Line yesNo(std::string num, Flow flow, lines::At yes, lines::At no) {
    Line l;
    // Both part1 calls read num, so they must run before num is moved into the line two lines
    // down.
    l.yes = part1(num, Check(yes), "Yes");
    l.no = part1(num, Check(no), "No");
    l.num = std::move(num);
    l.flow = std::move(flow);
    l.col = Col::YesNo;
    return l;
}

Line plain(std::string num, Flow flow) {
    Line l;
    l.num = std::move(num);
    l.flow = std::move(flow);
    l.col = Col::YesNo;  // keeps the caption clear of the Yes/No columns
    return l;
}

// A line of Part 2, the tax computation: its caption on the form and, for
// line names, its words.
Line amount(int formLine, std::string caption, Field f, std::string words) {
    Line l;
    l.num = std::to_string(formLine);
    l.flow = {T(std::move(caption))};
    // Every Part 2 line uses Col::Outer, so all twenty amounts line up in one right-hand column.
    l.col = Col::Outer;
    l.amount = Placed(std::move(f), "Part 2, line " + l.num, std::move(words));
    return l;
}

}  // namespace

// Items are added in form order: the screen-only strip, the form header, Part 1, Part 2, the
// jurat, the signature and preparer boxes, then the footer.
PageDef Page1() {
    PageDef p;
    p.page = 1;
    p.screenHeight = 2350;
    p.firstFocusTag = 1061;
    p.printSize = 14;
    p.valueSize = 16;
    p.place = "Form 709 page 1";

    // The program's own strip above the form: who the return is for and the
    // name Save As proposes. Not part of the IRS page, so not printed.
    Boxes strip;
    // screenOnly marks the whole group, and each field inside is also wrapped in ScreenOnly. Both
    // values belong to the program and not to the return.
    strip.screenOnly = true;
    // The box widths of each row on this page add to 1000: 600 + 400 here, and 380 + 370 + 250 in
    // the names row. Rows that carry a label add its labelWidth to reach the same total.
    strip.boxes = {{"", "Client name (for your records)", {F(ScreenOnly(Text(ClientName)))}, 600},
                   {"", "File name proposed by Save As", {F(ScreenOnly(Text(ProposedFileName)))}, 400}};
    p.add(strip);
    p.add(Gap{10, 0});

    p.add(FormHeader{});
    p.add(Heading{"Part 1", "General Information", "", false});

    Boxes names;
    names.boxes = {
        part1Box("1", "Donor\u2019s first name and middle initial", Text(DonorFirstName),
                 "donor\u2019s first name and middle initial", 380),
        part1Box("2", "Donor\u2019s last name", Text(DonorLastName), "donor\u2019s last name", 370),
        part1Box("3", "Donor\u2019s social security number", Text(DonorSsn),
                 "donor\u2019s social security number", 250)};
    p.add(names);
    Boxes address;
    address.boxes = {
        part1Box("4", "Address (number, street, and apartment number)", Text(DonorAddress), "address", 600),
        part1Box("5", "Legal residence (domicile)", Text(LegalResidence), "legal residence (domicile)", 400)};
    p.add(address);
    Boxes city;
    city.boxes = {part1Box("6", "City or town, state or province, country, and ZIP or foreign postal code",
                           Text(CityStateZip),
                           "city or town, state or province, country, and ZIP or foreign postal code", 600),
                  part1Box("7", "Citizenship (see instructions)", Text(Citizenship), "citizenship", 400)};
    p.add(city);

    p.add(plain(
        "8", {T("If the donor died during the year, check here \u25B6"),
              F(part1("8", Check(DonorDiedBox), "the donor died during the year")),
              T("and enter date of death \u25B6"), F(part1("8", Date(DateOfDeath), "date of death"), 150)}));
    p.add(plain("9", {T("If you extended the time to file this Form 709, check here \u25B6"),
                      F(part1("9", Check(ExtensionBox), "extension of time to file"))}));
    // Unlike the text and date fields of Part 1, the donee count is a guarded number, 70 wide.
    p.add(plain("10", {T("Enter the total number of donees listed on Schedule A. Count each person only once "
                         "\u25B6"),
                       F(part1("10", GuardNumber(TotalDonees), "total number of donees"), 70)}));
    p.add(YesNoHead{});
    p.add(yesNo("11a",
                {T("Have you (the donor) previously filed a Form 709 (or 709-A) for any other year? If "
                   "\u201CNo,\u201D skip line 11b")},
                Line11aYes, Line11aNo));
    p.add(yesNo("11b", {T("Has your address changed since you last filed Form 709 (or 709-A)?")}, Line11bYes,
                Line11bNo));
    p.add(yesNo(
        "12",
        {B("Gifts by husband or wife to third parties."),
         T(" Do you consent to have the gifts (including generation-skipping transfers) made by you and "
           "by your spouse to third parties during the calendar year considered as made one-half by each "
           "of you? (see instructions) (If the answer is \u201CYes,\u201D the following information must "
           "be furnished and your spouse must sign the consent shown below. If the answer is "
           "\u201CNo,\u201D skip lines 13\u201318.)")},
        Line12ConsentYes, Line12ConsentNo));
    Boxes spouse;
    spouse.boxes = {
        part1Box("13", "Name of consenting spouse", Text(SpouseName), "name of consenting spouse", 600),
        part1Box("14", "SSN", Text(SpouseSsn), "consenting spouse\u2019s social security number", 250),
        {"", "", {}, 150, true}};
    p.add(spouse);
    p.add(yesNo("15",
                {T("Were you married to one another during the entire calendar year? (see instructions)")},
                Line15Yes, Line15No));
    p.add(plain("16", {T("If line 15 is \u201CNo,\u201D check whether"),
                       F(part1("16", Check(Line16Married, "married"), "married")),
                       F(part1("16", Check(Line16Divorced, "divorced"), "divorced")), T("or"),
                       F(part1("16", Check(Line16Widowed, "widowed/deceased"), "widowed or deceased")),
                       T(", and give date (see instructions) \u25B6"),
                       F(part1("16", Date(Line16Date), "date"), 150)}));
    p.add(yesNo(
        "17",
        {T("Will a gift tax return for this year be filed by your spouse? (If \u201CYes,\u201D mail both "
           "returns in the same envelope.)")},
        Line17Yes, Line17No));
    p.add(plain(
        "18",
        {B("Consent of Spouse."),
         T(" I consent to have the gifts (and generation-skipping transfers) made by me and by my spouse "
           "to third parties during the calendar year considered as made one-half by each of us. We are "
           "both aware of the joint and several liability for tax created by the execution of this "
           "consent."),
         NL(), T("Consenting spouse\u2019s signature \u25B6 ________________________________"),
         T("Date \u25B6"),
         F(part1("18", Named(Date(Line18ConsentDate), "Date of the consenting spouse\u2019s signature"),
                 "consenting spouse\u2019s date of signature"),
           150)}));
    p.add(yesNo(
        "19",
        {T("Have you applied a DSUE amount received from a predeceased spouse to a gift or gifts reported "
           "on this or a previous Form 709? If \u201CYes,\u201D complete Schedule C")},
        Line19Yes, Line19No));

    p.add(Heading{"Part 2", "Tax Computation", "", false});
    p.add(amount(1, "Enter the amount from Schedule A, Part 4, line 11", Calc(Part2Line(1)),
                 "taxable gifts (from Schedule A, Part 4, line 11)"));
    p.add(amount(2, "Enter the amount from Schedule B, line 3", Calc(Part2Line(2)),
                 "taxable gifts of prior periods (from Schedule B, line 3)"));
    p.add(amount(3, "Total taxable gifts. Add lines 1 and 2", Calc(Part2Line(3)), "total taxable gifts"));
    p.add(amount(4, "Tax computed on amount on line 3 (see Table for Computing Gift Tax in instructions)",
                 Calc(Part2Line(4)), "tax computed on the amount on line 3"));
    p.add(amount(5, "Tax computed on amount on line 2 (see Table for Computing Gift Tax in instructions)",
                 Calc(Part2Line(5)), "tax computed on the amount on line 2"));
    p.add(amount(6, "Balance. Subtract line 5 from line 4", Calc(Part2Line(6)),
                 "balance (line 4 minus line 5)"));
    p.add(amount(7,
                 "Applicable credit amount. If donor has DSUE amount from predeceased spouse(s) or Restored "
                 "Exclusion Amount, enter amount from Schedule C, line 5; otherwise, see instructions",
                 Guard(Part2Line(7)), "applicable credit amount"));
    p.add(amount(
        8,
        "Enter the applicable credit against tax allowable for all prior periods (from Sch. B, line 1, "
        "col. C)",
        Calc(Part2Line(8)),
        "applicable credit allowable for all prior periods (from Schedule B, line 1, column C)"));
    p.add(amount(9, "Balance. Subtract line 8 from line 7. Do not enter less than zero", Calc(Part2Line(9)),
                 "balance (line 7 minus line 8, not less than zero)"));
    p.add(amount(
        10,
        "Enter 20% (0.20) of the amount allowed as a specific exemption for gifts made after September "
        "8, 1976, and before January 1, 1977 (see instructions)",
        Guard(Part2Line(10)),
        "part of the specific exemption allowed for gifts after September 8, 1976, and before 1977"));
    p.add(amount(11, "Balance. Subtract line 10 from line 9. Do not enter less than zero",
                 Calc(Part2Line(11)), "balance (line 9 minus line 10, not less than zero)"));
    p.add(amount(12, "Applicable credit. Enter the smaller of line 6 or line 11", Calc(Part2Line(12)),
                 "applicable credit (the smaller of line 6 or line 11)"));
    p.add(amount(13, "Credit for foreign gift taxes (see instructions)", Amount(Part2Line(13)),
                 "credit for foreign gift taxes"));
    p.add(amount(14, "Total credits. Add lines 12 and 13", Calc(Part2Line(14)), "total credits"));
    p.add(amount(15, "Balance. Subtract line 14 from line 6. Do not enter less than zero",
                 Calc(Part2Line(15)), "balance (line 6 minus line 14, not less than zero)"));
    p.add(amount(16, "Generation-skipping transfer taxes (from Schedule D, Part 3, col. H, Total)",
                 Calc(Part2Line(16)),
                 "generation-skipping transfer taxes (from Schedule D, Part 3, column H, total)"));
    p.add(amount(17, "Total tax. Add lines 15 and 16", Calc(Part2Line(17)), "total tax"));
    p.add(amount(18, "Gift and generation-skipping transfer taxes prepaid with extension of time to file",
                 Amount(Part2Line(18)), "gift and GST taxes prepaid with extension of time to file"));
    p.add(amount(19, "If line 18 is less than line 17, enter balance due (see instructions)",
                 Calc(Part2Line(19)), "balance due"));
    p.add(amount(20, "If line 18 is greater than line 17, enter amount to be refunded", Calc(Part2Line(20)),
                 "amount to be refunded"));

    Line jurat;
    jurat.flow = {
        T("Under penalties of perjury, I declare that I have examined this return, including any "
          "accompanying schedules and statements, and to the best of my knowledge and belief, it is "
          "true, correct, and complete. Declaration of preparer (other than donor) is based on all "
          "information of which preparer has any knowledge.")};
    // The perjury statement prints at size 12, smaller than the page's printSize of 14, so the
    // long text fits.
    jurat.size = 12;
    p.add(jurat);
    Boxes sign;
    // The 90-wide label plus the boxes 380 + 180 + 350 makes 1000, matching the unlabelled rows
    // above.
    sign.label = "Sign Here";
    sign.labelWidth = 90;
    // The donor's signature box has no field, so its space stays blank for a handwritten
    // signature. Only the date and the two discussion checks take values.
    sign.boxes = {{"", "Signature of donor", {}, 380},
                  {"",
                   "Date",
                   {F(Placed(Named(Date(SignatureDate), "Date of the donor\u2019s signature"),
                             "signature of donor", "date"))},
                   180},
                  {"",
                   "May the IRS discuss this return with the preparer shown below (see instructions)?",
                   {F(Placed(Check(DiscussYes, "Yes"), "signature of donor",
                             "may the IRS discuss this return with the preparer, Yes")),
                    F(Placed(Check(DiscussNo, "No"), "signature of donor",
                             "may the IRS discuss this return with the preparer, No"))},
                   350}};
    p.add(sign);
    // Every preparer field is placed under "paid preparer" with short words such as "PTIN", so
    // line names read as "paid preparer" with that word.
    auto preparer = [](Field f, std::string words) {
        return Placed(std::move(f), "paid preparer", std::move(words));
    };
    Boxes paid;
    paid.label = "Paid Preparer Use Only";
    paid.labelWidth = 90;
    // 250 + 220 + 150 + 110 + 180 = 910, plus the 90 label, gives 1000. The preparer's signature
    // box, like the donor's, has no field.
    paid.boxes = {{"", "Print/Type preparer\u2019s name", {F(preparer(Text(PreparerName), "name"))}, 250},
                  {"", "Preparer\u2019s signature", {}, 220},
                  {"",
                   "Date",
                   {F(preparer(Named(Date(PreparerDate), "Date of the preparer\u2019s signature"), "date"))},
                   150},
                  {"", "Check if self-employed", {F(preparer(Check(SelfEmployedBox), "self-employed"))}, 110},
                  {"", "PTIN", {F(preparer(Text(Ptin), "PTIN"))}, 180}};
    p.add(paid);
    Boxes firm;
    // The label is a single space, but labelWidth stays 90, so the firm rows keep the same indent
    // as the Paid Preparer row above them. Their boxes, 620 + 290, complete 1000.
    firm.label = " ";
    firm.labelWidth = 90;
    firm.boxes = {{"", "Firm\u2019s name \u25B6", {F(preparer(Text(FirmName), "firm\u2019s name"))}, 620},
                  {"", "Firm\u2019s EIN \u25B6", {F(preparer(Text(FirmEin), "firm\u2019s EIN"))}, 290}};
    p.add(firm);
    Boxes firmAddress;
    firmAddress.label = " ";
    firmAddress.labelWidth = 90;
    firmAddress.boxes = {
        {"", "Firm\u2019s address \u25B6", {F(preparer(Text(FirmAddress), "firm\u2019s address"))}, 620},
        {"", "Phone no.", {F(preparer(Text(FirmPhone), "phone number"))}, 290}};
    p.add(firmAddress);
    // The footer takes the notice text, the catalogue number and the form's edition, in that
    // order.
    p.add(Footer{
        "For Disclosure, Privacy Act, and Paperwork Reduction Act Notice, see the instructions for this "
        "form.",
        "Cat. No. 16783M", "Form 709 (2019)"});
    return p;
}

}  // namespace tessel::pagegen
