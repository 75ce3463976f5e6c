// The window's commands and the one table of the menu items and toolbar
// buttons that run them. The window builds its menus, its context menu,
// the toolbar and the caption row under it from these tables; a command is
// wired once, whichever item runs it.
#pragma once

#include <QKeyCombination>
#include <QString>
#include <QStyle>
#include <span>

namespace tessel::app {

enum class Command {
    // The window's own work (their handlers are set by the window).
    Exit,
    Minimize,
    Refresh,
    Override,  // overrides the focused field, or cancels its override
    Prior,
    Next,
    Undo,  // the last change of the return, named in the Edit menu
    Redo,
    // Work that lives outside the window (set with setCommandHandler); the
    // items stay disabled until the command has a handler.
    New,
    Open,
    OpenFolder,  // the Returns view of a folder the user chooses
    Returns,     // shows the Returns view (of the client folder at first)
    Save,
    SaveAs,
    ImportLastYear,
    SpouseReturn,
    ReOpen,  // HX0 to HX4; the sender's "tag" property is 0 to 4
    Print,
    ExportPdf,
    SendSelected,
    About,
    DefaultFileLocation,  // sender's "tag": 0 client, 1 last year, 2 temporary files
    WindowMagnification,
    ForceWord,
    ForceWordPad,
    FindWord,
    ShrinkFont,
    InsertToday,
    Review,   // shows or hides the Review pane
    Explain,  // "Why this number?": the explanation of a computed field
    HelpContents,
    PageHelp,  // the help on the page on screen
    Manual,
    Tutorial,
    PdfResources,
};
inline constexpr Command kFirstCommand = Command::Exit;
inline constexpr Command kLastCommand = Command::PdfResources;

// The menus an item can be in. Display holds the page items the window adds
// itself; the table's Display items follow them.
enum class MenuId { Application, File, Edit, Display, Options, DefaultFileLocations, Window, Help, Popup };

struct MenuDef {
    MenuId id;
    const char* name;  // the menu's action; the QMenu is name + "Menu"
    const char* caption;
    bool hidden = false;
};

enum ItemFlag : unsigned {
    kHidden = 1,      // shown only when the window offers it
    kCheckable = 2,   // the item shows the state of its command
    kWindowWide = 4,  // the shortcut works while its (context) menu is closed
    kSlidesIn = 8,    // toolbar: placed over the slot after the row, not in it
};

struct MenuItemDef {
    enum Kind { Item, Separator, Submenu };
    Kind kind = Item;
    MenuId menu = MenuId::File;
    const char* name = nullptr;     // the object name tests and code find it by
    const char* caption = nullptr;  // "&" marks the access key
    Command command = Command::Exit;
    QKeyCombination key = QKeyCombination(Qt::Key_unknown);  // Key_unknown: none
    int tag = 0;                                             // the item's "tag" property
    unsigned flags = 0;
    MenuId opens = MenuId::Popup;  // Submenu: the menu it opens
};

struct ToolButtonDef {
    const char* name;     // the icon button "cbtnX"; its caption button is "cbtnSmlX"
    const char* caption;  // the caption under the icon and the icon's tool tip
    const char* theme;    // the icon of the desktop's theme, else the style's
    QStyle::StandardPixmap fallback;
    Command command;
    unsigned flags = 0;          // kHidden: shown once a page is; kCheckable; kSlidesIn
    const char* hint = nullptr;  // the tool tip when it says more than the caption
};

// The menu bar's menus, in their order.
std::span<const MenuDef> MenuBarMenus();
// Every item of every menu, in the order of each menu.
std::span<const MenuItemDef> MenuItems();
// The toolbar's buttons, left to right, and under each its caption button.
std::span<const ToolButtonDef> ToolButtons();

// "cbtnSmlX" for "cbtnX".
QString CaptionButtonName(const char* toolButtonName);

}  // namespace tessel::app
