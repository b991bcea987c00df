// The session's preferences: the defaults the program reads, the never-show
// keys, a full reset, and nothing for the machine's file.

#include "app/SessionTestSupport.h"
#include "library/data/VizuPrefs.h"
#include "model/base/QMPrefs.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <QDir>
#include <QStandardPaths>
#include <vector>

using namespace sessiontest;

namespace {

using SessionPreferences = SessionFixture;

const QString kNeverShow = QStringLiteral("_NeverShowWarning_");

// The keys of a saved preference file, in its order.
QStringList SavedKeys(const QString& file)
{
    QStringList keys;
    for (const QString& line : qmtest::ReadText(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        keys << line.section(QLatin1Char('='), 0, 0);
    return keys;
}

// The never-show keys the set-up gave the user's preferences, as saved.
QStringList NeverShowKeys(const QString& userFile)
{
    VizuModule_Preferences::SaveAllPrefs();
    return SavedKeys(userFile).filter(kNeverShow);
}

// The value as the program reads it back.
Variant Read(const QString& key)
{
    return VizuModule_Preferences::GetUserPref(key, false);
}

TEST_F(SessionPreferences, WithoutAPreferenceFileTheProgramReadsItsDefaults)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    ASSERT_FALSE(desktop.isEmpty());
    ASSERT_TRUE(QDir().mkpath(desktop));
    const auto session = NewSession();
    const QString userFile = Path(QStringLiteral("prefs/Quillmate.Prefs"));
    // The story list: sorted by place, every story but those of master
    // spreads and the pasteboard, the original beside the edited text.
    EXPECT_EQ(Read(QStringLiteral("QM1.9.0_SortStories")).ToText(), QStringLiteral("LEFT_TOP"));
    for (const char* key : {"QM1.9.0_ShowEmptyStories", "QM1.9.0_ShowLockedStories",
                            "QM1.2.2_ShowOriginalText", "QM1.2.2_ShowStyleDetails", "QM1.9.0_WrapText"})
        EXPECT_TRUE(Read(QString::fromLatin1(key)).ToBool()) << key;
    for (const char* key : {"QM1.2.2_IncludeMasterSpreadStories", "QM1.2.2_IncludePasteBoardStories",
                            "QM1.2.2_ShowInvisibles", "QM1.9.0_DisplayLightColoredFontsDarker"})
        EXPECT_FALSE(Read(QString::fromLatin1(key)).ToBool()) << key;
    // Small text as it is until the user asks for a least size of 10.
    EXPECT_FALSE(Read(QStringLiteral("QM1.2.2_UseMinFontSize")).ToBool());
    EXPECT_EQ(Read(QStringLiteral("QM1.2.2_MinFontSize")).ToInt32(), 10);
    // Notes shown with shadows and not see-through, fully opaque when they become so.
    EXPECT_TRUE(Read(QMPrefs::kShowNotes.Key()).ToBool());
    EXPECT_TRUE(Read(QMPrefs::kNoteShadows.Key()).ToBool());
    EXPECT_FALSE(Read(QMPrefs::kNoteOpacity.Key()).ToBool());
    EXPECT_EQ(Read(QMPrefs::kNoteOpacityPercent.Key()).ToInt32(), 100);
    // Assignments exported for the one system this installation has a Parcelmate for, with nothing added.
    EXPECT_EQ(Read(QStringLiteral("QM1.3.0_Assignment_ExportOS")).ToInt32(), 0);
    EXPECT_FALSE(Read(QStringLiteral("QM1.2.2_Assignment_Include_PDFDoc")).ToBool());
    // Every file dialog starts on the Desktop.
    VizuModule_Preferences::SaveAllPrefs();
    const QStringList folders = SavedKeys(userFile).filter(QStringLiteral("_InitDir_"));
    EXPECT_TRUE(folders.contains(QStringLiteral("QM1.2.2_InitDir_OpenFrettleSet")));
    for (const QString& key : folders)
        EXPECT_EQ(Read(key).ToText(), desktop) << key.toStdString();
    // No window has a place yet; no update was made.
    EXPECT_EQ(Read(session->GetWindowUserPrefKey(Variant(1))).ToText(), QString());
    EXPECT_FALSE(Read(QStringLiteral("QM1.9.0_HasUpdated")).ToBool());

    // Every dialog that can be told not to show again shows, the program's
    // own, the tasks', the notes' and the edit field's among them.
    const QStringList keys = NeverShowKeys(userFile);
    for (const QString& key :
         {QStringLiteral("QM1.9.0_NeverShowWarning_SaveFrettleSet"),
          QStringLiteral("QM1.9.6_NeverShowWarning_UsingInDesignVersionInstead"),
          QStringLiteral("QM1.9.0_NeverShowWarning_DisplayLightColoredFontsDarker"),
          QStringLiteral("QM1.9.0_NeverShowWarning_DisplaySmallFontSizesLarger"),
          QStringLiteral("VizuTaskThread_NeverShowWarning_AssignmentExportComplete"),
          QStringLiteral("VizuTaskThread_NeverShowWarning_ScriptReport_ScriptWarnings"),
          QMPrefs::kNeverShowRemoveNote.Key(), QMModule_FTC::kNeverShowCannotDeleteCharacter.Key()})
        EXPECT_TRUE(keys.contains(key)) << key.toStdString();
    for (const QString& key : keys)
        EXPECT_EQ(Read(key).ToInt32(), 0) << key.toStdString();
    EXPECT_TRUE(
        Lines(Level::Info).contains(QStringLiteral("QMSession.SetupPreferences : Set up preferences.")));
}

// The tables (QMPrefs, VizuPrefs) are where a default is declared; the
// session must declare each one so, and nothing else may declare it
// otherwise.
TEST_F(SessionPreferences, TheSessionDeclaresEveryDefaultAsTheTablesDo)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    ASSERT_TRUE(QDir().mkpath(desktop));
    NewSession();
    const QStringList dialogs = NeverShowKeys(Path(QStringLiteral("prefs/Quillmate.Prefs")));
    std::vector<const VizuPrefEntry*> entries(std::begin(VizuPrefs::kUpdaterEntries),
                                              std::end(VizuPrefs::kUpdaterEntries));
    entries.insert(entries.end(), std::begin(VizuPrefs::kEntries), std::end(VizuPrefs::kEntries));
    const auto program = QMPrefs::Entries();
    entries.insert(entries.end(), program.begin(), program.end());
    for (const VizuPrefEntry* entry : entries) {
        // Each save writes its own.
        if (entry == &VizuPrefs::kCheckSum) continue;
        const QString key = entry->Key();
        const Variant value = Read(key);
        switch (entry->DefaultKind()) {
        case e_PrefDefault::Constant:
            EXPECT_TRUE(VizuModule_Preferences::HasUserPref(key, false)) << key.toStdString();
            EXPECT_EQ(value.GetType(), entry->DefaultValue().GetType()) << key.toStdString();
            EXPECT_EQ(value.ToText(), entry->DefaultValue().ToText()) << key.toStdString();
            break;
        case e_PrefDefault::Desktop:
            EXPECT_EQ(value.ToText(), desktop) << key.toStdString();
            break;
        case e_PrefDefault::Dialog:
            EXPECT_TRUE(dialogs.contains(key)) << key.toStdString();
            EXPECT_EQ(value.GetType(), Variant::Type::Int32) << key.toStdString();
            EXPECT_EQ(value.ToInt32(), 0) << key.toStdString();
            break;
        case e_PrefDefault::None:
            EXPECT_FALSE(VizuModule_Preferences::HasUserPref(key, false)) << key.toStdString();
            EXPECT_FALSE(dialogs.contains(key)) << key.toStdString();
            break;
        }
    }
}

TEST_F(SessionPreferences, EveryNeverShowKeyIsResetWithTheDialogs)
{
    NewSession();
    const QStringList keys = NeverShowKeys(Path(QStringLiteral("prefs/Quillmate.Prefs")));
    ASSERT_FALSE(keys.isEmpty());
    for (const QString& key : keys)
        VizuModule_Preferences::SetUserPref(key, false, false, 1);
    VizuModule_Preferences::ResetDialogs();
    for (const QString& key : keys)
        EXPECT_EQ(Read(key).ToInt32(), 0) << key.toStdString();
}

TEST_F(SessionPreferences, AFullResetEmptiesTheFramesKeepsTheDesktopAndForgetsStrangers)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    ASSERT_TRUE(QDir().mkpath(desktop));
    const auto session = NewSession();
    for (const char* key : {"QM1.2.2_WindowPosition_Preview", "QM1.2.2_WindowPosition_Assignments"})
        VizuModule_Preferences::SetUserPref(QString::fromLatin1(key), false, false,
                                            QStringLiteral("10;20;300;400"));
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.2.2_InitDir_OpenFrettleSet"), false, false,
                                        Path(QStringLiteral("sets")));
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM0.1_Stranger"), false, true, QStringLiteral("x"));

    session->ResetAllPrefs();

    for (const char* key : {"QM1.2.2_WindowPosition_Preview", "QM1.2.2_WindowPosition_Assignments"})
        EXPECT_EQ(VizuModule_Preferences::GetUserPref(QString::fromLatin1(key), false).ToText(), QString())
            << key;
    EXPECT_EQ(
        VizuModule_Preferences::GetUserPref(QStringLiteral("QM1.2.2_InitDir_OpenFrettleSet"), false).ToText(),
        desktop);
    EXPECT_FALSE(VizuModule_Preferences::HasUserPref(QStringLiteral("QM0.1_Stranger"), false));
    EXPECT_FALSE(
        qmtest::ReadText(Path(QStringLiteral("prefs/Quillmate.Prefs"))).contains(QStringLiteral("Stranger")));
}

TEST_F(SessionPreferences, TheMachineFileGetsNoKeyOfTheUsers)
{
    NewSession();
    VizuModule_Preferences::SaveAllPrefs();
    const QStringList user = SavedKeys(Path(QStringLiteral("prefs/Quillmate.Prefs")));
    ASSERT_TRUE(user.contains(QStringLiteral("QM1.9.0_SortStories")));
    ASSERT_TRUE(user.contains(QStringLiteral("QM1.2.2_InitDir_OpenFrettleSet")));
    const QString machine = qmtest::ReadText(Path(QStringLiteral("machine/Quillmate.Prefs")));
    for (const QString& key : user)
        EXPECT_FALSE(machine.contains(key)) << key.toStdString();
}

TEST_F(SessionPreferences, ResettingANotSetUpSessionChangesNothing)
{
    NewSession();
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.9.0_SortStories"), false, false,
                                        QStringLiteral("ALPHA"));
    std::make_shared<QMSession>()->ResetAllPrefs();
    EXPECT_EQ(VizuModule_Preferences::GetUserPref(QStringLiteral("QM1.9.0_SortStories"), false).ToText(),
              QStringLiteral("ALPHA"));
}

} // namespace
