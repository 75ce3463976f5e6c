// The main window's work on a field exit and on a page change, measured on
// the page with the most bound fields, offscreen, with the sample return.
#include <benchmark/benchmark.h>

#include <QAbstractAnimation>
#include <QAction>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QPointer>
#include <QPropertyAnimation>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "answers/PageCatalogue.h"
#include "calc/Donees.h"
#include "app/AboutBx.h"
#include "app/DoneeWorksheetPane.h"
#include "app/Main.h"
#include "app/PageView.h"
#include "app/ReviewPane.h"
#include "files/ClientFile.h"
#include "files/Layout.h"
#include "files/PageFacts.h"
#include "print/PrtSend.h"
#include "platform/Fakes.h"

namespace {

int boundControls(const tessel::LayoutObject& o) {
    int n = 0;
    const bool bound = o.className == "TEdit" || o.className == "TMemo" || o.className == "TCheckBox" ||
                       (o.className == "TLabel" && o.tag() > 0);
    if (bound) ++n;
    for (const auto& c : o.children) n += boundControls(c);
    return n;
}

struct Setup {
    QString psf;
    int page = 1;
    int fields = 0;
};

// The page layouts of the build tree (the fixtures when they are missing),
// and their page with the most bound controls.
const Setup& setup() {
    static const Setup s = [] {
        Setup r;
        r.psf = QDir(QStringLiteral(TESSEL_BUILD_PSF)).exists() ? QStringLiteral(TESSEL_BUILD_PSF)
                                                                : QStringLiteral(TESSEL_FIXTURE_LAYOUTS);
        for (int page : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19}) {
            const auto path =
                std::filesystem::path((r.psf + QStringLiteral("/page%1.psf").arg(page)).toStdString());
            int n = 0;
            for (const auto& root : tessel::ReadLayoutFile(path)) n += boundControls(root);
            if (n > r.fields) {
                r.fields = n;
                r.page = page;
            }
        }
        return r;
    }();
    return s;
}

struct Window {
    QTemporaryDir dir;
    tessel::platform::FakeServices fakes{dir.path()};
    tessel::app::MainWindow window{fakes.services()};

    // With `donees`, the sample uses the donee worksheet (as it keeps it:
    // started, its facts confirmed) and the window has its page; without,
    // the worksheet is stopped; `page` is the page
    // shown (the one with the most fields when 0).
    explicit Window(bool reviewPane = false, bool donees = false, int page = 0,
                    const std::function<void(tessel::TAnswer&)>& more = {}) {
        if (reviewPane)
            tessel::app::InstallReviewPane(window);
        else  // the document reviews every settle: without the pane, the edit alone is measured
            window.document().setReviewer([](const tessel::TAnswer&) { return std::vector<tessel::Finding>{}; });
        if (donees) tessel::app::InstallDoneeWorksheetPane(window);
        window.FormCreate({});
        if (QFile::exists(QStringLiteral(TESSEL_SAMPLE_RETURN))) {
            auto sample = std::make_unique<tessel::TAnswer>();
            tessel::ReadClientFileAt(TESSEL_SAMPLE_RETURN, *sample, "sample.rf9");
            if (more) more(*sample);
            // The overrides the review's per-person fixes make, as most real
            // returns carry them: the number of donees (page 1, line 10) and
            // the annual exclusions (Schedule A, Part 4, line 2).
            sample->SetText(1, 0, 10, "9");
            sample->SetOvRide(1, 0, 10, true);
            sample->SetText(3, 0, 79, "135,000");
            sample->SetOvRide(3, 0, 79, true);
            if (donees) {
                // The worksheet computes those lines itself.
                sample->SetOvRide(1, 0, 10, false);
                sample->SetOvRide(3, 0, 79, false);
                tessel::StartDoneeWorksheet(*sample);
            } else {
                tessel::ClearDoneeWorksheet(*sample);
            }
            window.document().replaceReturn(std::move(sample), {});
        }
        tessel::app::MainWindow::ProgramFolders folders = window.folders();
        folders.psf = setup().psf;
        window.setFolders(folders);
        window.show();
        window.ShowPageTag((page > 0 ? page : setup().page) * 100);
        QApplication::processEvents();
    }
    ~Window() { window.document().replaceReturn(nullptr, {}); }

    // The first edit field that takes input.
    QLineEdit* inputField() const {
        for (const auto& c : window.pageView().page().controls)
            if (c.cls == tessel::platform::ControlClass::Edit && c.tag / 1000 >= 1 && c.tag / 1000 <= 5) {
                auto* e = static_cast<QLineEdit*>(c.widget);
                if (!e->isReadOnly() && e->focusPolicy() != Qt::NoFocus) return e;
            }
        return nullptr;
    }

    // Types a new amount into the field with the focus and leaves it: one
    // edit of the return, settled, reviewed and shown.
    void enterAndLeave(QLineEdit* field, bool odd) {
        field->setText(odd ? QStringLiteral("1,000") : QStringLiteral("2,000"));
        field->setModified(true);
        window.leaveField();
    }

    // An amount typed into the first input field and left, once an iteration;
    // false (the benchmark skipped) when the page has no input field.
    bool exitFieldEachIteration(benchmark::State& state) {
        QLineEdit* field = inputField();
        if (!field) {
            state.SkipWithError("no input field on the page");
            return false;
        }
        field->setFocus();
        bool odd = false;
        for (auto _ : state) {
            enterAndLeave(field, odd);
            odd = !odd;
        }
        return true;
    }
};

// Leaving a field whose entry changed: reformat it, make it a change of the
// return, settle, refill the page (and, with the argument 1, review the
// return for the Review pane), in the sample return with the fixes'
// overrides.
void BM_FieldExit(benchmark::State& state) {
    Window w(state.range(0) != 0);
    if (!w.exitFieldEachIteration(state)) return;
    state.SetLabel("page " + std::to_string(setup().page) + ", " + std::to_string(setup().fields) +
                   " fields");
}
BENCHMARK(BM_FieldExit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same with 30 MB of attachments (60 of them, 7,500 text lines of 4 KB
// together), each naming every gift of the sample: the attachments are read
// once for the review, however many gifts they name.
void BM_FieldExitWithLargeAttachments(benchmark::State& state) {
    Window w(true, false, 0, [](tessel::TAnswer& s) {
        std::vector<tessel::AttachmentItem> items;
        for (const tessel::Attachment& a : tessel::ReadAttachments(s))
            for (const tessel::AttachmentItem& i : a.items) items.push_back(i);
        for (const char* n : {"1", "2", "3", "4"}) items.push_back({1, false, n});
        const std::string line(4096, 'x');
        std::string text;
        for (int l = 0; l < 125; ++l) text += (l ? "\n" : "") + line;
        std::vector<tessel::Attachment> all(tessel::kMaxAttachments,
                                            tessel::Attachment{tessel::AttachmentKind::Valuation, "Appraisal", items, text});
        tessel::WriteAttachments(s, all);
    });
    w.exitFieldEachIteration(state);
}
BENCHMARK(BM_FieldExitWithLargeAttachments)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Leaving a field whose amount changed: the return settles, so totals that a
// pass computes before the rows they sum take a second (or third) pass.
void BM_FieldExitSettlesAnEdit(benchmark::State& state) {
    Window w;
    if (!w.exitFieldEachIteration(state)) return;
    state.SetLabel("page " + std::to_string(setup().page));
}
BENCHMARK(BM_FieldExitSettlesAnEdit)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Leaving a field of page 8 (Schedule A, Part 1 continued) in the sample,
// settled and reviewed: with the argument 1 the return uses the donee
// worksheet, which the settle and the review then work out on every edit.
void BM_FieldExitPage8(benchmark::State& state) {
    Window w(true, state.range(0) != 0, 8);
    QLineEdit* field = w.inputField();
    if (!field) {
        state.SkipWithError("no input field on page 8");
        return;
    }
    field->setFocus();
    bool odd = false;
    for (auto _ : state) {
        w.enterAndLeave(field, odd);
        odd = !odd;
    }
    state.SetLabel(state.range(0) != 0 ? "donee worksheet" : "without the worksheet");
}
BENCHMARK(BM_FieldExitPage8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A confirmation on the Donee Worksheet page (a yes or no fact, alternately
// one and the other): one step of the history, settled, reviewed, and the
// page read again from the return.
void BM_DoneeWorksheetConfirm(benchmark::State& state) {
    Window w(true, true, tessel::kDoneeWorksheetPage);
    tessel::app::DoneeWorksheetPane* pane = tessel::app::FindDoneeWorksheetPane(w.window);
    if (!pane || pane->persons()->rowCount() == 0) {
        state.SkipWithError("the worksheet has no persons");
        return;
    }
    pane->persons()->setCurrentCell(0, 0);
    // The person's fact that is a yes or no choice.
    int row = -1;
    for (int r = 0; r < pane->facts()->rowCount() && row < 0; ++r)
        if (pane->facts()->item(r, 0)->text() == QStringLiteral("skip person")) row = r;
    if (row < 0) {
        state.SkipWithError("no skip person fact on the first row");
        return;
    }
    // The sample confirms "no": "yes" first, so that every press changes it.
    bool odd = true;
    for (auto _ : state) {
        pane->facts()->setCurrentCell(row, 0);
        pane->valueChoice()->setCurrentIndex(pane->valueChoice()->findText(odd ? QStringLiteral("yes") : QStringLiteral("no")));
        if (!pane->confirmSelected()) {
            state.SkipWithError("the confirmation changed nothing");
            return;
        }
        odd = !odd;
    }
    state.SetLabel(std::to_string(pane->worksheet().persons.size()) + " persons");
}
BENCHMARK(BM_DoneeWorksheetConfirm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Undo and Redo of an edit: the lines the command recorded put back and the
// page refilled, without a settle.
void BM_UndoAndRedo(benchmark::State& state) {
    Window w;
    QLineEdit* field = w.inputField();
    if (!field) {
        state.SkipWithError("no input field on the page");
        return;
    }
    field->setFocus();
    w.enterAndLeave(field, true);
    QUndoStack* undo = w.window.document().undoStack();
    for (auto _ : state) {
        undo->undo();
        undo->redo();
    }
}
BENCHMARK(BM_UndoAndRedo)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One calculation pass over the sample return, for comparison.
void BM_CalculationPass(benchmark::State& state) {
    tessel::TAnswer store;
    if (QFile::exists(QStringLiteral(TESSEL_SAMPLE_RETURN)))
        tessel::ReadClientFileAt(TESSEL_SAMPLE_RETURN, store, "sample.rf9");
    for (auto _ : state) store.Calculate();
}
BENCHMARK(BM_CalculationPass)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Loading the page from its layout file: read, build, decorate, fill.
void BM_LoadPage(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.window.ShowPageTag(setup().page * 100);
        // Deleted widgets go away with the events the loop would process.
        QApplication::processEvents();
    }
    state.SetLabel("page " + std::to_string(setup().page));
}
BENCHMARK(BM_LoadPage)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The layout file alone: reading and parsing.
void BM_ReadLayout(benchmark::State& state) {
    const auto path =
        std::filesystem::path((setup().psf + QStringLiteral("/page%1.psf").arg(setup().page)).toStdString());
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ReadLayoutFile(path));
}
BENCHMARK(BM_ReadLayout)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// ----- What the animations and the window's own tables cost --------------------
// A user notices a frame that takes more than about 16 ms (the animation
// stutters) and an action that takes more than about 100 ms.

// What an animation's step asked for, painted: the event loop takes the
// update (a widget moved asks for it in a second round) and paints.
void paintPending() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// One frame of the page area on the page with the most fields, at the
// magnification of the second argument (100 or 200 %, the largest the
// program offers), painted as the event loop paints it, the page drawn anew:
//   0: directly, as the page is painted once its fade-in has ended;
//   1: through the fade-in's opacity effect at half opacity, the page
//      rendered into the effect's picture again (a frame in which something
//      on the page changed: the cursor of the first field blinks);
//   2: the same frame with the effect's picture of the page still good (a
//      frame in which only the opacity changed);
//   3: through the effect at full opacity, as if it stayed on after the fade.
void BM_PageFrame(benchmark::State& state) {
    Window w;
    w.window.setMagnification(static_cast<double>(state.range(1)) / 100);
    tessel::app::PageView& view = w.window.pageView();
    if (auto* fade = w.window.findChild<QAbstractAnimation*>(QStringLiteral("FloatAnimation1"))) fade->stop();
    QWidget* panel = view.panel();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(panel->graphicsEffect());
    if (!effect) {
        state.SkipWithError("the page has no fade-in effect");
        return;
    }
    const int variant = static_cast<int>(state.range(0));
    if (variant == 0) panel->setGraphicsEffect(nullptr);
    if (variant == 1 || variant == 2) effect->setOpacity(0.5);
    if (variant == 3) effect->setOpacity(1.0);
    paintPending();
    bool odd = false;
    for (auto _ : state) {
        if (variant == 2) {
            effect->setOpacity(odd ? 0.5 : 0.55);
            odd = !odd;
        } else {
            panel->update();
        }
        paintPending();
    }
    const char* labels[] = {"page painted directly", "fade frame, page drawn again", "fade frame, opacity only",
                            "effect left on at full opacity"};
    state.SetLabel(labels[variant]);
}
BENCHMARK(BM_PageFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {100, 200}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// A step of the scroll bar on that page (40 pixels down or up) at the
// magnification of the second argument, painted: 0 with the page painted
// directly, 1 with the fade-in's effect left on at full opacity.
void BM_ScrollStep(benchmark::State& state) {
    Window w;
    w.window.setMagnification(static_cast<double>(state.range(1)) / 100);
    tessel::app::PageView& view = w.window.pageView();
    if (auto* fade = w.window.findChild<QAbstractAnimation*>(QStringLiteral("FloatAnimation1"))) fade->stop();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.panel()->graphicsEffect());
    if (!effect) {
        state.SkipWithError("the page has no fade-in effect");
        return;
    }
    if (state.range(0) == 0)
        view.panel()->setGraphicsEffect(nullptr);
    else
        effect->setOpacity(1.0);
    paintPending();
    bool odd = false;
    for (auto _ : state) {
        view.verticalScrollBar()->setValue(odd ? 0 : 40);
        odd = !odd;
        paintPending();
    }
    state.SetLabel(state.range(0) == 0 ? "page painted directly" : "effect left on");
}
BENCHMARK(BM_ScrollStep)->ArgsProduct({{0, 1}, {100, 200}})->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The first input field painted again, as the blink of its text cursor has it
// (the cursor stands in the field): 0 with the
// page painted directly, 1 with the fade-in's effect left on the page at full
// opacity.
void BM_CursorBlink(benchmark::State& state) {
    Window w;
    if (auto* fade = w.window.findChild<QAbstractAnimation*>(QStringLiteral("FloatAnimation1"))) fade->stop();
    QWidget* panel = w.window.pageView().panel();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(panel->graphicsEffect());
    QLineEdit* field = w.inputField();
    if (!effect || !field) {
        state.SkipWithError("no fade-in effect or no input field");
        return;
    }
    if (state.range(0) == 0)
        panel->setGraphicsEffect(nullptr);
    else
        effect->setOpacity(1.0);
    paintPending();
    for (auto _ : state) {
        field->update();
        paintPending();
    }
    state.SetLabel(state.range(0) == 0 ? "page painted directly" : "effect left on");
}
BENCHMARK(BM_CursorBlink)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// One frame of the override button's pulse (its picture's opacity) and of
// its slide in from the right edge of the toolbar.
void BM_OverrideButtonFrame(benchmark::State& state) {
    Window w;
    auto* button = w.window.findChild<QToolButton*>(QStringLiteral("cbtnOverride"));
    auto* effect = button ? qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect()) : nullptr;
    if (!effect) {
        state.SkipWithError("the override button has no pulse");
        return;
    }
    button->show();
    const QPoint at = button->pos();
    bool odd = false;
    for (auto _ : state) {
        if (state.range(0) == 0)
            effect->setOpacity(odd ? 0.4 : 0.6);
        else
            button->move(at + QPoint(odd ? 8 : 0, 0));
        odd = !odd;
        paintPending();
    }
    state.SetLabel(state.range(0) == 0 ? "pulse" : "slide");
}
BENCHMARK(BM_OverrideButtonFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One frame of the About box's picture fading in.
void BM_AboutPictureFrame(benchmark::State& state) {
    tessel::app::TfrmAboutDlg about;
    about.show();
    about.FloatAnimation1->stop();
    paintPending();
    bool odd = false;
    for (auto _ : state) {
        about.imageOpacity()->setOpacity(odd ? 0.4 : 0.6);
        odd = !odd;
        paintPending();
    }
}
BENCHMARK(BM_AboutPictureFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The window's own actions and buttons that a field entry looks up by name
// (the override commands on offer, the menus and the navigation buttons), on
// the page with the most fields: 0 in a table of them by name, as the window
// keeps one, 1 by a search of the window's objects, page controls included.
void BM_FieldEntryLookups(benchmark::State& state) {
    Window w;
    QHash<QString, QPointer<QObject>> named;
    for (QAction* a : w.window.findChildren<QAction*>())
        if (!a->objectName().isEmpty()) named.insert(a->objectName(), a);
    for (QAbstractButton* b : w.window.findChildren<QAbstractButton*>())
        if (!b->objectName().isEmpty()) named.insert(b->objectName(), b);
    const char* actions[] = {"mnuOverride", "mnuCancelOverride", "popOverride", "popCancelOverride", "MenuItem6",
                             "mnuFindWord"};
    const char* buttons[] = {"cbtnSmlOverride", "cbtnSmlCancelOverride", "cbtnRefresh", "cbtnSmlRefresh",
                             "cbtnPrior", "cbtnSmlPrior", "cbtnNext", "cbtnSmlNext"};
    const bool table = state.range(0) == 0;
    for (auto _ : state) {
        for (const char* a : actions) {
            const QString name = QString::fromLatin1(a);
            benchmark::DoNotOptimize(table ? qobject_cast<QAction*>(named.value(name).data())
                                           : w.window.findChild<QAction*>(name));
        }
        for (const char* b : buttons) {
            const QString name = QString::fromLatin1(b);
            benchmark::DoNotOptimize(table ? qobject_cast<QAbstractButton*>(named.value(name).data())
                                           : w.window.findChild<QAbstractButton*>(name));
        }
    }
    state.SetLabel(table ? "a table by name" : "a search of the window");
}
BENCHMARK(BM_FieldEntryLookups)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// A key with Ctrl in a field: whether one of the window's own actions has it
// as its shortcut (the window's key preview), 0 through the table, 1 by a
// search of the window's actions.
void BM_ShortcutCheck(benchmark::State& state) {
    Window w;
    const QKeySequence pressed(Qt::CTRL | Qt::Key_K);
    const bool table = state.range(0) == 0;
    const QList<QObject*> named = [&] {
        QList<QObject*> all;
        for (QAction* a : w.window.findChildren<QAction*>())
            if (!a->objectName().isEmpty()) all << a;
        return all;
    }();
    for (auto _ : state) {
        bool found = false;
        if (table) {
            for (QObject* o : named)
                if (auto* a = qobject_cast<QAction*>(o); a && a->shortcut() == pressed) found = true;
        } else {
            for (QAction* a : w.window.findChildren<QAction*>())
                if (a->shortcut() == pressed) found = true;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(table ? "a table by name" : "a search of the window");
}
BENCHMARK(BM_ShortcutCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The page table (heights and first fields) read from its file, as the page
// view does once for its folder.
void BM_ReadPageFacts(benchmark::State& state) {
    const auto path = std::filesystem::path(setup().psf.toStdString()) / tessel::kPageFactsFileName;
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ReadPageFacts(path));
}
BENCHMARK(BM_ReadPageFacts)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The printed pages' fields read from the print templates, which the
// document reads once for the reviews of its returns (and the Returns view's).
void BM_ReadPrintedFields(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::path(TESSEL_BUILD_PSF).parent_path();
    const tessel::PrintFolders folders{data / "RTF", data / "DAT"};
    if (!std::filesystem::is_directory(folders.rtf)) {
        state.SkipWithError("the print templates have not been generated into the build tree");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(tessel::ReadPrintedFields(folders));
}
BENCHMARK(BM_ReadPrintedFields)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
