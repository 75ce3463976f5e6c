/*
 * Implements the dialog interface with Qt. Open and save share one routine that builds a modal
 * QFileDialog from FileDialogOptions and turns the '|'-separated filter string into Qt name
 * filters through QtNameFilters. The folder chooser and the message boxes call QFileDialog and
 * QMessageBox directly, with parent_ as their parent, and map Qt's button results back onto the
 * interface's answers. The wait cursor keeps a count of pushed override cursors in waitDepth_, and
 * the destructor unwinds whatever is left.
 */
#include "platform/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace tessel::platform {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The caption of the warning boxes, as the desktop's own warnings read.
const char* const kWarningCaption = "Warning";
const char* const kErrorCaption = "Tessel_19";

}  // namespace

// Example: "Pictures|*.PNG;*.jpg" gives "Pictures (*.PNG *.png *.jpg *.JPG)". Each pattern is
// trimmed and then added as written, in lower case and in upper case, and a variant already in the
// list is skipped.
QStringList QtNameFilters(const std::string& filter) {
    const QStringList parts = q(filter).split('|');
    QStringList out;
    // Steps over description/pattern pairs. A trailing description with no pattern after it is
    // dropped, so an empty filter string gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            for (const QString& variant : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(variant)) patterns << variant;
        }
        out << parts[i].trimmed() + " (" + patterns.join(' ') + ")";
    }
    return out;
}

// Pops every override cursor this object pushed, so a missing "off" does not leave the application
// showing the wait cursor.
QtFileDialogs::~QtFileDialogs() {
    while (waitDepth_ > 0) setWaitCursor(false);
}

std::optional<std::string> QtFileDialogs::runFileDialog(const FileDialogOptions& o, bool save) {
    QFileDialog dialog(parent_, q(o.title), q(o.initialDir));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // With no filter, a wildcard name such as "*.PDF" becomes the pair "*.PDF|*.PDF", which gives
    // the single filter "*.PDF (*.PDF *.pdf)".
    QStringList filters = QtNameFilters(o.filter);
    // Without a filter a wildcard name does the listing ("*.PDF").
    if (filters.isEmpty() && o.fileName.find_first_of("*?") != std::string::npos)
        filters = QtNameFilters(o.fileName + "|" + o.fileName);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1. Out of range falls back to the first filter: with two
        // filters, filterIndex 3 or 0 selects index 0.
        const int index = o.filterIndex >= 1 && o.filterIndex <= filters.size() ? o.filterIndex - 1 : 0;
        dialog.selectNameFilter(filters[index]);
    }
    if (!o.defaultExt.empty()) dialog.setDefaultSuffix(q(o.defaultExt));
    // A wildcard name only lists the matching files; a real name is preselected.
    if (!o.fileName.empty() && o.fileName.find_first_of("*?") == std::string::npos)
        dialog.selectFile(q(o.fileName));
    // A rejected or closed dialog gives no value.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first().toStdString();
}

std::optional<std::string> QtFileDialogs::openFile(const FileDialogOptions& options) {
    return runFileDialog(options, false);
}

std::optional<std::string> QtFileDialogs::saveFile(const FileDialogOptions& options) {
    return runFileDialog(options, true);
}

std::optional<std::string> QtFileDialogs::chooseFolder(const std::string& title,
                                                       const std::string& startFolder) {
    // Qt returns an empty string when the chooser is cancelled, so an empty result means no value.
    const QString dir =
        QFileDialog::getExistingDirectory(parent_, q(title), q(startFolder), QFileDialog::ShowDirsOnly);
    if (dir.isEmpty()) return std::nullopt;
    return dir.toStdString();
}

FileDialogs::Answer QtFileDialogs::askYesNoCancel(const std::string& text) {
    // Yes is the default button. Any result other than Yes or No, including closing the box,
    // counts as Cancel.
    switch (QMessageBox::warning(parent_, kWarningCaption, q(text),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                 QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

bool QtFileDialogs::askYesNo(const std::string& text) {
    // No is the default button, so pressing Enter declines. Every result except Yes gives false.
    return QMessageBox::warning(parent_, kWarningCaption, q(text), QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

int QtFileDialogs::choose(const std::string& text, const std::vector<std::string>& buttons, int defaultButton,
                          int escapeButton) {
    QMessageBox box(QMessageBox::Warning, kWarningCaption, q(text), QMessageBox::NoButton, parent_);
    std::vector<QPushButton*> shown;
    for (const std::string& b : buttons) shown.push_back(box.addButton(q(b), QMessageBox::ActionRole));
    // Maps a button index to its QPushButton, or to null when the index is outside the list. A
    // default or escape index of -1 therefore leaves that role unset.
    const auto at = [&](int i) { return i >= 0 && i < static_cast<int>(shown.size()) ? shown[static_cast<size_t>(i)] : nullptr; };
    if (QPushButton* d = at(defaultButton)) box.setDefaultButton(d);
    if (QPushButton* e = at(escapeButton)) box.setEscapeButton(e);
    box.exec();
    // Returns the index of the clicked button. When no added button was clicked, the result is
    // escapeButton, which is -1 when the caller passed -1.
    for (size_t i = 0; i < shown.size(); ++i)
        if (box.clickedButton() == shown[i]) return static_cast<int>(i);
    return escapeButton;
}

void QtFileDialogs::warning(const std::string& text) {
    QMessageBox::warning(parent_, kWarningCaption, q(text), QMessageBox::Ok);
}

void QtFileDialogs::error(const std::string& text) {
    QMessageBox::critical(parent_, kErrorCaption, q(text), QMessageBox::Ok);
}

// Each "on" pushes another wait cursor onto Qt's override stack. An "off" pops one only while the
// count is positive, so an unmatched "off" is ignored.
void QtFileDialogs::setWaitCursor(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++waitDepth_;
    } else if (waitDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --waitDepth_;
    }
}

}  // namespace tessel::platform
