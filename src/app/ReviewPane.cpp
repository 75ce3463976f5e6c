#include "app/ReviewPane.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>
#include <exception>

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

ReviewPane::ReviewPane(TfrmMain& window) : QDockWidget(QStringLiteral("Review"), &window), window_(window) {
    setObjectName(QStringLiteral("dockReview"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstReview"));
    list_->setWordWrap(true);
    list_->setAlternatingRowColors(true);
    list_->setAccessibleName(QStringLiteral("Review findings"));
    list_->installEventFilter(new EnterActivates(list_));
    // Double click and Enter both activate an item.
    connect(list_, &QListWidget::itemActivated, this, &ReviewPane::activated);
    setWidget(list_);
}

const PrintedFields* ReviewPane::printedFields() {
    if (!printedRead_ && !window_.RtfFolder.isEmpty()) {
        printedRead_ = true;
        try {
            const PrintFolders folders{platform::ToPath(window_.RtfFolder),
                                       platform::ToPath(window_.DatFolder)};
            printed_ = ReadPrintedFields(folders);
            statements_ = HasStatementTemplate(folders);
        } catch (const std::exception&) {
            // Without the templates the texts cannot be fitted; the other
            // checks still run, and printing itself will say what is missing.
            printed_.reset();
        }
    }
    return printed_ ? &*printed_ : nullptr;
}

void ReviewPane::refresh() {
    if (!AnswerStore) return;
    ReviewOptions options;
    options.printed = printedFields();
    options.statements = options.printed != nullptr && statements_;
    std::vector<Finding> found = ReviewReturn(*AnswerStore, options);
    const auto same = [](const Finding& x, const Finding& y) {
        return x.severity == y.severity && x.id == y.id && x.text == y.text && x.page == y.page &&
               x.copy == y.copy && x.line == y.line;
    };
    // Most field exits change no finding: the list, and the item being
    // activated, stay as they are.
    if (std::equal(found.begin(), found.end(), findings_.begin(), findings_.end(), same)) return;
    findings_ = std::move(found);

    const int keepRow = list_->currentRow();
    list_->clear();
    for (size_t i = 0; i < findings_.size(); ++i) {
        const Finding& f = findings_[i];
        auto* item =
            new QListWidgetItem(severityIcon(style(), f.severity), QString::fromStdString(f.text), list_);
        item->setData(kFindingRole, static_cast<int>(i));
        item->setToolTip(QString::fromStdString(PlaceName(f.page, f.copy) + ", line " +
                                                std::to_string(f.line) + " [" + f.id + "]"));
    }
    if (keepRow >= 0 && list_->count() > 0) list_->setCurrentRow(std::min(keepRow, list_->count() - 1));

    const int errors = errorCount();
    setWindowTitle(errors > 0 ? QStringLiteral("Review (%1 error%2)").arg(errors).arg(errors == 1 ? "" : "s")
                              : QStringLiteral("Review"));
    // Errors that appear open the pane once; closed again, it stays closed
    // until the errors are gone and come back.
    if (errors > 0 && !hadErrors_) show();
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
    try {
        if (window_.CurrentPage != finding.page || window_.CurrentCopy != finding.copy)
            window_.ShowPageTag(finding.page * 100 + finding.copy);
    } catch (const std::exception&) {
        return;  // the window has shown why
    }
    // The field that takes the focus; a computed line that cannot is at least
    // scrolled into view.
    QWidget* shown = nullptr;
    for (const platform::PageControl& c : window_.page().controls) {
        if (!c.widget || lineOf(c) != finding.line) continue;
        QWidget* w = c.widget;
        if (!shown) shown = w;
        if (w->focusPolicy() == Qt::NoFocus || !w->isEnabled()) continue;
        window_.scrollBox()->ensureWidgetVisible(w);
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (shown) window_.scrollBox()->ensureWidgetVisible(shown);
}

ReviewPane* InstallReviewPane(TfrmMain& window) {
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

    auto previous = window.hooks.afterCalculate;
    window.hooks.afterCalculate = [pane, previous] {
        if (previous) previous();
        pane->refresh();
    };
    return pane;
}

ReviewPane* FindReviewPane(const TfrmMain& window) {
    return window.findChild<ReviewPane*>(QStringLiteral("dockReview"));
}

}  // namespace tessel::app
