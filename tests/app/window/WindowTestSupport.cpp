/*
 * Builds and drives the main window for the window tests. A harness owns a temporary folder, fake
 * services rooted in it, fake dialogs and a fake shell, and the window itself. It creates the
 * window with the file commands installed, runs its start-up and points its page layouts at a
 * folder. Helpers then act on controls through focus changes and simulated keys, and can write
 * client files or a private copy of the sample return for a test to open.
 */
#include "WindowTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <filesystem>

#include "answers/Answers.h"
#include "app/Assembly.h"
#include "files/ClientFile.h"

namespace tessel::test {

QString FixtureLayouts() {
    return QStringLiteral(TESSEL_FIXTURE_LAYOUTS);
}

void UsePageLayouts(app::MainWindow& window, const QString& psf) {
    app::MainWindow::ProgramFolders folders = window.folders();
    folders.psf = psf;
    window.setFolders(folders);
}

// The fakes take their root from `dir`, so `dir` must be declared before `fakes` in the class;
// members are built in declaration order.
WindowHarness::WindowHarness() : fakes(dir.path()) {}

WindowHarness::~WindowHarness() {
    // Destroys the window first, before the recorder, which is declared after it and so would
    // otherwise be destroyed before the window.
    window.reset();
}

app::MainWindow& WindowHarness::create(const QStringList& arguments, const QString& psf) {
    window = std::make_unique<app::MainWindow>(fakes.services());
    app::InstallFileCommands(*window, {dialogs, shell});
    window->FormCreate(arguments);
    UsePageLayouts(*window, psf);
    return *window;
}

app::MainWindow& WindowHarness::show(const QStringList& arguments) {
    if (!window) create(arguments);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) qWarning("the window did not become active");
    return *window;
}

std::vector<int> WindowHarness::reportCodes() const {
    return recorder.codes();
}

void WindowHarness::focus(QWidget* control) {
    control->setFocus(Qt::MouseFocusReason);
    // Runs pending events so that the focus-in handling is done before the caller's next step.
    QApplication::processEvents();
}

void WindowHarness::typeAndTab(QLineEdit* field, const QString& text) {
    focus(field);
    field->selectAll();
    // Typing an empty string would leave the selected text in place, so an empty entry deletes the
    // selection instead.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

QString WindowHarness::sampleCopy() const {
    const QString copy = dir.filePath(QStringLiteral("sample.rf9"));
    // The copy is made only once for each harness, so later calls return the same file even after
    // the window has changed it.
    if (!QFileInfo::exists(copy)) {
        QFile::copy(QStringLiteral(TESSEL_SAMPLE_RETURN), copy);
        // Makes the copy readable and writable by its owner, whatever mode the source file has.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    return copy;
}

void WindowHarness::writeClientFile(const QString& path,
                                    const std::vector<std::pair<int, std::string>>& page1) {
    TAnswer store;
    for (const auto& [line, text] : page1) store.SetText(1, 0, line, text);
    SaveClientFileAtomically(std::filesystem::path(path.toStdString()), store);
}

}  // namespace tessel::test
