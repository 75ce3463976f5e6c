/*
 * Lists a folder's client files as table rows and keeps them current, and sorts and filters them
 * with a couple's two rows kept together. setFolder cancels and joins the previous load, bumps the
 * generation and resets the rows, then calls rescan. rescan drops the rows whose files are gone
 * and hands new or changed paths to load. load runs ListReturns on its own thread; each listing is
 * queued under a lock, and takeArrived takes the whole queue on the model's thread, replacing or
 * appending rows and marking couple keys. pairCouples then pairs those keys on a timer, and
 * ReturnsSortModel reads the pairing through SpouseRowRole.
 */
#include "app/ReturnsModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <algorithm>
#include <filesystem>
#include <set>

#include "answers/Misc.h"
#include "returns/Summary.h"

namespace tessel::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The section number is cast straight to the enum, so the view's column order is the enum's order;
// headerData checks the range first, and data gets only indexes inside columnCount.
ReturnColumn columnOf(int section) {
    return static_cast<ReturnColumn>(section);
}

// The findings of a row for a tool tip, a line each.
QString findingsText(const ReturnListing& r, bool coupleOnly) {
    // With coupleOnly, only findings whose id starts with "couple-" are kept. After 20 lines an
    // ellipsis is added and the loop stops, so a tip has at most 21 lines.
    QStringList lines;
    for (const Finding& f : r.findings) {
        if (coupleOnly && f.id.rfind("couple-", 0) != 0) continue;
        lines << QStringLiteral("%1: %2").arg(qs(SeverityName(f.severity)), qs(f.text));
        if (lines.size() == 20) {
            lines << QStringLiteral("\u2026");
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

ReturnsModel::ReturnsModel(QObject* parent) : QAbstractTableModel(parent) {
    // The timer is single-shot and restarted on every watcher signal, so a burst of changes gives
    // one rescan 300 ms after the last of them.
    settle_.setSingleShot(true);
    settle_.setInterval(300);
    connect(&settle_, &QTimer::timeout, this, &ReturnsModel::rescan);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { settle_.start(); });
    // Often enough that a couple shows paired while the folder loads, seldom
    // enough that the rows coming in are not paired one by one.
    pairing_.setSingleShot(true);
    pairing_.setInterval(kPairingInterval);
    connect(&pairing_, &QTimer::timeout, this, &ReturnsModel::pairCouples);
}

ReturnsModel::~ReturnsModel() {
    // The flag is shared with the workers so that ListReturns can stop early; the join waits for
    // each worker before the rows and lock they use are destroyed.
    if (cancel_) cancel_->store(true);
    for (std::thread& t : workers_) t.join();
}

void ReturnsModel::setFolder(const QString& folder, const ReviewOptions& review) {
    // Workers must be stopped and joined before the members their callbacks touch are cleared.
    if (cancel_) cancel_->store(true);
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    {
        // A takeArrived already posted still runs: it finds an empty batch and resets
        // arrivedPosted_, and it returns without touching progress.
        const std::lock_guard lock(arrivedLock_);
        arrived_.clear();  // of the folder before
    }
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // Rows of the previous folder still queued carry the old generation, so takeArrived drops
    // them.
    ++generation_;
    beginResetModel();
    rows_.clear();
    rowOfPath_.clear();
    pairKeys_.clear();
    sideRows_.clear();
    keysShown_.clear();
    unwatched_.clear();
    pairing_.stop();
    pairing_.setInterval(kPairingInterval);
    endResetModel();
    // The lists are checked first so that removePaths is never called with an empty list.
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    pending_ = total_ = done_ = 0;
    folder_ = QDir::cleanPath(folder);
    review_ = review;
    // A folder that is not a directory is not watched; rescan still tries to list it and reports a
    // failure through folderError.
    if (QFileInfo(folder_).isDir()) watcher_.addPath(folder_);
    rescan();
}

void ReturnsModel::rescan() {
    if (folder_.isEmpty()) return;
    std::vector<std::string> files;
    try {
        // On failure the rows stay as they were and nothing is reloaded.
        files = ClientFilesIn(folder_.toStdString());
    } catch (const std::exception& e) {
        emit folderError(QStringLiteral("The folder %1 cannot be read: %2").arg(folder_, qs(e.what())));
        return;
    }
    const std::set<std::string> present(files.begin(), files.end());
    bool removed = false;
    // The walk goes backwards so that an erase never shifts a row still to be visited. Each gone
    // row is unpaired, its key is marked to pair again, and it is counted out before the erase.
    // Spouse rows above it then move down by one: a row paired with row 7 points at 6 once row 5
    // is removed.
    for (int row = static_cast<int>(rows_.size()) - 1; row >= 0; --row) {
        if (present.count(rows_[static_cast<size_t>(row)].path)) continue;
        // The returns left behind that could pair with it may be the couple
        // of another now.
        unpair(row);
        pairKeys_.insert(CoupleKey(rows_[static_cast<size_t>(row)]));
        count(rows_[static_cast<size_t>(row)], -1);
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        for (ReturnListing& r : rows_)
            if (r.spouseRow > row) --r.spouseRow;
        endRemoveRows();
        removed = true;
    }
    if (removed) {
        // Row numbers shifted, so the path index is rebuilt before pairing reads it.
        reindex();
        pairCouples();
    }
    // New paths have no row; known paths are read again only when their write time or size differs
    // from the stamp and size kept in the row.
    std::vector<std::string> changed;
    for (const std::string& path : files) {
        const int row = rowOf(path);
        if (row < 0) {
            changed.push_back(path);
            continue;
        }
        std::error_code ec;
        const auto time = std::filesystem::last_write_time(path, ec);
        const auto size = std::filesystem::file_size(path, ec);
        const ReturnListing& r = rows_[static_cast<size_t>(row)];
        if (!ec && (time.time_since_epoch().count() != r.stamp || size != r.size)) changed.push_back(path);
    }
    // Rows still being read are not in rows_ yet; takeArrived queues their paths in unwatched_ for
    // the watcher instead.
    watch();
    if (!changed.empty()) load(changed);
}

void ReturnsModel::watch() {
    // A save that replaces a file ends the watch on the old one.
    const QStringList watched = watcher_.files();
    const std::set<QString> already(watched.begin(), watched.end());
    QStringList add;
    for (const ReturnListing& r : rows_)
        if (!already.count(qs(r.path))) add << qs(r.path);
    if (!add.isEmpty()) watcher_.addPaths(add);
}

void ReturnsModel::load(const std::vector<std::string>& paths) {
    // The counters restart only when no load is running, so a rescan during a load adds to the
    // same total: with 10 pending, 3 more changed files make a total of 13.
    if (pending_ == 0) total_ = done_ = 0;
    pending_ += static_cast<int>(paths.size());
    total_ += static_cast<int>(paths.size());
    emit progress(done_, total_);
    // Copies are taken so that the worker never reads members that setFolder replaces.
    const quint64 generation = generation_;
    const auto cancel = cancel_;
    const ReviewOptions review = review_;
    // hardware_concurrency may return 0, so at least one job is passed.
    const size_t jobs = std::max(1u, std::thread::hardware_concurrency());
    workers_.emplace_back([this, paths, generation, cancel, review, jobs] {
        ListReturns(
            paths, jobs, review,
            [this, generation](size_t, ReturnListing&& listing) {
                // The rows read gather here and the window takes them all
                // at once, so that it has one call to make however fast they
                // come, and the keys typed meanwhile are not kept waiting.
                const std::lock_guard lock(arrivedLock_);
                // Only the first listing since the last take posts a call; later ones just join
                // the queue that this call will take.
                arrived_.emplace_back(generation, std::move(listing));
                if (arrivedPosted_) return;
                arrivedPosted_ = true;
                QMetaObject::invokeMethod(this, [this] { takeArrived(); }, Qt::QueuedConnection);
            },
            cancel.get());
    });
}

void ReturnsModel::takeArrived() {
    std::vector<std::pair<quint64, ReturnListing>> batch;
    {
        const std::lock_guard lock(arrivedLock_);
        // The swap empties the queue under the lock, and clearing the flag lets the next arrival
        // post again; the rows are then handled outside the lock.
        batch.swap(arrived_);
        arrivedPosted_ = false;
    }
    std::vector<ReturnListing> added;
    std::unordered_map<std::string, size_t> addedAt;
    bool took = false;
    for (auto& [generation, listing] : batch) {
        // Stale rows count neither as pending nor as done.
        if (generation != generation_) continue;
        took = true;
        --pending_;
        ++done_;
        std::error_code ec;
        // Removed while it was read: the next rescan takes its row away.
        if (!std::filesystem::exists(listing.path, ec)) continue;
        // The same file read twice in one batch keeps only its later listing.
        if (const auto again = addedAt.find(listing.path); again != addedAt.end()) {
            added[again->second] = std::move(listing);
            continue;
        }
        const int row = rowOf(listing.path);
        if (row < 0) {
            addedAt[listing.path] = added.size();
            added.push_back(std::move(listing));
            continue;
        }
        // A known row is replaced in place. The old version's key is marked so that rows that
        // paired with it pair again, and the new version is counted in and marked by pairLater.
        unpair(row);
        pairKeys_.insert(CoupleKey(rows_[static_cast<size_t>(row)]));
        count(rows_[static_cast<size_t>(row)], -1);
        rows_[static_cast<size_t>(row)] = std::move(listing);
        count(rows_[static_cast<size_t>(row)], 1);
        changedRow(row);
        pairLater(row);
    }
    if (!added.empty()) {
        const int first = static_cast<int>(rows_.size());
        // All new rows are appended in one insertion, each recorded in the path index.
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        for (ReturnListing& r : added) {
            rowOfPath_[r.path] = static_cast<int>(rows_.size());
            rows_.push_back(std::move(r));
        }
        endInsertRows();
        for (int row = first; row < static_cast<int>(rows_.size()); ++row) {
            count(rows_[static_cast<size_t>(row)], 1);
            unwatched_ << qs(rows_[static_cast<size_t>(row)].path);
            pairLater(row);
        }
    }
    if (!took) return;
    emit progress(done_, total_);
    // All listings are in. The join waits for workers that are still returning from ListReturns,
    // and pairing runs at once instead of on the timer.
    if (pending_ == 0) {
        for (std::thread& t : workers_) t.join();
        workers_.clear();
        pairCouples();
        emit loaded();
    }
}

int ReturnsModel::rowOf(const std::string& path) const {
    const auto found = rowOfPath_.find(path);
    return found == rowOfPath_.end() ? -1 : found->second;
}

void ReturnsModel::reindex() {
    rowOfPath_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) rowOfPath_[rows_[i].path] = static_cast<int>(i);
}

// An empty key means that the row cannot pair. The timer is not restarted while active, so a burst
// of rows waits at most one interval from the first.
void ReturnsModel::pairLater(int row) {
    const std::string key = CoupleKey(rows_[static_cast<size_t>(row)]);
    if (!key.empty()) pairKeys_.insert(key);
    if (!pairing_.isActive()) pairing_.start();
}

void ReturnsModel::count(const ReturnListing& row, int by) {
    if (CoupleKey(row).empty()) return;
    // A donor row with SSN A and spouse B counts under "A|B", the spouse's row under "B|A". The
    // entry is erased at zero, so presence in the map means at least one row.
    const std::string side = row.couple.ssn + "|" + row.couple.spouseSsn;
    if ((sideRows_[side] += by) <= 0) sideRows_.erase(side);
}

void ReturnsModel::pairCouples() {
    // Stopped because pairCouples is also called directly, which makes the pending timeout
    // needless.
    pairing_.stop();
    if (!unwatched_.isEmpty()) {
        watcher_.addPaths(unwatched_);
        unwatched_.clear();
    }
    // A key is paired again when both of its sides have rows (a donor's
    // return and one that names the donor as its spouse), or when its rows
    // show a pairing from before that may be gone. Copies of one return
    // with no spouse's return beside them cost nothing here.
    std::set<std::string> keys;
    for (const std::string& key : pairKeys_) {
        const size_t bar = key.find('|');
        if (bar == std::string::npos) continue;
        const std::string a = key.substr(0, bar), b = key.substr(bar + 1);
        // A key "A|B" is paired when rows exist under both "A|B" and "B|A", or when it showed a
        // pairing or candidates before.
        if ((sideRows_.count(a + "|" + b) && sideRows_.count(b + "|" + a)) || keysShown_.count(key))
            keys.insert(key);
    }
    // Keys not paired now are dropped; they are marked again when a matching row arrives.
    pairKeys_.clear();
    if (keys.empty()) return;
    QElapsedTimer took;
    took.start();
    // The rows of those keys, in the order of their file names, so that the
    // rows pair as `list` pairs them whatever the order they came in.
    std::vector<size_t> members;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (keys.count(CoupleKey(rows_[i]))) members.push_back(i);
    std::sort(members.begin(), members.end(), [this](size_t a, size_t b) { return rows_[a].path < rows_[b].path; });
    // Only the rows that PairCoupleRows returns are repainted.
    for (const size_t row : PairCoupleRows(rows_, members)) changedRow(static_cast<int>(row));
    // keysShown_ is rebuilt for these keys from the members that now have a spouse or candidates.
    for (const std::string& key : keys) keysShown_.erase(key);
    for (const size_t i : members)
        if (rows_[i].spouseRow >= 0 || !rows_[i].spouseCandidates.empty()) keysShown_.insert(CoupleKey(rows_[i]));
    // A large group pairs less often while rows come in, so that pairing
    // never takes more than a tenth of the window's time.
    constexpr qint64 kShare = 10;
    // A pass that took 40 ms sets the interval to 400 ms; a pass under 10 ms sets it back to 100.
    pairing_.setInterval(static_cast<int>(std::max<qint64>(kPairingInterval, kShare * took.elapsed())));
}

void ReturnsModel::unpair(int row) {
    ReturnListing& r = rows_[static_cast<size_t>(row)];
    // The spouse row is read before UnpairRow so that both sides are reached; the bounds check
    // guards a stale link.
    const long spouse = r.spouseRow;
    UnpairRow(r);
    changedRow(row);
    if (spouse < 0 || static_cast<size_t>(spouse) >= rows_.size()) return;
    UnpairRow(rows_[static_cast<size_t>(spouse)]);
    changedRow(static_cast<int>(spouse));
}

void ReturnsModel::changedRow(int row) {
    emit dataChanged(index(row, 0), index(row, kReturnColumns - 1));
}

QString ReturnsModel::csv(const std::vector<int>& rows) const {
    std::vector<size_t> order;
    // Rows out of range are dropped; the others keep the order given.
    for (const int r : rows)
        if (r >= 0 && static_cast<size_t>(r) < rows_.size()) order.push_back(static_cast<size_t>(r));
    return qs(ReturnsCsv(rows_, order));
}

int ReturnsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReturnsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kReturnColumns;
}

QVariant ReturnsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<size_t>(index.row());
    const ReturnListing& r = rows_[row];
    const ReturnColumn column = columnOf(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return qs(ReturnCell(rows_, row, column));
        case Qt::ToolTipRole:
            // A Spouse cell shows disagreeing couple findings first, then the note about several
            // candidates, then the agreeing spouse's name.
            if (column == ReturnColumn::Review) return findingsText(r, false);
            if (column == ReturnColumn::Spouse && r.coupleDisagrees) return findingsText(r, true);
            if (column == ReturnColumn::Spouse && !r.spouseCandidates.empty())
                return QStringLiteral("More than one return of the folder could be this couple's other return; "
                                      "none is compared until one is left.");
            if (column == ReturnColumn::Spouse && r.spouseRow >= 0)
                return QStringLiteral("The spouse's return, %1, agrees with this one.")
                    .arg(qs(rows_[static_cast<size_t>(r.spouseRow)].name));
            if (column == ReturnColumn::File) return qs(r.path);
            return {};
        case Qt::TextAlignmentRole:
            return IsAmountColumn(column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // An unread row is red in every column.
            if (!r.read || (column == ReturnColumn::Spouse && r.coupleDisagrees) ||
                (column == ReturnColumn::Review && r.errors > 0))
                return QColor(0xb0, 0x00, 0x20);
            if (column == ReturnColumn::Spouse && r.spouseRow >= 0)
                return QApplication::palette().color(QPalette::Link);
            return {};
        case Qt::FontRole:
            if (column == ReturnColumn::Spouse && r.spouseRow >= 0) {
                QFont font;
                font.setUnderline(true);
                return font;
            }
            return {};
        case Qt::DecorationRole:
            if ((column == ReturnColumn::Spouse && r.coupleDisagrees) ||
                (column == ReturnColumn::File && !r.read))
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            return {};
        case SortRole: {
            if (IsAmountColumn(column)) {
                const std::string text = ReturnCell(rows_, row, column);
                // An empty or unparsable amount sorts as -1, before any zero.
                return text.empty() ? -1.0 : QuietAmount(text).value_or(-1.0);
            }
            if (column == ReturnColumn::Changed) return static_cast<qlonglong>(r.stamp);
            if (column == ReturnColumn::Review)
                return r.read ? r.errors * 1e8 + r.warnings * 1e4 + r.notes : 1e12;
            return qs(ReturnCell(rows_, row, column)).toCaseFolded();
        }
        case PathRole:
            return qs(r.path);
        case SpouseRowRole:
            return static_cast<int>(r.spouseRow);
        default:
            return {};
    }
}

QVariant ReturnsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kReturnColumns) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(ReturnColumnTitle(columnOf(section)));
    if (role == Qt::TextAlignmentRole && IsAmountColumn(columnOf(section)))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// ----- Sorting and filtering ------------------------------------------------------

ReturnsSortModel::ReturnsSortModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(ReturnsModel::SortRole);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Column -1 makes the filter search every column.
    setFilterKeyColumn(-1);
    setDynamicSortFilter(true);
}

bool ReturnsSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QAbstractItemModel* m = sourceModel();
    const int column = left.column();
    const auto spouseOf = [m](int row) { return m->index(row, 0).data(ReturnsModel::SpouseRowRole).toInt(); };
    // A tie falls back to the source row number, so any two distinct rows have a strict order.
    const auto before = [&](int a, int b) {
        const QVariant x = m->index(a, column).data(ReturnsModel::SortRole);
        const QVariant y = m->index(b, column).data(ReturnsModel::SortRole);
        const auto order = QVariant::compare(x, y);
        if (order != QPartialOrdering::Equivalent) return order == QPartialOrdering::Less;
        return a < b;
    };
    // A couple sorts as the one of its rows that comes first.
    const auto lead = [&](int row) {
        // Rows 3 and 8 a couple, row 8's value smaller: both sort by row 8's value.
        const int spouse = spouseOf(row);
        return spouse >= 0 && before(spouse, row) ? spouse : row;
    };
    const int l = left.row(), r = right.row();
    const int leadL = lead(l), leadR = lead(r);
    if (leadL != leadR) return before(leadL, leadR);
    // The two rows of one couple: the lead first, whichever way the column
    // is sorted.
    const bool leftFirst = l == leadL;
    // Qt reverses the result for a descending sort, so inverting it here keeps the lead above its
    // spouse either way.
    return sortOrder() == Qt::AscendingOrder ? leftFirst : !leftFirst;
}

bool ReturnsSortModel::rowMatches(int sourceRow) const {
    // The base test with the root parent, as used on a row and its spouse.
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, {});
}

bool ReturnsSortModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (rowMatches(sourceRow)) return true;
    const int spouse = sourceModel()->index(sourceRow, 0).data(ReturnsModel::SpouseRowRole).toInt();
    // A row whose spouse matches is shown too, so a filter never splits a couple.
    return spouse >= 0 && rowMatches(spouse);
}

}  // namespace tessel::app
