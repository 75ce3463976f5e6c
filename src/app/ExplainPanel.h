// The "Why this number?" panel: a dock beside the page that tells why a
// computed field has its figure — the line's rule in the form's words, the
// lines it comes from with their values (each a link to its field), the
// result, and the reasons where the figure is not the rule's plain result
// (an overridden field shows the computed value beside the typed one).
//
// It opens from the context menu of a field, with Shift+F1 on the focused
// field, and from the Review pane for a finding's line; while it is open it
// follows the field the user moves to. Back returns along the links followed.
#pragma once

#include <QDockWidget>
#include <optional>
#include <vector>

#include "explain/Explain.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tessel::app {

class MainWindow;

class ExplainPanel : public QDockWidget {
    Q_OBJECT
public:
    explicit ExplainPanel(MainWindow& window);

    // Shows the panel with the explanation of a line of the return (an
    // entered line shows its name and value only).
    void explain(const LineAddress& at);
    // The line shown, if any.
    std::optional<LineAddress> shown() const { return shown_; }
    // Follows the link of input `index`: shows its field and explains it.
    void follow(size_t index);
    // Back to the line shown before the last link followed.
    void back();

    // The field a context menu was opened on, until the menu's command ran.
    void setContextField(QWidget* field) { contextField_ = field; }
    // The line of a field of the page on screen, if it is one.
    std::optional<LineAddress> lineOfField(const QWidget* field) const;
    // Runs the command: the context menu's field, else the Review pane's
    // current finding when its list has the focus, else the focused field.
    void runCommand();
    // The page's fields changed (another page or copy): follow their focus.
    void watchFields();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void goTo(const LineAddress& at);
    void render();

    MainWindow& window_;
    QWidget* body_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* value_ = nullptr;
    QLabel* rule_ = nullptr;
    QVBoxLayout* inputs_ = nullptr;
    QLabel* result_ = nullptr;
    QLabel* why_ = nullptr;
    QPushButton* back_ = nullptr;
    std::optional<LineAddress> shown_;
    std::optional<Explanation> explanation_;
    std::vector<LineAddress> history_;
    QWidget* contextField_ = nullptr;
};

// Puts the panel into the window (hidden until asked for): the command
// "Why this number?" in the fields' context menu (Shift+F1), the Review
// pane's item of the same name, and the refresh after every recalculation.
// Call after InstallReviewPane and before FormCreate.
ExplainPanel* InstallExplainPanel(MainWindow& window);

ExplainPanel* FindExplainPanel(const MainWindow& window);

}  // namespace tessel::app
