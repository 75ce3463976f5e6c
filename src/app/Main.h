// The main window: navigation tree, menus, toolbar, and the page view on
// which one page copy of the return is shown, bound to the document.
//
// Other parts of the program plug in through
//  - setCommandHandler(): the File, Options, printing, Review and Help
//    commands; the items of a command stay disabled until it has a handler;
//  - the window's signals: start-up, first showing, the close question,
//    closing and a dropped file;
//  - the document (the return shown, with its own signals), the page view
//    and the page operations below.
// The menus and the toolbar are built from the tables of app/Commands.cpp.
// Menu actions and toolbar buttons carry the names they have in the menus of
// the program (findChild<QAction*>("mnuNew")); the tree items carry theirs
// under kTreeItemNameRole ("tvwPage3").
#pragma once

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
#include "app/Document.h"
#include "app/PageView.h"
#include "app/Settings.h"
#include "files/PageFacts.h"
#include "platform/LayoutBuilder.h"
#include "platform/Services.h"

class QAbstractButton;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessel::app {

// The role under which a tree item keeps its name.
inline constexpr int kTreeItemNameRole = Qt::UserRole + 1;

// The sender is the QAction, button or nullptr (tree items) that ran the command.
using CommandHandler = std::function<void(QObject* sender)>;

// The answer to "may the window close?": any one who refuses keeps it open.
class CloseVote {
public:
    void refuse() { refused_ = true; }
    bool refused() const { return refused_; }

private:
    bool refused_ = false;
};

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(platform::Services services, QWidget* parent = nullptr);
    ~MainWindow() override;  // FormDestroy

    // ----- The return shown -------------------------------------------------
    // Its answers, file, unsaved changes, recovery and page copy on screen.
    ReturnDocument& document() { return *document_; }
    const ReturnDocument& document() const { return *document_; }

    // ----- Program state ------------------------------------------------------
    // What the settings file keeps: the folders, the magnification, the
    // word-processor choice, the font shrink and the recent files. Set to the
    // defaults by FormCreate, then read (`starting`) and written at close
    // (`closed`) by the file commands. Changed only through userSettings(),
    // whose `changed` the window's menus follow.
    const SettingsValues& settings() const { return settings_->values(); }
    Settings& userSettings() { return *settings_; }
    // Where the program's own files are: FormCreate takes them from the
    // platform; tests point them at fixtures.
    struct ProgramFolders {
        QString settings;  // the settings file's folder
        QString program;   // the program's data: help, RTF, DAT, PDF, PSF
        QString rtf;       // print templates
        QString dat;       // printed fields' tables
        QString pdf;       // publications
        QString psf;       // page layouts
        QString recovery;  // the recovery copies of unsaved returns
    };
    const ProgramFolders& folders() const { return folders_; }
    // The review of the document reads the print templates in these folders.
    void setFolders(const ProgramFolders& folders);
    // The page on screen and its fields.
    PageView& pageView() { return *pageView_; }
    const PageView& pageView() const { return *pageView_; }

    // The window magnification (kept within the bounds the Options dialog
    // offers): the page is built anew at the new scale, and the window is
    // resized for it, centred and within the screen.
    void setMagnification(double magnification);

    void setCommandHandler(Command command, CommandHandler handler);
    // Shows `on` in the checkable items of the command (Force Word, Review).
    void setCommandChecked(Command command, bool on);

    // ----- Start -------------------------------------------------------------
    // Folders, default settings and an empty return, then `starting`, at
    // which the settings and the first return are read. `arguments` are the
    // command-line arguments after the program name. FormShow runs when the
    // window is first shown; FormClose when it closes.
    void FormCreate(const QStringList& arguments);

    // ----- Pages --------------------------------------------------------------
    // Shows the page copy of a Tag, as the tree and the page menu do: the
    // entry being typed on the page left is made first.
    void ShowPageTag(int tag);

    // ----- Fields -------------------------------------------------------------
    // Leaves the field being edited: its entry (reformatted) becomes a change
    // of the return, as when the field loses the focus.
    void leaveField() { pageView_->leaveField(); }
    // The menu items, buttons and title after a change.
    void UpdateMenuItems(QObject* sender = nullptr);

    // ----- Controls -----------------------------------------------------------
    // The page's context menu (panes add their items to it).
    QMenu* popupMenu() const { return popMain_; }
    // The window's own menu items by name.
    QAction* action(const QString& name) const;
    const platform::Services& services() const { return services_; }

signals:
    // Start-up (FormCreate), once the folders and the default settings are
    // set and the return is empty: the settings are read and the start file
    // (the first of `arguments`, else the user's default file) is opened.
    void starting(const QStringList& arguments);
    // The window is shown for the first time, before page 1 is built.
    void firstShown();
    // The window is asked to close. A receiver that must keep it open (the
    // save question was cancelled, or the save failed) refuses the vote.
    void closeRequested(tessel::app::CloseVote* vote);
    // The window closes, after its return is gone: settings are written and
    // temporary files deleted.
    void closed();
    // A client file was dropped on the window.
    void fileDropped(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class KeyPreview;

    // ----- Page steps -----------------------------------------------------------
    // Shows page Tag / 100, copy Tag % 100 as it stands in the return, built
    // with the window's magnification and font shrink. Throws when the
    // layout cannot be read (after putting the window in order).
    void LoadPage(int tag);
    // After a page was shown (or could not be): title, toolbar, tree.
    void pageShown();
    // The heights of the pages in the layouts' folder (PageView::pageFacts).
    PageFacts pageFacts() const;
    void RefreshClick(QObject* sender);
    // Undo and Redo, after the field being edited is left.
    void undoRedo(bool redo);
    // The Edit menu's captions name the change they undo and redo.
    void updateUndoCaptions();
    // Shows the page copy named by the sender's Tag (a Display menu item or a
    // tree item).
    void DisplayAPage(QAction* sender);
    void DisplayAPage(QTreeWidgetItem* sender);
    void SelectTreeItem(int page);
    void ExpandLevel(QTreeWidgetItem* sender);
    void NextClick();
    void PriorClick();
    bool hasCommandHandler(Command command) const;
    QAbstractButton* button(const QString& name) const;
    QTreeWidgetItem* treeItem(const QString& name) const;
    void ExitClick();
    void MinimizeClick();
    // The key handling of the window, which sees every key of its controls
    // before they do. True when the key was consumed.
    bool KeyDown(QWidget* receiver, QKeyEvent* event);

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
    // The menu items that show settings: Force Word, Force WordPad, Find Word.
    void showSettings();
    // Typing into a computed line: the status bar says how to override it.
    void explainComputedLine(QWidget* field);

    void FormShow();
    bool FormClose();
    // Rebuilds the page on screen at a new magnification (the page panel
    // cannot be scaled in place).
    void ScalePagePanel(double magnification);
    // Shows whether the return is a recovered one (title, bar over the page).
    void showRecovered(const QString& lost);

    void displayTag(int tag, QObject* sender);

    // The override commands on offer.
    void offer(OverrideOffer what);
    void setOverrideButton(QToolButton* button, bool visible);
    void setNavigationButtons(bool prior, bool next);

    // Runs an event handler; a failure it does not handle itself is shown
    // the way the desktop shows a failed command, and the window goes on.
    void guarded(const std::function<void()>& handler);

    platform::Services services_;
    ReturnDocument* document_ = nullptr;
    Settings* settings_ = nullptr;
    ProgramFolders folders_;
    int basePageWidth_ = 0;  // the width of page 1's layout at magnification 1, once shown
    std::map<Command, CommandHandler> handlers_;
    std::map<Command, std::vector<QPointer<QObject>>> commandItems_;
    std::map<Command, std::vector<QTreeWidgetItem*>> commandTreeItems_;

    QWidget* pnlToolBar_ = nullptr;
    QWidget* pnlCaptionButtonBar_ = nullptr;
    QLabel* recoveredBar_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* TreeView1_ = nullptr;
    PageView* pageView_ = nullptr;
    QMenu* popMain_ = nullptr;
    QToolButton* cbtnOverride_ = nullptr;
    QToolButton* cbtnCancelOverride_ = nullptr;
    QWidget* overrideSlot_ = nullptr;

    bool shown_ = false;
    bool closed_ = false;
    double treeScale_ = 1.0;
    KeyPreview* keyPreview_ = nullptr;
    std::vector<QTreeWidgetItem*> openedForPage_;  // tree headings opened by SelectTreeItem
};

}  // namespace tessel::app
