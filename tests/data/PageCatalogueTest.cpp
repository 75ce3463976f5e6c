// The page catalogue against the generated page definitions: every page the
// window shows has a definition and every definition a catalogue entry that
// shows it, the copies the tree and the menu reach exist in the store, every
// field Tag of a page decodes to a line of that page, and the print order
// takes every page that has a print template once. (The window's names of
// the pages' controls are checked with the window: tests/app.)
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "PageFiles.h"
#include "Pages.h"
#include "answers/Answers.h"
#include "answers/Dates.h"
#include "answers/LineNames.h"
#include "answers/PageCatalogue.h"
#include "print/FileNoCase.h"
#include "print/FormSelect.h"

namespace tessel::pagegen {
namespace {

TEST(PageCatalogue, EveryDefinedPageIsShownAndEveryShownPageIsDefined) {
    std::set<int> defined;
    for (const PageDef& def : AllPages()) defined.insert(def.page);
    std::set<int> shown;
    for (const PageEntry& e : PageCatalogue())
        if (e.screenCopies > 0 && e.laidOut) shown.insert(e.page);
    EXPECT_EQ(defined, shown);
}

TEST(PageCatalogue, EntriesStandInPageOrderAndReachOnlyCopiesThatExist) {
    for (int page = 0; page < kPageCount; ++page) {
        SCOPED_TRACE(page);
        const PageEntry& e = PageCatalogue()[static_cast<size_t>(page)];
        EXPECT_EQ(e.page, page);
        EXPECT_LE(e.screenCopies, PageLastCopy[static_cast<size_t>(page)] + 1);
        EXPECT_NE(std::string(e.title), "");
        EXPECT_NE(std::string(e.place), "");
        // Tags of the copies reached decode back to the page copy, and past
        // the copies of a page with several there is no tree or menu item.
        for (int copy = 0; copy < e.screenCopies; ++copy) {
            const int tag = PageCopyTag(page, copy);
            EXPECT_EQ(TagPage(tag), page);
            EXPECT_EQ(TagCopy(tag), copy);
            EXPECT_NE(TreeCaption(page, copy), "");
            EXPECT_NE(MenuCaption(page, copy), "");
        }
    }
}

// The window's own views come after the store's pages: shown in the tree and
// the menu like a page, but with no layout, no store list and no print row.
TEST(PageCatalogue, ViewsAfterTheStorePagesAreShownButNeitherStoredNorPrinted) {
    for (int page = kPageCount; page < kShownPageCount; ++page) {
        SCOPED_TRACE(page);
        const PageEntry& e = PageEntryOf(page);
        EXPECT_EQ(e.page, page);
        EXPECT_FALSE(IsStorePage(page));
        EXPECT_FALSE(e.laidOut);
        EXPECT_EQ(e.printOrder, 0);
        EXPECT_EQ(e.screenCopies, 1);
        EXPECT_NE(MenuCaption(page, 0), "");
        EXPECT_NE(PageTitle(page), "");
    }
    EXPECT_THROW(PageEntryOf(kShownPageCount), std::out_of_range);
    EXPECT_EQ(PageTitle(kShownPageCount), "");
}

TEST(PageCatalogue, EveryFieldTagOfAPageNamesALineOfThatPage) {
    for (const PageDef& def : AllPages()) {
        SCOPED_TRACE(def.page);
        const int lastLine = PageLastLine[static_cast<size_t>(def.page)];
        for (const Field* f : PageFields(def)) {
            const int tag = FieldTag(*f);
            const int line = f->ctl == Ctl::Edit ? FieldLine(tag) : CheckBoxLine(tag);
            EXPECT_EQ(line, f->line) << "tag " << tag;
            EXPECT_LE(line, lastLine) << "tag " << tag;
            if (f->ctl == Ctl::Edit) {
                EXPECT_EQ(FieldKind(tag), f->kind) << "tag " << tag;
            }
        }
    }
}

// The dates the page definitions show are the lines the core reads as dates
// (the review's date check, the window's writing of a date when it is left).
TEST(PageCatalogue, DateFieldsAreTheCoresDateLines) {
    std::set<std::pair<int, int>> shown;
    for (const PageDef& def : AllPages())
        for (const Field* f : PageFields(def))
            if (f->date) shown.insert({def.page, f->line});
    std::set<std::pair<int, int>> core;
    for (const lines::At at : DateLines()) core.insert({at.page, at.line});
    EXPECT_EQ(shown, core);
}

TEST(PageCatalogue, PrintOrderTakesEveryPageWithATemplateOnceInEachCopy) {
    // The pages the generator wrote a print template for.
    const std::filesystem::path rtf = FindFileNoCase(test::DataDir(), "RTF");
    std::set<int> templated;
    for (int page = 0; page < kPageCount; ++page)
        if (std::filesystem::exists(FindFileNoCase(rtf, "page" + std::to_string(page) + ".rtf")))
            templated.insert(page);
    std::set<int> defined;
    for (const PageDef& def : AllPages()) defined.insert(def.page);
    EXPECT_EQ(templated, defined);

    std::set<int> ordered, orders;
    for (const PageEntry& e : PageCatalogue()) {
        if (e.printOrder == 0) continue;
        ordered.insert(e.page);
        EXPECT_TRUE(orders.insert(e.printOrder).second) << "page " << e.page << " shares its print order";
        EXPECT_GT(e.screenCopies, 0) << "page " << e.page << " prints no copy";
    }
    EXPECT_EQ(ordered, templated);

    // The rows of a print job: each copy of each printed page once, in print
    // order (their check boxes: app/PageWidgets.h).
    std::map<std::pair<int, int>, int> rowsOf;
    int lastOrder = 0;
    for (const PrintSelectionRow& row : PrintSelectionRows()) {
        ++rowsOf[{row.page, row.copy}];
        const int order = PageEntryOf(row.page).printOrder;
        EXPECT_GE(order, lastOrder) << "page " << row.page << " out of print order";
        lastOrder = order;
    }
    for (const int page : templated)
        for (int copy = 0; copy < PageEntryOf(page).screenCopies; ++copy) {
            EXPECT_EQ((rowsOf[{page, copy}]), 1) << page << "[" << copy << "]";
            EXPECT_LE(copy, PageLastCopy[static_cast<size_t>(page)]);
        }
    EXPECT_EQ(rowsOf.size(), static_cast<size_t>(kPrintRowCount));
}

struct PlaceCase {
    int page, copy;
    const char* place;
};

TEST(PageCatalogue, PlaceNamesSayThePersonAndTheContinuationPage) {
    const PlaceCase cases[] = {
        {1, 0, "Form 709 page 1"},
        {6, 0, "Schedule A, Part 1 continuation, page 1"},
        {9, 2, "Schedule A, Part 2 continuation (spouse\xE2\x80\x99s gifts), page 3"},
        {12, 5, "Schedule B continuation"},
        {13, 0, "Schedule D, Part 1 continuation"},
        {14, 0, "Schedule D, Part 1 continuation (spouse\xE2\x80\x99s gifts)"},
        {15, 0, "Schedule D, Part 3 continuation"},
        {16, 0, "Schedule D, Part 3 continuation (spouse\xE2\x80\x99s gifts)"},
        {19, 0, "Prior Gifts Worksheet"},
    };
    for (const PlaceCase& c : cases) EXPECT_EQ(PlaceName(c.page, c.copy), c.place) << c.page << "[" << c.copy << "]";
}

}  // namespace
}  // namespace tessel::pagegen
