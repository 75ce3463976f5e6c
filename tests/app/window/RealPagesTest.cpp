// Every installed page layout (PSF/ beside the program in the build tree)
// loads into the window, binds only lines of its page and has its first field;
// and the recalculation as the user meets it on the real pages.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "app/Assembly.h"
#include "app/Main.h"
#include "app/PageRules.h"
#include "app/ReviewPane.h"
#include "calc/Settle.h"
#include "files/ClientFile.h"
#include "platform/LayoutBuilder.h"
#include "../WindowLookup.h"

using tessel::test::ButtonOf;
using tessel::test::TreeOf;
using tessel::app::MainWindow;
using tessel::platform::ControlClass;
using tessel::test::WindowHarness;

class RealPagesTest : public QObject {
    Q_OBJECT

    // The controls of the page on screen that Tab can reach.
    static QList<QWidget*> reachable(MainWindow& w) {
        QList<QWidget*> list;
        for (const auto& c : w.pageView().page().controls)
            if ((c.widget->focusPolicy() & Qt::TabFocus) && c.widget->isVisibleTo(w.pageView().panel()) &&
                c.widget->isEnabled())
                list << c.widget;
        return list;
    }

    // The page layouts generated into the build tree.
    static QString realPages() { return QStringLiteral(TESSEL_BUILD_PSF); }

    // Creates the window over the real pages and shows it.
    static MainWindow& showRealPages(WindowHarness& h, const QStringList& arguments = {}) {
        h.create(arguments, realPages());
        return h.show();
    }

private slots:
    void initTestCase() {
        if (!QDir(realPages()).exists()) QSKIP("the page data has not been generated into the build tree");
    }

    void everyPageLoads_data() {
        QTest::addColumn<int>("page");
        for (int page : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19})
            QTest::newRow(qPrintable(QStringLiteral("page %1").arg(page))) << page;
    }

    void everyPageLoads() {
        QFETCH(int, page);
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        w.ShowPageTag(page * 100);
        QVERIFY2(h.fakes.messages->warnings.isEmpty(), qPrintable(h.fakes.messages->warnings.join('\n')));
        QVERIFY(h.reports.empty());
        QCOMPARE(w.document().page(), page);
        QVERIFY(!w.pageView().page().controls.empty());
        QVERIFY(w.pageView().page().layoutSize.width() > 0 && w.pageView().page().layoutSize.height() > 0);

        const int last = tessel::PageLastLine[page];
        int fields = 0;
        for (const auto& c : w.pageView().page().controls) {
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

        // The generated table agrees with the layout it was written beside.
        QCOMPARE(w.pageView().pageFacts(w.folders().psf).height(page, 0), w.pageView().page().layoutSize.height());
        const int first = w.pageView().pageFacts(w.folders().psf).firstFocusTag(page);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && w.pageView().panel()->isAncestorOf(focus), "no field of the page has the focus");
        QCOMPARE(tessel::platform::TagOf(focus), first);

        // Leaving the first field runs the whole cycle without a complaint.
        QTest::keyClick(focus, Qt::Key_Tab);
        QVERIFY(h.fakes.messages->warnings.isEmpty());
        QVERIFY(h.reports.empty());
    }

    // What a screen reader announces for each control the user can reach:
    // never nothing, and never the same for two controls of one page.
    void accessibleNamesOnEveryPage_data() { everyPageLoads_data(); }

    void accessibleNamesOnEveryPage() {
        QFETCH(int, page);
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        w.ShowPageTag(page * 100);
        QHash<QString, QString> seen;  // name -> control
        for (QWidget* c : reachable(w)) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            QVERIFY(a);
            const QString name = a->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(c->objectName() + " has no name"));
            QVERIFY2(!seen.contains(name), qPrintable(c->objectName() + " and " + seen.value(name) +
                                                      " are both called \"" + name + "\""));
            // The form's words: never the object's name, a counter added to
            // tell two alike apart, an empty caption or a phrase said twice.
            QVERIFY2(name != c->objectName(), qPrintable(name));
            static const QRegularExpression counter(QStringLiteral("\\(\\d+\\)$"));
            static const QRegularExpression twice(QStringLiteral("(column [A-Z]), \\1\\b"));
            QVERIFY2(!counter.match(name).hasMatch(), qPrintable(name));
            QVERIFY2(!twice.match(name).hasMatch(), qPrintable(name));
            QVERIFY2(!name.trimmed().endsWith(QLatin1Char(',')), qPrintable(name));
            seen.insert(name, c->objectName());
        }
        QVERIFY(!seen.isEmpty());
        if (page == 1)
            QCOMPARE(h.edit("edtL10")->accessibleName(),
                     QStringLiteral(
                         "Line 10, Enter the total number of donees listed on Schedule A. Count each person "
                         "only once"));
        QCOMPARE(TreeOf(w)->accessibleName(), QStringLiteral("Pages of the return"));
        QCOMPARE(ButtonOf(w, "cbtnSave")->accessibleName(), QStringLiteral("Save"));
        if (page == 1) {
            const auto nameOf = [&](tessel::lines::At at) {
                for (const auto& c : w.pageView().page().controls)
                    if (c.widget && c.cls == tessel::platform::ControlClass::Edit &&
                        tessel::app::FieldLine(c.tag) == at.line)
                        return c.widget->accessibleName();
                return QString();
            };
            QCOMPARE(nameOf(tessel::lines::Page1::PreparerDate),
                     QStringLiteral("Date of the preparer\u2019s signature"));
            QCOMPARE(nameOf(tessel::lines::Page1::Line18ConsentDate),
                     QStringLiteral("Line 18, Date of the consenting spouse\u2019s signature"));
        }
        // A screen reader meets each toolbar command once: the caption under
        // an icon is not a second button.
        QHash<QString, int> buttons;
        QList<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(&w)};
        while (!todo.isEmpty()) {
            QAccessibleInterface* a = todo.takeLast();
            if (!a) continue;
            const QAccessible::State state = a->state();
            if (state.invisible) continue;
            if (a->role() == QAccessible::Button) {
                QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(),
                         qPrintable(a->object() ? a->object()->objectName() : QString()));
                if (a->object() && a->object()->parent() &&
                    a->object()->parent()->objectName().startsWith(QStringLiteral("pnl")))
                    ++buttons[a->text(QAccessible::Name)];
            }
            for (int i = 0; i < a->childCount(); ++i) todo << a->child(i);
        }
        for (auto it = buttons.cbegin(); it != buttons.cend(); ++it)
            QVERIFY2(it.value() == 1,
                     qPrintable(it.key() + " is announced " + QString::number(it.value()) + " times"));
        QVERIFY(buttons.contains(QStringLiteral("Save")));
    }

    // Tab walks each page in the form's reading order: down the page, and
    // left to right along a row.
    void tabOrderFollowsReadingOrder_data() { everyPageLoads_data(); }

    void tabOrderFollowsReadingOrder() {
        QFETCH(int, page);
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        w.ShowPageTag(page * 100);
        const QList<QWidget*> fields = reachable(w);
        QVERIFY(!fields.isEmpty());
        // The chain as Tab follows it, from the first field back round to it.
        QList<QWidget*> chain;
        QWidget* at = fields.first();
        do {
            if (fields.contains(at) && !chain.contains(at)) chain << at;
            at = at->nextInFocusChain();
        } while (at && at != fields.first());
        QCOMPARE(chain.size(), fields.size());
        auto rect = [&w](QWidget* c) { return QRect(c->mapTo(w.pageView().panel(), QPoint(0, 0)), c->size()); };
        for (qsizetype i = 1; i < chain.size(); ++i) {
            const QRect a = rect(chain[i - 1]), b = rect(chain[i]);
            // Controls side by side share some of their height (a check box
            // may sit lower in its box than the text field beside it).
            const bool sameRow = a.top() <= b.bottom() && b.top() <= a.bottom();
            const QString where = chain[i - 1]->objectName() + " then " + chain[i]->objectName();
            if (sameRow)
                QVERIFY2(b.left() > a.left(), qPrintable(where + ": right to left in a row"));
            else
                QVERIFY2(b.center().y() > a.center().y(), qPrintable(where + ": goes back up the page"));
        }
    }

    // The first window shows the whole width of the form beside the tree on
    // the screen it opens on. The Review pane opens by itself only for a
    // return with errors: beside the page where the screen has room for both,
    // below it where it has not.
    void theFirstWindowShowsTheWholeFormWidth_data() {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<bool>("sample");  // the sample return (notes only), else a new one (errors)
        QTest::addColumn<int>("paneArea");  // 0: closed
        QTest::newRow("1920 x 1200, errors") << QSizeF(1920, 1200) << false << int(Qt::RightDockWidgetArea);
        QTest::newRow("1366 x 768, errors") << QSizeF(1366, 768) << false << int(Qt::BottomDockWidgetArea);
        QTest::newRow("1280 x 800, errors") << QSizeF(1280, 800) << false << int(Qt::BottomDockWidgetArea);
        QTest::newRow("1920 x 1200, no errors") << QSizeF(1920, 1200) << true << 0;
        QTest::newRow("1366 x 768, no errors") << QSizeF(1366, 768) << true << 0;
    }

    void theFirstWindowShowsTheWholeFormWidth() {
        QFETCH(QSizeF, screen);
        QFETCH(bool, sample);
        QFETCH(int, paneArea);
        WindowHarness h;
        h.fakes.screen->value = screen;
        // Made as the program makes it: the pane is there before the start.
        h.window = std::make_unique<MainWindow>(h.fakes.services());
        tessel::app::InstallFileCommands(*h.window, {h.dialogs, h.shell});
        tessel::app::ReviewPane* pane = tessel::app::InstallReviewPane(*h.window);
        h.window->FormCreate(sample ? QStringList{h.sampleCopy()} : QStringList{});
        tessel::test::UsePageLayouts(*h.window, realPages());
        MainWindow& w = h.show();
        QApplication::processEvents();
        QCOMPARE(pane->isVisible(), paneArea != 0);
        if (paneArea != 0) QCOMPARE(int(w.dockWidgetArea(pane)), paneArea);
        // Below the page, the text of a finding stands beside the list.
        if (paneArea == Qt::BottomDockWidgetArea)
            QCOMPARE(pane->findChild<QSplitter*>()->orientation(), Qt::Horizontal);
        QVERIFY(w.width() <= screen.width());
        QVERIFY2(w.pageView().viewport()->width() >= w.pageView().panel()->width(),
                 qPrintable(QStringLiteral("%1 of %2").arg(w.pageView().viewport()->width()).arg(w.pageView().panel()->width())));
    }

    // The preparer block runs left to right: the date of the signature, the
    // self-employed box, then the PTIN.
    void preparerBlockTabsLeftToRight() {
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        w.ShowPageTag(100);
        auto* date = w.pageView().panel()->findChild<QLineEdit*>(QStringLiteral("edtL55"));
        QVERIFY(date);
        h.focus(date);
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cbxL56"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtL57"));
        // What is typed there is the PTIN.
        QTest::keyClicks(QApplication::focusWidget(), "P01234567");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QString::fromStdString(w.document().store().Text(1, 0, 57)), QStringLiteral("P01234567"));
        QVERIFY(!w.document().store().OvRide(1, 0, 56));
    }

    // Column B of Schedule A holds the donee's name and address and more; a
    // field the user is not in shows the beginning of it, also after typing.
    void longColumnBShowsItsStart_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("field");
        QTest::newRow("page 2") << 200 << "edtL4";
        QTest::newRow("Part 1 continuation") << 600 << "edtL3";
        QTest::newRow("Part 2 spouse continuation") << 900 << "edtL3";
    }

    void longColumnBShowsItsStart() {
        QFETCH(int, tag);
        QFETCH(QString, field);
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        const QString donee = QStringLiteral(
            "Margaret Ellen Whitfield-Ramirez, 1428 Oak St., Evanston, IL 60201; daughter; cash for the "
            "purchase of a house");
        const int line = field.mid(4).toInt();
        w.document().change(QStringLiteral("Entry"), [&](tessel::TAnswer& s) {
            s.SetText(tag / 100, tag % 100, line, donee.toStdString());
            return true;
        });
        w.ShowPageTag(tag);
        QLineEdit* b = h.edit(field.toLatin1().constData());
        QVERIFY(b);
        QCOMPARE(b->text(), donee);
        QVERIFY(QApplication::focusWidget() != b);
        auto showsStart = [b] {
            return b->cursorPosition() == 0 &&
                   b->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < b->width() / 4;
        };
        QVERIFY(showsStart());

        // Typed over and left: the start shows again.
        h.typeAndTab(b, donee + QStringLiteral(" and a car"));
        QVERIFY(QApplication::focusWidget() != b);
        QVERIFY(showsStart());
    }

    // Leaving a field settles the return: a gift reaches its Part's total
    // and page 1 at once, although the totals step runs before the items it sums.
    void aGiftReachesEveryTotalAtItsFieldExit() {
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        w.ShowPageTag(200);
        QLineEdit* f = h.edit("edtL7");  // column F of the first donor gift of Part 1
        QVERIFY(f);
        h.typeAndTab(f, "10000");
        QCOMPARE(h.edit("edtL9")->text(), QStringLiteral("10,000"));           // its column H
        QCOMPARE(h.edit("edtL74")->text(), QStringLiteral("10,000"));          // the Part 1 total
        QCOMPARE(w.document().store().Text(3, 0, 78), std::string("10,000"));  // Part 4, line 1
        QCOMPARE(w.document().store().Text(1, 0, 27), std::string("10,000"));  // page 1, line 1
        QVERIFY(h.reports.empty());
    }

    // A date typed as a preparer types it is written as month/day/year when
    // its field is left; a text that names no day stays as typed.
    void aDateFieldIsWrittenOutWhenLeft_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dashes") << 2 << "edtL6" << 6 << "1-15-19" << "1/15/2019";
        QTest::newRow("year first") << 2 << "edtL6" << 6 << "2019-01-15" << "1/15/2019";
        QTest::newRow("in words") << 2 << "edtL6" << 6 << "Jan 15, 2019" << "1/15/2019";
        QTest::newRow("no day") << 2 << "edtL6" << 6 << "Various" << "Various";
        QTest::newRow("consent date") << 1 << "edtL26" << 26 << "4/1/20" << "4/1/2020";
        QTest::newRow("not a date field") << 2 << "edtL4" << 4 << "1-15-19" << "1-15-19";
    }

    void aDateFieldIsWrittenOutWhenLeft() {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(int, line);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        w.ShowPageTag(page * 100);
        QLineEdit* f = h.edit(qPrintable(field));
        QVERIFY(f);
        h.typeAndTab(f, typed);
        QCOMPARE(f->text(), shown);
        QCOMPARE(QString::fromStdString(w.document().store().Text(page, 0, line)), shown);
    }

    // A return opened from the command line shows page 1 as the settled
    // computation has it, not one pass into it.
    void theStartFileShowsItsSettledPageOne() {
        WindowHarness h;
        MainWindow& w = showRealPages(h, {h.sampleCopy()});
        QCOMPARE(w.document().page(), 1);

        tessel::TAnswer settled;
        QVERIFY(tessel::ReadClientFileAt(TESSEL_SAMPLE_RETURN, settled, "sample.rf9"));
        tessel::SettleReturn(settled, 10);
        int amounts = 0;
        for (const auto& c : w.pageView().page().controls) {
            if (c.cls != ControlClass::Edit || c.tag / 1000 != 4) continue;  // amount fields
            const int line = c.tag % 1000;
            const std::string shown = static_cast<QLineEdit*>(c.widget)->text().toStdString();
            // The field shows the amount in its display form (2912200 as 2,912,200).
            QVERIFY2(tessel::Str2Float_0(shown) == tessel::Str2Float_0(settled.Text(1, 0, line)),
                     qPrintable(QStringLiteral("line %1: %2 shown, %3 settled")
                                    .arg(line)
                                    .arg(QString::fromStdString(shown),
                                         QString::fromStdString(settled.Text(1, 0, line)))));
            ++amounts;
        }
        QVERIFY(amounts > 10);
        QVERIFY(settled.Text(1, 0, 27) != "0");
        QCOMPARE(h.edit("edtL27")->text().toStdString(), settled.Text(1, 0, 27));
    }

    // At 100 % every whole-amount field shows the largest amount the form can
    // carry, in the font the window really uses.
    void amountFieldsShowTheLargestAmount_data() { everyPageLoads_data(); }

    void amountFieldsShowTheLargestAmount() {
        QFETCH(int, page);
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        w.ShowPageTag(page * 100);
        const QString largest = QStringLiteral("999,999,999,999");
        for (const auto& c : w.pageView().page().controls) {
            if (c.cls != ControlClass::Edit || c.tag / 1000 != 4) continue;
            auto* e = static_cast<QLineEdit*>(c.widget);
            // The frame and the field's inner margins take 8 units in all.
            const int room = e->width() - 8;
            QVERIFY2(e->fontMetrics().horizontalAdvance(largest) <= room,
                     qPrintable(QStringLiteral("%1 is %2 wide").arg(e->objectName()).arg(e->width())));
        }
    }

    // An empty donor name or SSN on a continuation page shows page 1's donor
    // greyed (as the field's hint), which is what it prints; a typed one wins,
    // and the hint follows page 1.
    void continuationPagesHintPageOnesDonor() {
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        w.ShowPageTag(100);
        h.typeAndTab(h.edit("edtL0"), QStringLiteral("Margaret A."));
        h.typeAndTab(h.edit("edtL1"), QStringLiteral("Whitfield"));
        h.typeAndTab(h.edit("edtL2"), QStringLiteral("987-65-4321"));

        w.ShowPageTag(800);  // Schedule A, Part 2 continued, first copy
        QLineEdit* name = h.edit("edtL322");
        QLineEdit* ssn = h.edit("edtL323");
        QVERIFY(name && ssn);
        QCOMPARE(name->text(), QString());
        QCOMPARE(name->placeholderText(), QStringLiteral("Margaret A. Whitfield"));
        QCOMPARE(ssn->placeholderText(), QStringLiteral("987-65-4321"));

        h.typeAndTab(name, QStringLiteral("Margaret Whitfield-Greene"));
        QCOMPARE(name->text(), QStringLiteral("Margaret Whitfield-Greene"));
        QCOMPARE(QString::fromStdString(w.document().store().Text(8, 0, 322)),
                 QStringLiteral("Margaret Whitfield-Greene"));
        QVERIFY2(w.document().store().Text(8, 0, 323).empty(), "the hint is not stored");

        w.ShowPageTag(100);
        h.typeAndTab(h.edit("edtL1"), QStringLiteral("Greene"));
        w.ShowPageTag(1202);  // the Schedule B continuation page
        QCOMPARE(h.edit("edtL205")->placeholderText(), QStringLiteral("Margaret A. Greene"));
        QCOMPARE(h.edit("edtL205")->text(), QString());
        QVERIFY2(h.edit("edtL2")->placeholderText().isEmpty(), "no hint on other lines");
        QVERIFY(h.reports.empty());
    }
};

QTEST_MAIN(RealPagesTest)
#include "RealPagesTest.moc"
