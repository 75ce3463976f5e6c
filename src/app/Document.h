// The return the window shows, as one object: its answer store (with the
// work totals its calculation carries from pass to pass), the file it was
// read from or saved to, whether it holds unsaved changes, whether it was
// recovered from a damaged file, and the page copy on screen. The window,
// the file commands, printing, the review pane and the explanation panel
// read it and follow its signals instead of keeping copies of that state.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "answers/Answers.h"
#include "answers/Attachments.h"

namespace tessel::app {

// The name a return without a file goes by.
inline constexpr const char* kUntitledFile = "Untitled.rf9";

// A file name that counts as no name at all: empty or "UNTITLED.RF9" in any
// letter case. Saving such a return asks for a name.
bool IsUntitled(const std::string& fileName);

class ReturnDocument : public QObject {
    Q_OBJECT

public:
    explicit ReturnDocument(QObject* parent = nullptr);
    ~ReturnDocument() override;

    // ----- The answers ----------------------------------------------------------
    // There is no return before the window's start-up and after it closed.
    bool hasStore() const { return store_ != nullptr; }
    TAnswer& store() { return *store_; }
    const TAnswer& store() const { return *store_; }
    // Puts `store` (null: none) in place of the return's answers.
    void replaceStore(std::unique_ptr<TAnswer> store);
    // Says that the answers were recomputed and the window shows them.
    void markSettled();

    // ----- The attachments ------------------------------------------------------
    std::vector<Attachment> attachments() const { return ReadAttachments(*store_); }
    // Puts `attachments` in place of the return's: the one way the window
    // edits them (the Attachments page, the review's fixes go through the
    // store like any fix). The return is then modified. Throws
    // AttachmentRoomError, the return unchanged, when they do not fit.
    void setAttachments(const std::vector<Attachment>& attachments);

    // ----- The file ---------------------------------------------------------------
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name);
    // No file name yet: Save asks for one.
    bool isUntitled() const { return IsUntitled(fileName_.toStdString()); }

    // Unsaved changes. A return that is saved or replaced by one read whole
    // (not modified any more) is no longer a recovered one.
    bool isModified() const { return modified_; }
    void setModified(bool on);

    // The return was recovered from a damaged file; `lost` says from where on
    // its entries were lost. Empty: it was not (or no longer is).
    const QString& recovered() const { return recovered_; }
    void setRecovered(const QString& lost);

    // ----- The page copy on screen ------------------------------------------------
    // -1 while no page is shown.
    int page() const { return page_; }
    int copy() const { return copy_; }
    void setPage(int page, int copy);

signals:
    // The answers changed: edited, or another return took the place of this one.
    void changed();
    void modifiedChanged(bool modified);
    // The return was recomputed and the page shows the new answers.
    void settled();
    void fileNameChanged(const QString& name);
    void recoveredChanged(const QString& lost);
    void pageChanged(int page, int copy);
    // The attachments were edited through setAttachments.
    void attachmentsChanged();

private:
    std::unique_ptr<TAnswer> store_;
    QString fileName_;
    QString recovered_;
    bool modified_ = false;
    int page_ = -1;
    int copy_ = -1;
};

}  // namespace tessel::app
