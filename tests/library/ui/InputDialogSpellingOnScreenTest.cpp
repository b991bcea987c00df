// Spelling in the input dialog's text area (the crash report's note) on a
// display server, in English and German: the prepared text's misspelled word
// is not marked when the dialog opens (the program wrote it), a word typed is
// marked once the caret has left it and a known one never, the context
// menu's suggestion replaces the word and one undo takes it back; OK hands
// back what the user ended with.
// The context menu opens at once over a dictionary that takes seconds to
// find suggestions, saying that it looks for them until they come. Without
// a dictionary nothing is marked and one log line says which is missing,
// however often the dialog opens.

#include "common/HostileDictionaries.h"
#include "common/SpellingScenario.h"
#include "common/TestDictionaries.h"
#include "common/TestHome.h"
#include "library/ui/VizuDialog_Input.h"
#include "library/ui/VizuGUIConstUtil_UI_Input.h"
#include "MessageDialogTestSupport.h"

#include <QPushButton>

namespace {

using namespace qmtest;
namespace UI = VizuGUIConstUtil_UI;

class InputDialogSpellingOnScreen : public DialogsOnScreenFixture
{
protected:
    // The crash report's dialog with the text prepared, answered by the action.
    QString AskForNote(const QString& prepared, std::function<void(VizuDialog_Input&)> action)
    {
        WhenOnScreen<VizuDialog_Input>([&](VizuDialog_Input& window) {
            action(window);
            QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
        });
        QString note;
        EXPECT_EQ(UI::ShowInputDialog(600, 300, UI::g_Icon_Warning, QStringLiteral("CrashDetected"), true,
                                      QStringLiteral("SendLog"), QString(), QStringLiteral("Cancel"), note,
                                      prepared, nullptr),
                  e_DialogResult::OK);
        return note;
    }
};

TEST_F(InputDialogSpellingOnScreen, MarksWordsOnceTheCaretLeavesThemAndCorrectsFromTheContextMenu)
{
    for (const SpellingCase& c : kSpellingCases) {
        SCOPED_TRACE(c.language);
        UseBothTextSystems(QString::fromLatin1(c.language));
        const QString note = AskForNote(c.misspelled, [&](VizuDialog_Input& window) {
            QTest::mouseClick(window.teaInput()->viewport(), Qt::LeftButton);
            TypeLeaveAndCorrect(SpellingArea(window.teaInput()), window, c,
                                QStringLiteral("library_input_spelling_menu_%1")
                                    .arg(QString::fromLatin1(c.language).left(2)));
        });
        EXPECT_EQ(note, c.known + QLatin1Char(' ') + c.misspelled + QStringLiteral(" \n") + c.suggestion);
    }
}

TEST_F(InputDialogSpellingOnScreen, TheContextMenuOpensWhileTheDictionaryTakesSecondsOverSuggestions)
{
    struct Case
    {
        const char* language;
        QString looking, none;
    };
    const Case cases[] = {
        {"en_US", QStringLiteral("Looking for Suggestions..."), QStringLiteral("No Suggestions")},
        {"de_DE", QStringLiteral("Vorschläge werden gesucht..."), QStringLiteral("Keine Vorschläge")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        UseBothTextSystems(QString::fromLatin1(c.language));
        const QString folder = MakeTempFolder(QStringLiteral("dictionaries"));
        const QString name = VizuSpellChecker::DictionaryName(QString::fromLatin1(c.language));
        ASSERT_TRUE(WriteCompoundDictionary(folder, name));
        const DictionaryFolder hostile(folder);
        const QString shot =
            QStringLiteral("library_input_spelling_looking_%1").arg(QString::fromLatin1(c.language).left(2));
        AskForNote(QString(), [&](VizuDialog_Input& window) {
            VizuSpellingTextArea& area = SpellingArea(window.teaInput());
            TypeText(&area, CompoundHostileWord() + QLatin1Char(' '));
            SettleSpelling(area);
            ASSERT_EQ(MarkedWords(area), QStringList{CompoundHostileWord()});
            QStringList opened;
            QMenu* menu = ShowContextMenuOver(area, 0, CompoundHostileWord().size(), &opened);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(opened.value(0).toStdString(), c.looking.toStdString());
            EXPECT_FALSE(
                windowtest::SaveScreenshot(shot, window.frameGeometry().united(menu->geometry())).isEmpty());
            ASSERT_TRUE(WaitForSuggestions(*menu));
            EXPECT_EQ(ActionTexts(*menu).value(0).toStdString(), c.none.toStdString());
            EXPECT_FALSE(windowtest::SaveScreenshot(shot + QStringLiteral("_none"),
                                                    window.frameGeometry().united(menu->geometry()))
                             .isEmpty());
            menu->close();
        });
    }
}

// The menu closed while the dictionary still looks for its suggestions, the
// words typed next are marked before they come, and they still come.
TEST_F(InputDialogSpellingOnScreen, WordsTypedWhileTheDictionaryLooksForSuggestionsAreMarkedAtOnce)
{
    UseBothTextSystems(QStringLiteral("en_US"));
    const QString folder = MakeTempFolder(QStringLiteral("dictionaries"));
    ASSERT_TRUE(WriteCompoundDictionary(folder, QStringLiteral("en_US")));
    const DictionaryFolder hostile(folder);
    AskForNote(QString(), [&](VizuDialog_Input& window) {
        VizuSpellingTextArea& area = SpellingArea(window.teaInput());
        const QString word = CompoundHostileWord();
        TypeText(&area, word + QLatin1Char(' '));
        SettleSpelling(area);
        ASSERT_EQ(MarkedWords(area), QStringList{word});
        QSignalSpy suggested(VizuSpellChecker::ForProgramLanguage().get(), &VizuSpellChecker::Suggested);
        QStringList opened;
        QMenu* menu = ShowContextMenuOver(area, 0, word.size(), &opened);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(opened.value(0), LookingForSuggestions());
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(windowtest::WaitFor([&] { return !menu->isVisible(); }));

        // Runs of "a" are the dictionary's words, any other letter makes one it does not know.
        TypeText(&area, QStringLiteral("aaaa bab aaa cab "));
        SettleSpelling(area);
        EXPECT_EQ(MarkedWords(area), QStringList({word, QStringLiteral("bab"), QStringLiteral("cab")}));
        EXPECT_EQ(suggested.count(), 0) << "the words waited for the suggestions";

        ASSERT_TRUE(suggested.count() > 0 || suggested.wait(60000)) << "the suggestions did not come";
        menu = ShowContextMenuOver(area, 0, word.size(), &opened);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(opened.value(0), QStringLiteral("No Suggestions"));
        menu->close();
    });
}

TEST_F(InputDialogSpellingOnScreen, WithoutADictionaryMarksNothingAndLogsOnce)
{
    for (const SpellingCase& c : kSpellingCases) {
        SCOPED_TRACE(c.language);
        UseBothTextSystems(QString::fromLatin1(c.language));
        const QString folder = MakeTempFolder(QStringLiteral("nodictionaries"));
        const DictionaryFolder empty(folder);
        log.Clear();
        for (int opening = 0; opening < 2; ++opening)
            AskForNote(c.misspelled, [&](VizuDialog_Input& window) {
                QTest::mouseClick(window.teaInput()->viewport(), Qt::LeftButton);
                TypeWithoutDictionary(SpellingArea(window.teaInput()), c);
            });
        ExpectOneMissingDictionaryLine(log.Messages(VizuModule_Log::e_Level::Warning), c, folder);
    }
}

} // namespace
