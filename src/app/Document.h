// The return the window shows, as one object: its answer store (with the
// work totals its calculation carries from pass to pass), the file it was
// read from or saved to, whether it holds unsaved changes, whether it was
// recovered from a damaged file, the page copy on screen, and the findings
// of the review of its last settle.
//
// Every change of the answers goes through the document: an edit is a
// command on its undo stack (change()), another return takes its place
// through replaceReturn(). Either settles the return once, reviews it once
// and tells the views through the signals; nobody else writes the answers.
// Unsaved changes are the undo stack's clean state.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "review/Review.h"

class QFileSystemWatcher;
class QUndoStack;

namespace tessel {
class FileLock;
}

namespace tessel::platform {
class BusyCursor;
}

namespace tessel::app {

// The name a return without a file is shown by (and Save As proposes when the
// return names nobody). The document itself keeps such a return's file name
// empty, whichever spelling it was given.
inline constexpr const char* kUntitledFile = "Untitled.rf9";

// A file name that counts as no name at all: empty or "UNTITLED.RF9" in any
// letter case. Saving such a return asks for a name.
bool IsUntitled(const std::string& fileName);

class ReturnDocument : public QObject {
    Q_OBJECT

public:
    // Changes the answers of the return; false when it changed nothing.
    using Edit = std::function<bool(TAnswer&)>;
    // Reviews a settled return.
    using Reviewer = std::function<std::vector<Finding>(const TAnswer&)>;

    explicit ReturnDocument(QObject* parent = nullptr);
    ~ReturnDocument() override;

    // ----- The answers ----------------------------------------------------------
    // There is no return before the window's start-up and after it closed.
    bool hasStore() const { return store_ != nullptr; }
    const TAnswer& store() const { return *store_; }

    // One edit, as a command on the undo stack named `text` ("Entry:
    // Schedule A, ..."): applies `edit`, settles the return and says so.
    // The command keeps the store's journal of the edit and its settle (the
    // lines that changed and the calculation's state), from which Undo and
    // Redo put back every line, flag and work total exactly. An edit that
    // changes nothing leaves no command and keeps the steps Redo could take;
    // one that throws leaves the return as it was. False when nothing changed.
    // Edits with the same non-empty `mergeKey` that follow one another (the
    // keys typed into one attachment's text) are one step, until the return
    // is saved; one that ends where the step began leaves no step.
    bool change(const QString& text, const Edit& edit, const QString& mergeKey = {});
    // Settles the return as it stands, without an undo step (Refresh).
    void settle();

    // How a return takes the place of the one shown.
    struct Replacement {
        QString fileName;   // empty: untitled
        bool unsaved = false;  // nothing of it is on disk yet (recovered, spouse's)
        QString recovered;  // what a recovery lost; empty: read whole
        // The lock held on the file (none: opened read-only, no file, or a
        // folder where no lock can be written).
        std::shared_ptr<FileLock> lock;
        // Another window holds the file: this one may not save over it.
        bool readOnly = false;
    };
    // The one way another return comes in (New, Open, reopening, import,
    // recovery, the spouse's return, start-up; null at close): the undo
    // history goes, the page is none until the window shows one, and the
    // return is settled once. `replaced` then tells the window to show it.
    void replaceReturn(std::unique_ptr<TAnswer> store, const Replacement& how);

    // ----- The review -------------------------------------------------------------
    // The document reviews the return after every settle; the panes, the
    // print dialog and the title read its findings (a recovered return's
    // warning first).
    const std::vector<Finding>& findings() const { return findings_; }
    // That review of another state of the return (each round of Fix All).
    std::vector<Finding> review(const TAnswer& store) const {
        return reviewer_ ? reviewer_(store) : reviewReturn(store);
    }
    // Where the print templates are (the window's RTF and DAT folders; none:
    // the review leaves out the checks of the printed boxes). The review
    // fits every printed text to its box and every amount to its column
    // with them; they are read once, at the next review.
    void setPrintFolders(std::optional<PrintFolders> folders);
    // The printed pages' fields of those templates, read once and shared
    // with whoever else reviews returns in this window (the Returns view):
    // reading them is a good part of start-up. No fields: no folders, or
    // templates that could not be read.
    struct PrintedForReview {
        std::shared_ptr<const PrintedFields> fields;
        bool statements = false;  // the templates include the statement pages
    };
    PrintedForReview printedForReview() const;
    // The return review of `store` with what the print templates say.
    std::vector<Finding> reviewReturn(const TAnswer& store) const;
    // Puts another review in the return review's place (tests); none: the
    // return review again. The return shown is reviewed anew at once.
    void setReviewer(Reviewer reviewer);

    QUndoStack* undoStack() const { return undo_; }
    // The wait cursor shown while the return settles.
    void setBusyCursor(platform::BusyCursor* cursor) { cursor_ = cursor; }

    // ----- The attachments ------------------------------------------------------
    std::vector<Attachment> attachments() const { return ReadAttachments(*store_); }
    // Puts `attachments` in place of the return's: the one way the window
    // edits them (the Attachments page; the review's fixes go through the
    // store like any fix). It is an edit like any other, a step of the undo
    // history. Throws AttachmentRoomError, the return unchanged, when they do
    // not fit. False when nothing changed.
    bool setAttachments(const std::vector<Attachment>& attachments, const QString& mergeKey = {});

    // ----- The file ---------------------------------------------------------------
    // Writes the return to the client file `path` (whole or not at all);
    // throws FileError when it cannot. Does not change the name or the
    // unsaved mark.
    void saveTo(const std::string& path);
    const QString& fileName() const { return fileName_; }
    // No file name yet: Save asks for one.
    bool isUntitled() const { return IsUntitled(fileName_.toStdString()); }
    // Save As wrote the return to `name`, whose lock is now the return's (the
    // old file's lock is given up; a read-only return is no longer one).
    void setFile(const QString& name, std::shared_ptr<FileLock> lock);
    const std::shared_ptr<FileLock>& lock() const { return lock_; }
    // The program ends (a signal): the lock goes at once, whoever else
    // shares it; the return stays as it is.
    void releaseLock();
    // Opened while another window held the file: Save asks for another name.
    bool isReadOnly() const { return readOnly_; }

    // The file on disk is no longer the one read or saved here (another
    // program wrote or removed it).
    bool changedOnDisk() const;
    // The user keeps this window's version of a file changed on disk: the
    // change is not reported again (a save over it still asks).
    void keepOwnVersion();

    // Unsaved changes: the undo stack away from the state last saved.
    // setModified(false) marks the return saved (and no longer a recovered
    // one); setModified(true) marks it unsaved whatever Undo does.
    bool isModified() const;
    void setModified(bool on);

    // The return was recovered from a damaged file; `lost` says from where on
    // its entries were lost. Empty: it was not (or no longer is).
    const QString& recovered() const { return recovered_; }

    // ----- The page copy on screen ------------------------------------------------
    // -1 while no page is shown.
    int page() const { return page_; }
    int copy() const { return copy_; }
    void setPage(int page, int copy);

signals:
    // The answers changed: edited, undone, redone, or another return took
    // the place of this one.
    void changed();
    void modifiedChanged(bool modified);
    // The return was settled (and reviewed): the views show the new answers.
    void settled();
    // Another return took the place of the one shown (after it settled).
    void replaced();
    void fileNameChanged(const QString& name);
    void readOnlyChanged(bool readOnly);
    // Another program changed (or removed) the file since it was read or
    // saved here; sent once for each change.
    void fileChangedOnDisk();
    void recoveredChanged(const QString& lost);
    void pageChanged(int page, int copy);

private:
    class Change;
    friend class Change;

    TAnswer& answers() { return *store_; }
    // One spelling of "no file": an untitled name is kept empty.
    void setFileName(const QString& name);
    void setRecovered(const QString& lost);
    // SettleReturn over the store.
    void settleStore();
    // Reviews the settled return and tells the views.
    void afterSettle();
    void rebuildFindings();
    // Watches the file named now and takes its present contents as the ones
    // read or saved.
    void watchFile();
    // Watches the file at its name again, and its folder.
    void rearmWatch();
    void onFileChanged();

    std::unique_ptr<TAnswer> store_;
    QUndoStack* undo_ = nullptr;
    platform::BusyCursor* cursor_ = nullptr;
    Reviewer reviewer_;  // none: reviewReturn
    std::optional<PrintFolders> printFolders_;
    // The printed pages' fields, read from the print folders at the first
    // review after they were set (none: no folders, or unreadable templates).
    mutable PrintedForReview printed_;
    mutable bool printedRead_ = false;
    std::vector<Finding> reviewed_;
    std::vector<Finding> findings_;
    QString fileName_;
    std::shared_ptr<FileLock> lock_;
    bool readOnly_ = false;
    QFileSystemWatcher* watcher_ = nullptr;
    QByteArray diskStamp_;      // the file's fingerprint when read or saved
    QByteArray acknowledged_;   // a change the user chose to keep their version over
    QString recovered_;
    int page_ = -1;
    int copy_ = -1;
};

}  // namespace tessel::app
