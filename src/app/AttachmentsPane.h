// The Attachments page: the statements attached to the return (appraisals,
// trust instruments, election statements, the DSUE support), listed with
// their kind, title and gift items, and edited in place: a kind, a title,
// the items ("1:3, 3S:1") and a multi-line text. Add, Remove, Move up and
// Move down change the list. Every change goes to the return through
// ReturnDocument::setAttachments, so it is an edit like any other: a step of
// the undo history (Edit > Undo puts the list back), the return marked
// unsaved, Save keeps it, and the review follows it.
#pragma once

#include <QWidget>
#include <vector>

#include "answers/Attachments.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tessel::app {

class MainWindow;

class AttachmentsPane : public QWidget {
    Q_OBJECT
public:
    explicit AttachmentsPane(MainWindow& window);

    // Reads the attachments from the return again (another return, a fix).
    void reload();
    // Shows attachment `index` in the editor.
    void select(int index);
    int selected() const;

    void addAttachment();
    void removeAttachment();
    void moveAttachment(int by);

    QListWidget* list() const { return list_; }
    QComboBox* kind() const { return kind_; }
    QLineEdit* title() const { return title_; }
    QLineEdit* items() const { return items_; }
    QPlainTextEdit* text() const { return text_; }
    // What is wrong with the items typed, or why a change was refused.
    QLabel* problem() const { return problem_; }

private:
    // Puts the list into the return; false (with the reason shown) when it
    // does not fit. With `mergeKey`, what is typed into one field of one
    // attachment is one step of the undo history while the typing goes on.
    bool commit(const std::vector<Attachment>& all, int select, const QString& mergeKey = {});
    // The editor's fields into the selected attachment.
    void editorEdited();
    void showEditor();
    void updateButtons();
    QString caption(const Attachment& a) const;

    MainWindow& window_;
    std::vector<Attachment> shown_;  // the attachments as the list shows them
    bool committing_ = false;        // our own change: the editor stays as it is
    bool filling_ = false;           // the editor is being filled, not edited
    QListWidget* list_ = nullptr;
    QComboBox* kind_ = nullptr;
    QLineEdit* title_ = nullptr;
    QLineEdit* items_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
};

// Puts the Attachments page into the window: the view the window shows for
// the page (the tree's and the Display menu's "Attachments"), following the
// return through the document's signals. Call before FormCreate.
AttachmentsPane* InstallAttachmentsPane(MainWindow& window);

// The page of a window, or nullptr when it has none.
AttachmentsPane* FindAttachmentsPane(const MainWindow& window);

}  // namespace tessel::app
