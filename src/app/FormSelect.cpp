#include "app/FormSelect.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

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
    for (int i = 0; i < kPrintRowCount; ++i)
        if (QCheckBox* box = checkBox(QString::fromUtf8(rows[i].checkBox.data(), rows[i].checkBox.size())))
            box->setChecked(initial[i]);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, &TfrmSelectedForms::statementsFollowPages);
    setStatements({});
}

TfrmSelectedForms::~TfrmSelectedForms() = default;

void TfrmSelectedForms::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen rather than on the main window.
    if (centred_) return;
    centred_ = true;
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TfrmSelectedForms::setReviewErrors(int count, std::function<void()> show) {
    ui_->pnlReviewErrors->setVisible(count > 0);
    ui_->lblReviewErrors->setText(
        count == 1
            ? QStringLiteral("The review finds 1 error in this return; you may print it all the same.")
            : QStringLiteral("The review finds %1 errors in this return; you may print it all the same.")
                  .arg(count));
    disconnect(ui_->btnShowReview, nullptr, this, nullptr);
    connect(ui_->btnShowReview, &QPushButton::clicked, this, [this, show] {
        // The errors are shown in the window's Review pane; the dialog closes
        // so that the user can go to them.
        reject();
        if (show) show();
    });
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
        const QCheckBox* box = checkBox(QString::fromUtf8(rows[i].checkBox.data(), rows[i].checkBox.size()));
        selected[i] = box && box->isChecked();
    }
    return selected;
}

void TfrmSelectedForms::setStatements(Statements statements) {
    statements_ = std::move(statements);
    ui_->cbxStatements->setEnabled(!statements_.empty());
    referred_ = SelectionRefersToStatement(statements_, selection());
    ui_->cbxStatements->setChecked(referred_);
    statementsFollowPages();
}

bool TfrmSelectedForms::statementsSelected() const {
    return ui_->cbxStatements->isChecked() && !statements_.empty();
}

void TfrmSelectedForms::statementsFollowPages() {
    const bool referred = SelectionRefersToStatement(statements_, selection());
    if (referred && !referred_) ui_->cbxStatements->setChecked(true);
    referred_ = referred;
    ui_->lblStatementsUnticked->setVisible(referred && !ui_->cbxStatements->isChecked());
}

void TfrmSelectedForms::checkNamed(std::initializer_list<const char*> prefixes) {
    for (QCheckBox* box : findChildren<QCheckBox*>())
        for (const char* prefix : prefixes)
            if (box->objectName().startsWith(QLatin1String(prefix))) box->setChecked(true);
}

void TfrmSelectedForms::checkEvery(bool on) {
    // "Statements" is disabled while the return has none, and stays unchecked.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        if (box->isEnabled() || !on) box->setChecked(on);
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
