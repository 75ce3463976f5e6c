// Showing a page: reading its layout file into the page panel, attaching the
// view's handlers to the new controls, focus and scrolling, help callouts.
#include "app/PageView.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFontInfo>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <algorithm>
#include <cmath>
#include <utility>

#include "answers/Answers.h"
#include "app/Document.h"
#include "app/PageRules.h"
#include "app/StyleBook.h"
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

void RunGuarded(QWidget* parent, platform::MessageBoxes& messages, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        QString text = QString::fromStdString(e.what());
        if (dynamic_cast<const LayoutError*>(&e))
            text = QStringLiteral("The page could not be shown: its layout file could not be read.\n\n") + text;
        messages.warning(parent, text);
    }
}

PageView::PageView(ReturnDocument& document, platform::Services services, QWidget* parent)
    : QScrollArea(parent), document_(document), services_(std::move(services)) {
    if (!services_.builder) services_.builder = platform::QtLayoutBuilder();
    setObjectName(QStringLiteral("VertScrollBox1"));
    setAccessibleName(QStringLiteral("Form page"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Dark);

    panel_ = new QWidget;
    panel_->setObjectName(QStringLiteral("pnlMainForm"));
    panel_->setAutoFillBackground(true);
    // Its own role: it would inherit the scroll box's dark one.
    panel_->setBackgroundRole(QPalette::Window);
    QPalette sheet = panel_->palette();
    sheet.setColor(QPalette::Window, Qt::white);
    panel_->setPalette(sheet);
    panel_->resize(1000, 1400);
    // A click on the paper takes the focus from the field left, so that no
    // key typed next goes to a field out of sight.
    panel_->setFocusPolicy(Qt::ClickFocus);
    panel_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { emit contextMenuRequested(panel_->mapToGlobal(p)); });
    setWidget(panel_);

    fadeIn_ = new QSequentialAnimationGroup(this);
    fadeIn_->setObjectName(QStringLiteral("FloatAnimation1"));
    // Once shown, the page paints directly again: with the effect left on,
    // every scroll step would paint the whole visible page anew rather than
    // move it (bench_window's BM_ScrollStep: four to nine times the work).
    connect(fadeIn_, &QAbstractAnimation::finished, this, [this] {
        if (fadeEffect_) panel_->setGraphicsEffect(nullptr);
    });

    // Every change of the return ends in one settle, which the page shows.
    connect(&document_, &ReturnDocument::settled, this, [this] { guarded([&] { afterSettle(); }); });
}

PageView::~PageView() {
    // Controls destroyed with the view are not fields being left.
    clearing_ = true;
}

void PageView::guarded(const std::function<void()>& handler) {
    RunGuarded(window(), *services_.messages, handler);
}

// ----- Pages ----------------------------------------------------------------------

PageFacts PageView::pageFacts(const QString& layouts) {
    return ReadPageFacts(platform::ToPath(platform::FindFileNoCase(layouts, QString::fromLatin1(kPageFactsFileName))));
}

void PageView::showPage(int tag, const PageLook& look) {
    look_ = look;
    scrollTo(0, 0);
    platform::BusyCursorScope busy(*services_.cursor);
    fadeIn_->stop();
    // A form page fades in; a page's own view (an editor) is there at once:
    // under the effect it was not painted until the fade had ended.
    const bool laidOut = PageEntryOf(TagPage(tag)).laidOut;
    if (laidOut && !fadeEffect_) {
        fadeEffect_ = new QGraphicsOpacityEffect(panel_);
        panel_->setGraphicsEffect(fadeEffect_);
    } else if (!laidOut) {
        panel_->setGraphicsEffect(nullptr);
    }
    if (fadeEffect_) fadeEffect_->setOpacity(0.0);
    // A page's own view not made yet is made before the page becomes the
    // document's, so that it hears of it.
    if (!laidOut) makeOwnPage(TagPage(tag));
    document_.setPage(TagPage(tag), TagCopy(tag));
    // Whether the page could be shown or not, the view is put in order.
    const auto finish = qScopeGuard([this] {
        panel_->show();
        scrollTo(0, 0);
        startFadeIn();
        emit pageShown();
    });
    clear();
    // Built, decorated and filled out of sight; shown once. (A panel left on
    // screen while its page changes keeps showing the old page until the
    // fade has come far enough to paint over it.)
    panel_->hide();
    const int page = document_.page();
    if (!laidOut) {
        showOwnPage(page);
        return;
    }
    const QString file = platform::FindFileNoCase(look_.layouts, QStringLiteral("page%1.psf").arg(page));
    const std::vector<LayoutObject> roots = ReadLayoutFile(platform::ToPath(file));
    const int first = pageFacts(look_.layouts).firstFocusTag(page);
    page_ = services_.builder->build(roots, panel_, {look_.magnification});
    const QSize size = page_.layoutSize;
    panel_->resize(size.width() > 0 ? static_cast<int>(std::lround(size.width() * look_.magnification))
                                    : panel_->width(),
                   size.height() > 0 ? static_cast<int>(std::lround(size.height() * look_.magnification))
                                     : panel_->height());
    decorateControls();
    setReadingTabOrder(page_.controls, panel_);
    // The return is settled already (by the change or the replacement that
    // came before): the page only shows it.
    showAnswers();
    panel_->show();
    focusByTag(first);
}

void PageView::setOwnPageWidget(int page, QWidget* view) {
    ownPageWidgets_[page] = view;
    if (view) {
        view->hide();
        view->setParent(this);
    }
}

void PageView::setOwnPageMaker(int page, std::function<void()> make) {
    ownPageMakers_[page] = std::move(make);
}

void PageView::makeOwnPage(int page) {
    const auto it = ownPageMakers_.find(page);
    if (it == ownPageMakers_.end()) return;
    const std::function<void()> make = std::move(it->second);
    ownPageMakers_.erase(it);
    make();
}

bool PageView::inOwnPageWidget(const QWidget* widget) const {
    for (const auto& own : ownPageWidgets_)
        if (own.second && (own.second == widget || own.second->isAncestorOf(widget))) return true;
    return false;
}

void PageView::showOwnPage(int page) {
    const auto it = ownPageWidgets_.find(page);
    QWidget* view = it == ownPageWidgets_.end() ? nullptr : it->second.data();
    if (view) view->setParent(panel_);
    fitOwnPage();
    if (!view) return;
    view->show();
    // The focus goes only to a widget on screen.
    panel_->show();
    view->setFocus(Qt::OtherFocusReason);
}

// A page's own view fills what the scroll box shows, and never less than a
// small window's worth, so that its list and editor stay usable.
void PageView::fitOwnPage() {
    constexpr int kLeastWidth = 640;
    constexpr int kLeastHeight = 480;
    const QSize shown = viewport()->size();
    panel_->resize(std::max(shown.width(), kLeastWidth), std::max(shown.height(), kLeastHeight));
    for (const auto& own : ownPageWidgets_)
        if (own.second && own.second->parentWidget() == panel_) own.second->setGeometry(panel_->rect());
}

void PageView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The page's own view keeps filling the view as the window is resized.
    if (document_.page() >= 0 && !PageEntryOf(document_.page()).laidOut) fitOwnPage();
}

void PageView::startFadeIn() {
    fadeIn_->stop();
    fadeIn_->clear();
    if (!fadeEffect_) return;
    fadeIn_->addPause(250);
    auto* fade = new QPropertyAnimation(fadeEffect_, "opacity");
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(1750);
    fadeIn_->addAnimation(fade);
    fadeIn_->start();
}

void PageView::clear() {
    clearing_ = true;
    try {
        if (QWidget* f = window()->focusWidget(); f && panel_->isAncestorOf(f)) f->clearFocus();
        page_ = {};
        // A page's own view outlives the page: it is taken back, not destroyed.
        for (const auto& own : ownPageWidgets_) {
            QWidget* view = own.second;
            if (view && view->parentWidget() == panel_) {
                view->hide();
                view->setParent(this);
            }
        }
        const auto children = panel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : children) delete w;
    } catch (...) {
        clearing_ = false;
        ReportError(codes::kClearPageError);
        return;
    }
    clearing_ = false;
}

void PageView::decorateControls() {
    const int shrink = static_cast<int>(std::lround(look_.fontShrink * look_.magnification));
    for (const platform::PageControl& c : page_.controls) {
        QWidget* w = c.widget;
        // A field is announced by its line's place on the form and its words.
        int line = -1;
        if (c.cls == ControlClass::Edit && FieldKind(c.tag) >= 1 && FieldKind(c.tag) <= 6) line = FieldLine(c.tag);
        if (c.cls == ControlClass::CheckBox) line = CheckBoxLine(c.tag);
        if (c.cls == ControlClass::Memo) line = c.tag;
        if (line >= 0 && TAnswer::ValidAddress(document_.page(), document_.copy(), line))
            w->setAccessibleName(QString::fromStdString(FieldAccessibleName(
                document_.page(), document_.copy(), line, w->accessibleName().toStdString())));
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
                f.setPixelSize(std::max(1, static_cast<int>(std::lround(16 * look_.magnification))));
                m->setFont(f);
                m->installEventFilter(this);
                break;
            }
            case ControlClass::Button: {
                auto* b = static_cast<QPushButton*>(w);
                if (isHelpButton(b))
                    connect(b, &QPushButton::clicked, this, [this, b] { guarded([&] { toggleCallouts(b); }); });
                b->installEventFilter(this);
                break;
            }
            case ControlClass::Edit: {
                auto* e = static_cast<QLineEdit*>(w);
                e->installEventFilter(this);
                e->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(e, &QWidget::customContextMenuRequested, this,
                        [this, e](const QPoint& p) { emit contextMenuRequested(e->mapToGlobal(p)); });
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
                connect(b, &QCheckBox::clicked, this, [this, b] { guarded([&] { fieldLeft(b); }); });
                b->installEventFilter(this);
                break;
            }
            default:
                break;
        }
    }
}

void PageView::focusByTag(int tag) {
    for (const platform::PageControl& c : page_.controls) {
        if (c.tag != tag) continue;
        if (c.cls != ControlClass::Edit && c.cls != ControlClass::CheckBox && c.cls != ControlClass::Button &&
            c.cls != ControlClass::Memo)
            continue;
        QWidget* w = c.widget;
        if (w->focusPolicy() == Qt::NoFocus || !w->isEnabled() || !w->isVisibleTo(panel_)) continue;
        w->setFocus(Qt::OtherFocusReason);
        // A window that is not active yet (at start-up, or without a window
        // manager) only notes the focus for later and the field is not
        // entered: the override commands on offer must follow it all the same.
        if (!w->hasFocus()) enterField(w);
        return;
    }
}

void PageView::enterField(QWidget* field) {
    offerFor(field);
    if (const QString note = entryProblemOf(field); !note.isEmpty()) emit entryNote(note);
    if (field && panel_->isAncestorOf(field)) {
        QScrollBar* vbar = verticalScrollBar();
        const int t = field->mapTo(panel_, QPoint(0, 0)).y();
        const int v = vbar->value();
        const int h = viewport()->height();
        // Outside the visible band: bring it to the middle of the box.
        if (t > v + h || t < v) scrollTo(0, t - h / 2);
    }
    emit fieldEntered(field);
}

void PageView::scrollTo(int x, int y) {
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

bool PageView::scrollKey(const QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (key == Qt::Key_Home && (mods & Qt::ControlModifier)) {
        scrollTo(0, 0);
        return true;
    }
    if (key == Qt::Key_End && (mods & Qt::ControlModifier)) {
        scrollTo(0, panel_->height());
        return true;
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        QScrollBar* vbar = verticalScrollBar();
        const int half = height() / 2;
        vbar->setValue(vbar->value() + (key == Qt::Key_PageUp ? -half : half));
        return true;
    }
    return false;
}

bool PageView::closeCalloutsOutside(const QWidget* clicked) {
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

void PageView::toggleCallouts(QWidget* helpButton) {
    for (const platform::HelpCallouts& help : page_.callouts) {
        if (help.button != helpButton) continue;
        for (QWidget* panel : help.panels) {
            panel->setVisible(!panel->isVisible());
            if (panel->isVisible()) panel->raise();
        }
    }
}

bool PageView::isPageControl(const QObject* object) const {
    const auto* w = qobject_cast<const QWidget*>(object);
    return w && platform::ClassOf(w) != ControlClass::Other && panel_->isAncestorOf(w);
}

QWidget* PageView::activeField() const {
    // The window's focus, not the view's: the view remembers the last field
    // it held after the focus went to the tree or a pane.
    QWidget* f = window()->focusWidget();
    return f && isPageControl(f) ? f : nullptr;
}

bool PageView::restoreEnteredText(QWidget* field) {
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit || edit != enteredField_ || edit->isReadOnly() || !isPageControl(edit)) return false;
    if (edit->text() == enteredText_) return false;
    edit->setText(enteredText_);
    edit->selectAll();
    return true;
}

bool PageView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (clearing_ || (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::MouseButtonDblClick))
        return QScrollArea::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !isPageControl(w)) return QScrollArea::eventFilter(watched, event);
    const ControlClass cls = platform::ClassOf(w);
    if (type == QEvent::FocusIn) {
        // Coming back from a menu or another window is not entering anew.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (cls == ControlClass::Edit && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            enteredField_ = w;
            enteredText_ = static_cast<QLineEdit*>(w)->text();
        }
        guarded([&] { enterField(w); });
    } else if (type == QEvent::FocusOut) {
        // A menu opening or the window losing the focus is not leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            (cls == ControlClass::Edit || cls == ControlClass::CheckBox || cls == ControlClass::Memo)) {
            guarded([&] { fieldLeft(w); });
            // The field left shows its text from the first character again.
            if (cls == ControlClass::Edit) static_cast<QLineEdit*>(w)->setCursorPosition(0);
        }
    } else if (w->property(kOverrideOnDoubleClick).toBool()) {
        guarded([&] { toggleOverride(); });
    }
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace tessel::app
