/*
 * Builds the Attachments page: a list of captions beside an editor for the selected attachment's
 * kind, title, items and text. The pane keeps its own copy of the return's attachments in shown_.
 * Every change copies that vector, alters the copy and hands the whole list to commit, which
 * writes it to the document first and updates shown_ and the list rows only after the write
 * succeeds. reload goes the other way and reads the document again. Two flags break the loops:
 * committing_ makes a reload that arrives during commit's write return at once, and filling_ stops
 * showEditor's own filling of the fields from reaching editorEdited as edits.
 */
#include "app/AttachmentsPane.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Main.h"
#include "files/SafeFile.h"

namespace tessel::app {

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

AttachmentsPane::AttachmentsPane(MainWindow& window) : QWidget(&window), window_(window) {
    // FindAttachmentsPane looks the pane up among the window's children by this object name, so
    // the two must stay the same.
    setObjectName(QStringLiteral("pnlAttachments"));
    setAutoFillBackground(true);

    auto* heading = new QLabel(QStringLiteral("<b>Attachments</b> \u2014 the statements attached to the return. "
                                              "They print after the form pages as numbered statements."),
                               this);
    heading->setWordWrap(true);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstAttachments"));
    list_->setAccessibleName(QStringLiteral("Attachments"));

    add_ = new QPushButton(QStringLiteral("&Add"), this);
    add_->setObjectName(QStringLiteral("btnAttachmentAdd"));
    remove_ = new QPushButton(QStringLiteral("&Remove"), this);
    remove_->setObjectName(QStringLiteral("btnAttachmentRemove"));
    up_ = new QPushButton(QStringLiteral("Move &up"), this);
    up_->setObjectName(QStringLiteral("btnAttachmentUp"));
    down_ = new QPushButton(QStringLiteral("Move &down"), this);
    down_->setObjectName(QStringLiteral("btnAttachmentDown"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add_, remove_, up_, down_}) buttons->addWidget(b);
    buttons->addStretch();

    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("cbxAttachmentKind"));
    // Each entry carries its AttachmentKind as int data. showEditor finds a kind with findData and
    // editorEdited reads it back with currentData, so neither depends on the order of the entries.
    for (const AttachmentKind k : AttachmentKinds())
        kind_->addItem(QString::fromUtf8(AttachmentKindName(k)), static_cast<int>(k));
    title_ = new QLineEdit(this);
    title_->setMaxLength(kEntryMaxCharacters);
    title_->setObjectName(QStringLiteral("edtAttachmentTitle"));
    items_ = new QLineEdit(this);
    items_->setMaxLength(kEntryMaxCharacters);
    items_->setObjectName(QStringLiteral("edtAttachmentItems"));
    items_->setPlaceholderText(QStringLiteral("1:3, 3S:1"));
    items_->setToolTip(
        QStringLiteral("The gifts of Schedule A it concerns: the Part, S for the spouse's list, a colon and the "
                       "item number (column A), separated by commas. \"1:3, 3S:1\" is Part 1, item 3 and Part 3, "
                       "gifts made by spouse, item 1."));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("memAttachmentText"));
    // Tab moves on to the next widget instead of typing a tab, so the tab order set below also
    // works from the text.
    text_->setTabChangesFocus(true);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("lblAttachmentProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00020"));
    // It stays hidden until items cannot be read or commit refuses a list that does not fit.
    problem_->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Kind:"), kind_);
    form->addRow(QStringLiteral("&Title:"), title_);
    form->addRow(QStringLiteral("&Items:"), items_);
    form->addRow(QStringLiteral("Te&xt:"), text_);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(list_);
    leftLayout->addLayout(buttons);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(form);
    rightLayout->addWidget(problem_);
    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    // The editor side (index 1) takes twice the list side's share of any extra width.
    split->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(split, 1);

    // Tab goes from the list through the four buttons and then down the editor fields.
    setTabOrder(list_, add_);
    setTabOrder(add_, remove_);
    setTabOrder(remove_, up_);
    setTabOrder(up_, down_);
    setTabOrder(down_, kind_);
    setTabOrder(kind_, title_);
    setTabOrder(title_, items_);
    setTabOrder(items_, text_);

    // Choosing another row only refills the editor and the buttons; nothing is written to the
    // return.
    connect(list_, &QListWidget::currentRowChanged, this, [this] {
        showEditor();
        updateButtons();
    });
    connect(add_, &QPushButton::clicked, this, &AttachmentsPane::addAttachment);
    connect(remove_, &QPushButton::clicked, this, &AttachmentsPane::removeAttachment);
    connect(up_, &QPushButton::clicked, this, [this] { moveAttachment(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { moveAttachment(1); });
    // All four fields lead to editorEdited, which uses sender() to tell which one changed. The
    // combo box and the plain text edit also signal when showEditor fills them by code, which is
    // why filling_ exists; the line edits' textEdited fires only for typing.
    connect(kind_, &QComboBox::currentIndexChanged, this, &AttachmentsPane::editorEdited);
    connect(title_, &QLineEdit::textEdited, this, &AttachmentsPane::editorEdited);
    connect(items_, &QLineEdit::textEdited, this, &AttachmentsPane::editorEdited);
    connect(text_, &QPlainTextEdit::textChanged, this, &AttachmentsPane::editorEdited);
    // At start shown_ is empty, so the editor is disabled and cleared, and Add stays disabled
    // until the document has a store.
    showEditor();
    updateButtons();
}

// Builds the kind name, then " — " and the title, then the items text in parentheses; an empty
// title or an empty item list leaves its part out.
QString AttachmentsPane::caption(const Attachment& a) const {
    QString c = QString::fromUtf8(AttachmentKindName(a.kind));
    if (!a.title.empty()) c += QStringLiteral(" \u2014 ") + qs(a.title);
    if (!a.items.empty()) c += QStringLiteral(" (") + qs(AttachmentItemsText(a.items)) + QLatin1Char(')');
    return c;
}

void AttachmentsPane::reload() {
    if (committing_ || !window_.document().hasStore()) return;
    // The selection survives the reload by its row number. No selection (-1) becomes row 0, and a
    // row past the new end is clamped to the last one: row 5 with 3 attachments gives row 2.
    const int keep = std::max(0, selected());
    shown_ = window_.document().attachments();
    {
        // Blocking the list's signals stops clear() and setCurrentRow from each running showEditor
        // in the middle of the rebuild; the editor and the buttons are refreshed once, after the
        // block.
        const QSignalBlocker block(list_);
        list_->clear();
        for (const Attachment& a : shown_) list_->addItem(caption(a));
        list_->setCurrentRow(shown_.empty() ? -1 : std::min(keep, static_cast<int>(shown_.size()) - 1));
    }
    problem_->hide();
    showEditor();
    updateButtons();
}

int AttachmentsPane::selected() const {
    return list_->currentRow();
}

void AttachmentsPane::select(int index) {
    list_->setCurrentRow(index);
}

void AttachmentsPane::showEditor() {
    // The combo box's setCurrentIndex and the text's setPlainText emit change signals; with
    // filling_ set, editorEdited ignores them. A kind missing from the combo box gives index -1,
    // which leaves the combo box blank.
    filling_ = true;
    const int i = selected();
    const bool any = i >= 0 && static_cast<size_t>(i) < shown_.size();
    for (QWidget* w : std::initializer_list<QWidget*>{kind_, title_, items_, text_}) w->setEnabled(any);
    if (any) {
        const Attachment& a = shown_[static_cast<size_t>(i)];
        kind_->setCurrentIndex(kind_->findData(static_cast<int>(a.kind)));
        title_->setText(qs(a.title));
        items_->setText(qs(AttachmentItemsText(a.items)));
        text_->setPlainText(qs(a.text));
    } else {
        kind_->setCurrentIndex(-1);
        title_->clear();
        items_->clear();
        text_->clear();
    }
    filling_ = false;
}

void AttachmentsPane::updateButtons() {
    const int i = selected();
    const int n = static_cast<int>(shown_.size());
    // Example with 3 attachments: row 0 enables Remove and Down but not Up, row 2 enables Up but
    // not Down, and no selection enables only Add. Add needs only a store.
    add_->setEnabled(window_.document().hasStore());
    remove_->setEnabled(i >= 0 && i < n);
    up_->setEnabled(i > 0 && i < n);
    down_->setEnabled(i >= 0 && i < n - 1);
}

bool AttachmentsPane::commit(const std::vector<Attachment>& all, int index, const QString& mergeKey) {
    if (!window_.document().hasStore()) return false;
    try {
        // While committing_ is set, a reload triggered by this write returns early, so the editor
        // the user is typing in is not refilled under the cursor.
        committing_ = true;
        window_.document().setAttachments(all, mergeKey);
        committing_ = false;
    } catch (const AttachmentRoomError& e) {
        // On AttachmentRoomError shown_ and the list are left as they were, so the pane still
        // shows what the return holds, and the reason appears under the editor.
        committing_ = false;
        problem_->setText(qs(e.what()));
        problem_->show();
        return false;
    }
    shown_ = all;
    problem_->hide();
    {
        // The rows are updated in place rather than cleared, and signals stay blocked, so
        // setCurrentRow does not run showEditor. Callers that need the editor refilled (Add,
        // Remove) call showEditor themselves.
        const QSignalBlocker block(list_);
        while (list_->count() > static_cast<int>(shown_.size())) delete list_->takeItem(list_->count() - 1);
        for (size_t k = 0; k < shown_.size(); ++k) {
            if (static_cast<int>(k) >= list_->count()) list_->addItem(QString());
            list_->item(static_cast<int>(k))->setText(caption(shown_[k]));
        }
        list_->setCurrentRow(index);
    }
    updateButtons();
    return true;
}

void AttachmentsPane::addAttachment() {
    std::vector<Attachment> all = shown_;
    // A new attachment is a Valuation with no title, items or text. It goes to the end, becomes
    // the selected row, and the focus moves to its title.
    all.push_back({AttachmentKind::Valuation, "", {}, ""});
    const int index = static_cast<int>(all.size()) - 1;
    if (!commit(all, index)) return;
    showEditor();
    title_->setFocus(Qt::OtherFocusReason);
}

void AttachmentsPane::removeAttachment() {
    const int i = selected();
    if (i < 0 || static_cast<size_t>(i) >= shown_.size()) return;
    std::vector<Attachment> all = shown_;
    all.erase(all.begin() + i);
    // The row after the removed one takes its place: removing row 2 of 3 selects min(2, 1) = 1,
    // and removing the only attachment selects nothing (-1).
    if (!commit(all, all.empty() ? -1 : std::min(i, static_cast<int>(all.size()) - 1))) return;
    showEditor();
}

void AttachmentsPane::moveAttachment(int by) {
    const int i = selected();
    const int to = i + by;
    // by is -1 (up) or 1 (down). Moving row 0 up gives to = -1, and moving the last row down gives
    // to = size, so both return without a change.
    if (i < 0 || to < 0 || static_cast<size_t>(i) >= shown_.size() || static_cast<size_t>(to) >= shown_.size())
        return;
    std::vector<Attachment> all = shown_;
    std::swap(all[static_cast<size_t>(i)], all[static_cast<size_t>(to)]);
    // The editor is not refilled: the attachment it shows is the same one, now selected at its new
    // row.
    commit(all, to);
}

void AttachmentsPane::editorEdited() {
    // Field signals raised while showEditor fills the editor are not edits.
    if (filling_) return;
    const int i = selected();
    if (i < 0 || static_cast<size_t>(i) >= shown_.size()) return;
    Attachment a = shown_[static_cast<size_t>(i)];
    // A kind word the program does not know stays until another kind is chosen.
    if (sender() == kind_ && kind_->currentIndex() >= 0) {
        a.kind = static_cast<AttachmentKind>(kind_->currentData().toInt());
        a.kindWord.clear();
    }
    // Only the field typed in changes: the others stay as the file holds
    // them (a text's CRs, items as another program wrote them), whatever the
    // editor's fields make of them.
    if (sender() == title_) a.title = title_->text().toStdString();
    if (sender() == text_) a.text = text_->toPlainText().toStdString();
    if (sender() == items_) a.items = ReadAttachmentItems(items_->text().toStdString());
    // Items with part 0 are the ones ReadAttachmentItems could not read. The message is shown, but
    // the attachment is still committed with those items.
    const bool itemsUnread =
        std::any_of(a.items.begin(), a.items.end(), [](const AttachmentItem& t) { return t.part == 0; });
    if (itemsUnread) {
        // Kept as typed, nothing lost; the review names them too.
        problem_->setText(QStringLiteral("The items are not understood. Write each as the Part, S for the "
                                         "spouse's list, a colon and the item number, separated by commas: "
                                         "1:3, 3S:1."));
        problem_->show();
    } else {
        problem_->hide();
    }
    // No change, for example the same kind chosen again: no undo step is made.
    if (a == shown_[static_cast<size_t>(i)]) return;
    std::vector<Attachment> all = shown_;
    all[static_cast<size_t>(i)] = a;
    // The keys typed into one field are one step; the kind, chosen at once, is one of its own.
    const QObject* field = sender();
    // For the title of attachment 2 the key is "attachment 2 edtAttachmentTitle". Each keystroke
    // in that field shares the key, so they merge into one undo step; a kind choice has an empty
    // key and stays a step of its own.
    const QString mergeKey = field && field != kind_ ? QStringLiteral("attachment %1 %2").arg(i).arg(field->objectName())
                                                     : QString();
    // commit hides the message when the write succeeds, so the unread-items message is shown
    // again.
    if (commit(all, i, mergeKey) && itemsUnread) problem_->show();
}

AttachmentsPane* InstallAttachmentsPane(MainWindow& window) {
    auto* pane = new AttachmentsPane(window);
    // The window's page view shows this pane in place of a form when kAttachmentPage is the page
    // on screen.
    window.pageView().setOwnPageWidget(kAttachmentPage, pane);
    ReturnDocument& document = window.document();
    // Another return, a fix of the review or a recovery: the list follows.
    // While another page is on screen it waits for the page to be shown
    // again: every edit is a change, and the attachments may be megabytes.
    QObject::connect(&document, &ReturnDocument::changed, pane, [pane] {
        if (pane->isVisible()) pane->reload();
    });
    // Showing the page again reloads it, which picks up any change made while the pane was hidden.
    QObject::connect(&document, &ReturnDocument::pageChanged, pane, [pane](int page, int) {
        if (page == kAttachmentPage) pane->reload();
    });
    return pane;
}

AttachmentsPane* FindAttachmentsPane(const MainWindow& window) {
    // findChild returns nullptr when the window has no such child.
    return window.findChild<AttachmentsPane*>(QStringLiteral("pnlAttachments"));
}

}  // namespace tessel::app
