#include "app/RecoveryKeeper.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QStatusBar>
#include <cerrno>

#include "app/Document.h"
#include "app/Main.h"
#include "files/ClientFile.h"
#include "files/FileLock.h"
#include "files/Recovery.h"
#include "files/SafeFile.h"
#include "platform/Services.h"

namespace tessel::app {

namespace {

int nextWindowNumber() {
    static int count = 0;
    return ++count;
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(ReturnDocument& document, std::function<QString()> folder, QObject* parent)
    : QObject(parent), document_(document), folder_(std::move(folder)), window_(nextWindowNumber()) {
    setObjectName(QStringLiteral("recoveryKeeper"));
    writer_.setMaxThreadCount(1);
    timer_.setSingleShot(true);
    timer_.setInterval(kDelayMs);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    // Typing on keeps the first change's deadline: the copy is never more
    // than kDelayMs behind.
    connect(&document_, &ReturnDocument::changed, this, [this] {
        if (document_.hasStore() && document_.isModified() && !timer_.isActive()) timer_.start();
    });
    connect(&document_, &ReturnDocument::modifiedChanged, this, &RecoveryKeeper::onModifiedChanged);
    connect(&document_, &ReturnDocument::replaced, this, &RecoveryKeeper::onReplaced);
    // Saved under another name, or opened read-only: the copy's name changes.
    connect(&document_, &ReturnDocument::fileNameChanged, this, [this] {
        if (document_.hasStore() && document_.isModified()) writeNow();
    });
}

std::filesystem::path RecoveryKeeper::target() const {
    const QString folder = folder_ ? folder_() : QString();
    if (folder.isEmpty()) return {};
    const std::filesystem::path dir = platform::ToPath(folder);
    // A return opened read-only is another window's file: its copy is one
    // of a return without a file, offered at the next start.
    if (document_.isUntitled() || document_.isReadOnly()) return UntitledRecoveryCopyPath(dir, window_);
    return RecoveryCopyPath(dir, platform::ToPath(document_.fileName()));
}

RecoveryKeeper::~RecoveryKeeper() {
    writer_.waitForDone();
}

void RecoveryKeeper::writeNow() {
    timer_.stop();
    if (!document_.hasStore() || !document_.isModified()) return;
    const std::filesystem::path path = target();
    if (path.empty()) return;
    const bool titled = !document_.isUntitled() && !document_.isReadOnly();
    const std::filesystem::path source = titled ? platform::ToPath(document_.fileName()) : std::filesystem::path();
    const std::filesystem::path previous = written_;
    written_ = path;
    writer_.start([this, path, source, previous, bytes = ClientFileBytesOf(document_.store())] {
        write(path, source, bytes);
        // The return's copy under its old name (it was saved under another).
        if (!previous.empty() && previous != path) RemoveRecoveryCopy(previous);
    });
}

void RecoveryKeeper::write(const std::filesystem::path& path, const std::filesystem::path& source,
                           const std::string& bytes) {
    try {
        WriteRecoveryCopyBytes(path, source, bytes);
    } catch (const FileError& e) {
        const QString message = QStringLiteral("No recovery copy could be written: %1").arg(QString::fromUtf8(e.what()));
        QMetaObject::invokeMethod(this, [this, message] {
            if (!failing_) emit copyFailed(message);
            failing_ = true;
        }, Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(this, [this] { failing_ = false; }, Qt::QueuedConnection);
}

void RecoveryKeeper::keepForNextStart() {
    // Written here and now: the program ends as soon as this returns.
    timer_.stop();
    writer_.waitForDone();
    if (document_.hasStore() && document_.isModified()) {
        if (const std::filesystem::path path = target(); !path.empty()) {
            const bool titled = !document_.isUntitled() && !document_.isReadOnly();
            write(path, titled ? platform::ToPath(document_.fileName()) : std::filesystem::path(),
                  ClientFileBytesOf(document_.store()));
            if (!written_.empty() && written_ != path) RemoveRecoveryCopy(written_);
        }
    }
    // Nothing the window does from now on (its end) removes the copy.
    disconnect(&document_, nullptr, this, nullptr);
    written_.clear();
}

void RecoveryKeeper::discard() {
    timer_.stop();
    // After the copy being written, if any, so that it does not come back.
    writer_.waitForDone();
    if (written_.empty()) return;
    RemoveRecoveryCopy(written_);
    written_.clear();
}

void RecoveryKeeper::onModifiedChanged(bool modified) {
    if (!modified) {
        discard();  // saved, or undone back to the file as saved
        return;
    }
    if (!timer_.isActive()) timer_.start();
}

void RecoveryKeeper::onReplaced() {
    // The return that was shown is gone as the user chose (the save question
    // came first); one that comes in unsaved is copied at once.
    discard();
    if (document_.hasStore() && document_.isModified()) writeNow();
}

RecoveryKeeper* InstallRecoveryKeeper(MainWindow& window) {
    auto* keeper = new RecoveryKeeper(window.document(), [&window] { return window.folders().recovery; }, &window);
    QObject::connect(keeper, &RecoveryKeeper::copyFailed, &window,
                     [&window](const QString& message) { window.statusBar()->showMessage(message); });
    // Closing (after the save question) or the return going discards the
    // copy through the document; a window that ends while the return is
    // still unsaved is the signal's case, which keeps it.
    return keeper;
}

void EndWindowsForSignal() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<MainWindow*>(top);
        if (!window) continue;
        if (auto* keeper = window->findChild<RecoveryKeeper*>(QString(), Qt::FindDirectChildrenOnly))
            keeper->keepForNextStart();
        window->document().releaseLock();
    }
}

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int signal) {
    // Only what is safe in a signal handler: one write to the pipe.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &number, 1);
    errno = saved;
}

class TerminationWatch : public QObject {
public:
    explicit TerminationWatch(int fd) : notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] {
            unsigned char number = 0;
            int first = 0;
            while (::read(signalPipe[0], &number, 1) == 1)
                if (first == 0) first = number;
            if (first == 0 || ending_ || !onSignal) return;
            ending_ = true;
            onSignal(first);
            ending_ = false;
        });
    }
    std::function<void(int)> onSignal;

private:
    QSocketNotifier notifier_;
    bool ending_ = false;
};

TerminationWatch* watch = nullptr;

}  // namespace

void InstallTerminationHandler(std::function<void(int signal)> onSignal) {
    if (!watch) {
        if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
        watch = new TerminationWatch(signalPipe[0]);
        watch->setParent(QCoreApplication::instance());
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int s : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(s, &action, nullptr);
    }
    watch->onSignal = std::move(onSignal);
}

}  // namespace tessel::app
