#include "app/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

namespace tessel::app {

QString LockFileOf(const QString& file) {
    return file + QStringLiteral(".lock");
}

namespace {

QString describe(qint64 pid, const QString& host, const QString& app) {
    const QString program = app.isEmpty() ? QStringLiteral("another program") : app;
    return host.isEmpty() ? QStringLiteral("%1 (process %2)").arg(program).arg(pid)
                          : QStringLiteral("%1 (process %2 on %3)").arg(program).arg(pid).arg(host);
}

// Whether the program named in a lock file still runs. QLockFile knows how to
// tell (the process, its name, the computer) and removes a stale lock of its
// own accord when it takes one; asked on a copy of the lock file, it answers
// without touching the real one.
bool stillRunning(const QString& lockFile) {
    QTemporaryDir probeDir;
    if (!probeDir.isValid()) return true;
    const QString copy = probeDir.filePath(QStringLiteral("probe.lock"));
    if (!QFile::copy(lockFile, copy)) return true;
    QLockFile probe(copy);
    probe.setStaleLockTime(0);  // age alone does not make a lock stale
    const bool taken = probe.tryLock(0);
    if (taken) probe.unlock();
    return !taken;
}

}  // namespace

LockHolder HolderOf(const QString& file) {
    const QString lockFile = LockFileOf(file);
    if (!QFileInfo::exists(lockFile)) return {};
    QLockFile lock(lockFile);
    qint64 pid = 0;
    QString host;
    QString app;
    // An empty or damaged lock file names nobody: stale.
    if (!lock.getLockInfo(&pid, &host, &app)) return {LockHolder::State::Stale, QStringLiteral("an unknown program")};
    return {stillRunning(lockFile) ? LockHolder::State::Held : LockHolder::State::Stale, describe(pid, host, app)};
}

std::shared_ptr<QLockFile> TakeLock(const QString& file) {
    auto lock = std::make_shared<QLockFile>(LockFileOf(file));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) return lock;
    if (lock->error() == QLockFile::LockFailedError && HolderOf(file).state == LockHolder::State::Stale &&
        lock->removeStaleLockFile() && lock->tryLock(0))
        return lock;
    return nullptr;
}

QString HeldLockQuestion(const QString& file, const QString& who) {
    return QStringLiteral("%1 is open in %2.\n\nOpen it read-only? You can then save it only under another name.")
        .arg(QDir::toNativeSeparators(file), who);
}

QString StaleLockQuestion(const QString& file, const QString& who) {
    return QStringLiteral("%1 was left locked by %2, which is no longer running.\n\nOpen it and take the lock over?")
        .arg(QDir::toNativeSeparators(file), who);
}

}  // namespace tessel::app
