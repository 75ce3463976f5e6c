#include "app/ReviewPane.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <optional>
#include <tuple>
#include <utility>

#include "answers/LineNames.h"
#include "answers/Lines.h"
#include "app/AttachmentsPane.h"
#include "app/DoneeWorksheetPane.h"
#include "app/LateReturnPane.h"
#include "app/Main.h"
#include "app/PageRules.h"
#include "platform/Services.h"
#include "print/FileNoCase.h"

namespace tessel::app {

namespace {

constexpr int kFindingRole = Qt::UserRole;

QIcon severityIcon(const QStyle* style, Severity severity) {
    switch (severity) {
        case Severity::Error:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case Severity::Warning:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        case Severity::Note:
            return style->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    return {};
}

// Enter in the list goes to the finding, as a double click does.
class EnterActivates : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        auto* list = qobject_cast<QListWidget*>(watched);
        if (!list || !list->currentItem()) return false;
        emit list->itemActivated(list->currentItem());
        return true;
    }
};

// The answer line a field of the page shows, or -1 for other controls.
int lineOf(const platform::PageControl& c) {
    switch (c.cls) {
        case platform::ControlClass::Edit:
            return FieldLine(c.tag);
        case platform::ControlClass::Memo:
            return c.tag;
        case platform::ControlClass::CheckBox:
            return CheckBoxLine(c.tag);
        default:
            return -1;
    }
}

}  // namespace

ReviewPane::ReviewPane(MainWindow& window) : QDockWidget(QStringLiteral("Review"), &window), window_(window) {
    setObjectName(QStringLiteral("dockReview"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("splitReview"));
    split->setChildrenCollapsible(false);
    // One line a finding, so that a long list can be read at a glance; the
    // whole text is in the tooltip and in the detail area under the list.
    list_ = new QListWidget(split);
    list_->setObjectName(QStringLiteral("lstReview"));
    list_->setWordWrap(false);
    list_->setTextElideMode(Qt::ElideRight);
    // Cut at the pane's edge with an ellipsis, not scrolled sideways.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->setAlternatingRowColors(true);
    list_->setAccessibleName(QStringLiteral("Review findings"));
    list_->installEventFilter(new EnterActivates(list_));
    // Double click and Enter both activate an item.
    connect(list_, &QListWidget::itemActivated, this, &ReviewPane::activated);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { showDetail(); });

    auto* area = new QScrollArea(split);
    area->setObjectName(QStringLiteral("scrReviewDetail"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setAccessibleName(QStringLiteral("Finding details"));
    detail_ = new QLabel(area);
    detail_->setObjectName(QStringLiteral("lblReviewDetail"));
    detail_->setWordWrap(true);
    detail_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    detail_->setMargin(6);
    detail_->setAccessibleName(QStringLiteral("Finding details"));
    area->setWidget(detail_);
    area->setMinimumHeight(5 * fontMetrics().lineSpacing());

    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QListWidget::customContextMenuRequested, this, &ReviewPane::showMenu);

    fix_ = new QPushButton(QStringLiteral("Fi&x"));
    fix_->setObjectName(QStringLiteral("btnReviewFix"));
    fix_->setToolTip(QStringLiteral("Apply the change the review offers for the selected finding"));
    fix_->setAccessibleName(QStringLiteral("Fix the selected finding"));
    fix_->setEnabled(false);
    connect(fix_, &QPushButton::clicked, this, [this] {
        if (const Finding* f = selected()) applyFix(*f);
    });

    fixAll_ = new QPushButton(QStringLiteral("Fix A&ll"));
    fixAll_->setObjectName(QStringLiteral("btnReviewFixAll"));
    fixAll_->setToolTip(QStringLiteral("Apply every change the review offers, as one step that Undo takes back"));
    fixAll_->setAccessibleName(QStringLiteral("Fix all findings"));
    fixAll_->setEnabled(false);
    connect(fixAll_, &QPushButton::clicked, this, [this] { applyAllFixes(); });

    // The list with the Fix buttons under it, and under both the whole text
    // of the selected finding.
    auto* body = new QWidget(split);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(fixAll_);
    buttons->addWidget(fix_);
    layout->addLayout(buttons);
    split->addWidget(body);
    split->addWidget(area);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    setWidget(split);
    // Docked below the page (a narrow screen), the text stands beside the list.
    connect(this, &QDockWidget::dockLocationChanged, split, [split](Qt::DockWidgetArea where) {
        split->setOrientation(where == Qt::TopDockWidgetArea || where == Qt::BottomDockWidgetArea ? Qt::Horizontal
                                                                                              : Qt::Vertical);
        // Three parts list, one part text, whichever way they stand.
        split->setSizes({3000, 1000});
    });
}

// Wide enough to read a finding without moving the divider; after that, as
// wide as the user left it.
void ReviewPane::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    if (!besideThePage()) return;
    const int kept = window_.userSettings().reviewPaneWidth();
    const int wanted = kept > 0 ? kept : std::max(360, fontMetrics().averageCharWidth() * 60);
    if (width() != wanted) window_.resizeDocks({this}, {wanted}, Qt::Horizontal);
}

void ReviewPane::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    if (isVisible() && besideThePage()) window_.userSettings().setReviewPaneWidth(width());
}

bool ReviewPane::besideThePage() {
    const Qt::DockWidgetArea area = window_.dockWidgetArea(this);
    return !isFloating() && (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea);
}

void ReviewPane::showDetail() {
    const Finding* f = selected();
    fix_->setEnabled(f && f->fix);
    const QListWidgetItem* item = list_->currentItem();
    const int i = item ? item->data(kFindingRole).toInt() : -1;
    if (i < 0 || static_cast<size_t>(i) >= findings_.size()) {
        detail_->setText(findings_.empty() ? QStringLiteral("Nothing to review.")
                                           : QStringLiteral("Select a finding to read all of it here."));
        return;
    }
    detail_->setText(item->toolTip());
}

const Finding* ReviewPane::selected() const {
    const QListWidgetItem* item = list_->currentItem();
    if (!item) return nullptr;
    const int i = item->data(kFindingRole).toInt();
    if (i < 0 || static_cast<size_t>(i) >= findings_.size()) return nullptr;
    return &findings_[static_cast<size_t>(i)];
}

void ReviewPane::showMenu(const QPoint& at) {
    QListWidgetItem* item = list_->itemAt(at);
    if (!item) return;
    list_->setCurrentItem(item);
    const Finding* f = selected();
    if (!f) return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Go to"), this, [this, item] { activated(item); });
    QAction* fix = menu.addAction(QStringLiteral("&Fix"), this, [this] {
        if (const Finding* current = selected()) applyFix(*current);
    });
    fix->setObjectName(QStringLiteral("popReviewFix"));
    fix->setEnabled(f->fix.has_value());
    QAction* all = menu.addAction(QStringLiteral("Fix A&ll"), this, [this] { applyAllFixes(); });
    all->setObjectName(QStringLiteral("popReviewFixAll"));
    all->setEnabled(fixAll_->isEnabled());
    // What other panes offer for a finding (Why this number?) follows.
    if (!list_->actions().isEmpty()) {
        menu.addSeparator();
        menu.addActions(list_->actions());
    }
    menu.exec(list_->viewport()->mapToGlobal(at));
}

bool ReviewPane::applyFix(const Finding& finding) {
    if (!finding.fix || !window_.document().hasStore()) return false;
    const Finding chosen = finding;  // recomputing refreshes the findings
    // What is typed on the page is an entry first, so that the fix is the
    // one the review gives for the return as it stands now.
    window_.leaveField();
    const auto now = std::find_if(findings_.begin(), findings_.end(), [&chosen](const Finding& f) {
        if (f.id != chosen.id || f.page != chosen.page || f.copy != chosen.copy || f.line != chosen.line)
            return false;
        // The unconfirmed facts of one donee stand at one place: the fact
        // tells them apart.
        const auto fact = [](const Finding& x) {
            return x.fix && x.fix->donee ? std::make_pair(x.fix->donee->subject, static_cast<int>(x.fix->donee->kind))
                                         : std::make_pair(std::string(), -1);
        };
        return fact(f) == fact(chosen);
    });
    if (now == findings_.end() || !now->fix) return false;
    const Fix fix = *now->fix;
    const std::string text = now->text;
    if (!TAnswer::ValidAddress(fix.page, fix.copy, fix.line)) return false;
    const std::string& before = window_.document().store().Text(fix.page, fix.copy, fix.line);
    const auto shown = [](const std::string& t) {
        return t.empty() ? QStringLiteral("(empty)") : QStringLiteral("\u201C%1\u201D").arg(QString::fromStdString(t));
    };
    // A fact of the donee worksheet confirmed, or the worksheet started, is
    // asked and named in the worksheet's words, not as the lines that keep it.
    const bool startsDonees = !fix.donee && !fix.attachment && fix.page == donees::kPage &&
                              fix.copy == donees::kFirstCopy && fix.line == 0 && fix.value == donees::kMark;
    if (fix.donee || startsDonees) {
        const QString step = fix.donee ? DoneeConfirmStep(MakeDoneeWorksheet(window_.document().store()), *fix.donee)
                                       : DoneeStartStep();
        const QString what = fix.donee ? QStringLiteral("%1 = \u201C%2\u201D?")
                                             .arg(step, QString::fromStdString(fix.donee->value))
                                       : step + QStringLiteral("?");
        if (window_.services().messages->warningOkCancel(
                &window_, what + QStringLiteral("\n\n") + QString::fromStdString(text)) !=
            platform::MessageBoxes::Answer::Ok)
            return false;
        return window_.document().change(step, [fix](TAnswer& store) { return ApplyFix(store, fix); });
    }
    const QString question =
        fix.attachment
            ? QStringLiteral("Add the attachment \u201C%1\u201D (%2)%3, with what the return knows and "
                             "placeholders in brackets for the rest?\n\n%4")
                  .arg(QString::fromStdString(fix.attachment->title),
                       QString::fromUtf8(AttachmentKindName(fix.attachment->kind)),
                       fix.attachment->items.empty()
                           ? QString()
                           : QStringLiteral(" for ") +
                                 QString::fromStdString(AttachmentItemsText(fix.attachment->items)),
                       QString::fromStdString(text))
            : QStringLiteral("%1:\n%2 \u2192 %3%4\n\n%5")
            .arg(QString::fromStdString(LinePlace({fix.page, fix.copy, fix.line})))
            .arg(shown(before), shown(fix.value),
                 fix.override ? QStringLiteral(" (override; Cancel Override undoes it)") : QString(),
                 QString::fromStdString(text));
    if (window_.services().messages->warningOkCancel(&window_, question) != platform::MessageBoxes::Answer::Ok)
        return false;
    const QString step =
        fix.attachment ? QStringLiteral("Fix: attachment \u201C%1\u201D").arg(QString::fromStdString(fix.attachment->title))
                       : QStringLiteral("Fix: ") + QString::fromStdString(LineWords(fix.page, fix.copy, fix.line));
    return window_.document().change(step, [fix](TAnswer& store) { return ApplyFix(store, fix); });
}

bool ReviewPane::applyAllFixes() {
    if (!window_.document().hasStore()) return false;
    // What is typed on the page is an entry first.
    window_.leaveField();
    const auto offered = std::count_if(findings_.begin(), findings_.end(), [](const Finding& f) { return f.fix.has_value(); });
    if (offered == 0) return false;
    const QString question =
        QStringLiteral("Apply every change the review offers (%1 now)? A change may lead to others: the review "
                       "runs again after each round until it offers none. Undo takes them all back as one step.")
            .arg(offered);
    if (window_.services().messages->warningOkCancel(&window_, question) != platform::MessageBoxes::Answer::Ok)
        return false;
    ReturnDocument& document = window_.document();
    FixOutcome outcome;
    const bool changed = document.change(QStringLiteral("Fix All"), [&](TAnswer& store) {
        outcome = FixReturnWith(store, [&document](const TAnswer& s) { return document.review(s); });
        return !outcome.applied.empty();
    });
    if (outcome.settled()) return changed;
    // The fixes fight over lines: none of them is applied (FixReturnWith put
    // the return back), and the preparer learns which.
    QString named;
    for (const std::string& line : RestlessFixLines(outcome)) named += QStringLiteral("\n  ") + QString::fromStdString(line);
    window_.services().messages->warning(
        &window_, QStringLiteral("Fix All changed nothing: the review\u2019s fixes do not come to rest (after %1 "
                                 "rounds, or two fixes would write one line differently). These kept changing "
                                 "lines:%2\n\nCorrect those lines by hand, or fix the findings one at a time.")
                      .arg(kFixRounds)
                      .arg(named));
    return false;
}

void ReviewPane::refresh() {
    if (!window_.document().hasStore()) return;
    // The findings of the last settle, which the document keeps.
    std::vector<Finding> found = window_.document().findings();
    const auto same = [](const Finding& x, const Finding& y) {
        return x.severity == y.severity && x.id == y.id && x.text == y.text && x.page == y.page &&
               x.copy == y.copy && x.line == y.line;
    };
    // Most field exits change no finding: the list, and the item being
    // activated, stay as they are.
    if (std::equal(found.begin(), found.end(), findings_.begin(), findings_.end(), same)) return;
    const std::vector<Finding> previous = std::exchange(findings_, std::move(found));

    // The selection stays on the finding it was on (the same check at the
    // same place), else on the row it was on.
    const auto where = [](const Finding& f) { return std::tie(f.id, f.page, f.copy, f.line); };
    const int keepRow = list_->currentRow();
    std::optional<Finding> kept;
    if (keepRow >= 0 && static_cast<size_t>(keepRow) < previous.size())
        kept = previous[static_cast<size_t>(keepRow)];
    const int scrolled = list_->verticalScrollBar()->value();
    const QSignalBlocker quiet(list_);
    list_->clear();
    QListWidgetItem* select = nullptr;
    QListWidgetItem* newError = nullptr;
    for (size_t i = 0; i < findings_.size(); ++i) {
        const Finding& f = findings_[i];
        const QString text = QString::fromStdString(f.text);
        auto* item = new QListWidgetItem(severityIcon(style(), f.severity), text, list_);
        item->setData(kFindingRole, static_cast<int>(i));
        QString severity = QString::fromLatin1(SeverityName(f.severity));
        if (!severity.isEmpty()) severity[0] = severity[0].toUpper();
        item->setData(Qt::AccessibleTextRole, severity + QStringLiteral(": ") + text);
        item->setToolTip(severity + QStringLiteral(": ") + text + QStringLiteral("\n") +
                         QString::fromStdString(LinePlace({f.page, f.copy, f.line}) + " [" + f.id + "]"));
        if (kept && where(*kept) == where(f) && !select) select = item;
        const bool isNew = std::none_of(previous.begin(), previous.end(),
                                        [&](const Finding& p) { return where(p) == where(f); });
        if (f.severity == Severity::Error && isNew && !newError) newError = item;
    }
    if (!select && keepRow >= 0 && list_->count() > 0)
        select = list_->item(std::min(keepRow, list_->count() - 1));
    if (select) list_->setCurrentItem(select);
    list_->verticalScrollBar()->setValue(scrolled);
    // A new error is brought into view; the focus stays in the field typed in.
    if (newError) list_->scrollToItem(newError);
    showDetail();
    fixAll_->setEnabled(std::any_of(findings_.begin(), findings_.end(), [](const Finding& f) { return f.fix.has_value(); }));

    const int errors = errorCount();
    setWindowTitle(errors > 0 ? QStringLiteral("Review (%1 error%2)").arg(errors).arg(errors == 1 ? "" : "s")
                              : QStringLiteral("Review"));
    // Errors that appear open the pane once; closed again, it stays closed
    // until the errors are gone and come back. Before the window is first
    // shown, only the return it shows then counts (see firstShown): the
    // empty return it holds while it starts would open the pane for a file
    // without errors.
    if (errors > 0 && !hadErrors_ && window_.isVisible()) show();
    hadErrors_ = errors > 0;
}

int ReviewPane::errorCount() const {
    return CountErrors(findings_);
}

void ReviewPane::showPane() {
    show();
    raise();
    list_->setFocus(Qt::OtherFocusReason);
    if (list_->currentRow() < 0 && list_->count() > 0) list_->setCurrentRow(0);
}

void ReviewPane::activated(QListWidgetItem* item) {
    if (!item) return;
    const int i = item->data(kFindingRole).toInt();
    if (i < 0 || static_cast<size_t>(i) >= findings_.size()) return;
    goTo(findings_[static_cast<size_t>(i)]);
}

void ReviewPane::goTo(const Finding& f) {
    const Finding finding = f;  // showing the page refreshes the findings
    if (finding.page < 1) return;
    // The late return's facts are kept in a copy of page 19 that the window
    // shows as the Late Return page.
    if (finding.page == lines::LateReturn::kPage && finding.copy == lines::LateReturn::kCopy) {
        try {
            if (window_.document().page() != kLateReturnPage) window_.ShowPageTag(kLateReturnPage * 100);
        } catch (const std::exception&) {
            return;
        }
        if (LateReturnPane* pane = FindLateReturnPane(window_)) pane->focusLine(finding.line);
        return;
    }
    // A fact of the donee worksheet is confirmed on its page, the person of
    // the fact selected there.
    if (finding.fix && finding.fix->donee) {
        try {
            if (window_.document().page() != kDoneeWorksheetPage) window_.ShowPageTag(kDoneeWorksheetPage * 100);
        } catch (const std::exception&) {
            return;
        }
        if (DoneeWorksheetPane* pane = FindDoneeWorksheetPane(window_))
            pane->selectSubject(finding.fix->donee->subject, finding.fix->donee->kind);
        return;
    }
    try {
        if (window_.document().page() != finding.page || window_.document().copy() != finding.copy)
            window_.ShowPageTag(finding.page * 100 + finding.copy);
    } catch (const std::exception&) {
        return;  // the window has shown why
    }
    if (finding.line < 0) return;  // about the return as a whole
    if (finding.page == kAttachmentPage) {
        if (AttachmentsPane* pane = FindAttachmentsPane(window_))
            pane->select((finding.line - AttachmentLine(0)) / kAttachmentSlotLines);
        return;
    }
    // The field that takes the focus; a computed line that cannot is at least
    // scrolled into view.
    QWidget* shown = nullptr;
    for (const platform::PageControl& c : window_.pageView().page().controls) {
        if (!c.widget || lineOf(c) != finding.line) continue;
        QWidget* w = c.widget;
        if (!shown) shown = w;
        if (w->focusPolicy() == Qt::NoFocus || !w->isEnabled()) continue;
        window_.pageView().ensureWidgetVisible(w);
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (shown) window_.pageView().ensureWidgetVisible(shown);
}

ReviewPane* InstallReviewPane(MainWindow& window) {
    auto* pane = new ReviewPane(window);
    window.addDockWidget(Qt::RightDockWidgetArea, pane);
    pane->hide();

    // Display > Review and the toolbar's Review button show and hide the
    // pane and show whether it is open, also when it opens by itself or is
    // closed by its own button.
    QAction* toggle = pane->toggleViewAction();
    window.setCommandHandler(Command::Review, [toggle](QObject*) { toggle->trigger(); });
    QObject::connect(toggle, &QAction::toggled, &window,
                     [&window](bool open) { window.setCommandChecked(Command::Review, open); });
    window.setCommandChecked(Command::Review, toggle->isChecked());

    // The findings follow the return: each recalculation, and a recovery
    // that begins or ends.
    ReturnDocument& document = window.document();
    // The document reviews every settle once; the pane lists what it found,
    // as the print dialog and the title do.
    QObject::connect(&document, &ReturnDocument::settled, pane, &ReviewPane::refresh);
    QObject::connect(&document, &ReturnDocument::recoveredChanged, pane, [pane, &document] {
        if (document.hasStore()) pane->refresh();
    });
    // Installed over a return already shown, the pane lists its findings at once.
    if (document.hasStore()) pane->refresh();
    // The return the window starts with opens the pane when it has errors.
    QObject::connect(&window, &MainWindow::firstShown, pane, [pane] {
        if (pane->errorCount() > 0) pane->show();
    });
    return pane;
}

ReviewPane* FindReviewPane(const MainWindow& window) {
    return window.findChild<ReviewPane*>(QStringLiteral("dockReview"));
}

}  // namespace tessel::app
