// Spelling in the note dialog's text area on a display server, in English
// and German: the note's misspelled text, which the program put into the
// area, is not marked when the dialog opens, a word typed is marked once the
// caret has left it and a known one never, the context menu's suggestion
// replaces the word and one undo takes it back; the note keeps what the user
// ended with.
// Without a dictionary nothing is marked and one log line says which is
// missing, however often the dialog opens.

#include "common/SpellingScenario.h"
#include "common/TestDictionaries.h"
#include "common/TestHome.h"
#include "library/files/VizuModule_Log.h"
#include "NoteDialogTestSupport.h"

#include <QPushButton>

using namespace notedialogtest;

namespace {

class NoteDialogSpellingOnScreen : public NoteDialogFixture
{
protected:
    void SetUp() override
    {
        NoteDialogFixture::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
    }
};

TEST_F(NoteDialogSpellingOnScreen, MarksWordsOnceTheCaretLeavesThemAndCorrectsFromTheContextMenu)
{
    for (const qmtest::SpellingCase& c : qmtest::kSpellingCases) {
        SCOPED_TRACE(c.language);
        UseLanguage(QString::fromLatin1(c.language));
        Box(0)->cp_Text(c.misspelled);
        QMNoteDialog dialog;
        const WhenShown script([&](QMNoteDialog* d) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            VizuSpellingTextArea& area = qmtest::SpellingArea(d->teaInput());
            qmtest::SettleSpelling(area);
            EXPECT_FALSE(d->IsModified()) << "opening is no edit";
            qmtest::TypeLeaveAndCorrect(area, *d, c, ShotName(QStringLiteral("note_dialog_spelling_menu")));
            QTest::mouseClick(d->psbOK(), Qt::LeftButton);
        });
        dialog.ShowModal(assignment, Box(0), false);
        EXPECT_EQ(script.shown, 1);
        EXPECT_EQ(Box(0)->cp_Text(),
                  c.known + QLatin1Char(' ') + c.misspelled + QStringLiteral(" \n") + c.suggestion);
    }
}

TEST_F(NoteDialogSpellingOnScreen, WithoutADictionaryMarksNothingAndLogsOnce)
{
    for (const qmtest::SpellingCase& c : qmtest::kSpellingCases) {
        SCOPED_TRACE(c.language);
        UseLanguage(QString::fromLatin1(c.language));
        const QString folder = qmtest::MakeTempFolder(QStringLiteral("nodictionaries"));
        const qmtest::DictionaryFolder empty(folder);
        VizuModule_Log::TestCapture log;
        for (int opening = 0; opening < 2; ++opening) {
            QMNoteDialog dialog;
            const WhenShown script([&](QMNoteDialog* d) {
                qmtest::TypeWithoutDictionary(qmtest::SpellingArea(d->teaInput()), c);
                QTest::mouseClick(d->psbOK(), Qt::LeftButton);
            });
            dialog.ShowModal(assignment, Box(0), false);
            EXPECT_EQ(script.shown, 1);
        }
        qmtest::ExpectOneMissingDictionaryLine(log.Messages(VizuModule_Log::e_Level::Warning), c, folder);
    }
}

} // namespace
