/*
 * Checks how VizuModule_Localization puts stored captions, help tags and shortcuts onto Qt widgets
 * and menu entries. The fixture registers a small English and a smaller German store, each test
 * chooses the preferred language, localizes a few controls and reads them back. Refused or
 * misdirected calls are recognised by the lines they leave in the captured log. The module's state
 * is shared by the whole process, so it has to be taken down after each test.
 */
#include "framework/Dictionary.h"
#include "framework/MenuItem.h"
#include "library/localization/VizuLocalizationStore.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "LocalizationTestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// A store filled entirely by its constructor. The rows are copied into strings there, since the
// array behind an initializer list doesn't outlive the call.
class RowStore : public VizuLocalizationStore
{
public:
    RowStore(const QString& code, std::initializer_list<std::pair<const char*, const char*>> rows)
        : VizuLocalizationStore(QStringLiteral("RowStore"), code, code)
    {
        for (const auto& [key, text] : rows)
            SetString(QString::fromUtf8(key), QString::fromUtf8(text));
    }
};

class ControlLocalizerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Alerts go off before the module is set up and come back on last in TearDown, so they are
        // off for as long as the module is in use.
        VizuLocalizationAlert::SetAlertsEnabled(false);
        VizuModule_Localization::Setup();
        // The rows differ on purpose: LockStory has no long caption, EnableLogging has both kinds,
        // Mixed has no help tag, and FileClose has a shortcut row that is present but empty.
        VizuModule_Localization::AddLocalizationData(std::make_shared<RowStore>(
            "en_US", std::initializer_list<std::pair<const char*, const char*>>{
                         {"LockStory>>Caption", "Lock%EOL%Story"},
                         {"LockStory>>HelpTag", "Locks the story."},
                         {"EnableLogging>>Caption", "Logging"},
                         {"EnableLogging>>Caption>>Long", "Enable logging%EOL%now"},
                         {"EnableLogging>>HelpTag", "Writes a log."},
                         {"Mixed>>Caption", "OK"},
                         {"File>>MenuTitle", "&File"},
                         {"FileOpen>>MenuItemTitle", "&Open..."},
                         {"FileOpen>>KeyboardShortcut", "Cmd+O"},
                         {"FileClose>>MenuItemTitle", "Close"},
                         {"FileClose>>KeyboardShortcut", ""},
                     }));
        VizuModule_Localization::AddLocalizationData(
            std::make_shared<RowStore>("de_DE", std::initializer_list<std::pair<const char*, const char*>>{
                                                    {"FileOpen>>MenuItemTitle", "Ö&ffnen..."},
                                                    {"FileOpen>>KeyboardShortcut", ""},
                                                }));
    }
    void TearDown() override
    {
        VizuModule_Localization::Takedown();
        // Undoes the test's SetPreferredLanguage call, so that its choice doesn't carry over into
        // the next test.
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuLocalizationAlert::SetAlertsEnabled(true);
    }

    // gtest builds a new fixture for each test, so counts start from zero there. Within a test
    // they add up and are not reset between calls.
    qmtest::LocalizationLogCapture log;
};

TEST_F(ControlLocalizerTest, PushButtonFoldsOrKeepsLineEnds)
{
    VizuModule_Localization::SetPreferredLanguage("en_US");
    QPushButton push;
    // The third argument decides what becomes of %EOL%: with false "Lock%EOL%Story" turns into
    // "Lock Story", with true the line end is kept, as the tool button below shows.
    VizuModule_Localization::LocalizeButton("LockStory", &push, false, "");
    EXPECT_EQ(push.text(), "Lock Story");
    EXPECT_EQ(push.toolTip(), "Locks the story.");
    QToolButton bevel;
    VizuModule_Localization::LocalizeButton("LockStory", &bevel, true, "");
    EXPECT_EQ(bevel.text(), "Lock\nStory");
}

TEST_F(ControlLocalizerTest, CaptionDifferingOnlyInCaseIsKept)
{
    VizuModule_Localization::SetPreferredLanguage("en_US");
    // The store holds "OK". Captions are compared without regard to case here, so the button isn't
    // rewritten.
    QPushButton push("ok");
    VizuModule_Localization::LocalizeButton("Mixed", &push, false, "");
    EXPECT_EQ(push.text(), "ok");
}

TEST_F(ControlLocalizerTest, OptionPrefersLongCaption)
{
    VizuModule_Localization::SetPreferredLanguage("en_US");
    QCheckBox check;
    VizuModule_Localization::LocalizeOption("EnableLogging", &check, "");
    EXPECT_EQ(check.text(), "Enable logging now");
    EXPECT_EQ(check.toolTip(), "Writes a log.");
    QRadioButton radio;
    // With no long caption in the store, the option falls back to the plain one. Line ends are
    // folded into spaces in both cases.
    VizuModule_Localization::LocalizeOption("LockStory", &radio, "");
    EXPECT_EQ(radio.text(), "Lock Story");
}

TEST_F(ControlLocalizerTest, KeyMissingEverywhereClearsTexts)
{
    VizuModule_Localization::SetPreferredLanguage("en_US");
    // Text and tool tip are filled beforehand, so the empty results prove that they were cleared
    // and not just left alone.
    QPushButton push("Old");
    push.setToolTip("Old tip");
    VizuModule_Localization::LocalizeButton("Nothing", &push, false, "");
    EXPECT_EQ(push.text(), "");
    EXPECT_EQ(push.toolTip(), "");
}

TEST_F(ControlLocalizerTest, CanvasButtonGoesThroughItsLabel)
{
    VizuModule_Localization::SetPreferredLanguage("en_US");
    VizuButton button;
    QLabel label;
    // The caption goes to the label alone, while the help tag is set on both the label and the
    // button.
    VizuModule_Localization::LocalizeButton("LockStory", &button, &label, false, "");
    EXPECT_EQ(label.text(), "Lock Story");
    EXPECT_EQ(label.toolTip(), "Locks the story.");
    EXPECT_EQ(button.toolTip(), "Locks the story.");

    VizuButton alone;
    // The cast hides the button's type from the compiler, so the module has to recognise it at run
    // time. Without a label it sets nothing and logs the call.
    VizuModule_Localization::LocalizeButton("LockStory", static_cast<QObject*>(&alone), false, "");
    EXPECT_EQ(alone.toolTip(), "");
    EXPECT_EQ(log.Count("VizuModule_Localization.LocalizeButton : Unsupported action on VizuButton"), 1);

    VizuModule_Localization::LocalizeOption("LockStory", &alone, "");
    EXPECT_EQ(
        log.Count("VizuModule_Localization.LocalizeOption : VizuButton should not be localized as an option, "
                  "use LocalizeButton instead."),
        1);
    // The second line comes from the LocalizeOption call, which after its own warning ends in the
    // same refusal as the button call above.
    EXPECT_EQ(log.Count("Unsupported action on VizuButton"), 2);
}

TEST_F(ControlLocalizerTest, ButtonsHandedToLocalizeOptionAreLocalizedAsButtons)
{
    VizuModule_Localization::SetPreferredLanguage("en_US");
    QPushButton push;
    // The warning doesn't stop the work: the push button still gets its caption, with the line end
    // folded.
    VizuModule_Localization::LocalizeOption("LockStory", &push, "");
    EXPECT_EQ(push.text(), "Lock Story");
    EXPECT_EQ(
        log.Count("VizuModule_Localization.LocalizeOption : PushButton should not be localized as an option"),
        1);
    QToolButton bevel;
    VizuModule_Localization::LocalizeOption("LockStory", &bevel, "");
    EXPECT_EQ(
        log.Count(
            "VizuModule_Localization.LocalizeOption : BevelButton should not be localized as an option"),
        1);
}

TEST_F(ControlLocalizerTest, UnknownControlsAndNilAreLogged)
{
    VizuModule_Localization::SetPreferredLanguage("en_US");
    // The field starts with a text so that the test can tell a refused control from a cleared one.
    // Compare the push button with a missing key, which loses its text.
    QLineEdit field("keep");
    VizuModule_Localization::LocalizeOption("Nothing", &field, "");
    EXPECT_EQ(field.text(), "keep");
    // The three lookups run (and log) before the type is refused.
    EXPECT_EQ(log.Count("Preferred language doesn't have key: Nothing>>"), 2);
    EXPECT_EQ(log.Count("VizuModule_Localization.LocalizeOption : Failed to localize option, unknown type"),
              1);
    // LockStory does exist in the store, so this refusal is about the control's type and not about
    // the key.
    VizuModule_Localization::LocalizeButton("LockStory", &field, false, "");
    EXPECT_EQ(log.Count("VizuModule_Localization.LocalizeButton : Failed to localize button, unknown type"),
              1);
    // An empty Variant stands for nil here and is logged as such, separately from an object of the
    // wrong type.
    VizuModule_Localization::LocalizeMenuItem("FileOpen", Variant(), "");
    EXPECT_EQ(log.Count("VizuModule_Localization.LocalizeMenuItem : Localized MenuItem Is nil."), 1);
    // An object that is no menu entry.
    VizuModule_Localization::LocalizeMenu("File", Variant(std::make_shared<Dictionary>()), "");
    EXPECT_EQ(log.Count("VizuModule_Localization.LocalizeMenu : Failed to localize menu, unknown type"), 1);
}

TEST_F(ControlLocalizerTest, MenusAndMenuItems)
{
    VizuModule_Localization::SetPreferredLanguage("en_US");
    const MenuItemPtr menu = MenuItem::New("Ablage");
    // Takes the text from the ">>MenuTitle" row, and the entry's name becomes the key itself.
    VizuModule_Localization::LocalizeMenu("File", Variant(menu), "");
    EXPECT_EQ(menu->Text(), "&File");
    EXPECT_EQ(menu->Name(), "File");
    EXPECT_TRUE(menu->KeyboardShortcut().isEmpty());

    const MenuItemPtr open = MenuItem::New("Open");
    VizuModule_Localization::LocalizeMenuItem("FileOpen", Variant(open), "");
    EXPECT_EQ(open->Text(), "&Open...");
    EXPECT_EQ(open->Name(), "FileOpen");
    EXPECT_EQ(open->KeyboardShortcut(), "Cmd+O");

    const MenuItemPtr close = MenuItem::New("Close");
    // Set beforehand to show that the empty shortcut row removes a shortcut the entry already had.
    close->SetKeyboardShortcut("Cmd+W");
    VizuModule_Localization::LocalizeMenuItem("FileClose", Variant(close), "");
    EXPECT_TRUE(close->KeyboardShortcut().isEmpty());

    // A caption that differs only in letter case is still taken from the store.
    const MenuItemPtr shouting = MenuItem::New("CLOSE");
    VizuModule_Localization::LocalizeMenuItem("FileClose", Variant(shouting), "");
    EXPECT_EQ(shouting->Text(), "Close");
    // Localizing again with the same values must leave the revision alone, so a repeated call
    // doesn't count as a change to the entry.
    const uint64_t revision = shouting->Revision();
    VizuModule_Localization::LocalizeMenuItem("FileClose", Variant(shouting), "");
    EXPECT_EQ(shouting->Revision(), revision);
}

TEST_F(ControlLocalizerTest, GermanRowWithoutShortcutClearsIt)
{
    VizuModule_Localization::SetPreferredLanguage("de_DE");
    const MenuItemPtr open = MenuItem::New("Open");
    // The German shortcut row is present but empty. It counts as an answer, so the English "Cmd+O"
    // is neither kept nor fetched from the other store.
    open->SetKeyboardShortcut("Cmd+O");
    VizuModule_Localization::LocalizeMenuItem("FileOpen", Variant(open), "");
    EXPECT_EQ(open->Text(), QString::fromUtf8("Ö&ffnen..."));
    EXPECT_TRUE(open->KeyboardShortcut().isEmpty());
}

} // namespace
