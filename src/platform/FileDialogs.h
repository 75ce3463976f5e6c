// The modal dialogs the file commands and option dialogs need: open and save
// file dialogs, the folder chooser, message boxes and the wait cursor. The
// commands talk to the interface; the program uses the Qt implementation and
// the tests a scripted fake.
#pragma once

#include <QStringList>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tessel::platform {

struct FileDialogOptions {
    std::string title;
    // Pairs of description and pattern(s), all separated by '|':
    // "Tessel_19 Files|*.rf9"; several patterns of one pair are joined by ';'.
    std::string filter;
    int filterIndex = 1;  // 1 = the first pair
    std::string fileName;
    std::string defaultExt;  // without the dot
    std::string initialDir;
    int helpContext = 0;
};

class FileDialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~FileDialogs() = default;

    // Only an existing file in an existing folder can be chosen. No value
    // when the user cancels.
    virtual std::optional<std::string> openFile(const FileDialogOptions& options) = 0;
    // Asks before replacing an existing file. No value when cancelled.
    virtual std::optional<std::string> saveFile(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> chooseFolder(const std::string& title,
                                                    const std::string& startFolder) = 0;

    // A warning box with Yes, No and Cancel.
    virtual Answer askYesNoCancel(const std::string& text) = 0;
    // A warning box with Yes and No.
    virtual bool askYesNo(const std::string& text) = 0;
    // A question with the buttons `buttons`, in that order: the index of the
    // one chosen. Enter chooses `defaultButton`; Escape (or closing the box)
    // chooses `escapeButton`, or gives -1 when that is -1.
    virtual int choose(const std::string& text, const std::vector<std::string>& buttons, int defaultButton,
                       int escapeButton) = 0;
    // A warning box with an OK button.
    virtual void warning(const std::string& text) = 0;
    // The message of a failure that ended a command (a file that cannot be
    // opened or written).
    virtual void error(const std::string& text) = 0;

    // Calls nest; the normal cursor comes back when every "on" has its "off".
    virtual void setWaitCursor(bool on) = 0;
};

// The name filters of a Qt file dialog for a filter of the form above. Each
// pattern is offered in both letter cases, because file names on Linux are
// case-sensitive while the program treats "*.RF8" and "*.rf8" as one.
QStringList QtNameFilters(const std::string& filter);

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    ~QtFileDialogs() override;
    void setParent(QWidget* parent) { parent_ = parent; }

    std::optional<std::string> openFile(const FileDialogOptions& options) override;
    std::optional<std::string> saveFile(const FileDialogOptions& options) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startFolder) override;
    Answer askYesNoCancel(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    int choose(const std::string& text, const std::vector<std::string>& buttons, int defaultButton,
               int escapeButton) override;
    void warning(const std::string& text) override;
    void error(const std::string& text) override;
    void setWaitCursor(bool on) override;

private:
    std::optional<std::string> runFileDialog(const FileDialogOptions& options, bool save);
    QWidget* parent_;
    int waitDepth_ = 0;
};

}  // namespace tessel::platform
