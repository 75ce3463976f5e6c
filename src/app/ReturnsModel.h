// The returns of a folder as a table model: one row per client file, read
// off the window's thread on a pool of threads, the rows coming in as each
// return is read. The folder is watched: a file changed, added or removed
// there changes its row. A couple's rows are linked and checked against
// each other.
#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "print/PrtSend.h"
#include "returns/ReturnList.h"

namespace tessel::app {

class ReturnsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The role that sorts a column: a number for amounts, counts and times,
    // the text in lower case otherwise.
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int PathRole = Qt::UserRole + 1;
    // The row of the spouse's return (an int), or -1.
    static constexpr int SpouseRowRole = Qt::UserRole + 2;

    explicit ReturnsModel(QObject* parent = nullptr);
    ~ReturnsModel() override;

    // Shows the client files of the folder (those there now, and those that
    // come later). The review checks the printed texts' fit with `printed`,
    // which must outlive the model.
    void setFolder(const QString& folder, const ReviewOptions& review = {});
    QString folder() const { return folder_; }
    // Returns being read now, and returns of this load in all.
    int pending() const { return pending_; }
    int loadTotal() const { return total_; }

    const std::vector<ReturnListing>& listings() const { return rows_; }
    // The rows as comma-separated values, in the order given (model rows).
    QString csv(const std::vector<int>& rows) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Looks at the folder again at once (the watcher does it by itself a
    // moment after a change).
    void rescan();

signals:
    // Reading has moved on: `done` of `total` returns of this load are in.
    void progress(int done, int total);
    void loaded();
    // The folder cannot be listed.
    void folderError(const QString& message);

private:
    void load(const std::vector<std::string>& paths);
    // Takes the rows read since it last ran, in one insertion.
    void takeArrived();
    int rowOf(const std::string& path) const;
    void reindex();
    // The row's couple is worked out again soon (pairCouples), with every
    // row that could pair with it.
    void pairLater(int row);
    // Pairs the rows of every couple key marked since the last time, in one
    // pass over the rows: a row that comes in costs the same however many
    // rows share its SSN.
    void pairCouples();
    // Counts the row in or out of the rows that could pair, by its side.
    void count(const ReturnListing& row, int by);
    void unpair(int row);
    void changedRow(int row);
    void watch();

    QString folder_;
    ReviewOptions review_;
    std::vector<ReturnListing> rows_;
    QFileSystemWatcher watcher_;
    QTimer settle_;  // gathers the watcher's bursts of changes into one rescan
    QTimer pairing_;  // gathers the rows that came in into one pairing
    std::unordered_map<std::string, int> rowOfPath_;
    std::set<std::string> pairKeys_;  // the couple keys to pair again
    // The rows that could pair, counted by donor SSN and spouse SSN
    // ("ssn|spouse"), and the couple keys whose rows show a pairing or
    // candidates.
    std::unordered_map<std::string, int> sideRows_;
    std::set<std::string> keysShown_;
    QStringList unwatched_;  // rows come in since the watcher last took them
    static constexpr int kPairingInterval = 100;  // ms
    quint64 generation_ = 0;
    int pending_ = 0;
    int total_ = 0;
    int done_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::vector<std::thread> workers_;
    // The rows the workers have read, with the load they belong to, until the
    // window takes them; whether a call to take them is on its way.
    std::mutex arrivedLock_;
    std::vector<std::pair<quint64, ReturnListing>> arrived_;
    bool arrivedPosted_ = false;
};

// Sorts and filters the returns while a couple's two rows stay together:
// the couple sorts as its first row, its second right after it; a filter
// that shows one of them shows both.
class ReturnsSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ReturnsSortModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool rowMatches(int sourceRow) const;
};

}  // namespace tessel::app
