// Set Window Magnification: a slider from 0 to 2 for the scale of the page
// panel, and the window geometry that follows from the chosen scale.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmWindowScale;
}

namespace tessel::app {

class TfrmWindowScale : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWindowScale(double magnification, QWidget* owner = nullptr);
    ~TfrmWindowScale() override;

    // The slider's value, 0 to 2.
    double value() const { return value_; }

    Ui::TfrmWindowScale* ui() const { return ui_.get(); }

private:
    void showValue();
    std::unique_ptr<Ui::TfrmWindowScale> ui_;
    double value_ = 1.0;
};

// The height of the page panel of a page at scale 1 (no page: -1).
int PageHeightFor(int currentPage);

// Where the main window goes after Ok: its width and the page panel's height.
struct MagnifiedWindow {
    int windowWidth = 0;
    double pagePanelHeight = 0;
};
MagnifiedWindow MagnifiedWindowFor(double treeWidth, int basePageWidth, int currentPage,
                                   double magnification);

// Shows the dialog modally; on Ok stores the slider's value in
// `magnification` and returns true. Cancel changes nothing.
bool SetWindowMagnification(QWidget* owner, double& magnification);

}  // namespace tessel::app
