/*
 * Defines the fixed tables of menus, menu items and toolbar buttons, and hands them out as spans.
 * Small constexpr helpers build the item rows with defaults, so a row gives only what differs. The
 * order of kMenus is the menu bar's order. In kItems each row names its own MenuId, so rows for
 * different menus can interleave as long as each menu's rows stay in order. Several rows share one
 * Command and are told apart by their tag or by the item that sent it.
 */
#include "app/Commands.h"

#include "platform/WordProcessor.h"

namespace tessel::app {

namespace {

using enum MenuId;
using Kind = MenuItemDef::Kind;

// Items leave opens at its default; only submenu rows use it. The key, tag and flags default to
// none, 0 and none.
constexpr MenuItemDef item(MenuId menu, const char* name, const char* caption, Command command,
                           QKeyCombination key = QKeyCombination(Qt::Key_unknown), int tag = 0,
                           unsigned flags = 0) {
    return {Kind::Item, menu, name, caption, command, key, tag, flags};
}

// The name is optional. Named separators, such as HX_Line and MenuItem6, are the hidden ones that
// go with items shown only some of the time.
constexpr MenuItemDef separator(MenuId menu, const char* name = nullptr, unsigned flags = 0) {
    MenuItemDef s;
    s.kind = Kind::Separator;
    s.menu = menu;
    s.name = name;
    s.flags = flags;
    return s;
}

// opens names the menu this entry opens, filled by every row whose menu is that id;
// DefaultFileLocations is built this way.
constexpr MenuItemDef submenu(MenuId menu, const char* name, const char* caption, MenuId opens) {
    MenuItemDef s;
    s.kind = Kind::Submenu;
    s.menu = menu;
    s.name = name;
    s.caption = caption;
    s.opens = opens;
    return s;
}

// Same as the default key. It fills the key position when a row has to give a later tag or flags
// argument.
constexpr QKeyCombination kNoKey(Qt::Key_unknown);
// Helpers that build the Ctrl, Ctrl+Alt and Ctrl+Shift combinations used in the table.
constexpr QKeyCombination ctrl(Qt::Key key) {
    return QKeyCombination(Qt::ControlModifier, key);
}

constexpr QKeyCombination ctrlAlt(Qt::Key key) {
    return QKeyCombination(Qt::ControlModifier | Qt::AltModifier, key);
}

constexpr QKeyCombination ctrlShift(Qt::Key key) {
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, key);
}

// DefaultFileLocations and Popup are missing here on purpose: a submenu entry opens the first, and
// the second is the context menu, so neither is on the menu bar.
const MenuDef kMenus[] = {
    // The Application menu belongs to the Mac build; it stays hidden here.
    {Application, "mnuApplication", "Application", true},
    {File, "mnuFile", "&File"},
    {Edit, "mnuEdit", "&Edit"},
    {Display, "mnuDisplay", "&Display"},
    {Options, "mnuOptions", "&Options"},
    {Window, "mnuWindow", "Window"},
    {Help, "mnuHelp", "&Help"},
};

// ReOpen rows HX0 to HX4 carry tags 0 to 4, and the DefaultFileLocation rows tags 0 to 2; handlers
// read these tags to know which item ran. Override and Cancel Override both run Command::Override.
// The Popup file items repeat the File menu's keys without kWindowWide, so each key belongs to the
// File menu alone.
const MenuItemDef kItems[] = {
    item(Application, "mnuMacAbout", "About", Command::About),
    separator(Application),
    item(Application, "MenuItem3", "Quit Tessel_19", Command::Exit),

    // The window names the change in the caption ("Undo Entry: ...") and
    // gives the desktop's keys (QKeySequence::Undo and Redo).
    item(Edit, "mnuUndo", "&Undo", Command::Undo),
    item(Edit, "mnuRedo", "&Redo", Command::Redo),

    item(File, "mnuNew", "&New", Command::New, ctrl(Qt::Key_N)),
    item(File, "mnuOpen", "&Open", Command::Open, ctrl(Qt::Key_O)),
    item(File, "mnuOpenFolder", "Open Folder\u2026", Command::OpenFolder, ctrlShift(Qt::Key_O)),
    item(File, "mnuSave", "&Save", Command::Save, ctrl(Qt::Key_S)),
    // Ctrl+A selects all, as everywhere on the desktop; Save As has the
    // desktop's own key.
    item(File, "mnuSaveAs", "Save &As\u2026", Command::SaveAs, ctrlShift(Qt::Key_S)),
    item(File, "mnuImport", "&Import/Open 2018 709 File", Command::ImportLastYear),
    item(File, "mnuSpouseReturn", "Create Spouse's &Return\u2026", Command::SpouseReturn),
    item(File, "mnuPrint", "&Print", Command::Print, ctrl(Qt::Key_P)),
    item(File, "mnuExportPdf", "Export PDF\u2026", Command::ExportPdf),
    item(File, "mnuExit", "E&xit", Command::Exit, ctrl(Qt::Key_Q)),
    // The recent files, shown when there are some.
    separator(File, "HX_Line", kHidden),
    item(File, "HX0", "", Command::ReOpen, kNoKey, 0, kHidden),
    item(File, "HX1", "", Command::ReOpen, kNoKey, 1, kHidden),
    item(File, "HX2", "", Command::ReOpen, kNoKey, 2, kHidden),
    item(File, "HX3", "", Command::ReOpen, kNoKey, 3, kHidden),
    item(File, "HX4", "", Command::ReOpen, kNoKey, 4, kHidden),

    // After the page items.
    separator(Display),
    item(Display, "mnuReview", "&Review", Command::Review, ctrlShift(Qt::Key_R), 0, kCheckable | kWindowWide),

    // Offered while a field that can be overridden has the focus.
    item(Options, "mnuOverride", "&Override", Command::Override, ctrlAlt(Qt::Key_V), 0, kHidden),
    item(Options, "mnuCancelOverride", "&Cancel Override", Command::Override, ctrlAlt(Qt::Key_U), 0, kHidden),
    separator(Options, "MenuItem6", kHidden),
    item(Options, "mnuRefresh", "&Refresh", Command::Refresh),
    submenu(Options, "mnuDefaultFileLocations", "&Default File Locations", DefaultFileLocations),
    item(DefaultFileLocations, "mnuClientFolder", "201&9 Client 709 Files", Command::DefaultFileLocation,
         ctrlShift(Qt::Key_F1), 0),
    item(DefaultFileLocations, "mnuLastYearFolder", "201&8 Client 709 Files", Command::DefaultFileLocation,
         ctrlShift(Qt::Key_F2), 1),
    item(DefaultFileLocations, "mnuTempFolder", "&Temporary Files", Command::DefaultFileLocation,
         ctrlShift(Qt::Key_F3), 2),
    item(Options, "mnuWinMag", "Set Window &Magnification", Command::WindowMagnification),
    // The word processor choices, in this platform's words.
    item(Options, "mnuForceWord", platform::kWordProcessorWords.useWord, Command::ForceWord, kNoKey, 0,
         kCheckable),
    item(Options, "mnuForceWordPad", platform::kWordProcessorWords.useWordPad, Command::ForceWordPad, kNoKey,
         0, kCheckable),
    item(Options, "mnuFindWord", platform::kWordProcessorWords.find, Command::FindWord),
    item(Options, "mnuShrinkFont", "&Shrink Screen Font", Command::ShrinkFont),
    item(Options, "mnuInsertToday", "&Insert Today", Command::InsertToday, ctrl(Qt::Key_T)),

    item(Window, "mnuMinimize", "&Minimize", Command::Minimize),

    // F1 is help on what is on screen, as the desktop's programs have it.
    item(Help, "mnuPageHelp", "Help on This &Page", Command::PageHelp, QKeyCombination(Qt::Key_F1)),
    item(Help, "mnuTableOfContents", "&Table of Contents", Command::HelpContents),
    item(Help, "mnuManual", "&Manual", Command::Manual),
    item(Help, "mnuTutorial", "T&utorial", Command::Tutorial),
    item(Help, "mnuPdfResources", "&PDF Resources", Command::PdfResources),
    item(Help, "mnuAbout", "&About", Command::About),

    // The context menu of the tree, the page panel and the page's edit fields.
    item(Popup, "popExplain", "Why this number?", Command::Explain, QKeyCombination(Qt::ShiftModifier, Qt::Key_F1),
         0, kWindowWide),
    item(Popup, "popOverride", "Override", Command::Override, ctrl(Qt::Key_E), 0, kHidden | kWindowWide),
    item(Popup, "popCancelOverride", "Cancel Override", Command::Override, ctrl(Qt::Key_U), 0,
         kHidden | kWindowWide),
    separator(Popup),
    // The file commands' shortcuts belong to the File menu; here they are
    // only shown (and work while the menu is open).
    item(Popup, "popNew", "New", Command::New, ctrl(Qt::Key_N)),
    item(Popup, "popOpen", "Open", Command::Open, ctrl(Qt::Key_O)),
    item(Popup, "popSave", "Save", Command::Save, ctrl(Qt::Key_S)),
    item(Popup, "popSaveAs", "Save As\u2026", Command::SaveAs, ctrlShift(Qt::Key_S)),
    separator(Popup),
    item(Popup, "popPrintSelected", "Print Selected", Command::Print),
    item(Popup, "popSendSelected", "Send Selected", Command::SendSelected, kNoKey, 1),
};

using SP = QStyle::StandardPixmap;

// Fields in order: object name, caption, theme icon name, fallback style pixmap, command, flags,
// optional tool tip. Refresh, Prior and Next start hidden. The two kSlidesIn buttons share
// Command::Override.
const ToolButtonDef kTools[] = {
    {"cbtnNew", "New", "document-new", SP::SP_FileIcon, Command::New},
    {"cbtnOpen", "Open", "document-open", SP::SP_DialogOpenButton, Command::Open},
    {"cbtnSave", "Save", "document-save", SP::SP_DialogSaveButton, Command::Save},
    {"cbtnReturns", "Returns", "folder-open", SP::SP_DirOpenIcon, Command::Returns, 0,
     "Returns: every return of the folder in one table"},
    {"cbtnPrint", "Print", "document-print", SP::SP_FileDialogDetailedView, Command::Print},
    // Until a page is shown there is nothing to refresh or step through.
    {"cbtnRefresh", "Refresh", "view-refresh", SP::SP_BrowserReload, Command::Refresh, kHidden},
    {"cbtnExit", "Exit", "application-exit", SP::SP_DialogCloseButton, Command::Exit},
    {"cbtnPrior", "Prior", "go-previous", SP::SP_ArrowBack, Command::Prior, kHidden},
    {"cbtnNext", "Next", "go-next", SP::SP_ArrowForward, Command::Next, kHidden},
    {"cbtnReview", "Review", "dialog-warning", SP::SP_MessageBoxWarning, Command::Review, kCheckable,
     "Review: what is wrong or missing in this return"},
    {"cbtnOverride", "Override", "document-edit", SP::SP_DialogApplyButton, Command::Override, kSlidesIn},
    {"cbtnCancelOverride", "Cancel Override", "edit-undo", SP::SP_DialogResetButton, Command::Override,
     kSlidesIn},
};

}  // namespace

// The spans view the static arrays, so they stay valid for the whole run, and their lengths come
// from the arrays.
std::span<const MenuDef> MenuBarMenus() {
    return kMenus;
}

std::span<const MenuItemDef> MenuItems() {
    return kItems;
}

std::span<const ToolButtonDef> ToolButtons() {
    return kTools;
}

QString CaptionButtonName(const char* toolButtonName) {
    // mid(4) drops the four-letter "cbtn" prefix and puts "cbtnSml" in its place: "cbtnNew"
    // becomes "cbtnSmlNew".
    return QStringLiteral("cbtnSml") + QString::fromLatin1(toolButtonName).mid(4);
}

}  // namespace tessel::app
