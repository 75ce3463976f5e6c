#include "print/Statements.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "answers/Ansi.h"
#include "answers/Attachments.h"
#include "answers/LineNames.h"
#include "answers/Lines.h"
#include "calc/LateReturn.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "print/FileNoCase.h"
#include "print/MarkerFormat.h"
#include "print/PrtSend.h"

namespace tessel {

namespace {

namespace L = lines;

// The measure of a box is the smallest size of the fitting table: a
// statement reference is the last resort, so it takes all the room there is.
constexpr FitSize kSmallest = kFitSizes.back();
constexpr double kUnitsPerInch = 96;
constexpr double kPointCorrection = 0.75;

bool fitsAtSmallest(std::string_view text, double width, const TextMeasurer& measurer) {
    return kUnitsPerInch * width > measurer.TextWidth(text, kSmallest.points) / kPointCorrection;
}

std::string partName(int part) {
    return "Schedule A, Part " + std::to_string(part);
}

// Column B of the gift lists, as the form heads it.
constexpr const char* kGiftColumnB = "column B (donee's name and address; relationship; description of gift)";

// The place of a line of a gift list, or empty when the list has no such line.
std::string giftListPlace(const TAnswer& store, const L::GiftList& list, int part, bool spouse, int copy,
                          int line, int firstItem, const std::string& sheet) {
    if (line < list.firstA || line >= list.a(list.items)) return {};
    const int i = (line - list.firstA) / list.stride;
    const int offset = line - list.a(i);
    // The item number stands in column A; a row without one is named by its place.
    std::string item = TrimControls(store.Text(list.page, copy, list.a(i)));
    if (item.empty()) item = std::to_string(firstItem + i + 1);
    std::string where =
        partName(part) + sheet + (spouse ? ", gifts made by spouse" : "") + ", item " + item + ", ";
    if (offset == list.b) return where + kGiftColumnB;
    // Part 1 has no column C: the letters do not follow the offsets.
    const std::pair<int, char> columns[] = {{0, 'A'},      {list.c, 'C'}, {list.d, 'D'}, {list.e, 'E'},
                                            {list.f, 'F'}, {list.g, 'G'}, {list.h, 'H'}};
    for (const auto& [at, letter] : columns)
        if (offset == at) return where + "column " + std::string(1, letter);
    return where + "line " + std::to_string(line);
}

std::string priorPeriodPlace(const L::PriorPeriodList& list, int line, int firstRow) {
    if (line < list.firstA || line >= list.a(list.items)) return {};
    const int k = (line - list.firstA) / list.stride;
    const int offset = line - list.a(k);
    const std::string where = "Schedule B, line 1, row " + std::to_string(firstRow + k + 1) + ", ";
    if (offset == 0) return where + "column A (calendar year or calendar quarter)";
    if (offset == list.b) return where + "column B (Internal Revenue office where prior return was filed)";
    return where + "column " + std::string(1, static_cast<char>('A' + offset));
}

}  // namespace

bool PageTakesStatements(int page) {
    return page != 1 && PrintRowOf(page, 0) >= 0;
}

const Statement* FindStatement(const Statements& statements, int page, int copy, int line) {
    for (const Statement& s : statements)
        if (s.page == page && s.copy == copy && s.line == line) return &s;
    return nullptr;
}

std::string StatementPlace(const TAnswer& store, int page, int copy, int line) {
    if (page == 2) {
        for (int part = 1; part <= 3; ++part)
            for (bool spouse : {false, true}) {
                std::string place =
                    giftListPlace(store, L::Page2Gifts(part, spouse), part, spouse, copy, line, 0, "");
                if (!place.empty()) return place;
            }
    }
    if (page >= 6 && page <= 11) {
        const int part = (page - 4) / 2;
        const bool spouse = page % 2 == 1;
        // A continuation page goes on from the four items of page 2.
        std::string place = giftListPlace(store, L::ContinuationGifts(part, spouse), part, spouse, copy, line,
                                          4 + copy * L::ContinuationGifts(part, spouse).items,
                                          " (continuation page " + std::to_string(copy + 1) + ")");
        if (!place.empty()) return place;
    }
    if (page == L::ScheduleBRows.page) {
        std::string place = priorPeriodPlace(L::ScheduleBRows, line, 0);
        if (!place.empty()) return place;
    }
    if (page == L::ScheduleBContinuationRows.page) {
        std::string place =
            priorPeriodPlace(L::ScheduleBContinuationRows, line,
                             L::ScheduleBRows.items + copy * L::ScheduleBContinuationRows.items);
        if (!place.empty())
            return place.insert(std::string_view("Schedule B").size(), " (continuation page)");
    }
    if (page == L::ScheduleCRows.page && line >= L::ScheduleCRows.firstA &&
        line < L::ScheduleCRows.a(L::ScheduleCRows.items)) {
        const int r = (line - L::ScheduleCRows.firstA) / L::ScheduleCRows.stride;
        const int offset = line - L::ScheduleCRows.a(r);
        const std::string where =
            r == 0 ? std::string("Schedule C, Part 1") : "Schedule C, Part 2, row " + std::to_string(r);
        if (offset == L::DsueList::name) return where + ", column A (name of deceased spouse)";
        if (offset == L::DsueList::dateOfDeath) return where + ", column B (date of death)";
        return where + ", line " + std::to_string(line);
    }
    if (page == L::Page3::Part4Line4Items.page && line == L::Page3::Part4Line4Items.line)
        return "Schedule A, Part 4, line 4 (item numbers of Schedule A)";
    if (page == L::Page3::Part4Line7Items.page && line == L::Page3::Part4Line7Items.line)
        return "Schedule A, Part 4, line 7 (item numbers of Schedule A)";
    if (page == L::Page3::Part4Line12Items.page && line == L::Page3::Part4Line12Items.line)
        return "Schedule A, Part 4, line 12 (item numbers of Schedule A)";
    if (page == L::Page5::SpecialQtipItems.page && line == L::Page5::SpecialQtipItems.line)
        return "Schedule D, Part 2, special QTIP election (item numbers of Schedule A)";
    // Any other entry: its page copy's place, as the review and the window name it.
    return PlaceName(page, copy) + ", entry " + std::to_string(line);
}

bool IsReturnStatement(const Statement& s) {
    return s.page == kAttachmentPage || (s.page == L::LateReturn::kPage && s.copy == L::LateReturn::kCopy);
}

bool SelectionRefersToStatement(const Statements& statements, const PrintSelection& selection) {
    for (const Statement& s : statements) {
        if (IsReturnStatement(s)) {
            if (AnySelected(selection)) return true;
            continue;
        }
        const int row = PrintRowOf(s.page, s.copy);
        if (row >= 0 && selection[static_cast<size_t>(row)]) return true;
    }
    return false;
}

std::string StatementReferenceText(std::string_view entry, int number, double width,
                                   const TextMeasurer& measurer) {
    const std::string reference = "\xE2\x80\xA6 See Statement " + std::to_string(number);
    const std::string text = TrimTrailingControls(entry);
    std::vector<size_t> ends;  // byte length of each prefix of 1, 2, … code points
    for (size_t i = 0; i < text.size();) {
        DecodeUtf8(text, i);
        ends.push_back(i);
    }
    // The longest beginning that fits with the reference; widths only grow
    // with the beginning.
    auto fits = [&](size_t n) {
        return fitsAtSmallest(
            TrimTrailingControls(std::string_view(text).substr(0, n == 0 ? 0 : ends[n - 1])) + reference,
            width, measurer);
    };
    size_t lo = 0, hi = ends.size() + 1;  // lo code points fit (or none at all), hi do not
    if (!fits(0)) {
        hi = 1;
    } else {
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid;
        }
    }
    const std::string beginning =
        TrimTrailingControls(std::string_view(text).substr(0, lo == 0 ? 0 : ends[lo - 1]));
    // Without room even for the reference alone, the reference still prints:
    // the box is then overfull, but nothing is lost.
    const std::string shown =
        beginning.empty() ? "See Statement " + std::to_string(number) : beginning + reference;
    return kSmallest.prefix + EscapeRichText(shown);
}

std::string FillStatementTemplate(std::string_view templateText, const Statements& statements,
                                  const TAnswer& store, bool opensDocument) {
    static constexpr std::string_view kGroup = "{\\tslstatement";
    std::string text(templateText);
    const size_t open = text.find(kGroup);
    if (open == std::string::npos) return text;
    const size_t close = GroupEnd(text, open);
    if (close == std::string::npos) return text;
    const std::string block = text.substr(open + kGroup.size(), close - open - kGroup.size());

    // The donor as page 1 names it; continuation pages print the same.
    const std::string donor =
        EscapeRichText(ContinuationDonorText(store, 6, L::Continuation::ScheduleADonorName(1)));
    const std::string ssn =
        EscapeRichText(ContinuationDonorText(store, 6, L::Continuation::ScheduleADonorSsn(1)));
    auto replace = [](std::string& s, std::string_view word, const std::string& by) {
        const std::string key = "\\" + std::string(word);
        for (size_t p = 0; (p = s.find(key, p)) != std::string::npos;) {
            size_t e = p + key.size();
            if (e < s.size() && s[e] == ' ') ++e;  // the control word's delimiter
            s.replace(p, e - p, by);
            p += by.size();
        }
    };
    // Each line of an attachment on a line of its own; an entry has one.
    const auto textOf = [](const std::string& t) {
        std::string out;
        size_t start = 0;
        for (;;) {
            const size_t end = t.find('\n', start);
            out += EscapeRichText(TrimControls(std::string_view(t).substr(start, end - start)));
            if (end == std::string::npos) break;
            out += "\\line ";
            start = end + 1;
        }
        return out;
    };
    // The statements stand outside any group: a word processor ends a
    // group's section properties with it, and the last statement's section
    // (which no \sect ends) would lose them.
    std::string filled;
    for (const Statement& s : statements) {
        std::string b = block;
        replace(b, "tslnumber", std::to_string(s.number));
        replace(b, "tsltitle", s.title.empty() ? std::string() : " \\u8212? " + EscapeRichText(s.title));
        replace(b, "tsldonor", donor);
        replace(b, "tslssn", ssn);
        replace(b, "tslplace", EscapeRichText(s.place));
        replace(b, "tsltext", IsReturnStatement(s) ? textOf(s.text) : EscapeRichText(TrimControls(s.text)));
        if (!(opensDocument && &s == &statements.front())) filled += "\\sect ";
        filled += b;
    }
    text.replace(open, close + 1 - open, filled);
    return text;
}

namespace {

// The line of the form an attachment without items supports.
std::string kindPlace(AttachmentKind kind) {
    switch (kind) {
        case AttachmentKind::Election529:
            return "Schedule A, line B (section 529(c)(2)(B) election)";
        case AttachmentKind::Discount:
            return "Schedule A, line A (valuation discount)";
        case AttachmentKind::DsueSupport:
            return "Form 709, page 1, line 19, and Schedule C (DSUE amount)";
        case AttachmentKind::Election2632c:
            return "Schedule A, Part 3, column C (2632(c) election)";
        case AttachmentKind::Election2632bOut:
            return "Schedule A, Part 2, column C (2632(b) election out)";
        case AttachmentKind::Qtip:
            return "Schedule A, Part 4, line 4 (QTIP election)";
        case AttachmentKind::NoticeOfAllocation:
            return "Schedule D, Part 2, line 6 (Notice of Allocation)";
        default:
            return "Form 709";
    }
}

}  // namespace

Statements AttachmentStatements(const TAnswer& store, int first) {
    Statements out;
    const std::vector<Attachment> all = ReadAttachments(store);
    for (size_t k = 0; k < all.size(); ++k) {
        const Attachment& a = all[k];
        std::string place;
        for (const AttachmentItem& item : a.items) place += (place.empty() ? "" : "; ") + AttachmentItemName(item);
        if (place.empty()) place = kindPlace(a.kind);
        const std::string title = TrimControls(a.title).empty() ? AttachmentKindName(a.kind) : TrimControls(a.title);
        out.push_back({first + static_cast<int>(k), kAttachmentPage, 0, AttachmentLine(static_cast<int>(k)), a.text,
                       place, title});
    }
    return out;
}

Statements NumberStatements(const TAnswer& store, const PrintedFields& fields) {
    Statements out;
    for (const PrintSelectionRow& row : PrintSelectionRows()) {
        if (!PageTakesStatements(row.page)) continue;
        for (const PrintedField& f : fields[static_cast<size_t>(row.page)]) {
            if ((f.kind != '*' && f.kind != '<') || f.width <= 0) continue;
            // The donor's name and SSN of a continuation page are page 1's,
            // which never go to a statement either.
            const std::optional<DonorLines> donor = ContinuationDonorLines(row.page);
            if (donor && (f.line == donor->name || f.line == donor->ssn)) continue;
            if (FindStatement(out, row.page, row.copy, f.line)) continue;  // a line printed twice
            const std::string& stored = store.Text(row.page, row.copy, f.line);
            const std::string text = stored.empty() ? ContinuationDonorText(store, row.page, f.line) : stored;
            if (text.empty() || ChooseFitSize(text, f.size, f.width, DefaultTextMeasurer()) != kFitReduce)
                continue;
            out.push_back({static_cast<int>(out.size()) + 1, row.page, row.copy, f.line, text,
                           StatementPlace(store, row.page, row.copy, f.line), {}});
        }
    }
    Statements attached = AttachmentStatements(store, static_cast<int>(out.size()) + 1);
    out.insert(out.end(), std::make_move_iterator(attached.begin()), std::make_move_iterator(attached.end()));
    // A balance paid late: the estimate of the penalties and interest.
    if (const LateFigures late = ComputeLateReturn(store); late.charged())
        out.push_back({static_cast<int>(out.size()) + 1, L::LateReturn::kPage, L::LateReturn::kCopy, 0,
                       LateStatementText(late), "Form 709, page 1, Part 2, line 19 (balance due)",
                       kLateStatementTitle});
    return out;
}

bool HasStatementTemplate(const PrintFolders& folders) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FindFileNoCase(folders.rtf, std::string(kStatementTemplateName)),
                                            ec);
}

Statements FindStatements(const TAnswer& store, const PrintFolders& folders) {
    if (!HasStatementTemplate(folders)) return {};
    // The scan reads what the job reads again: its reports would be doubled.
    ScopedErrorReporter quiet([](const ErrorReport&) {});
    const PrintedFields fields = ReadPrintedFields(folders, true);
    return NumberStatements(store, fields);
}

}  // namespace tessel
