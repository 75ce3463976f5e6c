// The program itself, started as the desktop starts it (offscreen, on a copy
// of the sample return in a folder of the test's own), ended by signals: a
// logout's SIGHUP, a kill's SIGTERM and Ctrl+C's SIGINT end it cleanly, its
// lock released; kill -9 leaves the lock of a process that is gone, which the
// next window takes over without a question.
#include <signal.h>
#include <sys/types.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "files/FileLock.h"

class SignalsTest : public QObject {
    Q_OBJECT
private slots:
    void endedBySignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("lockLeft");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGHUP") << SIGHUP << false;
        QTest::newRow("SIGINT") << SIGINT << false;
        QTest::newRow("SIGKILL") << SIGKILL << true;
    }

    void endedBySignal() {
        QFETCH(int, signal);
        QFETCH(bool, lockLeft);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString file = home.filePath(QStringLiteral("sample.rf9"));
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_SAMPLE_RETURN), file));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        const std::filesystem::path lock = tessel::LockPathOf(file.toStdString());

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TESSEL_PROGRAM), {file});
        QVERIFY(program.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(lock), 30000);
        QCOMPARE(tessel::HolderOf(file.toStdString()).state, tessel::LockHolder::State::Held);
        QCOMPARE(tessel::HolderOf(file.toStdString()).pid, static_cast<long long>(program.processId()));

        QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(30000));
        // It ends as the signal ends a program, after it has done its part.
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(std::filesystem::exists(lock), lockLeft);
        if (lockLeft) QCOMPARE(tessel::HolderOf(file.toStdString()).state, tessel::LockHolder::State::Gone);
    }
};

QTEST_GUILESS_MAIN(SignalsTest)
#include "SignalsTest.moc"
