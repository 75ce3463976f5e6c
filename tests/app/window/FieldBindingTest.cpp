// Fields bound to the return: what each kind shows, how it is reformatted
// when left and stored, the zero-blank pages and key lines, check boxes,
// multi-line fields and labels, the recalculation after every exit, and
// overrides of computed lines.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "app/PageRules.h"
#include "platform/LayoutBuilder.h"
#include "../WindowLookup.h"

using tessel::test::ButtonOf;
using tessel::test::TreeOf;
using tessel::app::MainWindow;
using tessel::test::WindowHarness;

namespace {

QString answer(const MainWindow& w, int page, int copy, int line) {
    return QString::fromStdString(w.document().store().Text(page, copy, line));
}

}  // namespace

class FieldBindingTest : public QObject {
    Q_OBJECT

private slots:
    void typingAndLeaving_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");   // after leaving the field
        QTest::addColumn<QString>("stored");  // the answer afterwards

        QTest::newRow("text") << 1 << "edtName" << 61 << "Jones & Co"
                              << "Jones & Co"
                              << "Jones & Co";
        QTest::newRow("cents") << 1 << "edtAmount" << 20 << "1234.567"
                               << "1,234.57"
                               << "1,234.57";
        QTest::newRow("cents negative") << 1 << "edtAmount" << 20 << "(12.5)"
                                        << "-12.50"
                                        << "-12.50";
        QTest::newRow("percent") << 1 << "edtPercent" << 21 << "5"
                                 << "5.00%"
                                 << "0.05";
        QTest::newRow("percent with sign") << 1 << "edtPercent" << 21 << "12.5%"
                                           << "12.50%"
                                           << "0.125";
        QTest::newRow("whole") << 1 << "edtWhole" << 22 << "2500.5"
                               << "2,501"
                               << "2,501";
        QTest::newRow("whole number") << 1 << "edtYear" << 23 << "2019"
                                      << "2,019"
                                      << "2,019";
        QTest::newRow("computed whole number") << 1 << "edtComputed" << 24 << "77"
                                               << "0"
                                               << "";
        QTest::newRow("zero on a zero-blank page") << 2 << "edtAmount" << 230 << "0"
                                                   << ""
                                                   << "0.00";
        QTest::newRow("percent on a zero-blank page") << 2 << "edtPercent" << 231 << "7"
                                                      << "7.00%"
                                                      << "0.07";
        QTest::newRow("emptied whole on a zero-blank page") << 2 << "edtWhole" << 232 << ""
                                                            << ""
                                                            << "";
    }

    void typingAndLeaving() {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(int, line);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);

        WindowHarness h;
        MainWindow& w = h.show();
        w.ShowPageTag(page * 100);
        QLineEdit* e = h.edit(field.toLatin1().constData());
        QVERIFY(e);
        h.typeAndTab(e, typed);
        QVERIFY(QApplication::focusWidget() != e);
        QCOMPARE(e->text(), shown);
        QCOMPARE(answer(w, page, 0, line), stored);
        // An entry the return keeps changes it; deleting in a field that was
        // empty, or typing into a line the computation writes, does not.
        QCOMPARE(bool(w.document().isModified()), !stored.isEmpty());
        QVERIFY(h.reports.empty());
        // Showing the page again gives the same text.
        w.ShowPageTag(page * 100);
        QCOMPARE(h.edit(field.toLatin1().constData())->text(), shown);
    }

    // What a field shows for an answer, on a plain and a zero-blank page,
    // and where the row's key line holds text.
    void showing_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("keyLine");  // -1: none set
        QTest::addColumn<QString>("shown");

        QTest::newRow("empty cents, page 1") << 1 << "edtAmount" << 20 << "" << -1 << "0.00";
        QTest::newRow("empty cents, page 2") << 2 << "edtAmount" << 230 << "" << -1 << "";
        QTest::newRow("0.4 whole, page 1") << 1 << "edtWhole" << 22 << "0.4" << -1 << "0";
        QTest::newRow("0.4 whole, page 2") << 2 << "edtWhole" << 232 << "0.4" << -1 << "0";
        QTest::newRow("0.4 percent, page 1") << 1 << "edtPercent" << 21 << "0.004" << -1 << "0.40%";
        QTest::newRow("0.4 percent, page 2") << 2 << "edtPercent" << 231 << "0.004" << -1 << "";
        QTest::newRow("computed, page 2") << 2 << "edtComputed" << 233 << "1234.5" << -1 << "1,235";
        QTest::newRow("page 3 row without key") << 3 << "edtAmount4" << 4 << "0" << -1 << "";
        QTest::newRow("page 3 row with key") << 3 << "edtAmount4" << 4 << "0" << 2 << "0";
        QTest::newRow("page 3 line 62") << 3 << "edtAmount62" << 62 << "0" << 60 << "";
        QTest::newRow("page 4 line 48") << 4 << "edtAmount48" << 48 << "" << 44 << "";
        QTest::newRow("page 12 line 4") << 12 << "edtAmount4" << 4 << "" << 2 << "0";
        QTest::newRow("page 12 line 0") << 12 << "edtAmount0" << 0 << "" << 2 << "";
    }

    void showing() {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(int, line);
        QFETCH(QString, value);
        QFETCH(int, keyLine);
        QFETCH(QString, shown);

        WindowHarness h;
        MainWindow& w = h.show();
        // A return read with these answers.
        auto store = std::make_unique<tessel::TAnswer>();
        store->SetText(page, 0, line, value.toStdString());
        // A key line holding only blanks counts as text.
        if (keyLine >= 0) store->SetText(page, 0, keyLine, " ");
        w.document().replaceReturn(std::move(store), {});
        w.ShowPageTag(page * 100);
        QCOMPARE(h.edit(field.toLatin1().constData())->text(), shown);
    }

    void checkBoxesMemosAndLabels() {
        WindowHarness h;
        MainWindow& w = h.show();
        auto store = std::make_unique<tessel::TAnswer>();
        store->SetText(1, 0, 51, "x");  // lower case is not ticked
        store->SetText(1, 0, 50, "12 Main St | Springfield");
        store->SetText(1, 0, 11, "Donor Label");
        w.document().replaceReturn(std::move(store), {});
        auto* plain = h.control<QCheckBox>("cbxPlain");
        auto* estimate = h.control<QCheckBox>("cbxEstimate");
        auto* memo = h.control<QPlainTextEdit>("memAddress");
        QVERIFY(!plain->isChecked());
        QCOMPARE(memo->toPlainText(), QStringLiteral("12 Main St\nSpringfield"));
        QCOMPARE(h.control<QLabel>("lblBound")->text(), QStringLiteral("Donor Label"));
        QCOMPARE(h.control<QLabel>("lblTitle")->text(), QStringLiteral("Form 709 Page 1 (test layout)"));
        QCOMPARE(h.edit("edtKind7")->text(), QStringLiteral("seven"));
        QCOMPARE(h.edit("edtUnbound")->text(), QStringLiteral("left alone"));
        QVERIFY(!w.document().isModified());

        // Ticking the estimate box stores "X" on line 52 at once and shows "EST".
        h.focus(estimate);
        QTest::keyClick(estimate, Qt::Key_Space);
        QVERIFY(estimate->isChecked());
        QVERIFY(w.document().isModified());
        QCOMPARE(answer(w, 1, 0, 52), QStringLiteral("X"));
        QTest::keyClick(estimate, Qt::Key_Tab);
        QCOMPARE(answer(w, 1, 0, 52), QStringLiteral("X"));
        // The other box is no entry: its line stays as it was read.
        QCOMPARE(answer(w, 1, 0, 51), QStringLiteral("x"));
        QCOMPARE(estimate->text(), QStringLiteral("EST"));
        QCOMPARE(answer(w, 1, 0, 50), QStringLiteral("12 Main St | Springfield"));

        // A multi-line field is an entry when it is left.
        h.focus(memo);
        memo->selectAll();
        QTest::keyClicks(memo, "PO Box 1");
        QCOMPARE(answer(w, 1, 0, 50), QStringLiteral("12 Main St | Springfield"));
        h.focus(h.edit("edtName"));
        QCOMPARE(answer(w, 1, 0, 50), QStringLiteral("PO Box 1"));
    }

    // Leaving a field recomputes the return and shows the results at once.
    void computedFieldsFollow() {
        WindowHarness h;
        MainWindow& w = h.show();
        QLineEdit* refund = h.edit("edtRefund");
        QCOMPARE(refund->text(), QStringLiteral("0"));
        // A click gives it the focus; Tab passes it by.
        QCOMPARE(refund->focusPolicy(), Qt::ClickFocus);
        h.typeAndTab(h.edit("edtPrepaid"), "1000");
        QCOMPARE(h.edit("edtPrepaid")->text(), QStringLiteral("1,000"));
        QCOMPARE(refund->text(), QStringLiteral("1,000"));
        QCOMPARE(answer(w, 1, 0, 46), QStringLiteral("1,000"));
        // The next field in the page's order has the focus (computed fields
        // take none), and no widget was rebuilt.
        QCOMPARE(QApplication::focusWidget(), h.control<QWidget>("memAddress"));
        QCOMPARE(h.edit("edtPrepaid"), w.pageView().panel()->findChild<QLineEdit*>("edtPrepaid"));
        Q_UNUSED(w);
    }

    void calcBusyStopsAnotherRecalculation() {
        // A field left while a recalculation runs (a message box of the
        // calculation taking the focus, say) starts no second one inside it.
        WindowHarness h;
        MainWindow& w = h.show();
        int settles = 0;
        int settlesInside = -1;
        QObject::connect(&w.document(), &tessel::app::ReturnDocument::settled, &w, [&] {
            ++settles;
            if (settlesInside >= 0) return;
            const int before = settles;
            QLineEdit* other = h.edit("edtPrepaid");
            other->setFocus(Qt::MouseFocusReason);
            other->setText(QStringLiteral("1000"));
            other->setModified(true);  // as typed
            QTest::keyClick(other, Qt::Key_Tab);
            settlesInside = settles - before;
        });
        h.typeAndTab(h.edit("edtName"), "Smith");
        QCOMPARE(settlesInside, 0);
        QCOMPARE(h.edit("edtPrepaid")->text(), QStringLiteral("1000"));
        // Once it has ended, leaving a field recalculates again.
        h.focus(h.edit("edtPrepaid"));
        QTest::keyClick(h.edit("edtPrepaid"), Qt::Key_Tab);
        QCOMPARE(h.edit("edtRefund")->text(), QStringLiteral("1,000"));
    }

    void firstFieldOfEachPage_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("field");
        QTest::newRow("page 1") << 100 << "edtName";
        QTest::newRow("page 2: Tag 0") << 200 << "edtFirst";
        QTest::newRow("page 3") << 300 << "edtSchedA2";
        QTest::newRow("page 5: check box") << 500 << "cbxFirst";
        QTest::newRow("page 9 copy 3") << 903 << "edtPageNo";
        QTest::newRow("page 15") << 1500 << "edtFirst";
    }

    void firstFieldOfEachPage() {
        QFETCH(int, tag);
        QFETCH(QString, field);
        WindowHarness h;
        MainWindow& w = h.show();
        w.ShowPageTag(tag);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), field);
        QCOMPARE(w.pageView().verticalScrollBar()->value(), 0);
    }

    void pageChangeStoresTheEditsFirst() {
        WindowHarness h;
        MainWindow& w = h.show();
        h.focus(h.edit("edtAmount"));
        h.edit("edtAmount")->selectAll();
        QTest::keyClicks(h.edit("edtAmount"), "12.5");
        // The Display menu takes no focus: the field is stored as typed.
        w.action("mnuDspPage2")->trigger();
        QCOMPARE(w.document().page(), 2);
        QCOMPARE(answer(w, 1, 0, 20), QStringLiteral("12.50"));
        QVERIFY(w.document().isModified());
        w.action("mnuDspPage1")->trigger();
        QCOMPARE(h.edit("edtAmount")->text(), QStringLiteral("12.50"));
        QVERIFY(w.document().isModified());
    }

    void helpButtonsToggleTheirCallouts() {
        WindowHarness h;
        h.show();
        auto* help = h.control<QPushButton>("btnHelpName");
        QWidget* first = h.control<QWidget>("cpnHelpName1");
        QWidget* second = h.control<QWidget>("cpnHelpName2");
        QVERIFY(first && second);
        QVERIFY(!first->isVisible() && !second->isVisible());
        // On the page panel, beside the button rather than inside it.
        QCOMPARE(first->parentWidget(), h.window->pageView().panel());
        QCOMPARE(first->pos(), help->pos() + QPoint(30, 0));
        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(first->isVisible() && second->isVisible());
        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(!first->isVisible() && !second->isVisible());

        // Open bubbles close on Escape, on a click elsewhere and when the
        // page is left.
        QTest::mouseClick(help, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!first->isVisible() && !second->isVisible());
        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(first->isVisible());
        QTest::mouseClick(h.edit("edtAmount"), Qt::LeftButton);
        QVERIFY(!first->isVisible() && !second->isVisible());
        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(first->isVisible());
        h.window->ShowPageTag(200);
        h.window->ShowPageTag(100);
        QWidget* again = h.control<QWidget>("cpnHelpName1");
        QVERIFY(again && !again->isVisible());
    }

    void layoutControlsAndNesting() {
        WindowHarness h;
        MainWindow& w = h.show();
        QLineEdit* nested = h.edit("edtNested");
        QVERIFY(nested);
        QCOMPARE(nested->parentWidget()->objectName(), QStringLiteral("rctInner"));
        QCOMPARE(nested->mapTo(w.pageView().panel(), QPoint(0, 0)), QPoint(16 + 10 + 200, 580 + 10 + 14));
        QCOMPARE(h.edit("edtAmount")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(h.edit("edtName")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(h.control<QLabel>("lblTitle")->font().pixelSize(), 18);
        QVERIFY(h.control<QLabel>("lblTitle")->font().bold());
        // Both root objects of page 2 put their controls on the page.
        w.ShowPageTag(200);
        QVERIFY(h.edit("edtSecondRoot"));
        QCOMPARE(w.pageView().panel()->size(), QSize(1000, 1200));
    }

    // Page text is drawn at its layout size times the magnification; labels
    // are lowered by the font shrink, the address field is always 16 units.
    void pageFonts_data() {
        QTest::addColumn<double>("magnification");
        QTest::addColumn<double>("shrink");
        QTest::addColumn<QList<int>>("sizes");  // lblName, lblTitle, edtName, cbxPlain, memAddress
        QTest::newRow("plain") << 1.0 << 0.0 << QList<int>{12, 18, 12, 12, 16};
        QTest::newRow("shrunk") << 1.0 << 2.0 << QList<int>{10, 16, 12, 12, 16};
        QTest::newRow("magnified") << 1.5 << 0.0 << QList<int>{18, 27, 18, 18, 24};
        QTest::newRow("magnified and shrunk") << 1.5 << 2.0 << QList<int>{15, 24, 18, 18, 24};
    }

    void pageFonts() {
        QFETCH(double, magnification);
        QFETCH(double, shrink);
        QFETCH(QList<int>, sizes);
        WindowHarness h;
        h.fakes.screen->value = QSizeF(10000, 1000);  // a screen that keeps the magnification
        MainWindow& w = h.create();
        w.userSettings().update([&](tessel::SettingsValues& v) { v.WindowMagnification = magnification; });
        w.userSettings().update([&](tessel::SettingsValues& v) { v.FontShrink = shrink; });
        h.show();
        QList<int> shown;
        for (const char* name : {"lblName", "lblTitle", "edtName", "cbxPlain", "memAddress"})
            shown << QFontInfo(h.control<QWidget>(name)->font()).pixelSize();
        QCOMPARE(shown, sizes);
        // Typed text shows in the field's font as well.
        h.typeAndTab(h.edit("edtName"), "Smith");
        QCOMPARE(QFontInfo(h.edit("edtName")->font()).pixelSize(), sizes[2]);
    }

    // ----- Overrides ----------------------------------------------------------

    void overrideByCommands() {
        WindowHarness h;
        MainWindow& w = h.show();
        QLineEdit* donees = h.edit("edtDonees");
        auto visible = [&w](const char* name) {
            if (QAbstractButton* b = ButtonOf(w, QString::fromLatin1(name))) return b->isVisible();
            return w.action(QString::fromLatin1(name))->isVisible();
        };
        const char* overrideItems[] = {"cbtnOverride", "cbtnSmlOverride", "mnuOverride", "popOverride"};
        const char* cancelItems[] = {"cbtnCancelOverride", "cbtnSmlCancelOverride", "mnuCancelOverride",
                                     "popCancelOverride"};

        QCOMPARE(donees->text(), QStringLiteral("0"));
        QVERIFY(donees->isReadOnly());
        QCOMPARE(tessel::platform::StyleOf(donees), QStringLiteral("EDITOVERRIDEABLE"));

        // Entering an ordinary field offers nothing.
        h.focus(h.edit("edtName"));
        for (const char* n : overrideItems) QVERIFY2(!visible(n), n);
        for (const char* n : cancelItems) QVERIFY2(!visible(n), n);
        QVERIFY(!visible("MenuItem6"));

        h.focus(donees);
        for (const char* n : overrideItems) QVERIFY2(visible(n), n);
        for (const char* n : cancelItems) QVERIFY2(!visible(n), n);
        QVERIFY(visible("MenuItem6"));
        QVERIFY(!w.document().isModified());

        QTest::mouseClick(ButtonOf(w, "cbtnOverride"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), donees);
        QVERIFY(w.document().store().OvRide(1, 0, 10));
        QVERIFY(!donees->isReadOnly());
        QCOMPARE(tessel::platform::StyleOf(donees), QStringLiteral("EDITOVERRIDDEN"));
        QCOMPARE(donees->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY(w.document().isModified());
        for (const char* n : {"cbtnCancelOverride", "cbtnSmlCancelOverride", "mnuCancelOverride"})
            QVERIFY2(visible(n), n);
        for (const char* n : {"cbtnOverride", "cbtnSmlOverride", "mnuOverride"}) QVERIFY2(!visible(n), n);

        // The typed value survives every recalculation of the guarded line.
        donees->selectAll();
        QTest::keyClicks(donees, "5");
        QTest::keyClick(donees, Qt::Key_Tab);
        QCOMPARE(donees->text(), QStringLiteral("5"));
        w.action("mnuRefresh")->trigger();
        QCOMPARE(h.edit("edtDonees")->text(), QStringLiteral("5"));
        QCOMPARE(answer(w, 1, 0, 10), QStringLiteral("5"));

        // Cancel Override gives the line back to the computation at once.
        donees = h.edit("edtDonees");
        h.focus(donees);
        QVERIFY(visible("mnuCancelOverride"));
        w.action("mnuCancelOverride")->trigger();
        QVERIFY(!w.document().store().OvRide(1, 0, 10));
        QVERIFY(donees->isReadOnly());
        QCOMPARE(tessel::platform::StyleOf(donees), QStringLiteral("EDITOVERRIDEABLE"));
        QCOMPARE(donees->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(donees->text(), QStringLiteral("0"));
    }

    void overrideByDoubleClick() {
        WindowHarness h;
        MainWindow& w = h.show();
        QLineEdit* donees = h.edit("edtDonees");
        h.focus(donees);
        QTest::mouseDClick(donees, Qt::LeftButton);
        QVERIFY(w.document().store().OvRide(1, 0, 10));
        QVERIFY(!donees->isReadOnly());
        QTest::mouseDClick(donees, Qt::LeftButton);
        QVERIFY(!w.document().store().OvRide(1, 0, 10));
        QVERIFY(donees->isReadOnly());
        // An ordinary field has no double click.
        QTest::mouseDClick(h.edit("edtWhole"), Qt::LeftButton);
        QVERIFY(!w.document().store().OvRide(1, 0, 22));
        Q_UNUSED(w);
    }

    void overrideACheckBox() {
        WindowHarness h;
        MainWindow& w = h.show();
        auto* box = h.control<QCheckBox>("cbxOverride");
        h.focus(box);
        QVERIFY(w.action("popOverride")->isVisible());
        w.action("popOverride")->trigger();
        QVERIFY(w.document().store().OvRide(1, 0, 53));
        QCOMPARE(tessel::platform::StyleOf(box), QStringLiteral("CHECKBOXOVERRIDDEN"));
        h.focus(h.edit("edtName"));
        h.focus(box);
        QVERIFY(w.action("popCancelOverride")->isVisible());
        QVERIFY(!w.action("popOverride")->isVisible());
        w.action("popCancelOverride")->trigger();
        QVERIFY(!w.document().store().OvRide(1, 0, 53));
        QCOMPARE(tessel::platform::StyleOf(box), QStringLiteral("CHECKBOXOVERRIDEABLE"));
    }

    // Without a focused field of the page the command changes nothing.
    void overrideWithoutAField() {
        WindowHarness h;
        MainWindow& w = h.show();
        h.focus(TreeOf(w));
        w.action("mnuOverride")->trigger();
        w.action("popCancelOverride")->trigger();
        for (int line = 0; line <= tessel::PageLastLine[1]; ++line) QVERIFY(!w.document().store().OvRide(1, 0, line));
        QCOMPARE(h.edit("edtDonees")->text(), QStringLiteral("0"));

        QVERIFY(!w.document().isModified());
    }

    // Emptying an overridden field and leaving it gives the line back to the
    // computation, as Cancel Override does, with no warning.
    void clearingAnOverrideCancelsIt() {
        WindowHarness h;
        MainWindow& w = h.show();
        QLineEdit* donees = h.edit("edtDonees");
        h.focus(donees);
        w.action("mnuOverride")->trigger();
        h.typeAndTab(donees, "5");
        QCOMPARE(answer(w, 1, 0, 10), QStringLiteral("5"));
        h.typeAndTab(donees, "");
        QVERIFY(!w.document().store().OvRide(1, 0, 10));
        QCOMPARE(answer(w, 1, 0, 10), QStringLiteral("0"));
        QCOMPARE(donees->text(), QStringLiteral("0"));
        QVERIFY(donees->isReadOnly());
        QVERIFY(h.reports.empty());
    }

    // A click on a computed field gives it the focus; keys typed then change
    // no answer and the status bar says how to override.
    void keysAfterAClickOnAComputedFieldChangeNothing() {
        WindowHarness h;
        MainWindow& w = h.show();
        h.typeAndTab(h.edit("edtName"), "Smith");
        QLineEdit* refund = h.edit("edtRefund");
        QTest::mouseClick(refund, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), refund);
        QTest::keyClicks(QApplication::focusWidget(), "9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(answer(w, 1, 0, 61), QStringLiteral("Smith"));
        QCOMPARE(h.edit("edtName")->text(), QStringLiteral("Smith"));
        QCOMPARE(refund->text(), QStringLiteral("0"));
        QVERIFY(w.statusBar()->currentMessage().contains(QStringLiteral("computed")));
        // A click on the paper takes the focus from the field as well.
        QTest::mouseClick(w.pageView().panel(), Qt::LeftButton, {}, QPoint(2, 2));
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QCOMPARE(h.edit("edtName")->text(), QStringLiteral("Smith"));
    }

    // An entry left is one step of the Edit menu, named after its place:
    // Undo and Redo put the answer, the field and the title's mark back and
    // forth. Inside a field being edited, Ctrl+Z is the field's own.
    void undoAndRedoAnEntry() {
        WindowHarness h;
        MainWindow& w = h.show();
        QAction* undo = w.action("mnuUndo");
        QAction* redo = w.action("mnuRedo");
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        QLineEdit* name = h.edit("edtName");
        h.typeAndTab(name, "Smith");
        QCOMPARE(answer(w, 1, 0, 61), QStringLiteral("Smith"));
        QVERIFY(w.isWindowModified());
        QVERIFY(undo->isEnabled());
        QVERIFY2(undo->text().startsWith(QStringLiteral("&Undo Entry: ")), qPrintable(undo->text()));

        // Typing in another field and Ctrl+Z there takes back the typing only.
        QLineEdit* nextEdit = h.edit("edtAmount");
        h.focus(nextEdit);
        const QString nextBefore = nextEdit->text();
        nextEdit->selectAll();
        QTest::keyClicks(nextEdit, "12");
        QTest::keyClick(nextEdit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(nextEdit->text(), nextBefore);
        QCOMPARE(answer(w, 1, 0, 61), QStringLiteral("Smith"));

        // With nothing of its own left to undo, Ctrl+Z is the return's.
        QTest::keyClick(nextEdit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(answer(w, 1, 0, 61), QString());
        QCOMPARE(name->text(), QString());
        QVERIFY(!w.document().isModified());
        QVERIFY(!w.isWindowModified());
        QVERIFY(redo->isEnabled() && !undo->isEnabled());

        redo->trigger();
        QCOMPARE(answer(w, 1, 0, 61), QStringLiteral("Smith"));
        QCOMPARE(name->text(), QStringLiteral("Smith"));
        QVERIFY(w.isWindowModified());
        QVERIFY(h.reports.empty());
    }

    // Override, an entry over it, and Undo of both: the line goes back to
    // the computation, read-only and not red.
    void undoAnOverride() {
        WindowHarness h;
        MainWindow& w = h.show();
        QLineEdit* donees = h.edit("edtDonees");
        h.focus(donees);
        w.action("mnuOverride")->trigger();
        QVERIFY(w.document().store().OvRide(1, 0, 10));
        h.typeAndTab(donees, "5");
        QCOMPARE(answer(w, 1, 0, 10), QStringLiteral("5"));

        w.action("mnuUndo")->trigger();
        QVERIFY(w.document().store().OvRide(1, 0, 10));
        QCOMPARE(answer(w, 1, 0, 10), QStringLiteral("0"));
        QVERIFY2(w.action("mnuUndo")->text().contains(QStringLiteral("Override: ")),
                 qPrintable(w.action("mnuUndo")->text()));
        w.action("mnuUndo")->trigger();
        QVERIFY(!w.document().store().OvRide(1, 0, 10));
        QCOMPARE(donees->text(), QStringLiteral("0"));
        QVERIFY(donees->isReadOnly());
        QCOMPARE(tessel::platform::StyleOf(donees), QStringLiteral("EDITOVERRIDEABLE"));
        QVERIFY(!w.document().isModified());
    }

    // An overridden line shows red when its page is shown again.
    void overriddenLinesShowRed() {
        WindowHarness h;
        MainWindow& w = h.show();
        auto store = std::make_unique<tessel::TAnswer>();
        store->SetOvRide(1, 0, 10, true);
        store->SetText(1, 0, 10, "7");
        w.document().replaceReturn(std::move(store), {});
        w.ShowPageTag(200);
        w.ShowPageTag(100);
        QLineEdit* donees = h.edit("edtDonees");
        QCOMPARE(donees->text(), QStringLiteral("7"));
        QVERIFY(!donees->isReadOnly());
        QCOMPARE(tessel::platform::StyleOf(donees), QStringLiteral("EDITOVERRIDDEN"));
        h.focus(donees);
        QVERIFY(ButtonOf(w, "cbtnSmlCancelOverride")->isVisible());
    }
};

QTEST_MAIN(FieldBindingTest)
#include "FieldBindingTest.moc"
