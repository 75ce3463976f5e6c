/*
 * Implements the printing tests' harness and helpers. create builds the main window on fakes
 * rooted in a temporary folder, installs printing, runs FormCreate, writes a small template and an
 * empty tab file for each printable page and points the window's folders at them.
 * whenSelectionOpens polls with a timer until the modal selection dialog is the active modal
 * widget, then acts in it once. Click, SelectOnly and Enter drive the window the way a user does.
 * tempFolder and tempFiles dereference window, so create (or show, which calls it when needed)
 * must run first.
 */
#include "PrintingTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "answers/Answers.h"
#include "ui_FormSelect.h"

namespace tessel::test {

void WriteTemplates(const QString& dir, const std::vector<int>& pages,
                    const std::function<std::string(int page)>& markers) {
    // mkpath also creates dir itself and succeeds when the folders already exist.
    QDir().mkpath(dir + QStringLiteral("/RTF"));
    QDir().mkpath(dir + QStringLiteral("/DAT"));
    for (int page : pages) {
        const std::string body =
            "[P" + std::to_string(page) + "]" + (markers ? markers(page) : std::string());
        const std::string rtf =
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
            "\\paperw12240\\paperh15840\\'b7\r\n"
            "\\pard\\plain\\f0\\fs20 " +
            body + "\\par\r\n}\r\n";
        QFile t(dir + QStringLiteral("/RTF/page%1.rtf").arg(page));
        if (!t.open(QIODevice::WriteOnly)) qFatal("cannot write a template");
        // Only the RTF file gets content; the DAT file is opened for writing, which leaves it
        // empty, and closes when d goes out of scope.
        t.write(rtf.data(), static_cast<qint64>(rtf.size()));
        QFile d(dir + QStringLiteral("/DAT/PAGE%1.DAT").arg(page));
        if (!d.open(QIODevice::WriteOnly)) qFatal("cannot write a tab file");
    }
}

std::string ReadBytes(const QString& path) {
    // Converts to a std::filesystem::path and forwards to that overload, so both read a file the
    // same way.
    return ReadBytes(std::filesystem::path(path.toStdString()));
}

QList<int> RecordReports::codeList() const {
    QList<int> c;
    for (const auto& r : reports()) c << r.code;
    return c;
}

PrintingHarness::PrintingHarness()
    : fakes(dir.path()),
      word(std::make_shared<platform::FakeWordProcessor>()),
      fileDialogs(std::make_shared<platform::FakeFileDialogs>()),
      shell(std::make_shared<platform::FakeShell>()) {}

PrintingHarness::~PrintingHarness() {
    // Resetting here destroys the window in the destructor body, before any member; left to member
    // order, reports, declared after window, would be destroyed first.
    window.reset();
}

app::MainWindow& PrintingHarness::create() {
    window = std::make_unique<app::MainWindow>(fakes.services());
    // Printing is installed with the harness's own word processor, file dialogs and shell before
    // FormCreate runs.
    printing = app::InstallPrinting(*window, {word, fileDialogs, shell});
    window->FormCreate({});
    const QString data = dir.path() + QStringLiteral("/data");
    WriteTemplates(data, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19}, [](int page) {
        if (page == 1) return std::string(" /*61/");
        if (page >= 6 && page <= 11) return std::string(" /*3/");
        return std::string();
    });
    app::MainWindow::ProgramFolders folders = window->folders();
    folders.psf = QStringLiteral(TESSEL_FIXTURE_LAYOUTS);
    folders.rtf = data + QStringLiteral("/RTF");
    folders.dat = data + QStringLiteral("/DAT");
    window->setFolders(folders);
    return *window;
}

app::MainWindow& PrintingHarness::show() {
    if (!window) create();
    window->show();
    window->activateWindow();
    // Only a warning when the window is not exposed in time, so the test still goes on.
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("the window was not shown");
    return *window;
}

QString PrintingHarness::tempFolder() const {
    return QString::fromStdString(window->settings().TempFolder);
}

QStringList PrintingHarness::tempFiles() const {
    return QDir(tempFolder()).entryList({QStringLiteral("*.rtf")}, QDir::Files);
}

void PrintingHarness::whenSelectionOpens(std::function<void(app::TfrmSelectedForms&)> act) {
    ran = false;
    // Parented to the window, so a timer that never finds the dialog is still deleted with it.
    // Every 10 ms for more than 500 ticks means it gives up after about five seconds.
    auto* poll = new QTimer(window.get());
    poll->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    // A timer is needed because, while the dialog is open modally, the code that opened it has not
    // returned, and only events such as this timeout still run. The timer is stopped before act is
    // called, so act runs at most once.
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, ticks, act] {
        auto* dialog = qobject_cast<app::TfrmSelectedForms*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            ran = true;
            act(*dialog);
        } else if (++*ticks > 500) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

void Click(QAbstractButton* box) {
    // On the box itself: a check box in a layout is wider than what it draws.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void SelectOnly(app::TfrmSelectedForms& dialog, const QStringList& boxes) {
    // Clear All first, so only the named boxes end up checked.
    QTest::mouseClick(dialog.ui()->cbtnClearAll, Qt::LeftButton);
    for (const QString& name : boxes) {
        QCheckBox* box = dialog.checkBox(name);
        // An unknown name aborts the whole run rather than silently selecting less.
        if (!box) qFatal("no check box %s", qPrintable(name));
        // Bring its tab forward, as the user would.
        QTabWidget* tabs = dialog.ui()->tbctrlMain;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(box)) tabs->setCurrentIndex(i);
        Click(box);
    }
    // OK ends the dialog with the selection made.
    QTest::mouseClick(dialog.ui()->cbtnOk, Qt::LeftButton);
}

void Enter(app::MainWindow& window, int page, int copy, int line, const std::string& text) {
    // Goes through the window's document under the change name Entry rather than a bare TAnswer.
    window.document().change(QStringLiteral("Entry"), [&](TAnswer& s) {
        s.SetText(page, copy, line, text);
        return true;
    });
}

}  // namespace tessel::test
