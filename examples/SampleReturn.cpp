// The sample return: Margaret A. Whitfield, a widow who remarried, gives to
// her children, stepchildren, grandchildren (direct skips) and family trusts
// in 2019, splits her gifts with her husband Robert, deducts a QTIP trust for
// him and a gift to a library, has given taxable gifts since 1976 (Schedule B
// and the worksheet for its column C), and applies the unused exclusion her
// first husband's estate passed to her (Schedule C). Its attachments are
// the statements adequate disclosure asks for. It was filed on time.
#include "SampleReturn.h"

#include "answers/Attachments.h"
#include "calc/Donees.h"
#include "calc/LateReturn.h"
#include "calc/Settle.h"

#include <string>
#include <vector>

namespace tessel::examples {

namespace {

const char* const kSsn = "987-65-4321";

struct Gift {
    std::string item;         // column A (empty: numbered by the program)
    std::string description;  // column B
    bool election;            // column C of Parts 2 and 3
    std::string basis;        // column D
    std::string date;         // column E
    std::string value;        // column F
    bool split;
};

class Filler {
public:
    explicit Filler(TAnswer& s) : s_(s) {}

    void set(int page, int copy, int line, const std::string& text) { s_.SetText(page, copy, line, text); }
    void set(int page, int line, const std::string& text) { set(page, 0, line, text); }

    // A gift of Schedule A from its column A line; Part 1 has no column C.
    void gift(int page, int copy, int a, int splitLine, bool part1, const Gift& g) {
        const int o = part1 ? 0 : 1;
        if (!g.item.empty()) set(page, copy, a, g.item);
        set(page, copy, a + 1, g.description);
        if (!part1 && g.election) set(page, copy, a + 2, "X");
        set(page, copy, a + 2 + o, g.basis);
        set(page, copy, a + 3 + o, g.date);
        set(page, copy, a + 4 + o, g.value);
        if (g.split) set(page, copy, splitLine, "X");
    }

    void gifts(int page, int copy, int firstA, int step, int firstSplit, bool part1,
               const std::vector<Gift>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            gift(page, copy, firstA + step * static_cast<int>(i), firstSplit + static_cast<int>(i), part1,
                 list[i]);
    }

private:
    TAnswer& s_;
};

void page1(Filler& f) {
    f.set(1, 61, "Whitfield, Margaret A. (2019 gifts)");
    f.set(1, 11, "Whitfield-709-2019");
    f.set(1, 0, "Margaret A.");
    f.set(1, 1, "Whitfield");
    f.set(1, 2, kSsn);
    f.set(1, 3, "1200 N. Lake Shore Drive, Apt. 5B");
    f.set(1, 4, "Illinois");
    f.set(1, 5, "Chicago, IL 60611, USA");
    f.set(1, 6, "United States");
    f.set(1, 12, "X");  // 11a: filed before
    f.set(1, 15, "X");  // 11b: address unchanged
    f.set(1, 16, "X");  // 12: gifts split with the spouse
    f.set(1, 18, "Robert J. Whitfield");
    f.set(1, 19, "987-65-4322");
    f.set(1, 20, "X");  // 15: married all year
    f.set(1, 47, "X");  // 17: the spouse files too
    f.set(1, 26, "4/10/2020");
    f.set(1, 49, "X");  // 19: DSUE applied
    f.set(1, 53, "4/10/2020");
    f.set(1, 51, "X");  // the IRS may discuss the return with the preparer
    f.set(1, 54, "Daniel K. Ortiz, CPA");
    f.set(1, 55, "4/9/2020");
    f.set(1, 57, "P01234567");
    f.set(1, 58, "Ortiz & Lane LLP");
    f.set(1, 59, "36-1234567");
    f.set(1, 60, "55 W. Monroe St., Suite 1800, Chicago, IL 60603");
    f.set(1, 62, "(312) 555-0147");
}

void scheduleA(Filler& f) {
    f.set(2, 1, "X");  // A: no valuation discount
    // Part 1: gifts subject only to gift tax.
    f.gifts(
        2, 0, 3, 7, 31, true,
        {{"", "Emily R. Whitfield, 88 Oak St., Evanston, IL 60201; daughter; cash", false, "30,000",
          "1/15/2019", "30,000", true},
         {"2",
          "Thomas H. Whitfield, 14 Pine Rd., Denver, CO 80203; son; 1,000 sh. Acme Corp., CUSIP 004567101",
          false, "12,500", "3/4/2019", "64,000", true},
         {"3", "Chicago Public Library Foundation, Chicago, IL; none; cash", false, "50,000", "6/1/2019",
          "50,000", true},
         {"4", "Whitfield Marital Trust (QTIP) for Robert J. Whitfield, spouse; EIN 36-7654321; securities",
          false, "310,000", "9/30/2019", "400,000", false}});
    f.gifts(2, 0, 38, 7, 66, true,
            {{"10", "Emily R. Whitfield, 88 Oak St., Evanston, IL 60201; daughter; cash", false, "30,000",
              "1/15/2019", "30,000", true},
             {"11", "Thomas H. Whitfield, 14 Pine Rd., Denver, CO 80203; son; cash", false, "30,000",
              "2/1/2019", "30,000", true}});
    f.gifts(6, 0, 2, 7, 301, true,
            {{"5", "Laura M. Greene, 3 Elm Ct., Madison, WI 53703; niece; cash", false, "20,000", "4/12/2019",
              "20,000", true},
             {"6", "Daniel P. Greene, 19 Birch Ln., Austin, TX 78701; nephew; cash", false, "20,000",
              "4/12/2019", "20,000", true},
             {"7", "Sophia Nguyen, 402 S. State St., Chicago, IL 60605; friend; 1996 Steinway piano", false,
              "18,000", "5/2/2019", "45,000", true},
             {"8", "Michael J. Reyes, 77 Lake Ave., Oak Park, IL 60302; godson; cash", false, "16,000",
              "7/4/2019", "16,000", true},
             {"9", "Anna K. Whitfield, 5 Hill St., Boston, MA 02108; sister-in-law; cash", false, "10,000",
              "11/28/2019", "10,000", true}});
    f.gifts(7, 0, 2, 7, 301, true,
            {{"12", "Laura M. Greene, 3 Elm Ct., Madison, WI 53703; niece; cash", false, "20,000",
              "4/12/2019", "20,000", true},
             {"13", "Daniel P. Greene, 19 Birch Ln., Austin, TX 78701; nephew; cash", false,
              "20,000", "4/12/2019", "20,000", true}});

    // Part 2: direct skips to grandchildren.
    f.gifts(
        2, 0, 75, 8, 107, false,
        {{"", "Olivia T. Whitfield, 88 Oak St., Evanston, IL 60201; granddaughter; cash", false, "40,000",
          "5/20/2019", "40,000", true},
         {"2", "Noah T. Whitfield, 88 Oak St., Evanston, IL 60201; grandson; cash", false, "40,000",
          "5/20/2019", "40,000", true},
         {"3", "Ava R. Whitfield, 14 Pine Rd., Denver, CO 80203; granddaughter; cash", false, "40,000",
          "5/21/2019", "40,000", true},
         {"4",
          "Liam R. Whitfield, 14 Pine Rd., Denver, CO 80203; grandson; 500 sh. Acme Corp., CUSIP 004567101",
          false, "6,250", "5/21/2019", "32,000", true}});
    f.gifts(8, 0, 2, 8, 350, false,
            {{"5", "Ella M. Greene, 3 Elm Ct., Madison, WI 53703; grandniece; cash", false, "40,000",
              "6/15/2019", "40,000", true},
             {"6", "Owen P. Greene, 19 Birch Ln., Austin, TX 78701; grandnephew; cash", false, "40,000",
              "6/15/2019", "40,000", true},
             {"7", "Grace A. Whitfield, 88 Oak St., Evanston, IL 60201; granddaughter; cash", false, "40,000",
              "8/1/2019", "40,000", true},
             {"8", "Henry A. Whitfield, 88 Oak St., Evanston, IL 60201; grandson; cash", false, "35,000",
              "8/1/2019", "35,000", true}});
    f.gifts(2, 0, 115, 8, 147, false,
            {{"9", "Olivia T. Whitfield, 88 Oak St., Evanston, IL 60201; granddaughter; cash", false,
              "40,000", "5/20/2019", "40,000", true},
             {"10", "Noah T. Whitfield, 88 Oak St., Evanston, IL 60201; grandson; cash", false, "40,000",
              "5/20/2019", "40,000", true},
             {"11", "Ava R. Whitfield, 14 Pine Rd., Denver, CO 80203; granddaughter; cash", false,
              "30,000", "5/21/2019", "30,000", true},
             {"12", "Liam R. Whitfield, 14 Pine Rd., Denver, CO 80203; grandson; cash", false, "30,000",
              "5/21/2019", "30,000", true}});
    f.gifts(9, 0, 2, 8, 350, false,
            {{"13", "Ella M. Greene, 3 Elm Ct., Madison, WI 53703; grandniece; cash", false, "30,000",
              "6/15/2019", "30,000", true},
             {"14", "Owen P. Greene, 19 Birch Ln., Austin, TX 78701; grandnephew; cash", false, "30,000",
              "6/15/2019", "30,000", true},
             {"15", "Grace A. Whitfield, 88 Oak St., Evanston, IL 60201; granddaughter; cash", false,
              "40,000", "8/1/2019", "40,000", true},
             {"16", "Henry A. Whitfield, 88 Oak St., Evanston, IL 60201; grandson; cash", false,
              "40,000", "8/1/2019", "40,000", true}});

    // Part 3: indirect skips to family trusts. One beneficiary of each may
    // withdraw up to 30,000 of every gift for 30 days (a Crummey power over
    // both spouses' halves), so the gifts are of a present interest and the
    // holder has the annual exclusion.
    f.gifts(2, 0, 157, 8, 189, false,
            {{"", "Whitfield Family Dynasty Trust, EIN 36-1112223; Crummey power: Charlotte Whitfield, 30,000; cash", false,
              "500,000", "2/14/2019", "500,000", true},
             {"2", "Whitfield Education Trust, EIN 36-2223334; Crummey power: Sophie Whitfield, 30,000; cash", false,
              "100,000", "2/14/2019", "100,000", true}});
    f.gifts(10, 0, 2, 8, 350, false,
            {{"3", "Whitfield Family Dynasty Trust, EIN 36-1112223; Crummey power: Charlotte Whitfield, 30,000; cash", false,
              "60,000", "12/2/2019", "60,000", true},
             {"4", "Greene Family Trust, EIN 36-3334445; Crummey power: Nora Greene, 30,000; municipal bonds", true,
              "95,000", "12/2/2019", "100,000", true}});
    f.gifts(2, 0, 197, 8, 229, false,
            {{"5", "Whitfield Family Dynasty Trust, EIN 36-1112223; Crummey power: Charlotte Whitfield, 30,000; cash", false,
              "200,000", "2/14/2019", "200,000", true}});
    f.gifts(11, 0, 2, 8, 350, false,
            {{"6", "Whitfield Education Trust, EIN 36-2223334; Crummey power: Sophie Whitfield, 30,000; cash", false,
              "40,000", "12/2/2019", "40,000", true}});
}

struct Period {
    const char* period;
    const char* office;
    const char* credit;
    const char* exemption;
    const char* gifts;
};

void scheduleB(Filler& f) {
    // Part 4 deductions: the QTIP trust (item 4) and the library (item 3),
    // each net of the annual exclusion its donee already has on line 2.
    f.set(3, 81, "4");
    f.set(3, 82, "400,000");
    f.set(3, 83, "15,000");
    f.set(3, 85, "3");
    f.set(3, 86, "10,000");
    // Line 10 and line 2 come from the donee worksheet (see donees()).

    const Period periods[] = {
        {"Q4 1976", "Chicago, IL", "", "30,000", "20,000"},
        {"1998", "Cincinnati, OH", "26,000", "", "100,000"},
        {"2001", "Cincinnati, OH", "47,800", "", "150,000"},
        {"2004", "Cincinnati, OH", "68,000", "", "200,000"},
        {"2006", "Cincinnati, OH", "91,600", "", "250,000"},
        {"2009", "Kansas City, MO", "112,400", "", "300,000"},
        {"2011", "Kansas City, MO", "160,000", "", "400,000"},
        {"2012", "Kansas City, MO", "200,000", "", "500,000"},
        {"2013", "Kansas City, MO", "240,000", "", "600,000"},
        {"2014", "Kansas City, MO", "260,000", "", "650,000"},
        {"2015", "Kansas City, MO", "280,000", "", "700,000"},
        {"2016", "Kansas City, MO", "300,000", "", "750,000"},
        {"2017", "Kansas City, MO", "320,000", "", "800,000"},
        {"2018", "Kansas City, MO", "600,000", "", "1,500,000"},
    };
    int row = 0;
    for (const Period& p : periods) {
        const int page = row < 12 ? 3 : 12;
        const int a = 2 + 5 * (row < 12 ? row : row - 12);
        f.set(page, a, p.period);
        f.set(page, a + 1, p.office);
        f.set(page, a + 2, p.credit);
        f.set(page, a + 3, p.exemption);
        f.set(page, a + 4, p.gifts);
        ++row;
    }

    // The worksheet for column C: gifts before 1977 on the opening row, then
    // every later period. The DSUE is applied before her own basic
    // exclusion, so column H holds the DSUE used up to each period: all her
    // taxable gifts from 2016 on.
    f.set(19, 2, "20,000");
    for (int k = 1; k < static_cast<int>(std::size(periods)); ++k) {
        const int a = 13 + 12 * (k - 1);
        f.set(19, a, periods[k].period);
        f.set(19, a + 1, periods[k].gifts);
        const std::string year = periods[k].period;
        if (year == "2016") f.set(19, a + 7, "750,000");
        if (year == "2017") f.set(19, a + 7, "1,550,000");
        if (year == "2018") f.set(19, a + 7, "3,050,000");
    }
}

void schedulesCD(Filler& f) {
    // Schedule C, Part 1: the first husband's unused exclusion.
    f.set(4, 50, "Harold T. Greene");
    f.set(4, 51, "3/14/2015");
    f.set(4, 52, "X");
    f.set(4, 48, "5,430,000");
    // Applied to her gifts of 2016 to 2018 (as the worksheet's column H) and
    // to this year's taxable gifts (page 1, line 1): 3,050,000 + 693,000.
    f.set(4, 55, "3,743,000");
    f.set(4, 49, "01/15/19");

    // Schedule D, Part 1, column C: one annual exclusion for each grandchild,
    // taken by the donor's own half of the gift; the half of Robert's gift
    // made the same day has none left.
    for (int k = 0; k < 6; ++k) f.set(4, 4 * k + 2, "15,000");
    for (int r = 0; r < 2; ++r) f.set(13, 5 * r + 5, "15,000");

    // Schedule D, Part 2: exemption used before, and allocated automatically
    // to the indirect skips of Schedule A, Part 3 (the trusts for descendants
    // and grandchildren; the Greene trust is for nieces and nephews).
    f.set(5, 51, "1,850,000");
    f.set(5, 54, "450,000");
    // Part 3, column C: exemption allocated to every direct skip in full.
    const char* donor[] = {"5,000", "5,000", "5,000", "1,000", "5,000", "5,000"};
    const char* spouse[] = {"20,000", "20,000", "15,000", "15,000", "15,000", "15,000"};
    for (int r = 0; r < 6; ++r) {
        f.set(5, 60 + 7 * r, donor[r]);
        f.set(5, 102 + 7 * r, spouse[r]);
    }
    f.set(15, 4, "5,000");
    f.set(15, 11, "2,500");
    f.set(16, 4, "20,000");
    f.set(16, 11, "20,000");
}

// The statements attached to the return, as the preparer wrote them.
void attachments(TAnswer& store) {
    using K = AttachmentKind;
    const auto items = [](const char* text) { return ParseAttachmentItems(text).value(); };
    WriteAttachments(
        store,
        {
            {K::Valuation, "Acme Corp. common shares: CUSIP and valuation", items("1:2, 2:4"),
             "Acme Corp. common stock, listed on the New York Stock Exchange, CUSIP 004567101.\n"
             "Method of valuation: the mean of the highest and lowest quoted selling prices on the date of gift "
             "(Treas. Reg. 25.2512-2(b)).\n"
             "Schedule A, Part 1, item 2: 1,000 shares to Thomas H. Whitfield on 3/4/2019; high $64.50, low "
             "$63.50, mean $64.00; value $64,000. Donor\u2019s adjusted basis $12,500.\n"
             "Schedule A, Part 2, item 4: 500 shares to Liam R. Whitfield on 5/21/2019; high $64.25, low $63.75, "
             "mean $64.00; value $32,000. Donor\u2019s adjusted basis $6,250.\n"
             "No consideration was received. No discount was taken."},
            {K::Valuation, "Appraisal of the 1996 Steinway piano", items("1:7"),
             "Property: Steinway & Sons Model B grand piano, built 1996, serial number 512337, given to Sophia "
             "Nguyen on 5/2/2019.\n"
             "Qualified appraisal by Harmon Piano Appraisers, Chicago, IL (Jane Harmon, member of the American "
             "Society of Appraisers), dated 4/20/2019; the appraisal is attached.\n"
             "Method of valuation: comparable sales of Model B pianos of the same age and condition; fair market "
             "value $45,000.\n"
             "Donor\u2019s adjusted basis: $18,000. No consideration was received. No discount was taken."},
            {K::Trust, "Whitfield Marital Trust (QTIP): trust instrument", items("1:4"),
             "Whitfield Marital Trust, EIN 36-7654321, under agreement dated 9/15/2019 between Margaret A. "
             "Whitfield, grantor, and First Lakeshore Trust Company, trustee.\n"
             "Terms: all income to Robert J. Whitfield, spouse, at least annually for life; no one may appoint "
             "the property to anyone else during his life; at his death the remainder passes to the donor\u2019s "
             "descendants. The QTIP election is made by listing the trust on Schedule A, Part 1, item 4 and "
             "deducting it on Schedule A, Part 4, line 4.\n"
             "A copy of the trust instrument is attached."},
            {K::Trust, "Whitfield Family Dynasty Trust: trust instrument", items("3:1, 3:3, 3S:5"),
             "Whitfield Family Dynasty Trust, EIN 36-1112223, under agreement dated 1/10/2019; trustee: First "
             "Lakeshore Trust Company.\n"
             "Terms: income and principal for the health, education and support of the donor\u2019s descendants "
             "of every generation; the trust lasts as long as the law allows.\n"
             "A copy of the trust instrument is attached."},
            {K::Trust, "Whitfield Education Trust: trust instrument", items("3:2, 3S:6"),
             "Whitfield Education Trust, EIN 36-2223334, under agreement dated 1/10/2019; trustee: Emily R. "
             "Whitfield.\n"
             "Terms: income and principal for the education of the donor\u2019s grandchildren; what remains when "
             "the youngest reaches age 30 is divided among the grandchildren then living.\n"
             "A copy of the trust instrument is attached."},
            {K::Trust, "Greene Family Trust: trust instrument", items("3:4"),
             "Greene Family Trust, EIN 36-3334445, under agreement dated 11/1/2019; trustee: Laura M. Greene.\n"
             "Terms: income and principal for the donor\u2019s nieces and nephews and their descendants.\n"
             "Property given on 12/2/2019: $100,000 face amount of City of Madison, Wisconsin general "
             "obligation bonds, 4% due 2030, CUSIP 556745QR2, valued at the mean of the bid and asked prices on "
             "the date of gift; donor\u2019s adjusted basis $95,000.\n"
             "A copy of the trust instrument is attached."},
            {K::Election2632c, "Election under section 2632(c): Greene Family Trust", items("3:4"),
             "Greene Family Trust, EIN 36-3334445: the transfer of 12/2/2019 (Schedule A, Part 3, item 4).\n"
             "The donor elects under section 2632(c)(5)(A)(i)(II) that the automatic allocation of GST exemption "
             "under section 2632(c) not apply to this transfer and to all later transfers by the donor to the "
             "Greene Family Trust."},
            {K::DsueSupport, "DSUE amount of Harold T. Greene", {},
             "Predeceased spouse: Harold T. Greene, died 3/14/2015.\n"
             "His executor elected portability on his estate tax return (Form 706) filed 11/20/2015; the DSUE "
             "amount passed to the donor is $5,430,000.\n"
             "Attached from that Form 706: pages 1 to 3 and Part 6, section C (the DSUE amount computation)."},
        });
}

// The donee worksheet, started, with every fact the program reads from the
// texts confirmed as the preparer checked them: line 10 counts each person
// once (Thomas and Liam received shares from Margaret and cash from Robert,
// written as two texts, and the holder of each trust's withdrawal power),
// and line 2 has one exclusion per person, no more than each received or
// may withdraw. The proposals are read from a settled copy (they need the
// gifts' column H); the file keeps only the confirmations.
void donees(TAnswer& store) {
    StartDoneeWorksheet(store);
    // A confirmed spouse brings the question of citizenship: rounds until
    // nothing is left to confirm.
    for (int round = 0; round < 5; ++round) {
        TAnswer settled;
        for (int p = 0; p < kPageCount; ++p)
            for (int c = 0; c <= PageLastCopy[static_cast<size_t>(p)]; ++c) settled.List(p, c) = store.List(p, c);
        SettleReturn(settled);
        const DoneeWorksheet w = MakeDoneeWorksheet(settled);
        bool any = false;
        for (const DoneePerson& person : w.persons)
            for (const DoneeFact& fact : person.facts)
                if (fact.state == FactState::Proposed)
                    any = ConfirmDoneeFact(store, ConfirmationOf(PersonSubject(person), fact)) || any;
        for (const DoneeGift& gift : w.gifts)
            for (const DoneeFact& fact : gift.facts)
                if (fact.state == FactState::Proposed)
                    any = ConfirmDoneeFact(store, ConfirmationOf(GiftSubject(gift), fact)) || any;
        if (!any) return;
    }
}

}  // namespace

void FillSampleReturn(TAnswer& store) {
    Filler f(store);
    page1(f);
    scheduleA(f);
    scheduleB(f);
    schedulesCD(f);
    attachments(store);
    donees(store);
    // Filed on time, the day Robert signed his consent (line 18): the Late
    // Return page shows no penalty, and the balance due is 0 anyway.
    WriteLateFacts(store, {"4/10/2020", "", false, {}});
}

}  // namespace tessel::examples
