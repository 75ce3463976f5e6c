// Create Spouse's Return: shows the names and SSNs the consenting spouse's
// return will be made with, for the user to correct before it is made.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "returns/Spouse.h"

namespace Ui {
class TfrmSpouseReturn;
}

namespace tessel::app {

class TfrmSpouseReturn : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSpouseReturn(const SpouseReturnNames& names, QWidget* owner = nullptr);
    ~TfrmSpouseReturn() override;

    // The names as the fields show them now.
    SpouseReturnNames names() const;

    Ui::TfrmSpouseReturn* ui() const { return ui_.get(); }

private:
    // Create is offered only while the names are complete; what is missing
    // is said below the fields.
    void updateMissing();

    std::unique_ptr<Ui::TfrmSpouseReturn> ui_;
};

// Shows the dialog modally over `owner`: the names on Create, nothing on Cancel.
std::optional<SpouseReturnNames> AskSpouseNames(QWidget* owner, const SpouseReturnNames& names);

}  // namespace tessel::app
