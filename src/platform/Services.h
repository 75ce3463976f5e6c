// The desktop services the window needs from the toolkit and the operating
// system, each behind a small interface: the real ones talk to Qt and the OS,
// the fakes (Fakes.h) let tests run without touching the user's folders,
// screen or speaker.
#pragma once

#include <QSizeF>
#include <QString>
#include <filesystem>
#include <memory>

class QWidget;

namespace tessel::platform {

class LayoutBuilder;

// The size of the screen the main window opens on, in logical units.
class Screen {
public:
    virtual ~Screen() = default;
    virtual QSizeF size() const = 0;
};

// The system's default beep.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void beep() = 0;
};

// The busy (hourglass) mouse cursor. Calls nest: every push needs a pop.
class BusyCursor {
public:
    virtual ~BusyCursor() = default;
    virtual void push() = 0;
    virtual void pop() = 0;
};

// Keeps the busy cursor up for a scope, also when the scope throws.
class BusyCursorScope {
public:
    explicit BusyCursorScope(BusyCursor& cursor) : cursor_(cursor) { cursor_.push(); }
    ~BusyCursorScope() { cursor_.pop(); }
    BusyCursorScope(const BusyCursorScope&) = delete;
    BusyCursorScope& operator=(const BusyCursorScope&) = delete;

private:
    BusyCursor& cursor_;
};

#ifndef _WIN32
// The folder of the documents the window prints: $XDG_RUNTIME_DIR/tessel19
// when the runtime folder is the user's alone, else a folder made by mkdtemp
// for this run (kWindowRunFolderPrefix + six characters below the system's
// temporary folder). Nobody else can make either first.
std::filesystem::path UserTemporaryFolder();
inline constexpr const char* kWindowRunFolderPrefix = "tessel19-";
#endif

// The program's default folders. Texts follow the window's conventions: the
// settings and program folders end with the path delimiter, the others don't.
class Folders {
public:
    virtual ~Folders() = default;
    virtual QString settingsFolder() const = 0;
    virtual QString clientFolder() const = 0;
    virtual QString lastYearFolder() const = 0;
    virtual QString tempFolder() const = 0;
    // The folder that holds the installed page data (PSF, RTF, DAT, PDF).
    virtual QString programFolder() const = 0;
    // The folder of the recovery copies of unsaved returns (private to the
    // user: made 0700 when the first copy is written).
    virtual QString recoveryFolder() const = 0;
    // Creates a folder with its parents; true when it exists afterwards.
    virtual bool makeFolder(const QString& path) = 0;
};

// Modal message boxes.
class MessageBoxes {
public:
    enum class Answer { Yes, No, Cancel, Ok };
    virtual ~MessageBoxes() = default;
    // A warning with the buttons Yes, No and Cancel (the save question).
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;
    // A warning with the buttons OK and Cancel.
    virtual Answer warningOkCancel(QWidget* parent, const QString& text) = 0;
    // A warning with an OK button.
    virtual void warning(QWidget* parent, const QString& text) = 0;
    // News that is no problem (something was found), with an OK button.
    virtual void information(QWidget* parent, const QString& text) = 0;
};

// Everything the window takes from the platform, handed in at construction.
struct Services {
    std::shared_ptr<Screen> screen;
    std::shared_ptr<Sound> sound;
    std::shared_ptr<BusyCursor> cursor;
    std::shared_ptr<Folders> folders;
    std::shared_ptr<MessageBoxes> messages;
    std::shared_ptr<LayoutBuilder> builder;
};

// The real services of the desktop the program runs on.
Services DesktopServices();

// A path of the program's text as the file system takes it.
std::filesystem::path ToPath(const QString& path);

// The file `name` inside `folder`, found without regard to case when no file
// of exactly that name exists (the installed data keeps one spelling of names
// that the program spells in several). Gives folder/name when none matches.
QString FindFileNoCase(const QString& folder, const QString& name);

}  // namespace tessel::platform
