/*
 * Connects a main window's file, option and help commands and its returns browser.
 * InstallFileCommands creates a WindowFiles, parented to the window, that serves as the host of
 * its FileCommands. It connects the window's life-cycle signals and command handlers to that
 * object, and the lambdas use it as their context, so the links go when it is destroyed. On start,
 * settings are read before the start return loads; on close, settings are written and shared temp
 * files are cleared by the last visible main window. InstallReturnsView creates the returns
 * browser, connects the Open Folder and Returns commands to it, and at first showing opens it
 * beside the window when no file was named.
 */
#include "app/Assembly.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QLineEdit>
#include <QStatusBar>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "answers/Misc.h"
#include "app/AboutBx.h"
#include "app/Main.h"
#include "app/ReturnsView.h"
#include "app/ReviewPane.h"
#include "app/ShrinkFontDlg.h"
#include "app/SmallDialogs.h"
#include "app/SpouseReturnDlg.h"
#include "app/WindowScale.h"
#include "files/ClientFile.h"
#include "files/Layout.h"
#include "files/SafeFile.h"
#include "platform/FileDialogs.h"
#include "platform/Services.h"
#include "platform/Shell.h"

namespace tessel::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

std::string ss(const QString& s) {
    return s.toStdString();
}

// The sender's "tag" property as an int, or 0 without a sender or tag. ReOpen uses it as the
// recent-file index, and DefaultFileLocation passes it on.
int senderTag(QObject* sender) {
    return sender ? sender->property("tag").toInt() : 0;
}

// Another main window of the program is still open (a spouse's return).
bool anotherWindowOpen(const MainWindow& window) {
    // Only a visible MainWindow other than this one counts; other top-level widgets and hidden
    // windows do not.
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top != &window && qobject_cast<const MainWindow*>(top) && top->isVisible()) return true;
    return false;
}

}  // namespace

FileCommandServices DesktopFileCommandServices(QWidget* dialogParent) {
    // The file dialogs get dialogParent as parent; the shell is the desktop's.
    return {std::make_shared<platform::QtFileDialogs>(dialogParent),
            std::make_shared<platform::DesktopShell>()};
}

WindowFiles::WindowFiles(MainWindow& window, FileCommandServices services)
    : QObject(&window), window_(window), services_(std::move(services)), files_(*this, *services_.dialogs) {
    setObjectName(QStringLiteral("windowFiles"));
}

// ----- Settings -------------------------------------------------------------------

std::string WindowFiles::settingsPath() const {
    return AddTrailingDelimiter(ss(window_.folders().settings)) + std::string(kSettingsFileName);
}

void WindowFiles::ReadSettings() {
    const SettingsReadResult r = window_.userSettings().read(qs(settingsPath()));
    // A non-empty message from the read is shown as a warning; an empty one means nothing to
    // report.
    if (!r.message.empty()) window_.services().messages->warning(&window_, qs(r.message));
}

void WindowFiles::WriteSettings() {
    // write() returns the failure's text, which is empty on success.
    const QString failure = window_.userSettings().write();
    if (!failure.isEmpty()) window_.services().messages->warning(&window_, failure);
}

// ----- Options ----------------------------------------------------------------------

void WindowFiles::DefaultFileLocation(QObject* sender) {
    // The dialog edits a copy. Settings change only when DefaultFileLocation returns true, so
    // cancelling leaves them as they were.
    SettingsValues chosen = window_.settings();
    if (tessel::app::DefaultFileLocation(senderTag(sender), chosen, *services_.dialogs))
        changeSettings([&chosen](SettingsValues& v) { v = chosen; });
}

void WindowFiles::SetWindowMagnificationClick() {
    double magnification = window_.settings().WindowMagnification;
    // The dialog gets the current magnification and changes it in place; the window applies it
    // only when the dialog accepts.
    if (SetWindowMagnification(&window_, magnification)) window_.setMagnification(magnification);
}

void WindowFiles::ShrinkFontOnClick() {
    double shrink = window_.settings().FontShrink;
    if (!ShrinkScreenFont(&window_, shrink, *services_.shell, HelpFolder(ss(window_.folders().program))))
        return;
    // The new shrink factor is stored only when the dialog accepted it.
    changeSettings([shrink](SettingsValues& v) { v.FontShrink = shrink; });
    window_.ShowPageTag(100);
}

void WindowFiles::InsertTodayClick() {
    // The date is an entry of the field, made at once.
    QWidget* field = QApplication::focusWidget();
    // With no focused field, or one InsertToday cannot fill, nothing happens.
    if (!InsertToday(field)) return;
    // Marking the line edit modified before leaving it makes the window take the date as an entry,
    // as if typed.
    if (auto* e = qobject_cast<QLineEdit*>(field)) e->setModified(true);
    window_.leaveField();
}

// ----- FileCommandHost ------------------------------------------------------------

ReturnDocument& WindowFiles::document() {
    return window_.document();
}

const SettingsValues& WindowFiles::settings() {
    return window_.settings();
}

void WindowFiles::changeSettings(const std::function<void(SettingsValues&)>& edit) {
    window_.userSettings().update(edit);
}

void WindowFiles::leaveField() {
    window_.leaveField();
}

void WindowFiles::showInNewWindow(std::unique_ptr<TAnswer> store) {
    // Without a callback for a new window this throws std::logic_error rather than dropping the
    // return.
    if (!newWindow_) throw std::logic_error("This window cannot open another one.");
    newWindow_(std::move(store));
}

std::string WindowFiles::recoveryFolder() {
    return ss(window_.folders().recovery);
}

void WindowFiles::showStatus(const std::string& note) {
    window_.statusBar()->showMessage(qs(note));
}

void WindowFiles::LoadStartReturn(const std::string& argument) {
    // A return handed to this window wins: the argument is ignored and abandoned returns are not
    // offered.
    if (startReturn_) {
        files_.LoadNewReturn(std::move(startReturn_));
        return;
    }
    files_.LoadStartFile(argument);
    // The program starts: what a window that ended without saving kept.
    files_.OfferAbandonedReturns();
}

void WindowFiles::applyRecentFilesMenu(const RecentFilesMenu& menu) {
    if (QAction* line = window_.action(QStringLiteral("HX_Line"))) line->setVisible(menu.separatorVisible);
    // Fills actions HX0 to HX(kRecentFileItems-1) from the menu's paths and visibility, skipping
    // any action the window lacks.
    for (int i = 0; i < kRecentFileItems; ++i) {
        QAction* hx = window_.action(QStringLiteral("HX%1").arg(i));
        if (!hx) continue;
        const auto at = static_cast<size_t>(i);
        hx->setText(qs(RecentFilesMenu::caption(menu.path[at])));
        hx->setVisible(menu.visible[at]);
    }
}

// ----- Installation ---------------------------------------------------------------

WindowFiles* InstallFileCommands(MainWindow& window, FileCommandServices services) {
    // The lambdas below keep a reference to w's FileCommands; each uses w (or the view) as
    // context, so none outlives it.
    auto* w = new WindowFiles(window, std::move(services));
    FileCommands& files = w->commands();

    // Start-up: the settings over the defaults, then the start file (with
    // the offer to recover a damaged one, as Open makes it).
    QObject::connect(&window, &MainWindow::starting, w, [w](const QStringList& arguments) {
        w->ReadSettings();
        w->LoadStartReturn(arguments.isEmpty() ? std::string() : ss(arguments.first()));
    });
    // The recent files are shown only once the window is first on screen.
    QObject::connect(&window, &MainWindow::firstShown, w, [&files] { files.ShowRecentFiles(); });
    QObject::connect(&window, &MainWindow::fileDropped, w, [&files](const QString& path) { files.OpenPath(ss(path)); });
    // Asked once the event that told of the change is over.
    QObject::connect(&window.document(), &ReturnDocument::fileChangedOnDisk, w, [&files] { files.OutsideChange(); },
                     Qt::QueuedConnection);
    QObject::connect(&window, &MainWindow::closeRequested, w, [&files](CloseVote* vote) {
        // One vote refused by CanClose keeps the window open.
        if (!files.CanClose()) vote->refuse();
    });
    QObject::connect(&window, &MainWindow::closed, w, [w, &window] {
        w->WriteSettings();
        // The windows share the folder, and a document another window sent
        // may still be open in the word processor: the last one clears it.
        if (!anotherWindowOpen(window)) DeleteTemps(window.settings().TempFolder, "send_temp*.rtf", w->dialogs());
    });

    window.setCommandHandler(Command::New, [&files](QObject*) { files.NewClick(); });
    window.setCommandHandler(Command::Open, [&files](QObject*) { files.OpenClick(); });
    window.setCommandHandler(Command::Save, [&files](QObject*) { files.SaveFile(); });
    window.setCommandHandler(Command::SaveAs, [&files](QObject*) { files.SaveAsClick(); });
    window.setCommandHandler(Command::ImportLastYear, [&files](QObject*) { files.ImportLastYear(); });
    window.setCommandHandler(Command::SpouseReturn, [&files, &window](QObject*) {
        files.SpouseReturnClick(
            [&window](const SpouseReturnNames& names) { return AskSpouseNames(&window, names); });
    });
    // Each recent-file item's tag chooses which entry to reopen.
    window.setCommandHandler(Command::ReOpen, [&files](QObject* s) { files.ReOpenClick(senderTag(s)); });

    window.setCommandHandler(Command::DefaultFileLocation, [w](QObject* s) { w->DefaultFileLocation(s); });
    window.setCommandHandler(Command::WindowMagnification,
                             [w](QObject*) { w->SetWindowMagnificationClick(); });
    window.setCommandHandler(Command::ShrinkFont, [w](QObject*) { w->ShrinkFontOnClick(); });
    window.setCommandHandler(Command::InsertToday, [w](QObject*) { w->InsertTodayClick(); });

    window.setCommandHandler(Command::HelpContents, [w, &window](QObject*) {
        TableofContentsClick(w->shell(), w->dialogs(), ss(window.folders().program), &window);
    });
    window.setCommandHandler(Command::PageHelp, [w, &window](QObject*) {
        // F1 on a finding of the Review pane: the help on that kind of finding.
        if (const ReviewPane* pane = FindReviewPane(window); pane && pane->list()->hasFocus() && pane->selected()) {
            FindingHelpClick(w->shell(), w->dialogs(), ss(window.folders().program), pane->selected()->id, &window);
            return;
        }
        // Page help covers the page on screen and the line in focus, which refines the topic to
        // that line's Part or schedule.
        PageHelpClick(w->shell(), w->dialogs(), ss(window.folders().program), window.document().page(), &window,
                      window.pageView().focusedLine());
    });
    window.setCommandHandler(Command::Tutorial, [w, &window](QObject*) {
        TutorialClick(w->shell(), w->dialogs(), ss(window.folders().program), &window);
    });
    window.setCommandHandler(Command::Manual, [w, &window](QObject*) {
        ManualClick(w->shell(), w->dialogs(), ss(window.folders().program));
    });
    window.setCommandHandler(Command::PdfResources, [w, &window](QObject*) {
        PDFClick(w->shell(), w->dialogs(), ss(window.folders().program), ss(window.folders().pdf),
                 window.settings().ClientFolder);
    });
    window.setCommandHandler(Command::About, [&window](QObject*) { AboutBoxClick(&window); });
    return w;
}

ReturnsView* InstallReturnsView(MainWindow& window, WindowFiles& files) {
    // The view is given a callback that fetches the window's printedForReview() on demand.
    auto* view = new ReturnsView(&window, files.dialogs(), [&window] { return window.document().printedForReview(); });
    const auto clientFolder = [&window] { return qs(window.settings().ClientFolder); };
    const auto show = [view] {
        view->show();
        view->raise();
        view->activateWindow();
    };
    window.setCommandHandler(Command::OpenFolder, [view, clientFolder](QObject*) {
        // Open Folder starts from the view's current folder, or the client folder when none is
        // open yet.
        view->chooseFolder(view->model()->folder().isEmpty() ? clientFolder() : view->model()->folder());
    });
    window.setCommandHandler(Command::Returns, [view, clientFolder, show](QObject*) {
        // Returns opens the client folder only the first time, then brings the view to the front.
        if (view->model()->folder().isEmpty()) view->openFolder(clientFolder());
        show();
    });
    QObject::connect(view, &ReturnsView::openRequested, &window, [&window, &files](const QString& path) {
        // The main window is raised and activated before the file opens, so the opened return is
        // in front.
        window.raise();
        window.activateWindow();
        files.commands().OpenPath(ss(path));
    });
    // With no file named, the preparer starts from the season's folder.
    auto noFileNamed = std::make_shared<bool>(false);
    // A window opened for a return made in another one is no start at all.
    QObject::connect(&window, &MainWindow::starting, view, [noFileNamed, &files](const QStringList& arguments) {
        *noFileNamed = !files.startsWithReturn() && (arguments.isEmpty() || IsUntitled(ss(arguments.first())));
    });
    // It stands beside the window, which keeps the focus.
    QObject::connect(&window, &MainWindow::firstShown, view, [view, noFileNamed, clientFolder] {
        // The view opens only when no file was named at start and a client folder is set.
        if (!*noFileNamed || clientFolder().isEmpty()) return;
        view->openFolder(clientFolder());
        // WA_ShowWithoutActivating applies only to this first show, so the main window keeps the
        // focus. The attribute is cleared afterwards so later shows activate the view.
        view->setAttribute(Qt::WA_ShowWithoutActivating);
        view->show();
        view->setAttribute(Qt::WA_ShowWithoutActivating, false);
    });
    return view;
}

}  // namespace tessel::app
