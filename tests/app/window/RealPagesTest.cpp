// Every installed page layout (PSF/ beside the program in the build tree)
// loads into the window, binds only lines of its page and has its first field;
// and the recalculation as the user meets it on the real pages.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "answers/Misc.h"
#include "app/PageRules.h"
#include "calc/Driver.h"
#include "files/ClientFile.h"
#include "platform/LayoutBuilder.h"

using tessel::app::TfrmMain;
using tessel::platform::ControlClass;
using tessel::test::WindowHarness;

class RealPagesTest : public QObject {
    Q_OBJECT

private slots:
    void everyPageLoads_data() {
        QTest::addColumn<int>("page");
        for (int page : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19})
            QTest::newRow(qPrintable(QStringLiteral("page %1").arg(page))) << page;
    }

    void everyPageLoads() {
        QFETCH(int, page);
        const QString psf = QStringLiteral(TESSEL_BUILD_PSF);
        if (!QDir(psf).exists()) QSKIP("the page data has not been generated into the build tree");

        WindowHarness h;
        h.create({}, psf);
        TfrmMain& w = h.show();
        w.ShowPageTag(page * 100);
        QVERIFY2(h.fakes.messages->warnings.isEmpty(), qPrintable(h.fakes.messages->warnings.join('\n')));
        QVERIFY(h.reports.empty());
        QCOMPARE(w.CurrentPage, page);
        QVERIFY(!w.page().controls.empty());
        QVERIFY(w.pageLayoutSize().width() > 0 && w.pageLayoutSize().height() > 0);

        const int last = tessel::PageLastLine[page];
        int fields = 0;
        for (const auto& c : w.page().controls) {
            int line = -1;
            switch (c.cls) {
                case ControlClass::Edit:
                    if (c.tag / 1000 >= 1 && c.tag / 1000 <= 6) line = c.tag % 1000;
                    break;
                case ControlClass::Memo:
                    line = c.tag;
                    break;
                case ControlClass::CheckBox:
                    line = tessel::app::CheckBoxLine(c.tag);
                    break;
                case ControlClass::Label:
                    if (c.tag > 0) line = c.tag;
                    break;
                default:
                    break;
            }
            if (line < 0) continue;
            ++fields;
            QVERIFY2(line <= last, qPrintable(c.widget->objectName()));
        }
        QVERIFY(fields > 0);

        const int first = tessel::app::FirstFocusTag(page);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && w.pagePanel()->isAncestorOf(focus), "no field of the page has the focus");
        QCOMPARE(tessel::platform::TagOf(focus), first);

        // Leaving the first field runs the whole cycle without a complaint.
        QTest::keyClick(focus, Qt::Key_Tab);
        QVERIFY(h.fakes.messages->warnings.isEmpty());
        QVERIFY(h.reports.empty());
    }

    // Leaving a field settles the return: a gift reaches its Part's total
    // and page 1 at once, although the totals step runs before the items it sums.
    void aGiftReachesEveryTotalAtItsFieldExit() {
        const QString psf = QStringLiteral(TESSEL_BUILD_PSF);
        if (!QDir(psf).exists()) QSKIP("the page data has not been generated into the build tree");

        WindowHarness h;
        h.create({}, psf);
        TfrmMain& w = h.show();
        w.ShowPageTag(200);
        QLineEdit* f = h.edit("edtL7");  // column F of the first donor gift of Part 1
        QVERIFY(f);
        h.typeAndTab(f, "10000");
        QCOMPARE(h.edit("edtL9")->text(), QStringLiteral("10,000"));   // its column H
        QCOMPARE(h.edit("edtL74")->text(), QStringLiteral("10,000"));  // the Part 1 total
        QCOMPARE(tessel::AnswerStore->Text(3, 0, 78), std::string("10,000"));  // Part 4, line 1
        QCOMPARE(tessel::AnswerStore->Text(1, 0, 27), std::string("10,000"));  // page 1, line 1
        QVERIFY(h.reports.empty());
    }

    // A return opened from the command line shows page 1 as the settled
    // computation has it, not one pass into it.
    void theStartFileShowsItsSettledPageOne() {
        const QString psf = QStringLiteral(TESSEL_BUILD_PSF);
        if (!QDir(psf).exists()) QSKIP("the page data has not been generated into the build tree");

        WindowHarness h;
        h.create({QStringLiteral(TESSEL_SAMPLE_RETURN)}, psf);
        TfrmMain& w = h.show();
        QCOMPARE(w.CurrentPage, 1);

        tessel::TAnswer settled;
        QVERIFY(tessel::ReadClientFileAt(TESSEL_SAMPLE_RETURN, settled, "sample.rf9"));
        tessel::CalculateUntilStable(settled, 10);
        int amounts = 0;
        for (const auto& c : w.page().controls) {
            if (c.cls != ControlClass::Edit || c.tag / 1000 != 4) continue;  // amount fields
            const int line = c.tag % 1000;
            const std::string shown = static_cast<QLineEdit*>(c.widget)->text().toStdString();
            // The field shows the amount in its display form (2912200 as 2,912,200).
            QVERIFY2(tessel::Str2Float_0(shown) == tessel::Str2Float_0(settled.Text(1, 0, line)),
                     qPrintable(QStringLiteral("line %1: %2 shown, %3 settled")
                                    .arg(line)
                                    .arg(QString::fromStdString(shown), QString::fromStdString(settled.Text(1, 0, line)))));
            ++amounts;
        }
        QVERIFY(amounts > 10);
        QVERIFY(settled.Text(1, 0, 27) != "0");
        QCOMPARE(h.edit("edtL27")->text().toStdString(), settled.Text(1, 0, 27));
    }
};

QTEST_MAIN(RealPagesTest)
#include "RealPagesTest.moc"
