// Entries are never cut: a line field takes an entry longer than the 32,767
// characters a line field holds by default, and editing and saving it keeps
// every character.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <string>

#include "WindowTestSupport.h"
#include "answers/Answers.h"
#include "answers/Lines.h"
#include "answers/PageCatalogue.h"
#include "app/Main.h"
#include "files/ClientFile.h"

using tessel::app::MainWindow;
using tessel::test::WindowHarness;

class LongEntryTest : public QObject {
    Q_OBJECT

    static QString realPages() { return QStringLiteral(TESSEL_BUILD_PSF); }

    // The line field of page 1 that shows `line`.
    static QLineEdit* fieldOf(MainWindow& w, int line) {
        for (const auto& c : w.pageView().page().controls)
            if (auto* e = qobject_cast<QLineEdit*>(c.widget); e && tessel::FieldLine(c.tag) == line) return e;
        return nullptr;
    }

private slots:
    void initTestCase() {
        if (!QDir(realPages()).exists()) QSKIP("the page data has not been generated into the build tree");
    }

    void aFortyThousandCharacterEntryIsEditedAndSavedWhole() {
        WindowHarness h;
        // A copy of the sample in the test's own folder, its donor's address
        // 40,000 characters long.
        const int line = tessel::lines::Page1::DonorAddress.line;
        std::string text;
        for (int i = 0; text.size() < 40000; ++i) text += "Suite " + std::to_string(i) + ", ";
        text.resize(40000);
        text.back() = 'Z';
        const std::filesystem::path file = std::filesystem::path(h.dir.path().toStdString()) / "long.rf9";
        {
            tessel::TAnswer sample;
            QVERIFY(tessel::ReadClientFileAt(TESSEL_SAMPLE_RETURN, sample, "sample.rf9"));
            sample.SetText(1, 0, line, text);
            tessel::SaveClientFileAtomically(file, sample);
        }
        h.create({QString::fromStdString(file.string())}, realPages());
        MainWindow& w = h.show();
        QCOMPARE(w.document().page(), 1);
        QLineEdit* field = fieldOf(w, line);
        QVERIFY(field);
        QCOMPARE(field->text().size(), 40000);
        QCOMPARE(field->text().toStdString(), text);

        // Typed at its end, left with Tab, saved with Ctrl+S.
        h.focus(field);
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, " rear");
        QTest::keyClick(field, Qt::Key_Tab);
        const std::string edited = text + " rear";
        QCOMPARE(std::string(w.document().store().Text(1, 0, line)), edited);
        QVERIFY(w.isWindowModified());
        QAction* save = w.findChild<QAction*>(QStringLiteral("mnuSave"));
        QVERIFY(save);
        save->trigger();
        QVERIFY(!w.isWindowModified());

        tessel::TAnswer back;
        QVERIFY(tessel::ReadClientFileAt(file, back, "long.rf9"));
        QCOMPARE(back.Text(1, 0, line).size(), edited.size());
        QCOMPARE(std::string(back.Text(1, 0, line)), edited);
        // Shown again whole after the save.
        QCOMPARE(fieldOf(w, line)->text().size(), 40005);
    }
};

QTEST_MAIN(LongEntryTest)
#include "LongEntryTest.moc"
