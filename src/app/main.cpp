// Tessel_19: start the application, create the main window, run until the last
// window (the spouse's returns open in windows of their own) closes.
#include "app/Main.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Program.h"
#include "app/RecoveryKeeper.h"
#include "files/ClientFile.h"

namespace {

// Kept in step with the manual page packaging/man/tessel19.1.
constexpr const char* kUsage = "usage: tessel19 [CLIENT_FILE.rf9]\n       tessel19 --help | --version\n";
constexpr const char* kHelp =
    "\nPrepare IRS Form 709, the United States Gift (and Generation-Skipping Transfer)\n"
    "Tax Return, for gifts made in 2019.\n"
    "\n"
    "Opens CLIENT_FILE.rf9; without it, starts a new return from default.rf9 in the\n"
    "client files folder (~/Documents/Tessel_19/Files) when that file exists.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "  --             what follows is a file name, even when it begins with '-'\n"
    "Qt's own options, such as -platform NAME, are accepted too.\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/Tessel_19/tessel_19.ini (default ~/.config/Tessel_19/)\n"
    "Recovery copies of unsaved returns: $XDG_DATA_HOME/Tessel_19/recovery\n"
    "(default ~/.local/share/Tessel_19/recovery/)\n"
    "More in the manual page (man tessel19) and in the Help menu.\n";

// --help and --version are answered before the toolkit starts, so that they
// work without a display. Returns the exit status, or -1 to go on.
int answerInformationOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tessel19 %s\n", tessel::ProgramVersionText().c_str());
            return 0;
        }
    }
    return -1;
}

int usageError(const QString& message) {
    std::fprintf(stderr, "tessel19: %s\n%s", message.toLocal8Bit().constData(), kUsage);
    return 2;
}

// What the toolkit leaves of the command line must be at most one client
// file; "--" ends the options. Returns the exit status of a usage error, or
// -1 with `arguments` reduced to the file names.
int checkArguments(QStringList& arguments) {
    QStringList files;
    bool options = true;
    for (const QString& a : arguments) {
        if (options && a == QLatin1String("--"))
            options = false;
        else if (options && a.startsWith(QLatin1Char('-')) && a.size() > 1)
            return usageError(QStringLiteral("unknown option '%1'").arg(a));
        else
            files << a;
    }
    if (files.size() > 1) return usageError(QStringLiteral("one client file at a time"));
    arguments = files;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int status = answerInformationOptions(argc, argv); status >= 0) return status;
    QApplication app(argc, argv);
    tessel::app::SetUpApplication();
    QStringList arguments = QApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    if (const int status = checkArguments(arguments); status >= 0) return status;
    // A logout, kill or Ctrl+C: every window keeps its unsaved return in its
    // recovery copy and gives up its lock; then the program ends as the
    // signal would have ended it.
    tessel::app::InstallTerminationHandler([](int signal) {
        tessel::app::EndWindowsForSignal();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    });
    const auto window = tessel::app::StartMainWindow(arguments);
    return app.exec();
}
