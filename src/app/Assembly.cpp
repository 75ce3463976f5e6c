#include "app/Assembly.h"

#include <QAction>
#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>

#include "answers/Misc.h"
#include "app/AboutBx.h"
#include "app/Main.h"
#include "app/ShrinkFontDlg.h"
#include "app/SmallDialogs.h"
#include "app/SpouseReturnDlg.h"
#include "app/WindowScale.h"
#include "files/ClientFile.h"
#include "files/Layout.h"
#include "files/Settings.h"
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

int senderTag(QObject* sender) {
    return sender ? sender->property("tag").toInt() : 0;
}

}  // namespace

FileCommandServices DesktopFileCommandServices(QWidget* dialogParent) {
    return {std::make_shared<platform::QtFileDialogs>(dialogParent),
            std::make_shared<platform::DesktopShell>()};
}

WindowFiles::WindowFiles(TfrmMain& window, FileCommandServices services)
    : QObject(&window), window_(window), services_(std::move(services)), files_(*this, *services_.dialogs) {
    setObjectName(QStringLiteral("windowFiles"));
}

// ----- Settings -------------------------------------------------------------------

std::string WindowFiles::settingsPath() const {
    return AddTrailingDelimiter(ss(window_.SettingsFolder)) + std::string(kSettingsFileName);
}

void WindowFiles::ReadSettings() {
    const SettingsReadResult r = ReadSettingsFile(platform::ToPath(qs(settingsPath())), window_.Settings);
    if (!r.message.empty()) window_.services().messages->warning(&window_, qs(r.message));
}

void WindowFiles::WriteSettings() {
    try {
        WriteSettingsFile(platform::ToPath(qs(settingsPath())), window_.Settings);
    } catch (const FileError& e) {
        window_.services().messages->warning(&window_, qs(e.what()));
    }
}

// ----- Options ----------------------------------------------------------------------

void WindowFiles::DefaultFileLocation(QObject* sender) {
    tessel::app::DefaultFileLocation(senderTag(sender), window_.Settings, *services_.dialogs);
}

void WindowFiles::SetWindowMagnificationClick() {
    double magnification = window_.Settings.WindowMagnification;
    if (!SetWindowMagnification(&window_, magnification)) return;
    int pageHeight = PageHeightFor(PageFacts(), -1);
    if (window_.CurrentPage >= 0) {
        try {
            pageHeight = PageHeightFor(window_.pageFacts(), window_.CurrentPage);
        } catch (const LayoutError&) {
            // Already reported when the page was shown; the window is sized
            // as for a page the table does not list.
        }
    }
    const MagnifiedWindow m =
        MagnifiedWindowFor(window_.treeView()->width(), window_.BasePageWidth, pageHeight, magnification);
    // The page is built anew at the new scale; the window and the panel are
    // then sized for it, the panel with some room below the page.
    window_.ScalePagePanel(magnification);
    window_.Settings.WindowMagnification = magnification;
    const QSizeF screen = window_.services().screen->size();
    // The frame the desktop draws around the window counts as well.
    const int frame = window_.frameGeometry().width() - window_.width();
    window_.resize(WindowWidthOnScreen(m.windowWidth, screen.width() - frame), window_.height());
    QWidget* panel = window_.pagePanel();
    panel->resize(panel->width(), static_cast<int>(m.pagePanelHeight));
    // Centred, and never with its menus or caption off the screen.
    const QRect outer = window_.frameGeometry();
    window_.move(std::max(0, static_cast<int>(screen.width() - outer.width()) / 2),
                 std::max(0, static_cast<int>(screen.height() - outer.height()) / 2));
}

void WindowFiles::ShrinkFontOnClick() {
    if (ShrinkScreenFont(&window_, window_.Settings.FontShrink, *services_.shell,
                         HelpFolder(ss(window_.ProgramFolder))))
        window_.ShowPageTag(100);
}

void WindowFiles::InsertTodayClick() {
    // The text is set by the program, which the field does not count as an
    // edit; the return has changed all the same.
    if (InsertToday(QApplication::focusWidget())) window_.Modified = true;
}

// ----- FileCommandHost ------------------------------------------------------------

TAnswer& WindowFiles::store() {
    return window_.store();
}

void WindowFiles::replaceStore(std::unique_ptr<TAnswer> store) {
    window_.replaceStore(std::move(store));
}

bool WindowFiles::modified() const {
    return window_.Modified;
}

void WindowFiles::setModified(bool on) {
    window_.Modified = on;
}

std::string WindowFiles::currentFile() const {
    return ss(window_.CurrentFile);
}

void WindowFiles::setCurrentFile(const std::string& path) {
    window_.CurrentFile = qs(path);
}

int WindowFiles::currentPage() const {
    return window_.CurrentPage;
}

void WindowFiles::setCurrentPage(int page, int copy) {
    window_.CurrentPage = page;
    window_.CurrentCopy = copy;
}

std::string WindowFiles::clientFolder() const {
    return window_.Settings.ClientFolder;
}

std::string WindowFiles::lastYearFolder() const {
    return window_.Settings.LastYearFolder;
}

std::vector<std::string> WindowFiles::recentFiles() const {
    return window_.Settings.RecentFiles;
}

void WindowFiles::setRecentFiles(const std::vector<std::string>& files) {
    window_.Settings.RecentFiles = files;
}

void WindowFiles::leaveField() {
    window_.leaveField();
}

void WindowFiles::storeAnswers() {
    window_.StoreAnswers(window_.pagePanel());
}

void WindowFiles::recalculate(bool storeFirst) {
    window_.Recalculate(storeFirst);
}

void WindowFiles::showPage1() {
    window_.ShowPageTag(100);
}

void WindowFiles::loadPage(int tag) {
    window_.LoadPage(tag);
}

void WindowFiles::updateMenuItems() {
    window_.UpdateMenuItems();
}

void WindowFiles::applyRecentFilesMenu(const RecentFilesMenu& menu) {
    if (QAction* line = window_.action(QStringLiteral("HX_Line"))) line->setVisible(menu.separatorVisible);
    for (int i = 0; i < kRecentFileItems; ++i) {
        QAction* hx = window_.action(QStringLiteral("HX%1").arg(i));
        if (!hx) continue;
        const auto at = static_cast<size_t>(i);
        hx->setText(qs(RecentFilesMenu::caption(menu.path[at])));
        hx->setVisible(menu.visible[at]);
    }
}

void WindowFiles::setRecovered(const std::string& lost) {
    window_.setRecovered(qs(lost));
}

// ----- Installation ---------------------------------------------------------------

WindowFiles* InstallFileCommands(TfrmMain& window, FileCommandServices services) {
    auto* w = new WindowFiles(window, std::move(services));
    FileCommands& files = w->commands();

    window.hooks.readSettings = [w] { w->ReadSettings(); };
    window.hooks.loadStartFile = [&files](const QString& argument) { files.LoadStartFile(ss(argument)); };
    window.hooks.showRecentFiles = [&files] { files.ShowRecentFiles(); };
    window.hooks.openFile = [&files](const QString& path) { files.OpenPath(ss(path)); };
    window.hooks.canClose = [&files] { return files.CanClose(); };
    window.hooks.writeSettings = [w] { w->WriteSettings(); };
    window.hooks.deleteTemps = [w, &window] {
        DeleteTemps(window.Settings.TempFolder, "send_temp*.rtf", w->dialogs());
    };

    window.setCommandHandler(Command::New, [&files](QObject*) { files.NewClick(); });
    window.setCommandHandler(Command::Open, [&files](QObject*) { files.OpenClick(); });
    window.setCommandHandler(Command::Save, [&files](QObject*) { files.SaveFile(); });
    window.setCommandHandler(Command::SaveAs, [&files](QObject*) { files.SaveAsClick(); });
    window.setCommandHandler(Command::ImportLastYear, [&files](QObject*) { files.ImportLastYear(); });
    window.setCommandHandler(Command::SpouseReturn, [&files, &window](QObject*) {
        files.SpouseReturnClick(
            [&window](const SpouseReturnNames& names) { return AskSpouseNames(&window, names); });
    });
    window.setCommandHandler(Command::ReOpen, [&files](QObject* s) { files.ReOpenClick(senderTag(s)); });

    window.setCommandHandler(Command::DefaultFileLocation, [w](QObject* s) { w->DefaultFileLocation(s); });
    window.setCommandHandler(Command::WindowMagnification,
                             [w](QObject*) { w->SetWindowMagnificationClick(); });
    window.setCommandHandler(Command::ShrinkFont, [w](QObject*) { w->ShrinkFontOnClick(); });
    window.setCommandHandler(Command::InsertToday, [w](QObject*) { w->InsertTodayClick(); });

    window.setCommandHandler(Command::HelpContents, [w, &window](QObject*) {
        TableofContentsClick(w->shell(), w->dialogs(), ss(window.ProgramFolder), &window);
    });
    window.setCommandHandler(Command::PageHelp, [w, &window](QObject*) {
        PageHelpClick(w->shell(), w->dialogs(), ss(window.ProgramFolder), window.CurrentPage, &window);
    });
    window.setCommandHandler(Command::Tutorial, [w, &window](QObject*) {
        TutorialClick(w->shell(), w->dialogs(), ss(window.ProgramFolder), &window);
    });
    window.setCommandHandler(Command::Manual, [w, &window](QObject*) {
        ManualClick(w->shell(), w->dialogs(), ss(window.ProgramFolder));
    });
    window.setCommandHandler(Command::PdfResources, [w, &window](QObject*) {
        PDFClick(w->shell(), w->dialogs(), ss(window.ProgramFolder), ss(window.PdfFolder),
                 window.Settings.ClientFolder);
    });
    window.setCommandHandler(Command::About, [&window](QObject*) { AboutBoxClick(&window); });
    return w;
}

}  // namespace tessel::app
