/*
 * Runs the Shrink Screen Font dialog and turns its choice into a number. The constructor picks the
 * list row that matches the starting amount. value() parses the text of the selected row back into
 * a number. ShrinkScreenFont wraps both around one modal exec and writes back only on Ok. The help
 * button passes helpPage() to the shell.
 */
#include "app/ShrinkFontDlg.h"

#include <cmath>

#include "answers/Misc.h"
#include "ui_ShrinkFontDlg.h"

namespace tessel::app {

TfrmShrinkFont::TfrmShrinkFont(double fontShrink, platform::Shell& shell, std::string helpFolder,
                               QWidget* owner)
    : QDialog(owner),
      ui_(std::make_unique<Ui::TfrmShrinkFont>()),
      start_(fontShrink),
      shell_(shell),
      helpFolder_(std::move(helpFolder)) {
    ui_->setupUi(this);
    setFixedSize(434, 159);
    // The item of the amount in half points; an amount off the list selects none.
    const double position = std::trunc(fontShrink / 0.5);
    // Each half point is one row: 1.5 gives row 3 and 0.7 truncates to row 1. A negative amount,
    // or one past the last row, gives -1, which leaves nothing selected.
    const int row = position >= 0 && position < ui_->ListBox1->count() ? static_cast<int>(position) : -1;
    ui_->ListBox1->setCurrentRow(row);
    connect(ui_->btnHelp, &QPushButton::clicked, this, [this] { shell_.open(helpPage()); });
    connect(ui_->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmShrinkFont::~TfrmShrinkFont() = default;

double TfrmShrinkFont::value() const {
    const QListWidgetItem* item = ui_->ListBox1->currentItem();
    // With no row selected, the starting amount comes back, so Ok on an empty selection keeps the
    // old value.
    if (!item || !item->isSelected()) return start_;
    return item->text().toDouble();
}

std::string TfrmShrinkFont::helpPage() const {
    return AddTrailingDelimiter(helpFolder_) + "options_menu" + PathDelimiter + "shrink_fonts.htm";
}

bool ShrinkScreenFont(QWidget* owner, double& fontShrink, platform::Shell& shell,
                      const std::string& helpFolder) {
    // The dialog lives on the stack, so value() has to be read before the function returns and
    // destroys it.
    TfrmShrinkFont dialog(fontShrink, shell, helpFolder, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    fontShrink = dialog.value();
    return true;
}

}  // namespace tessel::app
