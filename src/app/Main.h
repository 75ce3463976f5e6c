// The main window: navigation tree, menus, toolbar and the page panel on
// which one page copy of the return is shown, bound to the answer store.
//
// Other parts of the program plug in through
//  - setCommandHandler(): the File, Options, printing, Review and Help
//    commands; the items of a command stay disabled until it has a handler;
//  - hooks: settings read at start and written at close, the start file, the
//    recent files menu, Word detection, the save of the close question;
//  - the public window state and the page operations below.
// The menus and the toolbar are built from the tables of app/Commands.cpp.
// Menu actions, toolbar buttons and tree items carry the names they have in
// the menus of the program (findChild<QAction*>("mnuNew"), treeItem("tvwPage3")).
#pragma once

#include <QHash>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "answers/Answers.h"
#include "app/Commands.h"
#include "files/PageFacts.h"
#include "files/Settings.h"
#include "platform/LayoutBuilder.h"
#include "platform/Services.h"

class QAbstractButton;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QGraphicsOpacityEffect;
class QLabel;
class QMenu;
class QScrollArea;
class QSequentialAnimationGroup;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessel::app {

// The sender is the QAction, button or nullptr (tree items) that ran the command.
using CommandHandler = std::function<void(QObject* sender)>;

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmMain(platform::Services services, QWidget* parent = nullptr);
    ~TfrmMain() override;  // FormDestroy

    // ----- Window state --------------------------------------------------
    int CurrentPage = -1;
    int CurrentCopy = -1;
    // Whether the return holds changes not yet saved. The title marks them,
    // as desktop programs do; a return that is saved or replaced is no longer
    // a recovered one.
    class ModifiedFlag {
    public:
        explicit ModifiedFlag(TfrmMain& window) : window_(window) {}
        ModifiedFlag(const ModifiedFlag&) = delete;
        ModifiedFlag& operator=(const ModifiedFlag&) = delete;
        ModifiedFlag& operator=(bool on);
        operator bool() const { return on_; }

    private:
        TfrmMain& window_;
        bool on_ = false;
    };
    ModifiedFlag Modified{*this};
    QString CurrentFile;
    // What the settings file keeps: the folders, the magnification, the
    // word-processor choice, the font shrink and the recent files. Read at
    // start (hooks.readSettings) and written at close, as it stands.
    SettingsValues Settings;
    QString SettingsFolder;
    QString ProgramFolder;
    QString RtfFolder;
    QString DatFolder;
    QString PdfFolder;
    QString PsfFolder;
    int BasePageWidth = 0;
    bool WordFound = false;
    bool CalcBusy = false;

    // ----- The return shown -----------------------------------------------
    // The answer store of the return on screen: made by FormCreate, replaced
    // by New, Open, reopening and importing, gone once the window closes.
    bool hasStore() const { return store_ != nullptr; }
    TAnswer& store() { return *store_; }
    const TAnswer& store() const { return *store_; }
    // Puts `store` (null: none) in place of the return's store.
    void replaceStore(std::unique_ptr<TAnswer> store) { store_ = std::move(store); }

    // ----- Plug-ins ---------------------------------------------------------
    struct Hooks {
        std::function<bool()> detectWord;    // start-up: gives WordFound
        std::function<void()> readSettings;  // start-up, after the defaults
        // Start-up: reads the command-line file or default.rf9 into the
        // store and sets CurrentFile (replaces the built-in reading).
        std::function<void(const QString& argument)> loadStartFile;
        std::function<void()> showRecentFiles;  // when the window is first shown
        // Closing: leave the field and ask the save question; false keeps the
        // window open (replaces the built-in question).
        std::function<bool()> canClose;
        std::function<void()> writeSettings;  // closing, after the store is gone
        // Closing, last: deletes the temporary files (replaces the built-in
        // deletion of "send_temp*.rtf" in Settings.TempFolder).
        std::function<void()> deleteTemps;
        // After every recalculation, once the page shows the new answers
        // (the return review refreshes its findings).
        std::function<void()> afterCalculate;
        // A client file dropped on the window: opened as Open opens the file
        // chosen, after the save question.
        std::function<void(const QString& path)> openFile;
    };
    Hooks hooks;

    // The return was recovered from a damaged file: `lost` says from where on
    // its entries were lost. The title and a bar over the page say so until
    // the return is saved or replaced; an empty text ends it.
    void setRecovered(const QString& lost);
    const QString& recovered() const { return recovered_; }

    void setCommandHandler(Command command, CommandHandler handler);
    bool hasCommandHandler(Command command) const;
    // Shows `on` in the checkable items of the command (Force Word, Review).
    void setCommandChecked(Command command, bool on);

    // ----- Start and stop ---------------------------------------------------
    // Folders, answer store, settings and the first return. `arguments` are
    // the command-line arguments after the program name.
    void FormCreate(const QStringList& arguments);
    // FormShow runs when the window is first shown; FormClose when it closes.
    void ExitClick();
    void MinimizeClick();

    // ----- Pages --------------------------------------------------------------
    // Shows the page copy named by the sender's Tag (a Display menu item or a
    // tree item): stores the page on screen first.
    void DisplayAPage(QAction* sender);
    void DisplayAPage(QTreeWidgetItem* sender);
    // Shows the page copy of a Tag, as the tree and the page menu do.
    void ShowPageTag(int tag);
    // Shows page Tag / 100, copy Tag % 100 without storing the page on screen.
    // Throws when the layout cannot be read (after putting the window in order).
    void LoadPage(int tag);
    void ClearPage();
    void DecorateControls(QWidget* container);
    void FocusByTag(int tag, QWidget* container);
    void SelectTreeItem(int page);
    void ScrollOnEnter(QWidget* sender);
    void CalloutDispatch(QWidget* sender);
    // Rebuilds the page on screen at a new magnification (the page panel
    // cannot be scaled in place).
    void ScalePagePanel(double magnification);

    // ----- Fields -------------------------------------------------------------
    void ShowAnswers(QWidget* container);
    void StoreAnswers(QWidget* container);
    void Recalculate(bool StoreFirst);
    void RefreshFields();
    void CalcOnExit(QWidget* sender);
    void CompleteCalc();
    void ControlChange();
    void RefreshClick(QObject* sender);
    // Leaves the field being edited: its exit handler reformats it, stores the
    // page and recomputes.
    void leaveField();

    // ----- Overrides ----------------------------------------------------------
    void SetOverride(QWidget* sender);
    void OverrideClick(QObject* sender);

    // ----- Menus and navigation ---------------------------------------------
    void UpdateMenuItems(QObject* sender = nullptr);
    void NextClick();
    void PriorClick();
    void ExpandLevel(QTreeWidgetItem* sender);

    // ----- Controls -----------------------------------------------------------
    QWidget* pagePanel() const { return pnlMainForm_; }
    QScrollArea* scrollBox() const { return VertScrollBox1_; }
    QTreeWidget* treeView() const { return TreeView1_; }
    QMenu* popupMenu() const { return popMain_; }
    QAction* action(const QString& name) const;
    QAbstractButton* button(const QString& name) const;
    QTreeWidgetItem* treeItem(const QString& name) const;
    // The controls of the page on screen, in tab order.
    const platform::BuiltPage& page() const { return page_; }
    const platform::Services& services() const { return services_; }
    // The page's layout size in layout units (before magnification).
    QSize pageLayoutSize() const { return page_.layoutSize; }
    // The heights and first fields of the pages in PsfFolder (pages.tab),
    // read on first use and again when PsfFolder changes. Throws
    // LayoutError when the table is missing or damaged.
    const PageFacts& pageFacts();

    // The key handling of the window, which sees every key of its controls
    // before they do. True when the key was consumed.
    bool KeyDown(QWidget* receiver, QKeyEvent* event);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    std::unique_ptr<TAnswer> store_;
    class KeyPreview;

    void buildWindow();
    void buildToolBars();
    void alignToolbarCaptions();
    void nameForScreenReaders();
    void buildMenus();
    void buildTree();
    void buildDisplayMenu(QMenu* menu);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {},
                     int tag = 0);
    void bindCommand(Command command, QObject* item);
    void runCommand(Command command, QObject* sender);
    void enableCommandItems(Command command);

    // The title: program, file, whether it was recovered, the page; "[*]"
    // stands where the desktop marks unsaved changes.
    void updateTitle();
    // Escape in a field puts back the text it had when it was entered.
    bool restoreEnteredText(QWidget* field);
    // Typing into a computed line: the status bar says how to override it.
    void explainComputedLine(QWidget* field);

    void FormShow();
    bool FormClose();
    bool askSaveOnClose();
    bool saveForClose();

    void displayTag(int tag, QObject* sender);
    void finishLoad(bool keepModified);
    void startFadeIn();
    void scrollTo(int x, int y);

    // The override commands on offer.
    enum class Offer { Nothing, Override, Cancel };
    void offer(Offer what);
    void setOverrideButton(QToolButton* button, bool visible);
    void setNavigationButtons(bool prior, bool next);

    // The controls of the page on screen inside `container` (none without
    // a page or a store), and the filling and storing of one of them.
    std::vector<const platform::PageControl*> controlsIn(QWidget* container) const;
    void showAnswer(const platform::PageControl& control);
    void storeAnswer(const platform::PageControl& control);

    QWidget* activePageField() const;
    bool isPageControl(const QObject* object) const;

    // Runs an event handler; a failure it does not handle itself is shown
    // the way the desktop shows a failed command, and the window goes on.
    void guarded(const std::function<void()>& handler);
    void showFailure(const std::exception& e);

    platform::Services services_;
    std::map<Command, CommandHandler> handlers_;
    std::map<Command, std::vector<QPointer<QObject>>> commandItems_;
    std::map<Command, std::vector<QTreeWidgetItem*>> commandTreeItems_;

    QWidget* pnlToolBar_ = nullptr;
    QWidget* pnlCaptionButtonBar_ = nullptr;
    QLabel* recoveredBar_ = nullptr;
    QString recovered_;
    QPointer<QWidget> enteredField_;  // the field being edited and its text on entry
    QString enteredText_;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* TreeView1_ = nullptr;
    QScrollArea* VertScrollBox1_ = nullptr;
    QWidget* pnlMainForm_ = nullptr;
    QMenu* popMain_ = nullptr;
    QToolButton* cbtnOverride_ = nullptr;
    QToolButton* cbtnCancelOverride_ = nullptr;
    QWidget* overrideSlot_ = nullptr;
    QPointer<QGraphicsOpacityEffect> fadeEffect_;
    QSequentialAnimationGroup* FloatAnimation1_ = nullptr;

    QHash<QString, QPointer<QObject>> named_;  // the window's own actions and buttons
    platform::BuiltPage page_;
    PageFacts pageFacts_;
    QString pageFactsFolder_;  // the folder pageFacts_ was read from; empty: not read
    bool clearing_ = false;    // focus events of controls being destroyed are not exits
    bool shown_ = false;
    bool closed_ = false;
    double treeScale_ = 1.0;
    KeyPreview* keyPreview_ = nullptr;
    std::vector<QTreeWidgetItem*> openedForPage_;  // tree headings opened by SelectTreeItem
};

}  // namespace tessel::app
