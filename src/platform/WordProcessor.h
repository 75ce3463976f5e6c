// The word processors that open the print document: "Word" (Microsoft Word
// on Windows, LibreOffice Writer elsewhere) and "WordPad" (WordPad on
// Windows, the desktop's application for rich text elsewhere); where Word is
// installed, the disk search behind Find Word, and the conversion of a
// document to PDF with LibreOffice.
//
// Launch results are the shell's result codes of Shell.h: above 32 when the
// program was started, 32 or less when it could not be.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace tessel::platform {

// The outcome of a PDF conversion; `message` says what went wrong.
struct PdfConversion {
    bool ok = false;
    QString message;
};

// What the Options menu and Find Word call the word processors here: the
// settings keep "Word" and "WordPad" whatever they are on this platform.
struct WordProcessorWords {
    const char* useWord;        // the checkable item of ForceWord
    const char* useWordPad;     // the checkable item of ForceWordPad
    const char* find;           // the search for Word
    const char* forget;         // the same item once a program was found (a click forgets it)
    const char* searching;      // the search's progress
    const char* found;          // followed by the path found
    const char* foundNoWindow;  // followed by the path of a program that shows no documents
    const char* notFound;
};
#ifdef _WIN32
inline constexpr WordProcessorWords kWordProcessorWords{"Force &Word",
                                                        "Force Word&Pad",
                                                        "&Find Word",
                                                        "Find Word: FOUND",
                                                        "Please Wait. Searching for MS Word.",
                                                        "Found Word installation:\n",
                                                        "Found Word installation:\n",
                                                        "Did not find Word installation."};
#else
inline constexpr WordProcessorWords kWordProcessorWords{
    "Open in &LibreOffice Writer",
    "Open in the &Desktop's Default Program",
    "&Find LibreOffice\u2026",
    "&Forget the LibreOffice Found",
    "Please wait. Searching for LibreOffice.",
    "Found LibreOffice. Documents will open in:\n",
    "Found LibreOffice, but without its window: it can make PDF files but cannot show documents. Install "
    "the LibreOffice Writer package to see the return before printing. Found:\n",
    "Did not find LibreOffice. Documents open in the desktop's default program for documents; install "
    "LibreOffice for Export PDF and the best print layout."};
#endif

class WordProcessor {
public:
    virtual ~WordProcessor() = default;

    // DetectWord: tests every fixed location where Word is installed (all of
    // them, also after a hit); true when at least one exists.
    virtual bool detectWord() = 0;
    // The program started as Word when Find Word has found none: on Windows
    // "WINWORD.EXE", left to the shell to find; elsewhere the first program
    // the detection found, else "soffice" from the PATH.
    virtual QString defaultWordProgram() const = 0;

    // Starts `program` with one parameter, the document's name `fileName`
    // (without folder), in the working folder `folder`, and does not wait.
    virtual int startWord(const QString& program, const QString& fileName, const QString& folder) = 0;
    // Opens the document in WordPad (Windows) or in the desktop's application
    // for rich text, and does not wait.
    virtual int startWordPad(const QString& fileName, const QString& folder) = 0;
    // Sets WordPad's page margins so that the form pages fit. False when
    // WordPad's options key is missing (nothing is written then). Where there
    // is no WordPad there is nothing to set: true.
    virtual bool setWordPadMargins() = 0;

    // Find Word: the folders searched, in order, and the program's file name.
    virtual QStringList wordSearchFolders() const = 0;
    virtual QString wordFileName() const = 0;
    // SearchForFile: the first file named `name` (ignoring case) below
    // `folder`, depth first; empty when there is none.
    virtual QString searchForFile(const QString& folder, const QString& name);

    // Whether a program that converts documents to PDF is installed.
    virtual bool canConvertToPdf() const = 0;
    // Converts the rich-text document to the PDF file `pdf` (replacing it),
    // waiting until the conversion has ended; `whileWaiting` runs every few
    // hundredths of a second meanwhile. `preferredProgram` is a Word program
    // found by Find Word; it is used when it is a LibreOffice.
    virtual PdfConversion convertToPdf(const QString& document, const QString& pdf,
                                       const QString& preferredProgram = {},
                                       const std::function<void()>& whileWaiting = {}) = 0;

    // Whether `program`, started as Word, shows the document in a window: a
    // LibreOffice installed without its window (the headless package, no
    // interface plug-in in its program folder) takes the document and shows
    // nothing.
    virtual bool showsWindow(const QString& program) const;
};

// The search behind Find Word: lists `folder`, and for each entry in the
// order the file system gives them descends into a folder (symbolic links to
// folders are not followed, so a link cannot lead the search in a circle) or
// takes a file whose name equals `name` ignoring case. Folders that cannot
// be listed are skipped. Gives the full path found, or empty.
QString SearchForFile(const QString& folder, const QString& name);

// The real word processors of the desktop. `root` is prefixed to the fixed
// locations and search folders (empty: the real file system), so that tests
// can lay out an installation in a folder of their own.
class DesktopWordProcessor : public WordProcessor {
public:
    explicit DesktopWordProcessor(QString root = {});

    bool detectWord() override;
    QString defaultWordProgram() const override;
    int startWord(const QString& program, const QString& fileName, const QString& folder) override;
    int startWordPad(const QString& fileName, const QString& folder) override;
    bool setWordPadMargins() override;
    QStringList wordSearchFolders() const override;
    QString wordFileName() const override;
    bool canConvertToPdf() const override;
    PdfConversion convertToPdf(const QString& document, const QString& pdf,
                               const QString& preferredProgram = {},
                               const std::function<void()>& whileWaiting = {}) override;
    bool showsWindow(const QString& program) const override;

    // The fixed locations of Word that exist, in the order they are tested.
    QStringList installedWordPrograms() const;
    // The fixed locations, in order (folders of several versions expanded).
    QStringList wordLocations() const;

private:
    QString converterProgram(const QString& preferredProgram) const;

    QString root_;
    QString detected_;  // the first location found by detectWord
};

}  // namespace tessel::platform
