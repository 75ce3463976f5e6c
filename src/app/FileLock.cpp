/*
 * Turns the core lock into the window's paths and words. LockFileOf and HolderOf convert a QString
 * file name with platform::ToPath and pass it to the core functions. The four text builders write
 * what the file commands show about a lock: one held by another window, one whose holder may still
 * run, and a file at the lock's path that is not a lock. Every path in these texts goes through
 * native.
 */
#include "app/FileLock.h"

#include <QDir>

#include "platform/Services.h"

namespace tessel::app {

namespace {

// Gives the path with the platform's own separators, so a path held with '/' shows as the user
// knows it.
QString native(const QString& file) {
    return QDir::toNativeSeparators(file);
}

}  // namespace

QString LockFileOf(const QString& file) {
    return QString::fromStdString(LockPathOf(platform::ToPath(file)).string());
}

LockHolder HolderOf(const QString& file) {
    return tessel::HolderOf(platform::ToPath(file));
}

QString HeldLockQuestion(const QString& file, const QString& who) {
    return QStringLiteral("%1 is open in %2.\n\nOpen it read-only? You can then save it only under another name.")
        .arg(native(file), who);
}

QString UncertainLockQuestion(const QString& file, const LockHolder& holder) {
    const QString who = QString::fromStdString(holder.who);
    // The holder's `elsewhere` flag picks only the first sentence; both texts go on with the same
    // read-only offer and the warning about taking the lock over.
    const QString why = holder.elsewhere
                            ? QStringLiteral("%1 is locked by %2, on another computer, which may still have it open.")
                                  .arg(native(file), who)
                            : QStringLiteral("%1 is locked by %2, which may still have it open.").arg(native(file), who);
    return why + QStringLiteral(
                     "\n\nOpen it read-only? You can then save it only under another name. Take the lock over only "
                     "when you know that nobody edits the file there: two windows saving one file lose each "
                     "other's work.");
}

QString NotALockMessage(const QString& file, const LockHolder& holder) {
    // With several arguments, arg fills every %1, so the lock file's path appears in both the
    // first and the last sentence; %3 is the client file.
    return QStringLiteral(
               "The lock file %1 is %2, not a lock file this program wrote, and is left alone.\n\n"
               "%3 opens read-only: you can save it only under another name. Remove %1 to edit the file.")
        .arg(native(LockFileOf(file)), QString::fromStdString(holder.who), native(file));
}

QString TakenOverNote(const QString& file, const QString& who) {
    return QStringLiteral("Took over the lock of %1 left by %2, which no longer runs.").arg(native(file), who);
}

}  // namespace tessel::app
