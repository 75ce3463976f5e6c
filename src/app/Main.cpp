// The main window: its controls, menus and tree, start-up, the key handling,
// the menu updates and navigation, and closing.
#include "app/Main.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMimeData>
#include <QPauseAnimation>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QUndoStack>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <memory>

#include "answers/Answers.h"
#include "answers/Misc.h"
#include "app/PageRules.h"
#include "app/WindowScale.h"
#include "errors/Codes.h"
#include "errors/ErrorReport.h"
#include "files/ClientFile.h"
#include "files/Layout.h"
#include "platform/WordProcessor.h"

namespace tessel::app {

namespace {

constexpr char kTag[] = "tag";
constexpr int kTagRole = Qt::UserRole;
constexpr int kNameRole = kTreeItemNameRole;
constexpr int kKindRole = Qt::UserRole + 2;

// What clicking a tree item does.
enum class TreeKind { Page, Heading, SaveAs, Print };

QString withDelimiter(const QString& path) {
    return QString::fromStdString(AddTrailingDelimiter(path.toStdString()));
}

// "&&" is the menus' escape for a literal "&"; tree items show text as it is.
QString treeText(const char* caption) {
    return QString::fromUtf8(caption).replace("&&", "&");
}

// The caption under a toolbar icon runs the same command as the icon; a
// screen reader is to meet the command once, as the icon button, so the
// caption is plain text it passes over.
constexpr char kCaptionOf[] = "captionOf";

class CaptionAccessible : public QAccessibleWidget {
public:
    explicit CaptionAccessible(QWidget* caption) : QAccessibleWidget(caption, QAccessible::StaticText) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? widget()->property("text").toString().remove(QLatin1Char('&'))
                                      : QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* captionAccessible(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !object->property(kCaptionOf).isValid()) return nullptr;
    return new CaptionAccessible(static_cast<QWidget*>(object));
}

}  // namespace

// Sees every key of the window's controls before they do.
class MainWindow::KeyPreview : public QObject {
public:
    explicit KeyPreview(MainWindow* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress) {
            // A help bubble closes on a click anywhere but in it or on its button.
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == window_)
                window_->pageView_->closeCalloutsOutside(widget);
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_) return false;
        // Only the first receiver: a key the focused control ignores travels
        // on to its parents and must not be handled again.
        QWidget* focus = window_->focusWidget();
        if (focus ? widget != focus : widget != window_) return false;
        // Panes docked beside the page (the Review pane) keep their own keys.
        for (QWidget* p = widget; p && p != window_; p = p->parentWidget())
            if (qobject_cast<QDockWidget*>(p)) return false;
        // So does a page's own view (the attachments' text takes Enter as a line break).
        if (window_->pageView_->inOwnPageWidget(widget)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyPress) return window_->KeyDown(widget, key);
        // The window's own shortcuts come before the editing keys of a field
        // (Ctrl+E and Ctrl+U move the cursor in a line edit on Linux).
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        if (!window_->pageView_->isPageControl(widget)) return false;
        // Inside a field being edited, Undo and Redo are the field's own
        // until it has nothing left to undo; then they are the return's.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            const bool redo = key->matches(QKeySequence::Redo);
            if (auto* e = qobject_cast<QLineEdit*>(widget); e && !e->isReadOnly())
                if (redo ? e->isRedoAvailable() : e->isUndoAvailable()) return false;
            if (auto* m = qobject_cast<QPlainTextEdit*>(widget))
                if (m->document()->isUndoAvailable() && !redo) return false;
            return true;
        }
        const QKeySequence pressed(key->keyCombination());
        for (const auto& [command, items] : window_->commandItems_)
            for (const QPointer<QObject>& o : items)
                if (auto* a = qobject_cast<QAction*>(o.data()))
                    if (a->isEnabled() && a->isVisible() && a->shortcut() == pressed) return true;
        return false;
    }

private:
    MainWindow* window_;
};

MainWindow::MainWindow(platform::Services services, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      document_(new ReturnDocument(this)),
      settings_(new Settings(this)) {
    setObjectName(QStringLiteral("frmMain"));
    // The title and the bar over the page follow the return.
    connect(document_, &ReturnDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(document_, &ReturnDocument::fileNameChanged, this, [this] { updateTitle(); });
    connect(document_, &ReturnDocument::readOnlyChanged, this, [this] { updateTitle(); });
    connect(document_, &ReturnDocument::pageChanged, this, [this] { updateTitle(); });
    connect(document_, &ReturnDocument::recoveredChanged, this, &MainWindow::showRecovered);
    // Every change of the return ends in one settle; the page view shows it,
    // the menus follow. Another return is shown from its first page.
    connect(document_, &ReturnDocument::settled, this, [this] { guarded([&] { UpdateMenuItems(); }); });
    connect(document_, &ReturnDocument::replaced, this, [this] {
        if (shown_) guarded([&] { LoadPage(PageCopyTag(1, 0)); UpdateMenuItems(); });
    });
    if (services_.cursor) document_->setBusyCursor(services_.cursor.get());
    updateTitle();
    // A client file dropped on the window is opened.
    setAcceptDrops(true);
    // The style book is given to the page controls that carry a style name
    // (DecorateControls), not to the window: a style sheet on the window
    // would send every control of every page through the slower style sheet
    // drawing, which showed in the start-up and in each page change.
    buildWindow();
    buildMenus();
    buildTree();
    nameForScreenReaders();
    setCommandHandler(Command::Exit, [this](QObject*) { ExitClick(); });
    setCommandHandler(Command::Minimize, [this](QObject*) { MinimizeClick(); });
    setCommandHandler(Command::Refresh, [this](QObject* sender) { RefreshClick(sender); });
    setCommandHandler(Command::Override, [this](QObject*) { pageView_->toggleOverride(); });
    setCommandHandler(Command::Prior, [this](QObject*) { PriorClick(); });
    setCommandHandler(Command::Next, [this](QObject*) { NextClick(); });
    setCommandHandler(Command::Undo, [this](QObject*) { undoRedo(false); });
    setCommandHandler(Command::Redo, [this](QObject*) { undoRedo(true); });
    // The menus show the settings (Force Word, Find Word) whoever changes them.
    connect(settings_, &Settings::changed, this, &MainWindow::showSettings);
    action(QStringLiteral("mnuUndo"))->setShortcuts(QKeySequence::Undo);
    action(QStringLiteral("mnuRedo"))->setShortcuts(QKeySequence::Redo);
    QUndoStack* undo = document_->undoStack();
    connect(undo, &QUndoStack::indexChanged, this, &MainWindow::updateUndoCaptions);
    connect(undo, &QUndoStack::cleanChanged, this, &MainWindow::updateUndoCaptions);
    for (int c = static_cast<int>(kFirstCommand); c <= static_cast<int>(kLastCommand); ++c)
        enableCommandItems(static_cast<Command>(c));
    // Undo and Redo have their handlers from the start, but are on offer
    // only while the stack has a step to take back or make again.
    updateUndoCaptions();
    keyPreview_ = new KeyPreview(this);
    qApp->installEventFilter(keyPreview_);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(keyPreview_);
    // The document outlives the window's members for a moment: it tells them nothing more.
    document_->undoStack()->disconnect(this);
    document_->disconnect(this);
    // The docked panes go while the window's commands still exist: closing
    // the window hides them, and a pane's visibility is shown in its command.
    for (QDockWidget* pane : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) delete pane;
    // The page view goes while the document it shows still exists (the
    // document, made first, would go first among the window's children).
    delete pageView_;
    pageView_ = nullptr;
}

// ----- Controls -------------------------------------------------------------

void MainWindow::buildWindow() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildToolBars();
    // On a narrow screen the two rows are cut at their right end (the slot
    // of the override buttons) rather than widen the window past the screen.
    for (QWidget* row : {pnlToolBar_, pnlCaptionButtonBar_}) {
        row->setSizePolicy(QSizePolicy::Ignored, row->sizePolicy().verticalPolicy());
        column->addWidget(row);
    }

    // Over the page while the return is one recovered from a damaged file.
    recoveredBar_ = new QLabel(central);
    recoveredBar_->setObjectName(QStringLiteral("lblRecovered"));
    recoveredBar_->setWordWrap(true);
    recoveredBar_->setMargin(6);
    recoveredBar_->setAutoFillBackground(true);
    {
        QPalette warn = recoveredBar_->palette();
        warn.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0x8A));
        warn.setColor(QPalette::WindowText, Qt::black);
        recoveredBar_->setPalette(warn);
    }
    recoveredBar_->hide();
    column->addWidget(recoveredBar_);

    splitter_ = new QSplitter(Qt::Horizontal, central);
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setChildrenCollapsible(true);

    TreeView1_ = new QTreeWidget(splitter_);
    TreeView1_->setObjectName(QStringLiteral("TreeView1"));
    TreeView1_->setHeaderHidden(true);
    TreeView1_->setColumnCount(1);
    TreeView1_->setExpandsOnDoubleClick(false);
    TreeView1_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popMain_->popup(TreeView1_->viewport()->mapToGlobal(p)); });

    pageView_ = new PageView(*document_, services_, splitter_);
    connect(pageView_, &PageView::pageShown, this, [this] { guarded([&] { pageShown(); }); });
    connect(pageView_, &PageView::fieldEntered, this, [this](QWidget* field) { UpdateMenuItems(field); });
    connect(pageView_, &PageView::overrideOffered, this, &MainWindow::offer);
    // What is wrong with an entry stays in the status bar until a field is
    // left with nothing wrong.
    connect(pageView_, &PageView::entryNote, this, [this, shown = std::make_shared<QString>()](const QString& note) {
        if (!note.isEmpty())
            statusBar()->showMessage(note);
        else if (!shown->isEmpty() && statusBar()->currentMessage() == *shown)
            statusBar()->clearMessage();
        *shown = note;
    });
    connect(pageView_, &PageView::contextMenuRequested, this, [this](const QPoint& at) { popMain_->popup(at); });

    splitter_->addWidget(TreeView1_);
    splitter_->addWidget(pageView_);
    splitter_->setStretchFactor(1, 1);
    column->addWidget(splitter_, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("statusBar"));

}

void MainWindow::buildToolBars() {
    // Parented at once so that the buttons can be found by name while the
    // window is being built; the layout takes them over afterwards.
    static const bool captionsInstalled = [] {
        QAccessible::installFactory(captionAccessible);
        return true;
    }();
    (void)captionsInstalled;
    pnlToolBar_ = new QWidget(this);
    pnlToolBar_->setObjectName(QStringLiteral("pnlToolBar"));
    auto* tools = new QHBoxLayout(pnlToolBar_);
    tools->setContentsMargins(6, 4, 6, 4);
    tools->setSpacing(4);

    pnlCaptionButtonBar_ = new QWidget(this);
    pnlCaptionButtonBar_->setObjectName(QStringLiteral("pnlCaptionButtonBar"));
    auto* captions = new QHBoxLayout(pnlCaptionButtonBar_);
    captions->setContentsMargins(6, 0, 6, 4);
    captions->setSpacing(2);

    for (const ToolButtonDef& t : ToolButtons()) {
        auto* b = new QToolButton(pnlToolBar_);
        b->setObjectName(QString::fromLatin1(t.name));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(t.theme), style()->standardIcon(t.fallback)));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(QString::fromUtf8(t.hint ? t.hint : t.caption));
        b->setAccessibleName(QString::fromUtf8(t.caption));
        b->setCheckable(t.flags & kCheckable);
        b->setAutoRaise(true);
        // Toolbar buttons never take the focus from the field they work on.
        b->setFocusPolicy(Qt::NoFocus);
        // Marked before it has a text: setting the text makes the toolkit
        // look up (and keep) its screen reader interface.
        auto* c = new QPushButton(pnlCaptionButtonBar_);
        c->setProperty(kCaptionOf, QString::fromLatin1(t.name));
        c->setText(QString::fromUtf8(t.caption));
        c->setObjectName(CaptionButtonName(t.name));
        c->setFlat(true);
        c->setFocusPolicy(Qt::NoFocus);
        captions->addWidget(c);
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(b), static_cast<QAbstractButton*>(c)}) {
            if (t.flags & kHidden) button->hide();
            bindCommand(t.command, button);
        }
        if (!(t.flags & kSlidesIn)) tools->addWidget(b);
    }
    captions->addStretch(1);
    cbtnOverride_ = static_cast<QToolButton*>(button(QStringLiteral("cbtnOverride")));
    cbtnCancelOverride_ = static_cast<QToolButton*>(button(QStringLiteral("cbtnCancelOverride")));

    // The override buttons slide in from the right edge, so they are placed
    // by hand over a slot of the row rather than by the layout.
    overrideSlot_ = new QWidget(pnlToolBar_);
    overrideSlot_->setObjectName(QStringLiteral("overrideSlot"));
    overrideSlot_->installEventFilter(this);
    tools->addWidget(overrideSlot_);
    tools->addStretch(1);
    for (QToolButton* b : {cbtnOverride_, cbtnCancelOverride_}) {
        auto* effect = new QGraphicsOpacityEffect(b);
        effect->setOpacity(1.0);
        b->setGraphicsEffect(effect);
        auto* slide = new QPropertyAnimation(b, "pos", b);
        slide->setObjectName(QStringLiteral("slide"));
        slide->setDuration(2000);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        connect(slide, &QAbstractAnimation::finished, this, [this, b] {
            if (overrideSlot_) b->move(overrideSlot_->pos());
        });
        auto* pulse = new QSequentialAnimationGroup(b);
        pulse->setObjectName(QStringLiteral("pulse"));
        pulse->addPause(2000);
        auto* fade = new QPropertyAnimation(effect, "opacity", pulse);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(2000);
        fade->setLoopCount(-1);
        pulse->addAnimation(fade);
        b->raise();
    }
    cbtnCancelOverride_->hide();
    // As wide as the buttons, as high as the row: the buttons take its
    // height, so that they are as tall (and as clickable) as the others.
    const QSize hint = cbtnOverride_->sizeHint().expandedTo(cbtnCancelOverride_->sizeHint());
    overrideSlot_->setFixedWidth(hint.width());
    overrideSlot_->setMinimumHeight(hint.height());

    alignToolbarCaptions();
}

// What a screen reader announces for the window's own parts; the page
// controls bring their names from the layout.
void MainWindow::nameForScreenReaders() {
    TreeView1_->setAccessibleName(QStringLiteral("Pages of the return"));
    pnlToolBar_->setAccessibleName(QStringLiteral("Toolbar"));
    pnlCaptionButtonBar_->setAccessibleName(QStringLiteral("Toolbar captions"));
}

// Each caption of the caption bar sits under its own icon: a button and its
// caption share one width, the two rows the same margins and spacing, and a
// pair is shown or hidden together. The override buttons and their two
// captions share the slot they slide into.
void MainWindow::alignToolbarCaptions() {
    static_cast<QHBoxLayout*>(pnlCaptionButtonBar_->layout())->setSpacing(pnlToolBar_->layout()->spacing());
    int slotWidth = 0;
    for (const ToolButtonDef& t : ToolButtons()) {
        QAbstractButton* icon = button(QString::fromLatin1(t.name));
        QAbstractButton* caption = button(CaptionButtonName(t.name));
        const int width = std::max(icon->sizeHint().width(), caption->sizeHint().width());
        if (t.flags & kSlidesIn) {
            slotWidth = std::max(slotWidth, width);
        } else {
            icon->setFixedWidth(width);
            caption->setFixedWidth(width);
        }
    }
    for (const ToolButtonDef& t : ToolButtons()) {
        if (!(t.flags & kSlidesIn)) continue;
        button(QString::fromLatin1(t.name))->setFixedWidth(slotWidth);
        button(CaptionButtonName(t.name))->setFixedWidth(slotWidth);
    }
    overrideSlot_->setFixedWidth(slotWidth);
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                           int tag) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    a->setProperty(kTag, tag);
    return a;
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    std::map<MenuId, QMenu*> menus;
    auto named = [](QMenu* m, const char* name) {
        m->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    for (const MenuDef& m : MenuBarMenus()) {
        menus[m.id] = named(bar->addMenu(QString::fromUtf8(m.caption)), m.name);
        menus[m.id]->menuAction()->setVisible(!m.hidden);
    }
    buildDisplayMenu(menus[MenuId::Display]);
    popMain_ = new QMenu(this);
    popMain_->setObjectName(QStringLiteral("popMain"));
    menus[MenuId::Popup] = popMain_;

    for (const MenuItemDef& entry : MenuItems()) {
        QMenu* menu = menus.at(entry.menu);
        QAction* a = nullptr;
        switch (entry.kind) {
            case MenuItemDef::Separator:
                a = menu->addSeparator();
                if (entry.name) a->setObjectName(QString::fromLatin1(entry.name));
                break;
            case MenuItemDef::Submenu:
                menus[entry.opens] = named(menu->addMenu(QString::fromUtf8(entry.caption)), entry.name);
                break;
            case MenuItemDef::Item:
                a = addItem(menu, entry.name, QString::fromUtf8(entry.caption),
                            entry.key.key() == Qt::Key_unknown ? QKeySequence() : QKeySequence(entry.key),
                            entry.tag);
                a->setCheckable(entry.flags & kCheckable);
                if (entry.flags & kWindowWide) addAction(a);
                bindCommand(entry.command, a);
                break;
        }
        if (a && (entry.flags & kHidden)) a->setVisible(false);
    }
}

// The groups of the Display menu and the tree are the window's own; the page
// items in them, their captions, names and Tags, come from the page catalogue.
void MainWindow::buildDisplayMenu(QMenu* display) {
    auto page = [this](QMenu* menu, int pageNo, int copy = 0) {
        const int tag = PageCopyTag(pageNo, copy);
        QAction* a = addItem(menu, MenuItemName(pageNo, copy).c_str(),
                             QString::fromStdString(MenuCaption(pageNo, copy)), {}, tag);
        connect(a, &QAction::triggered, this, [this, a] { guarded([&] { DisplayAPage(a); }); });
    };
    auto sub = [](QMenu* menu, const QString& name, const char* caption) {
        QMenu* m = menu->addMenu(QString::fromUtf8(caption));
        m->setObjectName(name + QStringLiteral("Menu"));
        m->menuAction()->setObjectName(name);
        return m;
    };

    page(display, 1);
    page(display, kLateReturnPage);

    QMenu* schedA = sub(display, QStringLiteral("mnuDspScheduleA"), "Schedule &A, Parts 1\u20133");
    page(schedA, 2);
    QMenu* cont = sub(schedA, QStringLiteral("mnuDspScheduleA_Continuation"), "&Continuation Pages");
    const char* parts[] = {"Part &1-Gifts Subject Only to Gift Tax", "Part &2-Direct Skips",
                           "Part &3-Indirect Skips"};
    for (int part = 0; part < 3; ++part) {
        const QString partName = QStringLiteral("mnuDspScheduleA_%1").arg(part + 1);
        QMenu* pm = sub(cont, partName, parts[part]);
        const std::pair<const char*, const char*> who[] = {{"Donor", "Gifts By &Donor"},
                                                           {"Spouse", "Gifts By &Spouse"}};
        for (int w = 0; w < 2; ++w) {
            const QString whoName = partName + QLatin1Char('_') + QString::fromLatin1(who[w].first);
            QMenu* wm = sub(pm, whoName, who[w].second);
            const int pageNo = 6 + part * 2 + w;
            for (int c = 0; c < PageEntryOf(pageNo).screenCopies; ++c) page(wm, pageNo, c);
        }
    }

    QMenu* schedB = sub(display, QStringLiteral("mnuDspScheduleB"), "Schedule A, Pt 4; Schedule &B");
    page(schedB, 3);
    page(schedB, 12);
    page(schedB, 19);
    page(schedB, kDoneeWorksheetPage);

    QMenu* schedC = sub(display, QStringLiteral("mnuDspScheduleC"), "Schedule &C; Schedule D, Pt 1");
    page(schedC, 4);
    QMenu* gst = sub(schedC, QStringLiteral("mnuDspScheduleD_GST"), "Schedule D GST &Continuation Pages");
    page(gst, 13);
    page(gst, 14);

    QMenu* schedD = sub(display, QStringLiteral("mnuDspScheduleD"), "Schedule &D, Parts 2 && 3");
    page(schedD, 5);
    QMenu* part3 = sub(schedD, QStringLiteral("mnuDspScheduleD_3"), "Schedule D Part 3 &Continuation Pages");
    page(part3, 15);
    page(part3, 16);

    page(display, 17);
}

void MainWindow::buildTree() {
    auto item = [this](QTreeWidgetItem* parent, const QString& caption, const QString& name, int tag,
                       TreeKind kind) {
        auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1_);
        it->setText(0, caption);
        it->setData(0, kTagRole, tag);
        it->setData(0, kNameRole, name);
        it->setData(0, kKindRole, static_cast<int>(kind));
        return it;
    };
    auto heading = [&](QTreeWidgetItem* parent, const char* caption, const char* name) {
        return item(parent, treeText(caption), QString::fromLatin1(name), 0, TreeKind::Heading);
    };
    auto page = [&](QTreeWidgetItem* parent, int pageNo, int copy = 0) {
        return item(parent, QString::fromStdString(TreeCaption(pageNo, copy)),
                    QString::fromStdString(TreeItemName(pageNo, copy)), PageCopyTag(pageNo, copy), TreeKind::Page);
    };

    item(nullptr, treeText("1 Form 709"), QStringLiteral("tvwForm709"), PageCopyTag(1, 0), TreeKind::Page);
    QTreeWidgetItem* save =
        item(nullptr, treeText("2 Name && Save File"), QStringLiteral("tvwNameAndSave"), 0, TreeKind::SaveAs);
    commandTreeItems_[Command::SaveAs].push_back(save);
    QTreeWidgetItem* review = heading(nullptr, "3 Review Forms", "tvwReview");
    QTreeWidgetItem* page1 = page(review, 1);
    page(page1, kLateReturnPage);

    QTreeWidgetItem* schedA = heading(review, "Schedule A, Parts 1\u20133", "tvwScheduleA");
    page(schedA, 2);
    QTreeWidgetItem* cont = heading(schedA, "Continuation Pages", "tvwPage2_Continuation");
    const char* parts[] = {"Pt 1-Gifts Subject Only to Gift Tax", "Pt 2-Direct Skips", "Pt 3-Indirect Skips"};
    for (int part = 0; part < 3; ++part) {
        const QByteArray partName = "tvwScheduleA_" + QByteArray::number(part + 1);
        QTreeWidgetItem* p = heading(cont, parts[part], partName.constData());
        const std::pair<const char*, const char*> who[] = {{"_Donor", "Gifts Made By Donor"},
                                                           {"_Spouse", "Gifts Made By Spouse"}};
        for (int w = 0; w < 2; ++w) {
            const QByteArray whoName = partName + who[w].first;
            QTreeWidgetItem* wi = heading(p, who[w].second, whoName.constData());
            const int pageNo = 6 + part * 2 + w;
            for (int c = 0; c < PageEntryOf(pageNo).screenCopies; ++c) page(wi, pageNo, c);
        }
    }

    QTreeWidgetItem* schedB = heading(review, "Sch A, Pt 4 && Sch B", "tvwScheduleB");
    page(schedB, 3);
    page(schedB, 12);
    page(schedB, 19);
    page(schedB, kDoneeWorksheetPage);

    QTreeWidgetItem* schedC = heading(review, "Sch C && Sch D, Pt 1", "tvwScheduleC");
    page(schedC, 4);
    QTreeWidgetItem* gst = heading(schedC, "Schedule D-GST Continuation Pages", "tvwScheduleD_GST");
    page(gst, 13);
    page(gst, 14);

    QTreeWidgetItem* schedD = heading(review, "Schedule D, Pts 2 && 3", "tvwScheduleD");
    page(schedD, 5);
    QTreeWidgetItem* part3 = heading(schedD, "Part 3 Continuation Pages", "TreeViewItem1");
    page(part3, 15);
    page(part3, 16);
    page(review, 17);

    QTreeWidgetItem* printing =
        item(nullptr, treeText("4 Previewing && Printing"), QStringLiteral("tvwPrinting"), 0, TreeKind::Print);
    commandTreeItems_[Command::Print].push_back(printing);

    connect(TreeView1_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) {
        guarded([&] {
            switch (static_cast<TreeKind>(it->data(0, kKindRole).toInt())) {
                case TreeKind::Page:
                    DisplayAPage(it);
                    break;
                case TreeKind::Heading:
                    ExpandLevel(it);
                    break;
                case TreeKind::SaveAs:
                    if (it->flags() & Qt::ItemIsEnabled) runCommand(Command::SaveAs, nullptr);
                    break;
                case TreeKind::Print:
                    if (it->flags() & Qt::ItemIsEnabled) runCommand(Command::Print, nullptr);
                    break;
            }
        });
    });
}

QAction* MainWindow::action(const QString& name) const {
    return findChild<QAction*>(name);
}

QAbstractButton* MainWindow::button(const QString& name) const {
    return findChild<QAbstractButton*>(name);
}

QTreeWidgetItem* MainWindow::treeItem(const QString& name) const {
    for (QTreeWidgetItemIterator it(TreeView1_); *it; ++it)
        if ((*it)->data(0, kNameRole).toString() == name) return *it;
    return nullptr;
}

// ----- Title, recovered returns, dropped files ------------------------------------

void MainWindow::updateTitle() {
    QString recovered = document_->recovered().isEmpty() ? QString() : QStringLiteral(" (recovered)");
    if (document_->isReadOnly()) recovered += QStringLiteral(" (read-only)");
    if (document_->page() < 0) {
        setWindowTitle(QStringLiteral("Tessel_19[*]") + recovered);
        return;
    }
    setWindowTitle(QString::fromStdString(WindowCaption(document_->fileName().toStdString(), document_->page(),
                                                        "[*]" + recovered.toStdString())));
}

void MainWindow::showRecovered(const QString& lost) {
    recoveredBar_->setText(
        lost.isEmpty()
            ? QString()
            : QStringLiteral("<b>Recovered from a damaged file.</b> %1 Check the return and save it "
                             "under a new name to keep what was read.")
                  .arg(lost.toHtmlEscaped()));
    recoveredBar_->setAccessibleName(recoveredBar_->text().isEmpty() ? QString()
                                                                     : QStringLiteral("Recovered return"));
    recoveredBar_->setVisible(!lost.isEmpty());
    updateTitle();
}

namespace {

// The one client file a drag carries, or empty.
QString droppedClientFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    return path.endsWith(QStringLiteral(".rf9"), Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::fileDropped)) &&
        !droppedClientFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = droppedClientFile(event->mimeData());
    if (path.isEmpty() || !isSignalConnected(QMetaMethod::fromSignal(&MainWindow::fileDropped))) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    guarded([&] { emit fileDropped(path); });
}

// ----- Commands ---------------------------------------------------------------

void MainWindow::bindCommand(Command command, QObject* item) {
    commandItems_[command].push_back(item);
    if (auto* a = qobject_cast<QAction*>(item)) {
        connect(a, &QAction::triggered, this, [this, command, a] { runCommand(command, a); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(item)) {
        connect(b, &QAbstractButton::clicked, this, [this, command, b] { runCommand(command, b); });
    }
}

void MainWindow::setCommandHandler(Command command, CommandHandler handler) {
    if (handler)
        handlers_[command] = std::move(handler);
    else
        handlers_.erase(command);
    enableCommandItems(command);
}

bool MainWindow::hasCommandHandler(Command command) const {
    return handlers_.count(command) != 0;
}

void MainWindow::setCommandChecked(Command command, bool on) {
    for (const auto& item : commandItems_[command]) {
        if (auto* a = qobject_cast<QAction*>(item.data()); a && a->isCheckable()) a->setChecked(on);
        if (auto* b = qobject_cast<QAbstractButton*>(item.data()); b && b->isCheckable()) b->setChecked(on);
    }
}

void MainWindow::enableCommandItems(Command command) {
    const bool on = hasCommandHandler(command);
    for (const auto& item : commandItems_[command]) {
        if (auto* a = qobject_cast<QAction*>(item.data())) a->setEnabled(on);
        if (auto* b = qobject_cast<QAbstractButton*>(item.data())) b->setEnabled(on);
    }
    for (QTreeWidgetItem* it : commandTreeItems_[command]) {
        const Qt::ItemFlags f = it->flags();
        it->setFlags(on ? (f | Qt::ItemIsEnabled) : (f & ~Qt::ItemIsEnabled));
    }
}

void MainWindow::runCommand(Command command, QObject* sender) {
    const auto it = handlers_.find(command);
    if (it == handlers_.end()) return;
    const CommandHandler handler = it->second;  // the handler may replace itself
    guarded([&] { handler(sender); });
}

void MainWindow::guarded(const std::function<void()>& handler) {
    RunGuarded(this, *services_.messages, handler);
}

// ----- Start ------------------------------------------------------------------

void MainWindow::FormCreate(const QStringList& arguments) {
    platform::Folders& folders = *services_.folders;
    const QString programFolder = folders.programFolder();
    const QString dataFolder = withDelimiter(programFolder);
    setFolders({folders.settingsFolder(),
                programFolder,
                dataFolder + QStringLiteral("RTF"),
                dataFolder + QStringLiteral("DAT"),
                dataFolder + QStringLiteral("PDF"),
                dataFolder + QStringLiteral("PSF"),
                folders.recoveryFolder()});
    // The start values; the settings file, read at `starting`, may change them.
    settings_->update([&folders](SettingsValues& v) {
        v = SettingsValues{};
        v.ClientFolder = folders.clientFolder().toStdString();
        v.LastYearFolder = folders.lastYearFolder().toStdString();
        v.TempFolder = folders.tempFolder().toStdString();
    });
    // The client files' folder is made on the first start.
    folders.makeFolder(folders.clientFolder());
    document_->replaceReturn(std::make_unique<TAnswer>(), {});
    guarded([&] { emit starting(arguments); });
}

void MainWindow::setFolders(const ProgramFolders& folders) {
    folders_ = folders;
    std::optional<PrintFolders> print;
    if (!folders.rtf.isEmpty()) print = PrintFolders{platform::ToPath(folders.rtf), platform::ToPath(folders.dat)};
    document_->setPrintFolders(std::move(print));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void MainWindow::FormShow() {
    try {
        const QSizeF screen = services_.screen->size();
        const double W = screen.width();
        const double H = screen.height();
        const int height = static_cast<int>(H - std::floor(H * 0.075));
        const ScreenFit fit = ScreenWidthRule(W);
        treeScale_ = fit.treeScale;
        const int treeWidth = static_cast<int>(std::lround(fit.treeWidth * fit.treeScale));
        // The magnification the user chose comes back, within its bounds;
        // only a screen too narrow for the window gets the smaller scale.
        settings_->update([&fit](SettingsValues& v) {
            v.WindowMagnification = fit.tooNarrow && fit.magnification
                                        ? *fit.magnification
                                        : BoundedMagnification(v.WindowMagnification);
        });
        resize(fit.windowWidth, height);
        splitter_->setSizes({treeWidth, std::max(0, fit.windowWidth - treeWidth)});
        if (fit.tooNarrow) {
            ReportError(codes::kWindowTooNarrow);
            setWindowState(windowState() | Qt::WindowMinimized);
        }
        QFont treeFont = TreeView1_->font();
        treeFont.setPixelSize(std::max(1, static_cast<int>(std::lround(18 * fit.treeScale))));
        TreeView1_->setFont(treeFont);
        // Schedule B's group (with its two worksheets) opens when one of its
        // pages is shown, so that the top items stay in view on a laptop.
        for (const char* name : {"tvwReview", "tvwForm709", "tvwScheduleA", "tvwScheduleC", "tvwScheduleD"})
            if (QTreeWidgetItem* it = treeItem(QString::fromLatin1(name))) it->setExpanded(true);
        TreeView1_->setCurrentItem(treeItem(QStringLiteral("tvwForm709")));
        move(static_cast<int>(W - fit.windowWidth) / 2, static_cast<int>(H - height) / 2);
        emit firstShown();
        bool pageRead = false;
        // Without its page the window still works; the message says which file failed.
        guarded([&] {
            ShowPageTag(100);
            pageRead = true;
        });
        if (!pageRead) return;
        // Without a window manager nobody activates the window, and its
        // first field would not get the keys typed.
        activateWindow();
        const int layoutWidth = pageView_->page().layoutSize.width();
        basePageWidth_ = layoutWidth > 0 ? layoutWidth
                                         : static_cast<int>(pageView_->panel()->width() / settings().WindowMagnification);
        // The window is wide enough for the whole width of the page (at its
        // magnification), as far as the screen allows: the first size of the
        // screen's rule may be narrower than the form.
        if (!fit.tooNarrow) {
            const MagnifiedWindow m =
                MagnifiedWindowFor(treeWidth, basePageWidth_, 0, settings().WindowMagnification);
            // A pane docked beside the page (the Review pane, open when the
            // return has errors) takes its width from the page's. Where the
            // screen has no room for both, it goes below the page: the whole
            // width of the form stays in view, and the page scrolls anyway.
            // (A page wider than the screen by itself scrolls either way.)
            // A pane opened as the window was first shown has its width once
            // the window's layout has placed it.
            if (layout()) layout()->activate();
            QList<QDockWidget*> beside;
            int panes = 0;
            for (QDockWidget* pane : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
                const Qt::DockWidgetArea area = dockWidgetArea(pane);
                if (!pane->isVisibleTo(this) || pane->isFloating() ||
                    (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea))
                    continue;
                beside << pane;
                panes += std::max(pane->width(), pane->sizeHint().width()) +
                         style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
            }
            if (!beside.isEmpty() && m.windowWidth <= W && m.windowWidth + panes > W) {
                for (QDockWidget* pane : beside) addDockWidget(Qt::BottomDockWidgetArea, pane);
                resizeDocks(beside, QList<int>(beside.size(), height / 4), Qt::Vertical);
                panes = 0;
            }
            const int width = WindowWidthOnScreen(std::max(m.windowWidth + panes, fit.windowWidth), W);
            resize(width, height);
            splitter_->setSizes({treeWidth, std::max(0, width - treeWidth)});
            move(static_cast<int>(W - width) / 2, static_cast<int>(H - height) / 2);
        }
    } catch (const std::exception&) {
        ReportError(codes::kFormShowError, "FormShow");
    }
}

// ----- Keys ---------------------------------------------------------------------

bool MainWindow::KeyDown(QWidget* receiver, QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (pageView_->restoreEnteredText(receiver)) return true;
        if (pageView_->closeCalloutsOutside(nullptr)) return true;
    }
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !event->text().isEmpty() &&
        event->text().at(0).isPrint())
        explainComputedLine(receiver);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves on to the next field, like Tab.
        QKeyEvent tab(QEvent::KeyPress, (mods & Qt::ShiftModifier) ? Qt::Key_Backtab : Qt::Key_Tab,
                      mods & Qt::ShiftModifier);
        QApplication::sendEvent(receiver, &tab);
        return true;
    }
    if (pageView_->scrollKey(event)) return true;
    // A key by itself is no change: an entry counts when its field is left
    // (or a box ticked), as a change of the return.
    return false;
}

void MainWindow::explainComputedLine(QWidget* field) {
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit || !edit->isReadOnly() || !pageView_->isPageControl(edit)) return;
    QString how;
    if (QAction* a = action(QStringLiteral("mnuOverride")); a && a->isVisible()) {
        const QString key = a->shortcut().toString(QKeySequence::NativeText);
        how = QStringLiteral(
                  " To enter your own figure, choose Options > Override%1 or double-click the field.")
                  .arg(key.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(key));
    }
    const QString name = edit->accessibleName();
    statusBar()->showMessage(
        (name.isEmpty() ? QStringLiteral("This line") : name) + QStringLiteral(" is computed.") + how, 10000);
}

// ----- Menus and navigation ------------------------------------------------

void MainWindow::showSettings() {
    setCommandChecked(Command::ForceWord, settings().ForceWord);
    setCommandChecked(Command::ForceWordPad, settings().ForceWordPad);
    if (QAction* a = action(QStringLiteral("mnuFindWord")))
        a->setText(QString::fromUtf8(settings().WordProgramPath.empty()
                                         ? platform::kWordProcessorWords.find
                                         : platform::kWordProcessorWords.forget));
}

void MainWindow::UpdateMenuItems(QObject*) {
    showSettings();
    updateTitle();
    const int page = document_->page();
    const int copy = document_->copy();
    if (page == -1) return;
    button(QStringLiteral("cbtnRefresh"))->show();
    button(QStringLiteral("cbtnSmlRefresh"))->show();
    setNavigationButtons(PriorPageTag(page, copy) >= 0, NextPageTag(page, copy) >= 0);
}

void MainWindow::setNavigationButtons(bool prior, bool next) {
    for (const char* name : {"cbtnPrior", "cbtnSmlPrior"})
        button(QString::fromLatin1(name))->setVisible(prior);
    for (const char* name : {"cbtnNext", "cbtnSmlNext"}) button(QString::fromLatin1(name))->setVisible(next);
}

void MainWindow::ExpandLevel(QTreeWidgetItem* sender) {
    if (sender) sender->setExpanded(!sender->isExpanded());
}

void MainWindow::ExitClick() {
    close();
}

void MainWindow::MinimizeClick() {
    showMinimized();
}

// ----- Undo and Redo ------------------------------------------------------------

void MainWindow::undoRedo(bool redo) {
    // The entry being typed is a change of its own, undone first.
    leaveField();
    QUndoStack* undo = document_->undoStack();
    if (redo ? undo->canRedo() : undo->canUndo()) redo ? undo->redo() : undo->undo();
}

void MainWindow::updateUndoCaptions() {
    const QUndoStack* undo = document_->undoStack();
    for (const bool redo : {false, true}) {
        QAction* a = action(QString::fromLatin1(redo ? "mnuRedo" : "mnuUndo"));
        if (!a) continue;
        const QString what = redo ? undo->redoText() : undo->undoText();
        const QString verb = redo ? QStringLiteral("&Redo") : QStringLiteral("&Undo");
        a->setText(what.isEmpty() ? verb : verb + QLatin1Char(' ') + what);
        a->setEnabled(redo ? undo->canRedo() : undo->canUndo());
    }
}

// ----- Closing ----------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closed_ || FormClose()) {
        closed_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

// The one way a window closes: those who keep the return (the file
// commands) leave the field and ask the save question; then the return goes,
// and the settings and temporary files are seen to.
bool MainWindow::FormClose() {
    CloseVote vote;
    guarded([&] { emit closeRequested(&vote); });
    if (vote.refused()) return false;
    document_->replaceReturn(nullptr, {});
    guarded([&] { emit closed(); });
    return true;
}

}  // namespace tessel::app
