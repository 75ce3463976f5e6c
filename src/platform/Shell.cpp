/*
 * Opens documents, folders and web addresses with the desktop's default application and reports
 * the numeric result codes declared beside DesktopShell. DesktopShell::open sorts the target into
 * one of three kinds. Local file addresses and plain paths must pass CheckLocalTarget and
 * hasAssociation before QDesktopServices launches them. Other web addresses go to QDesktopServices
 * unchecked. ShellResultText turns a failure code into the text shown to the user.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tessel::platform {

// Each code not listed gives an empty text, kShellOpened (42) among them, so an empty result also
// means success.
std::string ShellResultText(int result) {
    switch (result) {
        case 2:
            return "The specified file was not found.";
        case 3:
            return "The specified path was not found.";
        case 5:
            return "The operating system denied access to the specified file.";
        case 8:
            return "There was not enough memory to complete the operation.";
        case 11:
            return "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).";
        case 26:
            return "A sharing violation occurred.";
        case 27:
            return "The filename association is incomplete or invalid.";
        case 28:
            return "The DDE transaction could not be completed because the request timed out.";
        case 29:
            return "The DDE transaction failed.";
        case 30:
            return "The DDE transaction could not be completed because other DDE transactions were being "
                   "processed.";
        case 31:
            return "There is no application associated with the given filename extension.";
        case 32:
            return "The specified dynamic-link library was not found.";
        default:
            return {};
    }
}

bool IsWebAddress(const std::string& target) {
    const QUrl url(QString::fromStdString(target));
    const QString scheme = url.scheme().toLower();
    // A one-letter "scheme" would be a drive letter, not an address.
    return scheme.size() > 1 && (target.find("://") != std::string::npos || scheme == "mailto");
}

// A relative target is joined to workingFolder. A relative target with an empty workingFolder is
// resolved against the process's current folder by QFileInfo.
int CheckLocalTarget(const std::string& target, const std::string& workingFolder, std::string& resolved) {
    QString path = QString::fromStdString(target);
    if (QDir::isRelativePath(path) && !workingFolder.empty())
        path = QDir(QString::fromStdString(workingFolder)).filePath(path);
    const QFileInfo info(path);
    // `resolved` is filled before any check, so the caller gets the absolute path even when a
    // failure code is returned.
    resolved = info.absoluteFilePath().toStdString();
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir() ? kShellFileNotFound : kShellPathNotFound;
    if (!info.isReadable()) return kShellAccessDenied;
    return 0;
}

namespace {

// Whether the desktop has an application for the file's type. Asks xdg-mime
// when it is installed; without it the launch's own answer has to do.
bool hasAssociation(const QString& path) {
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    // Without xdg-mime there is no way to ask, so the answer is yes and the launch's own success
    // decides.
    if (xdgMime.isEmpty()) return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(xdgMime, {"query", "default", type});
    // A query that hangs past three seconds is killed and counted as having an application, so the
    // user is not told wrongly that none exists.
    if (!query.waitForFinished(3000)) {
        query.kill();
        return true;
    }
    if (query.exitStatus() != QProcess::NormalExit) return true;
    // xdg-mime prints the default application's desktop file, and prints nothing when the type has
    // none.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

int DesktopShell::open(const std::string& target, const std::string& workingFolder) {
    // A local page at a section ("file:///...#part") is a local file all the
    // same: it must be there, and something must show its type.
    const QUrl url(QString::fromStdString(target));
    if (IsWebAddress(target) && url.isLocalFile()) {
        std::string resolved;
        // toLocalFile drops the "#part" section, and the path it gives is absolute, so no working
        // folder is needed.
        if (const int failure = CheckLocalTarget(url.toLocalFile().toStdString(), {}, resolved))
            return failure;
        if (!hasAssociation(QString::fromStdString(resolved))) return kShellNoAssociation;
        return QDesktopServices::openUrl(url) ? kShellOpened : kShellNoAssociation;
    }
    // Remote addresses cannot be checked beforehand; a launch that fails is reported as no
    // associated application (31).
    if (IsWebAddress(target))
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(target))) ? kShellOpened
                                                                               : kShellNoAssociation;
    std::string resolved;
    // Plain paths follow: the relative ones are found in workingFolder.
    if (const int failure = CheckLocalTarget(target, workingFolder, resolved)) return failure;
    const QString path = QString::fromStdString(resolved);
    if (!hasAssociation(path)) return kShellNoAssociation;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? kShellOpened : kShellNoAssociation;
}

}  // namespace tessel::platform
