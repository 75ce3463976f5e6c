/*
 * Runs the Set Window Magnification dialog and supplies the arithmetic for the resized window. The
 * slider works in whole hundredths, while value_ holds the scale itself. The valueChanged handler
 * keeps the two in step and refreshes the percentage label. The free functions clamp a scale, size
 * the window from the tree and page widths, and keep the width within the screen.
 */
#include "app/WindowScale.h"

#include <algorithm>
#include <cmath>

#include "ui_WindowScale.h"

namespace tessel::app {

namespace {
// The slider moves in hundredths; the dialog works with the scale itself.
constexpr int kSteps = 100;
}  // namespace

TfrmWindowScale::TfrmWindowScale(double magnification, QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::TfrmWindowScale>()) {
    ui_->setupUi(this);
    setFixedSize(411, 212);
    // The range comes from the bounds times 100, which gives 50 to 200.
    ui_->TrackBar1->setRange(static_cast<int>(std::lround(kMinMagnification * kSteps)),
                             static_cast<int>(std::lround(kMaxMagnification * kSteps)));
    // Clamping happens first, so a stored 3.0 opens at 2.0 and a NaN opens at 1.0.
    value_ = BoundedMagnification(magnification);
    {
        const QSignalBlocker block(ui_->TrackBar1);
        // lround keeps a product such as 1.15 * 100 = 114.99999999999999 from truncating to 114.
        // value_ itself keeps the unrounded scale until the slider moves.
        ui_->TrackBar1->setValue(static_cast<int>(std::lround(value_ * kSteps)));
    }
    showValue();
    connect(ui_->TrackBar1, &QSlider::valueChanged, this, [this](int position) {
        value_ = static_cast<double>(position) / kSteps;
        showValue();
    });
    connect(ui_->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmWindowScale::~TfrmWindowScale() = default;

void TfrmWindowScale::showValue() {
    // Shown as a whole percent: a scale of 1.234 reads as 123%.
    ui_->lblValue->setText(QString::number(std::lround(value_ * 100)) + "%");
}

double BoundedMagnification(double magnification) {
    // NaN and the infinities map to 1; every other value is clamped to 0.5 through 2.
    return std::isfinite(magnification) ? std::clamp(magnification, kMinMagnification, kMaxMagnification)
                                        : 1.0;
}

int WindowWidthOnScreen(int windowWidth, double screenWidth) {
    // A screen width below 1 leaves the width unchanged. Otherwise the screen width is truncated
    // first, so 1500 on a 1280.7 screen gives 1280.
    return screenWidth >= 1 ? std::min(windowWidth, static_cast<int>(screenWidth)) : windowWidth;
}

int PageHeightFor(const PageFacts& facts, int currentPage) {
    return facts.height(currentPage, 2500);
}

MagnifiedWindow MagnifiedWindowFor(double treeWidth, int basePageWidth, int pageHeight, double magnification) {
    MagnifiedWindow w;
    // Tree 200.6 plus a 600 page at scale 1.5 gives 1100.6, which truncates to 1100; adding 24
    // gives 1124.
    w.windowWidth = static_cast<int>(std::trunc(treeWidth + basePageWidth * magnification)) + 24;
    // The panel gets 10% more than the scaled page: a 1000 page at scale 1.5 gives 1650.
    w.pagePanelHeight = pageHeight * magnification * 1.1;
    return w;
}

bool SetWindowMagnification(QWidget* owner, double& magnification) {
    TfrmWindowScale dialog(magnification, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    magnification = dialog.value();
    return true;
}

}  // namespace tessel::app
