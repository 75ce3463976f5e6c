// Shows the main window with a page and saves a picture of it, for looking
// at the window without a desktop:
//   window_screenshot OUT.png [PAGE_TAG] [PSF_FOLDER] [FIELD [override]]
// FIELD names a control of the page to give the focus to; "override" then
// overrides it.
#include <QAction>
#include <QApplication>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include "answers/Answers.h"
#include "app/Main.h"
#include "app/ReviewPane.h"
#include "platform/Fakes.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) return 2;
    const int tag = args.size() > 2 ? args[2].toInt() : 100;
    QTemporaryDir dir;
    tessel::platform::FakeServices fakes(dir.path());
    fakes.screen->value = QSizeF(1600, 1000);
    tessel::app::MainWindow window(fakes.services());
    tessel::app::InstallReviewPane(window);
    window.FormCreate({});
    if (args.size() > 3) {
        tessel::app::MainWindow::ProgramFolders folders = window.folders();
        folders.psf = args[3];
        window.setFolders(folders);
    }
    window.show();
    window.activateWindow();
    window.ShowPageTag(tag);
    if (args.size() > 4) {
        if (QWidget* field = window.pageView().panel()->findChild<QWidget*>(args[4])) {
            field->setFocus(Qt::MouseFocusReason);
            if (args.size() > 5 && args[5] == QLatin1String("override")) window.action(QStringLiteral("mnuOverride"))->trigger();
        }
    }
    QTest::qWait(2300);  // the page fades in
    const bool ok = window.grab().save(args[1]);
    for (const QString& w : fakes.messages->warnings) qWarning("%s", qPrintable(w));
    window.document().replaceReturn(nullptr, {});
    return ok ? 0 : 1;
}
