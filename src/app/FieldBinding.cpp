// The fields of the page on screen and the answer store: filling, storing,
// the recalculation after every field exit, and overrides of computed lines.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScopeGuard>
#include <QSequentialAnimationGroup>
#include <QSignalBlocker>
#include <QToolButton>

#include "answers/Answers.h"
#include "answers/Dates.h"
#include "answers/Misc.h"
#include "app/Main.h"
#include "app/PageRules.h"
#include "app/ScopedRestore.h"
#include "print/PrtSend.h"
#include "returns/Settle.h"

namespace tessel::app {

using platform::ControlClass;

namespace {

// Style names for fields that can be overridden: "…OVERRIDEABLE" is a computed, read-only value,
// and "…OVERRIDDEN" is one the user types; showAnswer and OverrideClick switch between them.
const QString kEditOverrideable = QStringLiteral("EDITOVERRIDEABLE");
const QString kEditOverridden = QStringLiteral("EDITOVERRIDDEN");
const QString kCheckOverrideable = QStringLiteral("CHECKBOXOVERRIDEABLE");
const QString kCheckOverridden = QStringLiteral("CHECKBOXOVERRIDDEN");

// Either style marks an edit that takes part in overrides; any other style leaves the field alone.
bool isEditOverride(const QString& style) {
    return style == kEditOverrideable || style == kEditOverridden;
}
bool isCheckOverride(const QString& style) {
    return style == kCheckOverrideable || style == kCheckOverridden;
}

// Writes only on a real change, so refilling a page does not repaint or emit signals for unchanged
// labels.
void setText(QLabel* l, const QString& text) {
    if (l->text() != text) l->setText(text);
}

void setText(QLineEdit* e, const QString& text) {
    if (e->text() == text) return;
    // The blocker keeps filling from emitting the edit's change signals, so it does not look like
    // typing.
    const QSignalBlocker block(e);
    e->setText(text);
    // setText leaves the cursor after the last character, which scrolls a
    // long entry to its end; a field the user is not in shows its start.
    if (!e->hasFocus()) e->setCursorPosition(0);
}

}  // namespace

// ----- Filling and storing ----------------------------------------------------

std::vector<const platform::PageControl*> TfrmMain::controlsIn(QWidget* container) const {
    // With no return loaded or no page shown there is nothing to fill or store, and both loops run
    // zero times.
    std::vector<const platform::PageControl*> in;
    if (!document_->hasStore() || document_->page() < 0) return in;
    for (const platform::PageControl& c : page_.controls)
        if (container == pnlMainForm_ || container->isAncestorOf(c.widget)) in.push_back(&c);
    return in;
}

void TfrmMain::ShowAnswers(QWidget* container) {
    for (const platform::PageControl* c : controlsIn(container)) showAnswer(*c);
}

void TfrmMain::StoreAnswers(QWidget* container) {
    for (const platform::PageControl* c : controlsIn(container)) storeAnswer(*c);
}

void TfrmMain::showAnswer(const platform::PageControl& c) {
    const TAnswer& store = document_->store();
    const int page = document_->page();
    const int copy = document_->copy();
    QWidget* w = c.widget;
    switch (c.cls) {
        case ControlClass::Label:
            // A label with tag 0 is not bound to a line and keeps its fixed text.
            if (c.tag != 0)
                setText(static_cast<QLabel*>(w), QString::fromStdString(store.Text(page, copy, c.tag)));
            break;
        case ControlClass::Memo: {
            auto* m = static_cast<QPlainTextEdit*>(w);
            // Stored text keeps line breaks as bars; storeAnswer converts back with
            // LineBreaksToBars, so a round trip keeps the memo's lines.
            const QString text = QString::fromStdString(BarsToLineBreaks(store.Text(page, copy, c.tag)));
            if (m->toPlainText() != text) {
                const QSignalBlocker block(m);
                m->setPlainText(text);
            }
            break;
        }
        case ControlClass::Edit: {
            auto* e = static_cast<QLineEdit*>(w);
            // When ShowEditText gives no text, the field keeps what it shows.
            if (const auto text = ShowEditText(store, page, copy, c.tag))
                setText(e, QString::fromStdString(*text));
            // An empty donor line of a continuation page prints page 1's
            // donor; the field shows that as a greyed hint.
            const QString hint = QString::fromStdString(ContinuationDonorText(store, page, FieldLine(c.tag)));
            if (e->placeholderText() != hint) e->setPlaceholderText(hint);
            // Only override-styled edits take their style and read-only state from the stored
            // flag: overridden ones are editable, the others read-only.
            if (isEditOverride(platform::StyleOf(e))) {
                const bool on = store.OvRide(page, copy, FieldLine(c.tag));
                platform::SetStyle(e, on ? kEditOverridden : kEditOverrideable);
                e->setReadOnly(!on);
            }
            break;
        }
        case ControlClass::CheckBox: {
            auto* b = static_cast<QCheckBox*>(w);
            const int line = CheckBoxLine(c.tag);
            // A tick is stored as "X" and no tick as an empty text, matching what storeAnswer
            // writes.
            const bool ticked = store.Text(page, copy, line) == "X";
            if (b->isChecked() != ticked) {
                const QSignalBlocker block(b);
                b->setChecked(ticked);
            }
            // Boxes tagged 1000 or more also caption themselves "EST" while ticked.
            if (c.tag >= 1000) {
                const QString caption = ticked ? QStringLiteral("EST") : QString();
                if (b->text() != caption) b->setText(caption);
            }
            if (isCheckOverride(platform::StyleOf(b)))
                platform::SetStyle(b, store.OvRide(page, copy, line) ? kCheckOverridden : kCheckOverrideable);
            break;
        }
        default:
            break;
    }
}

void TfrmMain::storeAnswer(const platform::PageControl& c) {
    TAnswer& store = document_->store();
    const int page = document_->page();
    const int copy = document_->copy();
    QWidget* w = c.widget;
    switch (c.cls) {
        case ControlClass::Edit: {
            const auto* e = static_cast<QLineEdit*>(w);
            // When StoreEditText gives nothing, the stored line is left unchanged.
            if (const auto text = StoreEditText(FieldKind(c.tag), e->text().toStdString()))
                store.SetText(page, copy, FieldLine(c.tag), *text);
            break;
        }
        case ControlClass::Memo:
            store.SetText(page, copy, c.tag,
                          LineBreaksToBars(static_cast<QPlainTextEdit*>(w)->toPlainText().toStdString()));
            break;
        case ControlClass::CheckBox:
            store.SetText(page, copy, CheckBoxLine(c.tag),
                          static_cast<QCheckBox*>(w)->isChecked() ? "X" : "");
            break;
        default:
            break;
    }
}

// ----- Recalculation ------------------------------------------------------------

void TfrmMain::Recalculate(bool StoreFirst) {
    // Field values are written to the store before settling, so the edit just made takes part in
    // the passes.
    if (StoreFirst && document_->page() != -1) StoreAnswers(pnlMainForm_);
    if (document_->hasStore()) {
        // Passes until nothing changes: a line that reads a result computed
        // later in a pass is up to date before the page (or the paper) shows it.
        platform::BusyCursorScope busy(*services_.cursor);
        SettleReturn(document_->store());
    }
    // Runs even with no store, but then controlsIn returns nothing and no field changes.
    ShowAnswers(pnlMainForm_);
    document_->markSettled();
}

void TfrmMain::RefreshFields() {
    if (document_->page() == -1) return;
    // Showing the answers is not an edit.
    const bool keep = document_->isModified();
    // The guard puts the flag back on every way out of this function, even if filling the fields
    // marked the document modified.
    const auto restore = qScopeGuard([this, keep] { document_->setModified(keep); });
    ShowAnswers(pnlMainForm_);
}

void TfrmMain::CalcOnExit(QWidget* sender) {
    // calcBusy_ makes a call that arrives while one is running return at once; ScopedRestore
    // resets the flag when this call ends.
    if (calcBusy_) return;
    const ScopedRestore<bool> busy(calcBusy_, true);
    if (platform::ClassOf(sender) == ControlClass::Edit) {
        auto* e = static_cast<QLineEdit*>(sender);
        // The field kind's reformat runs first, and date lines are then rewritten on top of that
        // result.
        if (const auto text = ReformatOnExit(FieldKind(platform::TagOf(e)), e->text().toStdString()))
            setText(e, QString::fromStdString(*text));
        // A date typed as "1-15-19" or "Jan 15, 2019" is written as 1/15/2019.
        if (IsDateLine(document_->page(), FieldLine(platform::TagOf(e))))
            if (const auto date = ShortDateText(e->text().toStdString())) setText(e, QString::fromStdString(*date));
    }
    CompleteCalc();
}

void TfrmMain::CompleteCalc() {
    // With no return loaded, neither the recalculation nor the menu update runs.
    if (!document_->hasStore()) return;
    Recalculate(true);
    UpdateMenuItems(nullptr);
}

void TfrmMain::ControlChange() {
    document_->setModified(true);
}

void TfrmMain::RefreshClick(QObject*) {
    CompleteCalc();
    // Recalculation runs even with no page; re-showing needs a page.
    if (document_->page() == -1) return;
    ShowPageTag(PageCopyTag(document_->page(), document_->copy()));
}

void TfrmMain::leaveField() {
    if (QWidget* f = activePageField()) {
        const ControlClass cls = platform::ClassOf(f);
        // Only edits and check boxes start a recalculation when left; memos and other controls do
        // not.
        if (cls == ControlClass::Edit || cls == ControlClass::CheckBox) CalcOnExit(f);
    }
}

// ----- Overrides ------------------------------------------------------------------

void TfrmMain::SetOverride(QWidget* sender) {
    switch (platform::ClassOf(sender)) {
        case ControlClass::Edit: {
            const auto* e = static_cast<QLineEdit*>(sender);
            if (isEditOverride(platform::StyleOf(e)))
                offer(e->isReadOnly() ? Offer::Override : Offer::Cancel);
            else
                offer(Offer::Nothing);
            break;
        }
        case ControlClass::CheckBox: {
            const QString style = platform::StyleOf(sender);
            offer(style == kCheckOverrideable ? Offer::Override
                  : style == kCheckOverridden ? Offer::Cancel
                                              : Offer::Nothing);
            break;
        }
        default:
            break;
    }
}

void TfrmMain::offer(Offer what) {
    // At most one of the two offers is shown; MenuItem6 is visible whenever either is.
    const bool ovr = what == Offer::Override;
    const bool cancel = what == Offer::Cancel;
    setOverrideButton(cbtnOverride_, ovr);
    setOverrideButton(cbtnCancelOverride_, cancel);
    button(QStringLiteral("cbtnSmlOverride"))->setVisible(ovr);
    button(QStringLiteral("cbtnSmlCancelOverride"))->setVisible(cancel);
    action(QStringLiteral("mnuOverride"))->setVisible(ovr);
    action(QStringLiteral("mnuCancelOverride"))->setVisible(cancel);
    action(QStringLiteral("popOverride"))->setVisible(ovr);
    action(QStringLiteral("popCancelOverride"))->setVisible(cancel);
    action(QStringLiteral("MenuItem6"))->setVisible(what != Offer::Nothing);
}

// A toolbar override button that appears slides in from the right edge and
// then pulses; one that stays as it is does not move.
void TfrmMain::setOverrideButton(QToolButton* b, bool visible) {
    auto* slide = b->findChild<QPropertyAnimation*>(QStringLiteral("slide"));
    // Both animations are looked up by name and used only if present, so a button without them
    // just appears.
    auto* pulse = b->findChild<QSequentialAnimationGroup*>(QStringLiteral("pulse"));
    if (!visible) {
        // Visibility is checked relative to the toolbar, so this works even while the window
        // itself is hidden. Opacity goes back to 1 so a stopped pulse does not leave the button
        // faded for its next showing.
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
    // Starts at x equal to the toolbar's width, just past its right edge: a toolbar 600 wide with
    // the slot at (520,4) slides the button from (600,4) to (520,4).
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

void TfrmMain::OverrideClick(QObject* sender) {
    // Only a focused field of the page can be overridden; without one the
    // command does nothing (rather than flip line 0 of the page).
    QWidget* active = activePageField();
    const ControlClass cls = platform::ClassOf(active);
    if (!active || (cls != ControlClass::Edit && cls != ControlClass::CheckBox)) return;
    if (!document_->hasStore()) return;
    int line = 0;
    if (cls == ControlClass::Edit) {
        auto* e = static_cast<QLineEdit*>(active);
        if (platform::StyleOf(e) == kEditOverridden) {
            platform::SetStyle(e, kEditOverrideable);
            e->setReadOnly(true);
        } else {
            platform::SetStyle(e, kEditOverridden);
            e->setReadOnly(false);
        }
        line = FieldLine(platform::TagOf(e));
    } else {
        platform::SetStyle(
            active, platform::StyleOf(active) == kCheckOverridden ? kCheckOverrideable : kCheckOverridden);
        line = CheckBoxLine(platform::TagOf(active));
    }
    // The new flag is the inverse of the stored one, not read from the style switched above.
    const bool flag = !document_->store().OvRide(document_->page(), document_->copy(), line);
    document_->store().SetOvRide(document_->page(), document_->copy(), line, flag);

    // After turning an override on (flag true), only Cancel is offered; after turning it off, only
    // Override.
    setOverrideButton(cbtnOverride_, !flag);
    setOverrideButton(cbtnCancelOverride_, flag);
    button(QStringLiteral("cbtnSmlOverride"))->setVisible(!flag);
    button(QStringLiteral("cbtnSmlCancelOverride"))->setVisible(flag);
    action(QStringLiteral("mnuOverride"))->setVisible(!flag);
    action(QStringLiteral("mnuCancelOverride"))->setVisible(flag);
    action(QStringLiteral("MenuItem6"))->setVisible(true);

    // CompleteCalc stores and settles; RefreshFields restores the old modified flag; only then is
    // the document marked modified, so this order keeps the override counted as an edit.
    CompleteCalc();
    RefreshFields();
    document_->setModified(true);
    UpdateMenuItems(sender);
}

}  // namespace tessel::app
