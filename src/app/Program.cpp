#include "app/Program.h"

#include <QApplication>
#include <QDockWidget>
#include <QStyleFactory>
#include <algorithm>

#include "answers/Answers.h"
#include "answers/Attachments.h"
#include "answers/PageCatalogue.h"
#include "app/AboutBx.h"
#include "app/AttachmentsPane.h"
#include "app/LateReturnPane.h"
#include "app/DoneeWorksheetPane.h"
#include "app/ErrorDlg.h"
#include "app/ExplainPanel.h"
#include "app/Main.h"
#include "app/RecoveryKeeper.h"
#include "app/ReviewPane.h"
#include "platform/FileDialogs.h"
#include "platform/Shell.h"

namespace tessel::app {

void SetUpApplication() {
    // No display name: the desktop would append it to every caption, which
    // already begins with the program's name.
    QApplication::setApplicationName(QStringLiteral("Tessel_19"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tessel19"));  // the launcher's icon on Wayland
    // One look on every desktop, as the page layouts are drawn for it.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
}

WindowKit DesktopWindowKit() {
    return {platform::DesktopServices(), DesktopPrintingServices, DesktopFileCommandServices, {}};
}

std::unique_ptr<MainWindow> OpenMainWindow(const std::shared_ptr<const WindowKit>& kit, WindowStart start) {
    auto window = std::make_unique<MainWindow>(kit->services);
    InstallRecoveryKeeper(*window);
    InstallPrinting(*window, kit->printing(window.get()));
    WindowFiles* files = InstallFileCommands(*window, kit->files(window.get()));
    files->setNewWindowOpener([kit, opener = window.get()](std::unique_ptr<TAnswer> store) {
        MainWindow* extra = OpenMainWindow(kit, {.arguments = {}, .newReturn = std::move(store)}).release();
        extra->setAttribute(Qt::WA_DeleteOnClose);
        // Set off below and to the right of the window it came from, so that
        // it is seen to be another window and not the same one changed.
        constexpr int kCascade = 32;
        const QSizeF screen = kit->services.screen->size();
        const QRect from = opener->frameGeometry();
        const QSize size = extra->frameGeometry().size();
        extra->move(std::clamp(from.x() + kCascade, 0, std::max(0, static_cast<int>(screen.width()) - size.width())),
                    std::clamp(from.y() + kCascade, 0, std::max(0, static_cast<int>(screen.height()) - size.height())));
    });
    if (start.newReturn) files->setStartReturn(std::move(start.newReturn));
    InstallReturnsView(*window, *files);
    InstallReviewPane(*window);
    // The pages of the window's own are made when they are first shown.
    MainWindow* w = window.get();
    window->pageView().setOwnPageMaker(kAttachmentPage, [w] { InstallAttachmentsPane(*w); });
    window->pageView().setOwnPageMaker(kLateReturnPage, [w] { InstallLateReturnPane(*w); });
    window->pageView().setOwnPageMaker(kDoneeWorksheetPage, [w] { InstallDoneeWorksheetPane(*w); });
    InstallExplainPanel(*window);
    // Its own windows (the Returns view, help) go with it: another main
    // window may outlive it.
    QObject::connect(window.get(), &MainWindow::closed, window.get(), [w = window.get()] {
        for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isWindow() && !qobject_cast<QDockWidget*>(child)) child->close();
    });
    window->FormCreate(start.arguments);
    if (kit->started) kit->started(*window);
    window->show();
    return window;
}

std::unique_ptr<MainWindow> StartMainWindow(const QStringList& arguments) {
    const auto kit = std::make_shared<const WindowKit>(DesktopWindowKit());
    // A message's "?" opens the help about it, in the help window of the
    // window in front when the desktop cannot show the page.
    const std::string programFolder = kit->services.folders->programFolder().toStdString();
    InstallErrorDialog(kit->services.sound, kit->services.messages, [programFolder](int messageNo) {
        static platform::DesktopShell shell;
        static platform::QtFileDialogs dialogs;
        dialogs.setParent(QApplication::activeWindow());
        MessageHelpClick(shell, dialogs, programFolder, messageNo, QApplication::activeWindow());
    });
    return OpenMainWindow(kit, {.arguments = arguments, .newReturn = nullptr});
}

}  // namespace tessel::app
