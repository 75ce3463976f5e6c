// The main window's work on a field exit and on a page change, measured on
// the page with the most bound fields, offscreen, with the sample return.
#include <benchmark/benchmark.h>

#include <QApplication>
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
#include "app/DoneeWorksheetPane.h"
#include "app/Main.h"
#include "app/ReviewPane.h"
#include "files/ClientFile.h"
#include "files/Layout.h"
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

}  // namespace
