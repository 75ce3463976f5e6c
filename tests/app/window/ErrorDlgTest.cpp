// The error dialog: caption, message, beep and buttons for the codes of the
// catalog, and ReportError showing it modally.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <vector>

#include "app/ErrorDlg.h"
#include "errors/ErrorReport.h"
#include "platform/Fakes.h"

using tessel::app::TfrmErrorDlg;

class ErrorDlgTest : public QObject {
    Q_OBJECT

private slots:
    // Each row's code holds the message number in all but its last digit and an added instruction
    // code in the last digit, since texts() checks MessageNo against code / 10 and
    // AddedInstructCode against code % 10; for example, 33020 gives message 3302 with instruction
    // 0.
    void texts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("beeps");

        // Message 3302 puts the extra text after the colon and is the one row that does not beep.
        QTest::newRow("3302 with a path")
            << 33020 << "C:\\Data\\smith.rf9"
            << "Tessel_19 - Message 3302"
            << "3302-An error occurred when Tessel attempted to open the file: C:\\Data\\smith.rf9" << 0;
        // 21192 gives message 2119 with instruction 2; the extra text "abc" ends the message, and
        // the dialog beeps once.
        QTest::newRow("2119 with its text") << 21192 << "abc"
                                            << "Tessel_19 - Message 2119"
                                            << "2119-Str2Float_0. An error occurred while Tessel was "
                                               "attempting to convert this text to a real "
                                               "number: abc"
                                            << 1;
        // 11384 gives message 1138, which has no text in the catalog, so the message is the
        // generic one with two spaces before the number; the caption still names 1138.
        QTest::newRow("not in the catalog") << 11384 << "x"
                                            << "Tessel_19 - Message 1138"
                                            << "Unidentified error -  1138" << 1;
        // This row and the next share message 1804 but differ in the last digit: 18040 appends the
        // extra text, while 18043 gives a different text with nothing appended.
        QTest::newRow("1804 from 18040")
            << 18040 << "12,000,000,000"
            << "Tessel_19 - Message 1804"
            << "1804-The gift tax on this amount is beyond what Tessel computes: 12,000,000,000" << 1;
        QTest::newRow("1804 from 18043")
            << 18043 << ""
            << "Tessel_19 - Message 1804"
            << "1804-An error occurred when Tessel attempted to create an answer "
               "structure for the file to be opened. "
            << 1;
        // For 1101 the extra text "smith.txt" is left out of the message altogether.
        QTest::newRow("1101 ignores its text") << 11010 << "smith.txt"
                                               << "Tessel_19 - Message 1101"
                                               << "1101-You should save client files with the extension rf9. "
                                                  "The extension of this file is being "
                                                  "changed to rf9. "
                                               << 1;
        QTest::newRow("1401") << 14010 << ""
                              << "Tessel_19 - Message 1401"
                              << "1401-Clear page error in Main. " << 1;
    }

    void texts() {
        QFETCH(int, code);
        QFETCH(QString, extra);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        QFETCH(int, beeps);

        tessel::platform::FakeSound sound;
        tessel::platform::FakeMessageBoxes boxes;
        // Building the dialog alone sets its caption and text and plays the beep, so no exec() is
        // needed before these checks.
        TfrmErrorDlg dialog(code, extra, sound, boxes);
        QCOMPARE(dialog.windowTitle(), caption);
        QCOMPARE(dialog.message(), message);
        QCOMPARE(dialog.findChild<QLabel*>("MessageLbl")->text(), message);
        QCOMPARE(sound.beeps, beeps);
        QCOMPARE(dialog.TheErrNo, code);
        QCOMPARE(dialog.TheErrStr, extra);
        QCOMPARE(dialog.MessageNo, code / 10);
        QCOMPARE(dialog.AddedInstructCode, code % 10);
        // The dialog shows its text itself and must never ask a question through the message-box
        // service.
        QVERIFY(boxes.questions.isEmpty());
    }

    void layout() {
        tessel::platform::FakeSound sound;
        tessel::platform::FakeMessageBoxes boxes;
        // Without an extra text, TheErrStr stays an empty QString.
        TfrmErrorDlg dialog(11080, sound, boxes);
        QCOMPARE(dialog.message(), QStringLiteral("Unidentified error -  1108"));
        QCOMPARE(dialog.TheErrStr, QString());
        QCOMPARE(dialog.size(), QSize(579, 457));
        // Equal minimum and maximum sizes mean the user cannot resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        auto* ok = dialog.findChild<QPushButton*>("cbtnOk");
        auto* help = dialog.findChild<QPushButton*>("cbtnHelp");
        QCOMPARE(ok->text(), QStringLiteral("Ok"));
        QCOMPARE(help->text(), QStringLiteral("?"));
        QCOMPARE(help->accessibleName(), QStringLiteral("Help on this message"));
        // The button geometries are fixed pixel rectangles, so any layout change must keep these
        // positions.
        QCOMPARE(ok->geometry(), QRect(415, 404, 127, 30));
        QCOMPARE(help->geometry(), QRect(32, 399, 32, 32));
        QVERIFY(dialog.findChild<QLabel*>("MessageLbl")->wordWrap());
    }

    void buttonsClose_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("helpOn");  // the message whose help opens; 0: none
        // Ok opens no help; "?" opens help on the message number, 2121 for the code 21212 reported
        // below.
        QTest::newRow("Ok") << "cbtnOk" << int(TfrmErrorDlg::Ok) << 0;
        QTest::newRow("?") << "cbtnHelp" << int(TfrmErrorDlg::Help) << 2121;
    }

    // ReportError shows the dialog modally; either button closes it, and "?"
    // opens the help about the message.
    void buttonsClose() {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(int, helpOn);
        // The fakes are shared pointers because InstallErrorDialog keeps them after this call; it
        // returns the previous reporter, which is put back later.
        auto sound = std::make_shared<tessel::platform::FakeSound>();
        auto boxes = std::make_shared<tessel::platform::FakeMessageBoxes>();
        std::vector<int> helped;
        const auto previous =
            tessel::app::InstallErrorDialog(sound, boxes, [&helped](int messageNo) { helped.push_back(messageNo); });
        // A small window in a corner of the screen reports.
        QWidget reporter;
        reporter.setGeometry(0, 0, 200, 100);
        reporter.show();
        // An active small window in the top-left corner lets the test tell a dialog centred on the
        // screen from one centred on this window.
        QApplication::setActiveWindow(&reporter);
        QVERIFY(QTest::qWaitForWindowActive(&reporter));
        QString shownText;
        QPoint offCentre(1000, 1000);
        int closedWith = -1;
        // ReportError blocks in the dialog's modal loop, so this zero-delay timer fires only once
        // that loop runs; it finds the dialog as the active modal widget, records its text and
        // position, then clicks the chosen button to end the loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmErrorDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shownText = dialog->message();
            offCentre = dialog->geometry().center() - dialog->screen()->geometry().center();
            connect(dialog, &QDialog::finished, [&](int r) { closedWith = r; });
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        tessel::ReportError(21212, "12x");
        // The old reporter is restored before any check, so a failing QCOMPARE, which returns
        // early, cannot leave this test's dialog installed.
        tessel::SetErrorReporter(previous);
        QCOMPARE(shownText,
                 QStringLiteral(
                     "2121-Str2Int. An error occurred while Tessel was attempting to convert this text to "
                     "an integer number: 12x"));
        QCOMPARE(closedWith, result);
        QCOMPARE(helped, helpOn ? std::vector<int>{helpOn} : std::vector<int>{});
        // Centred on the screen (give or take the window frame), not on the reporting window.
        QVERIFY2(offCentre.manhattanLength() <= 10, "the dialog is not centred on the screen");
        QCOMPARE(sound->beeps, 1);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Only the Recover button makes ReportErrorWithChoice return true; Ok and "?" both return
    // false.
    void damagedFileOffersRecover_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("Recover") << "cbtnChoice" << true;
        QTest::newRow("Ok") << "cbtnOk" << false;
        QTest::newRow("?") << "cbtnHelp" << false;
    }

    // A damaged client file: the message names the whole path and the line,
    // all of it visible, and offers Recover in the same box.
    void damagedFileOffersRecover() {
        QFETCH(QString, button);
        QFETCH(bool, chosen);
        auto sound = std::make_shared<tessel::platform::FakeSound>();
        auto boxes = std::make_shared<tessel::platform::FakeMessageBoxes>();
        const auto previous = tessel::app::InstallErrorDialog(sound, boxes);
        // A long path with spaces and an "&" tests that the label wraps the whole text.
        const std::string extra =
            "/home/preparer/Documents/Tessel_19/Files/Smith & Jones family returns/2019/"
            "smith-jones-gifts-to-grandchildren.rf9: line 3227: file ends before page 6, copy 2";
        QString shown, choiceText;
        bool fits = false, okFocused = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmErrorDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            shown = dialog->message();
            auto* label = dialog->findChild<QLabel*>("MessageLbl");
            // The label fits when the height it needs at its current width is no more than its
            // actual height, so nothing is cut off.
            fits = label->heightForWidth(label->width()) <= label->height();
            auto* choice = dialog->findChild<QPushButton*>("cbtnChoice");
            QVERIFY(choice);
            choiceText = choice->text();
            QVERIFY(choice->isVisible());
            QVERIFY(!choice->geometry().intersects(dialog->findChild<QPushButton*>("cbtnOk")->geometry()));
            // Ok, not Recover, holds the focus when the dialog opens.
            okFocused = dialog->focusWidget() == dialog->findChild<QPushButton*>("cbtnOk");
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        const bool result = tessel::ReportErrorWithChoice(33020, extra, "Recover");
        tessel::SetErrorReporter(previous);
        QCOMPARE(result, chosen);
        QCOMPARE(shown, QStringLiteral("3302-An error occurred when Tessel attempted to open the file: ") +
                            QString::fromStdString(extra));
        QVERIFY2(fits, "the whole message is visible");
        QCOMPARE(choiceText, QStringLiteral("Recover"));
        QVERIFY(okFocused);
        // Like the 3302 row in texts(), this report does not beep.
        QCOMPARE(sound->beeps, 0);

        // Other reports have no such button.
        tessel::app::TfrmErrorDlg plain(33020, QString::fromStdString(extra), *sound, *boxes);
        QVERIFY(!plain.findChild<QPushButton*>("cbtnChoice"));
    }
};

QTEST_MAIN(ErrorDlgTest)
#include "ErrorDlgTest.moc"
