// Every installed page layout (PSF/ beside the program in the build tree)
// loads into the window, binds only lines of its page and has its first field;
// and the recalculation as the user meets it on the real pages.
#include <QAbstractButton>
#include <QAction>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "answers/LineNames.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "app/Assembly.h"
#include "app/Main.h"
#include "app/PageRules.h"
#include "app/PageView.h"
#include "app/ReturnsView.h"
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

    // The fields in the order Tab takes them, from the first back round to it.
    static QList<QWidget*> tabChain(const QList<QWidget*>& fields) {
        QList<QWidget*> chain;
        QWidget* at = fields.first();
        do {
            if (fields.contains(at) && !chain.contains(at)) chain << at;
            at = at->nextInFocusChain();
        } while (at && at != fields.first());
        return chain;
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
        if (page == 1) {
            QCOMPARE(h.edit("edtL10")->accessibleName(),
                     QStringLiteral(
                         "Part 1, line 10, Enter the total number of donees listed on Schedule A. Count each "
                         "person only once"));
            QCOMPARE(h.edit("edtL39")->accessibleName(), QStringLiteral("Part 2, line 13, Credit for foreign gift taxes"));
        }
        if (page == 2)
            QCOMPARE(h.edit("edtL5")->accessibleName(),
                     QStringLiteral("Schedule A, Part 1, item 1, column D, Donor\u2019s adjusted basis of gift"));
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
                     QStringLiteral("Paid preparer, Date of the preparer\u2019s signature"));
            QCOMPARE(nameOf(tessel::lines::Page1::Line18ConsentDate),
                     QStringLiteral("Part 1, line 18, Date of the consenting spouse\u2019s signature"));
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

    // Every field of every page is announced in one pattern: the line's place
    // in the form's words, then the page's words for it ("Part 2, line 13,
    // Credit for foreign gift taxes"; "Schedule A, Part 1, item 1, column D,
    // Donor's adjusted basis of gift"). Every button of the window and of the
    // Returns view has a name, and no name carries a menu's "&" marker.
    void accessibleNamesFollowOnePattern_data() { everyPageLoads_data(); }

    void accessibleNamesFollowOnePattern() {
        QFETCH(int, page);
        WindowHarness h;
        h.window = std::make_unique<MainWindow>(h.fakes.services());
        tessel::app::WindowFiles* files = tessel::app::InstallFileCommands(*h.window, {h.dialogs, h.shell});
        tessel::app::ReturnsView* returns = tessel::app::InstallReturnsView(*h.window, *files);
        h.window->FormCreate({});
        tessel::test::UsePageLayouts(*h.window, realPages());
        MainWindow& w = h.show();
        w.ShowPageTag(page * 100 + (page >= 6 && page <= 11 ? 1 : 0));
        const int copy = w.document().copy();
        static const QRegularExpression mnemonic(QStringLiteral("&\\S"));
        int fields = 0;
        for (const auto& c : w.pageView().page().controls) {
            int line = -1;
            if (c.cls == ControlClass::Edit && c.tag / 1000 >= 1 && c.tag / 1000 <= 6) line = c.tag % 1000;
            if (c.cls == ControlClass::CheckBox) line = tessel::app::CheckBoxLine(c.tag);
            if (c.cls == ControlClass::Memo) line = c.tag;
            if (line < 0) continue;
            ++fields;
            const QString name = QAccessible::queryAccessibleInterface(c.widget)->text(QAccessible::Name);
            const tessel::LineAddress at{page, copy, line};
            QString place = QString::fromStdString(tessel::LinePlace(at));
            if (place == QString::fromStdString(tessel::PlaceName(page, copy))) {
                // Only the program's own strip above page 1 (client name, file
                // name) stands on no line of the form: its words alone.
                QVERIFY2(page == 1 && !name.isEmpty() && !name.contains(QLatin1String("Form 709")),
                         qPrintable(QStringLiteral("line %1 (%2) has no place of its own").arg(line).arg(name)));
                continue;
            }
            if (page == 1) place.remove(QRegularExpression(QStringLiteral("^Form 709 page 1, ")));
            place[0] = place[0].toUpper();
            QVERIFY2(name.startsWith(place + QStringLiteral(", ")) && name.size() > place.size() + 2,
                     qPrintable(QStringLiteral("line %1: \"%2\" is not \"%3, <the form's words>\"").arg(line).arg(name, place)));
            QVERIFY2(!mnemonic.match(name).hasMatch(), qPrintable(name));
        }
        QVERIFY(fields > 0);

        returns->show();
        // The filter's clear button shows once there is something to clear.
        auto* filter = returns->findChild<QLineEdit*>(QStringLiteral("returnsFilter"));
        QVERIFY(filter);
        QTest::keyClicks(filter, QStringLiteral("smith"));
        const QList<QAbstractButton*> clear = filter->findChildren<QAbstractButton*>();
        QVERIFY(!clear.isEmpty());
        for (QAbstractButton* b : clear)
            QCOMPARE(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name),
                     QStringLiteral("Clear the filter"));
        for (QWidget* top : {static_cast<QWidget*>(&w), static_cast<QWidget*>(returns)}) {
            QList<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(top)};
            while (!todo.isEmpty()) {
                QAccessibleInterface* a = todo.takeLast();
                if (!a || a->state().invisible) continue;
                const QString name = a->text(QAccessible::Name);
                const QString who = a->object() ? a->object()->objectName() + " " + a->object()->metaObject()->className()
                                                : QString();
                if (a->role() == QAccessible::Button || a->role() == QAccessible::PushButton)
                    QVERIFY2(!name.trimmed().isEmpty(), qPrintable(who + " has no name"));
                QVERIFY2(!mnemonic.match(name).hasMatch(), qPrintable(who + ": " + name));
                for (int i = 0; i < a->childCount(); ++i) todo << a->child(i);
            }
        }
        // The menus too, as a screen reader reads them.
        for (QAction* a : w.findChildren<QAction*>()) {
            if (a->text().isEmpty() || a->isSeparator()) continue;
            const QString shown = QString(a->text()).replace(QStringLiteral("&&"), QString());
            QVERIFY2(shown.count(QLatin1Char('&')) <= 1, qPrintable(a->objectName() + ": " + a->text()));
        }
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
        const QList<QWidget*> chain = tabChain(fields);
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

    // Along a row of a table (a gift of Schedule A, in every Part and in the
    // spouse's lists, a row of Schedules B, C and D, of the worksheet) Tab
    // goes through the columns the preparer can enter in the form's order,
    // A to H (the split gift box after F), and leaves the row only when it
    // is done, on every page and continuation page.
    void tabGoesAlongEachRowInTheFormsOrder_data() { everyPageLoads_data(); }

    void tabGoesAlongEachRowInTheFormsOrder() {
        QFETCH(int, page);
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        w.ShowPageTag(page * 100);
        const QList<QWidget*> fields = reachable(w);
        const QList<QWidget*> chain = tabChain(fields);
        QCOMPARE(chain.size(), fields.size());
        // The row and the column's place in the form's order, from the name.
        static const QRegularExpression cellName(
            QStringLiteral("^(.*?, (?:item|row) [^,]+), (?:column ([A-N])|(split gift mark))"));
        struct Cell {
            QString row;
            double column = 0;
        };
        const auto cellOf = [](QWidget* c) -> std::optional<Cell> {
            const QRegularExpressionMatch m = cellName.match(c->accessibleName());
            if (!m.hasMatch()) return std::nullopt;
            const double column = m.captured(3).isEmpty() ? m.captured(2).at(0).unicode() - 'A' : 'F' - 'A' + 0.5;
            return Cell{m.captured(1), column};
        };
        QSet<QString> done;
        std::optional<Cell> last;
        int rows = 0;
        for (QWidget* c : chain) {
            const std::optional<Cell> cell = cellOf(c);
            if (last && (!cell || cell->row != last->row)) done.insert(last->row);
            if (cell) {
                QVERIFY2(!done.contains(cell->row), qPrintable(c->accessibleName() + ": Tab comes back to a row left"));
                // (The Yes and No boxes of Schedule C share column C.)
                if (last && last->row == cell->row)
                    QVERIFY2(cell->column >= last->column,
                             qPrintable(c->accessibleName() + ": after column " + QChar('A' + int(last->column))));
                else
                    ++rows;
            }
            last = cell;
        }
        if (page != 1) QVERIFY2(rows > 0, "the page has rows");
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

    // Text that is no amount (or no date, on a date line) opens no window: it
    // stays as typed, is kept in the return and saved, and its field is
    // marked and says why, as the status bar does; the review lists it.
    void anEntryThatIsNoAmountIsKeptAndMarked_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("finding");  // the review's finding at the line
        QTest::newRow("basis, a date") << 2 << "edtL5" << "12/10/2019"
                                       << "Schedule A, Part 1, item 1, column D: '12/10/2019' is not an amount; "
                                          "it counts as 0"
                                       << "amount-unparsable";
        QTest::newRow("value, words") << 2 << "edtL7" << "about 5000"
                                      << "Schedule A, Part 1, item 1, column F: 'about 5000' is not an amount; "
                                         "it counts as 0"
                                      << "amount-unparsable";
        QTest::newRow("page 1, line 13") << 1 << "edtL39" << "n/a"
                                         << "Form 709 page 1, Part 2, line 13: 'n/a' is not an amount; it counts as 0"
                                         << "amount-unparsable";
        QTest::newRow("Part 3 continuation, basis")
            << 10 << "edtL5" << "12/10/2019"
            << "Schedule A, Part 3 continuation, page 1, item 1, column D: '12/10/2019' is not an amount; it "
               "counts as 0"
            << "amount-unparsable";
        QTest::newRow("date of gift") << 2 << "edtL6" << "Spring 2019"
                                      << "Schedule A, Part 1, item 1, column E: 'Spring 2019' is not a date; it "
                                         "prints as typed"
                                      << "date-not-a-date";
    }

    void anEntryThatIsNoAmountIsKeptAndMarked() {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        QFETCH(QString, finding);
        WindowHarness h;
        h.window = std::make_unique<MainWindow>(h.fakes.services());
        tessel::app::InstallFileCommands(*h.window, {h.dialogs, h.shell});
        tessel::app::InstallReviewPane(*h.window);
        h.window->FormCreate({});
        tessel::test::UsePageLayouts(*h.window, realPages());
        MainWindow& w = h.show();
        w.ShowPageTag(page * 100);
        QLineEdit* f = h.edit(qPrintable(field));
        QVERIFY(f);
        const int line = field.mid(4).toInt();

        h.typeAndTab(f, typed);
        QVERIFY2(h.reports.empty(), "no message box");
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(QApplication::focusWidget() != f);
        QCOMPARE(f->text(), typed);
        QCOMPARE(QString::fromStdString(w.document().store().Text(page, 0, line)), typed);
        // Marked in a way that shows without colour and that a screen reader says.
        QVERIFY(f->property(tessel::app::kEntryProblemProperty).toBool());
        auto* sign = f->findChild<QAction*>(QString::fromLatin1(tessel::app::kEntryProblemSign));
        QVERIFY(sign && sign->isVisible() && !sign->icon().isNull());
        QCOMPARE(f->toolTip(), said);
        QCOMPARE(f->accessibleDescription(), said);
        QCOMPARE(w.statusBar()->currentMessage(), said);
        const auto& findings = w.document().findings();
        QVERIFY2(std::any_of(findings.begin(), findings.end(),
                             [&](const tessel::Finding& x) {
                                 return x.id == finding.toStdString() && x.page == page && x.line == line;
                             }),
                 "the review lists it");

        // Saved as typed.
        const QString path = h.dir.filePath(QStringLiteral("typo.rf9"));
        w.document().saveTo(path.toStdString());
        tessel::TAnswer read;
        QVERIFY(tessel::ReadClientFileAt(path.toStdString(), read, "typo.rf9"));
        QCOMPARE(QString::fromStdString(read.Text(page, 0, line)), typed);

        // Shown again (another page and back) without a message, still marked.
        w.ShowPageTag(page == 1 ? 200 : 100);
        w.ShowPageTag(page * 100);
        f = h.edit(qPrintable(field));
        QCOMPARE(f->text(), typed);
        QCOMPARE(f->toolTip(), said);
        QVERIFY(h.reports.empty());

        // Put right: the mark and the word in the status bar go.
        h.typeAndTab(f, page == 2 && line == 6 ? QStringLiteral("6/1/2019") : QStringLiteral("1200"));
        QVERIFY(!f->property(tessel::app::kEntryProblemProperty).toBool());
        sign = f->findChild<QAction*>(QString::fromLatin1(tessel::app::kEntryProblemSign));
        QVERIFY(!sign || !sign->isVisible());
        QCOMPARE(f->toolTip(), QString());
        QCOMPARE(w.statusBar()->currentMessage(), QString());
        QVERIFY(h.reports.empty());
    }

    // A return read with such entries opens without a message and shows them marked.
    void aReturnWithEntriesThatAreNoAmountsOpensQuietly() {
        WindowHarness h;
        const QString path = h.dir.filePath(QStringLiteral("junk.rf9"));
        {
            tessel::TAnswer store;
            store.SetText(2, 0, 5, "12/10/2019");
            store.SetText(2, 0, 7, "five thousand");
            store.SetText(1, 0, 39, "   ");
            tessel::SaveClientFileAtomically(std::filesystem::path(path.toStdString()), store);
        }
        MainWindow& w = showRealPages(h, {path});
        QCOMPARE(w.document().page(), 1);
        QVERIFY(!h.edit("edtL39")->property(tessel::app::kEntryProblemProperty).toBool());
        w.ShowPageTag(200);
        QVERIFY(h.reports.empty());
        QCOMPARE(h.edit("edtL5")->text(), QStringLiteral("12/10/2019"));
        QCOMPARE(h.edit("edtL7")->text(), QStringLiteral("five thousand"));
        QVERIFY(h.edit("edtL5")->property(tessel::app::kEntryProblemProperty).toBool());
        QVERIFY(h.edit("edtL7")->property(tessel::app::kEntryProblemProperty).toBool());
        QVERIFY(!h.edit("edtL12")->property(tessel::app::kEntryProblemProperty).toBool());
        // Entering a marked field says why in the status bar.
        h.focus(h.edit("edtL7"));
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Schedule A, Part 1, item 1, column F: 'five thousand' is not an amount; it counts as 0"));
    }

    // F1 opens the help on the page and the line in focus.
    void f1OpensTheHelpOnTheLineInFocus_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("opened");  // the end of the address the desktop is asked to open
        QTest::newRow("page 1, Part 2, line 13")
            << 100 << tessel::lines::Page1::Part2Line13.line << "help/basic_info/lines.htm#page1-part2";
        QTest::newRow("Schedule A, Part 3, item 1, column D")
            << 200 << tessel::lines::Page2Gifts(3, false).a(0) + tessel::lines::Page2Gifts(3, false).d
            << "help/basic_info/lines.htm#scheduleA-part3";
        QTest::newRow("Schedule D, Part 1, spouse's row 1, column C")
            << 400 << tessel::lines::ScheduleDPart1Rows(true).C(0) << "help/basic_info/lines.htm#scheduleD-part1";
        QTest::newRow("Prior Gifts Worksheet, column B")
            << 1900 << tessel::lines::Page19::OpeningGifts.line << "help/basic_info/worksheet.htm#column-b";
    }

    void f1OpensTheHelpOnTheLineInFocus() {
        QFETCH(int, tag);
        QFETCH(int, line);
        QFETCH(QString, opened);
        WindowHarness h;
        MainWindow& w = showRealPages(h);
        w.ShowPageTag(tag);
        QWidget* field = nullptr;
        for (const auto& c : w.pageView().page().controls)
            if ((c.cls == ControlClass::Edit && tessel::app::FieldLine(c.tag) == line) ||
                (c.cls == ControlClass::CheckBox && tessel::app::CheckBoxLine(c.tag) == line))
                field = c.widget;
        QVERIFY(field);
        h.focus(field);
        const size_t before = h.shell->calls.size();
        QTest::keyClick(field, Qt::Key_F1);
        QCOMPARE(h.shell->calls.size(), before + 1);
        const QString target = QString::fromStdString(h.shell->calls.back().target);
        QVERIFY2(target.endsWith(opened), qPrintable(target));
        QCOMPARE(QApplication::focusWidget(), field);

        // Without a field in focus, the page's own help.
        w.pageView().panel()->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w.pageView().panel(), Qt::Key_F1);
        QCOMPARE(h.shell->calls.size(), before + 2);
        QVERIFY(!QString::fromStdString(h.shell->calls.back().target).endsWith(opened));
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
