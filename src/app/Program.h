// The program as the desktop starts it: the application's settings and its
// main windows, each with every command installed. main() and the start-up
// benchmark share it, so the benchmark measures what the user waits for; the
// tests make their windows through it with fakes.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "app/Assembly.h"
#include "app/Printing.h"
#include "platform/Services.h"

class QWidget;

namespace tessel {
class TAnswer;
}

namespace tessel::app {

class MainWindow;

// Application name and look; call once after the QApplication exists.
void SetUpApplication();

// What the program makes its main windows with: the platform's services,
// and the services of a window's commands, made for each window (it is the
// parent of their dialogs).
struct WindowKit {
    platform::Services services;
    std::function<PrintingServices(QWidget* window)> printing;
    std::function<FileCommandServices(QWidget* window)> files;
    // Runs after the window's start-up, before it is first shown (the tests
    // point the window at their page layouts). May be empty.
    std::function<void(MainWindow&)> started;
};

// The desktop's services for every window.
WindowKit DesktopWindowKit();

// What a window starts with: the command line after the program name (a
// client file, or none for the user's default file), or a return made in
// another window, shown new and unsaved without reading any start file.
struct WindowStart {
    QStringList arguments;
    std::unique_ptr<TAnswer> newReturn;
};

// Creates a main window with printing, the file commands, the Returns view,
// the Review pane and the explain panel installed, and the window's own pages
// (Attachments, Late Return, Donee Worksheet) to be made when first shown;
// runs its start-up and shows it. Its Create Spouse's Return opens the spouse's return
// in a window made the same way, which owns itself: it is deleted when it
// closes. The program ends when its last window closes.
std::unique_ptr<MainWindow> OpenMainWindow(const std::shared_ptr<const WindowKit>& kit, WindowStart start);

// The first window of the program, on the desktop's services, with the
// error dialog installed for the whole program.
std::unique_ptr<MainWindow> StartMainWindow(const QStringList& arguments);

}  // namespace tessel::app
