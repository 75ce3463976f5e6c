// The modal error dialog through which every ReportError is shown.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "errors/ErrorReport.h"
#include "platform/Services.h"

namespace Ui {
class TfrmErrorDlg;
}

namespace tessel::app {

class TfrmErrorDlg : public QDialog {
    Q_OBJECT

public:
    // The results: "Ok" accepts, "?" closes with Help (InstallErrorDialog then
    // opens the help about the message).
    // A report that offers a choice has a third button, closing with Choice.
    enum Result { Ok = QDialog::Accepted, Help = 2, Choice = 3 };

    // Create1: a code without extra text.
    TfrmErrorDlg(int code, platform::Sound& sound, platform::MessageBoxes& messages,
                 QWidget* parent = nullptr);
    // Create2: a code and the extra text that some messages show.
    TfrmErrorDlg(int code, const QString& extra, platform::Sound& sound, platform::MessageBoxes& messages,
                 QWidget* parent = nullptr);
    ~TfrmErrorDlg() override;

    int TheErrNo = 0;
    QString TheErrStr;
    int AddedInstructCode = 0;
    int MessageNo = 0;

    // The text of MessageLbl.
    QString message() const;

    // Adds the button `cbtnChoice` with `text` beside "Ok".
    void addChoice(const QString& text);

private:
    std::unique_ptr<Ui::TfrmErrorDlg> ui_;
};

// Opens the help about a message of the catalog (by its number).
using MessageHelp = std::function<void(int messageNo)>;

// Makes ReportError show the dialog (modally, over the active window) and
// returns the reporter that was installed before. The dialog's "?" button
// closes it and opens the help about its message through `help`.
ErrorReporter InstallErrorDialog(std::shared_ptr<platform::Sound> sound,
                                 std::shared_ptr<platform::MessageBoxes> messages, MessageHelp help = {});

}  // namespace tessel::app
