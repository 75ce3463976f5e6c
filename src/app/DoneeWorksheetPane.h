// The Donee Worksheet page: every person who received a 2019 gift (or holds a
// power to withdraw one) with the facts that decide the annual exclusions.
// The program proposes each fact from the donee texts and shows the text
// beside it; the preparer confirms a proposal or enters another value, joins
// two rows that are one person and splits a row that is two. The figures the
// worksheet gives (Schedule A, Part 4, line 2 and page 1, line 10) and the
// facts left to confirm stand at the top.
//
// A return that has not started the worksheet shows why it would and a
// button that starts it. Every change is one step of the document's undo
// history, named in the form's words ("Confirm: Ann Lee, citizenship").
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/Donees.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace tessel::app {

class MainWindow;

class DoneeWorksheetPane : public QWidget {
    Q_OBJECT
public:
    explicit DoneeWorksheetPane(MainWindow& window);

    // Reads the worksheet from the return again, keeping the person and the
    // fact selected where they are still there. While the page is not on
    // screen the reading waits until it is shown.
    void reload();

    // Selects the row of a fact's subject ("p:<key>" a person, "g:..." a
    // gift, whose person is selected) and, when given, that fact.
    void selectSubject(const std::string& subject, std::optional<DoneeFactKind> kind = std::nullopt);

    // The commands of the page; each is one step of the undo history and
    // false when it changed nothing (the reason shown under the facts).
    bool startWorksheet();
    // Confirms the selected fact with the value entered (its proposal when
    // the value was left as proposed).
    bool confirmSelected();
    // Confirms every proposal of the selected person and of its gifts.
    bool confirmAllProposals();
    // Joins the row chosen under "Join with" into the selected person.
    bool joinChosen();
    // Splits the text chosen under "Split off" from the selected person.
    bool splitChosen();

    const DoneeWorksheet& worksheet() const { return w_; }
    // The index of the selected person in worksheet().persons; -1 for none.
    int selectedPerson() const;

    QTableWidget* persons() const { return persons_; }
    QTableWidget* facts() const { return facts_; }
    QTableWidget* gifts() const { return gifts_; }
    QComboBox* valueChoice() const { return valueChoice_; }
    QLineEdit* valueText() const { return valueText_; }
    QLabel* figures() const { return figures_; }
    QLabel* problem() const { return problem_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A fact as the facts table lists it: the person's own, then those of
    // the person's gifts.
    struct FactRow {
        std::string subject;
        std::string who;  // "Ann Lee", "Schedule A, Part 1, item 4"
        DoneeFact fact;
    };

    void fill();
    void fillPerson();
    void fillEditor();
    void updateButtons();
    const FactRow* selectedFact() const;
    // The value the editor holds for the selected fact, as the worksheet
    // keeps it; nullopt (with the reason shown) when it does not read.
    std::optional<std::string> enteredValue(const FactRow& row);
    bool apply(const QString& step, const std::function<bool(TAnswer&)>& edit);
    void showProblem(const QString& text);

    MainWindow& window_;
    DoneeWorksheet w_;
    std::vector<FactRow> rows_;
    bool stale_ = true;    // the return changed while the page was not on screen
    bool filling_ = false;
    QStackedWidget* stack_ = nullptr;
    QPushButton* start_ = nullptr;
    QLabel* figures_ = nullptr;
    QTableWidget* persons_ = nullptr;
    QTableWidget* facts_ = nullptr;
    QTableWidget* gifts_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QComboBox* valueChoice_ = nullptr;
    QLineEdit* valueText_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* confirmAll_ = nullptr;
    QComboBox* joinWith_ = nullptr;
    QPushButton* join_ = nullptr;
    QComboBox* splitText_ = nullptr;
    QPushButton* split_ = nullptr;
    QLabel* problem_ = nullptr;
};

// The words of the undo step that confirms `c` on worksheet `w` ("Confirm:
// Ann Lee, citizenship"); the Review pane's fix uses the same words.
QString DoneeConfirmStep(const DoneeWorksheet& w, const DoneeConfirmation& c);
// The undo step that starts the worksheet.
QString DoneeStartStep();

// Puts the Donee Worksheet page into the window: the view the window shows
// for the page (the tree's and the Display menu's "Donee Worksheet"),
// following the return through the document's signals. Call before FormCreate.
DoneeWorksheetPane* InstallDoneeWorksheetPane(MainWindow& window);

// The page of a window, or nullptr when it has none.
DoneeWorksheetPane* FindDoneeWorksheetPane(const MainWindow& window);

}  // namespace tessel::app
