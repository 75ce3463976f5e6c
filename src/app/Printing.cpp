/*
 * Turns the open return into a document for printing, sending to a word processor or exporting as
 * PDF, and handles the Options menu's choice of word processor. Print, Send Selected and Export
 * PDF all go through makeDocument, which shows the selection dialog, checks the temporary folder
 * and runs the print job, giving the written file's path or nothing after telling the user why.
 * The file then goes to openInWordProcessor or to the PDF converter, and showWritten reports it in
 * the status bar with Open and Show in folder buttons that act on the shared written_ path.
 * wordFound_, set when the window emits starting, and the user settings decide between Word and
 * WordPad, and InstallPrinting binds every command to one Printing object parented to the window.
 */
#include "app/Printing.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <filesystem>

#include "app/FileCommands.h"
#include "app/FormSelect.h"
#include "app/Main.h"
#include "app/ReviewPane.h"
#include "errors/Codes.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "platform/FileDialogs.h"
#include "platform/Services.h"
#include "platform/Shell.h"
#include "platform/WordProcessor.h"
#include "print/PrtSend.h"
#include "ui_Progress.h"

namespace tessel::app {

namespace {

// Goes through UTF-16 so that characters outside ASCII carry over between QString and the
// filesystem path.
std::filesystem::path toPath(const QString& s) {
    return std::filesystem::path(s.toStdU16String());
}

QString fromPath(const std::filesystem::path& p) {
    return QString::fromStdU16String(p.u16string());
}

// Adds a slash unless the path already ends with either separator, so "/tmp/t" becomes "/tmp/t/"
// while "C:\t\" is left as it is.
QString withDelimiter(const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')) ? path
                                                                               : path + QLatin1Char('/');
}

}  // namespace

// Each call makes new objects, so every window gets its own set; only the file dialogs are given
// dialogParent.
PrintingServices DesktopPrintingServices(QWidget* dialogParent) {
    return {std::make_shared<platform::DesktopWordProcessor>(),
            std::make_shared<platform::QtFileDialogs>(dialogParent),
            std::make_shared<platform::DesktopShell>()};
}

std::optional<QString> WordProgramFor(const platform::WordProcessor& wordProcessor,
                                      const WordChoice& choice) {
    // WordPad is used when ForceWordPad is set, which wins over ForceWord, or when Word was
    // neither found nor forced; for example WordFound false, ForceWord true and ForceWordPad false
    // gives Word.
    if (!(choice.WordFound || choice.ForceWord) || choice.ForceWordPad) return std::nullopt;
    // A path stored by Find Word takes precedence over the word processor's default program.
    return choice.WordProgramPath.isEmpty() ? wordProcessor.defaultWordProgram() : choice.WordProgramPath;
}

int LaunchWordProcessor(platform::WordProcessor& wordProcessor, const WordChoice& choice, const QString& file,
                        const QString& folder) {
    // Only the bare file name is passed together with folder, so file must lie in folder.
    const QString name = QFileInfo(file).fileName();
    int result;
    if (const std::optional<QString> program = WordProgramFor(wordProcessor, choice)) {
        result = wordProcessor.startWord(*program, name, folder);
    } else {
        // A failure to set the margins is reported, but WordPad is started anyway.
        if (!wordProcessor.setWordPadMargins()) ReportError(codes::kWordPadMargins);
        result = wordProcessor.startWordPad(name, folder);
    }
    // A result of 32 or less is treated as a failure and reported here; callers test the same
    // bound before telling the user that the document was sent.
    if (result <= 32) ReportError(codes::kWordProcessorNotStarted);
    return result;
}

// ----- TfrmProgress ---------------------------------------------------------------

TfrmProgress::TfrmProgress(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::TfrmProgress>()) {
    ui_->setupUi(this);
}

TfrmProgress::~TfrmProgress() = default;

void TfrmProgress::setLabel(const QString& text) {
    ui_->Label1->setText(text);
}

QString TfrmProgress::label() const {
    return ui_->Label1->text();
}

void TfrmProgress::setBar(int position) {
    ui_->ProgressBar1->setValue(position);
    // The search that follows keeps the event loop away; show the step now.
    repaint();
    // User input is excluded, so clicks and keys are not handled in the middle of the search and
    // cannot start another command.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmProgress::setBusy() {
    // A range of 0 to 0 makes the bar indeterminate; after this, bar() says nothing about
    // progress.
    ui_->ProgressBar1->setRange(0, 0);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int TfrmProgress::bar() const {
    return ui_->ProgressBar1->value();
}

// ----- Printing ---------------------------------------------------------------------

Printing::Printing(MainWindow& window, PrintingServices services)
    : QObject(&window), window_(window), services_(std::move(services)) {
    // A fixed object name lets findChild locate this object by name.
    setObjectName(QStringLiteral("Printing"));
    // Looked for once, at start-up: the choice of word processor follows it.
    connect(&window_, &MainWindow::starting, this,
            [this] { wordFound_ = services_.wordProcessor->detectWord(); });
}

void Printing::warn(const QString& text) {
    window_.services().messages->warning(&window_, text);
}

std::optional<QString> Printing::makeDocument(bool printing, const std::function<bool()>& beforeBuild,
                                              const QString& commandCaption) {
    // Without a loaded return there is nothing to print, and the command ends without a warning.
    if (!window_.document().hasStore()) return std::nullopt;
    // The print shows every entry, also the one still being typed: it is
    // made a change (and the return settled) before the dialog reads the
    // return for its choices, its statements and the review's errors.
    window_.leaveField();
    // These defaults matter only once the dialog is accepted; every other way out of the dialog
    // block returns.
    PrintSelection selection{};
    bool statements = false;
    PrintCopy copy = PrintCopy::Filing;
    // The RTF and DAT folders are converted once and serve both the dialog's statement lookup and
    // the print job.
    const PrintFolders folders{toPath(window_.folders().rtf), toPath(window_.folders().dat)};
    {
        // The dialog lives in its own block, so it is destroyed before the folder checks and the
        // job run.
        TfrmSelectedForms dialog(window_.document().store(), &window_);
        dialog.setStatements(FindStatements(window_.document().store(), folders));
        if (!commandCaption.isEmpty()) dialog.setCommandCaption(commandCaption);
        // What the preparer should know before printing; another kind of
        // caution is one more group here.
        const PrintCautions cautions = ReviewCautions(window_.document().findings());
        ReviewPane* pane = FindReviewPane(window_);
        // A window without a Review pane gives the dialog an empty function.
        dialog.setCautions(cautions, pane ? std::function<void()>([pane] { pane->showPane(); })
                                          : std::function<void()>());
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;  // Close or the close box
        selection = dialog.selection();
        statements = dialog.statementsSelected();
        // Marking overrides turns the filing copy into a review copy.
        copy = dialog.markOverrides() ? PrintCopy::Review : PrintCopy::Filing;
    }
    // Statements alone count as something to print even when no page is checked.
    if (!AnySelected(selection) && !statements) {
        warn(QString::fromLatin1(kNothingSelected));
        return std::nullopt;
    }
    // beforeBuild runs after the selection and before anything is written; a false result, such as
    // a cancelled save dialog, ends the command without a further warning.
    if (beforeBuild && !beforeBuild()) return std::nullopt;

    // The documents carry Social Security numbers: their folder is the
    // user's own and closed to others (0700), the documents 0600.
    QString temp = QString::fromStdString(window_.settings().TempFolder);
    // PreparePrivateFolder gives an empty string when the folder is fit for use, or otherwise the
    // reason it is not.
    std::string unfit = temp.isEmpty() ? std::string("no folder is set") : PreparePrivateFolder(toPath(temp));
#ifndef _WIN32
    // A folder someone else made first (or one set in an older version under
    // the shared temporary folder) must not stop the printing: the user's own
    // folder, which nobody else can make, takes its place from now on.
    if (!unfit.empty()) {
        const QString own = fromPath(platform::UserTemporaryFolder());
        // The fallback is taken only when the user's own folder differs from the one that failed
        // and passes the same check; otherwise the first reason stands and printing stops below.
        if (!own.isEmpty() && own != temp && PreparePrivateFolder(toPath(own)).empty()) {
            warn(QStringLiteral("The temporary files folder \"") + temp + QStringLiteral("\" cannot be used (") +
                 QString::fromStdString(unfit) + QStringLiteral("); the documents go to \"") + own +
                 QStringLiteral("\" from now on."));
            // The setting is changed permanently, so later jobs go straight to the user's own
            // folder.
            window_.userSettings().update([&own](SettingsValues& v) { v.TempFolder = own.toStdString(); });
            temp = own;
            unfit.clear();
        }
    }
#endif
    if (!unfit.empty()) {
        warn(QStringLiteral("The temporary files folder \"") + temp + QStringLiteral("\" cannot be used (") +
             QString::fromStdString(unfit) + QStringLiteral("); nothing was printed."));
        return std::nullopt;
    }
    std::optional<std::filesystem::path> file;
    // Only a PrintJobError is reported as having written nothing; a FileError's message makes no
    // such claim.
    try {
        file = RunPrintJob(window_.document().store(), folders, selection, toPath(temp), printing, statements,
                           copy);
    } catch (const PrintJobError& e) {
        warn(QStringLiteral("The pages could not be printed; nothing was written.\n\n") +
             QString::fromStdString(e.what()));
        return std::nullopt;
    } catch (const FileError& e) {
        warn(QStringLiteral("The pages could not be printed.\n\n") + QString::fromStdString(e.what()));
        return std::nullopt;
    }
    // A job that produced no file is reported in the same way as an empty selection.
    if (!file) {
        warn(QString::fromLatin1(kNothingSelected));
        return std::nullopt;
    }
    return fromPath(*file);
}

void Printing::PrintSelectedForms() {
    // Passes true as the printing flag and no beforeBuild, so nothing is asked between the dialog
    // and the job.
    const std::optional<QString> file = makeDocument(true, {});
    if (file) openInWordProcessor(*file);
}

void Printing::SendToWordProcessor(QObject* sender) {
    // Menu items, buttons and tree items (no sender) start the job.
    if (sender && !qobject_cast<QAction*>(sender) && !qobject_cast<QAbstractButton*>(sender)) return;
    // The same job as Print, except that the printing flag is false.
    const std::optional<QString> file = makeDocument(false, {});
    if (file) openInWordProcessor(*file);
}

void Printing::openInWordProcessor(const QString& file) {
    const SettingsValues& settings = window_.settings();
    // The choice is rebuilt on each call, so a change to Force Word, Force WordPad or the Word
    // path applies to the next document.
    const WordChoice choice{wordFound_, settings.ForceWord, settings.ForceWordPad,
                            QString::fromStdString(settings.WordProgramPath)};
    const std::optional<QString> word = WordProgramFor(*services_.wordProcessor, choice);
    // Only the Word route is checked for a window; WordPad is launched without this test.
    if (word && !services_.wordProcessor->showsWindow(*word)) {
        const QString where = QDir::toNativeSeparators(file);
        // The status bar gets the file and its buttons before the warning that points the user to
        // them.
        showWritten(QStringLiteral("Document written to ") + where, file);
        warn(QStringLiteral("LibreOffice (") + *word +
             QStringLiteral(") is installed without its window, so it cannot show the document.\n\n"
                            "The document was written to:\n") +
             where +
             QStringLiteral(
                 "\n\nOpen it from there with a word processor (the Open button in the status bar "
                 "hands it to the desktop's program for such files), or install LibreOffice "
                 "with its window (on Debian and Ubuntu: libreoffice-writer with libreoffice-gtk3)."));
        return;
    }
    // The word processor takes a while to appear; the status bar says
    // meanwhile what was sent where.
    if (LaunchWordProcessor(*services_.wordProcessor, choice, file,
                            withDelimiter(QString::fromStdString(window_.settings().TempFolder))) > 32)
        showWritten(QStringLiteral("Document sent to the word processor: ") + QDir::toNativeSeparators(file),
                    file);
}

void Printing::showWritten(const QString& message, const QString& file) {
    QStatusBar* bar = window_.statusBar();
    // written_ is replaced on every call, and the buttons' handlers read it when clicked, so they
    // act on the latest document.
    written_ = file;
    // The buttons are made once, when the first document is written, and only when a shell service
    // exists; later calls only change the message and written_.
    if (services_.shell && !openWritten_) {
        openWritten_ = new QPushButton(QStringLiteral("Open"), bar);
        openWritten_->setObjectName(QStringLiteral("btnOpenWritten"));
        showFolder_ = new QPushButton(QStringLiteral("Show in folder"), bar);
        showFolder_->setObjectName(QStringLiteral("btnShowWrittenFolder"));
        for (QPushButton* b : {openWritten_, showFolder_}) {
            b->setFlat(true);
            b->setFocusPolicy(Qt::NoFocus);
            bar->addPermanentWidget(b);
        }
        auto open = [this](const QString& target) {
            const int result = services_.shell->open(target.toStdString());
            // A result of 32 or less is a failure, and its text is shown; a general sentence is
            // used when ShellResultText gives none.
            if (result <= 32) {
                const std::string reason = platform::ShellResultText(result);
                warn(
                    QString::fromStdString(reason.empty() ? std::string("It could not be opened.") : reason) +
                    QStringLiteral("\n\n") + target);
            }
        };
        connect(openWritten_, &QPushButton::clicked, this, [this, open] { open(written_); });
        // Show in folder opens the directory that holds the file through the same shell call.
        connect(showFolder_, &QPushButton::clicked, this,
                [this, open] { open(QFileInfo(written_).absolutePath()); });
    }
    bar->showMessage(message);
    // The bar is shown in case it was hidden.
    bar->show();
}

void Printing::ExportPdfClick() {
    platform::WordProcessor& converter = *services_.wordProcessor;
    // Checked before any dialog, so the user does not choose pages only to find that the
    // conversion is impossible.
    if (!converter.canConvertToPdf()) {
        warn(QStringLiteral(
            "Export PDF needs LibreOffice, which is not installed. Install LibreOffice, or use "
            "Print and save the document as PDF from the word processor."));
        return;
    }
    QString pdf;
    // askWhere runs as makeDocument's beforeBuild, after the pages are chosen and before the
    // document is written, and it fills pdf by reference.
    const auto askWhere = [&] {
        platform::FileDialogOptions options;
        options.title = "Export PDF";
        options.filter = "PDF Files|*.pdf";
        options.defaultExt = "pdf";
        // ReturnFolder derives the starting folder from the return's file name and the
        // ClientFolder setting.
        options.initialDir = ReturnFolder(window_.document().fileName().toStdString(), window_.settings().ClientFolder);
        // A return without a file is named as Save As would name it.
        const QString base =
            window_.document().isUntitled()
                ? QFileInfo(QString::fromStdString(ProposedSaveName(window_.document().store()))).completeBaseName()
                : QFileInfo(window_.document().fileName()).completeBaseName();
        // Only the suffix changes: a return named "Smith.t19" proposes "Smith.pdf".
        options.fileName = (base + QStringLiteral(".pdf")).toStdString();
        const std::optional<std::string> chosen = services_.fileDialogs->saveFile(options);
        if (!chosen) return false;
        pdf = QString::fromStdString(*chosen);
        return true;
    };
    // The caption tells the selection dialog which command it serves.
    const std::optional<QString> file = makeDocument(true, askWhere, QStringLiteral("Export PDF\u2026"));
    if (!file) return;
    platform::PdfConversion result;
    {
        // LibreOffice takes seconds: a window says what is going on, and the
        // main window keeps drawing meanwhile.
        TfrmProgress progress(&window_);
        progress.setObjectName(QStringLiteral("frmExportProgress"));
        progress.setWindowTitle(QStringLiteral("Export PDF"));
        progress.setLabel(QStringLiteral("Making the PDF with LibreOffice\u2026"));
        progress.setModal(true);
        progress.show();
        progress.setBusy();
        // progress_ points at this stack window only while the conversion runs and is cleared
        // before the window is destroyed at the end of the block.
        progress_ = &progress;
        platform::BusyCursorScope busy(*window_.services().cursor);
        result = converter.convertToPdf(
            *file, pdf, QString::fromStdString(window_.settings().WordProgramPath),
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
        progress_ = nullptr;
    }
    // The converter's own message is shown as it is.
    if (!result.ok) {
        warn(result.message);
        return;
    }
    // From here on, the status bar's buttons refer to the PDF and not to the intermediate
    // document.
    showWritten(QStringLiteral("PDF written to ") + QDir::toNativeSeparators(pdf), pdf);
}

// The menus follow the settings' `changed`.
void Printing::ForceWordClick(QObject*) {
    // Each click flips the stored value; the two settings are independent, and when both are set
    // WordProgramFor lets ForceWordPad win.
    window_.userSettings().update([](SettingsValues& v) { v.ForceWord = !v.ForceWord; });
}

void Printing::ForceWordPadClick(QObject*) {
    window_.userSettings().update([](SettingsValues& v) { v.ForceWordPad = !v.ForceWordPad; });
}

void Printing::FindWordClick() {
    // A second click forgets the Word that was found.
    const auto setWord = [this](const QString& path) {
        window_.userSettings().update([&path](SettingsValues& v) { v.WordProgramPath = path.toStdString(); });
    };
    // When a path is already stored, the click only clears it and searches nothing.
    if (!window_.settings().WordProgramPath.empty()) {
        setWord({});
        return;
    }
    platform::WordProcessor& word = *services_.wordProcessor;
    // The window is reset explicitly before the messages below, so it is gone when they appear.
    std::unique_ptr<TfrmProgress> progress = std::make_unique<TfrmProgress>(&window_);
    progress_ = progress.get();
    progress->setLabel(QString::fromUtf8(platform::kWordProcessorWords.searching));
    progress->show();
    progress->setBar(0);
    bool found = false;
    {
        platform::BusyCursorScope busy(*window_.services().cursor);
        // The old path is cleared first, so a search that finds nothing leaves WordProgramPath
        // empty.
        setWord({});
        const QStringList folders = word.wordSearchFolders();
        // The loop stops at the first folder where the file is found.
        for (int i = 0; i < folders.size() && !found; ++i) {
            // The first folder shows 50 and each later one 75; the bar is never set higher before
            // the window closes.
            const int bar = i == 0 ? 50 : 75;
            progress->setBar(bar);
            if (onSearchStep) onSearchStep(bar);
            const QString result = word.searchForFile(folders[i], word.wordFileName());
            if (!result.isEmpty()) {
                setWord(result);
                found = true;
            }
        }
    }
    progress_ = nullptr;
    progress.reset();
    // Said plainly: what was found and whether it will show the documents.
    const platform::WordProcessorWords& words = platform::kWordProcessorWords;
    // The path is read back from the settings, so the message shows what setWord stored.
    const QString path = QString::fromStdString(window_.settings().WordProgramPath);
    if (!found)
        warn(QString::fromUtf8(words.notFound));
    else if (!word.showsWindow(path))
        warn(QString::fromUtf8(words.foundNoWindow) + path);
    else
        window_.services().messages->information(&window_, QString::fromUtf8(words.found) + path);
}

// ----- Installation -----------------------------------------------------------------

Printing* InstallPrinting(MainWindow& window, PrintingServices services) {
    // printing is parented to the window, which deletes it along with itself, and the handlers
    // below hold its raw pointer.
    auto* printing = new Printing(window, services);
    // The sender is passed on only to the commands that take one.
    window.setCommandHandler(Command::Print, [printing](QObject*) { printing->PrintSelectedForms(); });
    window.setCommandHandler(Command::ExportPdf, [printing](QObject*) { printing->ExportPdfClick(); });
    window.setCommandHandler(Command::SendSelected,
                             [printing](QObject* sender) { printing->SendToWordProcessor(sender); });
    window.setCommandHandler(Command::ForceWord,
                             [printing](QObject* sender) { printing->ForceWordClick(sender); });
    window.setCommandHandler(Command::ForceWordPad,
                             [printing](QObject* sender) { printing->ForceWordPadClick(sender); });
    window.setCommandHandler(Command::FindWord, [printing](QObject*) { printing->FindWordClick(); });
    return printing;
}

}  // namespace tessel::app
