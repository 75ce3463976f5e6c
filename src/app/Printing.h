// Printing from the window: the Print and Send Selected commands (selection
// dialog, recalculation, the document written to the temporary folder and
// opened in the word processor), Export PDF, and the Options menu's choice
// of word processor (Force Word, Force WordPad, Find Word).
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TfrmProgress;
}

class QAction;
class QPushButton;

namespace tessel::platform {
class FileDialogs;
class Shell;
class WordProcessor;
}  // namespace tessel::platform

namespace tessel::app {

class MainWindow;

inline constexpr const char* kNothingSelected = "No page is selected; nothing was printed.";

// What printing takes from the platform.
struct PrintingServices {
    std::shared_ptr<platform::WordProcessor> wordProcessor;
    std::shared_ptr<platform::FileDialogs> fileDialogs;  // the save dialog of Export PDF
    // Opens a written document or its folder from the status bar (none: the
    // status bar offers no buttons).
    std::shared_ptr<platform::Shell> shell;
};

// The desktop's word processors and file dialogs (over `dialogParent`).
PrintingServices DesktopPrintingServices(QWidget* dialogParent);

// The settings that choose the word processor.
struct WordChoice {
    bool WordFound = false;
    bool ForceWord = false;
    bool ForceWordPad = false;
    QString WordProgramPath;
};

// The program started as Word for `choice`; nothing when WordPad is chosen.
std::optional<QString> WordProgramFor(const platform::WordProcessor& wordProcessor, const WordChoice& choice);

// Opens `file`, which lies in `folder`, in the chosen word processor: Word
// when it was found at start or is forced, unless WordPad is forced (then
// WordPad's margins are set first; a missing key reports 21400 and WordPad
// starts anyway). Word is WordProgramPath when Find Word found one. Reports
// 11550 when the program could not be started. Returns the launch result.
int LaunchWordProcessor(platform::WordProcessor& wordProcessor, const WordChoice& choice, const QString& file,
                        const QString& folder);

// The small window that shows how far Find Word has got.
class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* owner = nullptr);
    ~TfrmProgress() override;
    void setLabel(const QString& text);
    QString label() const;
    // Moves the bar and repaints the window at once.
    void setBar(int position);
    // A bar that only shows the work goes on (its end is not known).
    void setBusy();
    int bar() const;

private:
    std::unique_ptr<Ui::TfrmProgress> ui_;
};

// The printing commands of one main window; a child of the window.
class Printing : public QObject {
    Q_OBJECT
public:
    Printing(MainWindow& window, PrintingServices services);

    // The Print command: the job with PrintingFlag set.
    void PrintSelectedForms();
    // The Send Selected command.
    void SendToWordProcessor(QObject* sender);
    // File > Export PDF: the same document, converted to a PDF file the user names.
    void ExportPdfClick();
    void ForceWordClick(QObject* sender);
    void ForceWordPadClick(QObject* sender);
    void FindWordClick();

    // The status bar's buttons for the last document written: open it, and
    // show its folder (null until one was written).
    QPushButton* openButton() const { return openWritten_; }
    QPushButton* folderButton() const { return showFolder_; }
    // The Find Word window while the search runs, or the Export PDF window
    // while LibreOffice works (tests look at it).
    TfrmProgress* progressWindow() const { return progress_; }
    // Runs at each step of the Find Word search with the bar position.
    std::function<void(int bar)> onSearchStep;
    // Whether Word was found at start-up (the window's `starting`).
    bool wordFound() const { return wordFound_; }

private:
    // The selection dialog, then (after `beforeBuild` agrees) the
    // recalculation and the document written to TempFolder. Gives the file,
    // or nothing when the job ended (the user was told why).
    std::optional<QString> makeDocument(bool printing, const std::function<bool()>& beforeBuild,
                                        const QString& commandCaption = {});
    // Print and Send Selected: the document to the word processor, unless
    // that would show nothing; then the user is told where it is.
    void openInWordProcessor(const QString& file);
    // The status bar says where `file` was written, with Open and Show in
    // folder buttons.
    void showWritten(const QString& message, const QString& file);
    void warn(const QString& text);

    MainWindow& window_;
    PrintingServices services_;
    TfrmProgress* progress_ = nullptr;
    QPushButton* openWritten_ = nullptr;
    QPushButton* showFolder_ = nullptr;
    QString written_;
    bool wordFound_ = false;
};

// Registers the printing commands, the Word detection at start-up and the
// Export PDF item of the File menu with the window. Call before FormCreate.
Printing* InstallPrinting(MainWindow& window, PrintingServices services);

}  // namespace tessel::app
