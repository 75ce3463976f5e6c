// The fields of the page on screen and the return: filling them from the
// answers, making an entry a change of the return when its field is left,
// and overrides of computed lines.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>

#include "answers/Answers.h"
#include "answers/Dates.h"
#include "answers/Misc.h"
#include "app/Document.h"
#include "app/PageRules.h"
#include "app/PageView.h"
#include "app/ScopedRestore.h"
#include "app/StyleBook.h"
#include "print/PrtSend.h"

namespace tessel::app {

using platform::ControlClass;

namespace {

const QString kEditOverrideable = QStringLiteral("EDITOVERRIDEABLE");
const QString kEditOverridden = QStringLiteral("EDITOVERRIDDEN");
const QString kCheckOverrideable = QStringLiteral("CHECKBOXOVERRIDEABLE");
const QString kCheckOverridden = QStringLiteral("CHECKBOXOVERRIDDEN");

bool isEditOverride(const QString& style) {
    return style == kEditOverrideable || style == kEditOverridden;
}
bool isCheckOverride(const QString& style) {
    return style == kCheckOverrideable || style == kCheckOverridden;
}

void setText(QLabel* l, const QString& text) {
    if (l->text() != text) l->setText(text);
}

void setText(QLineEdit* e, const QString& text) {
    if (e->text() == text) return;
    const QSignalBlocker block(e);
    e->setText(text);
    // setText leaves the cursor after the last character, which scrolls a
    // long entry to its end; a field the user is not in shows its start.
    if (!e->hasFocus()) e->setCursorPosition(0);
}

}  // namespace

// ----- Filling and storing ----------------------------------------------------

void PageView::showAnswers() {
    if (!document_.hasStore() || document_.page() < 0) return;
    for (const platform::PageControl& c : page_.controls) showAnswer(c);
}

void PageView::showAnswer(const platform::PageControl& c) {
    const TAnswer& store = document_.store();
    const int page = document_.page();
    const int copy = document_.copy();
    QWidget* w = c.widget;
    switch (c.cls) {
        case ControlClass::Label:
            if (c.tag != 0)
                setText(static_cast<QLabel*>(w), QString::fromStdString(store.Text(page, copy, c.tag)));
            break;
        case ControlClass::Memo: {
            auto* m = static_cast<QPlainTextEdit*>(w);
            const QString text = QString::fromStdString(BarsToLineBreaks(store.Text(page, copy, c.tag)));
            if (m->toPlainText() != text) {
                const QSignalBlocker block(m);
                m->setPlainText(text);
            }
            break;
        }
        case ControlClass::Edit: {
            auto* e = static_cast<QLineEdit*>(w);
            if (const auto text = ShowEditText(store, page, copy, c.tag))
                setText(e, QString::fromStdString(*text));
            // An empty donor line of a continuation page prints page 1's
            // donor; the field shows that as a greyed hint.
            const QString hint = QString::fromStdString(ContinuationDonorText(store, page, FieldLine(c.tag)));
            if (e->placeholderText() != hint) e->setPlaceholderText(hint);
            if (isEditOverride(platform::StyleOf(e))) {
                const bool on = store.OvRide(page, copy, FieldLine(c.tag));
                platform::SetStyle(e, on ? kEditOverridden : kEditOverrideable);
                e->setReadOnly(!on);
            }
            // What the computation writes always reads; an entry may not.
            markEntry(e, e->isReadOnly() ? std::nullopt
                                         : EntryProblem(page, copy, c.tag, std::string(store.Text(page, copy, FieldLine(c.tag)))));
            break;
        }
        case ControlClass::CheckBox: {
            auto* b = static_cast<QCheckBox*>(w);
            const int line = CheckBoxLine(c.tag);
            const bool ticked = store.Text(page, copy, line) == "X";
            if (b->isChecked() != ticked) {
                const QSignalBlocker block(b);
                b->setChecked(ticked);
            }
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

// ----- Entries ------------------------------------------------------------------

void PageView::markEntry(QLineEdit* e, const std::optional<std::string>& problem) {
    const QString text = problem ? QString::fromStdString(*problem) : QString();
    if (e->property(kEntryProblemProperty).toBool() == problem.has_value() && e->toolTip() == text) return;
    e->setProperty(kEntryProblemProperty, problem.has_value());
    // Told in words to the pointer and to a screen reader.
    e->setToolTip(text);
    e->setAccessibleDescription(text);
    // A warning sign beside the text and a dashed frame: seen without colour.
    QAction* sign = e->findChild<QAction*>(QString::fromLatin1(kEntryProblemSign));
    if (problem && !sign) {
        sign = e->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::LeadingPosition);
        sign->setObjectName(QString::fromLatin1(kEntryProblemSign));
    }
    if (sign) {
        sign->setVisible(problem.has_value());
        sign->setToolTip(text);
        sign->setText(text);
    }
    if (problem && e->styleSheet().isEmpty()) e->setStyleSheet(StyleBook());
    e->style()->unpolish(e);
    e->style()->polish(e);
    e->update();
}

int PageView::focusedLine() const {
    const QWidget* f = activeField();
    const platform::PageControl* c = controlOf(f);
    if (!c) return -1;
    switch (c->cls) {
        case ControlClass::Edit:
            return FieldLine(c->tag);
        case ControlClass::CheckBox:
            return CheckBoxLine(c->tag);
        case ControlClass::Memo:
        case ControlClass::Label:
            return c->tag;
        default:
            return -1;
    }
}

QString PageView::entryProblemOf(const QWidget* field) {
    return field && field->property(kEntryProblemProperty).toBool() ? field->toolTip() : QString();
}

const platform::PageControl* PageView::controlOf(const QWidget* w) const {
    if (!w || !document_.hasStore() || document_.page() < 0) return nullptr;
    for (const platform::PageControl& c : page_.controls)
        if (c.widget == w) return &c;
    return nullptr;
}

void PageView::commitField(QWidget* w, bool cleared) {
    const platform::PageControl* c = controlOf(w);
    if (!c) return;
    const int page = document_.page();
    const int copy = document_.copy();
    int line = 0;
    std::string text;
    bool cancelOverride = false;
    switch (c->cls) {
        case ControlClass::Edit: {
            auto* e = static_cast<QLineEdit*>(w);
            // A computed line takes no entry; what it shows is the computation's.
            // A field the user did not type in is no entry either.
            if (e->isReadOnly() || !e->isModified()) return;
            const auto stored = StoreEditText(FieldKind(c->tag), e->text().toStdString());
            if (!stored) {
                // A kind the return does not keep from the screen: what was
                // typed goes, and the field shows the line as it is.
                showAnswer(*c);
                e->setModified(false);
                return;
            }
            line = FieldLine(c->tag);
            text = *stored;
            // An overridden line emptied goes back to the computation.
            cancelOverride = cleared && platform::StyleOf(e) == kEditOverridden;
            break;
        }
        case ControlClass::Memo:
            line = c->tag;
            text = LineBreaksToBars(static_cast<const QPlainTextEdit*>(w)->toPlainText().toStdString());
            break;
        case ControlClass::CheckBox:
            line = CheckBoxLine(c->tag);
            text = static_cast<const QCheckBox*>(w)->isChecked() ? "X" : "";
            break;
        default:
            return;
    }
    const QString place = QString::fromStdString(LineWords(page, copy, line));
    bool changed = false;
    if (cancelOverride) {
        changed = document_.change(QStringLiteral("Cancel Override: ") + place, [=](TAnswer& s) {
            s.SetOvRide(page, copy, line, false);
            s.SetText(page, copy, line, "");
            return true;
        });
    } else {
        changed = document_.change(QStringLiteral("Entry: ") + place, [=](TAnswer& s) {
            if (s.Text(page, copy, line) == text) return false;
            s.SetText(page, copy, line, text);
            return true;
        });
    }
    // Nothing changed (or the computation wrote over the entry): the field
    // shows the line as it is kept.
    if (!changed) {
        showAnswer(*c);
        if (c->cls == ControlClass::Edit)
            if (const auto shown = ShowEditText(document_.store(), page, copy, c->tag); !shown)
                setText(static_cast<QLineEdit*>(w), QString::fromStdString(std::string(document_.store().Text(page, copy, line))));
    }
    if (c->cls == ControlClass::Edit) static_cast<QLineEdit*>(w)->setModified(false);
}

void PageView::afterSettle() {
    if (document_.page() != -1) showAnswers();
    // The commands on offer follow the field's new state (overridden or not).
    if (QWidget* f = activeField()) offerFor(f);
}

void PageView::fieldLeft(QWidget* field) {
    if (committing_) return;
    const ScopedRestore<bool> busy(committing_, true);
    bool cleared = false;
    if (platform::ClassOf(field) == ControlClass::Edit) {
        auto* e = static_cast<QLineEdit*>(field);
        cleared = e->text().trimmed().isEmpty();
        const bool edited = e->isModified();
        if (!e->isReadOnly() && edited) {
            if (const auto text = ReformatOnExit(FieldKind(platform::TagOf(e)), e->text().toStdString()))
                setText(e, QString::fromStdString(*text));
            // A date typed as "1-15-19" or "Jan 15, 2019" is written as 1/15/2019.
            if (IsDateLine(document_.page(), FieldLine(platform::TagOf(e))))
                if (const auto date = ShortDateText(e->text().toStdString())) setText(e, QString::fromStdString(*date));
        }
        e->setModified(edited);
    }
    commitField(field, cleared);
    // The field as kept: marked, and said why, when it is no amount (or no date).
    if (platform::ClassOf(field) == ControlClass::Edit) emit entryNote(entryProblemOf(field));
}

void PageView::leaveField() {
    if (QWidget* f = activeField()) {
        const ControlClass cls = platform::ClassOf(f);
        if (cls == ControlClass::Edit || cls == ControlClass::CheckBox || cls == ControlClass::Memo) fieldLeft(f);
    }
}

// ----- Overrides ------------------------------------------------------------------

void PageView::offerFor(QWidget* field) {
    switch (platform::ClassOf(field)) {
        case ControlClass::Edit: {
            const auto* e = static_cast<QLineEdit*>(field);
            if (isEditOverride(platform::StyleOf(e)))
                emit overrideOffered(e->isReadOnly() ? OverrideOffer::Override : OverrideOffer::Cancel);
            else
                emit overrideOffered(OverrideOffer::Nothing);
            break;
        }
        case ControlClass::CheckBox: {
            const QString style = platform::StyleOf(field);
            emit overrideOffered(style == kCheckOverrideable  ? OverrideOffer::Override
                                 : style == kCheckOverridden ? OverrideOffer::Cancel
                                                             : OverrideOffer::Nothing);
            break;
        }
        default:
            break;
    }
}

void PageView::toggleOverride() {
    // Only a focused field of the page can be overridden; without one the
    // command does nothing (rather than flip line 0 of the page).
    QWidget* active = activeField();
    const ControlClass cls = platform::ClassOf(active);
    if (!active || (cls != ControlClass::Edit && cls != ControlClass::CheckBox)) return;
    const QString style = platform::StyleOf(active);
    if (!isEditOverride(style) && !isCheckOverride(style)) return;
    if (!document_.hasStore()) return;
    const int page = document_.page();
    const int copy = document_.copy();
    const int line = cls == ControlClass::Edit ? FieldLine(platform::TagOf(active)) : CheckBoxLine(platform::TagOf(active));
    const bool on = !document_.store().OvRide(page, copy, line);
    const QString place = QString::fromStdString(LineWords(page, copy, line));
    document_.change((on ? QStringLiteral("Override: ") : QStringLiteral("Cancel Override: ")) + place,
                     [=](TAnswer& s) {
                         s.SetOvRide(page, copy, line, on);
                         return true;
                     });
}

}  // namespace tessel::app
