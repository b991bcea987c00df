// The crash report's input dialog and a script's error list on a display
// server (Xvfb, xcb), opened as the program opens them, in English and German:
// each is grabbed from the screen, checked for text that would not fit and
// controls that overlap, and answered as a user would. Offscreen the suite
// skips itself; the program's "_on_screen" test runs it under xvfb-run.

#include "common/AltKeys.h"
#include "library/ui/VizuDialog_Details.h"
#include "library/ui/VizuDialog_Input.h"
#include "library/ui/VizuGUIConstUtil_UI_Input.h"
#include "MessageDialogTestSupport.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace qmtest;
namespace UI = VizuGUIConstUtil_UI;

// Adds nothing to its base; the class exists to give these tests a suite name of their own.
class InputDetailsDialogsOnScreen : public DialogsOnScreenFixture
{
};

// The dialog is opened by the same call in each language and answered from inside the action, so
// the layout is checked with the texts a user sees.
TEST_F(InputDetailsDialogsOnScreen, CrashReportInBothLanguages)
{
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        SCOPED_TRACE(language.toStdString());
        // Comes before the dialog is opened, because its captions and messages are to be in this
        // language.
        UseBothTextSystems(language);
        // Filled from the open window and used after it has closed, to work out the expected
        // answer.
        QString prepared;
        WhenOnScreen<VizuDialog_Input>([&](VizuDialog_Input& window) {
            ExpectNothingClippedOrOverlapping(window,
                                              {window.labMessage(), window.labExplanation(),
                                               window.teaInput(), window.cbxNeverShowAgain(), window.bbnOK(),
                                               window.bbnCancel(), window.bbnAlternate(), window.cnvLogo()},
                                              {window.labMessage(), window.labExplanation()});
            EXPECT_EQ(window.width(), 600);
            // The area takes what the texts and buttons leave over, so longer wording in one
            // language could squeeze it; this is the least height accepted.
            EXPECT_GE(window.teaInput()->height(), 150);
            // Read before anything is typed; later it would already contain the user's line.
            prepared = window.teaInput()->toPlainText();
            SaveScreenshot(window, QStringLiteral("input_crashreport"), language);
            // The user adds a line below the prepared text and sends it.
            QTest::mouseClick(window.teaInput()->viewport(), Qt::LeftButton);
            // The click puts the caret wherever it lands in the prepared text. Control and End
            // move it to the very end, so the new line cannot split a sentence.
            QTest::keyClick(window.teaInput(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(window.teaInput(), Qt::Key_Return);
            QTest::keyClicks(window.teaInput(), QStringLiteral("I was exporting."));
            QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
        });
        QString note;
        EXPECT_EQ(UI::ShowInputDialog(600, 300, UI::g_Icon_Warning, QStringLiteral("CrashDetected"), true,
                                      QStringLiteral("SendLog"), QString(), QStringLiteral("Cancel"), note,
                                      QStringLiteral("Please give us some information about what you were "
                                                     "doing..."),
                                      nullptr),
                  e_DialogResult::OK);
        // The prepared text comes back whole, followed by the line break from Return and the typed
        // sentence.
        EXPECT_EQ(note, prepared + QStringLiteral("\nI was exporting."));
    }
}

// Alt and a letter that none of the dialog's buttons marks types nothing
// into the report; AltGr's characters do.
TEST_F(InputDetailsDialogsOnScreen, NoAltLetterTypesIntoTheCrashReportInEitherLanguage)
{
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        SCOPED_TRACE(language.toStdString());
        UseBothTextSystems(language);
        WhenOnScreen<VizuDialog_Input>([&](VizuDialog_Input& window) {
            QPlainTextEdit* area = window.teaInput();
            area->setFocus();
            // On a display server the focus arrives some time after it is asked for, and keys sent
            // earlier would not reach the area.
            ASSERT_TRUE(windowtest::WaitFor([&] { return QApplication::focusWidget() == area; }));
            // Which letters the buttons mark depends on their captions and so on the language. Out
            // of the four candidates only the unmarked ones are kept, since a marked one would
            // press its button.
            const std::vector<Qt::Key> letters =
                altkeys::LettersNoButtonMarks(window, {Qt::Key_E, Qt::Key_Q, Qt::Key_W, Qt::Key_X});
            // Keeps the test from passing with hardly a letter to try, should new captions mark
            // most of the candidates.
            ASSERT_GE(letters.size(), 2U);
            // Reads the area anew at each call, so the helpers can compare its text before and
            // after a key.
            const altkeys::TextOf text = [area] { return area->toPlainText(); };
            // The letters go first because they must leave the text as it is; the AltGr characters
            // then change it.
            altkeys::ExpectUnmarkedLettersTypeNothing(area, text, letters);
            altkeys::ExpectAltGrCharactersTyped(area, text);
            QTest::mouseClick(window.bbnCancel(), Qt::LeftButton);
        });
        QString note;
        UI::ShowInputDialog(600, 300, UI::g_Icon_Warning, QStringLiteral("CrashDetected"), true,
                            QStringLiteral("SendLog"), QString(), QStringLiteral("Cancel"), note,
                            QStringLiteral("Please give us some information about what you were doing..."),
                            nullptr);
    }
}

// The long line must widen the list's column and be reached by scrolling, while the window keeps
// the size it was asked for.
TEST_F(InputDetailsDialogsOnScreen, ScriptErrorsWithAnOverWideLineInBothLanguages)
{
    const QString wide = QStringLiteral(
        "Error 48 in Create.jsx, line 212: the folder \"/Users/editor/Documents/Jobs/2011/Spring "
        "catalogue/Assignments/Chapter 12 - The long way home/Previews\" could not be created.");
    const QStringList lines{QStringLiteral("Error 21 in Create.jsx, line 87: undefined is not an object."),
                            wide,
                            QStringLiteral("Error 30614 in Export.jsx, line 5: the document is not open.")};
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        SCOPED_TRACE(language.toStdString());
        UseBothTextSystems(language);
        // The first language's pass ends with the box ticked and 1 stored. Without this reset the
        // second pass would return that remembered OK and never open the dialog.
        VizuModule_Preferences::SetUserPref(NeverShowKey(), false, false, 0);
        WhenOnScreen<VizuDialog_Details>([&](VizuDialog_Details& window) {
            ExpectNothingClippedOrOverlapping(window,
                                              {window.labMessage(), window.lsbDetails(),
                                               window.cbxNeverShowAgain(), window.bbnOK(), window.bbnCancel(),
                                               window.bbnAlternate(), window.cnvLogo()},
                                              {window.labMessage()});
            // Here the height is checked as well: neither the over-wide line nor the longer
            // language may make the window grow.
            EXPECT_EQ(window.size(), QSize(650, 200));
            QTreeWidget* list = window.lsbDetails();
            EXPECT_EQ(list->topLevelItemCount(), 3);
            // The column must hold the longest line in full with at least 10 pixels to spare,
            // otherwise its end would be cut off even after scrolling.
            EXPECT_GE(list->columnWidth(0), QFontMetricsF(list->font()).horizontalAdvance(wide) + 10);
            EXPECT_TRUE(list->horizontalScrollBar()->isVisible()) << "the over-wide line scrolls";
            // Makes sure the caption beside the box has the room it asks for in either language.
            EXPECT_LE(window.cbxNeverShowAgain()->sizeHint().width(), window.cbxNeverShowAgain()->width());
            SaveScreenshot(window, QStringLiteral("details_scripterrors"), language);
            // The user scrolls to the line's end, looks, and closes with the box ticked.
            list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
            QTest::mouseClick(window.cbxNeverShowAgain(), Qt::LeftButton, {}, QPoint(8, 10));
            QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
        });
        EXPECT_EQ(UI::ShowOptionalDetailsDialog(650, 200, UI::g_Icon_Error, QStringLiteral("ScriptErrors"),
                                                lines, QStringLiteral("OK"), QString(), QString(),
                                                NeverShowKey(), false),
                  e_DialogResult::OK);
        // Also shows that the click at that point really hit the box, since OK without a tick
        // would not be remembered.
        EXPECT_EQ(Stored(), 1) << "the ticked box kept the answer";
    }
}

// Only the list takes up the added space. Its top left corner stays put, and the button moves by
// the full difference without changing its size.
TEST_F(InputDetailsDialogsOnScreen, TheUserResizesTheDetailsWindow)
{
    WhenOnScreen<VizuDialog_Details>([&](VizuDialog_Details& window) {
        // Positions from before the resize, against which the new ones are measured.
        const QRect list = window.lsbDetails()->geometry();
        const QRect ok = window.bbnOK()->geometry();
        const QSize before = window.size();
        window.resize(before.width() + 150, before.height() + 120);
        // The display server applies the new size and the layout follows it only as events are
        // run, so the geometry is not read at once.
        QTest::qWait(50);
        // If the window did not take the size, the two comparisons below would mean nothing, so
        // the action ends here.
        ASSERT_EQ(window.size(), before + QSize(150, 120));
        EXPECT_EQ(window.lsbDetails()->geometry(), list.adjusted(0, 0, 150, 120));
        EXPECT_EQ(window.bbnOK()->geometry(), ok.translated(150, 120));
        // Escape answers Cancel although the call below names no caption for a cancel button.
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(UI::ShowDetailsDialog(650, UI::g_Icon_Error, QStringLiteral("ScriptErrors"),
                                    {QStringLiteral("one")}, QStringLiteral("OK"), QString(), QString()),
              e_DialogResult::Cancel);
}

} // namespace
