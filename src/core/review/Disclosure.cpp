/*
 * Checks a gift tax return for gaps in adequate disclosure and records each gap as a warning
 * Finding, often with a ready attachment skeleton offered as its fix. ReviewDisclosure builds a
 * Disclosure reviewer over the answer store and donee worksheet and calls run. run first collects
 * every Schedule A gift that has a column B entry into items_, reading each description by keyword
 * as cash, securities, entity, real property, trust or tuition program. The later checks compare
 * these items and the ticked boxes against the attachments read from the store once at
 * construction. Every finding goes through add, which numbers offered attachments after the stored
 * ones and offers each kind-and-items pair only once, so the order of calls in run decides which
 * finding carries a shared fix.
 */
#include "review/Disclosure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "answers/Attachments.h"
#include "answers/CaseFold.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "calc/Donees.h"
#include "calc/TaxYear.h"
#include "review/ReviewSupport.h"

namespace tessel::review {

namespace {

namespace P1 = lines::Page1;
namespace P2 = lines::Page2;
using lines::At;

// The election spreads at most five annual exclusions over the year of the
// gift and the four after it.
constexpr int kRatableYears = 5;
// Spans the tax year and the four years after it, joined by a dash: for a kYear of Y the text runs
// from Y to Y+4.
std::string ratablePeriod() {
    return std::to_string(taxyear::kYear) + "\xE2\x80\x93" + std::to_string(taxyear::kYear + kRatableYears - 1);
}

std::string trimmed(std::string_view text) {
    return TrimTrailing(TrimLeading(text));
}

// A stored multi-line entry as the preparer typed it, on one line.
std::string flat(std::string_view text) {
    // Each line break or carriage return becomes one blank, so a CR LF pair gives two blanks. Only
    // the two ends are trimmed.
    std::string out;
    for (const char c : BarsToLineBreaks(text)) out.push_back(c == '\n' || c == '\r' ? ' ' : c);
    return trimmed(out);
}

// Covers ASCII letters and digits only, so any byte of a multi-byte character counts as a word
// boundary.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether the folded text holds `phrase` with no letter or digit on either side.
bool hasPhrase(std::string_view folded, std::string_view phrase) {
    // Every occurrence is tried, not only the first, because the first may sit inside a longer
    // word. With the phrase "sh" and the text "cash sh", the match at 2 fails on the preceding 'a'
    // and the match at 5 succeeds.
    for (size_t at = folded.find(phrase); at != std::string_view::npos; at = folded.find(phrase, at + 1)) {
        const size_t end = at + phrase.size();
        if ((at == 0 || !isWordChar(folded[at - 1])) && (end >= folded.size() || !isWordChar(folded[end])))
            return true;
    }
    return false;
}

bool hasAny(std::string_view folded, std::initializer_list<std::string_view> phrases) {
    return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view p) { return hasPhrase(folded, p); });
}

// A CUSIP as the form asks for it: nine letters and digits, most of them
// digits, the last a digit (the check digit). The check digit itself is not
// verified: a return may cite the number as the broker's statement prints it.
bool isCusip(std::string_view t) {
    // Length and the check-digit position are tested first, so the loop only has to count digits
    // and reject other bytes.
    if (t.size() != 9 || t[8] < '0' || t[8] > '9') return false;
    int digits = 0;
    // Allows digits, capitals and the marks *, @ and #. Lower case is rejected here, so callers
    // upper-case first, as holdsCusip does.
    for (const char c : t) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (!((c >= 'A' && c <= 'Z') || c == '*' || c == '@' || c == '#'))
            return false;
    }
    constexpr int kFewestDigits = 4;
    // Requiring at least four digits keeps a nine-letter word of capitals ending in a digit from
    // passing as a CUSIP.
    return digits >= kFewestDigits;
}

// Whether the text holds a CUSIP as a word of its own (letters in any case).
// Only a word of nine characters is copied, to be read in capitals: an
// attachment's text may be long.
bool holdsCusip(std::string_view text) {
    // A word here may include *, @ and #, so its boundaries differ from those used by hasPhrase.
    const auto part = [](char c) { return isWordChar(c) || c == '*' || c == '@' || c == '#'; };
    constexpr size_t kCusipLength = 9;
    for (size_t i = 0; i < text.size();) {
        if (!part(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && part(text[end])) ++end;
        // Only runs of exactly nine characters are tested. A CUSIP glued to further word
        // characters forms a longer run and is not found.
        if (end - i == kCusipLength) {
            std::string upper(text.substr(i, kCusipLength));
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (isCusip(upper)) return true;
        }
        // Scanning resumes after the run, so each character is looked at a bounded number of
        // times.
        i = end;
    }
    return false;
}

// An employer identification number: 12-3456789, as a word of its own.
bool holdsEin(std::string_view text) {
    // Returns false past the end of the text, so the lookahead at i + 10 needs no bounds check of
    // its own.
    const auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    // A start needs ten characters from it: two digits, a dash and seven digits.
    for (size_t i = 0; i + 10 <= text.size(); ++i) {
        // Skips any start that continues a number or a dashed run. In "112-3456789", start 0 fails
        // on its third character and start 1 is skipped, so the text yields no match.
        if (i > 0 && (digit(i - 1) || text[i - 1] == '-')) continue;
        bool ok = digit(i) && digit(i + 1) && text[i + 2] == '-';
        for (size_t k = 3; ok && k < 10; ++k) ok = digit(i + k);
        // A digit or dash right after the seventh digit makes the match part of a longer number,
        // so "12-34567890" is rejected.
        if (ok && !digit(i + 10) && !(i + 10 < text.size() && text[i + 10] == '-')) return true;
    }
    return false;
}

// The first placeholder of a text, brackets included: "[" a letter … "]" on
// one line; empty when there is none.
std::string firstPlaceholder(std::string_view text) {
    // Every '[' is tried, so an empty "[]" or a bracket whose first character is not a letter does
    // not end the search.
    for (size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
        // Stops at the first ']' or line break. A bracket left open on its own line is skipped
        // rather than paired with a ']' on a later line.
        const size_t close = text.find_first_of("]\n", open + 1);
        if (close == std::string_view::npos || text[close] != ']' || close == open + 1) continue;
        const char first = text[open + 1];
        if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))
            return std::string(text.substr(open, close + 1 - open));
    }
    return {};
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether an ASCII text holds `word` (in lower case) in any letter case: a
// search that skips ahead by the word's length where it can, for texts of
// megabytes.
bool holdsAsciiWord(std::string_view text, std::string_view word) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto same = [&](char a, char b) { return lower(a) == lower(b); };
    const auto hash = [&](char c) { return std::hash<char>()(lower(c)); };
    // Both the hash and the equality lower their argument, so they agree on keys and the match
    // ignores ASCII case on either side.
    const std::boyer_moore_horspool_searcher search(word.begin(), word.end(), hash, same);
    return std::search(text.begin(), text.end(), search) != text.end();
}

// Whether a valuation text says that a discount was taken: "discount"
// other than in the skeleton's heading "Restrictions and discounts:", in a
// line that holds no placeholder and does not say "no discount".
bool mentionsDiscount(std::string_view text) {
    // Most texts never say it: one look over the whole, before a line is folded.
    if (isAscii(text) && !holdsAsciiWord(text, "discount")) return false;
    // Splits on '\n' only, so a trailing '\r' stays in the line and is folded with it.
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // When no newline is left, the last line is taken whole and the loop ends.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // A line of ASCII without the word in any case is passed over unfolded.
        if (isAscii(line) && !holdsAsciiWord(line, "discount"))
            continue;
        std::string f = FoldCase(line);
        // Removes only the first heading in the line. The heading itself contains the word
        // discount, so without this erase every filled valuation skeleton would count as
        // mentioning one.
        if (const size_t heading = f.find("restrictions and discounts:"); heading != std::string::npos)
            f.erase(heading, std::string_view("restrictions and discounts:").size());
        // A line that still holds a placeholder is unfinished skeleton text. The entity skeleton's
        // line, after its heading is erased, still says "each discount with its percentage" inside
        // brackets and is skipped here.
        if (f.find("discount") == std::string::npos || HoldsPlaceholder(line)) continue;
        // A line that denies a discount, such as "no discount was taken", does not count.
        if (f.find("no discount") != std::string::npos || trimmed(f) == "none") continue;
        return true;
    }
    return false;
}

// What a gift's description says it is.
struct Reading {
    // The flags are independent except where readGift links them, so several can be true at once.
    // For example, "cash in trust" reads as both cash and trust.
    bool cash = false;
    bool securities = false;
    bool entity = false;
    bool realProperty = false;
    bool trust = false;
    bool tuitionProgram = false;
};

// Folds the description with its bars turned into line breaks, then sets each kind by whole-word
// keywords. The exceptions are "qualified tuition program", "529 plan" and "interest in", which
// are plain substring tests.
Reading readGift(std::string_view description) {
    const std::string f = FoldCase(BarsToLineBreaks(description));
    Reading r;
    r.tuitionProgram = f.find("qualified tuition program") != std::string::npos || hasPhrase(f, "529") ||
                       f.find("529 plan") != std::string::npos;
    // A qualified tuition program takes cash only.
    r.cash = hasAny(f, {"cash", "check", "cheque", "wire", "wired", "wire transfer"}) || r.tuitionProgram;
    // "interest in" matches anywhere in the text. "a remainder interest in a fund" therefore reads
    // as an entity and, by the next rule, not as securities.
    r.entity = hasAny(f, {"llc", "l.l.c", "lp", "l.p", "flp", "partnership", "membership", "closely held",
                          "closely-held", "family company"}) ||
               f.find("interest in") != std::string::npos;
    // Securities are read only when the gift is not an entity. "shares of the family company"
    // reads as an entity alone, so no CUSIP is asked for it.
    r.securities = !r.entity && hasAny(f, {"sh", "share", "shares", "stock", "stocks", "bond", "bonds", "note", "notes",
                                           "unit", "units", "fund", "mutual fund"});
    r.realProperty = hasAny(f, {"real estate", "real property", "acre", "acres", "lot", "parcel", "residence",
                                "property at", "condominium", "farmland"});
    // Matches the whole word only: "trustee" and "trusts" do not match, so "shares held by
    // trustee" is not read as a gift in trust.
    r.trust = hasPhrase(f, "trust");
    return r;
}

// One gift of Schedule A with a donee or description.
struct Item {
    // Points at the Schedule A list the gift came from, which supplies the page, copy and line
    // layout for every later lookup of the row.
    const ScheduleAList* list;
    int row;
    // Holds the part, the spouse flag and the item number. Attachments name gifts by this value,
    // and attachedTo and attachmentWords compare it with ==.
    AttachmentItem id;
    std::string description;  // column B on one line
    Reading reading;
};

// Reads answers through the privately inherited EntryReader. One instance serves one run, because
// items_, found_ and offered_ only grow.
class Disclosure : private EntryReader {
public:
    // attachments_ is read once here and never changed, so positions in it stay valid as keys for
    // found_ and for attachment line numbers.
    Disclosure(const TAnswer& store, const DoneeWorksheet& donees, std::vector<Finding>& findings)
        : EntryReader(store), donees_(donees), findings_(findings), attachments_(ReadAttachments(store)) {}

    void run() {
        // Must run first, because every later check reads items_.
        collectItems();
        for (const Item& g : items_) item(g);
        lineA();
        lineB();
        // Part 3 column C carries the 2632(c) election and Part 2 column C the 2632(b) election
        // out; elections matches items by g.id.part.
        elections(3, AttachmentKind::Election2632c, "disclosure-2632c");
        elections(2, AttachmentKind::Election2632bOut, "disclosure-2632b");
        dsue();
        placeholders();
        attachmentWords();
    }

private:
    // An attachment equal in kind and items to one already offered in this run is dropped. The
    // finding keeps its text but gets no fix.
    void add(Severity severity, const char* id, std::string text, int page, int copy, int line,
             std::optional<Attachment> attachment = std::nullopt) {
        Finding f{severity, id, std::move(text), page, copy, line};
        if (attachment) {
            // The fix adds it after the attachments the return holds, and
            // one finding's attachment is offered once even where several
            // rules ask for it.
            for (const Attachment& a : offered_)
                if (a.kind == attachment->kind && a.items == attachment->items) attachment.reset();
            // Items the file cannot keep as they are get no attachment:
            // their item numbers are the preparer's to mend first.
            if (attachment && !ItemsReadBack(attachment->items)) attachment.reset();
        }
        if (attachment) {
            // Numbers a new attachment after the stored ones and any earlier offers. With 3 stored
            // and 1 already offered, this one takes index 4, the fifth slot.
            const int index = static_cast<int>(attachments_.size() + offered_.size());
            offered_.push_back(*attachment);
            // The slot is clamped to the last attachment line, so once kMaxAttachments is reached
            // every further fix points at that same line.
            Fix fix{kAttachmentPage, 0, AttachmentLine(std::min(index, kMaxAttachments - 1)), {}, false,
                    std::move(attachment)};
            f.fix = std::move(fix);
        }
        findings_.push_back(std::move(f));
    }

    void collectItems() {
        for (const ScheduleAList& list : ScheduleALists()) {
            for (int row = 0; row < list.rows; ++row) {
                // A row with an empty column B is not an item, whatever else the row holds.
                const AnswerText b = text(list.page, list.copy, list.b(row));
                if (isBlank(b)) continue;
                std::string number = trimmed(text(list.page, list.copy, list.a(row)));
                // A blank column A gets a number from the row's position. On page 2, row r is r +
                // 1. On other pages the number is 4 + copy × rows + r + 1, so row 0 of copy 1 of a
                // 10-row list gives 15.
                if (number.empty())
                    number = std::to_string((list.page == P2::kPage ? 0 : 4 + list.copy * list.rows) + row + 1);
                // The description is kept flattened for messages, while the kinds are read from
                // the raw text, where readGift turns bars into line breaks itself.
                items_.push_back({&list, row, {list.part, list.spouse, number}, flat(b), readGift(b)});
            }
        }
    }

    // Scans every stored attachment on each call. The returned pointers point into attachments_,
    // which never changes after construction.
    std::vector<const Attachment*> attachedTo(const AttachmentItem& id) const {
        std::vector<const Attachment*> out;
        for (const Attachment& a : attachments_)
            if (std::find(a.items.begin(), a.items.end(), id) != a.items.end()) out.push_back(&a);
        return out;
    }
    bool hasKind(const AttachmentItem& id, AttachmentKind kind) const {
        const auto all = attachedTo(id);
        return std::any_of(all.begin(), all.end(), [&](const Attachment* a) { return a->kind == kind; });
    }
    bool hasKind(AttachmentKind kind) const {
        return std::any_of(attachments_.begin(), attachments_.end(),
                           [&](const Attachment& a) { return a.kind == kind; });
    }
    // Whether the item's description or one of its attachments (title or
    // text) holds what `test` looks for. An attachment is looked at once
    // for each test, however many items it names: its text may be long.
    enum Test { kCusip, kEin, kTests };
    // The description is tested on every call. Only attachment results are cached in found_, by
    // the attachment's position and the test.
    bool disclosed(const Item& g, Test test) const {
        const auto holds = [test](std::string_view t) { return test == kCusip ? holdsCusip(t) : holdsEin(t); };
        if (holds(g.description)) return true;
        // Sized lazily to one slot per attachment. attachments_ is fixed, so the size stays right
        // for the whole run.
        if (found_.empty()) found_.resize(attachments_.size());
        for (const Attachment* a : attachedTo(g.id)) {
            // An attachment named by several items is scanned once per test, and the stored answer
            // is reused for the rest.
            std::optional<bool>& known = found_[static_cast<size_t>(a - attachments_.data())][test];
            if (!known) known = holds(a->title) || holds(a->text);
            if (*known) return true;
        }
        return false;
    }

    // Unknown facts become bracketed placeholders. If they are left in an attachment once it is
    // stored, placeholders() reports them.
    std::string valueText(const Item& g) const {
        const AnswerText v = text(g.list->page, g.list->copy, g.list->value(g.row));
        return isBlank(v) ? std::string("[value at date of gift]") : dollars(amountOf(v));
    }
    std::string dateText(const Item& g) const {
        const std::string d = trimmed(text(g.list->page, g.list->copy, g.list->date(g.row)));
        return d.empty() ? std::string("[date of gift]") : d;
    }
    std::string basisText(const Item& g) const {
        // Column D lies layout.d lines after the row's column A line, the same offset that item
        // uses for its basis check.
        const int line = g.list->layout.a(g.row) + g.list->layout.d;
        const AnswerText v = text(g.list->page, g.list->copy, line);
        return isBlank(v) ? std::string("[donor\xE2\x80\x99s adjusted basis]") : dollars(amountOf(v));
    }
    std::string giftLines(const Item& g) const {
        // Cash has no basis to give.
        return "Gift: " + AttachmentItemName(g.id) + "\nDonee and description (column B): " + g.description +
               "\nDate of gift: " + dateText(g) + "\nValue at date of gift: " + valueText(g) + "\n" +
               (g.reading.cash ? std::string() : "Donor\xE2\x80\x99s adjusted basis: " + basisText(g) + "\n");
    }

    // Picks one body by reading: securities first, then entity, then a general property body.
    // Because securities excludes entity, any gift with neither flag falls to the last branch,
    // real property included.
    Attachment valuationSkeleton(const Item& g) const {
        std::string body = giftLines(g);
        if (g.reading.securities) {
            body +=
                "CUSIP number: [CUSIP number]\n"
                "Method of valuation: the mean of the highest and lowest quoted selling prices on the date of gift "
                "([exchange], high [high], low [low], [number of shares or units] at [mean price] each).\n";
        } else if (g.reading.entity) {
            body +=
                "Entity: [name of the entity], EIN [entity\xE2\x80\x99s EIN]\n"
                "Interest given: [the interest given and the rights that come with it]\n"
                "Method of valuation: [valuation method]\n"
                "Financial data used: [balance sheets, earnings and net asset value used]\n"
                "Restrictions and discounts: [restrictions on the interest, and each discount with its "
                "percentage, or none]\n"
                "Qualified appraisal: [appraiser\xE2\x80\x99s name and qualifications and the date of the "
                "appraisal, or none]\n";
        } else {
            body +=
                "Description of the property: [description]\n"
                "Method of valuation: [valuation method]\n"
                "Qualified appraisal: [appraiser\xE2\x80\x99s name and qualifications and the date of the "
                "appraisal, or none]\n"
                "Restrictions and discounts: [each discount with its percentage, or none]\n";
        }
        body +=
            "Consideration received by the donor: [consideration, or none]\n"
            "Position contrary to regulations or rulings: [position, or none]";
        // Names only this item, so add's duplicate test matches it against any other valuation
        // offer for the same gift.
        return {AttachmentKind::Valuation, "Valuation of " + AttachmentItemName(g.id), {g.id}, body};
    }

    Attachment trustSkeleton(const Item& g) const {
        std::string body = giftLines(g);
        body += "Trust\xE2\x80\x99s EIN: [trust\xE2\x80\x99s EIN]\n"
                "Trustees: [trustees\xE2\x80\x99 names]\n"
                "Terms of the trust: [a description of the trust\xE2\x80\x99s terms (beneficiaries, their "
                "interests, powers of withdrawal), or \xE2\x80\x9C" "A copy of the trust instrument is "
                "attached.\xE2\x80\x9D]";
        return {AttachmentKind::Trust, "Trust instrument and terms, " + AttachmentItemName(g.id), {g.id}, body};
    }

    // Runs the rules for one gift in order: basis, CUSIP, entity, real property, then trust.
    // Several rules can offer the same valuation skeleton, and add keeps only the first. A gift
    // read as both securities and real property therefore gets its skeleton with the CUSIP
    // finding.
    void item(const Item& g) {
        const ScheduleAList& l = *g.list;
        const int p = l.page, c = l.copy;
        const std::string name = ScheduleAItemName(l, g.row, s_);
        // The EIN search runs only for entities and trusts, and its one result serves both of
        // those rules.
        const bool ein = (g.reading.entity || g.reading.trust) && disclosed(g, kEin);
        const int basisLine = l.layout.a(g.row) + l.layout.d;
        if (!g.reading.cash && isBlank(text(p, c, basisLine)))
            add(Severity::Warning, "disclosure-basis",
                name + " is not a gift of cash, but the donor\xE2\x80\x99s adjusted basis (column D) is empty. "
                       "Enter the basis: the form asks for it for every gift of property.",
                p, c, basisLine);
        // Taken before any finding is added, so a skeleton offered during this run does not count
        // as attached.
        const bool valuation = hasKind(g.id, AttachmentKind::Valuation);
        if (g.reading.securities && !disclosed(g, kCusip))
            add(Severity::Warning, "disclosure-cusip",
                name + " reads as securities, but no 9-character CUSIP number is given in column B or in an "
                       "attachment for the item. Give the CUSIP number of each security.",
                p, c, l.b(g.row), valuation ? std::nullopt : std::optional(valuationSkeleton(g)));
        // Silent only when both the EIN and a valuation are present. The message names what is
        // missing: with an EIN but no valuation, it asks only for the valuation attachment.
        if (g.reading.entity && (!ein || !valuation))
            add(Severity::Warning, "disclosure-entity",
                name + " reads as an interest in a closely held entity; adequate disclosure asks for " +
                    (ein ? std::string() : std::string("the entity\xE2\x80\x99s EIN")) +
                    (!ein && !valuation ? " and " : "") +
                    (valuation ? std::string()
                               : std::string("a valuation attachment (method, financial data, discounts, or a "
                                             "qualified appraisal)")) +
                    ".",
                p, c, l.b(g.row), valuation ? std::nullopt : std::optional(valuationSkeleton(g)));
        // Always offers the skeleton; add drops it when an earlier rule has already offered one
        // for this gift.
        if (g.reading.realProperty && !valuation)
            add(Severity::Warning, "disclosure-real-property",
                name + " reads as real property, but no valuation or appraisal is attached for it. Attach the "
                       "appraisal or the method of valuation.",
                p, c, l.b(g.row), valuationSkeleton(g));
        const bool trustAttached = hasKind(g.id, AttachmentKind::Trust);
        if (g.reading.trust && (!ein || !trustAttached))
            add(Severity::Warning, "disclosure-trust",
                name + " is a gift in trust; adequate disclosure asks for " +
                    (ein ? std::string() : std::string("the trust\xE2\x80\x99s EIN")) +
                    (!ein && !trustAttached ? " and " : "") +
                    (trustAttached ? std::string()
                                   : std::string("a description of the trust\xE2\x80\x99s terms or a copy of "
                                                 "the instrument")) +
                    ".",
                p, c, l.b(g.row), trustAttached ? std::nullopt : std::optional(trustSkeleton(g)));
    }

    void lineA() {
        // Only stored valuation attachments are searched; skeletons offered during this run are
        // never looked at.
        const bool discountMentioned = std::any_of(attachments_.begin(), attachments_.end(), [](const Attachment& a) {
            return a.kind == AttachmentKind::Valuation && mentionsDiscount(a.text);
        });
        if (marked(P2::QuestionAYes) && !hasKind(AttachmentKind::Discount)) {
            std::vector<AttachmentItem> ids;
            // Entities and real property are the gifts listed as candidates for the discount. With
            // none of them, the body keeps the "[item numbers]" placeholder.
            for (const Item& g : items_)
                if (g.reading.entity || g.reading.realProperty) ids.push_back(g.id);
            std::string body =
                "Items whose value reflects a valuation discount: " +
                (ids.empty() ? std::string("[item numbers]") : AttachmentItemsText(ids)) +
                "\nFor each item: the discount taken (lack of control, lack of marketability, fractional "
                "interest, blockage), its percentage, and the facts that support it: [discounts and reasons]\n"
                "Value before and after the discounts: [values]";
            add(Severity::Warning, "disclosure-discount",
                "Line A on Schedule A is Yes (a value reflects a valuation discount), but no explanation of the "
                "discount is attached.",
                P2::QuestionAYes.page, 0, P2::QuestionAYes.line,
                Attachment{AttachmentKind::Discount, "Explanation of valuation discounts", ids, body});
        } else if (marked(P2::QuestionANo) && discountMentioned) {
            add(Severity::Warning, "disclosure-discount",
                "Line A on Schedule A is No, but a valuation attachment mentions a discount. If a value reflects "
                "a discount, answer line A Yes and attach the explanation.",
                P2::QuestionANo.page, 0, P2::QuestionANo.line);
        }
    }

    void lineB() {
        // Does nothing unless box B is ticked and no 529 election attachment is stored.
        if (!marked(P2::Section529Box) || hasKind(AttachmentKind::Election529)) return;
        std::vector<AttachmentItem> ids;
        std::string body = std::string("The donor elects under section 529(c)(2)(B) to treat the contributions "
                                       "below to qualified tuition programs as made ratably over the five years ") +
                           ratablePeriod() + ".\n";
        // The contribution and the amount elected are facts of the donee
        // worksheet; the amount listed for the year is only a fifth of the
        // ratable part, so it is never taken for the contribution.
        for (const Item& g : items_) {
            if (!g.reading.tuitionProgram) continue;
            ids.push_back(g.id);
            // Looks up the donee worksheet by the gift's column A location. A gift the worksheet
            // does not hold takes its beneficiary from the description and gets placeholder
            // amounts.
            const DoneeGift* gift = donees_.giftAt({g.list->page, g.list->copy, g.list->a(g.row)});
            const DoneeFact* plan = gift ? gift->fact(DoneeFactKind::Plan529) : nullptr;
            const Plan529Facts facts = plan ? ReadPlan529(plan->value) : Plan529Facts{};
            const DoneePerson* person = gift ? &donees_.persons[gift->person] : nullptr;
            const std::string beneficiary =
                person ? person->name.substr(0, person->name.find(',')) : g.description;
            body += "\n" + AttachmentItemName(g.id) + ": " + g.description + "\n  Beneficiary: " + beneficiary;
            // Without known plan facts, this gift's part gets placeholders instead of amounts, and
            // the loop moves on to the next gift.
            if (!facts.known) {
                body += "\n  Contribution: [the whole contribution]\n  Amount elected (at most 5 \xC3\x97 " +
                        dollars(taxyear::kAnnualExclusion) + "): [the amount elected]\n  Gift of " +
                        std::to_string(taxyear::kYear) + " (one fifth of the amount elected): [one fifth]\n";
                continue;
            }
            body += "\n  Contribution: " + dollars(facts.contribution) + "\n  Treated as made ratably over " +
                    ratablePeriod() + " (at most 5 \xC3\x97 " + dollars(taxyear::kAnnualExclusion) +
                    "): " + dollars(facts.elected) + "\n  Gift of " + std::to_string(taxyear::kYear) +
                    " (one fifth): " + dollars(facts.fifth()) + "\n  Excess reported in full in " +
                    std::to_string(taxyear::kYear) + ": " + dollars(facts.excess()) + "\n";
        }
        // With box B ticked but no gift read as a tuition program, the body still carries one
        // placeholder line for the contributions.
        if (ids.empty())
            body += "\n[each contribution to a qualified tuition program, its beneficiary and its amount]\n";
        body += "\nThe donor will report one fifth of each ratable part as a gift in each of the years " +
                ratablePeriod() + ".";
        add(Severity::Warning, "disclosure-529",
            "Line B on Schedule A is ticked (529(c)(2)(B) election), but the election\xE2\x80\x99s explanation "
            "is not attached.",
            P2::Section529Box.page, 0, P2::Section529Box.line,
            Attachment{AttachmentKind::Election529, "Election under section 529(c)(2)(B)", ids, body});
    }

    // Column C of Schedule A, Part 2 (2632(b) election out) or Part 3
    // (2632(c) election): each ticked item needs the election's statement.
    void elections(int part, AttachmentKind kind, const char* id) {
        // An item counts only when its part matches, its column C is ticked and it has no
        // attachment of this kind. All such items share one finding and one attachment.
        std::vector<const Item*> missing;
        for (const Item& g : items_)
            if (g.id.part == part && marked(g.list->page, g.list->copy, g.list->c(g.row)) && !hasKind(g.id, kind))
                missing.push_back(&g);
        if (missing.empty()) return;
        std::vector<AttachmentItem> ids;
        std::string listed;
        for (const Item* g : missing) {
            ids.push_back(g->id);
            listed += "\n" + AttachmentItemName(g->id) + ": " + g->description + ", " + dateText(*g) + ", " +
                      valueText(*g);
        }
        const bool c = kind == AttachmentKind::Election2632c;
        const std::string body =
            c ? "Election under section 2632(c)(5) for the transfers in trust below:" + listed +
                    "\n\nThe donor elects [under section 2632(c)(5)(A)(i) that the automatic allocation not apply to "
                    "these transfers (and to all later transfers to the trust) / under section 2632(c)(5)(A)(ii) to "
                    "treat the trust as a GST trust].\nTrust\xE2\x80\x99s EIN: [trust\xE2\x80\x99s EIN]"
              : "Election out of the automatic allocation of GST exemption under section 2632(b)(3). The donor "
                "elects that the automatic allocation rules do not apply to the direct skips below:" +
                    listed;
        // The finding points at the first missing item's column C, in items_ order.
        const Item& first = *missing.front();
        add(Severity::Warning, id,
            std::to_string(missing.size()) + (missing.size() == 1 ? " gift" : " gifts") + " of Schedule A, Part " +
                std::to_string(part) + " " + (missing.size() == 1 ? "has" : "have") + " column C (" +
                (c ? "2632(c) election" : "2632(b) election out") +
                ") ticked, but the election\xE2\x80\x99s statement is not attached for " +
                (missing.size() == 1 ? "it" : "them") + ".",
            first.list->page, first.list->copy, first.list->c(first.row),
            Attachment{kind, c ? "Election under section 2632(c)" : "Election out under section 2632(b)(3)", ids,
                       body});
    }

    void dsue() {
        if (!marked(P1::Line19Yes) || hasKind(AttachmentKind::DsueSupport)) return;
        const lines::DsueList& rows = lines::ScheduleCRows;
        const std::string name = trimmed(text(rows.page, 0, rows.a(0) + lines::DsueList::name));
        const std::string died = trimmed(text(rows.page, 0, rows.a(0) + lines::DsueList::dateOfDeath));
        const std::string body =
            "Deceased spousal unused exclusion (DSUE) amount applied on Schedule C\n"
            "Predeceased spouse: " +
            (name.empty() ? std::string("[name of the deceased spouse]") : name) +
            "\nDate of death: " + (died.empty() ? std::string("[date of death]") : died) +
            "\nThe executor elected portability on the estate tax return (Form 706) filed [date filed].\n"
            "Attached from that Form 706: [pages 1 to 3 and Part 6, the DSUE computation]";
        add(Severity::Warning, "disclosure-dsue",
            "Line 19 on page 1 is Yes (DSUE amount applied), but the predeceased spouse\xE2\x80\x99s Form 706 "
            "pages are not attached.",
            P1::Line19Yes.page, 0, P1::Line19Yes.line,
            Attachment{AttachmentKind::DsueSupport, "DSUE amount applied", {}, body});
    }

    void placeholders() {
        // Looks only at stored attachments. Skeletons offered during this run hold placeholders by
        // design and are not checked.
        for (size_t k = 0; k < attachments_.size(); ++k) {
            const Attachment& a = attachments_[k];
            // Joins title and text with a line break, so a placeholder cannot run from the title
            // into the text.
            const std::string first = firstPlaceholder(a.title + "\n" + a.text);
            if (first.empty()) continue;
            // Attachments are numbered from 1 in the message, while the finding points at
            // AttachmentLine(k) for the zero-based position.
            add(Severity::Warning, "disclosure-placeholder",
                "Attachment " + std::to_string(k + 1) + " (" + AttachmentKindName(a.kind) + ", " + inQuotes(a.title) +
                    ") still holds a placeholder in brackets, such as " + inQuotes(first) +
                    ". Replace each with what it asks for.",
                kAttachmentPage, 0, AttachmentLine(static_cast<int>(k)));
        }
    }

    // What an attachment says that this program cannot follow is kept as
    // written, and said here: a kind word it does not know, an item that is
    // no gift of Schedule A.
    void attachmentWords() {
        for (size_t k = 0; k < attachments_.size(); ++k) {
            const Attachment& a = attachments_[k];
            const int line = AttachmentLine(static_cast<int>(k));
            const std::string which = "Attachment " + std::to_string(k + 1) + " (" + inQuotes(a.title) + ")";
            // Any nonempty kindWord is reported. The message says the attachment is kept as
            // written and counts as Other.
            if (!a.kindWord.empty())
                add(Severity::Warning, "attachment-kind-unknown",
                    which + " has the kind " + inQuotes(a.kindWord) +
                        ", which this program does not know; it is kept as written and counts as Other. Choose "
                        "its kind on the Attachments page.",
                    kAttachmentPage, 0, line);
            for (const AttachmentItem& id : a.items) {
                // Compares against items_ only, so an attachment naming a row whose column B is
                // blank also gets this warning.
                const bool known = std::any_of(items_.begin(), items_.end(), [&](const Item& g) { return g.id == id; });
                if (known) continue;
                // Part 0 gets the wording for an item text that did not read as an item; any other
                // part is reported as no gift of the return. The finding points at line + 2 of the
                // attachment's lines.
                add(Severity::Warning, "attachment-item-unknown",
                    which + " names " +
                        (id.part == 0 ? inQuotes(id.number) + ", which is not written as an item (Part, S for the "
                                                              "spouse\xE2\x80\x99s list, a colon and the item "
                                                              "number: 1:3, 3S:1)"
                                      : AttachmentItemName(id) + ", which is no gift of the return") +
                        ". It is kept as written; correct or remove it on the Attachments page.",
                    kAttachmentPage, 0, line + 2);
            }
        }
    }

    const DoneeWorksheet& donees_;
    std::vector<Finding>& findings_;
    const std::vector<Attachment> attachments_;
    // What each attachment was found to hold, by test, once looked at.
    mutable std::vector<std::array<std::optional<bool>, kTests>> found_;
    std::vector<Item> items_;
    // Holds the attachments offered as fixes during this run, in order. Their count sets the slot
    // of the next offered fix in add.
    std::vector<Attachment> offered_;
};

}  // namespace

// Exposes the same election arithmetic that lineB reads through Plan529Facts: the contribution,
// the amount elected, its fifth and the excess.
Ratable529 Compute529(double contribution) {
    const Plan529Facts election = Plan529Election(contribution);
    return {election.contribution, election.elected, election.fifth(), election.excess()};
}

bool HoldsPlaceholder(std::string_view text) {
    return !firstPlaceholder(text).empty();
}

// The reviewer is a temporary, so its caches and offered list last only for this call. Findings
// are appended to the caller's vector, never cleared.
void ReviewDisclosure(const TAnswer& store, const DoneeWorksheet& donees, std::vector<Finding>& findings) {
    Disclosure(store, donees, findings).run();
}

}  // namespace tessel::review
