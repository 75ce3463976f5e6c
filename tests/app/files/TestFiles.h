// Shared pieces of the file-command and dialog tests.
#pragma once

#include <QObject>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "TestSupport.h"

namespace tessel::test {

// The file-command tests name their folder a TempFolder.
using TempFolder = TempDir;

}  // namespace tessel::test

// Holds the file-command tests as private slots, which QtTest runs one after another when main
// passes an instance to QTest::qExec; this class and DialogsTest both run in that one process,
// under the HOME and XDG_CONFIG_HOME that main points into a temporary folder.
class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before and cleanup after every test slot, so each test starts from
    // whatever state init sets up, whatever the previous test left.
    void init();
    void cleanup();
    // Each slot ending in _data fills the rows of the test slot with the same name, which QtTest
    // then runs once per row.
    void newStartsFromTheDefaultFileWhenThereIsOne_data();
    void newStartsFromTheDefaultFileWhenThereIsOne();
    void newWithAnUnreadableDefaultFileKeepsNameAndFlag();
    void saveQuestionCancelOrUnsavedYesEndsTheCommand();
    void openReadsTheFileAndPutsItOnTop();
    void openOfADamagedFileKeepsTheReturnOrRecovers_data();
    void openOfADamagedFileKeepsTheReturnOrRecovers();
    void openOfAFileThatCannotBeOpenedChangesNothing();
    void recentListOrderAndTrimming();
    void settingsWrittenAfterAnotherWindow_data();
    void settingsWrittenAfterAnotherWindow();
    void saveOnAnUntitledReturnAsksForAName_data();
    void saveOnAnUntitledReturnAsksForAName();
    void saveAsMakesTheExtensionRf9_data();
    void saveAsMakesTheExtensionRf9();
    void saveAsRenamedOverAnExistingFileAsksFirst();
    void failedSavesKeepTheOldFileAndTheFlag_data();
    void failedSavesKeepTheOldFileAndTheFlag();
    void reopen();
    void importWritesThisYearsFile();
    void importOverAnExistingClientFileAsks();
    void importOfAFileThatCannotBeOpened();
    void closingAsksTheSaveQuestion();
    void startFile_data();
    void startFile();
    void fileDialogsStartInTheFolderOfTheReturn_data();
    void fileDialogsStartInTheFolderOfTheReturn();
    void openPathAsksFirstAndOpens();
    void spouseReturn_data();
    void spouseReturn();
    void spouseReturnRefusedWithoutConsent();
    // For a lock held by another program, main can also run as a second process when started as
    // --hold-lock with a lock file: it takes that QLockFile without waiting, prints "locked", and
    // keeps it until its standard input ends, or exits with 1 if the lock is already taken.
    void openingAFileAnotherProgramHolds_data();
    void openingAFileAnotherProgramHolds();
    void aLockLeftByAProgramNoLongerRunning_data();
    void aLockLeftByAProgramNoLongerRunning();
    void oneFileInTwoWindowsOfOneProgram();
    void aFolderWhereNoLockCanBeMadeOpensReadOnly();
    void lockPathsThatHoldNoLockFile_data();
    void lockPathsThatHoldNoLockFile();
    void everyNameOfAFileFindsItsOneLock();
    void aLockThatMayStillBeHeld_data();
    void aLockThatMayStillBeHeld();
    void recoveryCopyOfferedWhenItsFileOpens_data();
    void recoveryCopyOfferedWhenItsFileOpens();
    void returnsWithoutAFileLeftInRecoveryCopies_data();
    void returnsWithoutAFileLeftInRecoveryCopies();
    void outsideChangesAreNoticed();
    void watchingGoesOnAfterTheFileIsReplaced_data();
    void watchingGoesOnAfterTheFileIsReplaced();
};

// main runs this after FileCommandsTest in the same QApplication, offscreen unless QT_QPA_PLATFORM
// already names a platform, and ORs the two qExec results, so a failure in either class fails the
// run.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void windowScaleShowsAndReturnsTheSlider();
    void windowScaleGeometry();
    void shrinkFontSelectsAndReturnsTheAmount();
    void shrinkFontHelpOpensTheInstalledPage();
    void aboutBox();
    void insertTodayOnlyInSingleLineEdits();
    void deleteTempsKeepsAndReportsReadOnlyFiles();
    void masks_data();
    void masks();
    void defaultFileLocations();
    void helpAndManualOpenThroughTheShell();
    void desktopShellReportsMissingFilesAndFolders();
    void qtQuestionWithButtons_data();
    void qtQuestionWithButtons();
    void qtFileDialogFilters();
    void helpOpensInItsOwnWindowWhenTheDesktopCannot();
    void everyPageHasItsHelpSection();
    void installedHelpPagesAndManual();
    void spouseReturnDialogShowsAndReturnsTheNames();
};
