// The Donee Worksheet page, worked with the keyboard as a preparer would: a
// return opened from a file is not started by opening it; the page starts
// it, joins two rows that are one person, marks the husband as a
// nonresident who is not a citizen, names the holders of a trust's
// withdrawal powers, and the figures follow; Undo and Redo take each step
// back and forth; saved and reopened, the facts are still confirmed. File >
// New starts the worksheet; the Review pane's finding of an unconfirmed
// fact leads to the page and its Fix confirms the fact.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <filesystem>

#include "ReturnBuilder.h"
#include "WindowTestSupport.h"
#include "answers/Lines.h"
#include "answers/PageCatalogue.h"
#include "app/DoneeWorksheetPane.h"
#include "app/ReviewPane.h"
#include "calc/Donees.h"
#include "files/ClientFile.h"

using tessel::DoneeFactKind;
using tessel::DoneeWorksheet;
using tessel::FactState;
using tessel::app::DoneeWorksheetPane;
using tessel::app::MainWindow;
using tessel::test::WindowHarness;
using Answer = tessel::platform::MessageBoxes::Answer;

namespace {

namespace P3 = tessel::lines::Page3;
namespace P1 = tessel::lines::Page1;

// A married donor whose husband is not a U.S. citizen: cash to him, an LLC
// interest and cash to the son (written two ways), and a gift to a trust
// whose text names the son as the holder of a withdrawal power.
void writeLeeReturn(const QString& path) {
    using namespace tessel::test;
    tessel::TAnswer store;
    ReturnBuilder()
        .donor("Mia", "Lee", "123-45-6789")
        .answeredNo()
        .gift(Part1, Donor, "Ken Lee, 5 Elm St., Austin, TX 78701; husband, not a U.S. citizen; cash", 200000,
              "1/10/2019")
        .item("1")
        .gift(Part1, Donor, "Sam Lee, 9 Oak Ln., Austin, TX 78702; son; 10% interest in Lee Holdings LLC", 50000,
              "3/15/2019")
        .item("2")
        .gift(Part1, Donor, "Samuel Lee, 9 Oak Ln., Austin, TX 78702; son; cash", 5000, "4/1/2019")
        .item("3")
        .gift(Part1, Donor, "Lee Family Trust, EIN 74-1234567; Crummey powers: Sam Lee; cash", 30000, "12/1/2019")
        .item("4")
        .fill(store);
    tessel::SaveClientFileAtomically(std::filesystem::path(path.toStdString()), store);
}

QWidget* focused() {
    return QApplication::focusWidget();
}

// A key pressed where the focus is.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* at = focused();
    QVERIFY(at);
    QTest::keyClick(at, key, modifiers);
}

int rowStarting(const QTableWidget* table, const QString& text) {
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text().startsWith(text)) return r;
    return -1;
}

std::string line2(const MainWindow& w) {
    return w.document().store().Text(P3::Part4Line2.page, 0, P3::Part4Line2.line);
}

std::string line10(const MainWindow& w) {
    return w.document().store().Text(P1::TotalDonees.page, 0, P1::TotalDonees.line);
}

}  // namespace

class DoneeWorksheetPaneTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowHarness> h;
    DoneeWorksheetPane* pane = nullptr;
    QString psf;

    // The window with its panes, showing the return of `path` (opened with
    // File > Open) or an empty one.
    MainWindow& open(const QString& path = {}) {
        h->create({}, psf);
        tessel::app::InstallReviewPane(*h->window);
        pane = tessel::app::InstallDoneeWorksheetPane(*h->window);
        MainWindow& shown = h->show();
        if (!path.isEmpty()) {
            h->dialogs->fileAnswers = {path.toStdString()};
            shown.action(QStringLiteral("mnuOpen"))->trigger();
        }
        return shown;
    }

    void showWorksheet() {
        QAction* item = h->window->findChild<QAction*>(QStringLiteral("mnuDspDoneeWorksheet"));
        QVERIFY(item);
        item->trigger();
        QCOMPARE(h->window->document().page(), tessel::kDoneeWorksheetPage);
        QVERIFY(pane->isVisible());
    }

    QString undoText() const { return h->window->document().undoStack()->undoText(); }

    // Moves the selection of a table to `row` with the arrow keys.
    void goToRow(QTableWidget* table, int row) {
        QVERIFY(row >= 0);
        QCOMPARE(focused(), static_cast<QWidget*>(table));
        press(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i) press(Qt::Key_Down);
        QCOMPARE(table->currentRow(), row);
    }

    // Selects the person whose row begins with `name`, from the keyboard.
    void selectPerson(const QString& name) {
        press(Qt::Key_R, Qt::AltModifier);
        goToRow(pane->persons(), rowStarting(pane->persons(), name));
    }

    // Presses a button by its mnemonic; it clicks once its press is shown.
    void pressButton(const char* name, Qt::Key key) {
        auto* button = pane->findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY(button && button->isEnabled());
        press(key, Qt::AltModifier);
        QTRY_VERIFY(!button->isDown());
    }

    void selectFact(const QString& name) {
        press(Qt::Key_T, Qt::AltModifier);
        goToRow(pane->facts(), rowStarting(pane->facts(), name));
    }

    const tessel::DoneePerson* person(const std::string& start) const {
        for (const tessel::DoneePerson& p : pane->worksheet().persons)
            if (p.name.rfind(start, 0) == 0) return &p;
        return nullptr;
    }

private slots:
    void init() {
        psf = QStringLiteral(TESSEL_BUILD_PSF);
        if (!QDir(psf).exists()) QSKIP("the page data has not been generated into the build tree");
        h = std::make_unique<WindowHarness>();
    }

    void cleanup() { h.reset(); }

    void editedWithTheKeyboardUndoneSavedAndReopened() {
        const QString path = h->dir.filePath(QStringLiteral("lee.rf9"));
        writeLeeReturn(path);
        MainWindow& w = open(path);
        QCOMPARE(w.document().fileName(), path);
        // Opened, the return is as it was: four donee texts, four exclusions.
        QVERIFY(!tessel::DoneeWorksheetStarted(w.document().store()));
        const std::string oldLine2 = line2(w);
        QVERIFY(!w.isWindowModified());

        showWorksheet();
        QVERIFY2(!w.isWindowModified(), "showing the page is no edit");
        QPushButton* start = pane->findChild<QPushButton*>(QStringLiteral("btnDoneeStart"));
        QVERIFY(start->isVisible());
        QCOMPARE(focused(), static_cast<QWidget*>(start));
        QCOMPARE(start->accessibleName(), QStringLiteral("Start the Donee Worksheet"));
        press(Qt::Key_Space);
        QVERIFY(tessel::DoneeWorksheetStarted(w.document().store()));
        QCOMPARE(undoText(), QStringLiteral("Start Donee Worksheet"));
        QVERIFY(w.isWindowModified());
        QCOMPARE(focused(), static_cast<QWidget*>(pane->persons()));
        // Nothing is confirmed yet: no present interest counts, so no exclusion.
        QCOMPARE(line2(w), std::string("0"));
        QVERIFY2(pane->figures()->text().contains(QStringLiteral("line 2 (before the cap at line 1): <b>0</b>")),
                 qPrintable(pane->figures()->text()));

        // Samuel Lee is Sam Lee: joined from Sam's row.
        const int rows = pane->persons()->rowCount();
        selectPerson(QStringLiteral("Sam Lee"));
        press(Qt::Key_W, Qt::AltModifier);
        QCOMPARE(focused(), static_cast<QWidget*>(pane->findChild<QComboBox*>(QStringLiteral("cbxDoneeJoinWith"))));
        QTest::keyClicks(focused(), QStringLiteral("Samuel"));
        QCOMPARE(pane->findChild<QComboBox*>(QStringLiteral("cbxDoneeJoinWith"))->currentText(),
                 QStringLiteral("Samuel Lee"));
        pressButton("btnDoneeJoin", Qt::Key_J);
        QCOMPARE(undoText(), QStringLiteral("Join donees: Sam Lee and Samuel Lee"));
        QCOMPARE(pane->persons()->rowCount(), rows - 1);
        QCOMPARE(rowStarting(pane->persons(), QStringLiteral("Samuel")), -1);
        // The selection stays on Sam, now with both texts.
        QVERIFY(pane->selectedPerson() >= 0);
        QCOMPARE(pane->worksheet().persons[static_cast<size_t>(pane->selectedPerson())].texts.size(), size_t(2));
        pressButton("btnDoneeConfirmAll", Qt::Key_A);  // Confirm All Proposals of Sam
        QVERIFY2(undoText().startsWith(QStringLiteral("Confirm All Proposals: Sam Lee")), qPrintable(undoText()));
        QCOMPARE(person("Sam Lee")->exclusion, 15000.0);

        // The husband is a nonresident who is not a citizen: entered over
        // the proposal, then the rest of his facts confirmed.
        selectPerson(QStringLiteral("Ken Lee"));
        selectFact(QStringLiteral("citizenship"));
        QCOMPARE(pane->facts()->item(pane->facts()->currentRow(), 1)->text(), QStringLiteral("not a citizen"));
        press(Qt::Key_V, Qt::AltModifier);
        QCOMPARE(focused(), static_cast<QWidget*>(pane->valueChoice()));
        QTest::keyClicks(focused(), QStringLiteral("nonres"));
        QCOMPARE(pane->valueChoice()->currentText(), QStringLiteral("nonresident not a citizen"));
        press(Qt::Key_Return);
        QCOMPARE(undoText(), QStringLiteral("Confirm: Ken Lee, citizenship"));
        {
            const tessel::DoneeFact* c = person("Ken Lee")->fact(DoneeFactKind::Citizenship);
            QCOMPARE(c->state, FactState::Confirmed);
            QCOMPARE(c->value, std::string("nonresident not a citizen"));
        }
        // Enter went on to the next fact.
        QVERIFY(pane->facts()->item(pane->facts()->currentRow(), 0)->text() != QStringLiteral("citizenship"));
        pressButton("btnDoneeConfirmAll", Qt::Key_A);
        // Confirmed as the spouse, his cash gift asks whether it would
        // qualify for the marital deduction: proposed yes, and confirmed by
        // the same press, which confirms what its confirmations bring.
        QVERIFY(rowStarting(pane->facts(), QStringLiteral("Part 1, item 1: marital deduction")) >= 0);
        QCOMPARE(person("Ken Lee")->fact(DoneeFactKind::Spouse)->state, FactState::Confirmed);
        QCOMPARE(pane->worksheet().gifts[0].fact(DoneeFactKind::MaritalQualifies)->state, FactState::Confirmed);
        QCOMPARE(person("Ken Lee")->cap, 155000.0);
        QCOMPARE(person("Ken Lee")->exclusion, 155000.0);
        QCOMPARE(line2(w), std::string("170,000"));

        // The trust's holders: Sam, whose exclusion his March gift used up,
        // and his sister Ava, typed in.
        selectPerson(QStringLiteral("Lee Family Trust"));
        selectFact(QStringLiteral("Part 1, item 4: withdrawal powers"));
        QCOMPARE(pane->facts()->item(pane->facts()->currentRow(), 1)->text(), QStringLiteral("Sam Lee = ?"));
        press(Qt::Key_V, Qt::AltModifier);
        QCOMPARE(focused(), static_cast<QWidget*>(pane->valueText()));
        pane->valueText()->selectAll();
        QTest::keyClicks(focused(), QStringLiteral("Sam Lee = 15,000; Ava Lee = 15000"));
        press(Qt::Key_Return);
        QCOMPARE(undoText(), QStringLiteral("Confirm: Schedule A, Part 1, item 4, withdrawal powers"));
        QCOMPARE(pane->worksheet().gifts[3].fact(DoneeFactKind::Holders)->value,
                 std::string("Sam Lee = 15,000; Ava Lee = 15,000"));
        QVERIFY(pane->problem()->isHidden());
        QCOMPARE(person("Ava Lee")->exclusion, 15000.0);
        QVERIFY(person("Ava Lee")->counted);
        QCOMPARE(person("Sam Lee")->exclusion, 15000.0);
        // Ken 155,000, Sam 15,000, Ava 15,000; Ken, Sam and Ava on line 10,
        // the trust not (its holders take its exclusion).
        const std::string done = "185,000";
        QCOMPARE(line2(w), done);
        QCOMPARE(line10(w), std::string("3"));
        QVERIFY2(pane->figures()->text().contains(QStringLiteral("<b>185,000</b>")), qPrintable(pane->figures()->text()));
        QVERIFY(pane->figures()->text().contains(QStringLiteral("line 10: <b>3</b>")));
        // A holder's amount that does not read is refused, and says why.
        selectFact(QStringLiteral("Part 1, item 4: withdrawal powers"));
        press(Qt::Key_V, Qt::AltModifier);
        pane->valueText()->selectAll();
        QTest::keyClicks(focused(), QStringLiteral("; ;"));
        press(Qt::Key_Return);
        QVERIFY(pane->problem()->isVisible());
        QCOMPARE(line2(w), done);

        // Undo takes each step back, down to the return as it was opened;
        // Redo brings them again.
        QAction* undo = w.action(QStringLiteral("mnuUndo"));
        QAction* redo = w.action(QStringLiteral("mnuRedo"));
        undo->trigger();
        QCOMPARE(line2(w), std::string("170,000"));
        QVERIFY(pane->figures()->text().contains(QStringLiteral("<b>170,000</b>")));
        QVERIFY(person("Ava Lee") == nullptr);
        int steps = 1;
        while (undo->isEnabled()) {
            undo->trigger();
            ++steps;
        }
        QCOMPARE(steps, 6);  // start, join, confirm all, citizenship, confirm all, holders
        QVERIFY(!tessel::DoneeWorksheetStarted(w.document().store()));
        QCOMPARE(line2(w), oldLine2);
        QVERIFY(!w.isWindowModified());
        QVERIFY(pane->findChild<QPushButton*>(QStringLiteral("btnDoneeStart"))->isVisible());
        while (redo->isEnabled()) redo->trigger();
        QCOMPARE(line2(w), done);
        QVERIFY(pane->figures()->text().contains(QStringLiteral("<b>185,000</b>")));

        // Saved, closed and opened again: every fact stands as confirmed.
        w.action(QStringLiteral("mnuSave"))->trigger();
        QVERIFY(!w.isWindowModified());
        const DoneeWorksheet before = pane->worksheet();
        h->window.reset();
        MainWindow& again = open(path);
        QCOMPARE(again.document().fileName(), path);
        QVERIFY(!again.isWindowModified());
        QCOMPARE(line2(again), done);
        showWorksheet();
        const DoneeWorksheet& after = pane->worksheet();
        QCOMPARE(after.line2, before.line2);
        QCOMPARE(after.line10, before.line10);
        QCOMPARE(after.unconfirmed(), before.unconfirmed());
        QCOMPARE(after.lapsed, 0);
        QCOMPARE(person("Ken Lee")->fact(DoneeFactKind::Citizenship)->value, std::string("nonresident not a citizen"));
        QCOMPARE(person("Ken Lee")->fact(DoneeFactKind::Citizenship)->state, FactState::Confirmed);
        QCOMPARE(after.gifts[3].fact(DoneeFactKind::Holders)->state, FactState::Confirmed);
        QCOMPARE(person("Sam Lee")->texts.size(), size_t(2));
    }

    // Every control of the page is named for a screen reader, without the
    // mnemonic's "&".
    void controlsAreNamed() {
        open();
        w().action(QStringLiteral("mnuNew"))->trigger();
        showWorksheet();
        for (QWidget* c : pane->findChildren<QWidget*>()) {
            if (!c->isVisible() || c->focusPolicy() == Qt::NoFocus) continue;
            if (qobject_cast<QAbstractScrollArea*>(c->parentWidget())) continue;  // a viewport's own parts
            QVERIFY2(!c->accessibleName().isEmpty(),
                     qPrintable(c->objectName() + QStringLiteral(" has no accessible name")));
            QVERIFY2(!c->accessibleName().contains(QLatin1Char('&')), qPrintable(c->accessibleName()));
        }
    }

    // File > New starts the worksheet: no edit of its own, no Undo.
    void newReturnStartsTheWorksheet() {
        MainWindow& win = open();
        win.action(QStringLiteral("mnuNew"))->trigger();
        QVERIFY(tessel::DoneeWorksheetStarted(win.document().store()));
        QVERIFY(!win.isWindowModified());
        QVERIFY(!win.action(QStringLiteral("mnuUndo"))->isEnabled());
        showWorksheet();
        QVERIFY(!pane->findChild<QPushButton*>(QStringLiteral("btnDoneeStart"))->isVisible());
        QVERIFY(pane->persons()->isVisible());
        QCOMPARE(pane->persons()->rowCount(), 0);
    }

    // The review's finding of an unconfirmed fact leads to the fact on the
    // worksheet page, and its Fix confirms it as one step of the history.
    void reviewFindingLeadsToTheFactAndItsFixConfirmsIt() {
        const QString path = h->dir.filePath(QStringLiteral("lee.rf9"));
        writeLeeReturn(path);
        MainWindow& win = open(path);
        tessel::app::ReviewPane* review = tessel::app::FindReviewPane(win);
        // Started from the review's own fix.
        QListWidgetItem* startItem = nullptr;
        for (int i = 0; i < review->list()->count() && !startItem; ++i)
            if (review->list()->item(i)->toolTip().contains(QStringLiteral("[donee-worksheet-start]")))
                startItem = review->list()->item(i);
        QVERIFY(startItem);
        review->list()->setCurrentItem(startItem);
        h->fakes.messages->answers = {Answer::Ok};
        QTest::mouseClick(review->fixButton(), Qt::LeftButton);
        QVERIFY2(h->fakes.messages->questions.last().startsWith(QStringLiteral("Start Donee Worksheet?")),
                 qPrintable(h->fakes.messages->questions.last()));
        QVERIFY(tessel::DoneeWorksheetStarted(win.document().store()));
        QCOMPARE(undoText(), QStringLiteral("Start Donee Worksheet"));

        const auto citizenship = [review] {
            for (int i = 0; i < review->list()->count(); ++i)
                if (review->list()->item(i)->toolTip().contains(QStringLiteral("Ken Lee: citizenship")))
                    return review->list()->item(i);
            return static_cast<QListWidgetItem*>(nullptr);
        };
        QVERIFY(citizenship());
        review->list()->setCurrentItem(citizenship());
        review->list()->setFocus();
        QTest::keyClick(review->list(), Qt::Key_Return);
        QCOMPARE(win.document().page(), tessel::kDoneeWorksheetPage);
        QVERIFY(pane->isVisible());
        QVERIFY(pane->selectedPerson() >= 0);
        QCOMPARE(pane->worksheet().persons[static_cast<size_t>(pane->selectedPerson())].name.substr(0, 7),
                 std::string("Ken Lee"));
        QCOMPARE(pane->facts()->item(pane->facts()->currentRow(), 0)->text(), QStringLiteral("citizenship"));

        QVERIFY(citizenship());
        review->list()->setCurrentItem(citizenship());
        h->fakes.messages->answers = {Answer::Ok};
        QTest::mouseClick(review->fixButton(), Qt::LeftButton);
        QVERIFY2(h->fakes.messages->questions.last().startsWith(
                     QStringLiteral("Confirm: Ken Lee, citizenship = \u201Cnot a citizen\u201D?")),
                 qPrintable(h->fakes.messages->questions.last()));
        QCOMPARE(undoText(), QStringLiteral("Confirm: Ken Lee, citizenship"));
        QCOMPARE(person("Ken Lee")->fact(DoneeFactKind::Citizenship)->state, FactState::Confirmed);
        QCOMPARE(person("Ken Lee")->fact(DoneeFactKind::Citizenship)->value, std::string("not a citizen"));
    }

private:
    MainWindow& w() { return *h->window; }
};

QTEST_MAIN(DoneeWorksheetPaneTest)
#include "DoneeWorksheetPaneTest.moc"
