// Shared set-up of the printing tests: the main window on fakes rooted in a
// temporary folder, with printing installed, small page templates that name
// their page, recorded error reports, and a way to act in the selection
// dialog while it runs modally.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/FormSelect.h"
#include "app/Main.h"
#include "app/Printing.h"
#include "errors/ErrorReport.h"
#include "platform/Fakes.h"
#include "platform/FileDialogs.h"
#include "platform/Shell.h"
#include "platform/WordProcessor.h"

namespace tessel::test {

// Records every ReportError while it lives; the codes also as a QList for
// QCOMPARE.
class RecordReports : public ReportRecorder {
public:
    QList<int> codeList() const;
};

// Writes a template and an empty tab file for each page into dir/RTF and
// dir/DAT. A page's body is "[P<page>]" followed by the markers `markers`
// gives for it (e.g. "/*3/").
void WriteTemplates(const QString& dir, const std::vector<int>& pages,
                    const std::function<std::string(int page)>& markers = {});

// Reads a file as bytes.
std::string ReadBytes(const QString& path);

class PrintingHarness {
public:
    PrintingHarness();
    ~PrintingHarness();
    PrintingHarness(const PrintingHarness&) = delete;
    PrintingHarness& operator=(const PrintingHarness&) = delete;

    QTemporaryDir dir;
    platform::FakeServices fakes;
    std::shared_ptr<platform::FakeWordProcessor> word;
    std::shared_ptr<platform::FakeFileDialogs> fileDialogs;
    std::shared_ptr<platform::FakeShell> shell;
    std::unique_ptr<app::MainWindow> window;
    app::Printing* printing = nullptr;
    RecordReports reports;

    // Creates the window with printing installed and runs FormCreate. The
    // templates are written for every printable page; page 1 prints line
    // 61 (the donor's name of the test layout) and pages 6 to 11 line 3.
    app::MainWindow& create();
    // Creates (when needed) and shows the window with page 1 on screen.
    app::MainWindow& show();

    QString tempFolder() const;
    // The files in the temporary folder (not the lock files).
    QStringList tempFiles() const;

    // Runs `act` on the selection dialog once it is open (modally). `ran`
    // tells afterwards whether it was.
    void whenSelectionOpens(std::function<void(app::TfrmSelectedForms&)> act);
    bool ran = false;
};

// Clicks a check box as the user would.
void Click(QAbstractButton* box);

// Checks exactly the named boxes and clicks Preview/Print.
void SelectOnly(app::TfrmSelectedForms& dialog, const QStringList& boxes);

// An entry made in the window's return (settled and shown, as when a field is left).
void Enter(app::MainWindow& window, int page, int copy, int line, const std::string& text);

}  // namespace tessel::test
