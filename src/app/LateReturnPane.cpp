/*
 * Builds and runs the Late Return page: the date fields and extension box, a set of quarter rate
 * fields rebuilt as the dates call for them, and read-only figure fields, each with a "Why?"
 * button. reload reads the stored facts into shown_, computes figures_ from the store and fills
 * every widget with its signals blocked. Each edit copies shown_, changes one fact and passes it
 * to commit, which writes it through ReturnDocument::change and reloads. shown_ is therefore the
 * base of every edit, so the page must have been reloaded before the preparer types.
 * InstallLateReturnPane ties reload to the document's signals, but only while this is the
 * document's page.
 */
#include "app/LateReturnPane.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "answers/Lines.h"
#include "answers/Misc.h"
#include "answers/PageCatalogue.h"
#include "app/Main.h"

namespace tessel::app {

namespace {

namespace L = lines::LateReturn;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// One row of the figures box, in the order shown; name builds the object names "edtLate<name>" and
// "btnLateWhy<name>", and the caption, less its final colon, names the field and its button for
// screen readers.
struct FigureRow {
    LateFigure which;
    const char* caption;
    const char* name;
};
constexpr FigureRow kFigureRows[] = {
    {LateFigure::MonthsLate, "Months late:", "MonthsLate"},
    {LateFigure::FilingPenalty, "Failure-to-file penalty:", "FilingPenalty"},
    {LateFigure::PaymentPenalty, "Failure-to-pay penalty:", "PaymentPenalty"},
    {LateFigure::InterestOnTax, "Interest on the tax:", "InterestOnTax"},
    {LateFigure::InterestOnPenalty, "Interest on the filing penalty:", "InterestOnPenalty"},
    {LateFigure::TotalDue, "Total due:", "TotalDue"},
};

// Formats one figure from the computed set; the two penalties also show the month counts behind
// them, and the filing penalty shows the months of the payment penalty it is reduced by.
QString figureText(const LateFigures& f, LateFigure which) {
    switch (which) {
        case LateFigure::MonthsLate:
            return QString::number(f.monthsLate);
        case LateFigure::FilingPenalty:
            return qs(CentsText(f.filingPenalty)) +
                   QStringLiteral(" (%1 months, less %2 of the payment penalty)").arg(f.filingMonths).arg(f.reducedMonths);
        case LateFigure::PaymentPenalty:
            return qs(CentsText(f.paymentPenalty)) + QStringLiteral(" (%1 months)").arg(f.paymentMonths);
        case LateFigure::InterestOnTax:
            return qs(CentsText(f.interestOnTax));
        case LateFigure::InterestOnPenalty:
            return qs(CentsText(f.interestOnPenalty));
        case LateFigure::TotalDue:
            return qs(CentsText(f.totalDue));
    }
    // Reached only for a value outside the enum's listed cases; it shows an empty field.
    return {};
}

}  // namespace

// The rate fields are not made here: the first reload calls rebuildRates once the dates say which
// quarters to ask for.
LateReturnPane::LateReturnPane(MainWindow& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("pnlLateReturn"));
    setAutoFillBackground(true);

    auto* heading = new QLabel(
        QStringLiteral("<b>Late Return</b> \u2014 a 2019 return was due July 15, 2020 (October 15, 2020 for "
                       "filing, with an extension). The penalties and interest below are an estimate: they are "
                       "not on the form, they print as a statement after it, and the IRS will send its own "
                       "figures."),
        this);
    heading->setWordWrap(true);

    filed_ = new QLineEdit(this);
    filed_->setObjectName(QStringLiteral("edtLateFiled"));
    filed_->setAccessibleName(QStringLiteral("Date filed"));
    filed_->setPlaceholderText(QStringLiteral("M/D/YYYY (empty: today)"));
    filedNote_ = new QLabel(this);
    filedNote_->setObjectName(QStringLiteral("lblLateFiledNote"));
    filedNote_->setWordWrap(true);
    paid_ = new QLineEdit(this);
    paid_->setObjectName(QStringLiteral("edtLatePaid"));
    paid_->setAccessibleName(QStringLiteral("Date paid"));
    paid_->setPlaceholderText(QStringLiteral("M/D/YYYY (empty: the date filed)"));
    extension_ = new QCheckBox(QStringLiteral("An &extension of time to file was filed (Form 8892 or 4868)"), this);
    extension_->setObjectName(QStringLiteral("chkLateExtension"));

    auto* dates = new QFormLayout;
    auto* filedLabel = new QLabel(QStringLiteral("Date &filed:"), this);
    filedLabel->setBuddy(filed_);
    dates->addRow(filedLabel, filed_);
    dates->addRow(QString(), filedNote_);
    auto* paidLabel = new QLabel(QStringLiteral("Date &paid:"), this);
    paidLabel->setBuddy(paid_);
    dates->addRow(paidLabel, paid_);
    dates->addRow(QString(), extension_);

    ratesBox_ = new QGroupBox(QStringLiteral("Underpayment interest rates the program does not know"), this);
    ratesBox_->setObjectName(QStringLiteral("grpLateRates"));
    auto* ratesLayout = new QVBoxLayout(ratesBox_);
    ratesNote_ = new QLabel(ratesBox_);
    ratesNote_->setWordWrap(true);
    ratesLayout->addWidget(ratesNote_);
    ratesForm_ = new QFormLayout;
    ratesLayout->addLayout(ratesForm_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblLateStatus"));
    status_->setWordWrap(true);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("lblLateProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00020"));
    problem_->hide();

    figuresBox_ = new QGroupBox(QStringLiteral("Penalties and interest (not on the form)"), this);
    figuresBox_->setObjectName(QStringLiteral("grpLateFigures"));
    auto* figures = new QFormLayout(figuresBox_);
    // Every LateFigure in kFigureRows gets a field in figureFields_, and each Why button captures
    // its own figure by value, so a click explains that figure only.
    for (const FigureRow& row : kFigureRows) {
        auto* field = new QLineEdit(figuresBox_);
        field->setObjectName(QStringLiteral("edtLate%1").arg(QLatin1String(row.name)));
        field->setReadOnly(true);
        const QString caption = QString::fromLatin1(row.caption);
        // chopped(1) drops the trailing colon: "Months late:" gives the accessible name "Months
        // late".
        field->setAccessibleName(caption.chopped(1));
        auto* why = new QPushButton(QStringLiteral("Why?"), figuresBox_);
        why->setObjectName(QStringLiteral("btnLateWhy%1").arg(QLatin1String(row.name)));
        why->setAccessibleName(QStringLiteral("Why this number? ") + caption.chopped(1));
        why->setToolTip(QStringLiteral("Why this number?"));
        auto* line = new QHBoxLayout;
        line->addWidget(field, 1);
        line->addWidget(why);
        auto* label = new QLabel(caption, figuresBox_);
        label->setBuddy(field);
        figures->addRow(label, line);
        figureFields_[row.which] = field;
        const LateFigure which = row.which;
        connect(why, &QPushButton::clicked, this, [this, which] { explain(which); });
    }
    why_ = new QLabel(this);
    why_->setObjectName(QStringLiteral("lblLateWhy"));
    why_->setAccessibleName(QStringLiteral("Why this number?"));
    why_->setWordWrap(true);
    why_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    why_->setFrameShape(QFrame::StyledPanel);
    why_->hide();

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(heading);
    layout->addLayout(dates);
    layout->addWidget(ratesBox_);
    layout->addWidget(status_);
    layout->addWidget(problem_);
    layout->addWidget(figuresBox_);
    layout->addWidget(why_);
    layout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The chain continues after extension_ into the rate fields, which rebuildRates links one
    // after another.
    setTabOrder(filed_, paid_);
    setTabOrder(paid_, extension_);
    // editingFinished comes on Enter and again when the focus leaves. commitDate acts only while
    // the field is marked modified, so a second signal writes nothing.
    connect(filed_, &QLineEdit::editingFinished, this, [this] { commitDate(filed_); });
    connect(paid_, &QLineEdit::editingFinished, this, [this] { commitDate(paid_); });
    connect(extension_, &QCheckBox::toggled, this, &LateReturnPane::commitExtension);
}

// Null for a quarter the page does not ask for at present; the lookup is by AskedIndex, the same
// index the rate map is keyed by.
QLineEdit* LateReturnPane::rate(interest::Quarter quarter) const {
    const auto it = rates_.find(AskedIndex(quarter));
    return it == rates_.end() ? nullptr : it->second;
}

// at() throws for a figure that has no row in kFigureRows.
QLineEdit* LateReturnPane::figure(LateFigure which) const {
    return figureFields_.at(which);
}

void LateReturnPane::reload() {
    // Without a return nothing is read; the fields keep what they showed.
    if (!window_.document().hasStore()) return;
    const TAnswer& store = window_.document().store();
    shown_ = ReadLateFacts(store);
    figures_ = ComputeLateReturn(store);
    {
        // The blockers stop setChecked from emitting toggled, which would run commitExtension and
        // write into the return during a reload. A field the preparer is still typing in keeps its
        // text.
        const QSignalBlocker b1(filed_), b2(paid_), b3(extension_);
        if (!filed_->hasFocus() || !filed_->isModified()) filed_->setText(qs(shown_.filed));
        if (!paid_->hasFocus() || !paid_->isModified()) paid_->setText(qs(shown_.paid));
        // Cleared so that a later editingFinished from a field nobody typed in commits nothing.
        filed_->setModified(false);
        paid_->setModified(false);
        extension_->setChecked(shown_.extension);
    }
    filedNote_->setText(
        figures_.filedIsToday
            ? QStringLiteral("No filing date is entered: the return is taken as filed today, %1.")
                  .arg(qs(DayWords(figures_.filed)))
            : QStringLiteral("Filed %1; due %2.").arg(qs(DayWords(figures_.filed)), qs(DayWords(figures_.filingDue))));

    // The quarters asked for: each after the last known up to the end of the
    // interest, and any whose rate is entered.
    std::vector<int> asked;
    // Interest runs to the later of the filing and payment dates. A quarter is asked for when it
    // starts on or before that day; quarter 3 of a year starts in month (3-1)*3+1 = 7. A quarter
    // whose rate is already entered is also kept, so moving the dates earlier does not hide a
    // stored rate.
    const Day end = std::max(figures_.filed, figures_.paid);
    for (int k = 0; k < L::kRates; ++k) {
        const interest::Quarter q = AskedQuarter(k);
        const Day first = MakeDay(q.year, (q.quarter - 1) * 3 + 1, 1);
        if (first <= end || shown_.rates.count(k)) asked.push_back(k);
    }
    // The rows are rebuilt only when the list changes, so a reload does not destroy the field
    // being typed in.
    if (asked != asked_) rebuildRates(asked);
    for (const auto& [k, field] : rates_) {
        const QSignalBlocker block(field);
        const auto it = shown_.rates.find(k);
        if (!field->hasFocus() || !field->isModified()) field->setText(it == shown_.rates.end() ? QString() : qs(it->second));
        field->setModified(false);
    }
    // This reads asked_ after any rebuild, so the note matches the rows shown.
    ratesNote_->setText(asked_.empty()
                            ? QStringLiteral("The program knows the rate of every quarter up to %1.")
                                  .arg(qs(DayWords(end)))
                            : QStringLiteral("The program knows the rates through %1. Enter each later quarter's "
                                             "rate (percent a year) from the IRS's release; a quarter without one "
                                             "counts no interest, and the figures are an estimate.")
                                  .arg(qs(QuarterName(interest::kLastKnown))));

    QString status;
    // The cases are tried in order: on time, late with no balance due, missing rates, then a full
    // figure.
    if (!figures_.late())
        status = QStringLiteral("Filed and paid on time: no penalty or interest.");
    else if (figures_.balanceDue <= 0)
        status = QStringLiteral("%1 months late, but there is no balance due (page 1, Part 2, line 19): no penalty "
                                "or interest.")
                     .arg(figures_.monthsLate);
    else if (figures_.estimate)
        status = QStringLiteral("Estimate: the interest rate of %1 is missing.")
                     .arg([this] {
                         QStringList quarters;
                         for (const interest::Quarter q : figures_.missing) quarters << qs(QuarterName(q));
                         return quarters.join(QStringLiteral(", "));
                     }());
    else
        status = QStringLiteral("Balance due %1, paid %2.")
                     .arg(qs(CentsText(figures_.balanceDue)), qs(DayWords(figures_.paid)));
    status_->setText(status);
    // The box shows only when something is charged.
    figuresBox_->setVisible(figures_.charged());
    figuresBox_->setTitle(figures_.estimate ? QStringLiteral("Penalties and interest (estimate; not on the form)")
                                            : QStringLiteral("Penalties and interest (not on the form)"));
    for (const FigureRow& row : kFigureRows) figureFields_[row.which]->setText(figureText(figures_, row.which));
    // An open explanation is redone for the same figure from the new figures, so it never shows
    // old numbers; it closes once nothing is charged.
    if (why_->isVisible()) explain(explained_);
    if (!figures_.charged()) why_->hide();
}

// The focused rate field is remembered by object name because removeRow deletes the old widgets.
// The new field of the same quarter index, named "edtLateRate<k>", gets the focus back.
void LateReturnPane::rebuildRates(const std::vector<int>& asked) {
    QString focused;
    for (const auto& [k, field] : rates_)
        if (field->hasFocus()) focused = field->objectName();
    while (ratesForm_->rowCount() > 0) ratesForm_->removeRow(0);
    rates_.clear();
    asked_ = asked;
    QWidget* before = extension_;
    for (const int k : asked_) {
        const QString name = qs(QuarterName(AskedQuarter(k)));
        auto* field = new QLineEdit(ratesBox_);
        field->setObjectName(QStringLiteral("edtLateRate%1").arg(k));
        field->setAccessibleName(QStringLiteral("Underpayment rate, %1, percent").arg(name));
        field->setPlaceholderText(QStringLiteral("not entered"));
        field->setMaximumWidth(120);
        ratesForm_->addRow(QStringLiteral("%1 (%):").arg(name), field);
        rates_[k] = field;
        setTabOrder(before, field);
        before = field;
        connect(field, &QLineEdit::editingFinished, this, [this, k] { commitRate(k); });
        if (field->objectName() == focused) field->setFocus(Qt::OtherFocusReason);
    }
}

// With no return this commits nothing and returns false. An earlier problem is hidden first. The
// change function compares the stored facts with the new ones and writes only when they differ;
// its result is returned. The page reloads either way, so the fields show the stored text.
bool LateReturnPane::commit(const LateFacts& facts, const QString& what) {
    if (!window_.document().hasStore()) return false;
    problem_->hide();
    const bool changed = window_.document().change(QStringLiteral("Entry: Late return, ") + what,
                                                   [facts](TAnswer& store) {
                                                       if (ReadLateFacts(store) == facts) return false;
                                                       WriteLateFacts(store, facts);
                                                       return true;
                                                   });
    reload();
    return changed;
}

void LateReturnPane::showProblem(const QString& text) {
    problem_->setText(text);
    problem_->show();
}

// An empty entry clears the date: the filing date becomes today, and the payment date becomes the
// filing date. Text that ReadDay rejects shows a problem and leaves the facts and the typed text
// as they are.
void LateReturnPane::commitDate(QLineEdit* field) {
    if (!field->isModified()) return;
    field->setModified(false);
    const QString typed = field->text().trimmed();
    const bool filing = field == filed_;
    std::string text;
    if (!typed.isEmpty()) {
        const std::optional<Day> day = ReadDay(typed.toStdString());
        if (!day) {
            showProblem(QStringLiteral("\"%1\" is no date. Write it as month/day/year, for example 3/16/2026.")
                            .arg(typed));
            return;
        }
        // Written back in DayText's form, so the field shows the date as it is stored.
        text = DayText(*day);
    }
    LateFacts facts = shown_;
    (filing ? facts.filed : facts.paid) = text;
    {
        const QSignalBlocker block(field);
        field->setText(qs(text));
    }
    commit(facts, filing ? QStringLiteral("date filed") : QStringLiteral("date paid"));
}

// k may name a quarter dropped by a rebuild since the signal was connected; then there is no field
// and nothing is done.
void LateReturnPane::commitRate(int k) {
    QLineEdit* field = rates_.count(k) ? rates_[k] : nullptr;
    if (!field || !field->isModified()) return;
    field->setModified(false);
    const QString typed = field->text().trimmed();
    LateFacts facts = shown_;
    // Clearing a rate removes the quarter's entry, and as the rates note says, that quarter then
    // counts no interest.
    if (typed.isEmpty()) {
        facts.rates.erase(k);
    } else {
        const std::optional<double> rate = ReadRate(typed.toStdString());
        if (!rate) {
            showProblem(QStringLiteral("\"%1\" is no interest rate. Enter the percent a year, for example 7.")
                            .arg(typed));
            return;
        }
        // The parsed rate is stored as text through FloatToGeneral.
        facts.rates[k] = FloatToGeneral(*rate);
    }
    commit(facts, QStringLiteral("rate of %1").arg(qs(QuarterName(AskedQuarter(k)))));
}

// Runs from toggled only when the preparer changes the box, because reload blocks the box's
// signals while it sets it.
void LateReturnPane::commitExtension(bool on) {
    LateFacts facts = shown_;
    facts.extension = on;
    commit(facts, QStringLiteral("extension"));
}

// explained_ lets reload redo the text. Each line is HTML-escaped because the label shows rich
// text, with <b> for the heading and <br> between lines.
void LateReturnPane::explain(LateFigure which) {
    explained_ = which;
    QStringList lines;
    for (const std::string& line : ExplainLateFigure(figures_, which)) lines << qs(line).toHtmlEscaped();
    why_->setText(QStringLiteral("<b>Why this number?</b><br>") + lines.join(QStringLiteral("<br>")));
    why_->show();
}

// A rate line maps to its quarter index, line minus kFirstRate. When that quarter is not asked
// for, the target stays as the earlier checks set it, which for any other line is the date filed
// field.
void LateReturnPane::focusLine(int line) {
    QWidget* target = filed_;
    if (line == L::PaymentDate) target = paid_;
    if (line == L::Extension) target = extension_;
    if (line >= L::kFirstRate) {
        const auto it = rates_.find(line - L::kFirstRate);
        if (it != rates_.end()) target = it->second;
    }
    target->setFocus(Qt::OtherFocusReason);
}

// settled and changed reload the pane only while the late return is the document's current page.
// pageChanged reloads it when that page is reached, so a hidden pane catches up when it is shown.
LateReturnPane* InstallLateReturnPane(MainWindow& window) {
    auto* pane = new LateReturnPane(window);
    window.pageView().setOwnPageWidget(kLateReturnPage, pane);
    ReturnDocument& document = window.document();
    // The page shows the return as it stands whenever it is the document's
    // page; hidden, it is brought up to date when it is shown again.
    const auto reloadShown = [pane, &document] {
        if (document.page() == kLateReturnPage) pane->reload();
    };
    QObject::connect(&document, &ReturnDocument::settled, pane, reloadShown);
    QObject::connect(&document, &ReturnDocument::changed, pane, reloadShown);
    QObject::connect(&document, &ReturnDocument::pageChanged, pane, [pane](int page, int) {
        if (page == kLateReturnPage) pane->reload();
    });
    return pane;
}

// Found by the object name the constructor sets.
LateReturnPane* FindLateReturnPane(const MainWindow& window) {
    return window.findChild<LateReturnPane*>(QStringLiteral("pnlLateReturn"));
}

}  // namespace tessel::app
