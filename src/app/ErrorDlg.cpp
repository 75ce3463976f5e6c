/*
 * Builds the modal dialog that shows one error code and installs it as the program's error
 * reporter. Either constructor composes the report for the code and optional extra text, keeps its
 * numbers in public fields, sets the title and label, and beeps when the report asks; if composing
 * throws a std::exception, a plain warning box is shown instead. InstallErrorDialog registers a
 * callback that builds the dialog over the active window, adds a choice button when the report
 * carries one, runs it, and turns the button pressed into the report's chosen flag or a help
 * request.
 */
#include "app/ErrorDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "app/StyleBook.h"
#include "ui_ErrorDlg.h"

namespace tessel::app {

// Delegates with an empty extra text, so both constructors share one setup path.
TfrmErrorDlg::TfrmErrorDlg(int code, platform::Sound& sound, platform::MessageBoxes& messages,
                           QWidget* parent)
    : TfrmErrorDlg(code, QString(), sound, messages, parent) {}

TfrmErrorDlg::TfrmErrorDlg(int code, const QString& extra, platform::Sound& sound,
                           platform::MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmErrorDlg>()) {
    ui_->setupUi(this);
    setStyleSheet(StyleBook());
    // A fixed window without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(579, 457);
    // Centred on the screen, wherever the window that reports stands.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // done() ends exec() with the given value; Help (2) and Choice (3) differ from Accepted and
    // Rejected, so the caller can tell all buttons apart.
    connect(ui_->cbtnOk, &QPushButton::clicked, this, [this] { done(Ok); });
    connect(ui_->cbtnHelp, &QPushButton::clicked, this, [this] { done(Help); });
    // "?" says nothing to a screen reader.
    ui_->cbtnHelp->setAccessibleName(QStringLiteral("Help on this message"));
    ui_->cbtnHelp->setToolTip(QStringLiteral("Help on this message"));

    TheErrNo = code;
    TheErrStr = extra;
    // When ComposeReport throws, MessageNo and AddedInstructCode stay 0 and the label keeps its
    // designer text; the dialog still exists and can be shown.
    try {
        const ErrorReport r = ComposeReport(code, extra.toStdString());
        MessageNo = r.messageNo;
        AddedInstructCode = r.addedInstructCode;
        // The program that speaks and the number to look the message up by.
        setWindowTitle(QStringLiteral("Tessel_19 - Message %1").arg(r.messageNo));
        if (r.beep) sound.beep();
        ui_->MessageLbl->setText(QString::fromStdString(r.message));
    } catch (const std::exception&) {
        messages.warningOkCancel(this, QStringLiteral("Unknown Error."));
    }
}

TfrmErrorDlg::~TfrmErrorDlg() = default;

QString TfrmErrorDlg::message() const {
    return ui_->MessageLbl->text();
}

void TfrmErrorDlg::addChoice(const QString& text) {
    auto* button = new QPushButton(text, ui_->cbtnOk->parentWidget());
    button->setObjectName(QStringLiteral("cbtnChoice"));
    button->setStyleSheet(ui_->cbtnOk->styleSheet());
    const QRect ok = ui_->cbtnOk->geometry();
    // Shifts left by Ok's width plus 16 pixels: Ok at x=400, width 80 puts the choice at x=304,
    // same y and size.
    button->setGeometry(ok.translated(-(ok.width() + 16), 0));
    connect(button, &QPushButton::clicked, this, [this] { done(Choice); });
    // Ok keeps the focus: Enter alone never takes the choice.
    setTabOrder(button, ui_->cbtnOk);
    ui_->cbtnOk->setDefault(true);
    ui_->cbtnOk->setFocus();
}

ErrorReporter InstallErrorDialog(std::shared_ptr<platform::Sound> sound,
                                 std::shared_ptr<platform::MessageBoxes> messages, MessageHelp help) {
    // The shared_ptrs are captured by value, so the sound and message services live as long as the
    // installed reporter.
    return SetErrorReporter([sound, messages, help](const ErrorReport& r) {
        TfrmErrorDlg dialog(r.code, QString::fromStdString(r.extra), *sound, *messages,
                            QApplication::activeWindow());
        if (!r.choice.empty()) dialog.addChoice(QString::fromStdString(r.choice));
        const int result = dialog.exec();
        // The flag is only ever set to true here, never cleared, and only when the report supplies
        // somewhere to write it.
        if (result == TfrmErrorDlg::Choice && r.chosen) *r.chosen = true;
        if (result == TfrmErrorDlg::Help && help) help(r.messageNo);
    });
}

}  // namespace tessel::app
