// One file, one window: the lock an open return holds on its client file, so
// that no second window of this or another instance of the program (nor the
// command line) writes the same file. The lock itself is the core's
// (files/FileLock.h): "<canonical path>.lock" beside the file, naming the
// program, the process and the computer that hold it. Here are the window's
// words about it.
#pragma once

#include <QString>
#include <memory>

#include "files/FileLock.h"

namespace tessel::app {

using tessel::FileLock;
using tessel::LockHolder;

// The lock file of a client file (every name of the file gives the same one).
QString LockFileOf(const QString& file);

LockHolder HolderOf(const QString& file);

// The questions and messages of the file commands about a lock.
QString HeldLockQuestion(const QString& file, const QString& who);
QString UncertainLockQuestion(const QString& file, const LockHolder& holder);
QString NotALockMessage(const QString& file, const LockHolder& holder);
QString TakenOverNote(const QString& file, const QString& who);

}  // namespace tessel::app
