// Checks of the generated screen layouts (PSF/pageN.psf) against the
// computations: every field addresses a line of its page, a line means one
// thing, computed lines cannot be typed into, guarded lines can be overridden,
// the lines the computations read can be entered, the first field can take
// the focus.
#include <gtest/gtest.h>

#include <map>

#include "PageExpectations.h"
#include "PageFiles.h"
#include "answers/Answers.h"

namespace tessel::test {
namespace {

// Fixture run once per installed page: SetUp reads that page's layout file, flattens its object
// tree into placed controls with their rectangles and parents, and indexes by line number every
// object bound to a line, so each test can find all controls that show a given line.
class Layout : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        page = GetParam();
        roots = ReadLayoutFile(DataDir() / "PSF" / ("page" + std::to_string(page) + ".psf"));
        controls = Flatten(roots);
        for (const PlacedControl& c : controls) {
            const int line = BoundLine(*c.obj);
            // Objects for which BoundLine gives a negative value are left out, so every key of
            // bindings has at least one object.
            if (line >= 0) bindings[line].push_back(c.obj);
        }
    }

    // Only edits, check boxes and memos count as fields; labels, buttons and panels may overlap
    // them without failing KeepsFieldsApart.
    bool isField(const LayoutObject& o) const {
        return o.className == "TEdit" || o.className == "TCheckBox" || o.className == "TMemo";
    }

    // A field the user can type into or tick as it is loaded.
    static bool editable(const LayoutObject& o) {
        const std::string style = StyleOf(o);
        // A memo is always editable, while a check box is editable only without a style, since an
        // overrideable style marks a guarded line.
        if (o.className == "TMemo") return true;
        if (o.className == "TCheckBox") return style.empty();
        if (o.className != "TEdit") return false;
        const int kind = EditKind(o);
        // Kind 6 is left out because ShowsComputedLinesReadOnly treats it as read-only; an edit
        // must also have no style and no ReadOnly flag.
        return kind >= 1 && kind <= 5 && style.empty() && !o.flag("ReadOnly");
    }

    int page = 0;
    std::vector<LayoutObject> roots;
    std::vector<PlacedControl> controls;
    // Line number to the objects bound to it, in flattened order; the std::map keeps the lines
    // ascending.
    std::map<int, std::vector<const LayoutObject*>> bindings;
};

TEST_P(Layout, IsOneSheetOfThePagesHeight) {
    // The layout must have exactly one root object, the sheet itself.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].className, "TLayout");
    // The form's width; a worksheet of many amount columns may be wider.
    EXPECT_GE(roots[0].number("Width"), 1000);
    EXPECT_EQ(roots[0].number("Height"), ExpectationFor(page).screenHeight);
}

TEST_P(Layout, BindsOnlyLinesOfItsPage) {
    for (const PlacedControl& c : controls) {
        const LayoutObject& o = *c.obj;
        if (o.className == "TEdit") {
            const int kind = EditKind(o);
            // Every edit must carry a field kind from 1 to 6, decoded from its Tag.
            EXPECT_TRUE(kind >= 1 && kind <= 6) << o.name << " has no field kind (Tag " << o.tag() << ")";
        }
        const int line = BoundLine(o);
        if (line >= 0) {
            // PageLastLine[page] is the highest line the page may bind, inclusive.
            EXPECT_LE(line, PageLastLine[page]) << o.name;
        }
    }
}

TEST_P(Layout, GivesEachLineOneMeaning) {
    for (const auto& [line, objs] : bindings) {
        for (const LayoutObject* o : objs) {
            // The first object of a line is the reference, so two edits of one line with different
            // Tags or classes fail here.
            EXPECT_EQ(o->className, objs[0]->className) << "line " << line << ": " << o->name;
            EXPECT_EQ(o->tag(), objs[0]->tag()) << "line " << line << ": " << o->name;
        }
    }
}

TEST_P(Layout, ShowsComputedLinesReadOnly) {
    const PageExpectation& e = ExpectationFor(page);
    for (int line : e.computed) {
        ASSERT_TRUE(bindings.count(line)) << "computed line " << line << " is not shown";
        for (const LayoutObject* o : bindings[line]) {
            // Labels bound to a computed line are skipped; any other object must be an edit.
            if (o->className == "TLabel") continue;
            ASSERT_EQ(o->className, "TEdit") << "line " << line;
            // Any one of the readonly style, the ReadOnly flag or kind 6 counts as read-only.
            const bool readOnly = StyleOf(*o) == "editreadonly" || o->flag("ReadOnly") || EditKind(*o) == 6;
            EXPECT_TRUE(readOnly) << "computed line " << line << " is editable (" << o->name << ")";
            // The overrideable style belongs to guarded lines, so a computed line wearing it would
            // be offered for override.
            EXPECT_NE(StyleOf(*o), "editoverrideable") << "line " << line << " is not guarded";
        }
    }
}

TEST_P(Layout, OffersGuardedLinesForOverride) {
    const PageExpectation& e = ExpectationFor(page);
    for (int line : e.guarded) {
        ASSERT_TRUE(bindings.count(line)) << "guarded line " << line << " is not shown";
        for (const LayoutObject* o : bindings[line]) {
            const std::string want =
                o->className == "TCheckBox" ? "checkboxoverrideable" : "editoverrideable";
            EXPECT_EQ(StyleOf(*o), want) << "guarded line " << line << " (" << o->name << ")";
            // Kind 6 is never stored, so an overridden value would be lost.
            if (o->className == "TEdit") {
                EXPECT_NE(EditKind(*o), 6) << "line " << line;
            }
        }
    }
}

TEST_P(Layout, LetsTheUserEnterTheLinesTheComputationsRead) {
    const PageExpectation& e = ExpectationFor(page);
    for (int line : e.entered) {
        ASSERT_TRUE(bindings.count(line)) << "entered line " << line << " has no field";
        for (const LayoutObject* o : bindings[line])
            EXPECT_TRUE(editable(*o)) << "entered line " << line << " cannot be entered (" << o->name << ")";
    }
    // Every other line that a field shows is the user's, so it must be editable too.
    for (const auto& [line, objs] : bindings) {
        // Computed and guarded lines have their own tests; every remaining bound line must be
        // editable.
        if (e.computed.count(line) || e.guarded.count(line)) continue;
        for (const LayoutObject* o : objs)
            EXPECT_TRUE(editable(*o)) << "line " << line << " is shown read-only but nothing computes it";
    }
}

TEST_P(Layout, ShowsKeyLineAmountsAsWholeAmountFields) {
    const PageExpectation& e = ExpectationFor(page);
    for (int line : e.wholeAmounts) {
        ASSERT_TRUE(bindings.count(line)) << "line " << line << " is not shown";
        for (const LayoutObject* o : bindings[line]) {
            EXPECT_EQ(o->className, "TEdit") << "line " << line;
            // Kind 4 is the field kind this test takes as a whole amount.
            EXPECT_EQ(EditKind(*o), 4) << "line " << line << " (" << o->name << ")";
        }
    }
    // Lines whose key line would lie before the page have no whole-amount field.
    if (page >= 12 && page <= 16) {
        // operator[] adds an empty entry when the line is not shown, so the inner loop then checks
        // nothing.
        for (int line : {0, 1})
            for (const LayoutObject* o : bindings[line]) EXPECT_NE(EditKind(*o), 4) << "line " << line;
    }
}

TEST_P(Layout, GivesTheFirstFocusToAFieldThatCanTakeIt) {
    // The first focusable control in flattened order that has the page's expected focus Tag is
    // taken; later matches are ignored.
    const int tag = ExpectationFor(page).firstFocusTag;
    const LayoutObject* first = nullptr;
    for (const PlacedControl& c : controls) {
        const std::string& cls = c.obj->className;
        if ((cls == "TEdit" || cls == "TCheckBox" || cls == "TButton" || cls == "TMemo") &&
            c.obj->tag() == tag) {
            first = c.obj;
            break;
        }
    }
    ASSERT_NE(first, nullptr) << "no control with Tag " << tag;
    // A button may carry the Tag and be found, but then fails here.
    EXPECT_NE(first->className, "TButton") << "the first field should be a field";
    EXPECT_NE(StyleOf(*first), "editreadonly") << first->name;
    EXPECT_TRUE(first->flag("Enabled", true));
    EXPECT_TRUE(first->flag("Visible", true));
    EXPECT_TRUE(first->flag("TabStop", true));
}

TEST_P(Layout, KeepsEveryControlOnTheSheet) {
    // Each control's rectangle must lie within 0..width and 0..height; touching the edge passes,
    // so x = 990 with w = 10 fits a 1000-wide sheet and w = 11 does not.
    const int width = static_cast<int>(roots[0].number("Width"));
    const int height = static_cast<int>(roots[0].number("Height"));
    for (const PlacedControl& c : controls) {
        EXPECT_GE(c.x, 0) << c.obj->name;
        EXPECT_GE(c.y, 0) << c.obj->name;
        EXPECT_LE(c.x + c.w, width) << c.obj->name;
        EXPECT_LE(c.y + c.h, height) << c.obj->name;
    }
}

// Every pair of fields is compared once, i before j.
TEST_P(Layout, KeepsFieldsApart) {
    std::vector<const PlacedControl*> fields;
    for (const PlacedControl& c : controls)
        if (isField(*c.obj)) fields.push_back(&c);
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t j = i + 1; j < fields.size(); ++j) {
            const PlacedControl& a = *fields[i];
            const PlacedControl& b = *fields[j];
            // Two rectangles are apart when one lies wholly left, right, above or below the other;
            // shared edges count as apart, e.g. a spanning x 0..100 and b starting at x = 100.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << a.obj->name << " overlaps " << b.obj->name;
        }
}

TEST_P(Layout, NamesEveryControlOnce) {
    std::map<std::string, int> names;
    // The count reaches 2 on a name's second use, and each further copy is reported as well.
    for (const PlacedControl& c : controls) EXPECT_EQ(++names[c.obj->name], 1) << c.obj->name;
}

TEST_P(Layout, HangsHelpTextsOnHelpButtons) {
    int buttons = 0;
    for (const PlacedControl& c : controls) {
        const LayoutObject& o = *c.obj;
        // An upper-case copy of the name lets "Help" and "help" both match.
        std::string upper = o.name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // A callout must sit directly inside a button, start hidden, and hold at least one
        // word-wrapped label with non-empty text.
        if (o.className == "TCalloutPanel") {
            ASSERT_NE(c.parent, nullptr) << o.name;
            EXPECT_EQ(c.parent->className, "TButton") << o.name;
            EXPECT_FALSE(o.flag("Visible", true)) << o.name << " should start hidden";
            int texts = 0;
            for (const LayoutObject& l : o.children)
                if (l.className == "TLabel" && l.flag("WordWrap") && !l.string("Text").empty()) ++texts;
            EXPECT_GT(texts, 0) << o.name;
        }
        if (o.className == "TButton" && upper.find("HELP") != std::string::npos) {
            ++buttons;
            bool callout = false;
            // Only direct children of the button are searched for a callout.
            for (const LayoutObject& p : o.children) callout = callout || p.className == "TCalloutPanel";
            EXPECT_TRUE(callout) << o.name << " has no help text";
        }
    }
    // A page has help buttons exactly when its expectation says it has help.
    EXPECT_EQ(buttons > 0, ExpectationFor(page).help);
}

// One test instance per installed page, named "pageN".
INSTANTIATE_TEST_SUITE_P(Pages, Layout, ::testing::ValuesIn(InstalledPages()),
                         [](const auto& p) { return "page" + std::to_string(p.param); });

}  // namespace
}  // namespace tessel::test
