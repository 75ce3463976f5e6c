#include "platform/Fakes.h"

#include <QDir>
#include <QFile>

namespace tessel::platform {

// program is built from the member root, not the moved-from parameter; this relies on root being
// declared before program.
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
QString FakeFolders::recoveryFolder() const {
    return root + QStringLiteral("/data/Tessel_19/recovery");
}
bool FakeFolders::makeFolder(const QString& path) {
    return QDir().mkpath(path);
}

// askYesNoCancel and warningOkCancel draw from this one queue in the order they are called;
// running dry gives Cancel without being counted.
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

void FakeMessageBoxes::information(QWidget*, const QString& text) {
    notes << text;
}

BuiltPage FakeLayoutBuilder::build(const std::vector<LayoutObject>& roots, QWidget* panel,
                                   const BuildOptions&) {
    builds.push_back(roots);
    // onBuild lets a test put widgets into the panel; the returned page is always empty.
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
    // Without a fake builder the window gets the real QtLayoutBuilder.
    s.builder = builder ? std::static_pointer_cast<LayoutBuilder>(builder) : QtLayoutBuilder();
    return s;
}

// Both starts record the call and return the same result; startWordPad records no program.
int FakeWordProcessor::startWord(const QString& program, const QString& name, const QString& folder) {
    starts.push_back({QStringLiteral("word"), program, name, folder});
    return result;
}

int FakeWordProcessor::startWordPad(const QString& name, const QString& folder) {
    starts.push_back({QStringLiteral("wordpad"), {}, name, folder});
    return result;
}

// Counted whether or not the key is present.
bool FakeWordProcessor::setWordPadMargins() {
    ++marginWrites;
    return marginsKeyPresent;
}

QString FakeWordProcessor::searchForFile(const QString& folder, const QString& name) {
    searched << folder;
    // The folder is logged before the real search runs.
    return WordProcessor::searchForFile(folder, name);
}

PdfConversion FakeWordProcessor::convertToPdf(const QString& document, const QString& pdf, const QString&,
                                              const std::function<void()>& whileWaiting) {
    // With no converter nothing is recorded and whileWaiting never runs.
    if (!converter) return {false, QStringLiteral("LibreOffice is not installed.")};
    if (whileWaiting) whileWaiting();
    // The conversion is recorded before the file is opened, so a failed open still appears in
    // conversions.
    conversions.push_back({document, pdf});
    QFile out(pdf);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {false, out.errorString()};
    out.write("%PDF-1.4\n%fake\n");
    return {true, {}};
}

int FakeShell::open(const std::string& target, const std::string& workingFolder) {
    calls.push_back({target, workingFolder});
    // Every call is recorded first; web addresses skip the local check, and a local target that
    // CheckLocalTarget rejects returns its nonzero code in place of result.
    if (!IsWebAddress(target)) {
        std::string resolved;
        if (const int failure = CheckLocalTarget(target, workingFolder, resolved)) return failure;
    }
    return result;
}

std::optional<std::string> FakeFileDialogs::nextFile(const std::string& kind,
                                                     const FileDialogOptions& options) {
    // The call is recorded even when no answer is queued; open, save and folder dialogs share
    // fileAnswers, so a test queues them in the order the code asks.
    calls.push_back({kind, options, {}, {}, -1});
    if (fileAnswers.empty()) {
        ++unexpected;
        return std::nullopt;
    }
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<std::string> FakeFileDialogs::openFile(const FileDialogOptions& options) {
    return nextFile("open", options);
}

std::optional<std::string> FakeFileDialogs::saveFile(const FileDialogOptions& options) {
    return nextFile("save", options);
}

std::optional<std::string> FakeFileDialogs::chooseFolder(const std::string& title,
                                                         const std::string& startFolder) {
    // The folder dialog is logged as options carrying only its title and start folder.
    FileDialogOptions o;
    o.title = title;
    o.initialDir = startFolder;
    return nextFile("folder", o);
}

FileDialogs::Answer FakeFileDialogs::askYesNoCancel(const std::string& text) {
    calls.push_back({"question", {}, text, {}, -1});
    if (questionAnswers.empty()) {
        ++unexpected;
        return Answer::Cancel;
    }
    const Answer a = questionAnswers.front();
    questionAnswers.pop_front();
    return a;
}

bool FakeFileDialogs::askYesNo(const std::string& text) {
    calls.push_back({"yesno", {}, text, {}, -1});
    if (yesNoAnswers.empty()) {
        ++unexpected;
        return false;
    }
    const bool a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

int FakeFileDialogs::choose(const std::string& text, const std::vector<std::string>& buttons, int defaultButton,
                            int escapeButton) {
    calls.push_back({"choice", {}, text, buttons, defaultButton});
    if (choiceAnswers.empty()) {
        ++unexpected;
        // A missing answer reads as the dialog being dismissed.
        return escapeButton;
    }
    const int a = choiceAnswers.front();
    choiceAnswers.pop_front();
    return a;
}

void FakeFileDialogs::warning(const std::string& text) {
    calls.push_back({"warning", {}, text, {}, -1});
}

void FakeFileDialogs::error(const std::string& text) {
    calls.push_back({"error", {}, text, {}, -1});
}

// waitDepth returns to zero when every on is matched by an off, and goes below zero when off comes
// more often.
void FakeFileDialogs::setWaitCursor(bool on) {
    if (on) {
        ++waitDepth;
        ++waitCursorUses;
    } else {
        --waitDepth;
    }
}

// Copies of the matching calls, in call order.
std::vector<FakeFileDialogs::Call> FakeFileDialogs::callsOf(const std::string& kind) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

}  // namespace tessel::platform
