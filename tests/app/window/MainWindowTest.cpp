// The main window as a whole: start-up with and without a return, the screen
// width table, the caption, the tree and Display menu, Next and Prior, the
// keys, closing with the save question, and pages that cannot be read.
#include <QAbstractAnimation>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>

#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "app/PageRules.h"
#include "files/ClientFile.h"
#include "../WindowLookup.h"

using tessel::test::ButtonOf;
using tessel::test::TreeItemOf;
using tessel::test::TreeOf;
using tessel::app::MainWindow;
using tessel::platform::MessageBoxes;
using tessel::test::WindowHarness;

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    static QString selectedTreeItem(MainWindow& w) {
        const auto items = TreeOf(w)->selectedItems();
        return items.isEmpty() ? QString() : items.first()->data(0, Qt::UserRole + 1).toString();
    }

private slots:
    void startUp_data() {
        QTest::addColumn<QString>("argument");     // "" none, "file", "untitled", "junk", "missing"
        QTest::addColumn<QString>("defaultFile");  // "" none, "good", "junk"
        QTest::addColumn<QString>("currentFile");  // "file" stands for the file's path
        QTest::addColumn<QString>("name");         // P1:61 after start
        QTest::addColumn<QList<int>>("codes");

        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "" << QList<int>{};
        QTest::newRow("default file") << ""
                                      << "good"
                                      << ""
                                      << "Default Donor" << QList<int>{};
        QTest::newRow("file argument") << "file"
                                       << "good"
                                       << "file"
                                       << "Smith" << QList<int>{};
        QTest::newRow("untitled argument") << "untitled"
                                           << "good"
                                           << ""
                                           << "Default Donor" << QList<int>{};
        QTest::newRow("unreadable argument") << "junk"
                                             << "good"
                                             << ""
                                             << "" << QList<int>{33020, 11340};
        // Said in a message that gives the reason.
        QTest::newRow("missing argument") << "missing"
                                          << "good"
                                          << ""
                                          << "" << QList<int>{};
        QTest::newRow("unreadable default") << ""
                                            << "junk"
                                            << ""
                                            << "" << QList<int>{33020, 11340};
    }

    void startUp() {
        QFETCH(QString, argument);
        QFETCH(QString, defaultFile);
        QFETCH(QString, currentFile);
        QFETCH(QString, name);
        QFETCH(QList<int>, codes);

        WindowHarness h;
        const QString clientFolder = h.fakes.folders->clientFolder();
        QDir().mkpath(clientFolder);
        if (defaultFile == "good")
            WindowHarness::writeClientFile(clientFolder + "/default.rf9", {{61, "Default Donor"}});
        if (defaultFile == "junk") {
            QFile f(clientFolder + "/default.rf9");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a client file\r\n");
        }
        const QString path = h.dir.filePath("smith.rf9");
        QStringList args;
        if (argument == "file") {
            WindowHarness::writeClientFile(path, {{61, "Smith"}});
            args << path;
        } else if (argument == "untitled") {
            args << "untitled.RF9";
        } else if (argument == "junk") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("junk\r\n");
            args << path;
        } else if (argument == "missing") {
            args << h.dir.filePath("nowhere.rf9");
        }

        MainWindow& w = h.show(args);
        QCOMPARE(w.document().fileName(), currentFile == "file" ? path : currentFile);
        QCOMPARE(QString::fromStdString(w.document().store().Text(1, 0, 61)), name);
        QList<int> got;
        for (int c : h.reportCodes()) got << c;
        QCOMPARE(got, codes);
        QCOMPARE(h.dialogs->callsOf("error").size(), size_t(argument == "missing" ? 1 : 0));
        // The caption names the file (without folders) and page 1.
        const QString fileName = currentFile == "file"   ? QStringLiteral("smith.rf9")
                                 : currentFile.isEmpty() ? QStringLiteral("Untitled.rf9")
                                                         : currentFile;
        QCOMPARE(w.windowTitle(), "Tessel_19: " + fileName + "[*] - Form 709 Page 1");
        QCOMPARE(h.edit("edtName")->text(), name);
        QVERIFY(QDir(clientFolder).exists());
    }

    void foldersFollowThePlatform() {
        WindowHarness h;
        MainWindow& w = h.create();
        QCOMPARE(w.folders().settings, h.fakes.folders->settingsFolder());
        QCOMPARE(QString::fromStdString(w.settings().ClientFolder), h.fakes.folders->clientFolder());
        QCOMPARE(QString::fromStdString(w.settings().LastYearFolder), h.fakes.folders->lastYearFolder());
        QCOMPARE(QString::fromStdString(w.settings().TempFolder), h.fakes.folders->tempFolder());
        QCOMPARE(w.folders().program, h.fakes.folders->program);
        QCOMPARE(w.folders().rtf, h.fakes.folders->program + "RTF");
        QCOMPARE(w.folders().dat, h.fakes.folders->program + "DAT");
        QCOMPARE(w.folders().pdf, h.fakes.folders->program + "PDF");
        QCOMPARE(w.windowTitle(), QStringLiteral("Tessel_19[*]"));
        QCOMPARE(w.document().page(), -1);
    }

    void screenWidths_data() {
        QTest::addColumn<double>("screenWidth");
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("treeWidth");  // as shown: the tree's width times its scale
        QTest::addColumn<double>("magnification");
        QTest::addColumn<bool>("narrow");

        // The settings asked for 1.5: it comes back, and the window widens
        // for the magnified page as far as the screen allows. Only a screen
        // too narrow for the window gets the smaller scale.
        QTest::newRow("800") << 800.0 << 800 << 0 << 0.9 << true;
        QTest::newRow("1024") << 1024.0 << 1024 << 0 << 1.5 << false;
        QTest::newRow("1152") << 1152.0 << 1152 << 81 << 1.5 << false;
        QTest::newRow("1280") << 1280.0 << 1280 << 171 << 1.5 << false;
        QTest::newRow("1366") << 1366.0 << 1366 << 330 << 1.5 << false;
        QTest::newRow("1919.4") << 1919.4 << 1900 << 376 << 1.5 << false;
        QTest::newRow("1920") << 1920.0 << 1920 << 400 << 1.5 << false;
        QTest::newRow("10000") << 10000.0 << 1524 << 0 << 1.5 << false;
    }

    void screenWidths() {
        QFETCH(double, screenWidth);
        QFETCH(int, windowWidth);
        QFETCH(int, treeWidth);
        QFETCH(double, magnification);
        QFETCH(bool, narrow);

        WindowHarness h;
        h.fakes.screen->value = QSizeF(screenWidth, 1000);
        MainWindow& w = h.create();
        w.userSettings().update([&](tessel::SettingsValues& v) { v.WindowMagnification = 1.5; });
        w.show();
        QApplication::processEvents();
        QCOMPARE(w.width(), windowWidth);
        QCOMPARE(w.height(), 1000 - 75);
        QCOMPARE(w.findChild<QSplitter*>("splitter")->sizes().first(), treeWidth);
        QCOMPARE(w.settings().WindowMagnification, magnification);
        QCOMPARE(w.isMinimized(), narrow);
        QCOMPARE(h.reportCodes(), narrow ? std::vector<int>{11080} : std::vector<int>{});
        QCOMPARE(w.document().page(), 1);
        // The page panel is built at the magnification.
        QCOMPARE(w.pageView().panel()->width(), static_cast<int>(1000 * magnification));
        QCOMPARE(w.pageView().page().layoutSize.width(), 1000);
    }

    // Every page item of the tree shows its page copy and stays selected.
    void treeNavigation() {
        WindowHarness h;
        MainWindow& w = h.show();
        QTreeWidget* tree = TreeOf(w);
        int pages = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* item = *it;
            const int tag = item->data(0, Qt::UserRole).toInt();
            if (tag < 100) continue;
            ++pages;
            const QString name = item->data(0, Qt::UserRole + 1).toString();
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            QCOMPARE(w.document().page() * 100 + w.document().copy(), tag);
            // tvwForm709 and tvwPage1 both show page 1, which selects tvwPage1.
            QCOMPARE(selectedTreeItem(w), name == "tvwForm709" ? QStringLiteral("tvwPage1") : name);
            QCOMPARE(w.windowTitle(), QStringLiteral("Tessel_19: Untitled.rf9[*] - ") +
                                          QString::fromStdString(tessel::PageTitle(tag / 100)));
        }
        QCOMPARE(pages, 39);  // with the Attachments page, the Donee Worksheet and the Late Return
        // Captions show "&" as it is (the menus' "&&" escape is not theirs).
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            QVERIFY2(!(*it)->text(0).contains(QStringLiteral("&&")), qPrintable((*it)->text(0)));
        QCOMPARE(TreeItemOf(w, "tvwPrinting")->text(0), QStringLiteral("4 Previewing & Printing"));
        QVERIFY(h.fakes.messages->warnings.isEmpty());
        QVERIFY(!w.document().isModified());
    }

    void displayMenuNavigation() {
        WindowHarness h;
        MainWindow& w = h.show();
        QMenu* display = w.findChild<QMenu*>("mnuDisplayMenu");
        QVERIFY(display);
        int items = 0;
        for (QAction* a : display->findChildren<QAction*>()) {
            const int tag = a->property("tag").toInt();
            if (tag < 100 || a->menu()) continue;
            ++items;
            a->trigger();
            QCOMPARE(w.document().page() * 100 + w.document().copy(), tag);
            QCOMPARE(selectedTreeItem(w),
                     QString::fromStdString(tessel::app::TreeItemName(tag / 100, tag % 100)));
        }
        QCOMPARE(items, 38);  // with the Attachments page, the Donee Worksheet and the Late Return
        QCOMPARE(w.action("mnuDspScheduleA_2_Spouse_3")->property("tag").toInt(), 902);
        w.action("mnuDspScheduleA_2_Spouse_3")->trigger();
        QCOMPARE(selectedTreeItem(w), QStringLiteral("tvwScheduleA_2_Spouse_3"));
        QVERIFY(h.fakes.messages->warnings.isEmpty());
    }

    // Internal page changes reach copies that no tree item shows.
    void copiesWithoutTreeItems() {
        WindowHarness h;
        MainWindow& w = h.show();
        w.ShowPageTag(1205);
        QCOMPARE(w.document().copy(), 5);
        QCOMPARE(selectedTreeItem(w), QStringLiteral("tvwSchedB_Continuation"));
        w.ShowPageTag(604);
        QCOMPARE(w.document().page(), 6);
        QCOMPARE(selectedTreeItem(w), QString());
        // Tags of no page copy the window shows change nothing: past the
        // window's own views, a copy of one of them, a copy beyond its page's.
        w.ShowPageTag(tessel::kShownPageCount * 100);
        w.ShowPageTag(tessel::kLateReturnPage * 100 + 1);
        w.ShowPageTag(125);
        w.ShowPageTag(2001);
        w.ShowPageTag(9900);
        QCOMPARE(w.document().page() * 100 + w.document().copy(), 604);
    }

    void nextAndPrior() {
        WindowHarness h;
        MainWindow& w = h.show();
        auto visible = [&w](const char* name) { return ButtonOf(w, QString::fromLatin1(name))->isVisible(); };
        const std::vector<int>& order = tessel::app::PageOrder();
        for (size_t i = 0; i < order.size(); ++i) {
            QCOMPARE(w.document().page() * 100 + w.document().copy(), order[i]);
            QCOMPARE(visible("cbtnPrior"), i > 0);
            QCOMPARE(visible("cbtnSmlPrior"), i > 0);
            QCOMPARE(visible("cbtnNext"), i + 1 < order.size());
            QCOMPARE(visible("cbtnSmlNext"), i + 1 < order.size());
            QVERIFY(visible("cbtnRefresh"));
            if (i + 1 < order.size()) QTest::mouseClick(ButtonOf(w, "cbtnNext"), Qt::LeftButton);
        }
        for (size_t i = order.size() - 1; i > 0; --i) {
            QTest::mouseClick(ButtonOf(w, "cbtnSmlPrior"), Qt::LeftButton);
            QCOMPARE(w.document().page() * 100 + w.document().copy(), order[i - 1]);
        }
        // Any copy of pages 12 to 16 stands at its page's place.
        w.ShowPageTag(1205);
        ButtonOf(w, "cbtnNext")->click();
        QCOMPARE(w.document().page() * 100 + w.document().copy(), 1300);
        w.ShowPageTag(1205);
        ButtonOf(w, "cbtnPrior")->click();
        QCOMPARE(w.document().page() * 100 + w.document().copy(), 1103);
        // The worksheet is reached only from the tree and the menu.
        w.ShowPageTag(1900);
        QVERIFY(!visible("cbtnPrior") && !visible("cbtnNext"));
    }

    // On a small screen at 100 %, the tree's four top items stay in view as
    // the user goes through the continuation pages: headings opened to show
    // a page close again when the next page is elsewhere.
    void treeTopItemsStayInView() {
        WindowHarness h;
        h.fakes.screen->value = QSizeF(1366, 768);
        MainWindow& w = h.show();
        QCOMPARE(w.settings().WindowMagnification, 1.0);
        QTreeWidget* tree = TreeOf(w);
        for (int tag : {100, 600, 703, 902, 1103, 1300, 1600, 1900, 100}) {
            w.ShowPageTag(tag);
            QApplication::processEvents();
            for (const char* top : {"tvwForm709", "tvwNameAndSave", "tvwReview", "tvwPrinting"}) {
                const QRect r = tree->visualItemRect(TreeItemOf(w, top));
                QVERIFY2(!r.isEmpty() && tree->viewport()->rect().contains(r),
                         qPrintable(QStringLiteral("%1 out of view on page %2").arg(top).arg(tag)));
            }
        }
        QVERIFY(!TreeItemOf(w, "tvwScheduleA_1_Donor")->isExpanded());
    }

    void treeHeadingsExpandAndCollapse() {
        WindowHarness h;
        MainWindow& w = h.show();
        QTreeWidgetItem* review = TreeItemOf(w, "tvwReview");
        QVERIFY(review->isExpanded());
        QVERIFY(TreeItemOf(w, "tvwScheduleD")->isExpanded());
        QTreeWidgetItem* cont = TreeItemOf(w, "tvwPage2_Continuation");
        QVERIFY(!cont->isExpanded());
        QTreeWidget* tree = TreeOf(w);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(cont).center());
        QVERIFY(cont->isExpanded());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(cont).center());
        QVERIFY(!cont->isExpanded());
        QCOMPARE(w.document().page(), 1);
        // "&&" in the captions shows a single "&" in the tree.
        QCOMPARE(TreeItemOf(w, "tvwScheduleB")->text(0), QStringLiteral("Sch A, Pt 4 & Sch B"));
        QCOMPARE(TreeItemOf(w, "tvwNameAndSave")->text(0), QStringLiteral("2 Name & Save File"));
        // The groups and pages say what the form calls them.
        QCOMPARE(TreeItemOf(w, "tvwScheduleA")->text(0), QStringLiteral("Schedule A, Parts 1\u20133"));
        QCOMPARE(TreeItemOf(w, "tvwSchedB_Continuation")->text(0), QStringLiteral("Schedule B Continuation Page"));
        QCOMPARE(w.action("mnuDspScheduleA")->text(), QStringLiteral("Schedule &A, Parts 1\u20133"));
        QCOMPARE(w.action("mnuDspSchedB_Continuation")->text(), QStringLiteral("Schedule B &Continuation Page"));
        w.action("mnuDspPage5")->trigger();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tessel_19: Untitled.rf9[*] - Form 709 Schedule D"));
    }

    // Commands of later parts are present, disabled until they have a handler.
    void commandsWaitForHandlers() {
        WindowHarness h;
        h.window = std::make_unique<MainWindow>(h.fakes.services());
        h.window->FormCreate({});
        tessel::test::UsePageLayouts(*h.window, tessel::test::FixtureLayouts());
        MainWindow& w = h.show();
        for (const char* name :
             {"mnuNew", "mnuOpen", "mnuSave", "mnuSaveAs", "mnuImport", "mnuPrint", "mnuWinMag",
              "mnuShrinkFont", "mnuInsertToday", "mnuTableOfContents", "popNew", "popSendSelected"})
            QVERIFY2(!w.action(name)->isEnabled(), name);
        QVERIFY(!ButtonOf(w, "cbtnNew")->isEnabled());
        QCOMPARE(w.action("mnuNew")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(w.action("mnuSaveAs")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        QCOMPARE(w.action("mnuOverride")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
        QCOMPARE(w.action("mnuClientFolder")->property("tag").toInt(), 0);
        QCOMPARE(w.action("mnuTempFolder")->property("tag").toInt(), 2);
        QCOMPARE(w.action("popSendSelected")->property("tag").toInt(), 1);
        QCOMPARE(w.action("mnuExit")->text(), QStringLiteral("E&xit"));
        QVERIFY(!w.action("mnuApplication")->isVisible());
        QVERIFY(!(TreeItemOf(w, "tvwNameAndSave")->flags() & Qt::ItemIsEnabled));

        QObject* seen = nullptr;
        int runs = 0;
        w.setCommandHandler(tessel::app::Command::New, [&](QObject* sender) {
            seen = sender;
            ++runs;
        });
        QVERIFY(w.action("mnuNew")->isEnabled() && ButtonOf(w, "cbtnSmlNew")->isEnabled());
        w.action("mnuNew")->trigger();
        QCOMPARE(seen, w.action("mnuNew"));
        QTest::mouseClick(ButtonOf(w, "cbtnNew"), Qt::LeftButton);
        QCOMPARE(seen, static_cast<QObject*>(ButtonOf(w, "cbtnNew")));
        QCOMPARE(runs, 2);

        bool saveAs = false;
        w.setCommandHandler(tessel::app::Command::SaveAs, [&](QObject*) { saveAs = true; });
        QTreeWidget* tree = TreeOf(w);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(TreeItemOf(w, "tvwNameAndSave")).center());
        QVERIFY(saveAs);
    }

    void keys() {
        WindowHarness h;
        MainWindow& w = h.show();
        QScrollBar* bar = w.pageView().verticalScrollBar();
        QLineEdit* name = h.edit("edtName");
        QCOMPARE(QApplication::focusWidget(), name);

        // Page Down / Up scroll by half the box and are no change.
        const int half = w.pageView().height() / 2;
        QVERIFY(bar->maximum() > half);
        QTest::keyClick(name, Qt::Key_PageDown);
        QCOMPARE(bar->value(), half);
        QTest::keyClick(name, Qt::Key_PageUp);
        QCOMPARE(bar->value(), 0);
        QVERIFY(!w.document().isModified());
        // Ctrl+End and Ctrl+Home go to the ends.
        QTest::keyClick(name, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(name, Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(name, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        QVERIFY(!w.document().isModified());

        // Enter moves to the next field (and recomputes), Tab too; neither is a
        // change. The help button beside the name comes next in its row, and
        // Enter moves on from it without opening its help.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnHelpName"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), h.edit("edtAmount"));
        QVERIFY(!w.pageView().panel()->findChild<QWidget*>("cpnHelpName1")->isVisible());
        QCOMPARE(h.edit("edtAmount")->text(), QStringLiteral("0.00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), h.edit("edtPercent"));
        QVERIFY(!w.document().isModified());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), h.edit("edtAmount"));
        w.document().setModified(false);

        // A key that runs a command of the window is the command, not an
        // edit: the return saved by Ctrl+S (which leaves the field, as Save
        // does) stays saved.
        int saves = 0;
        w.setCommandHandler(tessel::app::Command::Save, [&](QObject*) {
            w.leaveField();
            ++saves;
            w.document().setModified(false);
        });
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saves, 1);
        QVERIFY(!w.document().isModified());

        // The window sees the keys of the tree first as well.
        QTreeWidget* tree = TreeOf(w);
        h.focus(tree);
        QTreeWidgetItem* current = tree->currentItem();
        QTest::keyClick(tree, Qt::Key_PageDown);
        QCOMPARE(bar->value(), half);
        QCOMPARE(tree->currentItem(), current);
        QVERIFY(!w.document().isModified());
        QTest::keyClick(tree, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
    }

    // Only a key that changes a field's content makes the return changed
    // once the field is left; moving, modifier keys and the shortcuts of
    // commands change nothing.
    void keysAndModified_data() {
        QTest::addColumn<QString>("field");  // starts holding "Smith", the cursor at its end
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("text");  // the field's text afterwards ("" for the check box)

        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        const QString name = QStringLiteral("edtName");
        QTest::newRow("left arrow") << name << int(Qt::Key_Left) << none << false << false << "Smith";
        QTest::newRow("up arrow") << name << int(Qt::Key_Up) << none << false << false << "Smith";
        QTest::newRow("home") << name << int(Qt::Key_Home) << none << false << false << "Smith";
        QTest::newRow("end") << name << int(Qt::Key_End) << none << false << false << "Smith";
        QTest::newRow("page down") << name << int(Qt::Key_PageDown) << none << false << false << "Smith";
        QTest::newRow("shift alone") << name << int(Qt::Key_Shift) << shift << false << false << "Smith";
        QTest::newRow("control alone") << name << int(Qt::Key_Control) << ctrl << false << false << "Smith";
        QTest::newRow("alt alone") << name << int(Qt::Key_Alt) << int(Qt::AltModifier) << false << false
                                   << "Smith";
        QTest::newRow("Ctrl+O") << name << int(Qt::Key_O) << ctrl << false << false << "Smith";
        QTest::newRow("Ctrl+C") << name << int(Qt::Key_C) << ctrl << true << false << "Smith";
        QTest::newRow("F1") << name << int(Qt::Key_F1) << none << false << false << "Smith";
        QTest::newRow("escape") << name << int(Qt::Key_Escape) << none << false << false << "Smith";
        QTest::newRow("insert") << name << int(Qt::Key_Insert) << none << false << false << "Smith";
        QTest::newRow("delete at the end")
            << name << int(Qt::Key_Delete) << none << false << false << "Smith";
        QTest::newRow("letter") << name << int(Qt::Key_A) << none << false << true << "Smitha";
        QTest::newRow("backspace") << name << int(Qt::Key_Backspace) << none << false << true << "Smit";
        QTest::newRow("delete a selection") << name << int(Qt::Key_Delete) << none << true << true << "";
        QTest::newRow("cut") << name << int(Qt::Key_X) << ctrl << true << true << "";
        QTest::newRow("paste") << name << int(Qt::Key_V) << ctrl << false << true << "SmithJones";
        QTest::newRow("space on a check box")
            << "cbxPlain" << int(Qt::Key_Space) << none << false << true << "";
        QTest::newRow("arrow on a check box")
            << "cbxPlain" << int(Qt::Key_Down) << none << false << false << "";
    }

    void keysAndModified() {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, selectAll);
        QFETCH(bool, modified);
        QFETCH(QString, text);

        WindowHarness h;
        MainWindow& w = h.show();
        int opens = 0;
        w.setCommandHandler(tessel::app::Command::Open, [&](QObject*) { ++opens; });
        QApplication::clipboard()->setText(QStringLiteral("Jones"));
        QLineEdit* name = h.edit("edtName");
        h.typeAndTab(name, QStringLiteral("Smith"));
        w.document().setModified(false);  // as after a save

        QWidget* target = w.pageView().panel()->findChild<QWidget*>(field);
        QVERIFY(target);
        h.focus(target);
        if (auto* e = qobject_cast<QLineEdit*>(target)) {
            e->end(false);
            if (selectAll) e->selectAll();
        }
        QTest::keyClick(target, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        w.leaveField();
        QCOMPARE(bool(w.document().isModified()), modified);
        if (auto* e = qobject_cast<QLineEdit*>(target)) QCOMPARE(e->text(), text);
        if (key == Qt::Key_O) QCOMPARE(opens, 1);
    }

    // The desktop's own keys: Ctrl+A selects all (and opens no dialog),
    // Ctrl+Shift+S is Save As, Ctrl+Q quits through the save question, and
    // Escape puts back what the field held when it was entered.
    void desktopKeys_data() {
        QTest::addColumn<QString>("typed");  // typed over "Smith" before the key, staying in the field
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");    // typed after the key
        QTest::addColumn<QString>("command");  // what ran: "saveAs", "quit" or ""
        QTest::addColumn<QString>("text");     // the field's text afterwards
        QTest::addColumn<QString>("selected");

        const int ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        const int none = Qt::NoModifier;
        QTest::newRow("Ctrl+A in a field") << "" << int(Qt::Key_A) << ctrl << ""
                                           << ""
                                           << "Smith"
                                           << "Smith";
        // What follows replaces the selection in the field, not a file name.
        QTest::newRow("Ctrl+A, then digits") << "" << int(Qt::Key_A) << ctrl << "12"
                                             << ""
                                             << "12"
                                             << "";
        QTest::newRow("Ctrl+Shift+S") << "" << int(Qt::Key_S) << ctrlShift << ""
                                      << "saveAs"
                                      << "Smith"
                                      << "";
        QTest::newRow("Ctrl+Q") << "" << int(Qt::Key_Q) << ctrl << ""
                                << "quit"
                                << "Smith"
                                << "";
        QTest::newRow("Escape after typing") << "Jones" << int(Qt::Key_Escape) << none << ""
                                             << ""
                                             << "Smith"
                                             << "Smith";
        QTest::newRow("Escape without typing") << "" << int(Qt::Key_Escape) << none << ""
                                               << ""
                                               << "Smith"
                                               << "";
    }

    void desktopKeys() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(QString, selected);

        WindowHarness h;
        MainWindow& w = h.show();
        QStringList ran;
        w.setCommandHandler(tessel::app::Command::SaveAs, [&](QObject*) { ran << "saveAs"; });
        QLineEdit* name = h.edit("edtName");
        h.typeAndTab(name, QStringLiteral("Smith"));
        h.focus(name);
        name->end(false);
        if (!typed.isEmpty()) {
            name->selectAll();
            QTest::keyClicks(name, typed);
        }
        h.dialogs->questionAnswers.push_back(tessel::platform::FileDialogs::Answer::Cancel);  // to the save question
        QTest::keyClick(name, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        QTest::keyClicks(name, after);
        QVERIFY(!QApplication::activeModalWidget());
        if (command == "quit") {
            // Exit's save question came, and Cancel kept the window open.
            QCOMPARE(h.dialogs->callsOf("question").size(), size_t(1));
            QVERIFY(w.isVisible());
        } else {
            QCOMPARE(ran, command.isEmpty() ? QStringList{} : QStringList{command});
            QVERIFY(h.dialogs->callsOf("question").empty());
        }
        QCOMPARE(name->text(), text);
        QCOMPARE(name->selectedText(), selected);
    }

    // Typing into a computed line changes nothing and says in the status bar
    // that the line is computed, and how to override it.
    void typingIntoAComputedLineExplains() {
        WindowHarness h;
        MainWindow& w = h.show();
        QLineEdit* donees = h.edit("edtDonees");
        QVERIFY(donees->isReadOnly());
        h.focus(donees);
        const QString before = donees->text();
        QTest::keyClicks(donees, "5");
        QCOMPARE(donees->text(), before);
        const QString said = w.statusBar()->currentMessage();
        QVERIFY2(said.contains("is computed"), qPrintable(said));
        const QString key = w.action("mnuOverride")->shortcut().toString(QKeySequence::NativeText);
        QVERIFY2(said.contains("Options > Override (" + key + ")"), qPrintable(said));
        // An ordinary field says nothing of the kind.
        w.statusBar()->clearMessage();
        QTest::keyClicks(h.edit("edtName"), "x");
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
    }

    // Once slid in, the Override button stands over its caption, as high as
    // the other toolbar buttons, so that all of it can be clicked.
    void overrideButtonStandsOverItsCaption() {
        WindowHarness h;
        MainWindow& w = h.show();
        h.focus(h.edit("edtDonees"));
        QAbstractButton* button = ButtonOf(w, "cbtnOverride");
        QAbstractButton* caption = ButtonOf(w, "cbtnSmlOverride");
        QAbstractButton* save = ButtonOf(w, "cbtnSave");
        QVERIFY(button->isVisible() && caption->isVisible());
        const auto left = [&w](QWidget* b) { return b->mapTo(&w, QPoint(0, 0)).x(); };
        QTRY_COMPARE_WITH_TIMEOUT(left(button), left(caption), 5000);
        QCOMPARE(button->width(), caption->width());
        QCOMPARE(button->mapTo(&w, QPoint(0, 0)).y(), save->mapTo(&w, QPoint(0, 0)).y());
        QCOMPARE(button->height(), save->height());
        // A click near its top or bottom edge overrides.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() - 2));
        QVERIFY(!h.edit("edtDonees")->isReadOnly());
    }

    // The title marks unsaved changes as the desktop does ("[*]"), from the
    // first change until the return is saved.
    void titleMarksUnsavedChanges() {
        WindowHarness h;
        MainWindow& w = h.show();
        QVERIFY(w.windowTitle().contains("[*]"));
        QVERIFY(!w.isWindowModified());
        h.typeAndTab(h.edit("edtName"), QStringLiteral("Smith"));
        QVERIFY(w.isWindowModified());
        w.ShowPageTag(200);  // a page change keeps the mark
        QVERIFY(w.isWindowModified());
        w.setCommandHandler(tessel::app::Command::Save, [&](QObject*) { w.document().setModified(false); });
        QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!w.isWindowModified());
    }

    // Before the window is active (at start-up, or with no window manager to
    // activate it) the first field already holds the focus for the keys to
    // come, and the override commands on offer are those of that field.
    void firstFieldBeforeActivation() {
        WindowHarness h;
        MainWindow& w = h.create();
        QVERIFY(ButtonOf(w, "cbtnSmlOverride")->isVisibleTo(&w));  // offered until a field is entered
        w.show();                                               // no event handled yet: not active
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(h.edit("edtName")));
        QVERIFY(!ButtonOf(w, "cbtnSmlOverride")->isVisibleTo(&w));
        QVERIFY(!ButtonOf(w, "cbtnSmlCancelOverride")->isVisibleTo(&w));
        QVERIFY(!w.action("popOverride")->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.edit("edtName")));
    }

    // The field far down the page is brought into view when it is entered.
    void enteringAFieldScrollsItIntoView() {
        WindowHarness h;
        MainWindow& w = h.show();
        QLineEdit* far = h.edit("edtFar");
        h.focus(far);
        QScrollBar* bar = w.pageView().verticalScrollBar();
        const int top = far->mapTo(w.pageView().panel(), QPoint(0, 0)).y();
        QVERIFY(top >= bar->value() && top <= bar->value() + w.pageView().viewport()->height());
        h.focus(h.edit("edtName"));
        QCOMPARE(bar->value(), 0);
    }

    void closing_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");  // FileDialogs::Answer
        QTest::addColumn<bool>("named");  // CurrentFile names a file
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");

        QTest::newRow("unchanged") << false << int(tessel::platform::FileDialogs::Answer::Cancel) << true << true << false;
        QTest::newRow("cancel") << true << int(tessel::platform::FileDialogs::Answer::Cancel) << true << false << false;
        QTest::newRow("no") << true << int(tessel::platform::FileDialogs::Answer::No) << true << true << false;
        QTest::newRow("yes") << true << int(tessel::platform::FileDialogs::Answer::Yes) << true << true << true;
        QTest::newRow("yes without a name")
            << true << int(tessel::platform::FileDialogs::Answer::Yes) << false << false << false;
    }

    void closing() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, named);
        QFETCH(bool, closes);
        QFETCH(bool, saved);

        WindowHarness h;
        MainWindow& w = h.show();
        const QString path = h.dir.filePath("return.rf9");
        if (named) w.document().setFile(path, nullptr);
        const QString temps = QString::fromStdString(w.settings().TempFolder);
        QDir().mkpath(temps);
        for (const char* temp : {"send_temp.rtf", "send_temp417.RTF", "keep.rtf"}) {
            QFile f(temps + "/" + temp);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QLineEdit* name = h.edit("edtName");
        h.focus(name);
        if (modified) QTest::keyClicks(name, "Jones");  // still in the field: closing leaves it
        h.dialogs->questionAnswers.push_back(static_cast<tessel::platform::FileDialogs::Answer>(answer));

        const bool closed = w.close();
        QCOMPARE(closed, closes);
        QStringList questions;
        for (const auto& call : h.dialogs->callsOf("question")) questions << QString::fromStdString(call.text);
        QCOMPARE(questions, modified ? QStringList{"Do You Want To Save Your Changes"} : QStringList{});
        QCOMPARE(QFile::exists(path), saved);
        if (closes) {
            QVERIFY(!w.document().hasStore());
            QCOMPARE(QDir(temps).entryList(QDir::Files), QStringList{"keep.rtf"});
        } else {
            // Nothing changed: the store, the page and the typed text are there.
            QVERIFY(w.document().hasStore());
            QVERIFY(w.isVisible());
            QCOMPARE(w.document().page(), 1);
            QCOMPARE(QString::fromStdString(w.document().store().Text(1, 0, 61)), QStringLiteral("Jones"));
            QVERIFY(w.document().isModified());
        }
        if (saved) {
            tessel::TAnswer back;
            QVERIFY(tessel::ReadClientFileAt(std::filesystem::path(path.toStdString()), back, "return.rf9"));
            QCOMPARE(QString::fromStdString(back.Text(1, 0, 61)), QStringLiteral("Jones"));
        }
    }

    // Opening a return settles it once (showing its first page does not
    // settle it again). An entry taken back by Undo leaves the return as it
    // was read: no save question, and Save writes the very bytes read.
    void openSettlesOnceAndUndoLeavesTheFileAsRead() {
        WindowHarness h;
        MainWindow& w = h.show();
        const QString path = h.dir.filePath("sample.rf9");
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_SAMPLE_RETURN), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Saved once by the program, the file is in the form it writes.
        h.dialogs->fileAnswers = {path.toStdString()};
        w.action("mnuOpen")->trigger();
        QCOMPARE(w.document().fileName(), path);
        w.action("mnuSave")->trigger();
        const std::string read = tessel::test::ReadBytes(std::filesystem::path(path.toStdString()));

        h.dialogs->fileAnswers = {path.toStdString()};
        QSignalSpy settles(&w.document(), &tessel::app::ReturnDocument::settled);
        w.action("mnuOpen")->trigger();
        QCOMPARE(settles.count(), 1);
        QCOMPARE(w.document().page(), 1);

        QLineEdit* name = h.edit("edtName");
        const QString before = name->text();
        h.typeAndTab(name, QStringLiteral("Someone Else"));
        QVERIFY(w.isWindowModified());
        w.action("mnuUndo")->trigger();
        QCOMPARE(name->text(), before);
        QVERIFY(!w.isWindowModified());
        w.action("mnuSave")->trigger();
        QCOMPARE(tessel::test::ReadBytes(std::filesystem::path(path.toStdString())), read);
        QVERIFY(h.dialogs->callsOf("question").empty());
    }

    // A page whose layout cannot be read is named in a message; the window
    // stays in order and goes on to other pages.
    void unreadableLayouts() {
        WindowHarness h;
        const QString psf = h.dir.filePath("PSF");
        QDir().mkpath(psf);
        for (const QString& f : QDir(tessel::test::FixtureLayouts()).entryList({"*.psf", "pages.tab"}))
            QFile::copy(tessel::test::FixtureLayouts() + "/" + f, psf + "/" + f);
        {
            QFile bad(psf + "/page7.psf");
            QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
            bad.write("object pnlPage7: TLayout\n  Width = 1000\n  object x: TComboBox\n  end\nend\n");
        }
        QFile::remove(psf + "/page8.psf");
        // Names are found without regard to case.
        QFile::rename(psf + "/page3.psf", psf + "/PAGE3.PSF");

        h.create({}, psf);
        MainWindow& w = h.show();
        QVERIFY(h.fakes.messages->warnings.isEmpty());
        h.focus(h.edit("edtName"));
        QTest::keyClicks(h.edit("edtName"), "x");
        QTest::keyClick(h.edit("edtName"), Qt::Key_Tab);
        QVERIFY(w.document().isModified());

        w.ShowPageTag(300);
        QCOMPARE(w.document().page(), 3);
        QVERIFY(h.edit("edtSchedA2"));

        w.action("mnuDspScheduleA_1_Spouse_1")->trigger();
        QCOMPARE(h.fakes.messages->warnings.size(), 1);
        QVERIFY2(h.fakes.messages->warnings.first().contains("page7.psf(3)"),
                 qPrintable(h.fakes.messages->warnings.first()));
        QCOMPARE(w.document().page(), 7);
        QVERIFY(w.pageView().page().controls.empty());
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Tessel_19: Untitled.rf9[*] - Sched A, Part 1 Cont - Split"));
        QVERIFY(w.document().isModified());
        QCOMPARE(h.fakes.cursor->depth, 0);

        w.action("mnuDspScheduleA_2_Donor_1")->trigger();
        QCOMPARE(h.fakes.messages->warnings.size(), 2);
        QVERIFY(h.fakes.messages->warnings.last().contains("page8.psf"));

        w.ShowPageTag(100);
        QCOMPARE(w.document().page(), 1);
        QCOMPARE(h.edit("edtName")->text(), QStringLiteral("x"));
        QCOMPARE(h.fakes.messages->warnings.size(), 2);
    }

    // The later parts plug into start-up and closing through the window's
    // signals, at fixed points; one refusal keeps the window open.
    void signalsRunInOrder() {
        WindowHarness h;
        QStringList calls;
        h.window = std::make_unique<MainWindow>(h.fakes.services());
        MainWindow& w = *h.window;
        const auto store = [&w] { return w.document().hasStore() ? QStringLiteral(":store") : QString(); };
        QObject::connect(&w, &MainWindow::starting, &w, [&](const QStringList& arguments) {
            calls << "starting:" + arguments.join(',') + ":" +
                         QString::fromStdString(w.settings().ClientFolder) + store();
            w.userSettings().update([&](tessel::SettingsValues& v) { v.WindowMagnification = 3; });  // start-up keeps it within the bounds of the dialog
            w.document().setFile("given.rf9", nullptr);
        });
        QObject::connect(&w, &MainWindow::firstShown, &w, [&] { calls << "firstShown"; });
        QObject::connect(&w, &MainWindow::closeRequested, &w, [&](tessel::app::CloseVote* vote) {
            calls << "closeRequested";
            if (calls.count("closeRequested") == 1) vote->refuse();  // the first close is refused
        });
        QObject::connect(&w, &MainWindow::closeRequested, &w, [&](tessel::app::CloseVote*) { calls << "agrees"; });
        QObject::connect(&w, &MainWindow::closed, &w, [&] { calls << "closed" + store(); });

        w.FormCreate({"given.rf9"});
        tessel::test::UsePageLayouts(w, tessel::test::FixtureLayouts());
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tessel_19: given.rf9[*] - Form 709 Page 1"));
        QCOMPARE(w.settings().WindowMagnification, 2.0);
        QVERIFY(!w.close());
        QVERIFY(w.document().hasStore());
        QVERIFY(w.close());
        QCOMPARE(calls, (QStringList{"starting:given.rf9:" + h.fakes.folders->clientFolder() + ":store",
                                     "firstShown", "closeRequested", "agrees", "closeRequested", "agrees",
                                     "closed"}));
    }

    // The document says what happens to the return: the window's title, the
    // review and the panels follow its signals.
    void documentSignals() {
        WindowHarness h;
        MainWindow& w = h.show();
        tessel::app::ReturnDocument& doc = w.document();
        QSignalSpy changed(&doc, &tessel::app::ReturnDocument::changed);
        QSignalSpy modified(&doc, &tessel::app::ReturnDocument::modifiedChanged);
        QSignalSpy settled(&doc, &tessel::app::ReturnDocument::settled);
        QSignalSpy named(&doc, &tessel::app::ReturnDocument::fileNameChanged);
        QSignalSpy paged(&doc, &tessel::app::ReturnDocument::pageChanged);
        QSignalSpy recovered(&doc, &tessel::app::ReturnDocument::recoveredChanged);

        // Leaving the field typed in is the change; it settles the return once.
        h.focus(h.edit("edtName"));
        QTest::keyClicks(h.edit("edtName"), "Jones");
        QCOMPARE(settled.size(), 0);
        QTest::keyClick(h.edit("edtName"), Qt::Key_Tab);
        QCOMPARE(modified.size(), 1);
        QCOMPARE(modified.first().first().toBool(), true);
        QVERIFY(changed.size() >= 1);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(doc.store().Text(1, 0, 61), std::string("Jones"));
        QVERIFY(w.isWindowModified());

        // Another page: the page copy is the document's, the title follows.
        w.action("mnuDspPage3")->trigger();
        QCOMPARE(paged.size(), 1);
        QCOMPARE(paged.first(), (QVariantList{3, 0}));
        QCOMPARE(doc.page(), 3);
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("Schedules A & B")));
        QCOMPARE(modified.size(), 1);  // a page change is no edit

        // Saved under a name: the name comes, the unsaved mark goes.
        const QString path = h.dir.filePath("jones.rf9");
        h.dialogs->fileAnswers.push_back(path.toStdString());
        w.action("mnuSaveAs")->trigger();
        QCOMPARE(named.size(), 1);
        QCOMPARE(named.first().first().toString(), path);
        QCOMPARE(modified.size(), 2);
        QCOMPARE(modified.last().first().toBool(), false);
        QVERIFY(!doc.isUntitled());
        QVERIFY(!w.isWindowModified());
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Tessel_19: jones.rf9")));

        // A recovered return is marked until it is saved.
        doc.replaceReturn(std::make_unique<tessel::TAnswer>(),
                          {.fileName = path, .unsaved = true, .recovered = QStringLiteral("Entries from line 7 on were lost."), .lock = {}, .readOnly = false});
        QCOMPARE(recovered.size(), 1);
        QVERIFY(w.windowTitle().contains(QStringLiteral("(recovered)")));
        QVERIFY(w.findChild<QLabel*>("lblRecovered")->isVisible());
        doc.setModified(false);
        QCOMPARE(recovered.size(), 2);
        QVERIFY(!w.windowTitle().contains(QStringLiteral("(recovered)")));
        QVERIFY(!w.findChild<QLabel*>("lblRecovered")->isVisible());

        // New: another return takes the place of this one, without a name.
        changed.clear();
        w.action("mnuNew")->trigger();
        QVERIFY(changed.size() >= 1);
        QVERIFY(doc.isUntitled());
        QCOMPARE(named.last().first().toString(), QString());
        QCOMPARE(doc.page(), 1);
        QCOMPARE(doc.store().Text(1, 0, 61), std::string());
    }

    // Layouts without the table of page heights and first fields: the
    // message names the table, and a damaged table its line.
    void startingWithoutThePageTable() {
        WindowHarness h;
        const QString psf = h.dir.filePath("PSF");
        QDir().mkpath(psf);
        for (const QString& f : QDir(tessel::test::FixtureLayouts()).entryList({"*.psf"}))
            QFile::copy(tessel::test::FixtureLayouts() + "/" + f, psf + "/" + f);
        h.create({}, psf);
        MainWindow& w = h.show();
        QCOMPARE(h.fakes.messages->warnings.size(), 1);
        QVERIFY2(h.fakes.messages->warnings.first().contains("pages.tab"),
                 qPrintable(h.fakes.messages->warnings.first()));
        QVERIFY(h.reports.empty());
        QCOMPARE(h.fakes.cursor->depth, 0);
        {
            QFile tab(psf + "/pages.tab");
            QVERIFY(tab.open(QIODevice::WriteOnly));
            tab.write("# page height first-focus-tag\n2 2000\n");
        }
        w.action("mnuDspPage2")->trigger();
        QCOMPARE(h.fakes.messages->warnings.size(), 2);
        QVERIFY2(h.fakes.messages->warnings.last().contains("pages.tab(2)"),
                 qPrintable(h.fakes.messages->warnings.last()));
        QCOMPARE(h.fakes.cursor->depth, 0);
    }

    void startingWithoutPageLayouts() {
        WindowHarness h;
        h.create({}, h.dir.filePath("no PSF here"));
        MainWindow& w = h.show();
        QCOMPARE(h.fakes.messages->warnings.size(), 1);
        QVERIFY(h.fakes.messages->warnings.first().contains("page1.psf"));
        QVERIFY(h.reports.empty());
        QCOMPARE(w.document().page(), 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Tessel_19: Untitled.rf9[*] - Form 709 Page 1"));
        QCOMPARE(h.fakes.cursor->depth, 0);
        tessel::test::UsePageLayouts(w, tessel::test::FixtureLayouts());
        w.action("mnuDspPage2")->trigger();
        QVERIFY(h.edit("edtFirst"));
    }

    void pageChangesAreNoChange() {
        WindowHarness h;
        MainWindow& w = h.show();
        QVERIFY(!w.document().isModified());
        ButtonOf(w, "cbtnNext")->click();
        w.action("mnuRefresh")->trigger();
        QVERIFY(!w.document().isModified());
        QVERIFY(h.fakes.cursor->pushes > 0);
        QCOMPARE(h.fakes.cursor->depth, 0);
        // The new page fades in.
        auto* fade = w.findChild<QAbstractAnimation*>("FloatAnimation1");
        QVERIFY(fade);
        QCOMPARE(fade->state(), QAbstractAnimation::Running);
        QCOMPARE(fade->totalDuration(), 2000);
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
