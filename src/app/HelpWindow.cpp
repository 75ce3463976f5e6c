/*
 * Shows the help pages. ShowHelp first asks the desktop shell to open the page. Only when that
 * fails and the page file exists does it reuse the owner's HelpWindow, found by object name, or
 * make one. The window shows the page in a text browser with Back and Forward buttons that follow
 * the browser's history, and a button that hands the current page back to the shell. Because the
 * browser ignores the pages' style links, it reads help.css from near the page and sets it as the
 * default style sheet.
 */
#include "app/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AboutBx.h"

namespace tessel::app {

namespace {

// FindHelpWindow looks for a child with this name, so this name is what lets a help window be
// reused.
constexpr char kHelpWindowName[] = "frmHelp";

// The help pages' style sheet: help.css in the page's folder or one above
// it (the pages link it, but the text browser does not follow such links).
QString helpStyleSheet(const QString& page) {
    QDir dir = QFileInfo(page).absoluteDir();
    // Checks the page's folder and the two above it (up 0, 1, 2), stopping early at the root. When
    // none has help.css the result is empty, and the default sheet is cleared.
    for (int up = 0; up < 3; ++up) {
        QFile css(dir.filePath(QStringLiteral("help.css")));
        if (css.open(QIODevice::ReadOnly)) return QString::fromUtf8(css.readAll());
        if (!dir.cdUp()) break;
    }
    return {};
}

QUrl pageUrl(const QString& file, const QString& section) {
    QUrl url = QUrl::fromLocalFile(file);
    // With an empty section the URL is the plain file. A fragment makes the browser scroll to that
    // anchor.
    if (!section.isEmpty()) url.setFragment(section);
    return url;
}

}  // namespace

HelpWindow::HelpWindow(platform::Shell& shell, platform::FileDialogs& dialogs, QWidget* owner)
    : QDialog(owner), shell_(shell), dialogs_(dialogs) {
    setObjectName(QString::fromLatin1(kHelpWindowName));
    setWindowTitle(QStringLiteral("Tessel_19 Help"));
    // A window of its own beside the return, not a dialog in front of it.
    setWindowFlags(Qt::Window);
    // Deleted when closed, so a later FindHelpWindow finds nothing and ShowHelp makes a new
    // window.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 640);

    back_ = new QPushButton(QStringLiteral("&Back"), this);
    back_->setObjectName(QStringLiteral("btnHelpBack"));
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    forward_ = new QPushButton(QStringLiteral("&Forward"), this);
    forward_->setObjectName(QStringLiteral("btnHelpForward"));
    forward_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    openInBrowser_ = new QPushButton(QStringLiteral("&Open in Browser"), this);
    openInBrowser_->setObjectName(QStringLiteral("btnHelpOpenInBrowser"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnHelpClose"));
    // With auto-default off, Enter does not press Back or another button.
    for (QPushButton* b : {back_, forward_, openInBrowser_, close}) b->setAutoDefault(false);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("txtHelp"));
    browser_->setAccessibleName(QStringLiteral("Help page"));
    // Links between help pages stay here; links out of them go to the desktop.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch(1);
    buttons->addWidget(openInBrowser_);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(browser_, 1);

    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // The buttons start disabled and then follow the browser's history.
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        // Pages without a title of their own fall back to the default title.
        setWindowTitle(title.isEmpty() ? QStringLiteral("Tessel_19 Help") : title);
    });
    connect(openInBrowser_, &QPushButton::clicked, this, [this] {
        // source() includes any fragment, so the shell opens the same section.
        const std::string page = browser_->source().toString().toStdString();
        ReportShellResult(shell_.open(page), dialogs_, page);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void HelpWindow::showPage(const QString& file, const QString& section) {
    // Before the page is read: the style applies to the pages as they load.
    const QString css = helpStyleSheet(file);
    // The sheet is compared first, so pages that share one help.css do not set it again.
    if (css != browser_->document()->defaultStyleSheet()) browser_->document()->setDefaultStyleSheet(css);
    browser_->setSource(pageUrl(file, section));
}

HelpWindow* FindHelpWindow(const QWidget* owner) {
    return owner ? owner->findChild<HelpWindow*>(QString::fromLatin1(kHelpWindowName),
                                                 Qt::FindDirectChildrenOnly)
                 : nullptr;
}

void ShowHelp(platform::Shell& shell, platform::FileDialogs& dialogs, QWidget* owner, const std::string& page,
              const std::string& section) {
    const QString file = QString::fromStdString(page);
    // With a section, the shell gets a file URL with a fragment; without one, the plain path.
    const std::string target =
        section.empty() ? page : pageUrl(file, QString::fromStdString(section)).toString().toStdString();
    const int result = shell.open(target);
    // The shell's result above 32 counts as opened, and the help window is not used.
    if (result > 32) return;
    // A page that is not there cannot be shown here either: say which.
    if (!owner || !QFileInfo(file).isFile()) {
        ReportShellResult(result, dialogs, page);
        return;
    }
    HelpWindow* help = FindHelpWindow(owner);
    // Created as a direct child of `owner`, which is where FindHelpWindow looks next time.
    if (!help) help = new HelpWindow(shell, dialogs, owner);
    help->showPage(file, QString::fromStdString(section));
    help->show();
    // Brings back to the front a window that was already open behind others.
    help->raise();
    help->activateWindow();
}

}  // namespace tessel::app
