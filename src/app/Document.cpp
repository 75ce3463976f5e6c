#include "app/Document.h"

namespace tessel::app {

bool IsUntitled(const std::string& fileName) {
    return fileName.empty() || QString::fromStdString(fileName).compare(QLatin1String(kUntitledFile),
                                                                        Qt::CaseInsensitive) == 0;
}

ReturnDocument::ReturnDocument(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("returnDocument"));
}

ReturnDocument::~ReturnDocument() = default;

void ReturnDocument::replaceStore(std::unique_ptr<TAnswer> store) {
    store_ = std::move(store);
    emit changed();
}

void ReturnDocument::markSettled() {
    emit settled();
}

void ReturnDocument::setAttachments(const std::vector<Attachment>& attachments) {
    if (!store_) return;
    WriteAttachments(*store_, attachments);
    setModified(true);
    emit attachmentsChanged();
}

void ReturnDocument::setFileName(const QString& name) {
    if (name == fileName_) return;
    fileName_ = name;
    emit fileNameChanged(fileName_);
}

void ReturnDocument::setModified(bool on) {
    const bool was = modified_;
    modified_ = on;
    // Saved, or replaced by a return read whole: nothing is lost any more.
    if (!on) setRecovered({});
    if (on) emit changed();
    if (on != was) emit modifiedChanged(on);
}

void ReturnDocument::setRecovered(const QString& lost) {
    if (lost == recovered_) return;
    recovered_ = lost;
    emit recoveredChanged(recovered_);
}

void ReturnDocument::setPage(int page, int copy) {
    if (page == page_ && copy == copy_) return;
    page_ = page;
    copy_ = copy;
    emit pageChanged(page_, copy_);
}

}  // namespace tessel::app
