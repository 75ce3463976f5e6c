// The real desktop services: Qt for the screen, cursor, beep and message
// boxes; the operating system's conventions for the default folders.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>

#include <chrono>
#include <cstdlib>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "files/RunFolder.h"
#include "platform/LayoutBuilder.h"
#include "platform/Services.h"
#include "print/FileNoCase.h"

namespace tessel::platform {

#ifndef _WIN32
std::filesystem::path UserTemporaryFolder() {
    // The documents sent to the word processor carry Social Security
    // numbers, and a folder of a fixed name under /tmp can be made first by
    // anyone. The runtime folder is the user's alone (0700, made at login).
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid() && (st.st_mode & 077) == 0)
        return std::filesystem::path(runtime) / "tessel19";
    // Else a folder of this run's own, locked while the program runs; the
    // next start removes those that a killed run left.
    static const std::filesystem::path made = [] {
        const std::filesystem::path parent = SystemTemporaryFolder();
        RemoveAbandonedRunFolders(parent, kWindowRunFolderPrefix, std::chrono::system_clock::now());
        static RunFolder folder(parent, kWindowRunFolderPrefix);
        folder.keep();
        return folder.path();
    }();
    return made;
}
#endif

namespace {

class QtScreen : public Screen {
public:
    QSizeF size() const override {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? QSizeF(s->size()) : QSizeF(1024, 768);
    }
};

class QtSound : public Sound {
public:
    void beep() override { QApplication::beep(); }
};

class QtBusyCursor : public BusyCursor {
public:
    void push() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void pop() override { QApplication::restoreOverrideCursor(); }
};

QString withDelimiter(const QString& path) {
    return path.endsWith(QDir::separator()) || path.endsWith(QLatin1Char('/')) ? path
                                                                               : path + QDir::separator();
}

class DesktopFolders : public Folders {
public:
#ifdef _WIN32
    // The fixed folders the program has always used on Windows.
    QString settingsFolder() const override {
        return QStringLiteral("C:\\Harrow\\Tessel_19\\");
    }
    QString clientFolder() const override {
        return QStringLiteral("C:\\Harrow\\Tessel_19\\Files");
    }
    QString lastYearFolder() const override {
        return QStringLiteral("C:\\Harrow\\Tessel_18\\Files");
    }
    QString tempFolder() const override {
        return QStringLiteral("C:\\Harrow\\Tessel_19\\Temp");
    }
    QString recoveryFolder() const override {
        return QStringLiteral("C:\\Harrow\\Tessel_19\\Recovery");
    }
    QString programFolder() const override {
        const QString exe = withDelimiter(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
        // A developer build runs from the source tree's data.
        if (exe.toUpper().contains(QLatin1String("DEBUG")) ||
            exe.toUpper().contains(QLatin1String("RELEASE")))
            return QStringLiteral("C:\\Source\\Tessel_19");
        return exe;
    }
#else
    QString settingsFolder() const override {
        return withDelimiter(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/Tessel_19"));
    }
    QString clientFolder() const override {
        return documents() + QStringLiteral("/Tessel_19/Files");
    }
    QString lastYearFolder() const override {
        return documents() + QStringLiteral("/Tessel_18/Files");
    }
    QString tempFolder() const override {
        return QString::fromStdString(UserTemporaryFolder().string());
    }
    // $XDG_DATA_HOME/Tessel_19/recovery (~/.local/share/Tessel_19/recovery).
    QString recoveryFolder() const override {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               QStringLiteral("/Tessel_19/recovery");
    }
    QString programFolder() const override {
        // An uninstalled build has its data beside the program; an installed
        // one under share/.
        const QString exe = QCoreApplication::applicationDirPath();
        if (QFileInfo(exe + QStringLiteral("/PSF")).isDir()) return withDelimiter(exe);
        return withDelimiter(QDir::cleanPath(exe + QStringLiteral("/../share/tessel19")));
    }
#endif
    bool makeFolder(const QString& path) override {
        return QDir().mkpath(path);
    }

private:
    static QString documents() {
        QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (d.isEmpty()) d = QDir::homePath() + QStringLiteral("/Documents");
        return d;
    }
};

class QtMessageBoxes : public MessageBoxes {
public:
    Answer askYesNoCancel(QWidget* parent, const QString& text) override {
        const auto r =
            QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (r == QMessageBox::Yes) return Answer::Yes;
        if (r == QMessageBox::No) return Answer::No;
        return Answer::Cancel;
    }
    Answer warningOkCancel(QWidget* parent, const QString& text) override {
        const auto r = QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), text,
                                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        return r == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
    }
    void warning(QWidget* parent, const QString& text) override {
        QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
    }
    void information(QWidget* parent, const QString& text) override {
        QMessageBox::information(parent, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
    }
};

}  // namespace

Services DesktopServices() {
    Services s;
    s.screen = std::make_shared<QtScreen>();
    s.sound = std::make_shared<QtSound>();
    s.cursor = std::make_shared<QtBusyCursor>();
    s.folders = std::make_shared<DesktopFolders>();
    s.messages = std::make_shared<QtMessageBoxes>();
    s.builder = QtLayoutBuilder();
    return s;
}

std::filesystem::path ToPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(path.toStdString());
#endif
}

QString FindFileNoCase(const QString& folder, const QString& name) {
    // The core's lookup serves the print engine too, so both resolve alike.
    const std::filesystem::path found = tessel::FindFileNoCase(ToPath(folder), name.toStdString());
#ifdef _WIN32
    return QString::fromStdWString(found.wstring());
#else
    return QString::fromStdString(found.string());
#endif
}

}  // namespace tessel::platform
