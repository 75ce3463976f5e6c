// The print selection dialog: one check box per page copy that a print job
// can take, on two tabs (the five pages of Form 709, and the continuation
// pages of Schedules A, B and D). It opens with the form pages checked and
// every continuation page that has something on it.
#pragma once

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "answers/Answers.h"
#include "print/FormSelect.h"
#include "print/Statements.h"

class QCheckBox;

namespace Ui {
class TfrmSelectedForms;
}

namespace tessel {
struct Finding;
}

namespace tessel::app {

// What the print dialog tells the preparer before printing, kind by kind
// (the review's errors, its warnings, …): how many of each, and the first
// few of all in the order of the kinds. A further kind is one more group.
struct PrintCautionGroup {
    QString one;        // how one is called: "error"
    QString many;       // and more than one: "errors"
    QString label;      // what a listed caution starts with: "Error"
    QStringList texts;  // each caution, in order
};
using PrintCautions = std::vector<PrintCautionGroup>;

// How many cautions the dialog lists before "and N more".
inline constexpr int kCautionsListed = 3;

// The review's findings as the print dialog lists them: the facts of the
// donee worksheet still to confirm, then the other errors, then the warnings
// (its notes are for the screen only). Kinds without findings are left out.
PrintCautions ReviewCautions(const std::vector<Finding>& findings);

class TfrmSelectedForms : public QDialog {
    Q_OBJECT

public:
    // FormCreate: the initial checks come from `store` as it is now.
    explicit TfrmSelectedForms(const TAnswer& store, QWidget* owner = nullptr);
    ~TfrmSelectedForms() override;

    void btnForm709Click();
    void btnScheduleA_AllClick();
    void btnSchedulesBD_AllClick();
    void cbtnClearAllClick();
    void CheckAll();

    // The check boxes, one flag per row of the job's page order.
    PrintSelection selection() const;
    // The return's statements. "Statements" is ticked whenever a ticked page
    // refers to one, and a warning shows while it is not ticked although a
    // ticked page refers to one.
    void setStatements(Statements statements);
    // Whether the statement pages go into the document.
    bool statementsSelected() const;
    // The box under the pages that says what the cautions are (hidden when
    // there are none): the count of each kind and the first few, and the
    // button that closes the dialog and calls `show` (the Review pane).
    // Printing goes on whatever they say.
    void setCautions(PrintCautions cautions, std::function<void()> show);
    // Which copy the job prints: the review copy while "Mark overridden
    // figures" is ticked, else the copy to file.
    bool markOverrides() const;

    // The caption of the button that starts the job ("Preview/Print", or
    // "Export PDF…" when the dialog was opened for Export PDF).
    void setCommandCaption(const QString& caption);
    // A check box by name, e.g. "cbxScheduleA_2_Spouse_3".
    QCheckBox* checkBox(const QString& name) const;

    Ui::TfrmSelectedForms* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Checks the boxes whose names begin with one of `prefixes`.
    void checkNamed(std::initializer_list<const char*> prefixes);
    void checkEvery(bool on);
    // After a tick changed: ticks "Statements" when the ticked pages come to
    // refer to a statement, and shows or hides the warning.
    void statementsFollowPages();

    Statements statements_;
    bool referred_ = false;  // the ticked pages refer to a statement
    std::unique_ptr<Ui::TfrmSelectedForms> ui_;
    bool centred_ = false;
};

}  // namespace tessel::app
