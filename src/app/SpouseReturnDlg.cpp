/*
 * Edits the five name and SSN fields of a spouse's return in a modal dialog. The constructor fills
 * the fields from the given names. Every text change rebuilds a SpouseReturnNames from the fields
 * and asks MissingSpouseNames what is still lacking. The answer sets the message label and whether
 * Ok is enabled. AskSpouseNames returns the edited names only when the dialog is accepted.
 */
#include "app/SpouseReturnDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "ui_SpouseReturnDlg.h"

namespace tessel::app {

TfrmSpouseReturn::TfrmSpouseReturn(const SpouseReturnNames& names, QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::TfrmSpouseReturn>()) {
    ui_->setupUi(this);
    ui_->edtFirstName->setText(QString::fromStdString(names.firstName));
    ui_->edtLastName->setText(QString::fromStdString(names.lastName));
    ui_->edtSsn->setText(QString::fromStdString(names.ssn));
    ui_->edtSpouseName->setText(QString::fromStdString(names.spouseName));
    ui_->edtSpouseSsn->setText(QString::fromStdString(names.spouseSsn));
    // Each field re-checks the whole set of five, so the message and the Ok button follow the
    // latest text in any field.
    for (QLineEdit* e :
         {ui_->edtFirstName, ui_->edtLastName, ui_->edtSsn, ui_->edtSpouseName, ui_->edtSpouseSsn})
        connect(e, &QLineEdit::textChanged, this, [this] { updateMissing(); });
    connect(ui_->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The fields were filled before these connections existed, so their textChanged signals
    // reached nothing; this call sets the first state.
    updateMissing();
    ui_->edtFirstName->setFocus();
}

TfrmSpouseReturn::~TfrmSpouseReturn() = default;

SpouseReturnNames TfrmSpouseReturn::names() const {
    SpouseReturnNames n;
    n.firstName = ui_->edtFirstName->text().toStdString();
    n.lastName = ui_->edtLastName->text().toStdString();
    n.ssn = ui_->edtSsn->text().toStdString();
    n.spouseName = ui_->edtSpouseName->text().toStdString();
    n.spouseSsn = ui_->edtSpouseSsn->text().toStdString();
    return n;
}

void TfrmSpouseReturn::updateMissing() {
    // names() reads the fields afresh, so the check sees the text just typed.
    const std::vector<std::string> missing = MissingSpouseNames(names());
    QStringList lines;
    for (const std::string& m : missing) lines << QString::fromStdString(m);
    ui_->lblMissing->setText(lines.join(QLatin1Char('\n')));
    // With nothing missing the label hides and Ok is enabled; any missing item disables Ok, so it
    // cannot be clicked until the names are complete.
    ui_->lblMissing->setVisible(!missing.empty());
    ui_->btnOk->setEnabled(missing.empty());
}

std::optional<SpouseReturnNames> AskSpouseNames(QWidget* owner, const SpouseReturnNames& names) {
    TfrmSpouseReturn dialog(names, owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Read before the function returns and the dialog on the stack is destroyed.
    return dialog.names();
}

}  // namespace tessel::app
