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
    ui_->TrackBar1->setRange(static_cast<int>(std::lround(kMinMagnification * kSteps)),
                             static_cast<int>(std::lround(kMaxMagnification * kSteps)));
    value_ = BoundedMagnification(magnification);
    {
        const QSignalBlocker block(ui_->TrackBar1);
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
    ui_->lblValue->setText(QString::number(std::lround(value_ * 100)) + "%");
}

double BoundedMagnification(double magnification) {
    return std::isfinite(magnification) ? std::clamp(magnification, kMinMagnification, kMaxMagnification)
                                        : 1.0;
}

int WindowWidthOnScreen(int windowWidth, double screenWidth) {
    return screenWidth >= 1 ? std::min(windowWidth, static_cast<int>(screenWidth)) : windowWidth;
}

int PageHeightFor(int currentPage) {
    switch (currentPage) {
        case 1:
            return 2350;
        case 2:
            return 2000;
        case 3:
            return 1900;
        case 4:
        case 12:
            return 1700;
        case 5:
        case 19:
            return 1500;
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 13:
        case 14:
            return 1800;
        case 15:
        case 16:
            return 2100;
        default:
            return 2500;
    }
}

MagnifiedWindow MagnifiedWindowFor(double treeWidth, int basePageWidth, int currentPage,
                                   double magnification) {
    MagnifiedWindow w;
    w.windowWidth = static_cast<int>(std::trunc(treeWidth + basePageWidth * magnification)) + 24;
    w.pagePanelHeight = PageHeightFor(currentPage) * magnification * 1.1;
    return w;
}

bool SetWindowMagnification(QWidget* owner, double& magnification) {
    TfrmWindowScale dialog(magnification, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    magnification = dialog.value();
    return true;
}

}  // namespace tessel::app
