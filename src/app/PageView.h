// The page on screen: the scroll box with the page panel, the page copy built
// on it from its layout file, and the binding of its fields to the return.
//
// The view shows the document and edits it only through it: a field left, a
// box ticked or an override becomes a change of the document (one undo step,
// one settle), and every settle is shown again from the document's signals.
// What the window around it needs to know comes out as signals: the field
// entered, the override commands on offer, the page shown, a context menu.
#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "files/PageFacts.h"
#include "platform/LayoutBuilder.h"
#include "platform/Services.h"

class QGraphicsOpacityEffect;
class QKeyEvent;
class QLineEdit;
class QSequentialAnimationGroup;

namespace tessel::app {

class ReturnDocument;

// How the pages are built: where their layout files are, and at which
// magnification and font shrink (the user's settings).
struct PageLook {
    QString layouts;             // the page layouts' folder
    double magnification = 1.0;  // layout units to pixels
    double fontShrink = 0;       // pixels taken off the captions' font size, at magnification 1
};

// A field whose entry is no amount (or no date on a date line) carries this
// property, true, and an action of this name: the warning sign it shows.
inline constexpr char kEntryProblemProperty[] = "entryProblem";
inline constexpr char kEntryProblemSign[] = "entryProblemSign";

// The override commands that fit the field with the focus.
enum class OverrideOffer { Nothing, Override, Cancel };

// Runs an event handler; a failure it does not handle itself is shown the way
// the desktop shows a failed command, and the program goes on.
void RunGuarded(QWidget* parent, platform::MessageBoxes& messages, const std::function<void()>& handler);

class PageView : public QScrollArea {
    Q_OBJECT

public:
    PageView(ReturnDocument& document, platform::Services services, QWidget* parent = nullptr);
    ~PageView() override;

    // ----- Pages ------------------------------------------------------------------
    // Shows page Tag / 100, copy Tag % 100 as it stands in the return (the
    // document's page becomes that copy). Throws LayoutError when the layout
    // cannot be read, after putting the view in order; `pageShown` is sent
    // either way.
    void showPage(int tag, const PageLook& look);
    // The heights and first fields of the pages in `layouts` (pages.tab, a
    // small table read in microseconds). Throws LayoutError when the table
    // is missing or damaged.
    static PageFacts pageFacts(const QString& layouts);
    // A page without a layout of fields (the attachments) is shown as `view`:
    // it fills what the scroll box shows, and is taken back, not destroyed,
    // when another page is shown.
    void setOwnPageWidget(int page, QWidget* view);
    // Such a view made when its page is first shown: `make` builds it and
    // hands it to setOwnPageWidget (the window starts sooner without the
    // views of pages it does not show).
    void setOwnPageMaker(int page, std::function<void()> make);
    // `widget` is (inside) such a view: it keeps its own keys.
    bool inOwnPageWidget(const QWidget* widget) const;

    // The controls of the page copy on screen, in tab order, and the panel
    // that holds them.
    const platform::BuiltPage& page() const { return page_; }
    QWidget* panel() const { return panel_; }

    // ----- Fields ------------------------------------------------------------------
    // Leaves the field being edited: its entry (reformatted) becomes a change
    // of the return, as when the field loses the focus.
    void leaveField();
    bool isPageControl(const QObject* object) const;
    // Override, or Cancel Override, of the line with the focus.
    void toggleOverride();
    // The line of the field with the focus on the page on screen; -1 when no
    // field of the page has it.
    int focusedLine() const;
    // What is wrong with the entry of a marked field, in words; empty when
    // it is not marked.
    static QString entryProblemOf(const QWidget* field);

    // ----- Keys ---------------------------------------------------------------------
    // Escape in a field puts back the text it had when it was entered; true
    // when there was something to put back.
    bool restoreEnteredText(QWidget* field);
    // Closes the open help bubbles, unless `clicked` is in one of them or is
    // its "?" button. True when one was open.
    bool closeCalloutsOutside(const QWidget* clicked);
    // Ctrl+Home, Ctrl+End, Page Up and Page Down move through the page; true
    // when the key was one of them.
    bool scrollKey(const QKeyEvent* key);

signals:
    // A field of the page took the focus (the override offer is sent first).
    void fieldEntered(QWidget* field);
    void overrideOffered(tessel::app::OverrideOffer offer);
    // A field was left, or a marked field entered: what is wrong with its
    // entry ("…: '12/10/2019' is not an amount; it counts as 0"), or empty
    // when a field was left with nothing wrong.
    void entryNote(const QString& text);
    // A page was shown, or could not be (it is still the document's page).
    void pageShown();
    // The right mouse button over the page or one of its fields.
    void contextMenuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // ----- Building (PageView.cpp) --------------------------------------------------
    void clear();
    void decorateControls();
    void focusByTag(int tag);
    void makeOwnPage(int page);
    void showOwnPage(int page);
    void fitOwnPage();
    void startFadeIn();
    void scrollTo(int x, int y);
    void toggleCallouts(QWidget* helpButton);
    // A field entered: the offer follows it, and it is scrolled into sight.
    void enterField(QWidget* field);

    // ----- Fields (PageFields.cpp) --------------------------------------------------
    // The field of the page with the focus, or null.
    QWidget* activeField() const;
    // Fills the fields of the page from the return.
    void showAnswers();
    void showAnswer(const platform::PageControl& control);
    const platform::PageControl* controlOf(const QWidget* widget) const;
    // The exit of a field: reformats it and makes its entry a change of the
    // return (which settles it).
    void fieldLeft(QWidget* field);
    // The entry of a field of the page as a change of the return.
    // `cleared`: an edit field left empty (an overridden one goes back to
    // the computation).
    void commitField(QWidget* field, bool cleared);
    // After every settle: the page shows the return, the offer follows it.
    void afterSettle();
    void offerFor(QWidget* field);
    // Marks the field (sign, frame, tooltip, description) with `problem`, or
    // takes the mark away.
    void markEntry(QLineEdit* field, const std::optional<std::string>& problem);

    void guarded(const std::function<void()>& handler);

    ReturnDocument& document_;
    platform::Services services_;
    PageLook look_;
    QWidget* panel_ = nullptr;
    platform::BuiltPage page_;
    QPointer<QGraphicsOpacityEffect> fadeEffect_;
    QSequentialAnimationGroup* fadeIn_ = nullptr;
    QPointer<QWidget> enteredField_;  // the field being edited and its text on entry
    QString enteredText_;
    bool clearing_ = false;    // focus events of controls being destroyed are not exits
    bool committing_ = false;  // a field left while its change settles is not another
    std::map<int, QPointer<QWidget>> ownPageWidgets_;
    std::map<int, std::function<void()>> ownPageMakers_;  // until their pages are first shown
};

}  // namespace tessel::app
