/*
 * Builds the About box and carries out the Help menu's commands. The About dialog paints its own
 * picture with QPainter and fades it in on every show, through an opacity effect driven by a
 * property animation. Each help command turns a page, line, message or review finding into a
 * HelpTopic (a path relative to the help folder plus a section) and passes the full path to
 * ShowHelp. The manual and PDF commands go through the shell's open and report failures with
 * ReportShellResult. PDFClick first checks folders in turn to choose where its file dialog starts.
 */
#include "app/AboutBx.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "answers/Answers.h"
#include "answers/LineNames.h"
#include "answers/Lines.h"
#include "answers/Misc.h"
#include "answers/PageCatalogue.h"
#include "app/HelpWindow.h"
#include "files/ClientFile.h"
#include "review/FindingKinds.h"
#include "ui_AboutBx.h"

namespace tessel::app {

std::string AboutCaption() {
    return "About Tessel_19 - Version " + ProgramVersionText();
}

QPixmap AboutPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All drawing below uses a 512-unit square scaled by size/512, so one set of coordinates
    // serves any size; the dialog asks for 249, giving a scale of about 0.486.
    const double s = size / 512.0;
    p.scale(s, s);

    // A round field of hexagonal tiles in two alternating colours.
    QPainterPath disc;
    disc.addEllipse(QPointF(256, 256), 250, 250);
    // Tiles are clipped to the disc of radius 250, so the overshooting grid below leaves a round
    // edge.
    p.setClipPath(disc);
    const double r = 34;
    // For a hexagon with corners at top and bottom and circumradius r, the width across the flats
    // is sqrt(3)*r: with r = 34, w ≈ 58.9. Rows 1.5*r = 51 apart, with odd rows shifted by w/2,
    // make the tiles fit edge to edge.
    const double w = std::sqrt(3.0) * r;
    const QColor colours[] = {QColor(30, 80, 150), QColor(60, 130, 200), QColor(200, 160, 40)};
    int row = 0;
    // Both loops start one tile before 0 and run one tile past 512, so partial tiles cover the
    // disc's rim.
    for (double y = -r; y < 512 + r; y += 1.5 * r, ++row) {
        int col = 0;
        for (double x = (row % 2 ? w / 2 : 0) - w; x < 512 + w; x += w, ++col) {
            QPolygonF hex;
            for (int k = 0; k < 6; ++k) {
                // The angles -30, 30, 90, 150, 210 and 270 degrees place corners straight above
                // and below the centre.
                const double a = std::numbers::pi / 180.0 * (60 * k - 30);
                hex << QPointF(x + r * std::cos(a), y + r * std::sin(a));
            }
            p.setPen(QPen(QColor(240, 240, 240), 3));
            // (row + 2*col) % 3 cycles through all three colours; along row 0 the indexes run 0,
            // 2, 1, 0, ..., and row 1 starts at 1.
            p.setBrush(colours[(row + 2 * col) % 3]);
            p.drawPolygon(hex);
        }
    }
    // Clipping is turned off so the 8-wide rim pen, centred on the circle's edge, is not cut in
    // half, and the gift is not clipped either.
    p.setClipping(false);
    p.setPen(QPen(QColor(20, 40, 80), 8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(256, 256), 250, 250);

    // The gift: a box with a ribbon and a bow.
    p.setPen(QPen(QColor(60, 20, 20), 4));
    p.setBrush(QColor(200, 30, 40));
    // The box body (x 156..356) sits under a lid that is 10 units wider on each side (x 146..366).
    p.drawRect(QRectF(156, 236, 200, 150));
    p.drawRect(QRectF(146, 196, 220, 46));
    p.setBrush(QColor(250, 215, 60));
    // The ribbon strip spans x 241..271, centred on x = 256, and covers both lid and body.
    p.drawRect(QRectF(241, 196, 30, 190));
    QPainterPath bow;
    // Each loop starts and ends at the lid's top centre (256,196); the second mirrors the first
    // about x = 256.
    bow.moveTo(256, 196);
    bow.cubicTo(200, 120, 170, 190, 256, 196);
    bow.moveTo(256, 196);
    bow.cubicTo(312, 120, 342, 190, 256, 196);
    p.drawPath(bow);
    // The painter must end before the pixmap is returned.
    p.end();
    return pixmap;
}

// setupUi must run first, because the code below uses the widgets it creates (Image1).
TfrmAboutDlg::TfrmAboutDlg(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::TfrmAboutDlg>()) {
    ui_->setupUi(this);
    // Fixed size, a title bar with only the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(500, 500);
    setWindowTitle(QString::fromStdString(AboutCaption()));
    ui_->Image1->setPixmap(AboutPicture(249));
    // The effect starts at opacity 0, so the picture stays hidden until the animation runs.
    opacity_ = new QGraphicsOpacityEffect(ui_->Image1);
    opacity_->setOpacity(0);
    ui_->Image1->setGraphicsEffect(opacity_);
    // The animation is parented to the dialog and drives the effect's "opacity" property from 0.0
    // to 1.0 over 3000 ms.
    FloatAnimation1 = new QPropertyAnimation(opacity_, "opacity", this);
    FloatAnimation1->setStartValue(0.0);
    FloatAnimation1->setEndValue(1.0);
    FloatAnimation1->setDuration(3000);
    // Centres the dialog on the primary screen's available area; when there is no screen, it keeps
    // its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmAboutDlg::~TfrmAboutDlg() = default;

void TfrmAboutDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Stopping the animation and resetting opacity to 0 makes each show replay the whole fade,
    // even if a previous run was cut short.
    FloatAnimation1->stop();
    opacity_->setOpacity(0);
    FloatAnimation1->start();
}

void TfrmAboutDlg::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // A vertical gradient, white at the top and black at the bottom, fills the background before
    // the base class paints.
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, Qt::black);
    p.fillRect(rect(), fill);
    QDialog::paintEvent(event);
}

void AboutBoxClick(QWidget* owner) {
    // The dialog lives on the stack and is destroyed when the modal exec() returns.
    TfrmAboutDlg dialog(owner);
    dialog.exec();
}

std::string HelpFolder(const std::string& programFolder) {
    return AddTrailingDelimiter(programFolder) + "help";
}

namespace {
std::string helpPage(const std::string& programFolder, const std::string& page) {
    return AddTrailingDelimiter(HelpFolder(programFolder)) + page;
}
}  // namespace

void ReportShellResult(int result, platform::FileDialogs& dialogs, const std::string& target) {
    // An empty text from ShellResultText means the result needs no warning.
    const std::string text = platform::ShellResultText(result);
    if (text.empty()) return;
    dialogs.warning(target.empty() ? text : text + "\n\n" + target);
}

void TableofContentsClick(platform::Shell& shell, platform::FileDialogs& dialogs,
                          const std::string& programFolder, QWidget* owner) {
    ShowHelp(shell, dialogs, owner, helpPage(programFolder, "default.htm"));
}

void TutorialClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder,
                   QWidget* owner) {
    ShowHelp(shell, dialogs, owner,
             helpPage(programFolder, std::string("basic_info") + PathDelimiter + "tutorial.htm"));
}

HelpTopic PageHelpTopic(int page) {
    const std::string pages = std::string("basic_info") + PathDelimiter + "pages.htm";
    // Pages 1 to 5 share pages.htm, each at its own section ("page3" for 3). Pages 17, 19, the
    // late-return page and the donee worksheet page are tested before the 6..16 range, so any of
    // them that falls in that range still gets its own page. Anything else, including -1, falls
    // back to default.htm.
    if (page >= 1 && page <= 5) return {pages, "page" + std::to_string(page)};
    if (page == 19) return {std::string("basic_info") + PathDelimiter + "worksheet.htm", {}};
    if (page == 17) return {std::string("basic_info") + PathDelimiter + "attachments.htm", {}};
    if (page == kLateReturnPage) return {std::string("basic_info") + PathDelimiter + "late_return.htm", {}};
    if (page == kDoneeWorksheetPage) return {std::string("basic_info") + PathDelimiter + "donees.htm", {}};
    if (page >= 6 && page <= 16) return {pages, "continuation"};
    return {"default.htm", {}};
}

HelpTopic MessageHelpTopic(int messageNo) {
    // Message 2119, for example, gets the section "message2119".
    return {std::string("basic_info") + PathDelimiter + "messages.htm", "message" + std::to_string(messageNo)};
}

void MessageHelpClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder,
                      int messageNo, QWidget* owner) {
    const HelpTopic topic = MessageHelpTopic(messageNo);
    ShowHelp(shell, dialogs, owner, helpPage(programFolder, topic.page), topic.section);
}

HelpTopic LineHelpTopic(int page, int line) {
    // A negative line or an address TAnswer rejects falls back to the page's topic.
    if (line < 0 || !TAnswer::ValidAddress(page, 0, line)) return PageHelpTopic(page);
    // The line's place in the form's words tells its Part or schedule.
    const std::string place = LinePlace(LineAddress{page, 0, line});
    if (page == lines::Page19::kPage) {
        // ", column " is 9 characters long, so place[column + 9] is the letter after it. The guard
        // refuses a place that ends there. "…, column C" becomes section "column-c" by shifting
        // the letter from 'A' to 'a'.
        const size_t column = place.find(", column ");
        if (column == std::string::npos || column + 9 >= place.size()) return PageHelpTopic(page);
        const char letter = static_cast<char>(place[column + 9] - 'A' + 'a');
        return {PageHelpTopic(page).page, std::string("column-") + letter};
    }
    // Matched in order by prefix, so the first entry that starts the place wins; the signature and
    // paid-preparer places share one section.
    static constexpr struct {
        const char* place;
        const char* section;
    } kSections[] = {
        {"Form 709 page 1, Part 1", "page1-part1"},   {"Form 709 page 1, Part 2", "page1-part2"},
        {"Form 709 page 1, signature", "page1-sign"}, {"Form 709 page 1, paid preparer", "page1-sign"},
        {"Schedule A, Part 1", "scheduleA-part1"},     {"Schedule A, Part 2", "scheduleA-part2"},
        {"Schedule A, Part 3", "scheduleA-part3"},     {"Schedule A, Part 4", "scheduleA-part4"},
        {"Schedule B", "scheduleB"},                   {"Schedule C", "scheduleC"},
        {"Schedule D, Part 1", "scheduleD-part1"},     {"Schedule D, Part 2", "scheduleD-part2"},
        {"Schedule D, Part 3", "scheduleD-part3"},
    };
    // rfind(s.place, 0) == 0 is a prefix test: it succeeds only when place begins with s.place.
    for (const auto& s : kSections)
        if (place.rfind(s.place, 0) == 0) return {std::string("basic_info") + PathDelimiter + "lines.htm", s.section};
    return PageHelpTopic(page);
}

void PageHelpClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder,
                   int page, QWidget* owner, int line) {
    const HelpTopic topic = LineHelpTopic(page, line);
    ShowHelp(shell, dialogs, owner, helpPage(programFolder, topic.page), topic.section);
}

HelpTopic FindingHelpTopic(std::string_view id) {
    const std::string folder = std::string("basic_info") + PathDelimiter;
    const FindingKind* kind = FindFindingKind(id);
    // An identifier the finding table does not know gets the review page with no section.
    if (!kind) return {folder + "review.htm", {}};
    return {folder + std::string(kind->helpPage), std::string(kind->helpSection)};
}

void FindingHelpClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder,
                      std::string_view id, QWidget* owner) {
    const HelpTopic topic = FindingHelpTopic(id);
    ShowHelp(shell, dialogs, owner, helpPage(programFolder, topic.page), topic.section);
}

void ManualClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder) {
    ReportShellResult(shell.open(kManualFileName, programFolder), dialogs,
                      AddTrailingDelimiter(programFolder) + kManualFileName);
}

namespace {

bool holdsPdf(const std::string& folder) {
    // An empty folder name counts as holding no PDF, without touching the file system.
    if (folder.empty()) return false;
    std::error_code ec;
    // The search is not recursive. Any error while opening or advancing the iterator ends the loop
    // and gives false instead of throwing.
    for (std::filesystem::directory_iterator it(std::filesystem::path(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Only ASCII A–Z is lowered, so ".PDF" and ".Pdf" both match ".pdf".
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // The regular-file check keeps a directory named like "x.pdf" from counting.
        if (ext == ".pdf" && it->is_regular_file(ec)) return true;
    }
    return false;
}

}  // namespace

void PDFClick(platform::Shell& shell, platform::FileDialogs& dialogs, const std::string& programFolder,
              const std::string& pdfFolder, const std::string& clientFolder) {
    // An empty folder of publications opened nothing useful; start where
    // there is something to open.
    std::string start;
    // The order is publications, program folder, client folder; the first that holds a PDF becomes
    // the start folder.
    for (const std::string& folder : {pdfFolder, programFolder, clientFolder})
        if (holdsPdf(folder)) {
            start = folder;
            break;
        }
    if (start.empty()) {
        std::string where = "\n" + pdfFolder + "\n" + programFolder;
        // The client folder is listed only when one is set.
        if (!clientFolder.empty()) where += "\n" + clientFolder;
        dialogs.warning("There are no PDF documents to open yet: these folders hold none:" + where +
                        "\n\nPDF files you make with File > Export PDF are written to the client files "
                        "folder unless you choose another.");
        return;
    }
    platform::FileDialogOptions o;
    o.fileName = "*.PDF";
    o.initialDir = AddTrailingDelimiter(start);
    o.defaultExt = "PDF";
    o.title = "Open IRS Publication";
    o.helpContext = 202;
    const auto chosen = dialogs.openFile(o);
    // A cancelled dialog opens nothing and shows no message.
    if (!chosen) return;
    // The chosen file opens with the program folder as working folder, and a failure names that
    // file.
    ReportShellResult(shell.open(*chosen, programFolder), dialogs, *chosen);
}

}  // namespace tessel::app
