// Nothing typed is lost: the window keeps what it holds unsaved in a recovery
// copy (files/Recovery.h), written a few seconds after a change and at once
// when the program is ended by a signal, and removed once the return is
// saved, closed or replaced (the user answered the save question).
#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <filesystem>
#include <functional>

namespace tessel::app {

class MainWindow;
class ReturnDocument;

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // How long after a change the copy is written: a crash loses at most this.
    static constexpr int kDelayMs = 2000;

    // Keeps the copies of `document` in the folder `folder` gives (read when
    // a copy is written: the window sets its folders at start-up); an empty
    // folder keeps none.
    RecoveryKeeper(ReturnDocument& document, std::function<QString()> folder, QObject* parent);
    // Waits for a copy being written.
    ~RecoveryKeeper() override;

    // Writes the copy now when the return has unsaved changes: the return's
    // bytes are taken at once, and written (which waits for the disk) on a
    // thread of the keeper's own, one copy after the other.
    void writeNow();
    // The program ends without closing the window (a signal): the copy is
    // written and kept, whatever happens to the window afterwards.
    void keepForNextStart();
    // The copy written last; empty: none.
    const std::filesystem::path& copy() const { return written_; }

signals:
    // A copy could not be written (once for each run of failures).
    void copyFailed(const QString& message);

private:
    // Removes the copy this keeper wrote.
    void discard();
    void onModifiedChanged(bool modified);
    void onReplaced();
    std::filesystem::path target() const;
    // Writes the bytes taken, here or on the keeper's thread.
    void write(const std::filesystem::path& path, const std::filesystem::path& source, const std::string& bytes);

    ReturnDocument& document_;
    std::function<QString()> folder_;
    QTimer timer_;
    QThreadPool writer_;  // one thread: the copies are written in order
    std::filesystem::path written_;
    int window_;  // numbers the copies of returns without a file in this process
    bool failing_ = false;
};

// Installs the keeper of a window's return (its recovery folder from the
// window's folders) and the status-bar note of a copy that fails.
RecoveryKeeper* InstallRecoveryKeeper(MainWindow& window);

// What each window of the program does when a signal ends it: keeps its
// recovery copy and gives up its lock.
void EndWindowsForSignal();

// Ends the program cleanly on SIGTERM, SIGHUP and SIGINT: the handler only
// writes the signal's number to a pipe; the window's thread reads it and
// calls `onSignal` with it (once). Installing again replaces `onSignal`.
void InstallTerminationHandler(std::function<void(int signal)> onSignal);

}  // namespace tessel::app
