// Runs the test classes of the file commands and dialogs. The user's own
// folders are never touched: HOME and XDG_CONFIG_HOME point into a temporary
// folder for the whole run.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

int main(int argc, char** argv) {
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
