// Shrink Screen Font: the number of points by which the labels of the pages
// are made smaller, in half points from 0 to 3.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "platform/Shell.h"

namespace Ui {
class TfrmShrinkFont;
}

namespace tessel::app {

class TfrmShrinkFont : public QDialog {
    Q_OBJECT
public:
    // `helpFolder` is the folder of the installed help pages.
    TfrmShrinkFont(double fontShrink, platform::Shell& shell, std::string helpFolder,
                   QWidget* owner = nullptr);
    ~TfrmShrinkFont() override;

    // The selected amount, or the amount the dialog opened with when none is
    // selected.
    double value() const;
    // The help page the "?" button opens.
    std::string helpPage() const;

    Ui::TfrmShrinkFont* ui() const { return ui_.get(); }

private:
    std::unique_ptr<Ui::TfrmShrinkFont> ui_;
    double start_;
    platform::Shell& shell_;
    std::string helpFolder_;
};

// Shows the dialog modally; on Ok stores the amount in `fontShrink` and
// returns true, after which the window shows page 1 again so that the labels
// are laid out anew. Cancel changes nothing and returns false.
bool ShrinkScreenFont(QWidget* owner, double& fontShrink, platform::Shell& shell,
                      const std::string& helpFolder);

}  // namespace tessel::app
