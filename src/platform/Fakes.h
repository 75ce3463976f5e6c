// Fakes of the desktop services for tests: a screen of any size, a counted
// beep and cursor, folders rooted in a test folder, scripted message boxes.
#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/LayoutBuilder.h"
#include "platform/Services.h"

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
    bool makeFolder(const QString& path) override;
};

// Answers queued in `answers` (Cancel when the queue is empty) and a log of
// every box shown.
class FakeMessageBoxes : public MessageBoxes {
public:
    std::deque<Answer> answers;
    QStringList questions;  // texts of askYesNoCancel and warningOkCancel
    QStringList warnings;   // texts of warning
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    Answer warningOkCancel(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;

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

}  // namespace tessel::platform
