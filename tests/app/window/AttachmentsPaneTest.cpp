// The Attachments page on the real pages: reached from the tree and the
// Display menu, it lists the return's attachments; Add, typing, Remove and
// Move up/down change the return as edits do (unsaved mark, kept in the
// store, undone by Undo); a review fix adds a skeleton that the page shows.
#include <QAction>
#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include "WindowTestSupport.h"
#include "answers/Attachments.h"
#include "answers/Lines.h"
#include "app/AttachmentsPane.h"
#include "app/ReviewPane.h"
#include "../WindowLookup.h"

using tessel::test::TreeItemOf;
using tessel::test::TreeOf;
using tessel::Attachment;
using tessel::AttachmentKind;
using tessel::app::AttachmentsPane;
using tessel::app::MainWindow;
using tessel::test::WindowHarness;

namespace {

std::vector<Attachment> stored(MainWindow& w) {
    return tessel::ReadAttachments(w.document().store());
}

void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces a line field's text by typing, as a user would.
void retype(QLineEdit* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

}  // namespace

class AttachmentsPaneTest : public QObject {
    Q_OBJECT

private:
    WindowHarness h;
    AttachmentsPane* pane = nullptr;

    void showAttachments() {
        QAction* item = h.window->findChild<QAction*>(QStringLiteral("mnuDspAttachments"));
        QVERIFY(item);
        item->trigger();
        QCOMPARE(h.window->document().page(), tessel::kAttachmentPage);
        QVERIFY(pane->isVisible());
    }

private slots:
    void init() {
        const QString psf = QStringLiteral(TESSEL_BUILD_PSF);
        if (!QDir(psf).exists()) QSKIP("the page data has not been generated into the build tree");
        h.window.reset();
        h.create({}, psf);
        tessel::app::InstallReviewPane(*h.window);
        pane = tessel::app::InstallAttachmentsPane(*h.window);
        h.show();
    }

    void treeAndDisplayMenuShowThePage() {
        MainWindow& w = *h.window;
        QTreeWidgetItem* item = TreeItemOf(w, QStringLiteral("tvwAttachments"));
        QVERIFY(item);
        QCOMPARE(item->text(0), QStringLiteral("Attachments"));
        TreeOf(w)->scrollToItem(item);
        QTest::mouseClick(TreeOf(w)->viewport(), Qt::LeftButton, {},
                          TreeOf(w)->visualItemRect(item).center());
        QCOMPARE(w.document().page(), tessel::kAttachmentPage);
        QVERIFY(pane->isVisible());
        QCOMPARE(pane->parentWidget(), w.pageView().panel());
        // It is there at once: the form pages' fade-in (an opacity effect on
        // the panel) kept the page before it on screen until the fade ended.
        QVERIFY(!w.pageView().panel()->graphicsEffect());
        QVERIFY(pane->hasFocus() || pane->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(w.windowTitle().contains(QStringLiteral("Attachments")));
        // Another page takes its place; the page itself lives on for the next time.
        w.ShowPageTag(100);
        QVERIFY(!pane->isVisible());
        QCOMPARE(w.document().page(), 1);
        QVERIFY(w.pageView().panel()->graphicsEffect());  // a form page fades in
        showAttachments();
        QVERIFY2(!w.isWindowModified(), "showing the page is no edit");
    }

    void addEditRemoveAndReorder() {
        MainWindow& w = *h.window;
        showAttachments();
        QVERIFY(!pane->findChild<QPushButton*>(QStringLiteral("btnAttachmentRemove"))->isEnabled());

        click(pane->findChild<QPushButton*>(QStringLiteral("btnAttachmentAdd")));
        QCOMPARE(pane->list()->count(), 1);
        QVERIFY(w.isWindowModified());
        QVERIFY(pane->title()->hasFocus());
        QTest::keyClicks(pane->title(), QStringLiteral("Appraisal of the piano"));
        pane->kind()->setFocus();
        pane->kind()->setCurrentIndex(pane->kind()->findText(QStringLiteral("Valuation or appraisal")));
        retype(pane->items(), QStringLiteral("1:7, 3S:2"));
        pane->text()->setFocus();
        QTest::keyClicks(pane->text(), QStringLiteral("Appraised by Jane Harmon"));
        QTest::keyClick(pane->text(), Qt::Key_Return);
        QTest::keyClicks(pane->text(), QStringLiteral("Value $45,000"));
        const Attachment piano{AttachmentKind::Valuation, "Appraisal of the piano",
                               {{1, false, "7"}, {3, true, "2"}}, "Appraised by Jane Harmon\nValue $45,000"};
        QCOMPARE(stored(w).size(), size_t(1));
        QCOMPARE(stored(w)[0].title, piano.title);
        QCOMPARE(tessel::AttachmentItemsText(stored(w)[0].items), tessel::AttachmentItemsText(piano.items));
        QCOMPARE(stored(w)[0].text, piano.text);
        QVERIFY(stored(w)[0] == piano);
        QVERIFY(pane->list()->item(0)->text().contains(QStringLiteral("Appraisal of the piano")));

        // Items that do not read are kept as typed, nothing lost, and the
        // page says why; the items that read stay as they were.
        pane->items()->setFocus();
        pane->items()->end(false);
        QTest::keyClicks(pane->items(), QStringLiteral(", piano"));
        QVERIFY(pane->problem()->isVisible());
        QCOMPARE(tessel::AttachmentItemsText(stored(w)[0].items), std::string("1:7, 3S:2, piano"));
        QVERIFY(std::equal(piano.items.begin(), piano.items.end(), stored(w)[0].items.begin()));
        // Typing in another field keeps them, and the message.
        pane->title()->setFocus();
        pane->title()->end(false);
        QTest::keyClicks(pane->title(), QStringLiteral("!"));
        QCOMPARE(tessel::AttachmentItemsText(stored(w)[0].items), std::string("1:7, 3S:2, piano"));
        QVERIFY(pane->problem()->isVisible());
        QTest::keyClick(pane->title(), Qt::Key_Backspace);
        retype(pane->items(), QStringLiteral("1:7, 3S:2"));
        QVERIFY(!pane->problem()->isVisible());
        QVERIFY(stored(w)[0] == piano);

        click(pane->findChild<QPushButton*>(QStringLiteral("btnAttachmentAdd")));
        QTest::keyClicks(pane->title(), QStringLiteral("DSUE"));
        pane->kind()->setCurrentIndex(pane->kind()->findText(QStringLiteral("DSUE support")));
        QCOMPARE(stored(w).size(), size_t(2));
        QCOMPARE(stored(w)[1].kind, AttachmentKind::DsueSupport);

        click(pane->findChild<QPushButton*>(QStringLiteral("btnAttachmentUp")));
        QCOMPARE(stored(w)[0].title, std::string("DSUE"));
        QVERIFY(stored(w)[1] == piano);
        QCOMPARE(pane->selected(), 0);
        QVERIFY(!pane->findChild<QPushButton*>(QStringLiteral("btnAttachmentUp"))->isEnabled());
        click(pane->findChild<QPushButton*>(QStringLiteral("btnAttachmentDown")));
        QVERIFY(stored(w)[0] == piano);
        QCOMPARE(pane->selected(), 1);

        click(pane->findChild<QPushButton*>(QStringLiteral("btnAttachmentRemove")));
        QCOMPARE(stored(w).size(), size_t(1));
        QVERIFY(stored(w)[0] == piano);
        QCOMPARE(pane->list()->count(), 1);
        QCOMPARE(pane->title()->text(), QStringLiteral("Appraisal of the piano"));
        QCOMPARE(pane->text()->toPlainText(), QStringLiteral("Appraised by Jane Harmon\nValue $45,000"));

        // Each change is a step of the undo history: Undo brings the removed
        // attachment back, in the list too, and Redo removes it again.
        w.document().undoStack()->undo();
        QCOMPARE(stored(w).size(), size_t(2));
        QCOMPARE(stored(w)[1].title, std::string("DSUE"));
        QCOMPARE(pane->list()->count(), 2);
        w.document().undoStack()->redo();
        QCOMPARE(stored(w).size(), size_t(1));
        QCOMPARE(pane->list()->count(), 1);
        while (w.document().undoStack()->canUndo()) w.document().undoStack()->undo();
        QVERIFY(stored(w).empty());
        QCOMPARE(pane->list()->count(), 0);
        QVERIFY(!w.isWindowModified());
    }

    // The keys typed into one field of an attachment are one step of the
    // undo history, not one each; another field, or the same field after a
    // save, starts a new step; typing back what was there leaves no step.
    void typingIsOneStepOfTheUndoHistory() {
        MainWindow& w = *h.window;
        QUndoStack* undo = w.document().undoStack();
        showAttachments();
        click(pane->findChild<QPushButton*>(QStringLiteral("btnAttachmentAdd")));
        const int added = undo->index();
        QTest::keyClicks(pane->title(), QStringLiteral("Piano"));
        pane->text()->setFocus();
        QTest::keyClicks(pane->text(), QStringLiteral("Appraised"));
        QTest::keyClick(pane->text(), Qt::Key_Return);
        QTest::keyClicks(pane->text(), QStringLiteral("by Jane Harmon"));
        QCOMPARE(undo->index(), added + 2);
        QCOMPARE(undo->undoText(), QStringLiteral("Attachments"));

        undo->undo();
        QCOMPARE(stored(w)[0].title, std::string("Piano"));
        QCOMPARE(stored(w)[0].text, std::string());
        QCOMPARE(pane->text()->toPlainText(), QString());
        undo->redo();
        QCOMPARE(stored(w)[0].text, std::string("Appraised\nby Jane Harmon"));
        QCOMPARE(pane->text()->toPlainText(), QStringLiteral("Appraised\nby Jane Harmon"));

        // Typed away and back again: the step is gone.
        pane->title()->setFocus();
        pane->title()->end(false);
        QTest::keyClicks(pane->title(), QStringLiteral("s"));
        QCOMPARE(undo->index(), added + 3);
        QTest::keyClick(pane->title(), Qt::Key_Backspace);
        QCOMPARE(undo->index(), added + 2);
        QCOMPARE(stored(w)[0].title, std::string("Piano"));

        // A save ends the step: what is typed after it is one of its own.
        w.document().setModified(false);
        QTest::keyClicks(pane->title(), QStringLiteral(" lid"));
        QCOMPARE(undo->index(), added + 3);
        undo->undo();
        QCOMPARE(stored(w)[0].title, std::string("Piano"));
        QVERIFY(!w.isWindowModified());
    }

    void aFullPage17RefusesOneMore() {
        MainWindow& w = *h.window;
        QVERIFY(w.document().setAttachments(
            std::vector<Attachment>(tessel::kMaxAttachments, Attachment{AttachmentKind::Other, "Note", {}, "Text"})));
        showAttachments();
        QCOMPARE(pane->list()->count(), tessel::kMaxAttachments);
        click(pane->findChild<QPushButton*>(QStringLiteral("btnAttachmentAdd")));
        QVERIFY(pane->problem()->isVisible());
        QVERIFY(pane->problem()->text().contains(QStringLiteral("at most 60 attachments")));
        QCOMPARE(pane->list()->count(), tessel::kMaxAttachments);
        QCOMPARE(stored(w).size(), size_t(tessel::kMaxAttachments));
    }

    void aReviewFixAddsASkeletonThePageShows() {
        MainWindow& w = *h.window;
        QVERIFY(w.document().change(QStringLiteral("Line 19"), [](tessel::TAnswer& s) {
            s.SetText(1, 0, tessel::lines::Page1::Line19Yes.line, "X");
            return true;
        }));
        tessel::app::ReviewPane* review = tessel::app::FindReviewPane(w);
        QVERIFY(review);
        const auto& findings = review->findings();
        const auto dsue = std::find_if(findings.begin(), findings.end(),
                                       [](const tessel::Finding& f) { return f.id == "disclosure-dsue"; });
        QVERIFY(dsue != findings.end());
        h.fakes.messages->answers = {tessel::platform::MessageBoxes::Answer::Ok};
        QVERIFY(review->applyFix(*dsue));
        QVERIFY(h.fakes.messages->questions.last().contains(QStringLiteral("DSUE amount applied")));
        QVERIFY(w.isWindowModified());
        showAttachments();
        QCOMPARE(pane->list()->count(), 1);
        QVERIFY(pane->text()->toPlainText().contains(QStringLiteral("[date filed]")));
    }

    // Attachments another program wrote: a text with CR LF line ends, items
    // that name no gift, a kind word in capitals and one the program does not
    // know. Typing into one field changes that field only; choosing a kind
    // replaces the unknown word.
    void editingOneFieldLeavesTheRestAsTheFileHoldsThem() {
        MainWindow& w = *h.window;
        QVERIFY(w.document().change(QStringLiteral("Attachments"), [](tessel::TAnswer& s) {
            tessel::WriteAttachments(s, {{AttachmentKind::Other, "Appraisal", {}, "line one\r\nline two \r", "appraisal-2"},
                                         {AttachmentKind::Other, "Terms", {}, "Terms"}});
            s.SetText(tessel::kAttachmentPage, 0, tessel::AttachmentLine(0) + 2, "1:7, 1:8a, 4:1");
            s.SetText(tessel::kAttachmentPage, 0, tessel::AttachmentLine(1), "Trust");
            return true;
        }));
        showAttachments();
        QCOMPARE(stored(w)[1].kind, AttachmentKind::Trust);
        pane->select(0);
        QCOMPARE(pane->items()->text(), QStringLiteral("1:7, 1:8a, 4:1"));
        retype(pane->title(), QStringLiteral("Appraisal of the farm"));
        const Attachment edited = stored(w)[0];
        QCOMPARE(edited.title, std::string("Appraisal of the farm"));
        QCOMPARE(edited.text, std::string("line one\r\nline two \r"));
        QCOMPARE(edited.kindWord, std::string("appraisal-2"));
        QCOMPARE(tessel::AttachmentItemsText(edited.items), std::string("1:7, 1:8a, 4:1"));
        QVERIFY(pane->problem()->isVisible());
        QCOMPARE(stored(w)[1].kind, AttachmentKind::Trust);
        QCOMPARE(w.document().store().Text(tessel::kAttachmentPage, 0, tessel::AttachmentLine(0)),
                 std::string("appraisal-2"));

        pane->kind()->setFocus();
        pane->kind()->setCurrentIndex(pane->kind()->findText(QStringLiteral("Valuation or appraisal")));
        QCOMPARE(stored(w)[0].kind, AttachmentKind::Valuation);
        QCOMPARE(stored(w)[0].kindWord, std::string());
        QCOMPARE(stored(w)[0].text, std::string("line one\r\nline two \r"));
    }
};

QTEST_MAIN(AttachmentsPaneTest)
#include "AttachmentsPaneTest.moc"
