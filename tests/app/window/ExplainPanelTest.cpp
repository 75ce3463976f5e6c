// "Why this number?" on the real pages: the context menu of a computed field
// opens the explanation, its inputs are links to their fields, Back returns,
// Shift+F1 explains the focused field, the panel follows the focus to another
// computed field, an overridden field shows the computed value, and the
// Review pane explains a finding's line.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "app/ExplainPanel.h"
#include "app/PageRules.h"
#include "app/ReviewPane.h"
#include "platform/LayoutBuilder.h"

using tessel::LineAddress;
using tessel::app::ExplainPanel;
using tessel::app::MainWindow;
using tessel::test::WindowHarness;

namespace {

// Only controls on the page the view shows now are searched; the result is null when no edit field
// there has a tag for `line`.
QLineEdit* fieldOfLine(const MainWindow& w, int line) {
    for (const auto& c : w.pageView().page().controls)
        if (c.cls == tessel::platform::ControlClass::Edit && tessel::app::FieldLine(c.tag) == line)
            return qobject_cast<QLineEdit*>(c.widget);
    return nullptr;
}

// When nothing is explained the result is empty, so address checks then fail instead of crashing.
QString addressOf(const ExplainPanel& panel) {
    return panel.shown() ? QString::fromStdString(tessel::AddressText(*panel.shown())) : QString();
}

// The input link whose text, as the user reads it, holds `words`.
QLabel* linkTo(const ExplainPanel& panel, const QString& words) {
    // Only labels named with the lnkExplainInput prefix count; their HTML tags are stripped so
    // `words` matches the text a reader sees.
    for (auto* l : panel.findChildren<QLabel*>()) {
        if (!l->objectName().startsWith(QLatin1String("lnkExplainInput"))) continue;
        QString plain = l->text();
        plain.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        if (plain.contains(words)) return l;
    }
    return nullptr;
}

// Clicks the link at the start of a label.
void clickLink(QLabel* link) {
    // Four pixels in and half a line down lands on the first characters, where the link's anchor
    // starts.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->fontMetrics().height() / 2));
}

QString labelText(const ExplainPanel& panel, const char* name) {
    // A missing label yields an empty string, so a contains() check fails instead of crashing.
    auto* l = panel.findChild<QLabel*>(QLatin1String(name));
    return l ? l->text() : QString();
}

// A gift of $65,000 to one donee: Part 4 line 11 is $50,000.
void oneGift(tessel::TAnswer& store) {
    // Arguments are page, copy and line: page 2, copy 0, item 1, donee text, date and the $65,000
    // amount.
    store.SetText(2, 0, 3, "1");
    store.SetText(2, 0, 4, "Jane Doe, daughter, cash");
    store.SetText(2, 0, 6, "3/1/2019");
    store.SetText(2, 0, 7, "65,000");
}

}  // namespace

// Each test's init() replaces the harness window, so every test starts from the one-gift return on
// page 1.
class ExplainPanelTest : public QObject {
    Q_OBJECT

private:
    WindowHarness h;
    ExplainPanel* panel = nullptr;

    // Right-clicks the field and chooses "Why this number?" in its menu.
    void whyThisNumber(QWidget* field) {
        // A context-menu event is sent straight to the field at its centre, carrying the matching
        // global position, as a right-click would.
        QContextMenuEvent right(QContextMenuEvent::Mouse, field->rect().center(),
                                field->mapToGlobal(field->rect().center()));
        QApplication::sendEvent(field, &right);
        QMenu* menu = h.window->popupMenu();
        QTRY_VERIFY(menu->isVisible());
        QAction* why = h.window->action(QStringLiteral("popExplain"));
        QVERIFY(why && menu->actions().contains(why) && why->isEnabled());
        QCOMPARE(why->text(), QStringLiteral("Why this number?"));
        // Clicking at the centre of the action's rectangle chooses it the way a user would, and
        // the menu then closes.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(why).center());
        QTRY_VERIFY(!menu->isVisible());
    }

private slots:
    void init() {
        const QString psf = QStringLiteral(TESSEL_BUILD_PSF);
        // The tests need the generated page data; without it each one is skipped.
        if (!QDir(psf).exists()) QSKIP("the page data has not been generated into the build tree");
        h.window.reset();
        h.create({}, psf);
        tessel::app::InstallReviewPane(*h.window);
        panel = tessel::app::InstallExplainPanel(*h.window);
        h.show();
        // The lambda returns true so the change is kept as one "Entry" step.
        h.window->document().change(QStringLiteral("Entry"), [](tessel::TAnswer& s) {
            oneGift(s);
            return true;
        });
    }

    void lineOneLinksToPartFourLineEleven() {
        MainWindow& w = *h.window;
        QCOMPARE(w.document().page(), 1);
        QVERIFY(!panel->isVisible());
        QLineEdit* line1 = fieldOfLine(w, 27);  // Part 2, line 1
        QVERIFY(line1);
        QCOMPARE(line1->text(), QStringLiteral("50,000"));
        whyThisNumber(line1);

        QVERIFY(panel->isVisible());
        QCOMPARE(addressOf(*panel), QStringLiteral("P1:27"));
        QVERIFY(labelText(*panel, "lblExplainName").contains(QStringLiteral("Part 2, line 1: taxable gifts")));
        QVERIFY(labelText(*panel, "lblExplainRule").contains(QStringLiteral("Schedule A, Part 4, line 11")));
        QVERIFY(labelText(*panel, "lblExplainResult").contains(QStringLiteral("50,000")));
        QLabel* link = linkTo(*panel, QStringLiteral("Schedule A, Part 4, line 11: taxable gifts: 50,000"));
        QVERIFY(link);
        // Back is disabled on the first explanation, since there is nothing earlier to return to.
        QVERIFY(!panel->findChild<QPushButton*>(QStringLiteral("btnExplainBack"))->isEnabled());

        // The test waits until the link label has been laid out; clicking a zero-height label
        // would hit nothing.
        QTRY_VERIFY(link->height() > 0);
        clickLink(link);
        // Following an input link moves to that field's page and explains its line, and the
        // previous explanation becomes the one Back returns to.
        QCOMPARE(w.document().page(), 3);
        QCOMPARE(addressOf(*panel), QStringLiteral("P3:90"));
        QVERIFY(labelText(*panel, "lblExplainRule").contains(QStringLiteral("line 9 plus line 10")));
        QVERIFY(fieldOfLine(w, 90) && fieldOfLine(w, 90)->text() == QStringLiteral("50,000"));
        QVERIFY(linkTo(*panel, QStringLiteral("Schedule A, Part 4, line 9")));

        auto* back = panel->findChild<QPushButton*>(QStringLiteral("btnExplainBack"));
        QTRY_VERIFY(back->isEnabled() && back->height() > 0);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(w.document().page(), 1);
        QCOMPARE(addressOf(*panel), QStringLiteral("P1:27"));
        // After going back to the first explanation, there is again no earlier step, so Back is
        // disabled.
        QVERIFY(!back->isEnabled());
    }

    void shiftF1ExplainsTheFocusedFieldAndThePanelFollowsTheFocus() {
        MainWindow& w = *h.window;
        QLineEdit* donees = fieldOfLine(w, 10);  // line 10, overrideable
        QVERIFY(donees);
        h.focus(donees);
        QTest::keyClick(donees, Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(panel->isVisible());
        QCOMPARE(addressOf(*panel), QStringLiteral("P1:10"));
        QVERIFY(linkTo(*panel, QStringLiteral("Jane Doe, daughter, cash")));

        // Another computed field that takes the focus is explained; an
        // entered one leaves the explanation as it is.
        QLineEdit* credit = fieldOfLine(w, 33);  // line 7, overrideable
        QVERIFY(credit);
        h.focus(credit);
        QCOMPARE(addressOf(*panel), QStringLiteral("P1:33"));
        QLineEdit* name = fieldOfLine(w, 0);
        QVERIFY(name);
        h.focus(name);
        QCOMPARE(addressOf(*panel), QStringLiteral("P1:33"));
    }

    void anOverriddenFieldShowsTheComputedValue() {
        MainWindow& w = *h.window;
        QLineEdit* donees = fieldOfLine(w, 10);
        h.focus(donees);
        // Override is switched on before typing, so the typed 3 is stored in place of the computed
        // count.
        w.action(QStringLiteral("mnuOverride"))->trigger();
        h.typeAndTab(donees, QStringLiteral("3"));
        // The store holds the typed 3, while one donee computes to 1, which the panel shows beside
        // it.
        QCOMPARE(w.document().store().Text(1, 0, 10), std::string("3"));
        h.focus(donees);
        QTest::keyClick(donees, Qt::Key_F1, Qt::ShiftModifier);
        const QString value = labelText(*panel, "lblExplainValue");
        QVERIFY2(value.contains(QStringLiteral("Typed (overridden): <b>3</b>")) &&
                     value.contains(QStringLiteral("Computed: <b>1</b>")),
                 qPrintable(value));
        QVERIFY(labelText(*panel, "lblExplainWhy").contains(QStringLiteral("Overridden")));
    }

    // Page 1, line 4 holds the tax as bare digits; the panel shows it, and the
    // input it is computed from, as the fields show them.
    void amountsAreShownAsTheFieldsShowThem() {
        MainWindow& w = *h.window;
        QVERIFY(w.document().change(QStringLiteral("Entry"), [](tessel::TAnswer& s) {
            s.SetText(2, 0, 7, "1,015,000");
            return true;
        }));
        QCOMPARE(w.document().store().Text(1, 0, 30), std::string("345800"));
        QLineEdit* tax = fieldOfLine(w, 30);  // Part 2, line 4
        QVERIFY(tax);
        QCOMPARE(tax->text(), QStringLiteral("345,800"));
        whyThisNumber(tax);
        QCOMPARE(addressOf(*panel), QStringLiteral("P1:30"));
        QVERIFY2(labelText(*panel, "lblExplainValue").contains(QStringLiteral("<b>345,800</b>")),
                 qPrintable(labelText(*panel, "lblExplainValue")));
        QVERIFY(labelText(*panel, "lblExplainResult").contains(QStringLiteral("<b>345,800</b>")));
        // The input's amount appears with thousands separators, as its field shows it, and not as
        // the raw stored text.
        QLabel* link = linkTo(*panel, QStringLiteral("Form 709 page 1, Part 2, line 3: total taxable gifts: 1,000,000"));
        QVERIFY(link);
        QCOMPARE(link->toolTip(), QStringLiteral("Go to Form 709 page 1, Part 2, line 3"));
    }

    void theReviewPaneExplainsAFindingsLine() {
        MainWindow& w = *h.window;
        auto* pane = tessel::app::FindReviewPane(w);
        QVERIFY(pane);
        // The list is refreshed so that it holds findings for the gift entered in init().
        pane->refresh();
        QVERIFY(pane->list()->count() > 0);
        pane->showPane();
        pane->list()->setCurrentRow(0);
        // The first finding is copied before the key press so its page, copy and line can be
        // compared with what the panel explains.
        const tessel::Finding first = pane->findings().front();
        QTest::keyClick(pane->list(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(panel->isVisible());
        QCOMPARE(addressOf(*panel),
                 QString::fromStdString(tessel::AddressText({first.page, first.copy, first.line})));
        // The explain action is added to the list's own actions, which is how it becomes reachable
        // from the list.
        QAction* why = pane->list()->findChild<QAction*>(QStringLiteral("actReviewExplain"));
        QVERIFY(why && pane->list()->actions().contains(why));
    }
};

QTEST_MAIN(ExplainPanelTest)
#include "ExplainPanelTest.moc"
