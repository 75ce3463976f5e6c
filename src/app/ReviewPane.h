// The Review pane: a dock beside the page that lists what is wrong or missing
// in the return (the findings of the return review), refreshed after every
// recalculation. Activating a finding (double click or Enter) shows its page
// copy and puts the focus in its field; "Fix" (a button under the list and the
// list's context menu) applies the change the review offers for it, and
// "Fix All" every change it offers.
#pragma once

#include <QDockWidget>
#include <optional>
#include <vector>

#include "print/PrtSend.h"
#include "review/Review.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace tessel::app {

class MainWindow;

class ReviewPane : public QDockWidget {
    Q_OBJECT
public:
    explicit ReviewPane(MainWindow& window);

    // Reviews the answer store as it is now and lists the findings. The pane
    // shows itself when errors appear where there were none.
    void refresh();
    const std::vector<Finding>& findings() const { return findings_; }
    int errorCount() const;
    // Shows the pane, raised, with the focus in its list.
    void showPane();
    // Shows the finding's page copy and focuses its field.
    void goTo(const Finding& finding);
    // Shows the change the finding's fix makes and, when the user agrees,
    // makes it (an override is marked as one) and recomputes the return.
    // False when the finding has no fix or the user declines.
    bool applyFix(const Finding& finding);
    // Fix All: asks once, then applies every fix the review offers, in
    // rounds until it offers none (a fix may lead to others), as one step
    // of the undo history. When the fixes do not come to rest it applies
    // nothing and names, in a message, the fixes that kept changing lines.
    // False when nothing changed.
    bool applyAllFixes();

    QListWidget* list() const { return list_; }
    // The finding of the selected item, or nullptr.
    const Finding* selected() const;
    QPushButton* fixButton() const { return fix_; }
    QPushButton* fixAllButton() const { return fixAll_; }
    // The whole text of the selected finding, under the list.
    QLabel* detail() const { return detail_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Docked left or right of the page, where the user sets its width (not
    // floating, and not below the page on a narrow screen).
    bool besideThePage();

private:
    void activated(QListWidgetItem* item);
    void showMenu(const QPoint& at);
    // The selected finding's whole text, and whether it can be fixed.
    void showDetail();

    MainWindow& window_;
    QListWidget* list_ = nullptr;
    QPushButton* fix_ = nullptr;
    QPushButton* fixAll_ = nullptr;
    QLabel* detail_ = nullptr;
    std::vector<Finding> findings_;
    bool hadErrors_ = false;
};

// Puts the Review pane into the window: the dock (hidden until the review
// finds an error), the Display menu item "Review" and the toolbar button
// that show and hide it, and the refresh after every recalculation. The
// width the user gives it is one of the window's settings (Settings), kept
// from one start to the next. Call before FormCreate.
ReviewPane* InstallReviewPane(MainWindow& window);

// The pane of a window, or nullptr when it has none.
ReviewPane* FindReviewPane(const MainWindow& window);

}  // namespace tessel::app
