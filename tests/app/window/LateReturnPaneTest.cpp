// The Late Return page on the real pages, used as a preparer would: reached
// from the Display menu under page 1, it says a return without a filing date
// is taken as filed today; a filing date typed and left with Tab becomes an
// edit of the return, the page then asks for the rates of the quarters the
// program does not know and shows its figures as an estimate until they are
// entered; each entry is one step of the undo history.
#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include "ReturnBuilder.h"
#include "WindowTestSupport.h"
#include "answers/Lines.h"
#include "answers/PageCatalogue.h"
#include "app/LateReturnPane.h"
#include "app/ReviewPane.h"
#include "calc/LateReturn.h"
#include "../WindowLookup.h"

using tessel::LateFacts;
using tessel::LateFigure;
using tessel::app::LateReturnPane;
using tessel::app::MainWindow;
using tessel::test::WindowHarness;

namespace {

LateFacts stored(MainWindow& w) {
    return tessel::ReadLateFacts(w.document().store());
}

const tessel::interest::Quarter kQ2{2026, 2};
const tessel::interest::Quarter kQ3{2026, 3};

}  // namespace

class LateReturnPaneTest : public QObject {
    Q_OBJECT

private:
    WindowHarness h;
    LateReturnPane* pane = nullptr;
    tessel::app::ReviewPane* review = nullptr;

    void showLateReturn() {
        QAction* item = h.window->findChild<QAction*>(QStringLiteral("mnuDspLateReturn"));
        QVERIFY(item);
        item->trigger();
        QCOMPARE(h.window->document().page(), tessel::kLateReturnPage);
        QVERIFY(pane->isVisible());
    }

private slots:
    void init() {
        const QString psf = QStringLiteral(TESSEL_BUILD_PSF);
        if (!QDir(psf).exists()) QSKIP("the page data has not been generated into the build tree");
        h.window.reset();
        h.create({}, psf);
        review = tessel::app::InstallReviewPane(*h.window);
        pane = tessel::app::InstallLateReturnPane(*h.window);
        h.show();
        // A balance due of 100,000 (a gift of 11,665,000 less one exclusion).
        h.window->document().change(QStringLiteral("Entry: the gift"), [](tessel::TAnswer& s) {
            tessel::test::ReturnBuilder()
                .donor("Ann", "Lee")
                .gift(tessel::test::Part1, tessel::test::Donor, "Nephew", 11665000)
                .fill(s);
            return true;
        });
        h.window->document().undoStack()->setClean();
    }

    void thePageStandsUnderPage1AndSaysAReturnWithoutADateIsFiledToday() {
        MainWindow& w = *h.window;
        QTreeWidgetItem* item = tessel::test::TreeItemOf(w, QStringLiteral("tvwLateReturn"));
        QVERIFY(item);
        QCOMPARE(item->parent(), tessel::test::TreeItemOf(w, QStringLiteral("tvwPage1")));
        showLateReturn();
        QCOMPARE(pane->parentWidget(), w.pageView().panel());
        QVERIFY(pane->filed()->text().isEmpty());
        QVERIFY(pane->findChild<QLabel*>(QStringLiteral("lblLateFiledNote"))
                    ->text()
                    .contains(QStringLiteral("taken as filed today")));
        QCOMPARE(pane->filed()->accessibleName(), QStringLiteral("Date filed"));
        QVERIFY2(!w.isWindowModified(), "showing the page is no edit");
    }

    void aFilingDateAndAMissingRateAreEditsThatUndoTakesBack() {
        MainWindow& w = *h.window;
        QUndoStack* undo = w.document().undoStack();
        showLateReturn();

        // Filed and paid December 14, 2026: the rates of Q2 to Q4 2026 are
        // not known, and the figures are an estimate.
        h.typeAndTab(pane->filed(), QStringLiteral("Dec 14, 2026"));
        QCOMPARE(stored(w).filed, std::string("12/14/2026"));
        QCOMPARE(pane->filed()->text(), QStringLiteral("12/14/2026"));
        QVERIFY(w.isWindowModified());
        QCOMPARE(undo->undoText(), QStringLiteral("Entry: Late return, date filed"));
        QVERIFY(pane->findChild<QGroupBox*>(QStringLiteral("grpLateFigures"))->isVisible());
        QCOMPARE(pane->figure(LateFigure::MonthsLate)->text(), QStringLiteral("77"));
        QVERIFY(pane->figure(LateFigure::FilingPenalty)->text().startsWith(QStringLiteral("$22,500.00")));
        QVERIFY(pane->figure(LateFigure::PaymentPenalty)->text().startsWith(QStringLiteral("$25,000.00")));
        QVERIFY(pane->figure(LateFigure::FilingPenalty)->isReadOnly());
        QVERIFY(pane->status()->text().contains(QStringLiteral("Q2 2026, Q3 2026, Q4 2026")));
        QVERIFY(pane->rate(kQ2));
        QVERIFY(pane->rate(kQ3));
        // Only the known quarters count: 38,916.12 (the core's test works it out).
        QCOMPARE(pane->figure(LateFigure::InterestOnTax)->text(), QStringLiteral("$38,916.12"));

        // "Why?" explains a figure in the words of the rules.
        QTest::mouseClick(pane->findChild<QPushButton*>(QStringLiteral("btnLateWhyInterestOnTax")), Qt::LeftButton);
        QVERIFY(pane->explanation()->isVisible());
        QVERIFY(pane->explanation()->text().contains(QStringLiteral("compounded daily")));

        // The rate of Q2 2026, typed and left with Tab.
        h.typeAndTab(pane->rate(kQ2), QStringLiteral("6"));
        QCOMPARE(stored(w).rates.at(0), std::string("6"));
        QCOMPARE(undo->undoText(), QStringLiteral("Entry: Late return, rate of Q2 2026"));
        QVERIFY(pane->status()->text().contains(QStringLiteral("Q3 2026, Q4 2026")));
        QVERIFY(!pane->status()->text().contains(QStringLiteral("Q2 2026")));
        const QString withQ2 = pane->figure(LateFigure::InterestOnTax)->text();
        QVERIFY(withQ2 != QStringLiteral("$38,916.12"));
        QVERIFY(pane->explanation()->text().contains(QStringLiteral("6% / 365")));

        // A rate that is none is not taken, and the page says why.
        h.typeAndTab(pane->rate(kQ3), QStringLiteral("six"));
        QVERIFY(pane->problem()->isVisible());
        QCOMPARE(stored(w).rates.count(1), size_t(0));

        // Undo takes the rate back, then the filing date.
        undo->undo();
        QVERIFY(stored(w).rates.empty());
        QVERIFY(pane->rate(kQ2)->text().isEmpty());
        QCOMPARE(pane->figure(LateFigure::InterestOnTax)->text(), QStringLiteral("$38,916.12"));
        undo->undo();
        QVERIFY(stored(w).empty());
        QVERIFY(pane->filed()->text().isEmpty());
        QVERIFY(pane->findChild<QLabel*>(QStringLiteral("lblLateFiledNote"))
                    ->text()
                    .contains(QStringLiteral("taken as filed today")));
        QVERIFY(!w.isWindowModified());
        // Redo puts the date back.
        undo->redo();
        QCOMPARE(pane->filed()->text(), QStringLiteral("12/14/2026"));
    }

    // The review warns of each missing rate; going to the finding shows the
    // page with the focus in that quarter's field.
    void theReviewGoesToTheMissingRate() {
        MainWindow& w = *h.window;
        showLateReturn();
        h.typeAndTab(pane->filed(), QStringLiteral("12/14/2026"));
        w.ShowPageTag(100);
        const auto& findings = w.document().findings();
        const auto missing = std::find_if(findings.begin(), findings.end(), [](const tessel::Finding& f) {
            return f.id == "late-rate-missing" && f.line == tessel::lines::LateReturn::RateLine(1);
        });
        QVERIFY(missing != findings.end());
        review->goTo(*missing);
        QCOMPARE(w.document().page(), tessel::kLateReturnPage);
        QVERIFY(pane->rate(kQ3)->hasFocus());
    }

    // Hidden, the page is not worked out on every edit; shown again, it
    // shows the return as it now stands.
    void anEditMadeWhileThePageIsHiddenShowsWhenItIsShownAgain() {
        MainWindow& w = *h.window;
        showLateReturn();
        h.typeAndTab(pane->filed(), QStringLiteral("12/14/2026"));
        QVERIFY(pane->figure(LateFigure::FilingPenalty)->text().startsWith(QStringLiteral("$22,500.00")));
        w.ShowPageTag(100);
        QVERIFY(!pane->isVisible());
        // A gift of about half: the balance due, and with it the penalties, change.
        w.document().change(QStringLiteral("Entry: the gift"), [](tessel::TAnswer& s) {
            s.SetText(2, 0, 7, "5,840,000");
            return true;
        });
        showLateReturn();
        QVERIFY2(!pane->figure(LateFigure::FilingPenalty)->text().startsWith(QStringLiteral("$22,500.00")),
                 qPrintable(pane->figure(LateFigure::FilingPenalty)->text()));
    }

    void filedOnTimeShowsNoFigures() {
        MainWindow& w = *h.window;
        showLateReturn();
        h.typeAndTab(pane->filed(), QStringLiteral("7/15/2020"));
        QCOMPARE(stored(w).filed, std::string("7/15/2020"));
        QVERIFY(!pane->findChild<QGroupBox*>(QStringLiteral("grpLateFigures"))->isVisible());
        QVERIFY(pane->status()->text().contains(QStringLiteral("on time")));
        QVERIFY(!pane->rate(kQ2));
        // An extension moves the filing, never the payment: paid October 1,
        // 2020 is still late.
        h.typeAndTab(pane->paid(), QStringLiteral("10/1/2020"));
        QVERIFY(pane->findChild<QGroupBox*>(QStringLiteral("grpLateFigures"))->isVisible());
        QCOMPARE(pane->figure(LateFigure::PaymentPenalty)->text(), QStringLiteral("$1,500.00 (3 months)"));
        pane->extension()->setFocus();
        QTest::keyClick(pane->extension(), Qt::Key_Space);
        QVERIFY(stored(w).extension);
        QCOMPARE(w.document().undoStack()->undoText(), QStringLiteral("Entry: Late return, extension"));
    }
};

QTEST_MAIN(LateReturnPaneTest)
#include "LateReturnPaneTest.moc"
