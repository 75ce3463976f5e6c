#include "app/DoneeWorksheetPane.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QGridLayout>
#include <algorithm>
#include <set>

#include "answers/Misc.h"
#include "answers/PageCatalogue.h"
#include "app/Main.h"

namespace tessel::app {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QString amount(double v) {
    return qs(FormatNumber(v, 0, 0, true));
}

// A person as a row names it: the name without the address after it.
std::string shortName(const DoneePerson& p) {
    // std::string::find gives npos when there is no comma, and substr(0, npos) keeps the whole
    // name: "Ann Lee, 88 Oak St." becomes "Ann Lee", and "Ann Lee" stays as it is.
    return p.name.substr(0, p.name.find(','));
}

// The text a fact was read from, without what else its seal covers (the
// value and date of a gift, the spouse's name on page 1).
QString sourceText(const DoneeFact& f) {
    // The text ends at the first unit separator character; a source without one is shown whole.
    return qs(f.source.substr(0, f.source.find('\x1f')));
}

// "Schedule A, Part 1, item 4" is shown as "Part 1, item 4" beside a person.
std::string shortPlace(const std::string& where) {
    constexpr std::string_view kSchedule = "Schedule A, ";
    // rfind with a start position of 0 can only match at the very start, so this is a prefix test:
    // "Schedule A, Part 1, item 4" becomes "Part 1, item 4", and any other place is returned
    // unchanged.
    return where.rfind(kSchedule, 0) == 0 ? where.substr(kSchedule.size()) : where;
}

QString dateText(int date) {
    if (date <= 0) return QStringLiteral("(no date)");
    // The date is an integer of the form YYYYMMDD: 20190315 gives month 20190315 / 100 % 100 = 3,
    // day 15 and year 2019, shown as "3/15/2019" without zero padding. Zero or a negative value
    // shows "(no date)".
    return QStringLiteral("%1/%2/%3").arg(date / 100 % 100).arg(date % 100).arg(date / 10000);
}

// The values a fact may take when it is a choice; empty for a fact typed
// as text (a relationship, an address, the holders, a 529 election).
QStringList choicesOf(DoneeFactKind kind) {
    // The switch has no default, so a kind not listed falls through to the empty list after it and
    // is edited as text.
    switch (kind) {
        case DoneeFactKind::Citizenship:
            return {QStringLiteral("citizen"), QStringLiteral("resident not a citizen"),
                    QStringLiteral("nonresident not a citizen"), QStringLiteral("not a citizen")};
        case DoneeFactKind::SamePerson:
        case DoneeFactKind::Spouse:
        case DoneeFactKind::SkipPerson:
        case DoneeFactKind::PresentInterest:
        case DoneeFactKind::Section2642c2:
        case DoneeFactKind::MaritalQualifies:
            return {QStringLiteral("yes"), QStringLiteral("no")};
        case DoneeFactKind::Relationship:
        case DoneeFactKind::Address:
        case DoneeFactKind::Holders:
        case DoneeFactKind::Plan529:
            break;
    }
    return {};
}

// What a text fact looks like, for the editor's placeholder.
QString exampleOf(DoneeFactKind kind) {
    // Kinds that are choices return no example, and the text editor is hidden for them anyway.
    switch (kind) {
        case DoneeFactKind::Holders:
            return QStringLiteral("Ann Lee = 15,000; Bo Lee = 15,000  (or: none)");
        case DoneeFactKind::Plan529:
            return QStringLiteral("contribution = 75,000; elected = 75,000");
        case DoneeFactKind::Relationship:
            return QStringLiteral("daughter");
        case DoneeFactKind::Address:
            return QStringLiteral("88 Oak St., Evanston, IL 60201");
        default:
            return {};
    }
}

// The value the editor starts from: what counts when confirmed, else the
// proposal; nothing for an unknown fact, so that nothing is confirmed
// without a choice.
std::string startingValue(const DoneeFact& f) {
    // An unknown fact gives the empty string, which matches none of the choices, so fillEditor
    // selects nothing and enteredValue refuses to confirm until a value is picked.
    switch (f.state) {
        case FactState::Confirmed:
            return f.value;
        case FactState::Proposed:
            return f.proposal;
        case FactState::Unknown:
            break;
    }
    return {};
}

QTableWidget* makeTable(QWidget* parent, const char* name, const QString& accessible, const QStringList& headers) {
    // Every table made here is read-only, selects whole rows and one row at a time; the pane fills
    // it through setRow and reads the selection through currentRow.
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setAccessibleName(accessible);
    t->setHorizontalHeaderLabels(headers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control, as in a dialog.
    t->setTabKeyNavigation(false);
    t->verticalHeader()->hide();
    // One line a row, as in a list.
    t->verticalHeader()->setMinimumSectionSize(t->fontMetrics().height() + 4);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
    t->setWordWrap(false);
    t->setAlternatingRowColors(true);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setHighlightSections(false);
    return t;
}

// Each cell's tooltip is its own full text unless `tip` is given, so text cut off by fitColumns
// can still be read whole. The table takes ownership of each item and replaces any item already in
// that cell.
void setRow(QTableWidget* t, int row, const QStringList& cells, const QString& tip = {}) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setToolTip(tip.isEmpty() ? cells[c] : tip);
        t->setItem(row, c, item);
    }
}

// Fits each column but the last (which takes what is left) to its texts, at
// most as wide as `widest` says in characters (the texts can be long: their
// tooltips hold them whole).
void fitColumns(QTableWidget* t, std::initializer_list<int> widest) {
    // Only as many columns as `widest` has entries are fitted, counted from column 0. The cap is
    // in average character widths: at 7 pixels a character, a limit of 22 caps the column at 154
    // pixels even when its longest text is wider.
    int c = 0;
    const int ch = t->fontMetrics().averageCharWidth();
    for (const int most : widest) {
        t->resizeColumnToContents(c);
        if (t->columnWidth(c) > most * ch) t->setColumnWidth(c, most * ch);
        ++c;
    }
}

QPushButton* makeButton(QWidget* parent, const QString& text, const char* name, const QString& accessible) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(accessible);
    return b;
}

}  // namespace

// The subject text itself is shown unless a person or a gift has this subject; the gift loop runs
// second, so a gift's place wins over a person's name, and a later match wins over an earlier one.
// A person's subject gives, for example, "Confirm: Ann Lee, " followed by the fact's name.
QString DoneeConfirmStep(const DoneeWorksheet& w, const DoneeConfirmation& c) {
    std::string who = c.subject;
    for (const DoneePerson& p : w.persons)
        if (PersonSubject(p) == c.subject) who = shortName(p);
    for (const DoneeGift& g : w.gifts)
        if (GiftSubject(g) == c.subject) who = g.where;
    return QStringLiteral("Confirm: %1, %2").arg(qs(who), QString::fromUtf8(DoneeFactName(c.kind)));
}

QString DoneeStartStep() {
    return QStringLiteral("Start Donee Worksheet");
}

// Builds both faces of the stack, index 0 the introduction and index 1 the worksheet in the order
// they are added, then fills the pane once; fill() only marks the pane stale while it is not yet
// shown.
DoneeWorksheetPane::DoneeWorksheetPane(MainWindow& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("pnlDoneeWorksheet"));
    setAutoFillBackground(true);

    auto* heading = new QLabel(QStringLiteral("<b>Donee Worksheet</b> \u2014 the annual exclusions person by person, "
                                              "from the facts you confirm."),
                               this);
    heading->setWordWrap(true);

    stack_ = new QStackedWidget(this);

    // ----- Not started ------------------------------------------------------------
    auto* intro = new QWidget(stack_);
    auto* explain = new QLabel(
        QStringLiteral("<p>This return computes Schedule A, Part 4, line 2 and page 1, line 10 as the form's lines "
                       "say, without the worksheet.</p>"
                       "<p>The Donee Worksheet lists every person who received a 2019 gift, or holds a power to "
                       "withdraw one, with the facts that decide the annual exclusions: whether a person is your "
                       "client's spouse and a citizen, who may withdraw from a gift in trust and how much, a 529 "
                       "five-year election. The program proposes each fact from the donee texts; a fact counts once "
                       "you confirm it. Once started, line 2, line 10 and Schedule D, Part 1, column C are "
                       "computed from the worksheet.</p>"
                       "<p>Opening a return never starts it: its figures change only when you start it here "
                       "(Edit &gt; Undo takes it back).</p>"),
        intro);
    explain->setObjectName(QStringLiteral("lblDoneeIntro"));
    explain->setWordWrap(true);
    explain->setTextFormat(Qt::RichText);
    start_ = makeButton(intro, QStringLiteral("&Start the Donee Worksheet"), "btnDoneeStart",
                        QStringLiteral("Start the Donee Worksheet"));
    auto* introLayout = new QVBoxLayout(intro);
    introLayout->addWidget(explain);
    introLayout->addWidget(start_, 0, Qt::AlignLeft);
    introLayout->addStretch();
    stack_->addWidget(intro);

    // ----- Started ----------------------------------------------------------------
    auto* sheet = new QWidget(stack_);
    // The figures line is rich text that the user can select and copy; fill() gives it the same
    // text with the markup removed as its accessible description.
    figures_ = new QLabel(sheet);
    figures_->setObjectName(QStringLiteral("lblDoneeFigures"));
    figures_->setWordWrap(true);
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    figures_->setAccessibleName(QStringLiteral("Worksheet figures"));

    persons_ = makeTable(sheet, "tblDoneePersons", QStringLiteral("Persons"),
                         {QStringLiteral("Person"), QStringLiteral("Line 10"), QStringLiteral("Exclusion"),
                          QStringLiteral("To confirm")});
    // Column 3 counts only facts in the Proposed state, for the person and for every gift it has,
    // as fill() tallies them.
    persons_->horizontalHeaderItem(3)->setToolTip(QStringLiteral("Facts of the person and of its gifts still to confirm"));
    auto* personsLabel = new QLabel(QStringLiteral("Pe&rsons:"), sheet);
    personsLabel->setBuddy(persons_);

    joinWith_ = new QComboBox(sheet);
    joinWith_->setObjectName(QStringLiteral("cbxDoneeJoinWith"));
    joinWith_->setAccessibleName(QStringLiteral("Join with"));
    joinWith_->setToolTip(QStringLiteral("Another row that is the same person as the selected one"));
    auto* joinLabel = new QLabel(QStringLiteral("Join &with:"), sheet);
    joinLabel->setBuddy(joinWith_);
    join_ = makeButton(sheet, QStringLiteral("&Join"), "btnDoneeJoin", QStringLiteral("Join the rows"));
    splitText_ = new QComboBox(sheet);
    splitText_->setObjectName(QStringLiteral("cbxDoneeSplitText"));
    splitText_->setAccessibleName(QStringLiteral("Split off"));
    splitText_->setToolTip(QStringLiteral("A donee text of the selected row that names another person"));
    auto* splitLabel = new QLabel(QStringLiteral("Sp&lit off:"), sheet);
    splitLabel->setBuddy(splitText_);
    split_ = makeButton(sheet, QStringLiteral("S&plit"), "btnDoneeSplit", QStringLiteral("Split the text off"));
    auto* rowTools = new QGridLayout;
    rowTools->addWidget(joinLabel, 0, 0);
    rowTools->addWidget(joinWith_, 0, 1);
    rowTools->addWidget(join_, 0, 2);
    rowTools->addWidget(splitLabel, 1, 0);
    rowTools->addWidget(splitText_, 1, 1);
    rowTools->addWidget(split_, 1, 2);
    rowTools->setColumnStretch(1, 1);

    facts_ = makeTable(sheet, "tblDoneeFacts", QStringLiteral("Facts"),
                       {QStringLiteral("Fact"), QStringLiteral("Value"), QStringLiteral("State"),
                        QStringLiteral("Source text"), QStringLiteral("Note")});
    auto* factsLabel = new QLabel(QStringLiteral("Fac&ts of the selected person and of its gifts:"), sheet);
    factsLabel->setBuddy(facts_);

    // Both value editors stay in the layout, but fillEditor shows only one of them, the choice box
    // for facts with fixed answers and the line edit for facts typed as text, and moves the
    // label's buddy to the one shown.
    valueChoice_ = new QComboBox(sheet);
    valueChoice_->setObjectName(QStringLiteral("cbxDoneeFactValue"));
    valueChoice_->setAccessibleName(QStringLiteral("Value"));
    valueText_ = new QLineEdit(sheet);
    valueText_->setObjectName(QStringLiteral("edtDoneeFactValue"));
    valueText_->setAccessibleName(QStringLiteral("Value"));
    valueLabel_ = new QLabel(QStringLiteral("&Value:"), sheet);
    valueLabel_->setBuddy(valueChoice_);
    confirm_ = makeButton(sheet, QStringLiteral("&Confirm"), "btnDoneeConfirm",
                          QStringLiteral("Confirm the selected fact"));
    confirm_->setToolTip(QStringLiteral("Confirm the selected fact with the value shown (Enter)"));
    confirmAll_ = makeButton(sheet, QStringLiteral("Confirm &All Proposals"), "btnDoneeConfirmAll",
                             QStringLiteral("Confirm all proposals of the selected person"));
    auto* editor = new QHBoxLayout;
    editor->addWidget(valueLabel_);
    editor->addWidget(valueChoice_, 1);
    editor->addWidget(valueText_, 1);
    editor->addWidget(confirm_);
    editor->addWidget(confirmAll_);

    // The problem line is hidden until showProblem gets a non-empty text; each apply() either sets
    // it or clears it.
    problem_ = new QLabel(sheet);
    problem_->setObjectName(QStringLiteral("lblDoneeProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00020"));
    problem_->hide();

    gifts_ = makeTable(sheet, "tblDoneeGifts", QStringLiteral("Gifts and powers in date order"),
                       {QStringLiteral("Date"), QStringLiteral("Gift"), QStringLiteral("Offered"),
                        QStringLiteral("Excluded"), QStringLiteral("Why")});
    auto* giftsLabel = new QLabel(QStringLiteral("&Gifts and powers, in date order, with the exclusion each took:"), sheet);
    giftsLabel->setBuddy(gifts_);

    auto* left = new QWidget(sheet);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(personsLabel);
    leftLayout->addWidget(persons_, 1);
    leftLayout->addLayout(rowTools);
    auto* right = new QWidget(sheet);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(factsLabel);
    rightLayout->addWidget(facts_, 3);
    rightLayout->addLayout(editor);
    rightLayout->addWidget(problem_);
    rightLayout->addWidget(giftsLabel);
    rightLayout->addWidget(gifts_, 2);
    // Neither side of the splitter can be collapsed to nothing, and both grow equally when the
    // pane widens.
    auto* split = new QSplitter(sheet);
    split->setObjectName(QStringLiteral("splitDonees"));
    split->setChildrenCollapsible(false);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->addWidget(figures_);
    sheetLayout->addWidget(split, 1);
    stack_->addWidget(sheet);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(stack_, 1);

    // The columns are fitted to their texts once a table is filled (a column
    // that fits itself on every cell set costs far more).

    // Persons, their facts, the value and Confirm come first; the row tools
    // and the gifts after them.
    setTabOrder(persons_, facts_);
    setTabOrder(facts_, valueChoice_);
    setTabOrder(valueChoice_, valueText_);
    setTabOrder(valueText_, confirm_);
    setTabOrder(confirm_, confirmAll_);
    setTabOrder(confirmAll_, joinWith_);
    setTabOrder(joinWith_, join_);
    setTabOrder(join_, splitText_);
    setTabOrder(splitText_, split_);
    setTabOrder(split_, gifts_);

    // Enter confirms the selected fact, in its list and in the value.
    for (QWidget* w : std::initializer_list<QWidget*>{facts_, valueChoice_, valueText_}) w->installEventFilter(this);

    connect(start_, &QPushButton::clicked, this, &DoneeWorksheetPane::startWorksheet);
    connect(confirm_, &QPushButton::clicked, this, &DoneeWorksheetPane::confirmSelected);
    connect(confirmAll_, &QPushButton::clicked, this, &DoneeWorksheetPane::confirmAllProposals);
    connect(join_, &QPushButton::clicked, this, &DoneeWorksheetPane::joinChosen);
    connect(split_, &QPushButton::clicked, this, &DoneeWorksheetPane::splitChosen);
    // While filling_ is set the tables are being rebuilt and must not trigger a second fill, and a
    // move to another column of the same row changes nothing that depends on the selection.
    connect(persons_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (!filling_ && row != previous) fillPerson();
    });
    connect(facts_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (!filling_ && row != previous) fillEditor();
    });
    fill();
}

// A hidden pane only marks itself stale: a settle after every edit does not rebuild tables nobody
// sees, and showEvent refills it when it appears.
void DoneeWorksheetPane::reload() {
    stale_ = true;
    if (isVisible()) fill();
}

void DoneeWorksheetPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) fill();
}

// Return or Enter, with Shift or with no modifier, confirms and is consumed; with Ctrl or Alt
// held, and for any other event, the base class handles it as usual.
bool DoneeWorksheetPane::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            confirmSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Column 0 of each persons row holds that person's index into w_.persons under Qt::UserRole. The
// index is checked against the current w_, so an empty table or a row from an older worksheet
// gives -1.
int DoneeWorksheetPane::selectedPerson() const {
    const QTableWidgetItem* item = persons_->item(persons_->currentRow(), 0);
    if (!item) return -1;
    const int i = item->data(Qt::UserRole).toInt();
    return i >= 0 && static_cast<size_t>(i) < w_.persons.size() ? i : -1;
}

// Row r of the facts table was filled from rows_[r] by fillPerson, so the current row indexes
// rows_ directly; no selection (-1) or a row past the end gives null.
const DoneeWorksheetPane::FactRow* DoneeWorksheetPane::selectedFact() const {
    const int r = facts_->currentRow();
    return r >= 0 && static_cast<size_t>(r) < rows_.size() ? &rows_[static_cast<size_t>(r)] : nullptr;
}

// Without a store (before start-up or after close) nothing is read. A hidden pane stays stale
// until showEvent calls fill again.
void DoneeWorksheetPane::fill() {
    if (!window_.document().hasStore()) return;
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    // What was selected stays selected where it still is: the person by
    // key, the fact by subject and kind.
    const int was = selectedPerson();
    const std::string keepKey = was >= 0 ? w_.persons[static_cast<size_t>(was)].key : std::string();
    const int keepRow = persons_->currentRow();
    std::optional<std::pair<std::string, DoneeFactKind>> keepFact;
    if (const FactRow* f = selectedFact()) keepFact.emplace(f->subject, f->fact.kind);
    const int keepFactRow = facts_->currentRow();

    w_ = MakeDoneeWorksheet(window_.document().store());
    // start_ is disabled once the worksheet is started, and the focus proxy follows the face on
    // show, so focusing the pane lands on the persons table or on the Start button.
    stack_->setCurrentIndex(w_.started ? 1 : 0);
    start_->setEnabled(!w_.started);
    // Shown, the page puts the focus on its first control.
    setFocusProxy(w_.started ? static_cast<QWidget*>(persons_) : start_);
    // Without a started worksheet rows_ is cleared, so selectedFact finds nothing and the editor's
    // actions do nothing.
    if (!w_.started) {
        rows_.clear();
        return;
    }
    QString figures =
        QStringLiteral("Schedule A, Part 4, line 2 (before the cap at line 1): <b>%1</b> &nbsp;&nbsp; "
                       "Page 1, line 10: <b>%2</b> &nbsp;&nbsp; Facts to confirm: <b>%3</b>")
            .arg(amount(w_.line2))
            .arg(w_.line10)
            .arg(w_.unconfirmed());
    if (w_.lapsed > 0)
        figures += QStringLiteral(" &nbsp;&nbsp; Confirmations lapsed (their text changed): <b>%1</b>").arg(w_.lapsed);
    figures_->setText(figures);
    // Screen readers get the figures without the bold tags, with each non-breaking space written
    // as a plain space.
    figures_->setAccessibleDescription(figures_->text().remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>")).replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")));

    // filling_ and the signal blocker together keep the cell-change handler from calling
    // fillPerson for each row as it is set; fillPerson is called once, after the loop.
    filling_ = true;
    {
        const QSignalBlocker block(persons_);
        persons_->setRowCount(static_cast<int>(w_.persons.size()));
        int select = -1;
        for (size_t i = 0; i < w_.persons.size(); ++i) {
            const DoneePerson& p = w_.persons[i];
            int toConfirm = 0;
            // A bool adds as 0 or 1, so only Proposed facts are counted; Unknown and Confirmed
            // facts are not.
            for (const DoneeFact& f : p.facts) toConfirm += f.state == FactState::Proposed;
            for (const size_t gi : p.gifts)
                for (const DoneeFact& f : w_.gifts[gi].facts) toConfirm += f.state == FactState::Proposed;
            // A trust is labeled as a trust even when it also holds only a power; a person who is
            // neither gets no suffix.
            const QString name = qs(shortName(p)) + (p.trust        ? QStringLiteral(" (trust)")
                                                     : p.holderOnly ? QStringLiteral(" (holder of a power)")
                                                                    : QString());
            const int row = static_cast<int>(i);
            setRow(persons_, row,
                   {name, p.counted ? QStringLiteral("counted") : QStringLiteral("not counted"),
                    QStringLiteral("%1 of %2").arg(amount(p.exclusion), amount(p.cap)), QString::number(toConfirm)});
            persons_->item(row, 0)->setData(Qt::UserRole, row);
            QString texts;
            for (const std::string& t : p.texts) texts += QStringLiteral("\n") + qs(t);
            persons_->item(row, 0)->setToolTip(qs(p.name) + texts);
            persons_->item(row, 1)->setToolTip(qs(p.countedWhy));
            if (p.key == keepKey) select = row;
        }
        // When the kept person is gone, the same row number is selected, clamped into the new
        // table: with 5 persons and row 7 kept, row 4 is selected; with no row kept (-1), row 0
        // is.
        if (select < 0 && !w_.persons.empty()) select = std::clamp(keepRow, 0, static_cast<int>(w_.persons.size()) - 1);
        persons_->setCurrentCell(select, 0);
        // Only the first three columns are fitted; the last, "To confirm", takes the remaining
        // width because the header stretches its last section.
        fitColumns(persons_, {22, 10, 18});
    }
    filling_ = false;
    // fillPerson sets and clears filling_ itself and rebuilds rows_ for the person now selected,
    // so the kept fact is looked for in the new rows.
    fillPerson();
    // The fact is found again by its subject and kind. Failing that, its old row number is clamped
    // into the new list, the same way the person is; with no fact kept, fillPerson's choice of row
    // 0 stands.
    if (keepFact) {
        for (size_t r = 0; r < rows_.size(); ++r)
            if (rows_[r].subject == keepFact->first && rows_[r].fact.kind == keepFact->second) {
                facts_->setCurrentCell(static_cast<int>(r), 0);
                return;
            }
        if (!rows_.empty()) facts_->setCurrentCell(std::clamp(keepFactRow, 0, static_cast<int>(rows_.size()) - 1), 0);
    }
}

// Rebuilds rows_, the join and split choices and the gifts table for the selected person, with the
// signals of the affected widgets blocked; with no person selected all of them are left empty.
void DoneeWorksheetPane::fillPerson() {
    filling_ = true;
    rows_.clear();
    const int pi = selectedPerson();
    const QSignalBlocker blockFacts(facts_);
    const QSignalBlocker blockJoin(joinWith_);
    const QSignalBlocker blockSplit(splitText_);
    joinWith_->clear();
    splitText_->clear();
    gifts_->setRowCount(0);
    if (pi >= 0) {
        const DoneePerson& p = w_.persons[static_cast<size_t>(pi)];
        // The person's own facts come first, then the facts of each gift in the order of the
        // person's exclusion steps. Steps for a power add no fact rows, but they do get a row in
        // the gifts table below.
        for (const DoneeFact& f : p.facts) rows_.push_back({PersonSubject(p), shortName(p), f});
        // The facts of the person's gifts, in the order the gifts came.
        for (const ExclusionStep& st : p.steps) {
            if (st.power) continue;
            const DoneeGift& g = w_.gifts[st.gift];
            for (const DoneeFact& f : g.facts) rows_.push_back({GiftSubject(g), g.where, f});
        }
        gifts_->setRowCount(static_cast<int>(p.steps.size()));
        for (size_t k = 0; k < p.steps.size(); ++k) {
            const ExclusionStep& st = p.steps[k];
            const DoneeGift& g = w_.gifts[st.gift];
            // The donee text is cut at its first semicolon for the cell; the tooltip on that cell
            // holds the full place and donee text.
            const QString gift = (st.power ? QStringLiteral("power over ") : QString()) + qs(shortPlace(g.where)) +
                                 QStringLiteral(": ") + qs(g.donee.substr(0, g.donee.find(';')));
            setRow(gifts_, static_cast<int>(k),
                   {dateText(g.date), gift, amount(st.offered), amount(st.taken), qs(st.why)});
            gifts_->item(static_cast<int>(k), 1)->setToolTip(qs(g.where) + QStringLiteral(": ") + qs(g.donee));
        }
        // Every other person is offered with its key as the item data, and no item is current, so
        // joinChosen refuses until one is picked.
        for (size_t i = 0; i < w_.persons.size(); ++i)
            if (static_cast<int>(i) != pi)
                joinWith_->addItem(qs(shortName(w_.persons[i])), qs(w_.persons[i].key));
        joinWith_->setCurrentIndex(-1);
        // A person read from a single text has nothing to split off, so the list stays empty and
        // updateButtons disables Split.
        if (p.texts.size() > 1)
            for (const std::string& t : p.texts) splitText_->addItem(qs(t), qs(t));
        splitText_->setCurrentIndex(-1);
    }
    facts_->setRowCount(static_cast<int>(rows_.size()));
    for (size_t r = 0; r < rows_.size(); ++r) {
        const FactRow& row = rows_[r];
        const DoneeFact& f = row.fact;
        // A fact of the person itself shows only the fact's name; a fact of one of its gifts is
        // prefixed with the gift's short place, for example "Part 1, item 4: " and the name.
        const bool own = pi >= 0 && row.subject == PersonSubject(w_.persons[static_cast<size_t>(pi)]);
        const QString name = (own ? QString() : qs(shortPlace(row.who)) + QStringLiteral(": ")) +
                             QString::fromUtf8(DoneeFactName(f.kind));
        const std::string shown = startingValue(f);
        const QString state = QString::fromLatin1(FactStateName(f.state));
        // Until confirmed, a fact counts as the answer with the smaller exclusion.
        const QString counts = f.state == FactState::Confirmed
                                   ? QString()
                                   : QStringLiteral("%1; until confirmed it counts as %2")
                                         .arg(state, f.value.empty() ? QStringLiteral("unknown") : qs(f.value));
        setRow(facts_, static_cast<int>(r),
               {name, shown.empty() ? QStringLiteral("?") : qs(shown), state, sourceText(f), qs(f.note)});
        if (!counts.isEmpty()) facts_->item(static_cast<int>(r), 2)->setToolTip(counts);
        facts_->item(static_cast<int>(r), 0)
            ->setData(Qt::AccessibleTextRole, name + QStringLiteral(", ") + (counts.isEmpty() ? state : counts));
    }
    fitColumns(facts_, {26, 24, 12, 36});
    fitColumns(gifts_, {12, 36, 10, 10});
    // The first fact is selected, or none when the person has no facts; signals are blocked, so
    // the editor is filled by the explicit call below.
    facts_->setCurrentCell(rows_.empty() ? -1 : 0, 0);
    filling_ = false;
    fillEditor();
}

void DoneeWorksheetPane::fillEditor() {
    const FactRow* row = selectedFact();
    const QStringList choices = row ? choicesOf(row->fact.kind) : QStringList{};
    // With no fact selected the choice box is the editor shown, left empty; updateButtons disables
    // it.
    const bool choice = !row || !choices.isEmpty();
    {
        const QSignalBlocker block(valueChoice_);
        valueChoice_->clear();
        valueChoice_->addItems(choices);
        // indexOf gives -1 when the starting value is not one of the choices, as for an unknown
        // fact with its empty value, so nothing is selected.
        valueChoice_->setCurrentIndex(row ? static_cast<int>(choices.indexOf(qs(startingValue(row->fact)))) : -1);
    }
    valueText_->setText(row && !choice ? qs(startingValue(row->fact)) : QString());
    valueText_->setPlaceholderText(row ? exampleOf(row->fact.kind) : QString());
    // One editor at a time: a choice or a text. The one hidden keeps its
    // place in the tab order but takes no focus.
    const bool hadFocus = valueChoice_->hasFocus() || valueText_->hasFocus();
    valueChoice_->setVisible(choice);
    valueText_->setVisible(!choice);
    valueLabel_->setBuddy(choice ? static_cast<QWidget*>(valueChoice_) : valueText_);
    if (hadFocus) (choice ? static_cast<QWidget*>(valueChoice_) : valueText_)->setFocus(Qt::OtherFocusReason);
    const QString about = row ? QStringLiteral("Value of %1, %2").arg(qs(row->who), QString::fromUtf8(DoneeFactName(row->fact.kind)))
                              : QStringLiteral("Value");
    valueChoice_->setAccessibleDescription(about);
    valueText_->setAccessibleDescription(about);
    updateButtons();
}

void DoneeWorksheetPane::updateButtons() {
    const int pi = selectedPerson();
    const bool any = selectedFact() != nullptr;
    confirm_->setEnabled(any);
    valueChoice_->setEnabled(any);
    valueText_->setEnabled(any);
    bool proposals = false;
    for (const FactRow& r : rows_) proposals = proposals || r.fact.state == FactState::Proposed;
    confirmAll_->setEnabled(proposals);
    // Joining needs a selected person and at least one other row to join it with.
    joinWith_->setEnabled(pi >= 0 && joinWith_->count() > 0);
    join_->setEnabled(pi >= 0 && joinWith_->count() > 0);
    splitText_->setEnabled(splitText_->count() > 0);
    split_->setEnabled(splitText_->count() > 0);
}

void DoneeWorksheetPane::showProblem(const QString& text) {
    problem_->setText(text);
    problem_->setVisible(!text.isEmpty());
}

// Runs `edit` as one undoable change of the document. DoneeRoomError is caught inside the edit and
// turned into "nothing changed", so no undo step is pushed and the problem line shows that error's
// message. Any other exception passes out of change(). Every call that gets past the store check
// sets or clears the problem line.
bool DoneeWorksheetPane::apply(const QString& step, const std::function<bool(TAnswer&)>& edit) {
    if (!window_.document().hasStore()) return false;
    bool full = false;
    const bool changed = window_.document().change(step, [&](TAnswer& store) {
        try {
            return edit(store);
        } catch (const DoneeRoomError&) {
            full = true;
            return false;
        }
    });
    if (full) showProblem(qs(DoneeRoomError().what()));
    else showProblem({});
    return changed;
}

// Returns the value to confirm for `row`, or nullopt after showing what is wrong. The choice box
// must have a selection. Holders must parse into at least one holder, or be exactly "none", and
// come back in HoldersText's form. A 529 election needs both amounts. Any other text fact must be
// non-empty after trimming.
std::optional<std::string> DoneeWorksheetPane::enteredValue(const FactRow& row) {
    if (!choicesOf(row.fact.kind).isEmpty()) {
        if (valueChoice_->currentIndex() < 0) {
            showProblem(QStringLiteral("Choose a value for %1 first.").arg(QString::fromUtf8(DoneeFactName(row.fact.kind))));
            return std::nullopt;
        }
        return valueChoice_->currentText().toStdString();
    }
    const std::string typed = valueText_->text().trimmed().toStdString();
    switch (row.fact.kind) {
        case DoneeFactKind::Holders: {
            const std::vector<HolderEntry> holders = ReadHolders(typed);
            if (holders.empty() && typed != "none") {
                showProblem(QStringLiteral("Name each holder with the amount the holder may withdraw from this "
                                           "gift, separated by semicolons: Ann Lee = 15,000; Bo Lee = 15,000 "
                                           "(? for an amount not known), or none."));
                return std::nullopt;
            }
            return HoldersText(holders);
        }
        case DoneeFactKind::Plan529: {
            const Plan529Facts plan = ReadPlan529(typed);
            if (!plan.known) {
                showProblem(QStringLiteral("Write the whole contribution and the amount elected: contribution = "
                                           "75,000; elected = 75,000."));
                return std::nullopt;
            }
            return Plan529Text(plan.contribution, plan.elected);
        }
        default:
            if (typed.empty()) {
                showProblem(QStringLiteral("Enter the %1 first.").arg(QString::fromUtf8(DoneeFactName(row.fact.kind))));
                return std::nullopt;
            }
            return typed;
    }
}

// The settle after the change has already reloaded the pane onto the worksheet face, so the
// persons table is visible and can take the focus.
bool DoneeWorksheetPane::startWorksheet() {
    if (!apply(DoneeStartStep(), [](TAnswer& s) { return StartDoneeWorksheet(s); })) return false;
    // The button is gone with the page it stood on; the persons come next.
    persons_->setFocus(Qt::OtherFocusReason);
    return true;
}

bool DoneeWorksheetPane::confirmSelected() {
    const FactRow* selected = selectedFact();
    if (!selected) return false;
    // The row is copied because the change settles the return, and the reload rebuilds rows_,
    // which the pointer `selected` points into.
    const FactRow row = *selected;
    const std::optional<std::string> value = enteredValue(row);
    if (!value) return false;
    const DoneeConfirmation c =
        *value == row.fact.proposal ? ConfirmationOf(row.subject, row.fact) : ConfirmationOf(row.subject, row.fact, *value);
    // The row number is read before the change, because the refill restores the same fact by
    // subject and kind and moves the current row with it.
    const int at = facts_->currentRow();
    const bool changed = apply(DoneeConfirmStep(w_, c), [c](TAnswer& s) { return ConfirmDoneeFact(s, c); });
    if (!changed) return false;
    // On to the next fact, so that Enter after Enter goes down the list.
    if (at + 1 < facts_->rowCount()) facts_->setCurrentCell(at + 1, 0);
    return true;
}

// Confirms every proposal in the selected person's rows as one step. `subjects` limits the later
// rounds to the subjects shown in those rows, so confirming one person's facts does not confirm
// another person's proposals.
bool DoneeWorksheetPane::confirmAllProposals() {
    const int pi = selectedPerson();
    if (pi < 0) return false;
    std::vector<DoneeConfirmation> all;
    std::set<std::string> subjects;
    for (const FactRow& r : rows_) {
        subjects.insert(r.subject);
        if (r.fact.state == FactState::Proposed) all.push_back(ConfirmationOf(r.subject, r.fact));
    }
    if (all.empty()) return false;
    return apply(QStringLiteral("Confirm All Proposals: %1").arg(qs(shortName(w_.persons[static_cast<size_t>(pi)]))),
                 [all, subjects](TAnswer& s) {
                     bool any = false;
                     // ConfirmDoneeFact is written before `|| any` so that it runs for every
                     // confirmation; with `any` first, short-circuiting would skip the remaining
                     // calls once one had succeeded.
                     for (const DoneeConfirmation& c : all) any = ConfirmDoneeFact(s, c) || any;
                     // A confirmed spouse brings the question of citizenship:
                     // what the confirmations bring is proposed and confirmed
                     // in the same step, as the preparer asked for all of it.
                     for (int round = 0; round < 4; ++round) {
                         bool more = false;
                         const auto confirm = [&](const std::string& subject, const std::vector<DoneeFact>& facts) {
                             if (subjects.count(subject) == 0) return;
                             for (const DoneeFact& f : facts)
                                 if (f.state == FactState::Proposed)
                                     more = ConfirmDoneeFact(s, ConfirmationOf(subject, f)) || more;
                         };
                         const DoneeWorksheet w = MakeDoneeWorksheet(s);
                         for (const DoneePerson& p : w.persons) confirm(PersonSubject(p), p.facts);
                         for (const DoneeGift& g : w.gifts) confirm(GiftSubject(g), g.facts);
                         if (!more) break;
                         any = true;
                     }
                     return any;
                 });
}

// The chosen row's key is copied before the change: `p` refers into w_, which the settle's reload
// replaces.
bool DoneeWorksheetPane::joinChosen() {
    const int pi = selectedPerson();
    if (pi < 0 || joinWith_->currentIndex() < 0) {
        showProblem(QStringLiteral("Choose the row to join with the selected person under Join with."));
        return false;
    }
    const DoneePerson& p = w_.persons[static_cast<size_t>(pi)];
    const std::string into = p.key;
    const std::string from = joinWith_->currentData().toString().toStdString();
    return apply(QStringLiteral("Join donees: %1 and %2").arg(qs(shortName(p)), joinWith_->currentText()),
                 [into, from](TAnswer& s) { return JoinDonees(s, into, from); });
}

// The item data holds the whole donee text; the undo step's name shows it only up to its first
// semicolon.
bool DoneeWorksheetPane::splitChosen() {
    if (splitText_->currentIndex() < 0) {
        showProblem(QStringLiteral("Choose the donee text to split off under Split off."));
        return false;
    }
    const std::string text = splitText_->currentData().toString().toStdString();
    return apply(QStringLiteral("Split donee: %1").arg(qs(text.substr(0, text.find(';')))),
                 [text](TAnswer& s) { return SplitDonee(s, text); });
}

// Selects the person owning `subject`, whether that is a person's subject or a gift's subject
// mapped through g.person, and then, if `kind` is given, that fact with the focus on the facts
// list. A subject found nowhere changes nothing.
void DoneeWorksheetPane::selectSubject(const std::string& subject, std::optional<DoneeFactKind> kind) {
    if (stale_) fill();
    size_t person = w_.persons.size();
    for (size_t i = 0; i < w_.persons.size(); ++i)
        if (PersonSubject(w_.persons[i]) == subject) person = i;
    for (const DoneeGift& g : w_.gifts)
        if (GiftSubject(g) == subject) person = g.person;
    if (person == w_.persons.size()) return;
    // Setting the current cell fires the cell-change handler while filling_ is clear, so
    // fillPerson rebuilds rows_ for this person before the facts are searched below.
    for (int r = 0; r < persons_->rowCount(); ++r)
        if (persons_->item(r, 0) && persons_->item(r, 0)->data(Qt::UserRole).toInt() == static_cast<int>(person))
            persons_->setCurrentCell(r, 0);
    if (!kind) return;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].subject == subject && rows_[r].fact.kind == *kind) {
            facts_->setCurrentCell(static_cast<int>(r), 0);
            facts_->setFocus(Qt::OtherFocusReason);
            return;
        }
}

// The pane becomes the widget of the donee worksheet page, and is refilled after every settle and
// every replacement of the return.
DoneeWorksheetPane* InstallDoneeWorksheetPane(MainWindow& window) {
    auto* pane = new DoneeWorksheetPane(window);
    window.pageView().setOwnPageWidget(kDoneeWorksheetPage, pane);
    ReturnDocument& document = window.document();
    // Every settle (an edit anywhere, Undo, Redo, a fix) and another return:
    // the worksheet follows, read when it is on screen.
    QObject::connect(&document, &ReturnDocument::settled, pane, &DoneeWorksheetPane::reload);
    QObject::connect(&document, &ReturnDocument::replaced, pane, &DoneeWorksheetPane::reload);
    return pane;
}

// The pane is found by the object name its constructor sets; the result is null when no pane was
// installed.
DoneeWorksheetPane* FindDoneeWorksheetPane(const MainWindow& window) {
    return window.findChild<DoneeWorksheetPane*>(QStringLiteral("pnlDoneeWorksheet"));
}

}  // namespace tessel::app
