#include "app/Document.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QUndoStack>
#include <algorithm>
#include <memory>

#include "calc/Settle.h"
#include "errors/Codes.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "files/FileLock.h"
#include "files/SafeFile.h"
#include "platform/Services.h"
#include "print/PrtSend.h"
#include "print/Statements.h"

namespace tessel::app {

bool IsUntitled(const std::string& fileName) {
    return fileName.empty() || QString::fromStdString(fileName).compare(QLatin1String(kUntitledFile),
                                                                        Qt::CaseInsensitive) == 0;
}

namespace {

// What a file holds, to tell a change by another program from the file as
// read or saved here (a time stamp alone misses a change within its tick).
// Only a regular file of a client file's size is read: a pipe put in its
// place is never waited on.
QByteArray fingerprintOf(const QString& path) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(platform::ToPath(path), kClientFileMaxBytes);
    } catch (const FileError&) {
        return QFileInfo::exists(path) ? QByteArrayLiteral("<unreadable>") : QByteArrayLiteral("<absent>");
    }
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256);
}

}  // namespace

// One edit: the lines it changed (the entry and every computed line that
// followed), each with its text and override flag before and after, and the
// calculation's state before and after, as the store's journal of the edit
// and its settle gave them.
class ReturnDocument::Change : public QUndoCommand {
public:
    Change(ReturnDocument& document, const QString& text, Edit edit, const QString& mergeKey)
        : QUndoCommand(text), document_(document), edit_(std::move(edit)), mergeKey_(mergeKey) {}

    // Edits with one merge key are one step while they follow one another.
    int id() const override { return mergeKey_.isEmpty() ? -1 : kMergingChange; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const Change*>(other);
        if (next->mergeKey_ != mergeKey_) return false;
        std::vector<AnswerJournal::Line>& lines = journal_.lines;
        for (const AnswerJournal::Line& n : next->journal_.lines) {
            const auto same = std::find_if(lines.begin(), lines.end(), [&](const AnswerJournal::Line& l) {
                return l.page == n.page && l.copy == n.copy && l.line == n.line;
            });
            if (same == lines.end()) {
                lines.push_back(n);
            } else {
                same->textAfter = n.textAfter;
                same->overrideAfter = n.overrideAfter;
            }
        }
        journal_.after = next->journal_.after;
        // Lines typed back to what they were are no change any more; an edit
        // that ends where it began is no step at all.
        std::erase_if(lines, [](const AnswerJournal::Line& l) {
            return l.textBefore == l.textAfter && l.overrideBefore == l.overrideAfter;
        });
        if (journal_.Empty()) setObsolete(true);
        return true;
    }

    // The first time: the edit itself, then the settle, with the store's
    // journal on; what changed is kept so that Undo and Redo need no settle
    // of their own. False when the return reads as before.
    bool apply() {
        TAnswer& store = document_.answers();
        store.StartJournal();
        try {
            if (!edit_(store)) {
                store.TakeJournal();
                return false;
            }
            document_.settleStore();
        } catch (...) {
            // A failed edit or settle leaves the return as it was.
            store.Replay(store.TakeJournal(), true);
            throw;
        }
        edit_ = {};
        journal_ = store.TakeJournal();
        document_.afterSettle();
        // Settled, the return may read as before (an entry the computation
        // writes over): nothing to undo.
        return !journal_.Empty();
    }

    void redo() override {
        // Pushed once applied: the stack's first redo has nothing to do.
        if (std::exchange(applied_, false)) return;
        document_.answers().Replay(journal_, false);
        document_.afterSettle();
    }

    void undo() override {
        document_.answers().Replay(journal_, true);
        document_.afterSettle();
    }

private:
    static constexpr int kMergingChange = 1;

    ReturnDocument& document_;
    Edit edit_;
    QString mergeKey_;
    bool applied_ = true;  // until the stack's first redo
    AnswerJournal journal_;
};

ReturnDocument::ReturnDocument(QObject* parent)
    : QObject(parent), undo_(new QUndoStack(this)), watcher_(new QFileSystemWatcher(this)) {
    setObjectName(QStringLiteral("returnDocument"));
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &ReturnDocument::onFileChanged);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ReturnDocument::onFileChanged);
    undo_->setObjectName(QStringLiteral("undoStack"));
    connect(undo_, &QUndoStack::cleanChanged, this, [this](bool clean) {
        // Saved, or back where it was saved: nothing is lost any more.
        if (clean) setRecovered({});
        emit modifiedChanged(!clean);
    });
}

ReturnDocument::~ReturnDocument() {
    // The commands refer to the store; they go first, telling nobody.
    undo_->blockSignals(true);
    delete undo_;
    undo_ = nullptr;
}

bool ReturnDocument::change(const QString& text, const Edit& edit, const QString& mergeKey) {
    if (!store_ || !edit) return false;
    // Applied before it is pushed: an edit that changes nothing is no step,
    // and pushing it would drop the steps Redo could still take.
    auto command = std::make_unique<Change>(*this, text, edit, mergeKey);
    if (!command->apply()) return false;
    undo_->push(command.release());
    return true;
}

void ReturnDocument::settle() {
    if (!store_) return;
    settleStore();
    afterSettle();
}

void ReturnDocument::settleStore() {
    // Passes until nothing changes: a line that reads a result computed
    // later in a pass is up to date before the page (or the paper) shows it.
    std::optional<platform::BusyCursorScope> busy;
    if (cursor_) busy.emplace(*cursor_);
    // An entry that is no number is marked in its field and listed by the
    // review; the reports that it was read as 0 would be a message box at
    // every field left. Every other report goes on to the program's reporter.
    std::vector<ErrorReport> others;
    {
        const ScopedErrorReporter hold([&others](const ErrorReport& r) {
            if (!codes::IsEntryNotANumber(r.code)) others.push_back(r);
        });
        SettleReturn(*store_);
    }
    for (const ErrorReport& r : others) ReportError(r.code, r.extra);
}

void ReturnDocument::afterSettle() {
    reviewed_ = store_ ? review(*store_) : std::vector<Finding>{};
    rebuildFindings();
    emit changed();
    emit settled();
}

bool ReturnDocument::setAttachments(const std::vector<Attachment>& attachments, const QString& mergeKey) {
    if (!store_) return false;
    // Refused before it becomes a step of the undo history.
    if (const std::string problem = AttachmentRoomProblem(attachments); !problem.empty())
        throw AttachmentRoomError(problem);
    return change(tr("Attachments"), [&](TAnswer& store) {
        if (ReadAttachments(store) == attachments) return false;
        WriteAttachments(store, attachments);
        return true;
    }, mergeKey);
}

void ReturnDocument::rebuildFindings() {
    findings_.clear();
    // A recovered return lacks what could not be read: an error until saved.
    if (!recovered_.isEmpty())
        findings_.push_back(Finding{Severity::Error, "recovered-return",
                                    "This return was recovered from a damaged file. " + recovered_.toStdString(),
                                    1, 0, -1});
    findings_.insert(findings_.end(), reviewed_.begin(), reviewed_.end());
}

void ReturnDocument::setReviewer(Reviewer reviewer) {
    reviewer_ = std::move(reviewer);
    if (store_) {
        reviewed_ = review(*store_);
        rebuildFindings();
    }
}

void ReturnDocument::setPrintFolders(std::optional<PrintFolders> folders) {
    printFolders_ = std::move(folders);
    printed_ = {};
    printedRead_ = false;
}

ReturnDocument::PrintedForReview ReturnDocument::printedForReview() const {
    if (!printedRead_ && printFolders_) {
        printedRead_ = true;
        try {
            printed_.fields = std::make_shared<const PrintedFields>(ReadPrintedFields(*printFolders_));
            printed_.statements = HasStatementTemplate(*printFolders_);
        } catch (const std::exception&) {
            // Without the templates the texts cannot be fitted; the other
            // checks still run, and printing itself will say what is missing.
            printed_ = {};
        }
    }
    return printed_;
}

std::vector<Finding> ReturnDocument::reviewReturn(const TAnswer& store) const {
    const PrintedForReview printed = printedForReview();
    ReviewOptions options;
    options.printed = printed.fields.get();
    options.statements = options.printed != nullptr && printed.statements;
    return ReviewReturn(store, options);
}

void ReturnDocument::replaceReturn(std::unique_ptr<TAnswer> store, const Replacement& how) {
    undo_->clear();
    store_ = std::move(store);
    setPage(-1, -1);
    setFileName(how.fileName);
    lock_ = how.lock;
    if (readOnly_ != how.readOnly) {
        readOnly_ = how.readOnly;
        emit readOnlyChanged(readOnly_);
    }
    watchFile();
    if (how.unsaved)
        undo_->resetClean();
    else
        undo_->setClean();
    setRecovered(how.recovered);
    if (!store_) {
        reviewed_.clear();
        rebuildFindings();
        emit changed();
        return;
    }
    settleStore();
    afterSettle();
    emit replaced();
}

void ReturnDocument::saveTo(const std::string& path) {
    SaveClientFileAtomically(path, *store_);
    if (QString::fromStdString(path) == fileName_) watchFile();
}

void ReturnDocument::setFile(const QString& name, std::shared_ptr<FileLock> lock) {
    lock_ = std::move(lock);
    setFileName(name);
    if (readOnly_) {
        readOnly_ = false;
        emit readOnlyChanged(false);
    }
    watchFile();
}

void ReturnDocument::releaseLock() {
    if (lock_) lock_->release();
}

void ReturnDocument::watchFile() {
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
    diskStamp_.clear();
    acknowledged_.clear();
    if (fileName_.isEmpty()) return;
    diskStamp_ = fingerprintOf(fileName_);
    rearmWatch();
}

void ReturnDocument::rearmWatch() {
    // The watcher follows the file it found at the name: one deleted, or
    // replaced by renaming another over it, is dropped or watched no more.
    // Its folder is watched too, and every change there watches the file
    // at the name anew.
    const QFileInfo info(fileName_);
    const QString canonical = info.canonicalFilePath();
    const QString folder = QFileInfo(canonical.isEmpty() ? info.absoluteFilePath() : canonical).absolutePath();
    if (!watcher_->directories().contains(folder) && QFileInfo(folder).isDir()) watcher_->addPath(folder);
    if (watcher_->files().contains(fileName_)) watcher_->removePath(fileName_);
    if (info.exists()) watcher_->addPath(fileName_);
}

bool ReturnDocument::changedOnDisk() const {
    return !fileName_.isEmpty() && !diskStamp_.isEmpty() && fingerprintOf(fileName_) != diskStamp_;
}

void ReturnDocument::keepOwnVersion() {
    acknowledged_ = fingerprintOf(fileName_);
    setModified(true);
}

void ReturnDocument::onFileChanged() {
    if (fileName_.isEmpty()) return;
    rearmWatch();
    if (diskStamp_.isEmpty()) return;
    const QByteArray now = fingerprintOf(fileName_);
    if (now == diskStamp_ || now == acknowledged_) return;
    acknowledged_ = now;  // told once for each change
    emit fileChangedOnDisk();
}

void ReturnDocument::setFileName(const QString& name) {
    // One spelling of "no file": the empty name.
    const QString kept = IsUntitled(name.toStdString()) ? QString() : name;
    if (kept == fileName_) return;
    fileName_ = kept;
    emit fileNameChanged(fileName_);
}

bool ReturnDocument::isModified() const {
    return !undo_->isClean();
}

void ReturnDocument::setModified(bool on) {
    if (on) {
        undo_->resetClean();
    } else {
        undo_->setClean();
        setRecovered({});
    }
}

void ReturnDocument::setRecovered(const QString& lost) {
    if (lost == recovered_) return;
    recovered_ = lost;
    rebuildFindings();
    emit recoveredChanged(recovered_);
}

void ReturnDocument::setPage(int page, int copy) {
    if (page == page_ && copy == copy_) return;
    page_ = page;
    copy_ = copy;
    emit pageChanged(page_, copy_);
}

}  // namespace tessel::app
