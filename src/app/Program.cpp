#include "app/Program.h"

#include <QApplication>
#include <QStyleFactory>

#include "app/Assembly.h"
#include "app/ErrorDlg.h"
#include "app/ExplainPanel.h"
#include "app/Main.h"
#include "app/Printing.h"
#include "app/ReviewPane.h"

namespace tessel::app {

void SetUpApplication() {
    // No display name: the desktop would append it to every caption, which
    // already begins with the program's name.
    QApplication::setApplicationName(QStringLiteral("Tessel_19"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tessel19"));  // the launcher's icon on Wayland
    // One look on every desktop, as the page layouts are drawn for it.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
}

std::unique_ptr<MainWindow> StartMainWindow(const QStringList& arguments) {
    const platform::Services services = platform::DesktopServices();
    InstallErrorDialog(services.sound, services.messages);
    auto window = std::make_unique<MainWindow>(services);
    InstallPrinting(*window, DesktopPrintingServices(window.get()));
    WindowFiles* files = InstallFileCommands(*window, DesktopFileCommandServices(window.get()));
    InstallReturnsView(*window, *files);
    InstallReviewPane(*window);
    InstallExplainPanel(*window);
    window->FormCreate(arguments);
    window->show();
    return window;
}

}  // namespace tessel::app
