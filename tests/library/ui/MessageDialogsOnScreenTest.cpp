// Message dialogs and an alert on a display server (Xvfb, xcb), opened as the
// program opens them, in English and German: each is grabbed from the screen,
// checked for text that would not fit its control or controls that overlap,
// and answered as a user would. Offscreen the suite skips itself; the
// program's "_on_screen" test runs it under xvfb-run.

#include "library/core/VizuConstUtil_Language.h"
#include "library/ui/VizuLink.h"
#include "library/ui/VizuModule_Alert.h"
#include "library/ui/VizuProgressDialog.h"
#include "MessageDialogTestSupport.h"

#include <algorithm>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

using namespace qmtest;
namespace UI = VizuGUIConstUtil_UI;

void ExpectNothingClippedOrOverlapping(VizuDialog_Message& window)
{
    qmtest::ExpectNothingClippedOrOverlapping(window,
                                              {window.labMessage(), window.cnvLogo(), window.labExplanation(),
                                               window.bbnOK(), window.bbnCancel(), window.bbnAlternate(),
                                               window.cbxNeverShowAgain(), window.linkURL()},
                                              {window.labMessage(), window.labExplanation()});
    if (!window.cbxNeverShowAgain()->isHidden()) {
        EXPECT_LE(window.cbxNeverShowAgain()->sizeHint().width(), window.cbxNeverShowAgain()->width());
    }
    if (!window.linkURL()->isHidden()) {
        EXPECT_EQ(window.linkURL()->DrawnText(), window.linkURL()->Text());
    }
}

using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;

bool PressesAMnemonic(const Keys& keys)
{
    return std::any_of(keys.begin(), keys.end(),
                       [](const auto& key) { return key.second == Qt::AltModifier; });
}

// The keys go through the window system to the window's focused control.
void Press(QWidget& window, const Keys& keys)
{
    for (const auto& [key, modifiers] : keys)
        QTest::keyClick(window.windowHandle(), key, modifiers);
}

class MessageDialogsOnScreen : public DialogsOnScreenFixture
{
protected:
    void SetUp() override
    {
        DialogsOnScreenFixture::SetUp();
        m_width = UI::g_AlertWidth;
        UI::g_AlertWidth = 500;
    }
    void TearDown() override
    {
        UI::g_AlertWidth = m_width;
        DialogsOnScreenFixture::TearDown();
    }

    // The save question answered by the keys: the answer's button, "Save",
    // "Don't Save" or "Cancel".
    static QString SaveQuestionAnswer(const Keys& keys)
    {
        bool closed = false;
        WhenOnScreen<VizuDialog_Message>([&](VizuDialog_Message& window) {
            EXPECT_TRUE(window.bbnOK()->hasFocus());
            Press(window, keys);
            // A mnemonic presses its button after a short animation.
            closed = QTest::qWaitFor([&] { return window.isHidden(); }, 5000);
            if (!closed) window.done(0);
        });
        const auto named = std::make_shared<Named>(QStringLiteral("Brochure"));
        const e_DialogResult answer = UI::ShowOptionalSaveDialog(
            550, UI::g_Icon_Info, QStringLiteral("SaveAssignment"), true, named, QString(), true);
        EXPECT_TRUE(closed) << "the keys left the question open";
        switch (answer) {
        case e_DialogResult::OK:
            return QStringLiteral("Save");
        case e_DialogResult::Alternate:
            return QStringLiteral("Don't Save");
        default:
            return QStringLiteral("Cancel");
        }
    }

    // A task's progress window, which shows without taking the keyboard, once
    // the user brings it forward: "Cancel" when the keys pressed its Cancel
    // button, "" when they left the task running. Its only button, Cancel, has
    // the focus and shows it.
    static QString ProgressWindowAnswer(const Keys& keys, const QString& language)
    {
        VizuProgressDialog window(nullptr);
        window.SetMessage(QStringLiteral("Exporting"), QStringLiteral("Page 1"));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(window.bbnCancel()->hasFocus());
        SaveScreenshot(window, QStringLiteral("progress_focus_on_cancel"), language);
        const QImage focused = window.bbnCancel()->grab().toImage();
        window.bbnCancel()->clearFocus();
        EXPECT_NE(window.bbnCancel()->grab().toImage(), focused) << "the focus does not show";
        window.bbnCancel()->setFocus(Qt::TabFocusReason);
        Press(window, keys);
        // Other keys act as they arrive; a mnemonic after a short animation.
        static_cast<void>(
            QTest::qWaitFor([&] { return window.IsCanceled(); }, PressesAMnemonic(keys) ? 5000 : 0));
        return window.IsCanceled() ? QStringLiteral("Cancel") : QString();
    }

    // Once the window is on screen: checks it, saves its picture, then answers.
    static void WhenShown(const QString& name, const QString& language,
                          std::function<void(VizuDialog_Message&)> answer)
    {
        WhenOnScreen<VizuDialog_Message>(
            [name, language, answer = std::move(answer)](VizuDialog_Message& window) {
                ExpectNothingClippedOrOverlapping(window);
                SaveScreenshot(window, QStringLiteral("message_") + name, language);
                answer(window);
            });
    }

private:
    int32_t m_width = 0;
};

TEST_F(MessageDialogsOnScreen, DialogsAndAnAlertInBothLanguages)
{
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        SCOPED_TRACE(language.toStdString());
        UseBothTextSystems(language);

        WhenShown("revert", language, [](VizuDialog_Message& window) {
            QTest::mouseClick(window.bbnAlternate(), Qt::LeftButton);
        });
        EXPECT_EQ(UI::ShowDialog(500, UI::g_Icon_Warning, QStringLiteral("RevertAssignment"), true,
                                 QStringLiteral("Revert"), QStringLiteral("Don'tRevert"),
                                 QStringLiteral("Cancel")),
                  e_DialogResult::Alternate);

        QString title;
        WhenShown("noindesign", language, [&](VizuDialog_Message& window) {
            title = ShownTitle(window);
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        const auto values = std::make_shared<Dictionary>(std::initializer_list<std::pair<Variant, Variant>>{
            {QStringLiteral("%1%"), QStringLiteral("7.0")}});
        EXPECT_EQ(UI::ShowDialog(560, UI::g_Icon_Error, QStringLiteral("NoInDesignVersionFound"), true,
                                 QStringLiteral("OK"), QString(), QString(), values),
                  e_DialogResult::Cancel);
        EXPECT_TRUE(title.contains(QStringLiteral("InDesign® 7.0"))) << title.toStdString();

        VizuModule_Preferences::SetUserPref(NeverShowKey(), false, false, 0);
        WhenShown("optional", language, [](VizuDialog_Message& window) {
            QTest::mouseClick(window.cbxNeverShowAgain(), Qt::LeftButton, {}, QPoint(8, 10));
            QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
        });
        EXPECT_EQ(UI::ShowOptionalDialog(
                      550, UI::g_Icon_Warning, QStringLiteral("OverwriteAssignmentPackage"), true,
                      QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"), NeverShowKey(), false),
                  e_DialogResult::OK);
        EXPECT_EQ(Stored(), 1) << "the ticked box kept the answer";

        WhenShown("remove", language,
                  [](VizuDialog_Message& window) { QTest::mouseClick(window.bbnOK(), Qt::LeftButton); });
        const auto longName = std::make_shared<Named>(
            QStringLiteral("Chapter 12 - The long way home from the northern islands, second revised edition "
                           "(final_corrections_from_the_copy_editor_and_author)"));
        EXPECT_EQ(UI::ShowOptionalRemoveDialog(550, UI::g_Icon_Warning, QStringLiteral("RemoveAssignment"),
                                               true, longName, QString(), false),
                  e_DialogResult::OK);

        WhenShown("alert", language,
                  [](VizuDialog_Message& window) { QTest::mouseClick(window.bbnOK(), Qt::LeftButton); });
        VizuModule_Alert::AlertError(
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("BadInstallation"), false) +
                QStringLiteral("\n\nThe folder \"Resources\" could not be read."),
            true, QStringLiteral("https://example.org/support"), QStringLiteral("Go to webpage..."));
        EXPECT_TRUE(OpenMessageWindows().empty());

        // Messages that name a long path: the start refused, a file no ordinary file.
        const QString path = QStringLiteral("/run/user/1000/layouthost/quillmate-instance-of-a-long-name");
        for (const char* key : {"InstanceSocketInTheWay", "FileNotRegular"}) {
            WhenShown(QStringLiteral("alert_") + QLatin1String(key), language,
                      [](VizuDialog_Message& window) { QTest::mouseClick(window.bbnOK(), Qt::LeftButton); });
            VizuModule_Alert::AlertError(VizuConstUtil_Language::GetTextMessage(QLatin1String(key), false)
                                             .replace(QStringLiteral("%1%"), path),
                                         true, QString(), QString());
            EXPECT_TRUE(OpenMessageWindows().empty()) << key;
        }
    }
}

// The dialogs as a user answers them by keys alone, in both languages: Tab
// and Shift+Tab go along the buttons as they stand (the save question's
// Don't Save, Cancel, Save), Space presses the focused one, Return the
// default one (the progress window has none), Escape Cancel, and Alt with a
// caption's marked letter its button.
TEST_F(MessageDialogsOnScreen, TheDialogsAnswerTheKeysAUserPresses)
{
    enum class e_Dialog { SaveQuestion, ProgressWindow };
    struct Case
    {
        e_Dialog dialog;
        const char* name;
        Keys english;
        Keys german;
        const char* answer;
    };
    const Keys backTwiceThenSpace = {
        {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Space, {}}};
    const Keys tabThenSpace = {{Qt::Key_Tab, {}}, {Qt::Key_Space, {}}};
    const Keys space = {{Qt::Key_Space, {}}};
    const Keys escape = {{Qt::Key_Escape, {}}};
    const Keys ret = {{Qt::Key_Return, {}}};
    using enum e_Dialog;
    const Case cases[] = {
        {SaveQuestion, "Shift+Tab twice, Space", backTwiceThenSpace, backTwiceThenSpace, "Don't Save"},
        {SaveQuestion, "Tab, Space", tabThenSpace, tabThenSpace, "Don't Save"},
        {SaveQuestion,
         "Alt and the letter of Don't Save",
         {{Qt::Key_D, Qt::AltModifier}},
         {{Qt::Key_N, Qt::AltModifier}},
         "Don't Save"},
        {SaveQuestion,
         "Alt and the letter of Cancel",
         {{Qt::Key_C, Qt::AltModifier}},
         {{Qt::Key_A, Qt::AltModifier}},
         "Cancel"},
        {SaveQuestion, "Space on the button focused at first", space, space, "Save"},
        {SaveQuestion,
         "Tab, Return",
         {{Qt::Key_Tab, {}}, {Qt::Key_Return, {}}},
         {{Qt::Key_Tab, {}}, {Qt::Key_Return, {}}},
         "Save"},
        {SaveQuestion, "Escape", escape, escape, "Cancel"},
        {ProgressWindow, "Space on the button focused at first", space, space, "Cancel"},
        {ProgressWindow,
         "Alt and the letter of Cancel",
         {{Qt::Key_C, Qt::AltModifier}},
         {{Qt::Key_A, Qt::AltModifier}},
         "Cancel"},
        {ProgressWindow, "Escape", escape, escape, "Cancel"},
        {ProgressWindow, "Return, with no default button", ret, ret, ""},
    };
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        UseBothTextSystems(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(language.toStdString() + ": " + c.name);
            const Keys& keys = language.startsWith(QLatin1String("de")) ? c.german : c.english;
            const QString answer =
                c.dialog == SaveQuestion ? SaveQuestionAnswer(keys) : ProgressWindowAnswer(keys, language);
            EXPECT_EQ(answer.toStdString(), c.answer);
        }
    }
}

// The focused button shows it whatever else it is: the default button looks
// other with the focus than without it, and so does any other button.
TEST_F(MessageDialogsOnScreen, TheFocusedButtonIsToldApartFromTheDefaultOne)
{
    const auto named = std::make_shared<Named>(QStringLiteral("Brochure"));
    for (const QString& language : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        SCOPED_TRACE(language.toStdString());
        UseBothTextSystems(language);
        WhenShown(QStringLiteral("save_focus_on_save"), language, [&](VizuDialog_Message& window) {
            const QImage defaultFocused = window.bbnOK()->grab().toImage();
            const QImage cancelAlone = window.bbnCancel()->grab().toImage();
            for (int presses = 0; presses < 5 && !window.bbnCancel()->hasFocus(); ++presses)
                QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
            EXPECT_TRUE(window.bbnCancel()->hasFocus());
            SaveScreenshot(window, QStringLiteral("message_save_focus_on_cancel"), language);
            EXPECT_NE(window.bbnOK()->grab().toImage(), defaultFocused);
            EXPECT_NE(window.bbnCancel()->grab().toImage(), cancelAlone);
            QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        });
        EXPECT_EQ(UI::ShowOptionalSaveDialog(550, UI::g_Icon_Info, QStringLiteral("SaveAssignment"), true,
                                             named, QString(), true),
                  e_DialogResult::Cancel);
    }
}

} // namespace
