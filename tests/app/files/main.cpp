// Runs the test classes of the file commands and dialogs. The user's own
// folders are never touched: HOME and XDG_CONFIG_HOME point into a temporary
// folder for the whole run.
//
// Started as "--hold-lock <lock file>", the program is the other program of
// the lock tests instead: it takes the lock, says "locked" and holds it until
// its input ends.
#include <QApplication>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

#include "TestFiles.h"

namespace {

int holdLock(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLockFile lock(QString::fromLocal8Bit(argv[2]));
    if (!lock.tryLock(0)) return 1;
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--hold-lock") == 0) return holdLock(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int status = 0;
    {
        FileCommandsTest t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        DialogsTest t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
