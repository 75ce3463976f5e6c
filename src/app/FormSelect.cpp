/*
 * The print selection dialog. The constructor ticks each page box from DefaultPrintSelection and
 * wires the buttons. It connects every page box and "Statements" to statementsFollowPages, which
 * keeps "Statements" in step with the ticked pages through referred_. selection() reads the boxes
 * back in row order, finding each by the name PrintBoxName gives. ReviewCautions sorts the
 * review's findings into groups, and setCautions turns the groups into the summary panel. The
 * dialog centres itself on the screen the first time it shows.
 */
#include "app/FormSelect.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "app/PageWidgets.h"
#include "review/Review.h"
#include "ui_FormSelect.h"

namespace tessel::app {

TfrmSelectedForms::TfrmSelectedForms(const TAnswer& store, QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::TfrmSelectedForms>()) {
    ui_->setupUi(this);
    // The pop-up menu of the tab control; its shortcut works anywhere in the dialog.
    ui_->tbctrlMain->addAction(ui_->popCheckAll);
    ui_->popCheckAll->setShortcutContext(Qt::WindowShortcut);
    connect(ui_->popCheckAll, &QAction::triggered, this, &TfrmSelectedForms::CheckAll);
    connect(ui_->btnForm709, &QPushButton::clicked, this, &TfrmSelectedForms::btnForm709Click);
    connect(ui_->btnScheduleA_All, &QPushButton::clicked, this, &TfrmSelectedForms::btnScheduleA_AllClick);
    connect(ui_->btnSchedulesBD_All, &QPushButton::clicked, this,
            &TfrmSelectedForms::btnSchedulesBD_AllClick);
    connect(ui_->cbtnClearAll, &QPushButton::clicked, this, &TfrmSelectedForms::cbtnClearAllClick);
    connect(ui_->cbtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->Cancelbtn1, &QPushButton::clicked, this, &QDialog::reject);

    // FormCreate
    ui_->tbctrlMain->setCurrentWidget(ui_->tabitmGenInfo);
    const PrintSelection initial = DefaultPrintSelection(store);
    const auto& rows = PrintSelectionRows();
    // A row whose box does not exist is skipped here, and selection() reports it as unticked.
    for (int i = 0; i < kPrintRowCount; ++i)
        if (QCheckBox* box = checkBox(QString::fromStdString(PrintBoxName(rows[i].page, rows[i].copy))))
            box->setChecked(initial[i]);
    // These connections are made after the initial ticks, so setting those ticks calls nothing.
    // "Statements" is a check box too: unticking it calls statementsFollowPages, which then shows
    // the warning.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        if (box != ui_->cbxMarkOverrides)
            connect(box, &QCheckBox::toggled, this, &TfrmSelectedForms::statementsFollowPages);
    // The copy to file unless the preparer asks for a review copy, every time.
    ui_->cbxMarkOverrides->setChecked(false);
    connect(ui_->cbxMarkOverrides, &QCheckBox::toggled, ui_->lblMarkOverrides, &QWidget::setVisible);
    // Starts with no statements, so "Statements" is disabled until the caller passes the return's
    // statements through setStatements.
    setStatements({});
}

TfrmSelectedForms::~TfrmSelectedForms() = default;

void TfrmSelectedForms::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen rather than on the main window.
    if (centred_) return;
    centred_ = true;
    // screen() can be null before the dialog is placed. The primary screen is then used, and with
    // neither the dialog stays where Qt put it.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

PrintCautions ReviewCautions(const std::vector<Finding>& findings) {
    // The facts of the donee worksheet still to confirm come first: the
    // exclusions on the paper count none of them yet.
    PrintCautionGroup facts{QStringLiteral("unconfirmed fact of the donee worksheet"),
                            QStringLiteral("unconfirmed facts of the donee worksheet"), QStringLiteral("Unconfirmed"),
                            {}};
    PrintCautionGroup errors{QStringLiteral("error"), QStringLiteral("errors"), QStringLiteral("Error"), {}};
    PrintCautionGroup warnings{QStringLiteral("warning"), QStringLiteral("warnings"), QStringLiteral("Warning"),
                               {}};
    for (const Finding& f : findings) {
        // The donee-fact id sends a finding to facts whatever its severity. A finding that is
        // neither an error nor a warning (a note) is dropped.
        if (f.id == "donee-fact-unconfirmed")
            facts.texts << QString::fromStdString(f.text);
        else if (f.severity == Severity::Error)
            errors.texts << QString::fromStdString(f.text);
        else if (f.severity == Severity::Warning)
            warnings.texts << QString::fromStdString(f.text);
    }
    PrintCautions cautions;
    // The order of this list is the order the dialog shows. The groups are moved, so the locals
    // must not be used afterwards.
    for (PrintCautionGroup* g : {&facts, &errors, &warnings})
        if (!g->texts.isEmpty()) cautions.push_back(std::move(*g));
    return cautions;
}

void TfrmSelectedForms::setCautions(PrintCautions cautions, std::function<void()> show) {
    QStringList counts;
    QStringList listed;
    int total = 0;
    // listed fills in group order until it holds kCautionsListed lines. Example: with 2 errors and
    // 4 warnings it lists both errors and the first warning, while total still counts 6.
    for (const PrintCautionGroup& g : cautions) {
        if (g.texts.isEmpty()) continue;
        const int n = static_cast<int>(g.texts.size());
        counts << QStringLiteral("%1 %2").arg(n).arg(n == 1 ? g.one : g.many);
        for (const QString& text : g.texts)
            if (listed.size() < kCautionsListed) listed << QStringLiteral("\u2022 %1: %2").arg(g.label, text);
        total += n;
    }
    ui_->pnlReviewFindings->setVisible(total > 0);
    QString said = counts.join(QStringLiteral(", "));
    // Only the last ", " becomes " and ": "1 unconfirmed fact of the donee worksheet, 2 errors, 4
    // warnings" reads "..., 2 errors and 4 warnings".
    if (counts.size() > 1) {
        const qsizetype last = said.lastIndexOf(QStringLiteral(", "));
        said.replace(last, 2, QStringLiteral(" and "));
    }
    ui_->lblReviewFindings->setText(
        QStringLiteral("Before you print: the review finds %1 in this return. You may print it all the same.")
            .arg(said));
    // With total 6 and 3 listed, this adds "… and 3 more in the Review pane"; when everything was
    // listed, nothing is added.
    if (total > listed.size()) listed << QStringLiteral("\u2026 and %1 more in the Review pane").arg(total - listed.size());
    ui_->lblFirstFindings->setText(listed.join(QLatin1Char('\n')));
    // The accessible name repeats the summary text, so a screen reader announces it for the panel.
    ui_->pnlReviewFindings->setAccessibleName(ui_->lblReviewFindings->text());
    ui_->btnShowReview->setVisible(static_cast<bool>(show));
    // Drops the connection of an earlier setCautions call, so a click calls only the latest `show`
    // and not each one passed before.
    disconnect(ui_->btnShowReview, nullptr, this, nullptr);
    connect(ui_->btnShowReview, &QPushButton::clicked, this, [this, show] {
        // The findings are shown in the window's Review pane; the dialog
        // closes without printing so that the user can go to them.
        reject();
        if (show) show();
    });
}

bool TfrmSelectedForms::markOverrides() const {
    return ui_->cbxMarkOverrides->isChecked();
}

void TfrmSelectedForms::setCommandCaption(const QString& caption) {
    ui_->cbtnOk->setText(caption);
}

QCheckBox* TfrmSelectedForms::checkBox(const QString& name) const {
    return findChild<QCheckBox*>(name);
}

PrintSelection TfrmSelectedForms::selection() const {
    PrintSelection selected{};
    const auto& rows = PrintSelectionRows();
    for (int i = 0; i < kPrintRowCount; ++i) {
        const QCheckBox* box = checkBox(QString::fromStdString(PrintBoxName(rows[i].page, rows[i].copy)));
        // A box that is missing counts as unticked.
        selected[i] = box && box->isChecked();
    }
    return selected;
}

void TfrmSelectedForms::setStatements(Statements statements) {
    statements_ = std::move(statements);
    ui_->cbxStatements->setEnabled(!statements_.empty());
    // referred_ is set from the ticks first, so the call below sees no change and does not tick
    // the box again. That call also updates the warning when setChecked changed nothing and so
    // emitted no toggle.
    referred_ = SelectionRefersToStatement(statements_, selection());
    ui_->cbxStatements->setChecked(referred_);
    statementsFollowPages();
}

bool TfrmSelectedForms::statementsSelected() const {
    // A ticked box with no statements still means no statement pages.
    return ui_->cbxStatements->isChecked() && !statements_.empty();
}

void TfrmSelectedForms::statementsFollowPages() {
    const bool referred = SelectionRefersToStatement(statements_, selection());
    // Ticks only when the pages change from not referring to referring. A user who then unticks
    // "Statements" keeps it unticked, and the warning shows instead.
    if (referred && !referred_) ui_->cbxStatements->setChecked(true);
    referred_ = referred;
    ui_->lblStatementsUnticked->setVisible(referred && !ui_->cbxStatements->isChecked());
}

void TfrmSelectedForms::checkNamed(std::initializer_list<const char*> prefixes) {
    // Matches by object-name prefix from the UI file. It only ticks boxes and never clears one.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        for (const char* prefix : prefixes)
            if (box->objectName().startsWith(QLatin1String(prefix))) box->setChecked(true);
}

void TfrmSelectedForms::checkEvery(bool on) {
    // "Statements" is disabled while the return has none, and stays
    // unchecked. "Mark overridden figures" chooses the copy, not pages: the
    // page buttons leave it alone.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        if (box != ui_->cbxMarkOverrides && (box->isEnabled() || !on)) box->setChecked(on);
}

void TfrmSelectedForms::btnForm709Click() {
    checkNamed({"cbxForm709_"});
}

void TfrmSelectedForms::btnScheduleA_AllClick() {
    checkNamed({"cbxScheduleA_"});
}

void TfrmSelectedForms::btnSchedulesBD_AllClick() {
    checkNamed({"cbxScheduleB_", "cbxScheduleD_"});
}

void TfrmSelectedForms::cbtnClearAllClick() {
    checkEvery(false);
}

void TfrmSelectedForms::CheckAll() {
    checkEvery(true);
}

}  // namespace tessel::app
