// The note dialog on a display server: its frame without a close button,
// its controls at their places in a body of 400 × 260 without a menu bar,
// the swatch in the note's colour, its texts for a new and an existing note
// in English and German, the text-fit check and the screenshots.

#include "common/AltKeys.h"
#include "common/ShownText.h"
#include "common/TextFit.h"
#include "NoteDialogTestSupport.h"
#include "tests/common/TestPaths.h"
#include "ui/QMModule_UI.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace notedialogtest;

namespace {

class NoteDialogOnScreen : public NoteDialogFixture
{
protected:
    void SetUp() override
    {
        NoteDialogFixture::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
        QDir().mkpath(qmtest::paths::Screenshots());
    }
};

TEST_F(NoteDialogOnScreen, ShowsANewAndAnExistingNoteInBothLanguages)
{
    struct Case
    {
        const char* language;
        bool isNew;
        QString text, color, remove, title, shot;
    };
    const Case cases[] = {
        {"en_US", false, "Note Text:", "Note Color:", "Remove", "Note", "note_dialog_existing"},
        {"en_US", true, "Note Text:", "Note Color:", "Cancel", "Note", "note_dialog_new"},
        {"de_DE", false, "Notiztext:", "Notizfarbe:", "Entfernen", "Notiz", "note_dialog_existing"},
        {"de_DE", true, "Notiztext:", "Notizfarbe:", "Abbrechen", "Notiz", "note_dialog_new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.isNew ? " new" : " existing"));
        UseLanguage(QString::fromLatin1(c.language));
        const int32_t id = c.isNew ? AddNote() : 0;
        if (!c.isNew)
            Box(0)->cp_Text(QStringLiteral("Call the printer about the second proof.\nCheck the "
                                           "captions on page 3."));
        QMNoteDialog dialog;
        const WhenShown script([&](QMNoteDialog* d) {
            EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            // A dialog: named by its title, with no menu bar of its own.
            EXPECT_EQ(d->windowTitle(), c.title);
            for (const QMenuBar* bar : d->findChildren<QMenuBar*>())
                EXPECT_FALSE(bar->isVisible());
            EXPECT_EQ(d->Body()->geometry(), QRect(0, 0, 400, 260));
            EXPECT_EQ(d->size(), QSize(400, 260));
            EXPECT_EQ(d->Body()->size(), QSize(400, 260));
            EXPECT_EQ(d->minimumSize(), d->maximumSize());
            windowtest::ExpectRects({{"labText", d->labText()},
                                     {"psbOK", d->psbOK()},
                                     {"teaInput", d->teaInput()},
                                     {"psbRemove", d->psbRemove()},
                                     {"cnvColor", d->cnvColor()},
                                     {"labColor", d->labColor()}},
                                    {{"labText", {20, 20, 140, 20}},
                                     {"psbOK", {280, 225, 100, 20}},
                                     {"teaInput", {20, 50, 360, 165}},
                                     {"psbRemove", {20, 225, 100, 20}},
                                     {"cnvColor", {360, 20, 20, 20}},
                                     {"labColor", {210, 20, 140, 20}}});
            EXPECT_EQ(d->labText()->text(), c.text);
            EXPECT_EQ(d->labColor()->text(), c.color);
            EXPECT_EQ(qmtest::ShownCaption(d->psbRemove()->text()), c.remove);
            EXPECT_TRUE(d->psbOK()->isDefault());
            EXPECT_TRUE(d->teaInput()->tabChangesFocus());
            // Whichever moment the window manager activates the window, the text area takes the focus.
            EXPECT_EQ(d->focusWidget(), d->teaInput());
            // The swatch: the note's colour inside a black outline.
            const QImage swatch = d->cnvColor()->grab().toImage();
            EXPECT_EQ(swatch.pixelColor(10, 10), Box(id)->cp_Background().ToQColor());
            EXPECT_EQ(swatch.pixelColor(0, 0), QColor(Qt::black));
            EXPECT_EQ(qmtest::TextFitProblems(*d), QStringList());
            // Shown is not yet drawn: the picture waits for the window's first exposure.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            windowtest::SaveWindowScreenshot(*d, ShotName(c.shot));
            // Tab leaves the text area without entering a tab.
            QTest::keyClick(d->teaInput(), Qt::Key_Tab);
            EXPECT_FALSE(d->teaInput()->toPlainText().contains(QLatin1Char('\t')));
            QTest::mouseClick(d->psbOK(), Qt::LeftButton);
        });
        dialog.ShowModal(assignment, Box(id), c.isNew);
        EXPECT_EQ(script.shown, 1);
        EXPECT_FALSE(dialog.IsModified());
    }
}

// An existing note opened: what the user types at once, blanks and a new
// line among it, replaces the note's text; no key closes the dialog.
TEST_F(NoteDialogOnScreen, WhatTheUserTypesAtOnceReplacesTheNoteInBothLanguages)
{
    const std::pair<const char*, QString> cases[] = {
        {"en_US", QStringLiteral("Call the printer\nthen check page 3")},
        {"de_DE", QStringLiteral("Die Druckerei anrufen\ndann Seite 3 pruefen")},
    };
    for (const auto& [language, typed] : cases) {
        SCOPED_TRACE(language);
        UseLanguage(QString::fromLatin1(language));
        Box(0)->cp_Text(QStringLiteral("Check the captions."));
        QMNoteDialog dialog;
        const WhenShown script([&](QMNoteDialog* d) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
            windowtest::TypeIntoWindow(d->windowHandle(), typed);
            EXPECT_TRUE(d->isVisible()) << "a key the user typed closed the dialog";
            if (d->isVisible()) QTest::mouseClick(d->psbOK(), Qt::LeftButton);
        });
        dialog.ShowModal(assignment, Box(0), false);
        EXPECT_EQ(script.shown, 1);
        EXPECT_EQ(Box(0)->cp_Text().toStdString(), typed.toStdString());
    }
}

// The story editor leaves the shared bar's insert commands enabled, among
// them Shift+Tab for a right indent tab; in the dialog the key still goes
// back from control to control.
TEST_F(NoteDialogOnScreen, TabAndShiftTabMoveTheFocusWhileTheStoryEditorsInsertCommandsAreOn)
{
    const MenuItemPtr edit = QMMenuBar::Instance()->Child(QStringLiteral("EditMenu"));
    ASSERT_TRUE(edit);
    QMModule_UI::AddMenuGroup_InsertChars(edit);
    for (const char* name : {"InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu"})
        edit->Child(QString::fromLatin1(name))->SetEnabled(true);
    QMNoteDialog dialog;
    const WhenShown script([&](QMNoteDialog* d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ASSERT_EQ(QApplication::focusWidget(), d->teaInput());
        struct Step
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QWidget* focus;
        };
        const Step steps[] = {
            {Qt::Key_Backtab, Qt::ShiftModifier, d->psbOK()},
            {Qt::Key_Backtab, Qt::ShiftModifier, d->psbRemove()},
            {Qt::Key_Backtab, Qt::ShiftModifier, d->teaInput()},
            {Qt::Key_Tab, Qt::NoModifier, d->psbRemove()},
            {Qt::Key_Tab, Qt::NoModifier, d->psbOK()},
            {Qt::Key_Tab, Qt::NoModifier, d->teaInput()},
        };
        for (const Step& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
            EXPECT_EQ(QApplication::focusWidget(), step.focus) << step.focus->objectName().toStdString();
        }
        EXPECT_EQ(d->teaInput()->toPlainText(), QStringLiteral("A"));
        QTest::mouseClick(d->psbOK(), Qt::LeftButton);
    });
    dialog.ShowModal(assignment, Box(0), false);
    EXPECT_EQ(script.shown, 1);
}

// The dialog shows no menu bar: Alt and a letter that none of its buttons
// marks types nothing into the note, while the characters of AltGr do.
TEST_F(NoteDialogOnScreen, NoAltLetterTypesIntoTheNoteInEitherLanguage)
{
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        UseLanguage(QString::fromLatin1(code));
        QMNoteDialog dialog;
        const WhenShown script([&](QMNoteDialog* d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            QPlainTextEdit* area = d->teaInput();
            ASSERT_EQ(QApplication::focusWidget(), area);
            const std::vector<Qt::Key> letters =
                altkeys::LettersNoButtonMarks(*d, {Qt::Key_E, Qt::Key_Q, Qt::Key_W, Qt::Key_X});
            ASSERT_GE(letters.size(), 2U);
            const altkeys::TextOf text = [area] { return area->toPlainText(); };
            altkeys::ExpectUnmarkedLettersTypeNothing(area, text, letters);
            altkeys::ExpectAltGrCharactersTyped(area, text);
            QTest::mouseClick(d->psbOK(), Qt::LeftButton);
        });
        dialog.ShowModal(assignment, Box(0), false);
        EXPECT_EQ(script.shown, 1);
    }
}

} // namespace
