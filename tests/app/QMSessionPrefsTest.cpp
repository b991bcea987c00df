// The session's preference table: every default, the never-show keys, a full
// reset, and nothing for the machine's file.

#include "SessionTestSupport.h"

#include <QStandardPaths>

using namespace sessiontest;

namespace {

using SessionPreferences = SessionFixture;

// These keys share one default, 0, so they are listed without values and apart from
// UserDefaults(). The tests below walk this list, so a new never-show key is checked for its
// default, its reset and its absence from the machine's file only once it is added here.
const QStringList kDialogKeys = {
    "QM1.9.0_NeverShowWarning_ApplyStoryChangesForFirstTime",
    "QM1.9.0_NeverShowWarning_CannotDeleteCharacter",
    "QM1.9.0_NeverShowWarning_DisplayLightColoredFontsDarker",
    "QM1.9.0_NeverShowWarning_DisplaySmallFontSizesLarger",
    "QM1.9.0_NeverShowWarning_GenerateDocumentForFirstTime",
    "QM1.9.0_NeverShowWarning_ReadOnlyEditField",
    "QM1.2.2_NeverShowWarning_RemoveAssignmentAfterImport",
    "QM1.2.2_NeverShowWarning_RemoveAssignment",
    "QM1.2.2_NeverShowWarning_RemoveNote",
    "QM1.2.2_NeverShowWarning_RecreateAssignment",
    "QM1.2.2_NeverShowWarning_ReinstallMenus",
    "QM1.2.2_NeverShowWarning_SaveAssignment",
    "QM1.9.0_NeverShowWarning_SaveAssignmentForFirstTime",
    "QM1.9.0_NeverShowWarning_SaveFrettleSet",
    "QM1.2.2_NeverShowWarning_SaveStory",
    "QM1.2.5_NeverShowWarning_NoInDesign",
    "QM1.9.0_NeverShowWarning_MenusNeedAdmin",
    "QM1.3.0_NeverShowWarning_ExportAssignmentForOS",
    "QM1.3.0_NeverShowWarning_AssignmentHasNewerInDesignVersion",
    "QM1.3.0_NeverShowWarning_AssignmentHasOlderInDesignVersion",
    "QM1.9.0_NeverShowWarning_OverwriteAssignmentPackage",
    "QM1.9.6_NeverShowWarning_UsingInDesignVersionInstead",
    "VizuTaskThread_NeverShowWarning_AssignmentExportComplete",
    "VizuTaskThread_NeverShowWarning_AssignmentImportComplete",
    "VizuTaskThread_NeverShowWarning_CreateFrettleSetAddAssignment",
    "VizuTaskThread_NeverShowWarning_GenerateDocument_OpenDocument",
    "VizuTaskThread_NeverShowWarning_ScriptOutput_NoContentStories",
    "VizuTaskThread_NeverShowWarning_ScriptOutput_NoStories",
    "VizuTaskThread_NeverShowWarning_ScriptOutput_MissingFonts",
    "VizuTaskThread_NeverShowWarning_ScriptInput_MissingFonts",
    "VizuTaskThread_NeverShowWarning_ScriptInput_NotSelfContained",
    "VizuTaskThread_NeverShowWarning_ScriptReport_ScriptErrors",
    "VizuTaskThread_NeverShowWarning_ScriptReport_ScriptWarnings",
};

// One row of the table. The type of the value matters as much as its content, because ExpectValue
// chooses its comparison by it: write false for a Boolean preference, not 0.
struct Expected
{
    const char* key;
    Variant value;
};

// Built on each call rather than as a constant, so the desktop folder is asked for while a test
// runs and not during static initialization.
std::vector<Expected> UserDefaults()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString empty;
    return {
        {"QM1.2.2_InitDir_CreateFrettleSet_Doc", desktop},
        {"QM1.2.2_InitDir_CreateFrettleSet_Folder", desktop},
        {"QM1.2.2_InitDir_ExportAssignment", desktop},
        {"QM1.2.2_InitDir_GenerateDocument", desktop},
        {"QM1.2.2_InitDir_ImportAssignment", desktop},
        {"QM1.2.2_InitDir_OpenFrettleSet", desktop},
        {"QM1.9.0_SortStories", QStringLiteral("LEFT_TOP")},
        {"QM1.9.0_DisplayLightColoredFontsDarker", false},
        {"QM1.2.2_ShowNotes", true},
        {"QM1.9.0_NoteOpacity", false},
        {"QM1.9.0_NoteShadows", true},
        {"QM1.9.0_NoteOpacityPercent", 100},
        {"QM1.9.0_ShowStoryOverlays", false},
        {"QM1.2.2_ShowOriginalText", true},
        {"QM1.2.2_ShowStyleRunTags", false},
        {"QM1.2.2_ShowStyleDetails", true},
        {"QM1.2.2_ShowInvisibles", false},
        {"QM1.2.2_UseMinFontSize", false},
        {"QM1.2.2_MinFontSize", 10},
        {"QM1.9.0_WrapText", true},
        {"QM1.2.2_IncludeMasterSpreadStories", false},
        {"QM1.2.2_IncludePasteBoardStories", false},
        {"QM1.9.0_ShowEmptyStories", true},
        {"QM1.9.0_ShowLockedStories", true},
        {"QM1.3.0_Assignment_ExportOS", 2},
        {"QM1.2.2_Assignment_Include_IDDoc", false},
        {"QM1.2.2_Assignment_Include_PDFDoc", false},
        {"QM1.3.0_Assignment_Include_ParcelmateHowToMac", false},
        {"QM1.3.0_Assignment_Include_ParcelmateHowToWin", false},
        {"QM1.2.2_WindowPosition_Preview", empty},
        {"QM1.2.2_WindowPosition_Properties", empty},
        {"QM1.2.2_WindowPosition_StoryList", empty},
        {"QM1.2.2_WindowPosition_SpreadList", empty},
        {"QM1.2.2_WindowPosition_StyleList", empty},
        {"QM1.2.2_WindowPosition_Frettling", empty},
        {"QM1.2.2_WindowPosition_Assignments", empty},
        {"QM1.2.7_WindowShow_SpreadList", false},
        {"QM1.2.7_WindowShow_StoryList", false},
        {"QM1.2.7_WindowShow_StyleList", false},
        {"QM1.9.0_CheckForBetaUpdates", false},
        {"QM1.9.0_LastUpdated", empty},
        {"QM1.9.0_HasUpdated", false},
        {"QM1.9.0_AutoUpdated", false},
    };
}

// The stored value as the program reads it back: text, or a Boolean or
// number by its text.
void ExpectValue(const QString& key, const Variant& expected)
{
    // The expected value's type picks the conversion, and the stored type is not compared. The row
    // with 10 for QM1.2.2_MinFontSize goes through ToInt32, one with false through ToBool. The key
    // is added to each message because all rows fail at the same few lines.
    const Variant value = VizuModule_Preferences::GetUserPref(key, false);
    if (expected.IsText())
        EXPECT_EQ(value.ToText(), expected.ToText()) << key.toStdString();
    else if (expected.GetType() == Variant::Type::Boolean)
        EXPECT_EQ(value.ToBool(), expected.ToBool()) << key.toStdString();
    else
        EXPECT_EQ(value.ToInt32(), expected.ToInt32()) << key.toStdString();
}

// The fixture makes a fresh temporary preferences folder for each test, so loading finds no file
// and what is read back comes from the session's own set-up.
TEST_F(SessionPreferences, WithoutAPreferenceFileEveryKeyHasItsDefault)
{
    // Six InitDir rows expect this folder. Were it empty, they could not tell a missing default
    // from the right one.
    ASSERT_FALSE(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).isEmpty());
    // The returned pointer can be dropped: the fixture keeps the session in its own list until
    // TearDown.
    NewSession();
    for (const Expected& entry : UserDefaults())
        ExpectValue(QString::fromLatin1(entry.key), entry.value);
    for (const QString& key : kDialogKeys) {
        // Asked before the value, so that a 0 is known to belong to a key that exists.
        ASSERT_TRUE(VizuModule_Preferences::HasUserPref(key, false)) << key.toStdString();
        EXPECT_EQ(VizuModule_Preferences::GetUserPref(key, false).ToInt32(), 0) << key.toStdString();
    }
    // The whole line must match, as contains() on a string list compares entire entries. The
    // capture is a member of the fixture, so it is already listening when the session is made.
    EXPECT_TRUE(
        Lines(Level::Info).contains(QStringLiteral("QMSession.SetupPreferences : Set up preferences.")));
}

TEST_F(SessionPreferences, EveryNeverShowKeyIsResetWithTheDialogs)
{
    NewSession();
    // A new session has 0 in all of these, so each is first set to 1; otherwise a reset that did
    // nothing would pass.
    for (const QString& key : kDialogKeys)
        VizuModule_Preferences::SetUserPref(key, false, false, 1);
    VizuModule_Preferences::ResetDialogs();
    for (const QString& key : kDialogKeys)
        EXPECT_EQ(VizuModule_Preferences::GetUserPref(key, false).ToInt32(), 0) << key.toStdString();
}

// Three kinds of key are changed before the reset: window frames, which go back to empty text, a
// start folder, which goes back to the desktop, and a key outside the table, which has no default
// to return to and must vanish.
TEST_F(SessionPreferences, AFullResetEmptiesTheFramesKeepsTheDesktopAndForgetsStrangers)
{
    const auto session = NewSession();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    for (const char* key : {"QM1.2.2_WindowPosition_Preview", "QM1.2.2_WindowPosition_Assignments"})
        VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, false,
                                            QStringLiteral("10;20;300;400"));
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.2.2_InitDir_OpenFrettleSet"), false, false,
                                        Path(QStringLiteral("sets")));
    // Appears in neither list above, so the session's set-up does not create it again after the
    // reset.
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM0.1_Stranger"), false, true, QStringLiteral("x"));

    session->ResetAllPrefs();

    for (const char* key : {"QM1.2.2_WindowPosition_Preview", "QM1.2.2_WindowPosition_Assignments"})
        EXPECT_EQ(VizuModule_Preferences::GetUserPref(QString::fromLatin1(key), false).ToText(), QString())
            << key;
    EXPECT_EQ(
        VizuModule_Preferences::GetUserPref(QStringLiteral("QM1.2.2_InitDir_OpenFrettleSet"), false).ToText(),
        desktop);
    // Memory and file are checked separately, since a key dropped from memory but left in the file
    // could return with the next load.
    EXPECT_FALSE(VizuModule_Preferences::HasUserPref(QStringLiteral("QM0.1_Stranger"), false));
    EXPECT_FALSE(
        qmtest::ReadText(Path(QStringLiteral("prefs/Quillmate.Prefs"))).contains(QStringLiteral("Stranger")));
}

TEST_F(SessionPreferences, TheMachineFileGetsNoKeyOfTheTable)
{
    NewSession();
    // Must come before both files are read, as the checks below look at the saved text and not at
    // the preferences in memory.
    VizuModule_Preferences::SaveAllPrefs();
    const QString machine = qmtest::ReadText(Path(QStringLiteral("machine/Quillmate.Prefs")));
    const QString user = qmtest::ReadText(Path(QStringLiteral("prefs/Quillmate.Prefs")));
    // Guards the loops below: had the save written nothing, the machine's text would lack every
    // key as well and the test would pass without proving anything.
    ASSERT_TRUE(user.contains(QStringLiteral("QM1.9.0_SortStories")));
    // A search for part of the text is enough because no key may occur. A key that begins another,
    // as RemoveAssignment begins RemoveAssignmentAfterImport, could at worst be reported twice.
    for (const Expected& entry : UserDefaults())
        EXPECT_FALSE(machine.contains(QString::fromLatin1(entry.key))) << entry.key;
    for (const QString& key : kDialogKeys)
        EXPECT_FALSE(machine.contains(key)) << key.toStdString();
}

TEST_F(SessionPreferences, ResettingANotSetUpSessionChangesNothing)
{
    // This session fills the table, which gives the reset below something it could change.
    NewSession();
    // Differs from the default LEFT_TOP, so a reset that went through would show.
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.9.0_SortStories"), false, false,
                                        QStringLiteral("ALPHA"));
    // Made directly instead of through QMSession::New, so its set-up has not run. It is not in the
    // fixture's list either, so TearDown does not call Destructor() on it; it ends with this
    // statement.
    std::make_shared<QMSession>()->ResetAllPrefs();
    EXPECT_EQ(VizuModule_Preferences::GetUserPref(QStringLiteral("QM1.9.0_SortStories"), false).ToText(),
              QStringLiteral("ALPHA"));
}

} // namespace
