// Undo and Redo over the sample return: after each kind of edit, Undo gives
// back the whole return exactly as it was (every line of every page copy, its
// override mark, and what the calculation keeps beside the lines) and Redo
// gives exactly what the edit left. The images compared are made here, from
// the store as anyone reads it, not by the program.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "answers/Lines.h"
#include "answers/PageCatalogue.h"
#include "app/Assembly.h"
#include "app/Main.h"
#include "app/ReviewPane.h"
#include "calc/Donees.h"

using tessel::app::MainWindow;
using tessel::test::WindowHarness;

namespace {

// The whole return as the store shows it.
struct Image {
    std::vector<std::string> texts;  // page by page, copy by copy, line by line
    std::vector<bool> overrides;
    tessel::CalcWorkTotals totals;
    bool errFlag = false;
    std::vector<bool> continued;
    std::vector<tessel::ComputedUnderOverride> underOverrides;
};

Image imageOf(const tessel::TAnswer& s) {
    Image image;
    for (int p = 0; p < tessel::kPageCount; ++p)
        for (int c = 0; c <= tessel::PageLastCopy[p]; ++c)
            for (int l = 0; l <= tessel::PageLastLine[p]; ++l) {
                image.texts.emplace_back(s.Text(p, c, l));
                image.overrides.push_back(s.OvRide(p, c, l));
            }
    image.totals = s.WorkTotals;
    image.errFlag = s.ErrFlag;
    image.continued = {s.SchedA1Cont, s.SchedA1SCont, s.SchedA2Cont, s.SchedA2SCont, s.SchedA3Cont, s.SchedA3SCont};
    image.underOverrides = s.UnderOverrides;
    return image;
}

// How `now` differs from `want`, in words; empty when it does not.
QString differences(const Image& want, const Image& now) {
    QStringList out;
    size_t at = 0;
    for (int p = 0; p < tessel::kPageCount; ++p)
        for (int c = 0; c <= tessel::PageLastCopy[p]; ++c)
            for (int l = 0; l <= tessel::PageLastLine[p]; ++l, ++at) {
                if (want.texts[at] != now.texts[at])
                    out << QStringLiteral("page %1 copy %2 line %3 reads \"%4\", not \"%5\"")
                               .arg(p).arg(c).arg(l)
                               .arg(QString::fromStdString(now.texts[at].substr(0, 60)),
                                    QString::fromStdString(want.texts[at].substr(0, 60)));
                if (want.overrides[at] != now.overrides[at])
                    out << QStringLiteral("page %1 copy %2 line %3 override %4").arg(p).arg(c).arg(l).arg(now.overrides[at]);
            }
    if (!(want.totals == now.totals)) out << QStringLiteral("the work totals differ");
    if (want.errFlag != now.errFlag) out << QStringLiteral("the error mark differs");
    if (want.continued != now.continued) out << QStringLiteral("the continued marks differ");
    if (want.underOverrides != now.underOverrides) out << QStringLiteral("what the overridden lines compute differs");
    if (out.size() > 12) out = out.mid(0, 12) << QStringLiteral("...");
    return out.join('\n');
}

QString realPages() {
    return QStringLiteral(TESSEL_BUILD_PSF);
}

// The line field of the page on screen that shows `line`.
QLineEdit* fieldOf(MainWindow& w, int line) {
    for (const auto& c : w.pageView().page().controls)
        if (auto* e = qobject_cast<QLineEdit*>(c.widget); e && tessel::FieldLine(c.tag) == line) return e;
    return nullptr;
}

// The window over the real pages and a copy of the sample, with the Review
// pane (the document's reviewer, and Fix All).
struct SampleWindow {
    WindowHarness h;
    tessel::app::ReviewPane* pane = nullptr;

    SampleWindow() {
        h.window = std::make_unique<MainWindow>(h.fakes.services());
        tessel::app::InstallFileCommands(*h.window, {h.dialogs, h.shell});
        pane = tessel::app::InstallReviewPane(*h.window);
        h.window->FormCreate({h.sampleCopy()});
        tessel::test::UsePageLayouts(*h.window, realPages());
        h.show();
    }
    MainWindow& w() { return *h.window; }
    tessel::app::ReturnDocument& document() { return h.window->document(); }

    // Types `text` into the field of `line` on `page` and leaves it with Tab.
    void type(int page, int line, const QString& text) {
        w().ShowPageTag(page * 100);
        QLineEdit* field = fieldOf(w(), line);
        QVERIFY2(field, qPrintable(QStringLiteral("no field for line %1 on page %2").arg(line).arg(page)));
        h.typeAndTab(field, text);
    }
    // Gives the field of `line` on `page` the focus and runs the command.
    void command(int page, int line, const char* action) {
        w().ShowPageTag(page * 100);
        QLineEdit* field = fieldOf(w(), line);
        QVERIFY(field);
        h.focus(field);
        QAction* a = w().action(action);
        QVERIFY(a && a->isVisible());
        a->trigger();
    }
};

using Step = std::function<void(SampleWindow&)>;

// Schedule A, Part 1 of the donor: page 2 and its first continuation page.
constexpr tessel::lines::GiftList kPart1 = tessel::lines::Page2Gifts(1, false);
constexpr tessel::lines::GiftList kPart1More = tessel::lines::ContinuationGifts(1, false);
constexpr int kLine2 = tessel::lines::Page3::Part4Line2.line;
constexpr int kBasicExclusion = tessel::lines::Page4::ScheduleCLine1.line;

// Overrides Part 4, line 2 of the sample (computed from its donee worksheet).
void overrideLine2(SampleWindow& s) {
    s.command(3, kLine2, "mnuOverride");
}

// The first fact of the sample's first person, which the sample confirms.
tessel::DoneeConfirmation firstFact(SampleWindow& s) {
    const tessel::DoneeWorksheet ws = tessel::MakeDoneeWorksheet(s.document().store());
    if (ws.persons.empty() || ws.persons.front().facts.empty()) return {};
    const tessel::DoneePerson& person = ws.persons.front();
    return tessel::ConfirmationOf(tessel::PersonSubject(person), person.facts.front());
}

// Each edit, and what comes before it (not undone).
const std::map<QString, std::pair<Step, Step>>& edits() {
    static const std::map<QString, std::pair<Step, Step>> all = {
        {"an entry on page 2 that changes the totals",
         {{}, [](SampleWindow& s) { s.type(2, kPart1.F(0), QStringLiteral("45,000")); }}},
        {"an entry on a continuation page",
         {{}, [](SampleWindow& s) { s.type(kPart1More.page, kPart1More.F(0), QStringLiteral("41,000")); }}},
        {"an override of a computed line",
         {{}, [](SampleWindow& s) { s.command(4, kBasicExclusion, "mnuOverride"); }}},
        {"an entry over an override",
         {overrideLine2, [](SampleWindow& s) { s.type(3, kLine2, QStringLiteral("50,000")); }}},
        {"an override cancelled",
         {[](SampleWindow& s) {
              overrideLine2(s);
              s.type(3, kLine2, QStringLiteral("50,000"));
          },
          [](SampleWindow& s) { s.command(3, kLine2, "mnuCancelOverride"); }}},
        {"a gift row cleared",
         {{}, [](SampleWindow& s) {
              QVERIFY(s.document().change(QStringLiteral("Clear row"), [](tessel::TAnswer& store) {
                  for (int line = kPart1.a(1); line < kPart1.a(2); ++line) store.SetText(2, 0, line, {});
                  return true;
              }));
          }}},
        // The sample uses the donee worksheet, every fact confirmed.
        {"the donee worksheet stopped",
         {{}, [](SampleWindow& s) {
              QVERIFY(s.document().change(QStringLiteral("Stop the donee worksheet"), [](tessel::TAnswer& store) {
                  tessel::ClearDoneeWorksheet(store);
                  return true;
              }));
          }}},
        {"a donee fact confirmed",
         {[](SampleWindow& s) {
              const tessel::DoneeConfirmation c = firstFact(s);
              QVERIFY(!c.subject.empty());
              QVERIFY(s.document().change(QStringLiteral("Unconfirm"), [&](tessel::TAnswer& store) {
                  return tessel::UnconfirmDoneeFact(store, c.subject, c.kind);
              }));
          },
          [](SampleWindow& s) {
              const tessel::DoneeConfirmation c = firstFact(s);
              QVERIFY(!c.subject.empty());
              QVERIFY(s.document().change(QStringLiteral("Confirm"),
                                          [&](tessel::TAnswer& store) { return tessel::ConfirmDoneeFact(store, c); }));
          }}},
        {"attachments changed",
         {{}, [](SampleWindow& s) {
              std::vector<tessel::Attachment> kept = s.document().attachments();
              QVERIFY(!kept.empty());
              kept.front().title += " (revised)";
              kept.push_back({tessel::AttachmentKind::Other, "Letter", {{1, false, "1"}}, "first line\nsecond line"});
              QVERIFY(s.document().setAttachments(kept));
          }}},
        {"attachments removed",
         {{}, [](SampleWindow& s) { QVERIFY(s.document().setAttachments({})); }}},
        {"a page copy written whole",
         {{}, [](SampleWindow& s) {
              QVERIFY(s.document().change(QStringLiteral("Whole copy"), [](tessel::TAnswer& store) {
                  tessel::AnswerList copy = store.List(2, 0);
                  copy.SetText(kPart1.F(0), "33,000");
                  copy.SetOvRide(kPart1.F(1), true);
                  store.List(2, 0) = copy;
                  return true;
              }));
          }}},
        // Line 10 and line 2 overridden with one per text: the review offers
        // the donee worksheet's figures as fixes.
        {"Fix All",
         {[](SampleWindow& s) {
              QVERIFY(s.document().change(QStringLiteral("Count by hand"), [](tessel::TAnswer& store) {
                  store.SetText(1, 0, tessel::lines::Page1::TotalDonees.line, "22");
                  store.SetOvRide(1, 0, tessel::lines::Page1::TotalDonees.line, true);
                  store.SetText(3, 0, kLine2, "300,000");
                  store.SetOvRide(3, 0, kLine2, true);
                  return true;
              }));
          },
          [](SampleWindow& s) {
              s.h.fakes.messages->answers.push_back(tessel::platform::MessageBoxes::Answer::Ok);
              QVERIFY(s.pane->applyAllFixes());
          }}},
    };
    return all;
}

}  // namespace

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!QDir(realPages()).exists()) QSKIP("the page data has not been generated into the build tree");
    }

    void undoAndRedoGiveTheWholeReturnBack_data() {
        QTest::addColumn<QString>("edit");
        for (const auto& [name, steps] : edits()) QTest::newRow(qPrintable(name)) << name;
    }

    void undoAndRedoGiveTheWholeReturnBack() {
        QFETCH(QString, edit);
        const auto& [setup, change] = edits().at(edit);
        SampleWindow s;
        QCOMPARE(s.document().page(), 1);
        if (setup) setup(s);
        if (QTest::currentTestFailed()) return;
        QUndoStack* stack = s.document().undoStack();
        const int steps = stack->count();
        const Image before = imageOf(s.document().store());

        change(s);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(stack->count(), steps + 1);
        const Image after = imageOf(s.document().store());
        QVERIFY2(!differences(before, after).isEmpty(), "the edit changed nothing");

        // Back and forth twice: each time exactly the same two returns. The
        // commands leave the field with the focus first (after an entry, the
        // one Tab went to): leaving it changes nothing, and Redo stays.
        for (int round = 0; round < 2; ++round) {
            s.w().action("mnuUndo")->trigger();
            QApplication::processEvents();
            const QString undone = differences(before, imageOf(s.document().store()));
            QVERIFY2(undone.isEmpty(), qPrintable(undone));
            s.w().action("mnuRedo")->trigger();
            QApplication::processEvents();
            const QString redone = differences(after, imageOf(s.document().store()));
            QVERIFY2(redone.isEmpty(), qPrintable(redone));
        }
        QVERIFY(s.h.reports.empty());
    }

    // Edits with one merge key are one step: Undo goes back to before the
    // first of them.
    void mergedEditsAreUndoneAsOne() {
        SampleWindow s;
        QUndoStack* stack = s.document().undoStack();
        const int steps = stack->count();
        const Image before = imageOf(s.document().store());
        std::vector<tessel::Attachment> all = s.document().attachments();
        QVERIFY(!all.empty());
        for (const char* typed : {" (", " (r", " (re", " (rev"}) {
            all.front().title += typed;
            QVERIFY(s.document().setAttachments(all, QStringLiteral("title")));
        }
        QCOMPARE(stack->count(), steps + 1);
        const Image after = imageOf(s.document().store());
        s.w().action("mnuUndo")->trigger();
        QVERIFY2(differences(before, imageOf(s.document().store())).isEmpty(),
                 qPrintable(differences(before, imageOf(s.document().store()))));
        s.w().action("mnuRedo")->trigger();
        QVERIFY2(differences(after, imageOf(s.document().store())).isEmpty(),
                 qPrintable(differences(after, imageOf(s.document().store()))));
    }

    // An edit that fails part-way (here by throwing) leaves the return as
    // it was and no step behind.
    void aFailedEditLeavesTheReturnAsItWas() {
        SampleWindow s;
        QUndoStack* stack = s.document().undoStack();
        const int steps = stack->count();
        const Image before = imageOf(s.document().store());
        bool thrown = false;
        try {
            s.document().change(QStringLiteral("Half an edit"), [](tessel::TAnswer& store) -> bool {
                store.SetText(2, 0, kPart1.F(0), "99,000");
                store.SetOvRide(1, 0, 10, true);
                store.List(2, 0).SetText(kPart1.F(1), "1");
                throw std::runtime_error("failed part-way");
            });
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(stack->count(), steps);
        QVERIFY(!s.document().store().Journaling());
        const QString left = differences(before, imageOf(s.document().store()));
        QVERIFY2(left.isEmpty(), qPrintable(left));
    }
};

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
