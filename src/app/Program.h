// The program as the desktop starts it: the application's settings and the
// main window with every command installed. main() and the start-up
// benchmark share it, so the benchmark measures what the user waits for.
#pragma once

#include <QStringList>
#include <memory>

namespace tessel::app {

class MainWindow;

// Application name and look; call once after the QApplication exists.
void SetUpApplication();

// Creates the main window with printing and the file commands installed,
// runs its start-up with `arguments` (the command line after the program
// name) and shows it.
std::unique_ptr<MainWindow> StartMainWindow(const QStringList& arguments);

}  // namespace tessel::app
