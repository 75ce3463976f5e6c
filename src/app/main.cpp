// Tessel_19: start the application, create the main window, run until it closes.
#include "app/Main.h"

#include <QApplication>

#include "app/Program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tessel::app::SetUpApplication();
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    const auto window = tessel::app::StartMainWindow(arguments);
    return app.exec();
}
