// Set Window Magnification: a slider from 50 % to 200 % for the scale of the
// page panel, and the window geometry that follows from the chosen scale.
#pragma once

#include <QDialog>
#include <memory>

#include "files/PageFacts.h"

namespace Ui {
class TfrmWindowScale;
}

namespace tessel::app {

// The page stays readable between these scales; below half size its text
// cannot be read, and at 0 the page disappears.
inline constexpr double kMinMagnification = 0.5;
inline constexpr double kMaxMagnification = 2.0;
// A scale within those bounds (1 for a value that is not a number).
double BoundedMagnification(double magnification);

class TfrmWindowScale : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWindowScale(double magnification, QWidget* owner = nullptr);
    ~TfrmWindowScale() override;

    // The slider's value, 0.5 to 2.
    double value() const { return value_; }

    Ui::TfrmWindowScale* ui() const { return ui_.get(); }

private:
    void showValue();
    std::unique_ptr<Ui::TfrmWindowScale> ui_;
    double value_ = 1.0;
};

// The height of the page panel of a page at scale 1, from the page table;
// 2500 for no page or a page the table does not list.
int PageHeightFor(const PageFacts& facts, int currentPage);

// Where the main window goes after Ok: its width and the page panel's height.
struct MagnifiedWindow {
    int windowWidth = 0;
    double pagePanelHeight = 0;
};
MagnifiedWindow MagnifiedWindowFor(double treeWidth, int basePageWidth, int pageHeight, double magnification);
// The window never grows past the screen: a wider page scrolls instead.
int WindowWidthOnScreen(int windowWidth, double screenWidth);

// Shows the dialog modally; on Ok stores the slider's value in
// `magnification` and returns true. Cancel changes nothing.
bool SetWindowMagnification(QWidget* owner, double& magnification);

}  // namespace tessel::app
