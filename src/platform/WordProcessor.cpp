/*
 * Finds, starts and drives the word processor that opens the print document, and converts
 * documents to PDF. A per-platform list of fixed install locations serves three methods.
 * detectWord stores the first program file in that list in detected_, which defaultWordProgram
 * later returns on non-Windows systems. installedWordPrograms and converterProgram filter the same
 * list. startWord and startWordPad launch without waiting and answer with the shell's result
 * codes. convertToPdf picks a LibreOffice through converterProgram, runs the conversion inside a
 * ConverterJob and turns its outcome into a message.
 */
#include "platform/WordProcessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <cstdint>

#include "files/SafeFile.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "print/ConverterJob.h"
#include "print/LibreOffice.h"
#include "print/PdfConversion.h"

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#endif

namespace tessel::platform {

namespace {

// Appends '/', which Qt accepts on every platform, unless the path already ends in '/' or the
// native separator. For example, "/opt" becomes "/opt/".
QString withDelimiter(const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator()) ? path
                                                                               : path + QLatin1Char('/');
}

// A fixed place where Word may be installed: a program file, or (for one
// Office version that is found by its folder) a folder.
struct Location {
    QString path;
    // When true, the location counts only if it is a directory; when false, only if it is a
    // regular file.
    bool folder = false;
};

#ifdef _WIN32

// The root is ignored here, so on Windows the locations are always the real drive's.
std::vector<Location> fixedLocations(const QString&) {
    // nullptr marks the Office 15 folder's place, so the folder is tested in its turn between the
    // program files.
    const char* files[] = {
        "C:\\Program Files (x86)\\Microsoft Office\\root\\Office16\\WINWORD.EXE",
        "C:\\Program Files (x86)\\Microsoft Office\\Office15\\winword.exe",
        "C:\\Program Files\\Microsoft Office\\Office15\\winword.exe",
        nullptr,  // the Office 15 folder
        "C:\\Program Files (x86)\\Microsoft Office\\Office14\\winword.exe",
        "C:\\Program Files\\Microsoft Office\\Office14\\winword.exe",
        "C:\\Program Files (x86)\\Microsoft Office\\Office13\\winword.exe",
        "C:\\Program Files\\Microsoft Office\\Office13\\winword.exe",
        "C:\\Program Files (x86)\\Microsoft Office\\Office12\\winword.exe",
        "C:\\Program Files\\Microsoft Office\\Office12\\winword.exe",
        "C:\\Program Files (x86)\\Microsoft Office\\Office11\\winword.exe",
        "C:\\Program Files\\Microsoft Office\\Office11\\winword.exe",
        "C:\\Program Files (x86)\\Microsoft Office\\Office10\\winword.exe",
        "C:\\Program Files\\Microsoft Office\\Office10\\winword.exe",
    };
    std::vector<Location> list;
    for (const char* f : files) {
        if (f)
            list.push_back({QString::fromLatin1(f), false});
        else
            list.push_back({QStringLiteral("C:\\Program Files\\Microsoft Office 15\\"), true});
    }
    return list;
}

#else

// LibreOffice where the CLI looks for it too (print/LibreOffice.h).
std::vector<Location> fixedLocations(const QString& root) {
    // The order given by LibreOfficeLocations for this root is kept, and it is the order of
    // testing.
    std::vector<Location> list;
    for (const std::string& path : LibreOfficeLocations(root.toStdString()))
        list.push_back({QString::fromStdString(path), false});
    return list;
}

#endif

bool exists(const Location& l) {
    // A link to a folder or file passes as its target would.
    const QFileInfo info(l.path);  // links are followed
    return l.folder ? info.isDir() : info.isFile();
}

// Whether a program file is a LibreOffice that converts documents on the
// command line.
bool isLibreOffice(const QString& program) {
    // Only the file name is compared, in lower case and without ".exe". "/usr/bin/LibreOffice"
    // gives "libreoffice" and matches; the folder is never checked.
    QString name = QFileInfo(program).fileName().toLower();
    if (name.endsWith(QLatin1String(".exe"))) name.chop(4);
    return name == QLatin1String("soffice") || name == QLatin1String("libreoffice") ||
           name == QLatin1String("lowriter") || name == QLatin1String("org.libreoffice.libreoffice");
}

}  // namespace

QString SearchForFile(const QString& folder, const QString& name) {
    // Hidden and System bring in hidden entries too. A folder that cannot be listed yields an
    // empty list, so the loop adds nothing.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (entry.isSymLink()) continue;
            const QString found = SearchForFile(withDelimiter(entry.absoluteFilePath()), name);
            if (!found.isEmpty()) return found;
        } else if (entry.isFile() && entry.fileName().compare(name, Qt::CaseInsensitive) == 0) {
            // The entry's own spelling is returned, not `name`: asking for "soffice" can give
            // ".../SOFFICE".
            return withDelimiter(folder) + entry.fileName();
        }
    }
    return {};
}

QString WordProcessor::searchForFile(const QString& folder, const QString& name) {
    return SearchForFile(folder, name);
}

bool WordProcessor::showsWindow(const QString&) const {
    return true;
}

// ----- The desktop --------------------------------------------------------------

DesktopWordProcessor::DesktopWordProcessor(QString root) : root_(std::move(root)) {}

// Unlike installedWordPrograms, this includes folder locations such as the Office 15 folder.
QStringList DesktopWordProcessor::wordLocations() const {
    QStringList paths;
    for (const Location& l : fixedLocations(root_)) paths << l.path;
    return paths;
}

QStringList DesktopWordProcessor::installedWordPrograms() const {
    QStringList found;
    for (const Location& l : fixedLocations(root_))
        if (!l.folder && exists(l)) found << l.path;
    return found;
}

bool DesktopWordProcessor::detectWord() {
    bool any = false;
    // Cleared first, so a second call that finds nothing does not keep an earlier program.
    detected_.clear();
    for (const Location& l : fixedLocations(root_)) {
        if (!exists(l)) continue;  // every location is tested, also after a hit
        // Folder locations count too, so the result can be true while detected_ stays empty, as
        // when only the Office 15 folder exists.
        any = true;
        // Only the first program file is kept; later hits are still tested but not stored.
        if (!l.folder && detected_.isEmpty()) detected_ = l.path;
    }
    return any;
}

QString DesktopWordProcessor::defaultWordProgram() const {
#ifdef _WIN32
    // On Windows the detection is not consulted; the shell finds WINWORD.EXE.
    return QStringLiteral("WINWORD.EXE");
#else
    return detected_.isEmpty() ? QStringLiteral("soffice") : detected_;
#endif
}

int DesktopWordProcessor::startWord(const QString& program, const QString& fileName, const QString& folder) {
#ifdef _WIN32
    // The file name is quoted so that a name with spaces reaches Word as one parameter.
    const std::wstring parameters = L"\"" + fileName.toStdWString() + L"\"";
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", program.toStdWString().c_str(), parameters.c_str(),
                      QDir::toNativeSeparators(folder).toStdWString().c_str(), SW_SHOWNORMAL);
    // ShellExecuteW's HINSTANCE carries the result code, above 32 on success.
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
#else
    // A bare name is looked for on the PATH, as the shell would.
    const QString resolved =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    // A bare name missing from the PATH gives 2 (file not found).
    if (resolved.isEmpty()) return kShellFileNotFound;
    const QFileInfo info(resolved);
    if (!info.exists())
        return QFileInfo(info.absolutePath()).isDir() ? kShellFileNotFound : kShellPathNotFound;
    // A folder or a file without execute permission gives 5 (access denied).
    if (info.isDir() || !info.isExecutable()) return kShellAccessDenied;
    // A working folder that is missing gives 3 (path not found).
    if (!QFileInfo(folder).isDir()) return kShellPathNotFound;
    // A start that fails after all the checks is reported as 2.
    return QProcess::startDetached(resolved, {fileName}, folder) ? kShellOpened : kShellFileNotFound;
#endif
}

int DesktopWordProcessor::startWordPad(const QString& fileName, const QString& folder) {
#ifdef _WIN32
    return startWord(QStringLiteral("WORDPAD.EXE"), fileName, folder);
#else
    // DesktopShell joins the relative fileName to folder and opens it with the desktop's
    // application for its type.
    return DesktopShell().open(fileName.toStdString(), folder.toStdString());
#endif
}

bool DesktopWordProcessor::setWordPadMargins() {
#ifdef _WIN32
    HKEY key = nullptr;
    // False only when the options key cannot be opened for writing.
    if (RegOpenKeyExW(HKEY_CURRENT_USER,
                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\WordPad\\Options", 0,
                      KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return false;
    // Left, right, top, bottom in twentieths of a point, 32-bit little-endian.
    const std::uint32_t margins[4] = {720, 720, 720, 360};
    BYTE bytes[16];
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<BYTE>((margins[i] >> (8 * b)) & 0xFF);
    RegSetValueExW(key, L"PageMargin", 0, REG_BINARY, bytes, sizeof bytes);
    RegCloseKey(key);
    return true;
#else
    return true;  // the desktop's rich-text application keeps its own margins
#endif
}

QStringList DesktopWordProcessor::wordSearchFolders() const {
#ifdef _WIN32
    return {QStringLiteral("C:\\Program Files\\"), QStringLiteral("C:\\Program Files (x86)\\")};
#else
    // With the root "/tmp/t", the folders are "/tmp/t/opt/" and "/tmp/t/usr/lib/".
    return {root_ + QStringLiteral("/opt/"), root_ + QStringLiteral("/usr/lib/")};
#endif
}

QString DesktopWordProcessor::wordFileName() const {
#ifdef _WIN32
    return QStringLiteral("winword.exe");
#else
    return QStringLiteral("soffice");
#endif
}

QString DesktopWordProcessor::converterProgram(const QString& preferredProgram) const {
    // Trusted only if the name is a LibreOffice's and the file exists. A Word program found by
    // Find Word falls through to the search.
    if (!preferredProgram.isEmpty() && isLibreOffice(preferredProgram) &&
        QFileInfo(preferredProgram).isFile())
        return preferredProgram;
    // Program files from the fixed locations come next, in testing order.
    for (const QString& p : installedWordPrograms())
        if (isLibreOffice(p)) return p;
#ifdef _WIN32
    for (const char* p : {"C:\\Program Files\\LibreOffice\\program\\soffice.exe",
                          "C:\\Program Files (x86)\\LibreOffice\\program\\soffice.exe"})
        if (QFileInfo(QString::fromLatin1(p)).isFile()) return QString::fromLatin1(p);
#endif
    if (!root_.isEmpty()) return {};  // a test's installation: nothing from the PATH
    // The first name in kLibreOfficeProgramNames found on the PATH wins.
    for (const char* name : kLibreOfficeProgramNames) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

bool DesktopWordProcessor::canConvertToPdf() const {
    // Runs the whole converterProgram search on each call and stores nothing.
    return !converterProgram({}).isEmpty();
}

bool DesktopWordProcessor::showsWindow(const QString& program) const {
    // Any program that is not a LibreOffice is taken to show its window.
    if (!isLibreOffice(program)) return true;
    const QString resolved =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    // The program folder, through the links in bin/; wrappers (snap,
    // flatpak) that lead elsewhere are taken to show their window.
    const QDir folder = QFileInfo(QFileInfo(resolved).canonicalFilePath()).absoluteDir();
    // A folder without soffice.bin or soffice.exe is not LibreOffice's program folder, so the
    // program is treated as a wrapper.
    if (folder.entryList({QStringLiteral("soffice.bin"), QStringLiteral("soffice.exe")}, QDir::Files)
            .isEmpty())
        return true;
    // A folder with LibreOffice's binary but no interface plug-in is the headless package: it
    // converts documents but shows none.
    return !folder.entryList({QStringLiteral("libvclplug_*"), QStringLiteral("vclplug_*")}, QDir::Files)
                .isEmpty();
}

PdfConversion DesktopWordProcessor::convertToPdf(const QString& document, const QString& pdf,
                                                 const QString& preferredProgram,
                                                 const std::function<void()>& whileWaiting) {
    const QString program = converterProgram(preferredProgram);
    // Without a converter, nothing is started and the user is told to install LibreOffice.
    if (program.isEmpty())
        return {false, QStringLiteral("LibreOffice is not installed, and it is needed to make PDF files. "
                                      "Install LibreOffice and try again.")};
    // The conversion's job: LibreOffice and its run folder end with it, also
    // when this program is killed while it converts.
    ConverterJob job;
    using Outcome = PdfConversionResult::Outcome;
    const PdfConversionResult result =
        ConvertToPdfInJob(job, ToPath(program), ToPath(document), ToPath(pdf), kPdfTimeout, whileWaiting);
    const QString detail = QString::fromStdString(result.detail);
    switch (result.outcome) {
        case Outcome::Written:
            return {true, {}};
        case Outcome::NoFolder:
            return {false, QStringLiteral("The PDF could not be made: no temporary folder could be created.")};
        case Outcome::NotStarted:
            return {false, QStringLiteral("LibreOffice (") + program + QStringLiteral(") could not be started.") +
                               (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail)};
        case Outcome::TimedOut:
            return {false, QStringLiteral("LibreOffice took too long to make the PDF; nothing was written.")};
        case Outcome::NotMade:
            return {false, QStringLiteral("LibreOffice did not make the PDF.") +
                               (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail)};
        case Outcome::NotWritten:
            // NotWritten always appends the detail, after a space, even when the detail is empty.
            return {false, QStringLiteral("The PDF could not be written. ") + detail};
    }
    // Reached only for an outcome value that the switch does not name.
    return {false, QStringLiteral("LibreOffice did not make the PDF.")};
}

}  // namespace tessel::platform
