// The Review pane: a dock beside the page that lists what is wrong or missing
// in the return (the findings of the return review), refreshed after every
// recalculation. Activating a finding (double click or Enter) shows its page
// copy and puts the focus in its field; "Fix" (a button under the list and the
// list's context menu) applies the change the review offers for it.
#pragma once

#include <QDockWidget>
#include <optional>
#include <vector>

#include "print/PrtSend.h"
#include "review/Review.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace tessel::app {

class TfrmMain;

class ReviewPane : public QDockWidget {
    Q_OBJECT
public:
    explicit ReviewPane(TfrmMain& window);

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

    QListWidget* list() const { return list_; }
    QPushButton* fixButton() const { return fix_; }

private:
    void activated(QListWidgetItem* item);
    // The finding of the selected item, or nullptr.
    const Finding* selected() const;
    void showMenu(const QPoint& at);
    const PrintedFields* printedFields();

    TfrmMain& window_;
    QListWidget* list_ = nullptr;
    QPushButton* fix_ = nullptr;
    std::vector<Finding> findings_;
    std::optional<PrintedFields> printed_;
    bool printedRead_ = false;
    bool statements_ = false;  // the templates include the statement pages
    bool hadErrors_ = false;
};

// Puts the Review pane into the window: the dock (hidden until the review
// finds an error), the Display menu item "Review" and the toolbar button
// that show and hide it, and the refresh after every recalculation. Call
// before FormCreate.
ReviewPane* InstallReviewPane(TfrmMain& window);

// The pane of a window, or nullptr when it has none.
ReviewPane* FindReviewPane(const TfrmMain& window);

}  // namespace tessel::app
