// The Returns view: a folder of generated returns (copies of the sample, the
// random returns of the tests, the sample's spouse's return and a damaged
// file) read into the table, sorted and filtered as the user asks, changed on
// disk behind the view's back, and a return opened from it by double click
// in the assembled window.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <limits>
#include <memory>

#include "RandomReturns.h"
#include "TempDir.h"
#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "app/Assembly.h"
#include "app/Document.h"
#include "app/ReturnsView.h"
#include "calc/Settle.h"
#include "files/ClientFile.h"
#include "returns/Spouse.h"

using tessel::ReturnColumn;
using tessel::app::ReturnsModel;
using tessel::app::ReturnsView;

namespace {

// Count of generated returns in each folder. writeFolder adds sample.rf9, spouse.rf9 and
// damaged.rf9, so a full folder holds kGenerated + 3 returns, here 8 + 3 = 11, which is where the
// "11 returns" of the status texts comes from.
constexpr int kGenerated = 8;

// The folder: return0000 … return0007 (sample copies and random returns),
// sample.rf9 and its spouse's return spouse.rf9, and damaged.rf9.
void writeFolder(const std::string& folder) {
    // Writes return0000.rf9 to return0007.rf9 from the sample, as the folder comment above
    // describes.
    tessel::test::WriteReturnsFolder(folder, kGenerated, TESSEL_SAMPLE_RETURN);
    // Discards every error report raised while the sample is read and the two returns are saved;
    // the reporter stays in force until writeFolder returns.
    const tessel::ScopedErrorReporter quiet([](const tessel::ErrorReport&) {});
    tessel::TAnswer sample;
    // QVERIFY returns only from writeFolder on failure, so the calling test goes on and fails
    // later, when the folder comes up short of rows.
    QVERIFY(tessel::ReadClientFileAt(TESSEL_SAMPLE_RETURN, sample, "sample"));
    // The sample is settled once, before both saves, so sample.rf9 and the spouse's return made
    // from it start from the same answers.
    tessel::SettleReturn(sample);
    tessel::SaveClientFileAtomically(folder + "/sample.rf9", sample);
    tessel::SaveClientFileAtomically(folder + "/spouse.rf9", *tessel::MakeSpouseReturn(sample));
    // These bytes must match the literal compared after loading, which checks that reading the
    // folder leaves the damaged file untouched.
    tessel::test::WriteBytes(folder + "/damaged.rf9", "Tessel_19\r\n 2.30900000000000E+0001\r\n***** Page 0");
}

// Reads the display text of one cell. A row of -1 gives an invalid index and so an empty string,
// which lets the checks below poll for a row that has not yet appeared.
QString cell(const QAbstractItemModel& m, int row, ReturnColumn column) {
    return m.index(row, static_cast<int>(column)).data().toString();
}

// Linear scan returning the first row whose File cell matches, or -1. It works on the source model
// or the sort model, and the row is in that model's order.
int rowNamed(const QAbstractItemModel& m, const QString& file) {
    for (int r = 0; r < m.rowCount(); ++r)
        if (cell(m, r, ReturnColumn::File) == file) return r;
    return -1;
}

// Both the row count and pending() must settle: the count alone can be reached while rows are
// still being read. Gives up after 20 seconds and returns false, which fails the caller's QVERIFY.
bool waitLoaded(const ReturnsModel& model, int rows) {
    return QTest::qWaitFor([&] { return model.rowCount() == rows && model.pending() == 0; }, 20000);
}

}  // namespace

// Each slot builds its own temporary folder and view, so the tests share no state.
class ReturnsViewTest : public QObject {
    Q_OBJECT

private slots:
    void rowsOfAFolderWithADamagedFile();
    void sortingAndFilteringKeepACoupleTogether();
    void aFileChangedOnDiskUpdatesItsRow();
    void theWindowShowsTheClientFolderAndOpensAReturnByDoubleClick();
    void copiesOfAReturnAreCandidatesNotACouple();
    void exportCsvWritesNoFormula();
};

void ReturnsViewTest::rowsOfAFolderWithADamagedFile() {
    tessel::test::TempDir dir{"tessel-returns-"};
    writeFolder(dir.str());
    // A file that is not .rf9 must not become a row; the wait below still expects 11 rows, not 12.
    tessel::test::WriteBytes(dir.str("notes.txt"), "not a return");
    tessel::platform::FakeFileDialogs dialogs;
    ReturnsView view(nullptr, dialogs);
    // The spy is attached before openFolder so that no progress signal is missed.
    QSignalSpy progress(view.model(), &ReturnsModel::progress);
    view.openFolder(QString::fromStdString(dir.str()));
    QVERIFY(waitLoaded(*view.model(), kGenerated + 3));
    QVERIFY(!progress.isEmpty());
    // The last progress signal carries the total: 11 files read.
    QCOMPARE(progress.last().at(0).toInt(), kGenerated + 3);
    // The progress bar must be hidden again once loading ends.
    QVERIFY(view.progressBar()->isHidden());
    QCOMPARE(view.status()->text(), QStringLiteral("11 returns, 1 damaged"));

    const QAbstractItemModel& m = *view.model();
    const int damaged = rowNamed(m, QStringLiteral("damaged.rf9"));
    QVERIFY(damaged >= 0);
    // The Review cell of a damaged row starts with "Damaged:", the file name and the place where
    // reading failed.
    QVERIFY(
        cell(m, damaged, ReturnColumn::Review).startsWith(QStringLiteral("Damaged: damaged.rf9: line 4")));
    // A damaged file yields no donor, so its figure columns stay empty.
    QVERIFY(cell(m, damaged, ReturnColumn::Donor).isEmpty());
    // Nothing is lost: the damaged file is left as it was.
    QCOMPARE(tessel::test::ReadBytes(dir.str("damaged.rf9")),
             std::string("Tessel_19\r\n 2.30900000000000E+0001\r\n***** Page 0"));

    const int sample = rowNamed(m, QStringLiteral("sample.rf9"));
    // The sample's row shows the donor, SSN and spouse link, and its gift figures with thousands
    // separators.
    QCOMPARE(cell(m, sample, ReturnColumn::Donor), QStringLiteral("Margaret A. Whitfield"));
    QCOMPARE(cell(m, sample, ReturnColumn::Ssn), QStringLiteral("4321"));
    QCOMPARE(cell(m, sample, ReturnColumn::Spouse), QStringLiteral("Robert J. Whitfield \u2192 spouse.rf9"));
    QCOMPARE(cell(m, sample, ReturnColumn::TotalGifts), QStringLiteral("1,371,000"));
    QCOMPARE(cell(m, sample, ReturnColumn::TaxableGifts), QStringLiteral("693,000"));
    QCOMPARE(cell(m, sample, ReturnColumn::GiftTax), QStringLiteral("0"));
    QVERIFY(!cell(m, sample, ReturnColumn::Review).isEmpty());
    QVERIFY(!cell(m, sample, ReturnColumn::Changed).isEmpty());
    // Every generated return has a row with its figures.
    for (int i = 0; i < kGenerated; ++i) {
        // Pads i to four digits, so 7 becomes "return0007.rf9".
        const int row = rowNamed(m, QStringLiteral("return%1.rf9").arg(i, 4, 10, QLatin1Char('0')));
        QVERIFY2(row >= 0, qPrintable(QString::number(i)));
        QVERIFY(!cell(m, row, ReturnColumn::Review).startsWith(QStringLiteral("Damaged")));
    }
}

void ReturnsViewTest::sortingAndFilteringKeepACoupleTogether() {
    tessel::test::TempDir dir{"tessel-returns-"};
    writeFolder(dir.str());
    tessel::platform::FakeFileDialogs dialogs;
    ReturnsView view(nullptr, dialogs);
    // The view is shown so that the header has geometry for the mouse click below.
    view.show();
    view.openFolder(QString::fromStdString(dir.str()));
    QVERIFY(waitLoaded(*view.model(), kGenerated + 3));
    const QAbstractItemModel& shown = *view.sortModel();

    // By file name, as at first: the spouse's return follows the sample.
    const int sample = rowNamed(shown, QStringLiteral("sample.rf9"));
    // The first order is by file name: "damaged.rf9" sorts first, and the spouse's row sits right
    // after the sample.
    QCOMPARE(cell(shown, sample + 1, ReturnColumn::File), QStringLiteral("spouse.rf9"));
    QCOMPARE(cell(shown, 0, ReturnColumn::File), QStringLiteral("damaged.rf9"));

    // A click on the header sorts by SSN; the couple's SSNs (…4321, …4322)
    // stand apart in any order but the rows stay together.
    const QHeaderView* header = view.table()->horizontalHeader();
    const int ssn = static_cast<int>(ReturnColumn::Ssn);
    // Clicks 10 pixels inside the left edge of the SSN section, halfway down the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(ssn) + 10, header->height() / 2));
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // Each order is set explicitly, so the checks do not depend on which order the click
        // chose.
        view.table()->sortByColumn(ssn, order);
        QString previous;
        for (int r = 0; r < shown.rowCount(); ++r) {
            const QString file = cell(shown, r, ReturnColumn::File);
            // The spouse's row is left out of the ordering check; it must only follow the sample,
            // whose SSN places the couple.
            if (file == QStringLiteral("spouse.rf9")) {
                QCOMPARE(cell(shown, r - 1, ReturnColumn::File), QStringLiteral("sample.rf9"));
                continue;
            }
            const QString key = cell(shown, r, ReturnColumn::Ssn);
            // previous starts as a null QString, so the first row has nothing to compare against;
            // an empty SSN is not null and still takes part.
            if (!previous.isNull())
                QVERIFY2(order == Qt::AscendingOrder ? previous <= key : previous >= key, qPrintable(file));
            previous = key;
        }
    }
    // By total gifts, a number ("971,000" before "1,371,000"); the couple
    // stands together at the place of its first row.
    view.table()->sortByColumn(static_cast<int>(ReturnColumn::TotalGifts), Qt::AscendingOrder);
    // Starting at minus infinity lets the first value pass whatever it is.
    double last = -std::numeric_limits<double>::infinity();
    for (int r = 0; r < shown.rowCount(); ++r) {
        const QString file = cell(shown, r, ReturnColumn::File);
        // Under this sort the spouse's row comes first, so the sample is the row that must follow
        // it and is skipped.
        if (file == QStringLiteral("sample.rf9")) {
            QCOMPARE(cell(shown, r - 1, ReturnColumn::File), QStringLiteral("spouse.rf9"));
            continue;
        }
        // SortRole gives the number; comparing the display text would put "1,371,000" before
        // "971,000".
        const double value = shown.index(r, static_cast<int>(ReturnColumn::TotalGifts))
                                 .data(ReturnsModel::SortRole)
                                 .toDouble();
        QVERIFY2(value >= last, qPrintable(file));
        last = value;
    }

    // The filter, typed: the spouse's client name matches only the spouse's
    // row, and the couple is shown together.
    view.filter()->setFocus();
    // The counts are checked right after typing, so the filter must already apply once the
    // keystrokes are delivered.
    QTest::keyClicks(view.filter(), QStringLiteral("CONSENTING spouse"));
    // The text matches only the spouse's row, but the sample is shown with it: 2 rows.
    QCOMPARE(shown.rowCount(), 2);
    // Once a filter hides rows, the status adds the count of rows shown.
    QCOMPARE(view.status()->text(), QStringLiteral("11 returns, 2 shown, 1 damaged"));
    view.filter()->clear();
    // Upper-case "DAMAGED" finds the row whose Review text starts with "Damaged".
    QTest::keyClicks(view.filter(), QStringLiteral("DAMAGED"));
    QCOMPARE(shown.rowCount(), 1);
    QCOMPARE(cell(shown, 0, ReturnColumn::File), QStringLiteral("damaged.rf9"));
    view.filter()->clear();
    // Clearing the filter shows all 11 rows again.
    QCOMPARE(shown.rowCount(), kGenerated + 3);
}

void ReturnsViewTest::aFileChangedOnDiskUpdatesItsRow() {
    tessel::test::TempDir dir{"tessel-returns-"};
    writeFolder(dir.str());
    tessel::platform::FakeFileDialogs dialogs;
    ReturnsView view(nullptr, dialogs);
    view.openFolder(QString::fromStdString(dir.str()));
    QVERIFY(waitLoaded(*view.model(), kGenerated + 3));
    const QAbstractItemModel& m = *view.model();

    // Another program changes the value of a split gift made by spouse.
    {
        // The block limits the silent error reporter to this read and save, which stand for
        // another program editing the file.
        const tessel::ScopedErrorReporter quiet([](const tessel::ErrorReport&) {});
        tessel::TAnswer spouse;
        QVERIFY(tessel::ReadClientFileAt(dir.str("spouse.rf9"), spouse, "spouse"));
        spouse.SetText(2, 0, 49, "60,000");
        tessel::SaveClientFileAtomically(dir.str("spouse.rf9"), spouse);
    }
    // Polls until the view notices the changed file. Until then rowNamed may give -1, and the
    // empty cell simply fails the check.
    QTRY_VERIFY_WITH_TIMEOUT(cell(m, rowNamed(m, QStringLiteral("sample.rf9")), ReturnColumn::Spouse)
                                 .endsWith(QStringLiteral("spouse.rf9 (disagree)")),
                             10000);
    const int spouseRow = rowNamed(m, QStringLiteral("spouse.rf9"));
    QVERIFY(cell(m, spouseRow, ReturnColumn::Spouse).endsWith(QStringLiteral("sample.rf9 (disagree)")));
    // The tooltip quotes the changed value, so the user can see where the couple disagrees.
    QVERIFY(m.index(spouseRow, static_cast<int>(ReturnColumn::Spouse))
                .data(Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("\"60,000\"")));
    // The status counts the couple once, although both of its rows show the disagreement.
    QTRY_COMPARE(view.status()->text(), QStringLiteral("11 returns, 1 damaged, 1 couple disagrees"));

    // A file added and one removed.
    std::filesystem::copy_file(dir.str("return0000.rf9"), dir.str("added.rf9"));
    // One file is added and one removed, so the row count returns to 11 once both changes are
    // seen.
    std::filesystem::remove(dir.str("return0001.rf9"));
    QTRY_VERIFY_WITH_TIMEOUT(rowNamed(m, QStringLiteral("added.rf9")) >= 0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(rowNamed(m, QStringLiteral("return0001.rf9")), -1, 10000);
    QCOMPARE(m.rowCount(), kGenerated + 3);
}

void ReturnsViewTest::theWindowShowsTheClientFolderAndOpensAReturnByDoubleClick() {
    tessel::test::WindowHarness h;
    h.window = std::make_unique<tessel::app::MainWindow>(h.fakes.services());
    // The file commands are installed first because the returns view is built on them; FormCreate
    // runs after both are installed.
    tessel::app::WindowFiles* files = tessel::app::InstallFileCommands(*h.window, {h.dialogs, h.shell});
    ReturnsView* view = tessel::app::InstallReturnsView(*h.window, *files);
    h.window->FormCreate({});
    tessel::test::UsePageLayouts(*h.window, tessel::test::FixtureLayouts());
    // The client folder from the settings is created and filled before show, because showing the
    // window loads it.
    const std::string clientFolder = h.window->settings().ClientFolder;
    std::filesystem::create_directories(clientFolder);
    writeFolder(clientFolder);

    // Started with no file named: the view shows the client folder.
    h.show();
    QTRY_VERIFY(view->isVisible());
    QVERIFY(waitLoaded(*view->model(), kGenerated + 3));
    // Comparing QDir objects avoids false mismatches from how the two path strings are spelled.
    QCOMPARE(QDir(view->model()->folder()), QDir(QString::fromStdString(clientFolder)));

    // A double click on the sample's row opens it in the window.
    QTableView* table = view->table();
    const int row = rowNamed(*view->sortModel(), QStringLiteral("sample.rf9"));
    const QModelIndex at = view->sortModel()->index(row, static_cast<int>(ReturnColumn::Donor));
    table->scrollTo(at);
    const QPoint point = table->visualRect(at).center();
    // A single click comes before the double click, as with a real mouse, so the row is selected
    // first.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, point);
    // cleanPath on both sides evens out separators and doubled slashes in the joined path.
    QTRY_COMPARE(QDir::cleanPath(h.window->document().fileName()),
                 QDir::cleanPath(QString::fromStdString(clientFolder + "/sample.rf9")));
    // The opened document holds the sample's own answers, not only its file name.
    QCOMPARE(h.window->document().store().Text(1, 0, 1), std::string_view("Whitfield"));

    // File > Open Folder… asks for a folder and shows it.
    tessel::test::TempDir other{"tessel-returns-"};
    tessel::test::WriteReturnsFolder(other.str(), 2, TESSEL_SAMPLE_RETURN);
    // This queued answer is what the folder dialog returns when the action asks for a folder.
    h.dialogs->fileAnswers.push_back(other.str());
    QAction* openFolder = h.window->action(QStringLiteral("mnuOpenFolder"));
    // The action is checked to exist and be enabled before trigger, which would otherwise
    // dereference null.
    QVERIFY(openFolder && openFolder->isEnabled());
    QCOMPARE(openFolder->text(), QStringLiteral("Open Folder\u2026"));
    openFolder->trigger();
    // Exactly 2 rows: opening a folder replaces the rows of the previous folder.
    QVERIFY(waitLoaded(*view->model(), 2));
    QCOMPARE(QDir(view->model()->folder()), QDir(QString::fromStdString(other.str())));
}


// The sample, its backup copy and its spouse's return: the spouse's return has
// two candidates and none is chosen; with the copy gone the two pair.
void ReturnsViewTest::copiesOfAReturnAreCandidatesNotACouple() {
    tessel::test::TempDir dir{"tessel-returns-"};
    writeFolder(dir.str());
    std::filesystem::copy_file(dir.str("sample.rf9"), dir.str("sample-backup.rf9"));
    tessel::platform::FakeFileDialogs dialogs;
    ReturnsView view(nullptr, dialogs);
    view.openFolder(QString::fromStdString(dir.str()));
    // The backup copy adds one return: 8 + 4 = 12.
    QVERIFY(waitLoaded(*view.model(), kGenerated + 4));
    const QAbstractItemModel& m = *view.model();
    // The spouse's row lists both candidates by file name: "sample-backup.rf9" before
    // "sample.rf9", since '-' sorts before '.'.
    QCOMPARE(cell(m, rowNamed(m, QStringLiteral("spouse.rf9")), ReturnColumn::Spouse),
             QStringLiteral("Margaret A. Whitfield \u2192 one of 2 returns: sample-backup.rf9, sample.rf9"));
    for (const QString& copy : {QStringLiteral("sample.rf9"), QStringLiteral("sample-backup.rf9")}) {
        const int row = rowNamed(m, copy);
        QCOMPARE(cell(m, row, ReturnColumn::Spouse),
                 QStringLiteral("Robert J. Whitfield \u2192 spouse.rf9?, which 2 returns name as the spouse's"));
        // SpouseRowRole -1 means no partner row is chosen while the spouse's return has two
        // candidates.
        QCOMPARE(m.index(row, 0).data(ReturnsModel::SpouseRowRole).toInt(), -1);
    }
    // The filter finds the candidates by the spouse's file name.
    QTest::keyClicks(view.filter(), QStringLiteral("spouse.rf9?"));
    QCOMPARE(view.sortModel()->rowCount(), 2);
    view.filter()->clear();

    // With one candidate left, the two returns pair as a couple again, each naming the other's
    // file.
    std::filesystem::remove(dir.str("sample-backup.rf9"));
    QTRY_COMPARE_WITH_TIMEOUT(cell(m, rowNamed(m, QStringLiteral("sample.rf9")), ReturnColumn::Spouse),
                              QStringLiteral("Robert J. Whitfield \u2192 spouse.rf9"), 10000);
    QCOMPARE(cell(m, rowNamed(m, QStringLiteral("spouse.rf9")), ReturnColumn::Spouse),
             QStringLiteral("Margaret A. Whitfield \u2192 sample.rf9"));
}

// A donor's name a spreadsheet would run as a formula is exported as text.
void ReturnsViewTest::exportCsvWritesNoFormula() {
    tessel::test::TempDir dir{"tessel-returns-"};
    {
        const tessel::ScopedErrorReporter quiet([](const tessel::ErrorReport&) {});
        tessel::TAnswer sample;
        QVERIFY(tessel::ReadClientFileAt(TESSEL_SAMPLE_RETURN, sample, "sample"));
        // Both donor lines begin with characters a spreadsheet reads as the start of a formula.
        sample.SetText(1, 0, 0, "=HYPERLINK(\"http://example.com\",\"x\")");
        sample.SetText(1, 0, 1, "@SUM(1+1)");
        tessel::SaveClientFileAtomically(dir.str("formula.rf9"), sample);
    }
    tessel::platform::FakeFileDialogs dialogs;
    // The save-file answer is queued before the view is built; exportCsv takes it as the path to
    // write.
    dialogs.fileAnswers.push_back(dir.str("returns.csv"));
    ReturnsView view(nullptr, dialogs);
    view.openFolder(QString::fromStdString(dir.str()));
    QVERIFY(waitLoaded(*view.model(), 1));
    view.exportCsv();
    const std::string csv = tessel::test::ReadBytes(dir.str("returns.csv"));
    // Rows end in CRLF and the File column comes first, so the row starts with "\r\nformula.rf9,".
    QVERIFY2(csv.find("\r\nformula.rf9,") != std::string::npos, csv.c_str());
    // The donor (lines 1 and 2) begins with "=": an apostrophe before it.
    QVERIFY2(csv.find(",\"'=HYPERLINK(\"\"http://example.com\"\",\"\"x\"\") @SUM(1+1)\",") != std::string::npos,
             csv.c_str());
    // No field may begin with a raw "=", "+" or "@", whether bare or just inside a quote.
    for (const char* raw : {",=", ",+", ",@", ",\"=", ",\"@"})
        QVERIFY2(csv.find(raw) == std::string::npos, csv.c_str());
}

// QTEST_MAIN creates the QApplication that the widgets need; the moc include is required because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(ReturnsViewTest)
#include "ReturnsViewTest.moc"
