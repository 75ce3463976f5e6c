// A couple's two returns checked against each other: the sample return and
// the consenting spouse's return made from it, agreeing, then with one
// disagreement at a time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "answers/Answers.h"
#include "answers/LineNames.h"
#include "calc/Settle.h"
#include "explain/Explain.h"
#include "files/ClientFile.h"
#include "returns/Couples.h"
#include "returns/Spouse.h"
#include "review/Review.h"

namespace tessel {
namespace {

struct Couple {
    std::unique_ptr<TAnswer> donor = std::make_unique<TAnswer>();
    std::unique_ptr<TAnswer> spouse;

    Couple() {
        test::ReportRecorder quiet;
        EXPECT_TRUE(ReadClientFileAt(TESSEL_SAMPLE_FILE, *donor, "sample.rf9"));
        SettleReturn(*donor);
        spouse = MakeSpouseReturn(*donor);
    }

    CoupleFindings compare() {
        test::ReportRecorder quiet;
        SettleReturn(*donor);
        SettleReturn(*spouse);
        return CompareCouple(CoupleFactsOf(*donor), "sample.rf9", CoupleFactsOf(*spouse), "spouse.rf9");
    }
};

std::string listed(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings)
        out += "  " + AddressText({f.page, f.copy, f.line}) + " [" + f.id + "] " + f.text + "\n";
    return out;
}

TEST(Couples, TheSampleAndTheSpousesReturnMadeFromItAgree) {
    Couple c;
    EXPECT_TRUE(IsCouple(CoupleFactsOf(*c.donor), CoupleFactsOf(*c.spouse)));
    const CoupleFindings found = c.compare();
    EXPECT_TRUE(found.first.empty()) << listed(found.first);
    EXPECT_TRUE(found.second.empty()) << listed(found.second);
}

// One disagreement each, made on the spouse's return (or the donor's) and
// found at its place in both files.
struct Disagreement {
    const char* name;
    std::function<void(TAnswer& donor, TAnswer& spouse)> change;
    const char* id;
    LineAddress inDonor, inSpouse;
};

void put(TAnswer& s, int page, int line, std::string text) {
    s.SetText(page, 0, line, std::move(text));
}

// The sample splits, among others, Schedule A Part 1 item 2 (page 2, line
// 10: donee 11, date 13, value 14, column H 16) and the direct skip Part 2
// item 1 (line 75); the spouse's return lists them as its gifts made by
// spouse (lines 45 and 115), and Schedule D, Part 3 allocates exemption to
// that skip on both (5:60 and 5:102).
const Disagreement kDisagreements[] = {
    {"value",
     [](TAnswer&, TAnswer& s) { put(s, 2, 49, "60,000"); },
     "couple-gift-value",
     {2, 0, 14},
     {2, 0, 49}},
    {"date",
     [](TAnswer&, TAnswer& s) { put(s, 2, 48, "3/5/2019"); },
     "couple-gift-date",
     {2, 0, 13},
     {2, 0, 48}},
    {"donee",
     [](TAnswer&, TAnswer& s) { put(s, 2, 46, "Someone Else"); },
     "couple-gift-donee",
     {2, 0, 11},
     {2, 0, 46}},
    {"split gift missing on the spouse's return",
     [](TAnswer&, TAnswer& s) {
         for (int line = 45; line <= 51; ++line) put(s, 2, line, "");
         put(s, 2, 67, "");
     },
     "couple-gift-missing",
     {2, 0, 10},
     {2, 0, 46}},
    {"gift made by spouse that the donor does not split",
     [](TAnswer& d, TAnswer&) { put(d, 2, 32, ""); },
     "couple-gift-unknown",
     {2, 0, 3},
     {2, 0, 45}},
    {"column H not half",
     [](TAnswer&, TAnswer& s) { put(s, 2, 67, ""); },
     "couple-gift-half",
     {2, 0, 16},
     {2, 0, 51}},
    {"consent dates",
     [](TAnswer&, TAnswer& s) { put(s, 1, 26, "4/11/2020"); },
     "couple-consent-date",
     {1, 0, 26},
     {1, 0, 26}},
    {"line 12 not Yes",
     [](TAnswer&, TAnswer& s) { put(s, 1, 16, ""); },
     "couple-consent",
     {1, 0, 16},
     {1, 0, 16}},
    {"line 17 not Yes",
     [](TAnswer&, TAnswer& s) { put(s, 1, 47, ""); },
     "couple-spouse-files",
     {1, 0, 19},
     {1, 0, 47}},
    {"direct skip not on Schedule D",
     [](TAnswer&, TAnswer& s) { put(s, 2, 115, ""); },
     "couple-skip-not-on-schedule-d",
     {2, 0, 75},
     {2, 0, 115}},
    {"GST exemption on one side only",
     [](TAnswer&, TAnswer& s) { put(s, 5, 102, ""); },
     "couple-gst-allocation",
     {5, 0, 60},
     {5, 0, 102}},
};

TEST(Couples, EachDisagreementIsFoundAtItsPlaceInBothFiles) {
    for (const Disagreement& d : kDisagreements) {
        SCOPED_TRACE(d.name);
        Couple c;
        d.change(*c.donor, *c.spouse);
        const CoupleFindings found = c.compare();
        ASSERT_EQ(found.first.size(), 1u) << listed(found.first);
        ASSERT_EQ(found.second.size(), 1u) << listed(found.second);
        const Finding& inDonor = found.first[0];
        const Finding& inSpouse = found.second[0];
        EXPECT_EQ(inDonor.id, d.id);
        EXPECT_EQ(inSpouse.id, d.id);
        EXPECT_EQ((LineAddress{inDonor.page, inDonor.copy, inDonor.line}), d.inDonor) << inDonor.text;
        EXPECT_EQ((LineAddress{inSpouse.page, inSpouse.copy, inSpouse.line}), d.inSpouse) << inSpouse.text;
        // Each names the other file and the other place, in the form's words.
        EXPECT_NE(inDonor.text.find("spouse.rf9"), std::string::npos) << inDonor.text;
        EXPECT_NE(inSpouse.text.find("sample.rf9"), std::string::npos) << inSpouse.text;
        const std::string spousePlace = LinePlace(d.inSpouse), donorPlace = LinePlace(d.inDonor);
        if (d.inSpouse.page != 1 || d.inDonor.page != 1 || d.inSpouse.line == d.inDonor.line) {
            EXPECT_NE(inDonor.text.find(spousePlace), std::string::npos) << inDonor.text;
            EXPECT_NE(inSpouse.text.find(donorPlace), std::string::npos) << inSpouse.text;
        }
        EXPECT_EQ(inDonor.severity, Severity::Warning);
    }
}

// The spouse's return was made by the program: a gift it lists differently
// is fixed on its side, and the fix makes the two agree. The donor's return
// was not, so its side only warns.
TEST(Couples, TheFixOnAReturnTheProgramMadeCopiesTheSpousesEntry) {
    Couple c;
    put(*c.spouse, 2, 49, "60,000");
    put(*c.spouse, 1, 26, "4/11/2020");
    CoupleFindings found = c.compare();
    for (const Finding& f : found.first) EXPECT_FALSE(f.fix) << f.text;
    ASSERT_EQ(found.second.size(), 2u) << listed(found.second);
    for (const Finding& f : found.second) {
        ASSERT_TRUE(f.fix) << f.text;
        EXPECT_TRUE(ApplyFix(*c.spouse, *f.fix));
    }
    EXPECT_EQ(c.spouse->Text(2, 0, 49), "64,000");
    found = c.compare();
    EXPECT_TRUE(found.empty()) << listed(found.first) << listed(found.second);
}

TEST(Couples, ReturnsThatAreNotACoupleAreNotCompared) {
    Couple c;
    const CoupleFacts donor = CoupleFactsOf(*c.donor);
    CoupleFacts other = CoupleFactsOf(*c.spouse);
    other.ssn = "111223333";  // another person's return
    EXPECT_FALSE(IsCouple(donor, other));
    CoupleFacts neither = CoupleFactsOf(*c.spouse);
    CoupleFacts donorNoConsent = donor;
    neither.consents = donorNoConsent.consents = false;  // nobody splits gifts
    EXPECT_FALSE(IsCouple(donorNoConsent, neither));
    EXPECT_TRUE(FindCouples({&donor, &other, &donorNoConsent}).empty());
    // Of three returns the two that are a couple pair, whatever their order.
    const CoupleFacts spouse = CoupleFactsOf(*c.spouse);
    const auto pairs = FindCouples({&other, &spouse, &donor});
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], (std::pair<size_t, size_t>{1, 2}));
}

}  // namespace
}  // namespace tessel
