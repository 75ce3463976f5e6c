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

namespace tessel::platform {
class FileDialogs;
class WordProcessor;
}  // namespace tessel::platform

namespace tessel::app {

class TfrmMain;

inline constexpr const char* kNothingSelected = "No page is selected; nothing was printed.";
inline constexpr const char* kSearchingForWord = "Please Wait. Searching for MS Word.";
inline constexpr const char* kFoundWord = "Found Word installation.";
inline constexpr const char* kDidNotFindWord = "Did not find Word installation.";

// What printing takes from the platform.
struct PrintingServices {
    std::shared_ptr<platform::WordProcessor> wordProcessor;
    std::shared_ptr<platform::FileDialogs> fileDialogs;  // the save dialog of Export PDF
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
    int bar() const;

private:
    std::unique_ptr<Ui::TfrmProgress> ui_;
};

// The printing commands of one main window; a child of the window.
class Printing : public QObject {
    Q_OBJECT
public:
    Printing(TfrmMain& window, PrintingServices services);

    // The Print command: the job with PrintingFlag set.
    void PrintSelectedForms();
    // The Send Selected command.
    void SendToWordProcessor(QObject* sender);
    // File > Export PDF: the same document, converted to a PDF file the user names.
    void ExportPdfClick();
    void ForceWordClick(QObject* sender);
    void ForceWordPadClick(QObject* sender);
    void FindWordClick();

    QAction* exportPdfAction() const { return exportPdf_; }
    // The Find Word window while the search runs (tests look at it).
    TfrmProgress* progressWindow() const { return progress_; }
    // Runs at each step of the Find Word search with the bar position.
    std::function<void(int bar)> onSearchStep;

private:
    // The selection dialog, then (after `beforeBuild` agrees) the
    // recalculation and the document written to TempFolder. Gives the file,
    // or nothing when the job ended (the user was told why).
    std::optional<QString> makeDocument(bool printing, const std::function<bool()>& beforeBuild);
    void addExportPdfItem();
    void warn(const QString& text);

    TfrmMain& window_;
    PrintingServices services_;
    QAction* exportPdf_ = nullptr;
    TfrmProgress* progress_ = nullptr;
};

// Registers the printing commands, the Word detection at start-up and the
// Export PDF item of the File menu with the window. Call before FormCreate.
Printing* InstallPrinting(TfrmMain& window, PrintingServices services);

}  // namespace tessel::app
