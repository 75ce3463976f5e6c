// The Returns view: every return of a folder in one table, as a file manager
// shows files. Sorting by any column, a filter box, a double click (or Enter)
// opens the return in the window; a click on a linked spouse goes to the
// spouse's row; "Export CSV…" writes the table as shown. The rows come in as
// the returns are read, under a progress bar.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "app/Document.h"
#include "app/ReturnsModel.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tessel::platform {
class FileDialogs;
}

namespace tessel::app {

class ReturnsView : public QWidget {
    Q_OBJECT
public:
    // A window of its own beside `parent`; `dialogs` asks for folders and
    // file names. With the print templates' fields (`printed`, the
    // document's) the review also checks that printed texts fit their boxes,
    // as the Review pane does; they are asked for when the first folder is
    // read.
    using PrintedSource = std::function<ReturnDocument::PrintedForReview()>;
    ReturnsView(QWidget* parent, platform::FileDialogs& dialogs, PrintedSource printed = {});

    // Shows the folder's returns (and reads them anew).
    void openFolder(const QString& folder);
    // Asks for a folder, starting at `start`, and shows it. False when cancelled.
    bool chooseFolder(const QString& start);
    // Asks for a file name and writes the rows shown, in their order.
    void exportCsv();

    ReturnsModel* model() const { return model_; }
    ReturnsSortModel* sortModel() const { return sort_; }
    QTableView* table() const { return table_; }
    QLineEdit* filter() const { return filter_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* status() const { return status_; }

signals:
    // The user asked to open the return in the window.
    void openRequested(const QString& path);

private:
    void activated(const QModelIndex& index);
    void clicked(const QModelIndex& index);
    void showProgress(int done, int total);
    void showCount();
    const ReviewOptions& reviewOptions();

    platform::FileDialogs& dialogs_;
    PrintedSource printedSource_;
    ReturnsModel* model_ = nullptr;
    ReturnsSortModel* sort_ = nullptr;
    QTableView* table_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    std::shared_ptr<const PrintedFields> printed_;
    ReviewOptions review_;
    bool reviewRead_ = false;
};

}  // namespace tessel::app
