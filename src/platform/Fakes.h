// Fakes of the platform layer for tests and benchmarks (library
// tessel_platform_fakes, which the program does not link): a screen of any
// size, a counted beep and cursor, folders rooted in a test folder, scripted
// message boxes and file dialogs, a recording shell and word processor.
#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/FileDialogs.h"
#include "platform/LayoutBuilder.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "platform/WordProcessor.h"

namespace tessel::platform {

class FakeScreen : public Screen {
public:
    QSizeF value{1920, 1080};
    QSizeF size() const override { return value; }
};

class FakeSound : public Sound {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

class FakeBusyCursor : public BusyCursor {
public:
    int depth = 0;   // pushes not yet popped
    int pushes = 0;  // all pushes so far
    void push() override {
        ++depth;
        ++pushes;
    }
    void pop() override { --depth; }
};

// Every folder below `root`: root/config/Tessel_19/, root/Documents/Tessel_19/Files,
// root/Documents/Tessel_18/Files, root/tmp/Tessel_19 and root/program/.
class FakeFolders : public Folders {
public:
    explicit FakeFolders(QString root);
    QString root;
    QString program;  // settable; root/program/ at first
    QString settingsFolder() const override;
    QString clientFolder() const override;
    QString lastYearFolder() const override;
    QString tempFolder() const override;
    QString programFolder() const override { return program; }
    QString recoveryFolder() const override;
    bool makeFolder(const QString& path) override;
};

// Answers queued in `answers` (Cancel when the queue is empty) and a log of
// every box shown.
class FakeMessageBoxes : public MessageBoxes {
public:
    std::deque<Answer> answers;
    QStringList questions;  // texts of askYesNoCancel and warningOkCancel
    QStringList warnings;   // texts of warning
    QStringList notes;      // texts of information
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    Answer warningOkCancel(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;

private:
    Answer next();
};

// Records the layouts it is given and builds nothing (or runs `onBuild`).
class FakeLayoutBuilder : public LayoutBuilder {
public:
    std::vector<std::vector<LayoutObject>> builds;
    std::function<void(QWidget* panel)> onBuild;
    BuiltPage build(const std::vector<LayoutObject>& roots, QWidget* panel,
                    const BuildOptions& options) override;
};

// One set of fakes; `services()` hands them to the window. The layout builder
// is the real one unless `fakeBuilder` is asked for.
struct FakeServices {
    explicit FakeServices(const QString& root, bool fakeBuilder = false);
    std::shared_ptr<FakeScreen> screen;
    std::shared_ptr<FakeSound> sound;
    std::shared_ptr<FakeBusyCursor> cursor;
    std::shared_ptr<FakeFolders> folders;
    std::shared_ptr<FakeMessageBoxes> messages;
    std::shared_ptr<FakeLayoutBuilder> builder;  // null unless asked for
    Services services() const;
};

// Records what would have been started. `detected`, `marginsKeyPresent` and
// `result` decide the answers; the search runs the real SearchForFile over
// `searchFolders` and records each folder searched.
class FakeWordProcessor : public WordProcessor {
public:
    struct Start {
        QString kind;  // "word" or "wordpad"
        QString program;
        QString fileName;
        QString folder;
    };

    bool detected = false;
    QString defaultProgram = QStringLiteral("soffice");
    int result = 42;  // kShellOpened
    bool marginsKeyPresent = true;
    int marginWrites = 0;  // setWordPadMargins calls
    std::vector<Start> starts;
    QStringList searchFolders;
    QString fileName = QStringLiteral("soffice");
    QStringList searched;  // folders given to searchForFile, in order
    bool converter = false;
    struct Conversion {
        QString document;
        QString pdf;
    };
    std::vector<Conversion> conversions;

    bool detectWord() override { return detected; }
    QString defaultWordProgram() const override { return defaultProgram; }
    int startWord(const QString& program, const QString& name, const QString& folder) override;
    int startWordPad(const QString& name, const QString& folder) override;
    bool setWordPadMargins() override;
    QStringList wordSearchFolders() const override { return searchFolders; }
    QString wordFileName() const override { return fileName; }
    QString searchForFile(const QString& folder, const QString& name) override;
    bool windowless = false;  // Word is a LibreOffice without its window
    bool canConvertToPdf() const override { return converter; }
    // Writes a small stand-in PDF file when `converter` is set.
    PdfConversion convertToPdf(const QString& document, const QString& pdf, const QString& preferredProgram = {},
                               const std::function<void()>& whileWaiting = {}) override;
    bool showsWindow(const QString&) const override { return !windowless; }
};

// Records what would have been opened. A local document that does not exist
// gives the codes the desktop shell gives; otherwise `result`.
class FakeShell : public Shell {
public:
    struct Call {
        std::string target;
        std::string workingFolder;
    };
    int result = kShellOpened;
    std::vector<Call> calls;

    int open(const std::string& target, const std::string& workingFolder = {}) override;
};

// Scripted answers for tests: each call takes the next answer of its kind
// and is recorded. A call without a scripted answer cancels (or answers No)
// and is counted in `unexpected`.
class FakeFileDialogs : public FileDialogs {
public:
    struct Call {
        std::string kind;           // "open", "save", "folder", "question", "yesno", "choice", "warning", "error"
        FileDialogOptions options;  // file dialogs; title and initialDir for "folder"
        std::string text;           // message boxes
        std::vector<std::string> buttons;  // "choice": its buttons
        int defaultButton = -1;            // "choice": the one Enter chooses
    };

    std::deque<std::optional<std::string>> fileAnswers;  // open, save and folder dialogs in turn
    std::deque<Answer> questionAnswers;
    std::deque<bool> yesNoAnswers;
    std::deque<int> choiceAnswers;  // the index of the button chosen

    std::vector<Call> calls;
    int unexpected = 0;
    int waitDepth = 0;       // wait cursor "on" calls not yet matched by "off"
    int waitCursorUses = 0;  // number of "on" calls

    std::optional<std::string> openFile(const FileDialogOptions& options) override;
    std::optional<std::string> saveFile(const FileDialogOptions& options) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startFolder) override;
    Answer askYesNoCancel(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    // With no answer queued: the escape button, counted as unexpected.
    int choose(const std::string& text, const std::vector<std::string>& buttons, int defaultButton,
               int escapeButton) override;
    void warning(const std::string& text) override;
    void error(const std::string& text) override;
    void setWaitCursor(bool on) override;

    // The calls of one kind, in order.
    std::vector<Call> callsOf(const std::string& kind) const;

private:
    std::optional<std::string> nextFile(const std::string& kind, const FileDialogOptions& options);
};

}  // namespace tessel::platform
