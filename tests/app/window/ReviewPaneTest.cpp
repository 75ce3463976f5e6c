// The Review pane on the real pages: it lists what the review finds after a
// recalculation, opens itself when errors appear, and takes the user to the
// field of a finding by double click or Enter; the print selection dialog
// says how many errors there are.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "answers/LineNames.h"
#include "app/AboutBx.h"
#include "app/Assembly.h"
#include "app/FormSelect.h"
#include "app/PageRules.h"
#include "app/ReviewPane.h"
#include "platform/LayoutBuilder.h"
#include "ui_FormSelect.h"
#include "../WindowLookup.h"

using tessel::test::ButtonOf;
using tessel::app::ReviewPane;
using tessel::app::MainWindow;
using tessel::test::WindowHarness;

namespace {

// The list item of the first finding with this identifier.
QListWidgetItem* itemOf(const ReviewPane& pane, const char* id) {
    for (int i = 0; i < pane.list()->count(); ++i) {
        QListWidgetItem* item = pane.list()->item(i);
        if (item->toolTip().contains(QStringLiteral("[%1]").arg(QLatin1String(id)))) return item;
    }
    return nullptr;
}

void identifyDonor(tessel::TAnswer& store) {
    store.SetText(1, 0, 0, "John A.");
    store.SetText(1, 0, 1, "Doe");
    store.SetText(1, 0, 2, "123-45-6789");
    store.SetText(1, 0, 3, "1 Main St.");
    store.SetText(1, 0, 5, "Springfield, IL 62701");
    store.SetText(1, 0, 17, "X");
}

// A gift on page 2 marked as split while line 12 is not Yes: an error.
void splitGiftWithoutConsent(tessel::TAnswer& store) {
    store.SetText(2, 0, 4, "Jane Doe, daughter, cash");
    store.SetText(2, 0, 6, "3/1/2019");
    store.SetText(2, 0, 7, "20,000");
    store.SetText(2, 0, 31, "X");
}

using Answer = tessel::platform::MessageBoxes::Answer;

// Entries made in the window's return as one edit: settled, reviewed, shown.
void changeReturn(MainWindow& w, const std::function<void(tessel::TAnswer&)>& entries) {
    w.document().change(QStringLiteral("Entry"), [&](tessel::TAnswer& s) {
        entries(s);
        return true;
    });
}

// The donor gives to one person under two texts: line 10 counts two donees,
// and the pane, shown, offers to override it with one.
void onePersonUnderTwoTexts(MainWindow& w, ReviewPane& pane) {
    changeReturn(w, [](tessel::TAnswer& s) {
        identifyDonor(s);
        s.SetText(2, 0, 4, "Jane Doe, 1 Elm St.; daughter; cash");
        s.SetText(2, 0, 6, "3/1/2019");
        s.SetText(2, 0, 7, "20,000");
        s.SetText(2, 0, 10, "2");
        s.SetText(2, 0, 11, "Jane Doe, 1 Elm St.; daughter; bonds");
        s.SetText(2, 0, 13, "4/1/2019");
        s.SetText(2, 0, 14, "5,000");
    });
    pane.showPane();
}

}  // namespace

class ReviewPaneTest : public QObject {
    Q_OBJECT

private:
    WindowHarness h;
    ReviewPane* pane = nullptr;

private slots:
    void init() {
        const QString psf = QStringLiteral(TESSEL_BUILD_PSF);
        if (!QDir(psf).exists()) QSKIP("the page data has not been generated into the build tree");
        h.window.reset();
        h.create({}, psf);
        pane = tessel::app::InstallReviewPane(*h.window);
        h.show();
    }

    void commandsShowAndHideThePane() {
        MainWindow& w = *h.window;
        QAction* item = w.findChild<QAction*>(QStringLiteral("mnuReview"));
        QVERIFY(item);
        QVERIFY(w.findChild<QMenu*>(QStringLiteral("mnuDisplayMenu"))->actions().contains(item));
        auto* button = w.findChild<QToolButton*>(QStringLiteral("cbtnReview"));
        QVERIFY(button && button->isVisible());

        // A blank return lacks the donor: the pane has opened by itself, and
        // the menu item and the button show it open.
        QVERIFY(pane->isVisible());
        QVERIFY(itemOf(*pane, "donor-name-missing"));
        QVERIFY(item->isChecked() && button->isChecked());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!pane->isVisible());
        QVERIFY(!item->isChecked() && !button->isChecked());
        item->trigger();
        QVERIFY(pane->isVisible());
        QVERIFY(item->isChecked() && button->isChecked());
        // The caption under the button, and the pane's own close button.
        QTest::mouseClick(ButtonOf(w, "cbtnSmlReview"), Qt::LeftButton);
        QVERIFY(!pane->isVisible() && !button->isChecked());
        QTest::mouseClick(ButtonOf(w, "cbtnSmlReview"), Qt::LeftButton);
        QVERIFY(pane->isVisible());
        pane->close();
        QVERIFY(!item->isChecked() && !button->isChecked());
        // Ctrl+Shift+R from a field of the page.
        QLineEdit* field = w.pageView().panel()->findChild<QLineEdit*>();
        QVERIFY(field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(pane->isVisible() && item->isChecked());
    }

    void findingsFollowTheEntries() {
        MainWindow& w = *h.window;
        changeReturn(w, identifyDonor);
        QVERIFY2(pane->errorCount() == 0,
                 qPrintable(pane->list()->count() ? pane->list()->item(0)->text() : ""));
        pane->hide();

        // A split mark without consent: the error appears and opens the pane.
        changeReturn(w, splitGiftWithoutConsent);
        QVERIFY(pane->isVisible());
        QCOMPARE(pane->errorCount(), 1);
        QVERIFY(itemOf(*pane, "split-without-consent"));
        QVERIFY(pane->windowTitle().contains(QStringLiteral("1 error")));
    }

    void doubleClickGoesToTheField() {
        MainWindow& w = *h.window;
        changeReturn(w, identifyDonor);
        changeReturn(w, splitGiftWithoutConsent);
        QCOMPARE(w.document().page(), 1);

        QListWidgetItem* item = itemOf(*pane, "split-without-consent");
        QVERIFY(item);
        QListWidget* list = pane->list();
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);

        QCOMPARE(w.document().page(), 2);
        QCOMPARE(w.document().copy(), 0);
        auto* box = qobject_cast<QCheckBox*>(QApplication::focusWidget());
        QVERIFY2(box, "the focus is not on a check box");
        QCOMPARE(tessel::app::CheckBoxLine(tessel::platform::TagOf(box)), 31);
        QVERIFY(box->isChecked());
    }

    void enterGoesToTheField() {
        MainWindow& w = *h.window;
        changeReturn(w, identifyDonor);
        // The user types an SSN with a group of zeros and goes on to page 3.
        QLineEdit* ssn = nullptr;
        for (const auto& c : w.pageView().page().controls)
            if (c.cls == tessel::platform::ControlClass::Edit && tessel::app::FieldLine(c.tag) == 2)
                ssn = qobject_cast<QLineEdit*>(c.widget);
        QVERIFY(ssn);
        h.typeAndTab(ssn, QStringLiteral("123-00-6789"));
        w.ShowPageTag(300);
        QListWidgetItem* item = itemOf(*pane, "donor-ssn-invalid");
        QVERIFY(item);
        pane->showPane();
        pane->list()->setCurrentItem(item);
        QTest::keyClick(pane->list(), Qt::Key_Return);

        QCOMPARE(w.document().page(), 1);
        auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(field, "the focus is not on an edit field");
        QCOMPARE(tessel::app::FieldLine(tessel::platform::TagOf(field)), 2);
        QCOMPARE(field->text(), QStringLiteral("123-00-6789"));
    }

    // The user works down the list while typing: the selection stays on the
    // finding it was on when others come and go, a new error is brought into
    // view, and the focus stays in the field typed in.
    void selectionStaysOnItsFindingAcrossRefreshes() {
        MainWindow& w = *h.window;
        changeReturn(w, identifyDonor);
        changeReturn(w, splitGiftWithoutConsent);
        pane->showPane();
        QListWidgetItem* split = itemOf(*pane, "split-without-consent");
        QVERIFY(split);
        const int row = pane->list()->row(split);
        pane->list()->setCurrentItem(split);
        // The whole text is under the list; the row's name says its severity.
        QVERIFY(pane->detail()->text().contains(split->text()));
        QVERIFY(split->data(Qt::AccessibleTextRole).toString().startsWith(QStringLiteral("Error: ")));

        QLineEdit* ssn = nullptr;
        for (const auto& c : w.pageView().page().controls)
            if (c.cls == tessel::platform::ControlClass::Edit && tessel::app::FieldLine(c.tag) == 2)
                ssn = qobject_cast<QLineEdit*>(c.widget);
        QVERIFY(ssn);
        h.focus(ssn);
        ssn->selectAll();
        QTest::keyClicks(ssn, QStringLiteral("123-00-6789"));
        w.leaveField();  // the exit's recalculation refreshes the pane

        QListWidgetItem* invalid = itemOf(*pane, "donor-ssn-invalid");
        QVERIFY(invalid);
        // The tool tip names the place in the form's words.
        QVERIFY2(invalid->toolTip().contains(
                     QStringLiteral("Form 709 page 1, Part 1, line 3 [donor-ssn-invalid]")),
                 qPrintable(invalid->toolTip()));
        QVERIFY(pane->list()->row(invalid) <= row);  // page 1 comes before page 2
        QListWidgetItem* current = pane->list()->currentItem();
        QVERIFY(current);
        QVERIFY2(current->toolTip().contains(QStringLiteral("[split-without-consent]")),
                 qPrintable(current->toolTip()));
        QVERIFY(pane->list()->viewport()->rect().intersects(pane->list()->visualItemRect(invalid)));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ssn));
    }

    // F1 on a finding opens the help on its kind of finding; elsewhere the
    // page's help.
    void f1OnAFindingOpensTheHelpOnItsKind() {
        MainWindow& w = *h.window;
        tessel::app::InstallFileCommands(w, {h.dialogs, h.shell});
        pane->showPane();
        QVERIFY(pane->list()->count() > 0);
        pane->list()->setCurrentRow(0);
        h.focus(pane->list());
        const tessel::Finding* finding = pane->selected();
        QVERIFY(finding);
        const size_t before = h.shell->calls.size();
        QTest::keyClick(pane->list(), Qt::Key_F1);
        QCOMPARE(h.shell->calls.size(), before + 1);
        const tessel::app::HelpTopic topic = tessel::app::FindingHelpTopic(finding->id);
        const QString target = QString::fromStdString(h.shell->calls.back().target);
        QVERIFY2(target.contains(QString::fromStdString(topic.page)), qPrintable(target));
        if (!topic.section.empty())
            QVERIFY2(target.endsWith(QStringLiteral("#") + QString::fromStdString(topic.section)), qPrintable(target));
        QVERIFY(!target.contains(QStringLiteral("pages.htm")));
    }

    // A finding takes one line however long its text; the pane opens wide
    // enough to read, and keeps the width the user gives it.
    void findingsTakeOneLineInAReadablePane() {
        MainWindow& w = *h.window;
        pane->showPane();
        QVERIFY(pane->list()->count() > 1);
        QVERIFY(!pane->list()->wordWrap());
        const int line = pane->list()->visualItemRect(pane->list()->item(0)).height();
        QVERIFY(line < 2 * pane->list()->fontMetrics().height() + 8);
        QVERIFY2(pane->width() >= 360, qPrintable(QString::number(pane->width())));
        w.resizeDocks({pane}, {420}, Qt::Horizontal);
        QApplication::processEvents();
        const int chosen = pane->width();
        pane->hide();
        pane->showPane();
        QApplication::processEvents();
        QCOMPARE(pane->width(), chosen);
    }

    // The user selects a finding, presses Fix, declines once, then agrees:
    // line 10 becomes an override with the number of persons, the page shows
    // it, and the finding is gone.
    void fixFromThePane() {
        MainWindow& w = *h.window;
        onePersonUnderTwoTexts(w, *pane);
        QCOMPARE(w.document().page(), 1);
        QCOMPARE(h.window->document().store().Text(1, 0, 10), std::string("2"));
        const std::string part4Line2 = h.window->document().store().Text(3, 0, 79);

        QPushButton* fix = pane->fixButton();
        QVERIFY(fix && fix->isVisible());
        QListWidget* list = pane->list();
        const auto select = [list](QListWidgetItem* item) {
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        };
        // A finding without a fix leaves the button disabled.
        QListWidgetItem* plain = itemOf(*pane, "question-unanswered");
        QVERIFY(plain);
        select(plain);
        QVERIFY(!fix->isEnabled());
        // The fix starts the donee worksheet, which then counts persons.
        QListWidgetItem* item = itemOf(*pane, "donee-worksheet-start");
        QVERIFY(item);
        select(item);
        QVERIFY(fix->isEnabled());

        h.fakes.messages->answers = {Answer::Cancel};
        QTest::mouseClick(fix, Qt::LeftButton);
        QVERIFY(!h.fakes.messages->questions.isEmpty());
        const QString shown = h.fakes.messages->questions.last();
        QVERIFY2(shown.startsWith(QStringLiteral("Start Donee Worksheet?")), qPrintable(shown));
        QCOMPARE(h.window->document().store().Text(1, 0, 10), std::string("2"));
        QCOMPARE(h.window->document().store().Text(19, 1, 0), std::string());

        h.fakes.messages->answers = {Answer::Ok};
        QTest::mouseClick(fix, Qt::LeftButton);
        QCOMPARE(h.window->document().store().Text(19, 1, 0), std::string("Tessel donees 1"));
        QCOMPARE(h.window->document().store().Text(1, 0, 10), std::string("1"));
        QVERIFY(!h.window->document().store().OvRide(1, 0, 10));
        QVERIFY(w.document().isModified());
        QVERIFY(!itemOf(*pane, "donee-worksheet-start"));
        QVERIFY(itemOf(*pane, "donee-fact-unconfirmed"));
        QLineEdit* line10 = nullptr;
        for (const auto& c : w.pageView().page().controls)
            if (c.cls == tessel::platform::ControlClass::Edit && tessel::app::FieldLine(c.tag) == 10)
                line10 = qobject_cast<QLineEdit*>(c.widget);
        QVERIFY(line10);
        QCOMPARE(line10->text(), QStringLiteral("1"));

        // Undo takes the Fix back whole: the worksheet, the lines that
        // followed from it, the page and the finding.
        QAction* undo = w.action(QStringLiteral("mnuUndo"));
        QCOMPARE(undo->text(), QStringLiteral("&Undo Start Donee Worksheet"));
        undo->trigger();
        QCOMPARE(h.window->document().store().Text(19, 1, 0), std::string());
        QCOMPARE(h.window->document().store().Text(1, 0, 10), std::string("2"));
        QCOMPARE(h.window->document().store().Text(3, 0, 79), part4Line2);
        QCOMPARE(line10->text(), QStringLiteral("2"));
        QVERIFY(itemOf(*pane, "donee-worksheet-start"));
        // And Redo puts it back.
        w.action(QStringLiteral("mnuRedo"))->trigger();
        QCOMPARE(h.window->document().store().Text(1, 0, 10), std::string("1"));
        QVERIFY(!itemOf(*pane, "donee-worksheet-start"));
    }

    // Fix All applies every fix, in rounds, as one step of the undo history.
    void fixAllFromThePane() {
        MainWindow& w = *h.window;
        onePersonUnderTwoTexts(w, *pane);
        // And a split gift the spouse made, not marked: an error with a fix.
        changeReturn(w, [](tessel::TAnswer& s) {
            s.SetText(1, 0, 16, "X");
            s.SetText(1, 0, 17, "");
            s.SetText(1, 0, 18, "Mary Doe");
            s.SetText(1, 0, 19, "987-65-4321");
            s.SetText(2, 0, 38, "3");
            s.SetText(2, 0, 39, "Bob Roe; friend; cash");
            s.SetText(2, 0, 41, "5/1/2019");
            s.SetText(2, 0, 42, "4,000");
        });
        QVERIFY(itemOf(*pane, "spouse-gift-not-split"));
        QVERIFY(itemOf(*pane, "donee-worksheet-start"));
        QPushButton* all = pane->fixAllButton();
        QVERIFY(all && all->isVisible() && all->isEnabled());

        h.fakes.messages->answers = {Answer::Cancel};
        QTest::mouseClick(all, Qt::LeftButton);
        QVERIFY2(h.fakes.messages->questions.last().startsWith(QStringLiteral("Apply every change the review offers")),
                 qPrintable(h.fakes.messages->questions.last()));
        QCOMPARE(w.document().store().Text(2, 0, 66), std::string());

        h.fakes.messages->answers = {Answer::Ok};
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(w.document().store().Text(2, 0, 66), std::string("X"));
        // The donee worksheet started and its facts confirmed.
        QCOMPARE(w.document().store().Text(19, 1, 0), std::string("Tessel donees 1"));
        QVERIFY(!itemOf(*pane, "spouse-gift-not-split"));
        QVERIFY(!itemOf(*pane, "donee-worksheet-start"));
        QVERIFY(!itemOf(*pane, "donee-fact-unconfirmed"));
        QVERIFY(h.fakes.messages->warnings.isEmpty());
        // Nothing is left to fix; and Undo takes every fix back at once.
        QVERIFY(!all->isEnabled());
        QAction* undo = w.action(QStringLiteral("mnuUndo"));
        QCOMPARE(undo->text(), QStringLiteral("&Undo Fix All"));
        undo->trigger();
        QCOMPARE(w.document().store().Text(2, 0, 66), std::string());
        QCOMPARE(w.document().store().Text(19, 1, 0), std::string());
        QVERIFY(itemOf(*pane, "spouse-gift-not-split"));
        QVERIFY(all->isEnabled());
    }

    // Fixes that do not come to rest: Fix All applies none of them and says
    // which kept changing which lines.
    void fixAllThatDoesNotSettleChangesNothing() {
        MainWindow& w = *h.window;
        onePersonUnderTwoTexts(w, *pane);
        // A review whose two made-up fixes undo each other on page 1, line 39.
        w.document().setReviewer([&w](const tessel::TAnswer& s) {
            std::vector<tessel::Finding> out = w.document().reviewReturn(s);
            const bool in = s.Text(1, 0, 39) == "5,000";
            out.push_back({tessel::Severity::Error, in ? "put-back" : "put-in", "made up", 1, 0, 39,
                           tessel::Fix{1, 0, 39, in ? "" : "5,000", false}});
            return out;
        });
        changeReturn(w, [](tessel::TAnswer& s) { s.SetText(1, 0, 39, "700"); });
        const QString undoBefore = w.action(QStringLiteral("mnuUndo"))->text();
        h.fakes.messages->answers = {Answer::Ok};
        QTest::mouseClick(pane->fixAllButton(), Qt::LeftButton);
        QCOMPARE(w.document().store().Text(1, 0, 39), std::string("700"));
        QCOMPARE(w.document().store().Text(1, 0, 10), std::string("2"));
        QVERIFY(!w.document().store().OvRide(1, 0, 10));
        QCOMPARE(w.action(QStringLiteral("mnuUndo"))->text(), undoBefore);
        QVERIFY(!h.fakes.messages->warnings.isEmpty());
        const QString said = h.fakes.messages->warnings.last();
        QVERIFY2(said.startsWith(QStringLiteral("Fix All changed nothing")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("put-in: P1:39 (")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("put-back: P1:39 (")), qPrintable(said));
    }

    // The same fix from the list's context menu.
    void contextMenuFixes() {
        onePersonUnderTwoTexts(*h.window, *pane);
        QListWidgetItem* item = itemOf(*pane, "donee-worksheet-start");
        QVERIFY(item);
        QListWidget* list = pane->list();
        list->scrollToItem(item);
        h.fakes.messages->answers = {Answer::Ok};
        bool offered = false;
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions())
                if (a->objectName() == QStringLiteral("popReviewFix")) {
                    offered = a->isEnabled();
                    menu->close();
                    a->trigger();
                    return;
                }
            menu->close();
        });
        emit list->customContextMenuRequested(list->visualItemRect(item).center());
        QVERIFY(offered);
        QCOMPARE(h.window->document().store().Text(1, 0, 10), std::string("1"));
        QCOMPARE(h.window->document().store().Text(19, 1, 0), std::string("Tessel donees 1"));
        QVERIFY(!itemOf(*pane, "donee-worksheet-start"));
    }

    void selectionDialogSaysHowManyErrors() {
        bool shown = false;
        tessel::app::TfrmSelectedForms dialog(h.window->document().store());
        dialog.setCautions({}, [&] { shown = true; });
        dialog.show();
        QVERIFY(!dialog.ui()->pnlReviewFindings->isVisible());

        tessel::Finding error;
        error.text = "An error.";
        dialog.setCautions(tessel::app::ReviewCautions({error, error, error}), [&] { shown = true; });
        QVERIFY(dialog.ui()->pnlReviewFindings->isVisible());
        QVERIFY(dialog.ui()->lblReviewFindings->text().contains(QStringLiteral("3 errors")));
        // Printing stays possible.
        QVERIFY(dialog.ui()->cbtnOk->isEnabled());
        QTest::mouseClick(dialog.ui()->btnShowReview, Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(ReviewPaneTest)
#include "ReviewPaneTest.moc"
