#include "platform/Fakes.h"

#include <QDir>

namespace tessel::platform {

FakeFolders::FakeFolders(QString r) : root(std::move(r)), program(root + QStringLiteral("/program/")) {}

QString FakeFolders::settingsFolder() const {
    return root + QStringLiteral("/config/Tessel_19/");
}
QString FakeFolders::clientFolder() const {
    return root + QStringLiteral("/Documents/Tessel_19/Files");
}
QString FakeFolders::lastYearFolder() const {
    return root + QStringLiteral("/Documents/Tessel_18/Files");
}
QString FakeFolders::tempFolder() const {
    return root + QStringLiteral("/tmp/Tessel_19");
}
bool FakeFolders::makeFolder(const QString& path) {
    return QDir().mkpath(path);
}

MessageBoxes::Answer FakeMessageBoxes::next() {
    if (answers.empty()) return Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

MessageBoxes::Answer FakeMessageBoxes::askYesNoCancel(QWidget*, const QString& text) {
    questions << text;
    return next();
}

MessageBoxes::Answer FakeMessageBoxes::warningOkCancel(QWidget*, const QString& text) {
    questions << text;
    return next();
}

void FakeMessageBoxes::warning(QWidget*, const QString& text) {
    warnings << text;
}

BuiltPage FakeLayoutBuilder::build(const std::vector<LayoutObject>& roots, QWidget* panel,
                                   const BuildOptions&) {
    builds.push_back(roots);
    if (onBuild) onBuild(panel);
    return {};
}

FakeServices::FakeServices(const QString& root, bool fakeBuilder)
    : screen(std::make_shared<FakeScreen>()),
      sound(std::make_shared<FakeSound>()),
      cursor(std::make_shared<FakeBusyCursor>()),
      folders(std::make_shared<FakeFolders>(root)),
      messages(std::make_shared<FakeMessageBoxes>()),
      builder(fakeBuilder ? std::make_shared<FakeLayoutBuilder>() : nullptr) {}

Services FakeServices::services() const {
    Services s;
    s.screen = screen;
    s.sound = sound;
    s.cursor = cursor;
    s.folders = folders;
    s.messages = messages;
    s.builder = builder ? std::static_pointer_cast<LayoutBuilder>(builder) : QtLayoutBuilder();
    return s;
}

}  // namespace tessel::platform
