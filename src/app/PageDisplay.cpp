// Showing a page: reading its layout file into the page panel, attaching the
// window's handlers to the new controls, focus and scrolling, help callouts.
#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontInfo>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "answers/Answers.h"
#include "app/Main.h"
#include "app/PageRules.h"
#include "app/StyleBook.h"
#include "app/WindowScale.h"
#include "errors/Codes.h"
#include "errors/ErrorReport.h"
#include "files/Layout.h"

namespace tessel::app {

using platform::ControlClass;

namespace {

constexpr char kOverrideOnDoubleClick[] = "overrideOnDoubleClick";

bool isHelpButton(const QWidget* w) {
    return w->objectName().contains(QLatin1String("HELP"), Qt::CaseInsensitive);
}

// Tab follows the form's reading order: top to bottom, and left to right
// among the controls of one row (those that reach into the height of the
// row's first control: a check box set lower in its box than the text
// fields beside it still belongs to their row), whatever order the layout
// file gives them in.
void setReadingTabOrder(const std::vector<platform::PageControl>& controls, QWidget* panel) {
    struct Placed {
        QWidget* w;
        QRect r;
    };
    std::vector<Placed> fields;
    for (const platform::PageControl& c : controls)
        if (c.widget->focusPolicy() & Qt::TabFocus)
            fields.push_back({c.widget, QRect(c.widget->mapTo(panel, QPoint(0, 0)), c.widget->size())});
    std::stable_sort(fields.begin(), fields.end(),
                     [](const Placed& a, const Placed& b) { return a.r.top() < b.r.top(); });
    std::vector<QWidget*> order;
    for (size_t i = 0; i < fields.size();) {
        const int bottom = fields[i].r.bottom();
        size_t end = i + 1;
        while (end < fields.size() && fields[end].r.top() <= bottom) ++end;
        std::stable_sort(fields.begin() + static_cast<std::ptrdiff_t>(i),
                         fields.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Placed& a, const Placed& b) { return a.r.left() < b.r.left(); });
        for (size_t k = i; k < end; ++k) order.push_back(fields[k].w);
        i = end;
    }
    for (size_t k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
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
    // Only page copies of the store can be shown.
    if (tag < 0 || !TAnswer::ValidAddress(TagPage(tag), TagCopy(tag), 0)) return;
    // The entry being typed is the page's own: it is made before the page goes.
    if (document_->page() != -1) leaveField();
    // Also when the page cannot be read: it is still the one on screen, and
    // the caption and the Next and Prior buttons say so.
    const auto updateMenus = qScopeGuard([&] { UpdateMenuItems(sender); });
    LoadPage(tag);
}

const PageFacts& MainWindow::pageFacts() {
    if (pageFactsFolder_.isEmpty() || pageFactsFolder_ != folders_.psf) {
        const QString file = platform::FindFileNoCase(folders_.psf, QString::fromLatin1(kPageFactsFileName));
        pageFacts_ = ReadPageFacts(platform::ToPath(file));
        pageFactsFolder_ = folders_.psf;
    }
    return pageFacts_;
}

void MainWindow::LoadPage(int tag) {
    scrollTo(0, 0);
    platform::BusyCursorScope busy(*services_.cursor);
    FloatAnimation1_->stop();
    if (!fadeEffect_) {
        fadeEffect_ = new QGraphicsOpacityEffect(pnlMainForm_);
        pnlMainForm_->setGraphicsEffect(fadeEffect_);
    }
    fadeEffect_->setOpacity(0.0);
    document_->setPage(TagPage(tag), TagCopy(tag));
    // Whether the page could be shown or not, the window is put in order.
    const auto finish = qScopeGuard([this] {
        pnlMainForm_->show();
        finishLoad();
    });
    pnlToolBar_->show();
    ClearPage();
    const QString file = platform::FindFileNoCase(folders_.psf, QStringLiteral("page%1.psf").arg(document_->page()));
    const std::vector<LayoutObject> roots = ReadLayoutFile(platform::ToPath(file));
    const int first = pageFacts().firstFocusTag(document_->page());
    // Built, decorated and filled out of sight; shown once.
    pnlMainForm_->hide();
    page_ = services_.builder->build(roots, pnlMainForm_, {settings_.WindowMagnification});
    const QSize size = page_.layoutSize;
    pnlMainForm_->resize(
        size.width() > 0 ? static_cast<int>(std::lround(size.width() * settings_.WindowMagnification))
                         : pnlMainForm_->width(),
        size.height() > 0 ? static_cast<int>(std::lround(size.height() * settings_.WindowMagnification))
                          : pnlMainForm_->height());
    DecorateControls(pnlMainForm_);
    setReadingTabOrder(page_.controls, pnlMainForm_);
    // The return is settled already (by the change or the replacement that
    // came before): the page only shows it.
    showAnswers();
    pnlMainForm_->show();
    FocusByTag(first, pnlMainForm_);
}

// The steps of a page change that run whether the page could be shown or not.
void MainWindow::finishLoad() {
    updateTitle();
    TreeView1_->clearSelection();
    SelectTreeItem(document_->page());
    scrollTo(0, 0);
    startFadeIn();
}

void MainWindow::startFadeIn() {
    FloatAnimation1_->stop();
    FloatAnimation1_->clear();
    if (!fadeEffect_) return;
    FloatAnimation1_->addPause(250);
    auto* fade = new QPropertyAnimation(fadeEffect_, "opacity");
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(1750);
    FloatAnimation1_->addAnimation(fade);
    FloatAnimation1_->start();
}

void MainWindow::ClearPage() {
    if (!pnlMainForm_) return;
    clearing_ = true;
    try {
        if (QWidget* f = focusWidget(); f && pnlMainForm_->isAncestorOf(f)) f->clearFocus();
        page_ = {};
        const auto children = pnlMainForm_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : children) delete w;
    } catch (...) {
        clearing_ = false;
        ReportError(codes::kClearPageError);
        return;
    }
    clearing_ = false;
}

void MainWindow::DecorateControls(QWidget* container) {
    const int shrink = static_cast<int>(std::lround(settings_.FontShrink * settings_.WindowMagnification));
    for (const platform::PageControl& c : page_.controls) {
        QWidget* w = c.widget;
        if (container != pnlMainForm_ && !container->isAncestorOf(w)) continue;
        if (!platform::StyleOf(w).isEmpty()) w->setStyleSheet(StyleBook());
        switch (c.cls) {
            case ControlClass::Label:
                if (shrink != 0) {
                    QFont f = w->font();
                    // A font given in points has no pixel size of its own.
                    const int size = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
                    f.setPixelSize(std::max(1, size - shrink));
                    w->setFont(f);
                }
                break;
            case ControlClass::Memo: {
                auto* m = static_cast<QPlainTextEdit*>(w);
                m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                QFont f = m->font();
                f.setFamilies({QStringLiteral("Segoe UI"), f.family()});
                f.setPixelSize(std::max(1, static_cast<int>(std::lround(16 * settings_.WindowMagnification))));
                m->setFont(f);
                m->installEventFilter(this);
                break;
            }
            case ControlClass::Button: {
                auto* b = static_cast<QPushButton*>(w);
                if (isHelpButton(b))
                    connect(b, &QPushButton::clicked, this,
                            [this, b] { guarded([&] { CalloutDispatch(b); }); });
                b->installEventFilter(this);
                break;
            }
            case ControlClass::Edit: {
                auto* e = static_cast<QLineEdit*>(w);
                e->installEventFilter(this);
                e->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(e, &QWidget::customContextMenuRequested, this,
                        [this, e](const QPoint& p) { popMain_->popup(e->mapToGlobal(p)); });
                const QString style = platform::StyleOf(e);
                if (style == QLatin1String("EDITOVERRIDEABLE")) {
                    e->setProperty(kOverrideOnDoubleClick, true);
                    e->setReadOnly(true);
                } else if (style == QLatin1String("EDITREADONLY")) {
                    // A click gives it the focus (so that no key goes to the
                    // field left before); Tab passes it by.
                    e->setFocusPolicy(Qt::ClickFocus);
                    e->setReadOnly(true);
                }
                break;
            }
            case ControlClass::CheckBox: {
                auto* b = static_cast<QCheckBox*>(w);
                // A tick is an entry at once; it needs no exit to count.
                connect(b, &QCheckBox::clicked, this, [this, b] { guarded([&] { CalcOnExit(b); }); });
                b->installEventFilter(this);
                break;
            }
            default:
                break;
        }
    }
}

void MainWindow::FocusByTag(int tag, QWidget* container) {
    for (const platform::PageControl& c : page_.controls) {
        if (c.tag != tag) continue;
        if (c.cls != ControlClass::Edit && c.cls != ControlClass::CheckBox && c.cls != ControlClass::Button &&
            c.cls != ControlClass::Memo)
            continue;
        QWidget* w = c.widget;
        if (container != pnlMainForm_ && !container->isAncestorOf(w)) continue;
        if (w->focusPolicy() == Qt::NoFocus || !w->isEnabled() || !w->isVisibleTo(pnlMainForm_)) continue;
        w->setFocus(Qt::OtherFocusReason);
        // A window that is not active yet (at start-up, or without a window
        // manager) only notes the focus for later and the field is not
        // entered: the override commands on offer must follow it all the same.
        if (!w->hasFocus()) ScrollOnEnter(w);
        return;
    }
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

void MainWindow::ScrollOnEnter(QWidget* sender) {
    SetOverride(sender);
    if (sender && pnlMainForm_->isAncestorOf(sender)) {
        QScrollBar* vbar = VertScrollBox1_->verticalScrollBar();
        const int t = sender->mapTo(pnlMainForm_, QPoint(0, 0)).y();
        const int v = vbar->value();
        const int h = VertScrollBox1_->viewport()->height();
        // Outside the visible band: bring it to the middle of the box.
        if (t > v + h || t < v) scrollTo(0, t - h / 2);
    }
    UpdateMenuItems(sender);
}

bool MainWindow::closeCalloutsOutside(const QWidget* clicked) {
    bool closed = false;
    for (const platform::HelpCallouts& help : page_.callouts) {
        const auto inside = [clicked](const QWidget* w) { return clicked && (clicked == w || w->isAncestorOf(clicked)); };
        if (inside(help.button)) continue;
        for (QWidget* panel : help.panels) {
            if (!panel->isVisible() || inside(panel)) continue;
            panel->hide();
            closed = true;
        }
    }
    return closed;
}

void MainWindow::CalloutDispatch(QWidget* sender) {
    for (const platform::HelpCallouts& help : page_.callouts) {
        if (help.button != sender) continue;
        for (QWidget* panel : help.panels) {
            panel->setVisible(!panel->isVisible());
            if (panel->isVisible()) panel->raise();
        }
    }
}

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
    pnlMainForm_->resize(pnlMainForm_->width(), static_cast<int>(m.pagePanelHeight));
    // Centred, and never with its menus or caption off the screen.
    const QRect outer = frameGeometry();
    move(std::max(0, static_cast<int>(screen.width() - outer.width()) / 2),
         std::max(0, static_cast<int>(screen.height() - outer.height()) / 2));
}

void MainWindow::ScalePagePanel(double magnification) {
    if (!(magnification > 0)) return;
    settings_.WindowMagnification = BoundedMagnification(magnification);
    if (document_->page() == -1) return;
    leaveField();
    LoadPage(PageCopyTag(document_->page(), document_->copy()));
    UpdateMenuItems();
}

bool MainWindow::isPageControl(const QObject* object) const {
    const auto* w = qobject_cast<const QWidget*>(object);
    return w && platform::ClassOf(w) != ControlClass::Other && pnlMainForm_->isAncestorOf(w);
}

QWidget* MainWindow::activePageField() const {
    QWidget* f = focusWidget();
    return f && isPageControl(f) ? f : nullptr;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == overrideSlot_) {
        if (type == QEvent::Move || type == QEvent::Resize) {
            for (QToolButton* b : {cbtnOverride_, cbtnCancelOverride_}) {
                b->setFixedHeight(overrideSlot_->height());
                auto* slide = b->findChild<QPropertyAnimation*>(QStringLiteral("slide"));
                if (!slide || slide->state() != QAbstractAnimation::Running) b->move(overrideSlot_->pos());
            }
        }
        return false;
    }
    if (clearing_) return QMainWindow::eventFilter(watched, event);
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::MouseButtonDblClick)
        return QMainWindow::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !isPageControl(w)) return QMainWindow::eventFilter(watched, event);
    const ControlClass cls = platform::ClassOf(w);
    if (type == QEvent::FocusIn) {
        // Coming back from a menu or another window is not entering anew.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (cls == ControlClass::Edit && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason) {
            enteredField_ = w;
            enteredText_ = static_cast<QLineEdit*>(w)->text();
        }
        guarded([&] { ScrollOnEnter(w); });
    } else if (type == QEvent::FocusOut) {
        // A menu opening or the window losing the focus is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            (cls == ControlClass::Edit || cls == ControlClass::CheckBox || cls == ControlClass::Memo)) {
            guarded([&] { CalcOnExit(w); });
            // The field left shows its text from the first character again.
            if (cls == ControlClass::Edit) static_cast<QLineEdit*>(w)->setCursorPosition(0);
        }
    } else if (w->property(kOverrideOnDoubleClick).toBool()) {
        guarded([&] { OverrideClick(w); });
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tessel::app
