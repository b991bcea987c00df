// Message dialogs and an alert on a display server (Xvfb, xcb), opened as the
// program opens them, in English and German: each is grabbed from the screen,
// checked for text that would not fit its control or controls that overlap,
// and answered as a user would. Offscreen the suite skips itself; the
// program's "_on_screen" test runs it under xvfb-run.

#include "library/core/VizuConstUtil_Language.h"
#include "library/ui/VizuLink.h"
#include "library/ui/VizuModule_Alert.h"
#include "MessageDialogTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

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
            true, QStringLiteral("https://example.org/support"), QStringLiteral("Got to webpage..."));
        EXPECT_TRUE(OpenMessageWindows().empty());
    }
}

} // namespace
