/*
 * Builds a window of its own showing a folder's returns in a table that sits on a sort-and-filter
 * model over a ReturnsModel, so indexes from the table are sort-model indexes and must be mapped
 * to reach model rows. A chosen folder goes to the model together with review options, which are
 * fetched from the print-template source only once, on the first folder. The model's progress,
 * loaded, row and error signals drive the progress bar, the status line and warning dialogs.
 * Export takes the rows in the order the table shows them and writes the model's CSV for them.
 */
#include "app/ReturnsView.h"

#include <QAbstractButton>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "files/ClientFile.h"
#include "files/SafeFile.h"
#include "platform/FileDialogs.h"
#include "platform/Services.h"

namespace tessel::app {

ReturnsView::ReturnsView(QWidget* parent, platform::FileDialogs& dialogs, PrintedSource printed)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), printedSource_(std::move(printed)) {
    setObjectName(QStringLiteral("returnsView"));
    setWindowTitle(QStringLiteral("Returns"));
    // Wide enough for every column where the screen allows.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    // At most 1700 by 560, kept 40 and 80 pixels inside the screen: a 1280 by 800 screen gives
    // 1240 by 560, and a 1920 by 1080 screen gives 1700 by 560.
    resize(std::min(1700, screen.width() - 40), std::min(560, screen.height() - 80));

    model_ = new ReturnsModel(this);
    sort_ = new ReturnsSortModel(this);
    // The table is given sort_, not model_, so sorting and filtering never change the model's own
    // row numbers.
    sort_->setSourceModel(model_);

    auto* openFolder = new QPushButton(QStringLiteral("Open &Folder\u2026"), this);
    openFolder->setObjectName(QStringLiteral("returnsOpenFolder"));
    auto* exportCsv = new QPushButton(QStringLiteral("&Export CSV\u2026"), this);
    exportCsv->setObjectName(QStringLiteral("returnsExportCsv"));
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("returnsFilter"));
    filter_->setPlaceholderText(QStringLiteral("Filter (any column)"));
    filter_->setClearButtonEnabled(true);
    // The clear button the field makes for itself is a button like any
    // other to a screen reader: it says what it does.
    for (QAbstractButton* clear : filter_->findChildren<QAbstractButton*>()) {
        clear->setAccessibleName(QStringLiteral("Clear the filter"));
        clear->setToolTip(QStringLiteral("Clear the filter"));
    }
    auto* filterLabel = new QLabel(QStringLiteral("F&ilter:"), this);
    filterLabel->setBuddy(filter_);
    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName(QStringLiteral("returnsFolder"));
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("returnsTable"));
    table_->setModel(sort_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(static_cast<int>(ReturnColumn::File), Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSectionsMovable(true);
    // The widths are in ReturnColumn order, one for each column.
    const int widths[kReturnColumns] = {150, 180, 150, 45, 300, 85, 90, 70, 70, 85, 65, 240, 120};
    for (int c = 0; c < kReturnColumns; ++c) table_->setColumnWidth(c, widths[c]);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("returnsProgress"));
    progress_->setMaximumWidth(260);
    // %v and %m are the bar's value and maximum, so 3 of 40 reads "Reading 3 of 40".
    progress_->setFormat(QStringLiteral("Reading %v of %m"));
    progress_->hide();
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("returnsStatus"));

    auto* top = new QHBoxLayout;
    top->addWidget(openFolder);
    top->addWidget(folderLabel_, 1);
    top->addWidget(filterLabel);
    top->addWidget(filter_);
    top->addWidget(exportCsv);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(progress_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);

    // The dialog starts at the folder now shown.
    connect(openFolder, &QPushButton::clicked, this, [this] { chooseFolder(model_->folder()); });
    connect(exportCsv, &QPushButton::clicked, this, &ReturnsView::exportCsv);
    // The filter text is matched as a plain string, not a pattern; the status then shows how many
    // rows are left.
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        sort_->setFilterFixedString(text);
        showCount();
    });
    // A double click or Enter (a single click where the desktop activates
    // items so); the double click is not taken twice.
    connect(table_, &QTableView::activated, this, &ReturnsView::activated);
    connect(table_, &QTableView::clicked, this, &ReturnsView::clicked);
    connect(model_, &ReturnsModel::progress, this, &ReturnsView::showProgress);
    connect(model_, &ReturnsModel::loaded, this, [this] {
        progress_->hide();
        showCount();
    });
    // Recounting on each insert and removal keeps the status current while rows arrive, before
    // loaded fires.
    connect(model_, &ReturnsModel::rowsInserted, this, &ReturnsView::showCount);
    connect(model_, &ReturnsModel::rowsRemoved, this, &ReturnsView::showCount);
    connect(model_, &ReturnsModel::folderError, this,
            [this](const QString& message) { dialogs_.warning(message.toStdString()); });
}

const ReviewOptions& ReturnsView::reviewOptions() {
    // The source is asked at most once. reviewRead_ is set even without a source, so later calls
    // return the same options unchanged.
    if (!reviewRead_ && printedSource_) {
        // Without the templates the texts are not fitted; the other checks
        // still run.
        const ReturnDocument::PrintedForReview printed = printedSource_();
        printed_ = printed.fields;
        // review_ keeps only a raw pointer; printed_ owns the fields, so the pointer stays valid
        // as long as the view does.
        review_.printed = printed_.get();
        // Statements are checked only when template fields were actually returned.
        review_.statements = printed_ && printed.statements;
    }
    reviewRead_ = true;
    return review_;
}

void ReturnsView::openFolder(const QString& folder) {
    folderLabel_->setText(QDir::toNativeSeparators(folder));
    setWindowTitle(QStringLiteral("Returns \u2014 %1").arg(QDir::toNativeSeparators(folder)));
    // On the first folder, reviewOptions() is what calls the print-template source.
    model_->setFolder(folder, reviewOptions());
    showCount();
}

bool ReturnsView::chooseFolder(const QString& start) {
    const auto folder = dialogs_.chooseFolder("Open Folder", start.toStdString());
    if (!folder) return false;
    openFolder(QString::fromStdString(*folder));
    // Show, raise and activate bring the window to the front even when it was hidden or behind the
    // main window.
    show();
    raise();
    activateWindow();
    return true;
}

void ReturnsView::exportCsv() {
    platform::FileDialogOptions options;
    options.title = "Export CSV";
    options.filter = "CSV Files|*.csv";
    options.defaultExt = "csv";
    options.initialDir = model_->folder().toStdString();
    options.fileName = "returns.csv";
    const auto path = dialogs_.saveFile(options);
    if (!path) return;
    std::vector<int> rows;
    // Each shown row is mapped back to its model row, in the displayed order. For example, if the
    // table shows model row 7 first, the CSV starts with row 7, and filtered-out rows are left
    // out.
    for (int r = 0; r < sort_->rowCount(); ++r) rows.push_back(sort_->mapToSource(sort_->index(r, 0)).row());
    try {
        WriteFileAtomically(platform::ToPath(QString::fromStdString(*path)), model_->csv(rows).toStdString());
    } catch (const std::exception& e) {
        dialogs_.error(e.what());
    }
}

void ReturnsView::activated(const QModelIndex& index) {
    if (!index.isValid()) return;
    // The path is read through the sort-model index; the sort model passes the role on to the
    // model.
    emit openRequested(index.data(ReturnsModel::PathRole).toString());
}

void ReturnsView::clicked(const QModelIndex& index) {
    // The spouse's name links to the spouse's row.
    if (index.column() != static_cast<int>(ReturnColumn::Spouse)) return;
    // SpouseRowRole holds a model row, not a table row; a negative value means no spouse is
    // linked.
    const int spouse = index.data(ReturnsModel::SpouseRowRole).toInt();
    if (spouse < 0) return;
    const QModelIndex at =
        sort_->mapFromSource(model_->index(spouse, static_cast<int>(ReturnColumn::Spouse)));
    // The index is invalid when the filter hides the spouse's row, and then the selection does not
    // move.
    if (!at.isValid()) return;
    table_->setCurrentIndex(at);
    table_->scrollTo(at);
}

void ReturnsView::showProgress(int done, int total) {
    // The maximum is at least 1, so a total of 0 still gives an ordinary bar instead of a busy
    // one. The bar hides once done reaches total, for example at 40 of 40.
    progress_->setMaximum(std::max(total, 1));
    progress_->setValue(done);
    progress_->setVisible(done < total);
}

void ReturnsView::showCount() {
    const int all = model_->rowCount();
    const int shown = sort_->rowCount();
    int damaged = 0, disagree = 0;
    for (const ReturnListing& r : model_->listings()) {
        damaged += r.read ? 0 : 1;
        disagree += r.coupleDisagrees ? 1 : 0;
    }
    // A full status line reads, for example, "12 returns, 5 shown, 1 damaged, 2 couples disagree".
    QString text = all == 1 ? QStringLiteral("1 return") : QStringLiteral("%1 returns").arg(all);
    if (shown != all) text += QStringLiteral(", %1 shown").arg(shown);
    if (damaged) text += QStringLiteral(", %1 damaged").arg(damaged);
    // The flagged rows are counted two to a couple, rounding up: 4 flagged rows give 2 couples,
    // and 3 also give 2.
    const int couples = (disagree + 1) / 2;
    if (couples == 1) text += QStringLiteral(", 1 couple disagrees");
    if (couples > 1) text += QStringLiteral(", %1 couples disagree").arg(couples);
    status_->setText(text);
}

}  // namespace tessel::app
