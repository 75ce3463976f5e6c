#include "review/FindingKinds.h"

#include <algorithm>

namespace tessel {

namespace {

// The stages, earliest first. Dates and split marks decide which gift takes
// a person's exclusion; the donee worksheet's start and confirmations decide
// the exclusions themselves; the exclusion part of a direct skip (Schedule D,
// Part 1, column C) decides its net transfer, hence the GST exemption it
// needs; the exemption left after the direct skips bounds the automatic
// allocation to trusts. The attachments of adequate disclosure come last:
// their skeletons quote the items' values, dates and the 529 computation,
// which must be the settled ones.
constexpr int kEntries = 0;
constexpr int kDonees = 1;
constexpr int kExclusions = 2;
constexpr int kExemption = 3;
constexpr int kAutomatic = 4;
constexpr int kDisclosure = 5;

constexpr std::string_view kReview = "review.htm";
constexpr std::string_view kDoneesPage = "donees.htm";
constexpr std::string_view kAttachments = "attachments.htm";
constexpr std::string_view kLate = "late_return.htm";
constexpr std::string_view kReturns = "returns.htm";
constexpr std::string_view kFiles = "files.htm";

constexpr FindingKind kKinds[] = {
    // The window's own: a return recovered from a damaged file, until it is saved.
    {"recovered-return", kEntries, kFiles, "damaged"},
    // Identification
    {"donor-name-missing", kEntries, kReview, "identification"},
    {"donor-ssn-missing", kEntries, kReview, "identification"},
    {"donor-ssn-invalid", kEntries, kReview, "identification"},
    {"donor-address-missing", kEntries, kReview, "identification"},
    {"spouse-name-missing", kEntries, kReview, "identification"},
    {"spouse-ssn-missing", kEntries, kReview, "identification"},
    {"spouse-ssn-invalid", kEntries, kReview, "identification"},
    {"spouse-ssn-same-as-donor", kEntries, kReview, "identification"},
    // Gift splitting
    {"split-without-consent", kEntries, kReview, "splitting"},
    {"consent-without-split", kEntries, kReview, "splitting"},
    {"marital-status-missing", kEntries, kReview, "splitting"},
    // Schedule A
    {"gift-without-donee", kEntries, kReview, "schedule-a"},
    {"gift-without-value", kEntries, kReview, "schedule-a"},
    {"item-number-missing", kEntries, kReview, "schedule-a"},
    {"gift-date-missing", kEntries, kReview, "schedule-a"},
    {"gift-date-not-2019", kEntries, kReview, "schedule-a"},
    {"amount-unparsable", kEntries, kReview, "schedule-a"},
    {"amount-not-plain", kEntries, kReview, "schedule-a"},
    // Persons and exclusions
    {"same-donee-twice", kEntries, kReview, "donees"},
    {"deduction-item-missing", kEntries, kReview, "deductions"},
    {"line-4-over-items", kEntries, kReview, "deductions"},
    {"line-5-exclusions", kExclusions, kReview, "deductions"},
    {"line-7-over-items", kExclusions, kReview, "deductions"},
    // Schedule D
    {"nontaxable-over-value", kEntries, kReview, "nontaxable"},
    {"nontaxable-over-exclusion", kExclusions, kReview, "nontaxable"},
    {"nontaxable-under-exclusion", kExclusions, kReview, "nontaxable"},
    {"exemption-over-available", kEntries, kReview, "exemption"},
    {"exemption-over-transfer", kExemption, kReview, "exemption"},
    {"exemption-not-allocated", kExemption, kReview, "exemption"},
    {"skip-in-part-1", kEntries, kReview, "exemption"},
    {"non-skip-in-part-2", kEntries, kReview, "exemption"},
    {"automatic-allocation-missing", kAutomatic, kReview, "automatic"},
    // Split gifts, all or none
    {"split-not-all", kEntries, kReview, "split-all"},
    {"split-gift-to-spouse", kEntries, kReview, "split-all"},
    {"spouse-gift-not-split", kEntries, kReview, "split-all"},
    {"consent-date-missing", kEntries, kReview, "split-all"},
    {"spouse-must-file", kEntries, kReview, "split-all"},
    {"skip-not-on-schedule-d", kEntries, kReview, "direct-skips"},
    // Continuation pages
    {"continuation-gap", kEntries, kReview, "continuation"},
    {"continuation-number-overridden", kEntries, kReview, "continuation"},
    {"continuation-donor-differs", kEntries, kReview, "continuation"},
    // Printed boxes, carrying totals, ranges
    {"text-too-long", kEntries, kReview, "printed"},
    {"amount-too-large", kEntries, kReview, "printed"},
    {"does-not-carry", kEntries, kReview, "carrying"},
    {"overridden", kEntries, kReview, "carrying"},
    {"tax-beyond-range", kEntries, kReview, "ranges"},
    {"negative-amount", kEntries, kReview, "ranges"},
    // Schedules B and C
    {"schedule-c-without-line-19", kEntries, kReview, "schedules-bc"},
    {"line-19-without-schedule-c", kEntries, kReview, "schedules-bc"},
    {"worksheet-year-missing", kEntries, kReview, "schedules-bc"},
    {"schedule-b-credit-rows", kExclusions, kReview, "schedules-bc"},
    // Dates
    {"date-not-plain", kEntries, kReview, "dates"},
    {"date-not-a-date", kEntries, kReview, "dates"},
    // The donor's own history
    {"question-unanswered", kEntries, kReview, "history"},
    {"prior-returns-without-schedule-b", kEntries, kReview, "history"},
    {"schedule-b-without-line-11a", kEntries, kReview, "history"},
    // The donee worksheet
    {"donee-worksheet-start", kDonees, kDoneesPage, "start"},
    {"donee-fact-unconfirmed", kDonees, kDoneesPage, "facts"},
    {"donee-override-differs", kEntries, kDoneesPage, "line10"},
    {"donee-reads-as-spouse", kEntries, kDoneesPage, "facts"},
    {"donee-spouse-citizenship", kEntries, kDoneesPage, "facts"},
    {"split-nonresident-spouse", kEntries, kDoneesPage, "facts"},
    {"donee-trust-without-holders", kEntries, kDoneesPage, "facts"},
    {"donee-power-amount", kEntries, kDoneesPage, "facts"},
    {"donee-address-missing", kEntries, kDoneesPage, "facts"},
    {"529-listed-differs", kDonees, kDoneesPage, "rules"},
    {"529-without-row", kEntries, kDoneesPage, "rules"},
    // Adequate disclosure and the attachments
    {"disclosure-basis", kDisclosure, kAttachments, "checks"},
    {"disclosure-cusip", kDisclosure, kAttachments, "checks"},
    {"disclosure-entity", kDisclosure, kAttachments, "checks"},
    {"disclosure-discount", kDisclosure, kAttachments, "checks"},
    {"disclosure-real-property", kDisclosure, kAttachments, "checks"},
    {"disclosure-trust", kDisclosure, kAttachments, "checks"},
    {"disclosure-529", kDisclosure, kAttachments, "checks"},
    {"disclosure-2632b", kDisclosure, kAttachments, "checks"},
    {"disclosure-2632c", kDisclosure, kAttachments, "checks"},
    {"disclosure-dsue", kDisclosure, kAttachments, "checks"},
    {"disclosure-placeholder", kDisclosure, kAttachments, "checks"},
    {"attachment-item-unknown", kEntries, kAttachments, "checks"},
    {"attachment-kind-unknown", kEntries, kAttachments, "checks"},
    // A late return
    {"late-rate-missing", kEntries, kLate, ""},
    {"late-gift-splitting", kEntries, kLate, ""},
    {"late-qtip-election", kEntries, kLate, ""},
    {"late-election-out", kEntries, kLate, ""},
    {"late-allocation-valued-at-filing", kEntries, kLate, ""},
    {"notice-of-allocation-missing", kEntries, kLate, ""},
    // A couple's two returns
    {"couple-consent", kEntries, kReturns, "couples"},
    {"couple-consent-date", kEntries, kReturns, "couples"},
    {"couple-spouse-files", kEntries, kReturns, "couples"},
    {"couple-gift-missing", kEntries, kReturns, "couples"},
    {"couple-gift-unknown", kEntries, kReturns, "couples"},
    {"couple-gift-donee", kEntries, kReturns, "couples"},
    {"couple-gift-date", kEntries, kReturns, "couples"},
    {"couple-gift-value", kEntries, kReturns, "couples"},
    {"couple-gift-half", kEntries, kReturns, "couples"},
    {"couple-skip-not-on-schedule-d", kEntries, kReturns, "couples"},
    {"couple-gst-allocation", kEntries, kReturns, "couples"},
};

}  // namespace

std::span<const FindingKind> FindingKinds() {
    return kKinds;
}

const FindingKind* FindFindingKind(std::string_view id) {
    const auto it = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const FindingKind& k) { return k.id == id; });
    return it == std::end(kKinds) ? nullptr : &*it;
}

}  // namespace tessel
