// Tessel_19: start the application, create the main window, run until it closes.
#include "app/Main.h"

#include <QApplication>
#include <QStyleFactory>

#include "app/Assembly.h"
#include "app/ErrorDlg.h"
#include "app/Printing.h"
#include "app/ReviewPane.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel_19"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessel_19"));
    // One look on every desktop, as the page layouts are drawn for it.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);

    const tessel::platform::Services services = tessel::platform::DesktopServices();
    tessel::app::InstallErrorDialog(services.sound, services.messages);

    tessel::app::TfrmMain window(services);
    tessel::app::InstallPrinting(window, tessel::app::DesktopPrintingServices(&window));
    tessel::app::InstallFileCommands(window, tessel::app::DesktopFileCommandServices(&window));
    tessel::app::InstallReviewPane(window);
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    window.FormCreate(arguments);
    window.show();
    return app.exec();
}
