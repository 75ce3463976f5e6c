// One file, one window: the lock an open return holds on its client file, so
// that no second window of this or another instance of the program writes the
// same file. It is a QLockFile beside the file ("<file>.lock"), which names
// the program, the process and the computer that hold it.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace tessel::app {

// The lock file of a client file.
QString LockFileOf(const QString& file);

// Who holds the lock of a client file.
struct LockHolder {
    enum class State {
        Free,   // nobody: the file may be opened
        Held,   // a running program holds it
        Stale,  // left by a program that is no longer running
    };
    State state = State::Free;
    // The holder in the user's words: "tessel19 (process 4711 on host)".
    QString who;
};

LockHolder HolderOf(const QString& file);

// Takes the lock of `file` for this window, a stale one included (the
// caller has asked); null when another program holds it or the lock cannot
// be written (a read-only folder: the file is then opened without one).
std::shared_ptr<QLockFile> TakeLock(const QString& file);

// The questions the file commands ask about a held or stale lock.
QString HeldLockQuestion(const QString& file, const QString& who);
QString StaleLockQuestion(const QString& file, const QString& who);

}  // namespace tessel::app
