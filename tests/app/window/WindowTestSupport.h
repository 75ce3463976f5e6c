// Shared set-up of the main window tests: fakes rooted in a temporary folder,
// the fixture page layouts, recorded error reports, and helpers that act on
// the window as a user would.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Main.h"
#include "errors/ErrorReport.h"
#include "platform/Fakes.h"

namespace tessel::test {

// The fixture layouts of the tests (tests/fixtures/layouts).
QString FixtureLayouts();
// Points the window's page layouts at `psf`.
void UsePageLayouts(app::MainWindow& window, const QString& psf);

class WindowHarness {
public:
    WindowHarness();
    ~WindowHarness();
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;

    QTemporaryDir dir;
    platform::FakeServices fakes;
    // The file commands' dialogs and shell: the window opens its start file,
    // asks the save question at close and keeps its settings through them.
    std::shared_ptr<platform::FakeFileDialogs> dialogs = std::make_shared<platform::FakeFileDialogs>();
    std::shared_ptr<platform::FakeShell> shell = std::make_shared<platform::FakeShell>();
    std::unique_ptr<app::MainWindow> window;
    ReportRecorder recorder;
    const std::vector<ErrorReport>& reports = recorder.reports();

    // Creates the window with the file commands installed and runs
    // FormCreate with `arguments`; the page layouts are the fixtures unless
    // `psf` names another folder.
    app::MainWindow& create(const QStringList& arguments = {}, const QString& psf = FixtureLayouts());
    // Creates (when needed) and shows the window, active, with page 1 on screen.
    app::MainWindow& show(const QStringList& arguments = {});

    std::vector<int> reportCodes() const;

    // A control of the page on screen by name.
    template <typename T>
    T* control(const char* name) const {
        return window->pageView().panel()->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }

    // Gives the field the focus, replaces its text by typing, and leaves it
    // with Tab.
    void typeAndTab(QLineEdit* field, const QString& text);
    // Gives a control the focus as a click would.
    void focus(QWidget* control);

    // A copy of examples/sample.rf9 in the harness's folder, to open: a window
    // locks the file it opens, and a test killed at its time limit must not
    // leave a lock beside the sample in the source tree.
    QString sampleCopy() const;

    // Writes a client file with the given answers of page 1 (line, text).
    static void writeClientFile(const QString& path, const std::vector<std::pair<int, std::string>>& page1);
};

}  // namespace tessel::test
