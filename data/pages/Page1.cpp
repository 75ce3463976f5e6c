// Form 709 page 1: general information, the tax computation, signatures.
//
// Entered lines (the computation uses only 0, 1, 39 and 44 of them):
//   0 first name, 1 last name, 2 SSN, 3 address, 4 legal residence, 5 city/state/ZIP,
//   6 citizenship, 7/8 donor died box and date of death, 9 extension box,
//   11 file name that Save As proposes, 12/13 line 11a Yes/No, 14/15 line 11b Yes/No,
//   16/17 line 12 Yes/No, 18 spouse's name, 19 spouse's SSN, 20/21 line 15 Yes/No,
//   22/23/24 line 16 married/divorced/widowed, 25 line 16 date, 26 consent date,
//   47/48 line 17 Yes/No, 49/50 line 19 Yes/No, 51/52 IRS may discuss Yes/No,
//   53 donor's signature date, 54 preparer's name, 55 preparer's date,
//   56 self-employed box, 57 PTIN, 58 firm's name, 59 firm's EIN, 60 firm's address,
//   61 client name (first field), 62 firm's phone.
// Computed: 10 (guarded), 27 to 46 (Part 2 lines 1 to 20; 33 and 36 guarded).
#include "Pages.h"

namespace tessel::pagegen {

namespace {

Line yesNo(std::string num, Flow flow, int yesLine) {
    Line l;
    l.num = std::move(num);
    l.flow = std::move(flow);
    l.col = Col::YesNo;
    l.yes = Check(yesLine);
    l.no = Check(yesLine + 1);
    return l;
}

Line plain(std::string num, Flow flow) {
    Line l;
    l.num = std::move(num);
    l.flow = std::move(flow);
    l.col = Col::YesNo;  // keeps the caption clear of the Yes/No columns
    return l;
}

Line amount(int formLine, std::string caption, Field f) {
    Line l;
    l.num = std::to_string(formLine);
    l.flow = {T(std::move(caption))};
    l.col = Col::Outer;
    l.amount = std::move(f);
    return l;
}

}  // namespace

PageDef Page1() {
    PageDef p;
    p.page = 1;
    p.screenHeight = 2350;
    p.firstFocusTag = 1061;
    p.printSize = 14;
    p.valueSize = 16;

    // The program's own strip above the form: who the return is for and the
    // name Save As proposes. Not part of the IRS page, so not printed.
    Boxes strip;
    strip.screenOnly = true;
    strip.boxes = {{"", "Client name (for your records)", {F(ScreenOnly(Text(61)))}, 600},
                   {"", "File name proposed by Save As", {F(ScreenOnly(Text(11)))}, 400}};
    p.add(strip);
    p.add(Gap{10, 0});

    p.add(FormHeader{});
    p.add(Heading{"Part 1", "General Information", "", false});

    Boxes names;
    names.boxes = {{"1", "Donor\u2019s first name and middle initial", {F(Text(0))}, 380},
                   {"2", "Donor\u2019s last name", {F(Text(1))}, 370},
                   {"3", "Donor\u2019s social security number", {F(Text(2))}, 250}};
    p.add(names);
    Boxes address;
    address.boxes = {{"4", "Address (number, street, and apartment number)", {F(Text(3))}, 600},
                     {"5", "Legal residence (domicile)", {F(Text(4))}, 400}};
    p.add(address);
    Boxes city;
    city.boxes = {
        {"6", "City or town, state or province, country, and ZIP or foreign postal code", {F(Text(5))}, 600},
        {"7", "Citizenship (see instructions)", {F(Text(6))}, 400}};
    p.add(city);

    p.add(plain("8", {T("If the donor died during the year, check here \u25B6"), F(Check(7)),
                      T("and enter date of death \u25B6"), F(Date(8), 150)}));
    p.add(plain("9", {T("If you extended the time to file this Form 709, check here \u25B6"), F(Check(9))}));
    p.add(plain("10", {T("Enter the total number of donees listed on Schedule A. Count each person only once "
                         "\u25B6"),
                       F(GuardNumber(10), 70)}));
    p.add(YesNoHead{});
    p.add(yesNo("11a",
                {T("Have you (the donor) previously filed a Form 709 (or 709-A) for any other year? If "
                   "\u201CNo,\u201D skip line 11b")},
                12));
    p.add(yesNo("11b", {T("Has your address changed since you last filed Form 709 (or 709-A)?")}, 14));
    p.add(yesNo(
        "12",
        {B("Gifts by husband or wife to third parties."),
         T(" Do you consent to have the gifts (including generation-skipping transfers) made by you and "
           "by your spouse to third parties during the calendar year considered as made one-half by each "
           "of you? (see instructions) (If the answer is \u201CYes,\u201D the following information must "
           "be furnished and your spouse must sign the consent shown below. If the answer is "
           "\u201CNo,\u201D skip lines 13\u201318.)")},
        16));
    Boxes spouse;
    spouse.boxes = {{"13", "Name of consenting spouse", {F(Text(18))}, 600},
                    {"14", "SSN", {F(Text(19))}, 250},
                    {"", "", {}, 150, true}};
    p.add(spouse);
    p.add(yesNo("15",
                {T("Were you married to one another during the entire calendar year? (see instructions)")},
                20));
    p.add(plain("16", {T("If line 15 is \u201CNo,\u201D check whether"), F(Check(22, "married")),
                       F(Check(23, "divorced")), T("or"), F(Check(24, "widowed/deceased")),
                       T(", and give date (see instructions) \u25B6"), F(Date(25), 150)}));
    p.add(yesNo(
        "17",
        {T("Will a gift tax return for this year be filed by your spouse? (If \u201CYes,\u201D mail both "
           "returns in the same envelope.)")},
        47));
    p.add(plain(
        "18",
        {B("Consent of Spouse."),
         T(" I consent to have the gifts (and generation-skipping transfers) made by me and by my spouse "
           "to third parties during the calendar year considered as made one-half by each of us. We are "
           "both aware of the joint and several liability for tax created by the execution of this "
           "consent."),
         NL(), T("Consenting spouse\u2019s signature \u25B6 ________________________________"),
         T("Date \u25B6"), F(Date(26), 150)}));
    p.add(yesNo(
        "19",
        {T("Have you applied a DSUE amount received from a predeceased spouse to a gift or gifts reported "
           "on this or a previous Form 709? If \u201CYes,\u201D complete Schedule C")},
        49));

    p.add(Heading{"Part 2", "Tax Computation", "", false});
    p.add(amount(1, "Enter the amount from Schedule A, Part 4, line 11", Calc(27)));
    p.add(amount(2, "Enter the amount from Schedule B, line 3", Calc(28)));
    p.add(amount(3, "Total taxable gifts. Add lines 1 and 2", Calc(29)));
    p.add(amount(4, "Tax computed on amount on line 3 (see Table for Computing Gift Tax in instructions)",
                 Calc(30)));
    p.add(amount(5, "Tax computed on amount on line 2 (see Table for Computing Gift Tax in instructions)",
                 Calc(31)));
    p.add(amount(6, "Balance. Subtract line 5 from line 4", Calc(32)));
    p.add(amount(7,
                 "Applicable credit amount. If donor has DSUE amount from predeceased spouse(s) or Restored "
                 "Exclusion Amount, enter amount from Schedule C, line 5; otherwise, see instructions",
                 Guard(33)));
    p.add(amount(
        8,
        "Enter the applicable credit against tax allowable for all prior periods (from Sch. B, line 1, "
        "col. C)",
        Calc(34)));
    p.add(amount(9, "Balance. Subtract line 8 from line 7. Do not enter less than zero", Calc(35)));
    p.add(amount(
        10,
        "Enter 20% (0.20) of the amount allowed as a specific exemption for gifts made after September "
        "8, 1976, and before January 1, 1977 (see instructions)",
        Guard(36)));
    p.add(amount(11, "Balance. Subtract line 10 from line 9. Do not enter less than zero", Calc(37)));
    p.add(amount(12, "Applicable credit. Enter the smaller of line 6 or line 11", Calc(38)));
    p.add(amount(13, "Credit for foreign gift taxes (see instructions)", Amount(39)));
    p.add(amount(14, "Total credits. Add lines 12 and 13", Calc(40)));
    p.add(amount(15, "Balance. Subtract line 14 from line 6. Do not enter less than zero", Calc(41)));
    p.add(
        amount(16, "Generation-skipping transfer taxes (from Schedule D, Part 3, col. H, Total)", Calc(42)));
    p.add(amount(17, "Total tax. Add lines 15 and 16", Calc(43)));
    p.add(amount(18, "Gift and generation-skipping transfer taxes prepaid with extension of time to file",
                 Amount(44)));
    p.add(amount(19, "If line 18 is less than line 17, enter balance due (see instructions)", Calc(45)));
    p.add(amount(20, "If line 18 is greater than line 17, enter amount to be refunded", Calc(46)));

    Line jurat;
    jurat.flow = {
        T("Under penalties of perjury, I declare that I have examined this return, including any "
          "accompanying schedules and statements, and to the best of my knowledge and belief, it is "
          "true, correct, and complete. Declaration of preparer (other than donor) is based on all "
          "information of which preparer has any knowledge.")};
    jurat.size = 12;
    p.add(jurat);
    Boxes sign;
    sign.label = "Sign Here";
    sign.labelWidth = 90;
    sign.boxes = {{"", "Signature of donor", {}, 380},
                  {"", "Date", {F(Date(53))}, 180},
                  {"",
                   "May the IRS discuss this return with the preparer shown below (see instructions)?",
                   {F(Check(51, "Yes")), F(Check(52, "No"))},
                   350}};
    p.add(sign);
    Boxes preparer;
    preparer.label = "Paid Preparer Use Only";
    preparer.labelWidth = 90;
    preparer.boxes = {{"", "Print/Type preparer\u2019s name", {F(Text(54))}, 250},
                      {"", "Preparer\u2019s signature", {}, 220},
                      {"", "Date", {F(Date(55))}, 150},
                      {"", "Check if self-employed", {F(Check(56))}, 110},
                      {"", "PTIN", {F(Text(57))}, 180}};
    p.add(preparer);
    Boxes firm;
    firm.label = " ";
    firm.labelWidth = 90;
    firm.boxes = {{"", "Firm\u2019s name \u25B6", {F(Text(58))}, 620},
                  {"", "Firm\u2019s EIN \u25B6", {F(Text(59))}, 290}};
    p.add(firm);
    Boxes firmAddress;
    firmAddress.label = " ";
    firmAddress.labelWidth = 90;
    firmAddress.boxes = {{"", "Firm\u2019s address \u25B6", {F(Text(60))}, 620},
                         {"", "Phone no.", {F(Text(62))}, 290}};
    p.add(firmAddress);
    p.add(Footer{
        "For Disclosure, Privacy Act, and Paperwork Reduction Act Notice, see the instructions for this "
        "form.",
        "Cat. No. 16783M", "Form 709 (2019)"});
    return p;
}

}  // namespace tessel::pagegen
