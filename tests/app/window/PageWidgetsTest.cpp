// The window's names of the pages' controls against the page catalogue:
// every copy the tree and the Display menu reach has its items and none
// beyond, the names are unique across pages, and every printed page has a
// check box for each of its rows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/PageWidgets.h"
#include "print/FormSelect.h"

namespace tessel::app {
namespace {

TEST(PageWidgets, EveryCopyShownHasItsItemsAndNoneBeyond) {
    for (int page = 0; page < kPageCount; ++page) {
        SCOPED_TRACE(page);
        const PageEntry& e = PageEntryOf(page);
        for (int copy = 0; copy < e.screenCopies; ++copy) {
            EXPECT_NE(TreeItemName(page, copy), "");
            EXPECT_NE(MenuItemName(page, copy), "");
        }
        if (e.screenCopies != 1) {
            EXPECT_EQ(TreeItemName(page, e.screenCopies), "");
            EXPECT_EQ(MenuItemName(page, e.screenCopies), "");
        }
    }
    // The window's own views stand in the tree like a page.
    for (int page = kPageCount; page < kShownPageCount; ++page) {
        SCOPED_TRACE(page);
        EXPECT_NE(TreeItemName(page, 0), "");
    }
}

TEST(PageWidgets, NamesAreUniqueAcrossPages) {
    std::set<std::string> trees, menus;
    for (const PageEntry& e : PageCatalogue())
        for (int copy = 0; copy < e.screenCopies; ++copy) {
            EXPECT_TRUE(trees.insert(TreeItemName(e.page, copy)).second) << TreeItemName(e.page, copy);
            EXPECT_TRUE(menus.insert(MenuItemName(e.page, copy)).second) << MenuItemName(e.page, copy);
        }
}

TEST(PageWidgets, EveryPrintedPageHasACheckBoxForEachRow) {
    for (const PageEntry& e : PageCatalogue()) {
        if (e.printOrder == 0) continue;
        EXPECT_NE(std::string(kPageWidgetNames[static_cast<size_t>(e.page)].printBox), "")
            << "page " << e.page;
    }
    std::set<std::string> boxes;
    for (const PrintSelectionRow& row : PrintSelectionRows()) {
        const std::string box = PrintBoxName(row.page, row.copy);
        EXPECT_TRUE(boxes.insert(box).second) << box;
    }
}

}  // namespace
}  // namespace tessel::app
