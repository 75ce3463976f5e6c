/*
 * Runs the dock that explains one return line: the rule, its inputs as links, the result and the
 * reasons. explain() records the line in shown_ and render() rebuilds the labels from
 * ExplainLine's result, which is kept in explanation_ so a link index can be resolved later.
 * follow() pushes the current line onto history_ before moving, and back() pops it. An event
 * filter placed on each edit field re-explains a computed field the user moves to while the dock
 * is visible. After each settle, the install function re-attaches the filter to new fields and
 * re-renders the line on show.
 */
#include "app/ExplainPanel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "answers/Answers.h"
#include "app/Main.h"
#include "app/PageRules.h"
#include "app/ReviewPane.h"
#include "calc/Calc.h"

namespace tessel::app {

namespace {

// Name of a dynamic property that marks a field as already filtered, so watchFields, which runs
// after every settle, does not add the filter or the context-menu connection twice.
constexpr const char* kWatched = "explainWatched";

// Uses the view's explicit length, so the text does not need a terminating null.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A line's text as its field shows it (amounts grouped in thousands).
QString shownValue(const LineAddress& at, const std::string& value) {
    // The result goes into rich-text labels, so it is escaped; an empty value shows a visible
    // "(empty)" instead of nothing.
    return value.empty() ? QStringLiteral("(empty)") : q(ShownText(at, value)).toHtmlEscaped();
}

// Rich text with mouse and keyboard selection, so a user can copy a rule or value out of the
// panel.
QLabel* wrapped(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return l;
}

}  // namespace

ExplainPanel::ExplainPanel(MainWindow& window)
    : QDockWidget(QStringLiteral("Why this number?"), &window), window_(window) {
    setObjectName(QStringLiteral("dockExplain"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    auto* scroll = new QScrollArea(this);
    // Resizable contents plus no horizontal scroll bar make the labels wrap to the dock's width
    // instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Beside the Review pane it keeps room for a rule and a few inputs.
    scroll->setMinimumSize(320, 260);
    body_ = new QWidget(scroll);
    body_->setObjectName(QStringLiteral("pnlExplain"));
    auto* layout = new QVBoxLayout(body_);
    back_ = new QPushButton(QStringLiteral("\u2190 &Back"), body_);
    back_->setObjectName(QStringLiteral("btnExplainBack"));
    back_->setToolTip(QStringLiteral("Back to the line shown before the last link followed (Alt+B)"));
    // Starts disabled; each render enables it only while history_ holds a line to return to.
    back_->setEnabled(false);
    connect(back_, &QPushButton::clicked, this, [this] { back(); });
    layout->addWidget(back_, 0, Qt::AlignLeft);
    name_ = wrapped(body_, "lblExplainName");
    value_ = wrapped(body_, "lblExplainValue");
    rule_ = wrapped(body_, "lblExplainRule");
    layout->addWidget(name_);
    layout->addWidget(value_);
    layout->addWidget(rule_);
    auto* from = new QWidget(body_);
    from->setObjectName(QStringLiteral("pnlExplainInputs"));
    inputs_ = new QVBoxLayout(from);
    inputs_->setContentsMargins(12, 0, 0, 0);
    inputs_->setSpacing(2);
    layout->addWidget(from);
    result_ = wrapped(body_, "lblExplainResult");
    why_ = wrapped(body_, "lblExplainWhy");
    layout->addWidget(result_);
    layout->addWidget(why_);
    layout->addStretch(1);
    scroll->setWidget(body_);
    setWidget(scroll);
    name_->setText(QStringLiteral("Choose a computed field and press Shift+F1, or right-click it and choose "
                                  "\u201cWhy this number?\u201d."));
}

std::optional<LineAddress> ExplainPanel::lineOfField(const QWidget* field) const {
    // A page below 0 means no page is shown. Only Edit controls of the current page map to a line,
    // so check boxes and labels give nothing.
    if (!field || window_.document().page() < 0) return std::nullopt;
    for (const platform::PageControl& c : window_.pageView().page().controls)
        if (c.widget == field && c.cls == platform::ControlClass::Edit)
            return LineAddress{window_.document().page(), window_.document().copy(), FieldLine(c.tag)};
    return std::nullopt;
}

void ExplainPanel::explain(const LineAddress& at) {
    // explain() itself never touches history_; only follow() adds to it, so opening from a field
    // or the Review pane starts no back trail.
    shown_ = at;
    render();
    show();
    raise();
}

void ExplainPanel::render() {
    // A link's own click renders the panel again: the old links go once the
    // click is over.
    while (QLayoutItem* item = inputs_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->setObjectName(QString());
            // The cleared name and hiding stop the dying labels from matching a name lookup or
            // showing before deleteLater removes them.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Reset before any early return, so follow() on a stale href finds no explanation and does
    // nothing.
    explanation_.reset();
    back_->setEnabled(!history_.empty());
    if (!shown_ || !window_.document().hasStore() || !TAnswer::ValidAddress(shown_->page, shown_->copy, shown_->line)) return;
    const LineAddress at = *shown_;
    explanation_ = ExplainLine(window_.document().store(), at);
    // No explanation means the line is not computed; only its name and stored value are shown.
    if (!explanation_) {
        name_->setText(QStringLiteral("<b>%1</b>").arg(q(LineName(at)).toHtmlEscaped()));
        value_->setText(QStringLiteral("Value: %1").arg(shownValue(at, window_.document().store().Text(at.page, at.copy, at.line))));
        rule_->setText(QStringLiteral("Entered by the preparer, not computed."));
        result_->clear();
        why_->clear();
        return;
    }
    const Explanation& e = *explanation_;
    name_->setText(QStringLiteral("<b>%1</b>").arg(q(e.name).toHtmlEscaped()));
    // An overridden field whose typed value equals the computed one shows a single value, the same
    // as an ordinary line.
    if (e.overridden && e.value != e.result)
        value_->setText(QStringLiteral("Typed (overridden): <b>%1</b> &nbsp; Computed: <b>%2</b>")
                            .arg(shownValue(e.at, e.value), shownValue(e.at, e.result)));
    else
        value_->setText(QStringLiteral("Value: <b>%1</b>").arg(shownValue(e.at, e.value)));
    rule_->setText(QStringLiteral("Rule: %1%2")
                       .arg(q(e.rule).toHtmlEscaped(), e.inputs.empty() ? QString() : QStringLiteral(", from:")));
    // Only the first ShownInputCount inputs get links. Each href is the input's index, which
    // follow() parses back: href "2" leads to inputs[2].
    for (size_t i = 0; i < ShownInputCount(e); ++i) {
        const ExplainInput& in = e.inputs[i];
        // The whole name is the link; the label wraps in a narrow panel.
        auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>: %3")
                                    .arg(i)
                                    .arg(q(in.name).toHtmlEscaped(), shownValue(in.at, in.text)),
                                inputs_->parentWidget());
        link->setObjectName(QStringLiteral("lnkExplainInput%1").arg(i));
        link->setWordWrap(true);
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link->setToolTip(QStringLiteral("Go to %1").arg(q(LinePlace(in.at))));
        connect(link, &QLabel::linkActivated, this, [this](const QString& href) { follow(href.toULong()); });
        inputs_->addWidget(link);
    }
    // RowsBeyond gives the count and total of the inputs left without a link; a distinct count
    // shows no total, since adding the rows would mean nothing.
    if (const auto [more, sum] = RowsBeyond(e); more > 0) {
        auto* rows = new QLabel(e.form == RuleForm::CountDistinct
                                    ? QStringLiteral("\u2026 and %1 more donees").arg(more)
                                    : QStringLiteral("\u2026 and %1 more rows, adding up to %2")
                                          .arg(more)
                                          .arg(q(WholeAmountText(sum))),
                                inputs_->parentWidget());
        rows->setObjectName(QStringLiteral("lblExplainMoreRows"));
        inputs_->addWidget(rows);
    }
    result_->setText(QStringLiteral("Result of the rule: <b>%1</b>").arg(shownValue(e.at, e.result)));
    QString why;
    for (const ExplainReason& r : e.reasons) why += QStringLiteral("<p>%1</p>").arg(q(r.text).toHtmlEscaped());
    why_->setText(why);
}

void ExplainPanel::goTo(const LineAddress& at) {
    // With a Review pane, its goTo moves to the exact line. Without one, only the page and copy
    // change, and only when they differ from the ones shown.
    if (ReviewPane* pane = FindReviewPane(window_)) {
        Finding place;
        place.page = at.page;
        place.copy = at.copy;
        place.line = at.line;
        pane->goTo(place);
    } else if (window_.document().page() != at.page || window_.document().copy() != at.copy) {
        window_.ShowPageTag(PageCopyTag(at.page, at.copy));
    }
}

void ExplainPanel::follow(size_t index) {
    // The index comes from a label's href, so it is checked against the inputs before use.
    if (!explanation_ || index >= explanation_->inputs.size() || !shown_) return;
    const LineAddress to = explanation_->inputs[index].at;
    // The current line is pushed before moving, so back() returns to it.
    history_.push_back(*shown_);
    goTo(to);
    explain(to);
}

void ExplainPanel::back() {
    // back() pushes nothing, so repeated presses walk down the trail until it is empty and the
    // button turns off.
    if (history_.empty()) return;
    const LineAddress to = history_.back();
    history_.pop_back();
    goTo(to);
    explain(to);
}

void ExplainPanel::runCommand() {
    QWidget* field = contextField_;
    // The context field is used once and cleared, so a later Shift+F1 falls back to the focus
    // instead of reusing an old menu's field.
    contextField_ = nullptr;
    if (field == nullptr) {
        if (ReviewPane* pane = FindReviewPane(window_); pane && pane->list()->hasFocus()) {
            const int row = pane->list()->currentRow();
            if (row >= 0 && static_cast<size_t>(row) < pane->findings().size()) {
                const Finding& f = pane->findings()[static_cast<size_t>(row)];
                // Findings with no page (page below 1) have no line to explain and fall through to
                // the focused widget.
                if (f.page >= 1) {
                    explain({f.page, f.copy, f.line});
                    return;
                }
            }
        }
        field = QApplication::focusWidget();
    }
    if (const auto at = lineOfField(field)) {
        explain(*at);
        return;
    }
    // With no line to explain, the panel still opens with whatever it last showed.
    show();
    raise();
}

void ExplainPanel::watchFields() {
    for (const platform::PageControl& c : window_.pageView().page().controls) {
        if (c.cls != platform::ControlClass::Edit || !c.widget || c.widget->property(kWatched).toBool()) continue;
        QWidget* w = c.widget;
        w->setProperty(kWatched, true);
        w->installEventFilter(this);
        // Opening a field's context menu records it, so the menu's "Why this number?" explains
        // that field even when another one has the focus.
        connect(w, &QWidget::customContextMenuRequested, this, [this, w] { setContextField(w); });
    }
}

bool ExplainPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Reacts only while the dock is visible and a return is loaded; a hidden panel does no work on
    // every focus change.
    if ((type == QEvent::FocusIn || type == QEvent::MouseButtonPress) && isVisible() && window_.document().hasStore()) {
        // Moving to another computed field explains it; other fields leave
        // the explanation as it is.
        if (const auto at = lineOfField(qobject_cast<QWidget*>(watched));
            at && !(shown_ && *shown_ == *at) && IsComputedLine(window_.document().store(), *at))
            explain(*at);
    }
    // The event is always passed on and never consumed, so the field still gets its focus or
    // click.
    return QDockWidget::eventFilter(watched, event);
}

ExplainPanel* InstallExplainPanel(MainWindow& window) {
    auto* panel = new ExplainPanel(window);
    window.addDockWidget(Qt::RightDockWidgetArea, panel);
    panel->hide();
    // Each Explain command, whether from Shift+F1 or the context menu, goes through runCommand's
    // order of sources.
    window.setCommandHandler(Command::Explain, [panel](QObject*) { panel->runCommand(); });
    // The context menu's field is forgotten once its command had the chance
    // to run (a chosen item runs before the menu's hide is handled).
    if (QMenu* popup = window.popupMenu())
        QObject::connect(popup, &QMenu::aboutToHide, panel,
                         [panel] { QTimer::singleShot(0, panel, [panel] { panel->setContextField(nullptr); }); });
    if (ReviewPane* pane = FindReviewPane(window)) {
        auto* why = new QAction(QStringLiteral("Why this number?"), pane->list());
        why->setObjectName(QStringLiteral("actReviewExplain"));
        // The pane's context menu offers the list's actions after its own.
        pane->list()->addAction(why);
        QObject::connect(why, &QAction::triggered, panel, [panel, pane] {
            const int row = pane->list()->currentRow();
            // The current row can be -1 or past the findings list, so it is checked before
            // indexing.
            if (row < 0 || static_cast<size_t>(row) >= pane->findings().size()) return;
            const Finding& f = pane->findings()[static_cast<size_t>(row)];
            if (f.page >= 1) panel->explain({f.page, f.copy, f.line});
        });
    }
    // After each recalculation: the page's fields may be new, and the line
    // shown may have a new value.
    QObject::connect(&window.document(), &ReturnDocument::settled, panel, [panel] {
        panel->watchFields();
        if (panel->isVisible() && panel->shown()) panel->explain(*panel->shown());
    });
    return panel;
}

ExplainPanel* FindExplainPanel(const MainWindow& window) {
    // Found by the object name set in the constructor; gives null when the panel was never
    // installed.
    return window.findChild<ExplainPanel*>(QStringLiteral("dockExplain"));
}

}  // namespace tessel::app
