// The Late Return page: a 2019 return filed or paid after its due date. The
// preparer enters the filing date (none: the return is taken as filed today,
// and the page says so), the payment date (none: the filing date), whether an
// extension of time to file was filed, and the underpayment rate of each
// quarter the program does not know up to the payment date. The page shows,
// read-only, the months late, the penalties for filing and paying late, the
// interest on the tax and on the filing penalty and the total due, each with
// "Why this number?"; they are estimates while a rate is missing, and none of
// them is on the form. Each entry is an edit of the return through
// ReturnDocument::change: one step of the undo history, the return marked
// unsaved, kept in the client file (page 19, copy 24).
#pragma once

#include <QWidget>
#include <map>
#include <vector>

#include "calc/LateReturn.h"

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessel::app {

class MainWindow;

class LateReturnPane : public QWidget {
    Q_OBJECT
public:
    explicit LateReturnPane(MainWindow& window);

    // Shows the return's facts and figures again (an edit, Undo, another return).
    void reload();
    // Puts the focus on the field of a line of the page's copy (a finding).
    void focusLine(int line);

    QLineEdit* filed() const { return filed_; }
    QLineEdit* paid() const { return paid_; }
    QCheckBox* extension() const { return extension_; }
    // The rate field of a quarter the program does not know, or null when the
    // page does not ask for it.
    QLineEdit* rate(interest::Quarter quarter) const;
    // The figure shown for `which` (read-only) and what explains it.
    QLineEdit* figure(LateFigure which) const;
    QLabel* explanation() const { return why_; }
    // What the page says of the dates (filed today, on time, an estimate).
    QLabel* status() const { return status_; }
    // Why an entry was not taken.
    QLabel* problem() const { return problem_; }

private:
    void commitDate(QLineEdit* field);
    void commitRate(int k);
    void commitExtension(bool on);
    bool commit(const LateFacts& facts, const QString& what);
    void rebuildRates(const std::vector<int>& asked);
    void explain(LateFigure which);
    void showProblem(const QString& text);

    MainWindow& window_;
    LateFacts shown_;
    LateFigures figures_;
    LateFigure explained_ = LateFigure::MonthsLate;
    bool explaining_ = false;
    QLineEdit* filed_ = nullptr;
    QLineEdit* paid_ = nullptr;
    QCheckBox* extension_ = nullptr;
    QLabel* filedNote_ = nullptr;
    QWidget* ratesBox_ = nullptr;
    QFormLayout* ratesForm_ = nullptr;
    QLabel* ratesNote_ = nullptr;
    std::vector<int> asked_;                // the quarters asked for, as indexes after the last known
    std::map<int, QLineEdit*> rates_;       // by index
    QGroupBox* figuresBox_ = nullptr;
    std::map<LateFigure, QLineEdit*> figureFields_;
    QLabel* status_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* why_ = nullptr;
};

// Puts the Late Return page into the window: the view the window shows for
// the page (under Form 709 page 1 in the tree, "Late Return" in the Display
// menu), following the return through the document's signals. Call before
// FormCreate.
LateReturnPane* InstallLateReturnPane(MainWindow& window);

// The page of a window, or nullptr when it has none.
LateReturnPane* FindLateReturnPane(const MainWindow& window);

}  // namespace tessel::app
