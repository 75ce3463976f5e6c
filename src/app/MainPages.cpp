// The window's side of the pages: which page copy is shown (tree, Display
// menu, Next and Prior), the magnification, and the override commands on
// offer for the field with the focus.
#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QScopeGuard>
#include <QSequentialAnimationGroup>
#include <QToolButton>
#include <QTreeWidget>
#include <utility>

#include "answers/Answers.h"
#include "answers/PageCatalogue.h"
#include "app/Main.h"
#include "app/PageRules.h"
#include "app/WindowScale.h"
#include "files/Layout.h"

namespace tessel::app {

namespace {

// A page copy of the store, or a copy the tree reaches of one of the
// window's own views beyond the store's pages (the donee worksheet).
bool ShownPageTag(int tag) {
    if (tag < 0) return false;
    const int page = TagPage(tag);
    const int copy = TagCopy(tag);
    if (IsStorePage(page)) return TAnswer::ValidAddress(page, copy, 0);
    for (const PageEntry& e : PageCatalogue())
        if (e.page == page) return !e.laidOut && copy < e.screenCopies;
    return false;
}

}  // namespace

void MainWindow::ShowPageTag(int tag) {
    displayTag(tag, nullptr);
}

void MainWindow::DisplayAPage(QAction* sender) {
    if (sender) displayTag(sender->property("tag").toInt(), sender);
}

void MainWindow::DisplayAPage(QTreeWidgetItem* sender) {
    if (sender) displayTag(sender->data(0, Qt::UserRole).toInt(), nullptr);
}

void MainWindow::displayTag(int tag, QObject* sender) {
    // Only page copies of the store can be shown, and the window's own views.
    if (!ShownPageTag(tag)) return;
    // The entry being typed is the page's own: it is made before the page goes.
    if (document_->page() != -1) leaveField();
    // Also when the page cannot be read: it is still the one on screen, and
    // the caption and the Next and Prior buttons say so.
    const auto updateMenus = qScopeGuard([&] { UpdateMenuItems(sender); });
    LoadPage(tag);
}

void MainWindow::LoadPage(int tag) {
    pageView_->showPage(tag, {folders_.psf, settings().WindowMagnification, settings().FontShrink});
}

void MainWindow::pageShown() {
    pnlToolBar_->show();
    updateTitle();
    TreeView1_->clearSelection();
    SelectTreeItem(document_->page());
}

PageFacts MainWindow::pageFacts() const {
    return PageView::pageFacts(folders_.psf);
}

void MainWindow::SelectTreeItem(int page) {
    const std::string name = TreeItemName(page, document_->copy());
    QTreeWidgetItem* it = name.empty() ? nullptr : treeItem(QString::fromStdString(name));
    // Headings opened only to show an earlier page's item are closed again,
    // so the tree keeps to its size and its top items stay in view.
    for (QTreeWidgetItem* opened : std::exchange(openedForPage_, {})) {
        bool holdsItem = false;
        for (QTreeWidgetItem* p = it; p && !holdsItem; p = p->parent()) holdsItem = p == opened;
        if (holdsItem)
            openedForPage_.push_back(opened);
        else
            opened->setExpanded(false);
    }
    if (!it) return;
    for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) {
        if (p->isExpanded()) continue;
        p->setExpanded(true);
        openedForPage_.push_back(p);
    }
    TreeView1_->setCurrentItem(it);
    TreeView1_->scrollToItem(it);
}

void MainWindow::NextClick() {
    const int tag = NextPageTag(document_->page(), document_->copy());
    if (tag >= 0) ShowPageTag(tag);
}

void MainWindow::PriorClick() {
    const int tag = PriorPageTag(document_->page(), document_->copy());
    if (tag >= 0) ShowPageTag(tag);
}

void MainWindow::RefreshClick(QObject*) {
    leaveField();
    document_->settle();
    if (document_->page() == -1) return;
    ShowPageTag(PageCopyTag(document_->page(), document_->copy()));
}

// ----- Magnification ----------------------------------------------------------------

void MainWindow::setMagnification(double magnification) {
    if (!(magnification > 0)) return;
    magnification = BoundedMagnification(magnification);
    int pageHeight = PageHeightFor(PageFacts(), -1);
    if (document_->page() >= 0) {
        try {
            pageHeight = PageHeightFor(pageFacts(), document_->page());
        } catch (const LayoutError&) {
            // Already reported when the page was shown; the window is sized
            // as for a page the table does not list.
        }
    }
    const MagnifiedWindow m = MagnifiedWindowFor(TreeView1_->width(), basePageWidth_, pageHeight, magnification);
    // The page is built anew at the new scale; the window and the panel are
    // then sized for it, the panel with some room below the page.
    ScalePagePanel(magnification);
    const QSizeF screen = services_.screen->size();
    // The frame the desktop draws around the window counts as well.
    const int frame = frameGeometry().width() - width();
    resize(WindowWidthOnScreen(m.windowWidth, screen.width() - frame), height());
    QWidget* panel = pageView_->panel();
    panel->resize(panel->width(), static_cast<int>(m.pagePanelHeight));
    // Centred, and never with its menus or caption off the screen.
    const QRect outer = frameGeometry();
    move(std::max(0, static_cast<int>(screen.width() - outer.width()) / 2),
         std::max(0, static_cast<int>(screen.height() - outer.height()) / 2));
}

void MainWindow::ScalePagePanel(double magnification) {
    if (!(magnification > 0)) return;
    settings_->update(
        [magnification](SettingsValues& v) { v.WindowMagnification = BoundedMagnification(magnification); });
    if (document_->page() == -1) return;
    leaveField();
    LoadPage(PageCopyTag(document_->page(), document_->copy()));
    UpdateMenuItems();
}

// ----- The override commands on offer -----------------------------------------------

void MainWindow::offer(OverrideOffer what) {
    const bool ovr = what == OverrideOffer::Override;
    const bool cancel = what == OverrideOffer::Cancel;
    setOverrideButton(cbtnOverride_, ovr);
    setOverrideButton(cbtnCancelOverride_, cancel);
    button(QStringLiteral("cbtnSmlOverride"))->setVisible(ovr);
    button(QStringLiteral("cbtnSmlCancelOverride"))->setVisible(cancel);
    action(QStringLiteral("mnuOverride"))->setVisible(ovr);
    action(QStringLiteral("mnuCancelOverride"))->setVisible(cancel);
    action(QStringLiteral("popOverride"))->setVisible(ovr);
    action(QStringLiteral("popCancelOverride"))->setVisible(cancel);
    action(QStringLiteral("MenuItem6"))->setVisible(what != OverrideOffer::Nothing);
}

// A toolbar override button that appears slides in from the right edge and
// then pulses; one that stays as it is does not move.
void MainWindow::setOverrideButton(QToolButton* b, bool visible) {
    auto* slide = b->findChild<QPropertyAnimation*>(QStringLiteral("slide"));
    auto* pulse = b->findChild<QSequentialAnimationGroup*>(QStringLiteral("pulse"));
    if (!visible) {
        if (b->isVisibleTo(pnlToolBar_)) {
            b->hide();
            if (slide) slide->stop();
            if (pulse) pulse->stop();
            if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(b->graphicsEffect()))
                effect->setOpacity(1.0);
        }
        return;
    }
    if (b->isVisibleTo(pnlToolBar_)) return;
    const QPoint target = overrideSlot_->pos();
    b->move(pnlToolBar_->width(), target.y());
    b->show();
    b->raise();
    if (slide) {
        slide->setStartValue(QPoint(pnlToolBar_->width(), target.y()));
        slide->setEndValue(target);
        slide->start();
    }
    if (pulse) pulse->start();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The override buttons are placed by hand over their slot of the toolbar.
    if (watched == overrideSlot_ && (type == QEvent::Move || type == QEvent::Resize)) {
        for (QToolButton* b : {cbtnOverride_, cbtnCancelOverride_}) {
            b->setFixedHeight(overrideSlot_->height());
            auto* slide = b->findChild<QPropertyAnimation*>(QStringLiteral("slide"));
            if (!slide || slide->state() != QAbstractAnimation::Running) b->move(overrideSlot_->pos());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tessel::app
