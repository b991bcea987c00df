// The recipient types in the Frettling window, a dialog comes up, and the
// recipient closes it by Return, Escape or a click and types on: the keys go
// on into the story, and the window's title marks the unsaved edit. The
// program's "_on_screen" test runs the suite on a bare display,
// "_on_screen_window_manager" under a window manager.

#include "common/TypingAfterDialogs.h"
#include "RecipientProgram.h"
#include "textkit/document/FTDocument.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"

#include <functional>

namespace {

using recipienttest::RecipientProgram;

class RecipientKeyboardOnScreen : public RecipientProgram
{
protected:
    void SetUp() override
    {
        RecipientProgram::SetUp();
        SKIP_WITHOUT_X_KEYBOARD();
    }
};

TEST_F(RecipientKeyboardOnScreen, TypingGoesOnIntoTheStoryAfterADialogOfTheFrettlingWindowCloses)
{
    struct Dialog
    {
        const char* name;
        // Brings the dialog up from the story being typed in.
        std::function<void()> keys;
        // Ready to type on into the story after it.
        std::function<void()> after;
        // The story is saved: the title's mark of an unsaved edit comes back with the next key.
        bool saves;
    };
    const Dialog dialogs[] = {
        {"the first save's information", [] { xinput::Key(QStringLiteral("ctrl+s")); }, [] {}, true},
        {"the locked story's warning",
         [] {
             xinput::Key(QStringLiteral("ctrl+l"));
             xinput::Type(QStringLiteral("x"));
         },
         [] { xinput::Key(QStringLiteral("ctrl+l")); }, false},
    };
    for (const Dialog& dialog : dialogs) {
        for (const typingtest::Way& way : typingtest::Ways()) {
            SCOPED_TRACE(std::string(dialog.name) + ", closed by " + way.name);
            TearDown();
            SetUp();
            Start();
            ASSERT_TRUE(ShowFrettling());
            auto* frettling = AssignmentWindow<QMFrettlingWindow>(QMFrettlingWindow::kWindowID);
            ASSERT_TRUE(frettling);
            QMEditField* field = frettling->steFrettledContents();
            frettling->activateWindow();
            field->setFocus();
            ASSERT_TRUE(
                windowtest::WaitFor([&] { return typingtest::HasKeyboard(frettling) && field->hasFocus(); }));
            const auto text = [field] { return field->getDoc()->getText(); };
            // The title as shown: "*" before the name while an edit is unsaved.
            const auto marked = [frettling] {
                return frettling->windowTitle().remove(QStringLiteral("[*]")).contains(QLatin1Char('*'));
            };
            ASSERT_TRUE(typingtest::TypesALetter(text));

            ASSERT_TRUE(typingtest::CloseWhatComesUp(dialog.keys, way, frettling));
            ScriptDialogs();
            dialog.after();
            if (dialog.saves) {
                ASSERT_TRUE(windowtest::WaitFor([&] { return !marked(); }));
            }
            EXPECT_TRUE(typingtest::TypesALetter(text)) << text().toStdString();
            EXPECT_TRUE(windowtest::WaitFor(marked)) << frettling->windowTitle().toStdString();
        }
    }
}

} // namespace
