/*
 * Starts and takes down the library in a scratch home and checks the folders made, the global
 * references, the log lines and the alerts. The references are process-wide, so LibrarySetup
 * resets the library before and after each test, and loops that start it repeatedly also reset it
 * between rounds. Most tests prepare the home, call SetupVizu and compare paths and messages; the
 * takedown tests then check what is removed and what has to stay. GUISettings covers the stored
 * icons and alert width, which it saves and restores itself, and the last test covers a message
 * text by language.
 */
#include "library/files/VizuModule_Setup.h"

#include "framework/AppBundle.h"
#include "framework/Edition.h"
#include "framework/Picture.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Update.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "SetupTestSupport.h"

#include <functional>
#include <QFileInfo>
#include <tuple>

namespace Setup = VizuModule_Setup;
namespace FI = VizuModule_FolderItem;
using VizuModule_Log::e_Level;

namespace {

// Asked for on each call and not stored, because one test switches the edition while it runs and
// the expected paths must follow.
QString Program()
{
    return AppBundle::ProgramName();
}

// A missing reference becomes a readable text, so comparing it with an expected path fails with a
// message instead of stopping the test program.
QString PathOf(const FolderItemPtr& item)
{
    return item ? item->NativePath() : QStringLiteral("<nil>");
}

// True when every wanted line appears among the lines, in this order.
bool InOrder(const QStringList& lines, const QStringList& wanted)
{
    // "at" is the index of the next wanted line, and other lines may lie in between. Lines a, x, b
    // with a, b wanted take it from 0 to 1, 1 and 2, which matches. Lines b, a stop at 1, which
    // does not. An empty list of wanted lines matches anything.
    qsizetype at = 0;
    for (const QString& line : lines) {
        // The bound is tested first, so lines that follow the last match do not read past the end
        // of the wanted list.
        if (at < wanted.size() && line == wanted[at]) ++at;
    }
    return at == wanted.size();
}

// Its members are public because the case table further down calls Home and MakeFile through a
// reference to this class, which a derived test class could not do with protected members.
class LibrarySetup : public ::testing::Test
{
public:
    void SetUp() override { sttest::ResetLibrary(); }
    void TearDown() override { sttest::ResetLibrary(); }

    // Starts the library with the same arguments throughout and hands back the result, as several
    // tests expect the start to fail.
    bool SetupVizu() { return Setup::SetupVizu(Variant(), Variant(), Variant(), 500, true); }
    QString Home(const QString& relative) const { return home.Path(relative); }
    // The program's name occurs twice, as the folder and as the beginning of the file name, so the
    // path changes with the edition.
    QString LogPath() const
    {
        return Home(QStringLiteral("state/Kelderan/") + Program() + QLatin1Char('/') + Program() +
                    QStringLiteral(" Log.xml"));
    }
    // Replaces a folder of the home by a plain file.
    void MakeFile(const QString& relative)
    {
        // Removes the folder with its content, since a file cannot be written where a folder
        // stands. The known text lets a test check afterwards that the start left the item alone.
        QDir(Home(relative)).removeRecursively();
        sttest::WriteText(Home(relative), QStringLiteral("not a folder"));
    }

    sttest::ScopedHome home;
    sttest::DialogScript dialogs;
    VizuModule_Log::TestCapture log;
};

TEST_F(LibrarySetup, FreshHomeGetsItsFoldersLogAndFolderReferences)
{
    // On failure the whole log is printed, which names the step that stopped the start.
    ASSERT_TRUE(SetupVizu()) << log.Messages().join(QLatin1Char('\n')).toStdString();
    const QString company = QStringLiteral("/Kelderan/") + Program();

    EXPECT_TRUE(QFileInfo(LogPath()).isFile());
    EXPECT_TRUE(QFileInfo(Home(QStringLiteral("data") + company)).isDir());
    // The start sets the reference to this folder but does not create it. The temp folder under
    // runtime is treated alike: its parent is made, the folder itself is not.
    EXPECT_FALSE(QFileInfo::exists(Home(QStringLiteral("data") + company + QStringLiteral("/Temp"))));
    EXPECT_TRUE(QFileInfo(Home(QStringLiteral("shared/data") + company)).isDir());
    EXPECT_TRUE(QFileInfo(Home(QStringLiteral("runtime/Kelderan"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(Home(QStringLiteral("runtime") + company)));

    EXPECT_EQ(PathOf(FI::g_LogFolder), Home(QStringLiteral("state") + company));
    EXPECT_EQ(PathOf(FI::g_TempFolder), Home(QStringLiteral("runtime") + company));
    EXPECT_EQ(PathOf(FI::g_PrefsFolder), Home(QStringLiteral("data") + company));
    EXPECT_EQ(PathOf(FI::g_PersistentTempFolder),
              Home(QStringLiteral("data") + company + QStringLiteral("/Temp")));
    EXPECT_EQ(PathOf(FI::g_CrashDetectFile),
              Home(QStringLiteral("data") + company + QStringLiteral("/State")));
    EXPECT_EQ(PathOf(FI::g_GlobalPrefsFolder), Home(QStringLiteral("shared/data") + company));
    EXPECT_EQ(PathOf(FI::g_AppResourcesFolder), PathOf(AppBundle::Resources()));
    EXPECT_EQ(PathOf(FI::g_AppParentFolder), PathOf(AppBundle::ExecutableFolder()));
    EXPECT_TRUE(FI::g_AppFile);

    // Checks the order of the steps, not the full log: further lines may stand between these, but
    // a step that moves ahead of an earlier one fails.
    EXPECT_TRUE(InOrder(
        log.Messages(e_Level::Info),
        {
            QStringLiteral("VizuModule_Setup.SetupLogFile : Logging automatically enabled because "
                           "this software is in BETA or ALPHA mode."),
            QStringLiteral("VizuModule_Setup.SetupUtils : Set up Vizu utilities."),
            QStringLiteral("VizuModule_Setup.SetupGUISettings : Set up GUI settings."),
            QStringLiteral("VizuModule_Setup.SetupAppFolderItems : Set up application folder and file."),
            QStringLiteral("VizuModule_Setup.SetupTempFolder : Set up temp folder."),
            QStringLiteral("VizuModule_Setup.SetupResourcesFolder : Set up application resources folder."),
            QStringLiteral("VizuModule_Setup.SetupGlobalPrefsFolder : Set up global application "
                           "preferences folder."),
            QStringLiteral("VizuModule_Setup.SetupLocalPrefsFolder : Set up local application "
                           "preferences folder."),
            QStringLiteral("VizuModule_Setup.SetupLocalPrefsFolder : Set up persistent temp folder."),
        }))
        << log.Messages().join(QLatin1Char('\n')).toStdString();
    // A fresh log starts with the heading and ends, for now, with the set-up's lines.
    const QString text = sttest::ReadText(LogPath());
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n-- ") + Program().toUpper() + QStringLiteral(" --\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("Logging automatically enabled because this software is in BETA")));
    EXPECT_TRUE(dialogs.Dialogs().empty());
}

// The recipient's program has no updater, and its files are its own.
TEST_F(LibrarySetup, EachEditionSetsUpItsOwn)
{
    // Each row holds the edition, its name written out, and whether an updater is expected. The
    // names are literals, so the paths are not merely compared with what the program says of
    // itself.
    const std::tuple<Edition::e_Program, QString, bool> cases[] = {
        {Edition::e_Program::Quillmate, QStringLiteral("Quillmate"), true},
        {Edition::e_Program::Parcelmate, QStringLiteral("Parcelmate"), false},
    };
    for (const auto& [program, name, updater] : cases) {
        // Lives until the end of the round, so the library is also reset under the edition it was
        // started with.
        const Edition::Scoped edition(program);
        // The first edition sets up the updater. Left in place, that state would make the second
        // look as if it had one too.
        VizuModule_Update::Testing::Reset();
        ASSERT_TRUE(SetupVizu()) << log.Messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(VizuModule_Update::IsSetup(), updater) << name.toStdString();
        EXPECT_EQ(PathOf(FI::g_PrefsFolder), Home(QStringLiteral("data/Kelderan/") + name));
        EXPECT_TRUE(QFileInfo(LogPath()).isFile()) << LogPath().toStdString();
        EXPECT_TRUE(LogPath().endsWith(QLatin1Char('/') + name + QStringLiteral(" Log.xml")));
        sttest::ResetLibrary();
    }
    // The last round's updater state is cleared as well, so tests that run later do not meet it.
    VizuModule_Update::Testing::Reset();
}

TEST_F(LibrarySetup, LoggingSwitchedOffInAnEarlierRunIsOnAgain)
{
    ASSERT_TRUE(SetupVizu());
    // Switching logging off also removes the log file, as the next line checks; the text found at
    // the end must therefore come from the new start.
    VizuModule_Log::EnableLogging(false);
    ASSERT_FALSE(QFileInfo::exists(LogPath()));
    sttest::ResetLibrary();
    // Switched off once more after the reset, so that SetupVizu really begins with logging
    // disabled and has to turn it on by itself.
    VizuModule_Log::EnableLogging(false);

    ASSERT_TRUE(SetupVizu());
    EXPECT_TRUE(VizuModule_Log::IsLoggingEnabled());
    EXPECT_TRUE(sttest::ReadText(LogPath()).contains(QStringLiteral("in BETA or ALPHA mode.")));
}

TEST_F(LibrarySetup, MissingBaseFoldersOfTheUserAreCreatedPrivate)
{
    // Both variables point at folders whose parent does not exist either, so the start has to
    // create the whole path.
    home.Set("XDG_STATE_HOME", Home(QStringLiteral("fresh/state")));
    home.Set("XDG_DATA_HOME", Home(QStringLiteral("fresh/data")));
    ASSERT_TRUE(SetupVizu());
    for (const QString& base : {QStringLiteral("fresh/state"), QStringLiteral("fresh/data")}) {
        const QFileInfo info(Home(base));
        EXPECT_TRUE(info.isDir()) << base.toStdString();
        // Keeps just the read bits of group and others, which must both be clear: rwx------ leaves
        // 0, while rwxr-xr-x leaves both bits set and fails.
        EXPECT_EQ(int(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)), 0)
            << base.toStdString();
    }
}

TEST_F(LibrarySetup, MachineWideFolderIsOptional)
{
    struct Case
    {
        const char* name;
        // Takes the fixture as an argument, so the functions in the table need no captures; the
        // loop passes the running test in.
        std::function<void(LibrarySetup&)> prepare;
        bool folderExists;
    };
    const Case cases[] = {
        {"missing shared folder",
         [](LibrarySetup& t) { QDir(t.Home(QStringLiteral("shared/data"))).removeRecursively(); }, false},
        {"company name taken by a file",
         [](LibrarySetup& t) { t.MakeFile(QStringLiteral("shared/data/Kelderan")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sttest::ResetLibrary();
        // The shared tree is rebuilt for each case, because the one before may have removed it or
        // put a file in it.
        QDir(Home(QStringLiteral("shared"))).removeRecursively();
        QDir().mkpath(Home(QStringLiteral("shared/data")));
        c.prepare(*this);
        log.Clear();
        EXPECT_TRUE(SetupVizu());
        EXPECT_FALSE(log.Messages(e_Level::Info)
                         .contains(QStringLiteral("VizuModule_Setup.SetupGlobalPrefsFolder : Set up global "
                                                  "application preferences folder.")));
        // A null reference and a reference to a folder that does not exist both count as absent;
        // the test leaves open which of the two the start produces.
        EXPECT_EQ(FI::g_GlobalPrefsFolder && FI::g_GlobalPrefsFolder->Exists(), c.folderExists);
        // Failing to get the shared folder must not cost the user the preferences folder of their
        // own.
        EXPECT_TRUE(FI::g_PrefsFolder);
    }
}

// A folder the start needs, blocked by a plain file, with the alert and the log lines this must
// lead to.
struct UnusableCase
{
    const char* name;
    // Relative to the home. The program's name in it is replaced by that of the running edition
    // before use.
    const char* itemMadeAFile;
    // The start of the alert's message; empty: no alert.
    QString alert;
    // Every one of these must be logged; other errors may appear beside them.
    QStringList errors;
};

TEST_F(LibrarySetup, UnusableFolderStopsTheStartWithItsAlert)
{
    const QString program = Program();
    const QString localPrefsFailed = QStringLiteral(
        "VizuModule_Setup.SetupLocalPrefsFolder : Failed to setup local application preferences folder.");
    const QString chainFailed =
        QStringLiteral("VizuModule_Setup.SetupVizu : Failed to setup local application preferences folder.");
    // Trouble with the log folder is logged without an alert. Trouble with the preferences brings
    // one alert and two log lines: one from the step that failed and one from SetupVizu, which
    // passes the failure on.
    const UnusableCase cases[] = {
        {"logs folder",
         "state",
         QString(),
         {QStringLiteral("VizuModule_Setup.SetupLogFile : Couldn't access log folder parent.")}},
        {"program's log folder",
         "state/Kelderan/Quillmate",
         QString(),
         {QStringLiteral("VizuModule_Setup.SetupLogFile : Couldn't access ") + program +
          QStringLiteral(" logs folder.")}},
        {"application support folder",
         "data",
         program + QStringLiteral(" cannot access the \"Application Support\" folder."),
         {localPrefsFailed, chainFailed}},
        {"company folder",
         "data/Kelderan",
         QStringLiteral("The Kelderan preferences folder doesn't exist and couldn't be created."),
         {localPrefsFailed, chainFailed}},
        {"program's preferences folder",
         "data/Kelderan/Quillmate",
         QStringLiteral("The ") + program +
             QStringLiteral(" preferences folder doesn't exist and couldn't be created."),
         {localPrefsFailed, chainFailed}},
    };
    for (const UnusableCase& c : cases) {
        SCOPED_TRACE(c.name);
        sttest::ResetLibrary();
        for (const char* sub : {"state", "data"}) {
            // The round before may have left a plain file or a folder tree under this name.
            // QFile::remove deals with the file, removeRecursively with the tree, and mkpath then
            // gives an empty folder.
            QFile::remove(Home(QLatin1String(sub)));
            QDir(Home(QLatin1String(sub))).removeRecursively();
            QDir().mkpath(Home(QLatin1String(sub)));
        }
        const QString blocked =
            QString::fromLatin1(c.itemMadeAFile).replace(QStringLiteral("Quillmate"), program);
        MakeFile(blocked);
        log.Clear();
        // Alerts add up over the rounds. By the fourth case one is already recorded, so mid(1)
        // leaves just the new one.
        const size_t alertsBefore = dialogs.AlertMessages().size();

        EXPECT_FALSE(SetupVizu());
        const QStringList alerts = dialogs.AlertMessages().mid(qsizetype(alertsBefore));
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(alerts.isEmpty());
        } else {
            // The size is asserted because the next line reads the first alert.
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_TRUE(alerts[0].startsWith(c.alert)) << alerts[0].toStdString();
        }
        const QStringList errors = log.Messages(e_Level::Error);
        for (const QString& error : c.errors)
            EXPECT_TRUE(errors.contains(error)) << error.toStdString();
        // The user's item is left exactly as it was.
        EXPECT_EQ(sttest::ReadText(Home(blocked)), QStringLiteral("not a folder"));
    }
}

TEST_F(LibrarySetup, ReadOnlyApplicationSupportIsReportedAndNotOpenedUp)
{
    // Where rights are not enforced, as for root, the folder would stay writable and the start
    // would succeed.
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    const QString data = Home(QStringLiteral("data"));
    // Owner and user bits are both named because Qt reports both for a folder the current user
    // owns, and the permissions are compared as a whole below.
    const auto readOnly =
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::ExeUser;
    ASSERT_TRUE(QFile::setPermissions(data, readOnly));

    EXPECT_FALSE(SetupVizu());
    ASSERT_EQ(dialogs.AlertMessages().size(), 1);
    EXPECT_TRUE(dialogs.AlertMessages()[0].contains(QStringLiteral("\"Application Support\"")));
    // The start must report the missing write right and not grant it to itself.
    EXPECT_EQ(QFileInfo(data).permissions(), readOnly);
    // Write access is given back so that the scratch home can be cleared away.
    QFile::setPermissions(data, readOnly | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

TEST_F(LibrarySetup, TakedownRemovesTempFolderAndMarkerAndKeepsThePreferences)
{
    ASSERT_TRUE(SetupVizu());
    // Writes the marker; without this call there would be no file whose removal could be checked.
    Setup::CheckForCrash();
    ASSERT_TRUE(FI::g_CrashDetectFile->Exists());
    // The temp folder comes into being on request, so a job folder is asked for and filled: the
    // takedown has to remove a tree with content, not an empty folder.
    const FolderItemPtr scratch = FI::GetTempFolder(QStringLiteral("Job"));
    ASSERT_TRUE(scratch && scratch->Exists());
    sttest::WriteText(scratch->NativePath() + QStringLiteral("/work.txt"), QStringLiteral("x"));
    const QString kept = FI::g_PrefsFolder->NativePath() + QStringLiteral("/kept.txt");
    sttest::WriteText(kept, QStringLiteral("mine"));
    // Paths are copied before the takedown, which clears the references they come from.
    const QString marker = FI::g_CrashDetectFile->NativePath();
    const QString temp = FI::g_TempFolder->NativePath();
    const FolderItemPtr logFolder = FI::g_LogFolder;

    EXPECT_TRUE(Setup::TakedownVizu());
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_EQ(sttest::ReadText(kept), QStringLiteral("mine"));
    EXPECT_TRUE(QFileInfo(Home(QStringLiteral("shared/data/Kelderan/") + Program())).isDir());
    for (const FolderItemPtr& cleared : {FI::g_PrefsFolder, FI::g_PersistentTempFolder, FI::g_CrashDetectFile,
                                         FI::g_GlobalPrefsFolder, FI::g_AppResourcesFolder, FI::g_TempFolder})
        EXPECT_FALSE(cleared) << PathOf(cleared).toStdString();
    // The log folder outlasts the takedown, as the log is closed by a separate call further down
    // and is still written to until then.
    EXPECT_EQ(FI::g_LogFolder, logFolder);
    EXPECT_TRUE(FI::g_AppFile && FI::g_AppParentFolder);

    // The closing line is written when the log itself is taken down, so the file can be compared
    // after this call and not before.
    VizuModule_Log::Takedown();
    EXPECT_TRUE(sttest::ReadText(LogPath()).endsWith(QStringLiteral("\n\n-- DONE! --\n\n")));
}

TEST_F(LibrarySetup, RepeatedSetupAndTakedownWarnAndKeepWhatIsSet)
{
    ASSERT_TRUE(SetupVizu());
    const FolderItemPtr prefs = FI::g_PrefsFolder;
    log.Clear();
    ASSERT_TRUE(SetupVizu());
    // Compares the reference itself, not the path: a second start must keep the object that other
    // code may already hold.
    EXPECT_EQ(FI::g_PrefsFolder, prefs);
    const QStringList warnings = log.Messages(e_Level::Warning);
    EXPECT_TRUE(warnings.contains(QStringLiteral("VizuModule_Setup.SetupGlobalPrefsFolder : Global "
                                                 "application preferences folder has already been setup.")));
    EXPECT_TRUE(warnings.contains(QStringLiteral("VizuModule_Setup.SetupLocalPrefsFolder : Local application "
                                                 "preferences folder has already been setup.")));

    Setup::TakedownVizu();
    // Drops the lines of the first takedown, which had something to take down, so the list below
    // belongs to the second alone.
    log.Clear();
    Setup::TakedownVizu();
    // The list is compared as a whole, so these four warnings must come in this order with no
    // other between them. Changing the order of the takedown steps breaks this check.
    EXPECT_EQ(
        log.Messages(e_Level::Warning),
        QStringList({
            QStringLiteral("VizuModule_Setup.TakedownLocalPrefsFolder : Local application preferences folder "
                           "has already been taken down."),
            QStringLiteral("VizuModule_Setup.TakedownGlobalPrefsFolder : Global application preferences "
                           "folder has already been taken down."),
            QStringLiteral("VizuModule_Setup.TakedownResourcesFolder : Resources folder has already been "
                           "taken down."),
            QStringLiteral("VizuModule_Setup.TakedownTempFolder : Temp folder has already been taken down."),
        }));
}

TEST_F(LibrarySetup, SystemUserPreferencesLiveInTheSharedFolder)
{
    // Asked for directly while the user is not the system user, the step must refuse with an
    // error.
    ASSERT_FALSE(Setup::SetupSystemPrefsFolder(true));
    EXPECT_TRUE(log.Contains(
        e_Level::Error, QStringLiteral("VizuModule_Setup.SetupSystemPrefsFolder : User is not system.")));

    // The flag is process-wide. It is set back before the result is asserted, because a failed
    // assertion would leave the test and pass the flag on to later ones.
    VizuConstUtil_System::g_UserIsSystem = true;
    const bool started = SetupVizu();
    VizuConstUtil_System::g_UserIsSystem = false;
    ASSERT_TRUE(started);
    EXPECT_EQ(PathOf(FI::g_PrefsFolder),
              Home(QStringLiteral("shared/data/Kelderan/") + Program() + QStringLiteral(".SystemPrefs")));
    EXPECT_FALSE(FI::g_GlobalPrefsFolder);
    // Nothing may be created among the user's own data when the preferences live in the shared
    // folder.
    EXPECT_FALSE(QFileInfo::exists(Home(QStringLiteral("data/Kelderan"))));
}

// The icons and the width are global variables that a library reset is not relied on to restore,
// so their values are saved before each test and put back after it.
class GUISettings : public ::testing::Test
{
protected:
    void SetUp() override { Save(); }
    void TearDown() override
    {
        VizuGUIConstUtil_UI::g_Icon_Error = m_saved[0];
        VizuGUIConstUtil_UI::g_Icon_Warning = m_saved[1];
        VizuGUIConstUtil_UI::g_Icon_Info = m_saved[2];
        VizuGUIConstUtil_UI::g_AlertWidth = m_savedWidth;
    }
    void Save()
    {
        m_saved = {VizuGUIConstUtil_UI::g_Icon_Error, VizuGUIConstUtil_UI::g_Icon_Warning,
                   VizuGUIConstUtil_UI::g_Icon_Info};
        m_savedWidth = VizuGUIConstUtil_UI::g_AlertWidth;
    }
    // Order: error, warning, info. TearDown reads the entries by these positions.
    std::vector<PicturePtr> m_saved;
    int32_t m_savedWidth = 0;
};

TEST_F(GUISettings, OnlyPicturesAndPositiveWidthsAreStored)
{
    // Three separate pictures, so an icon stored in the wrong place is noticed; the checks compare
    // pointers, not image content.
    const auto error = std::make_shared<Picture>(QImage(4, 4, QImage::Format_ARGB32));
    const auto warning = std::make_shared<Picture>(QImage(5, 5, QImage::Format_ARGB32));
    const auto info = std::make_shared<Picture>(QImage(6, 6, QImage::Format_ARGB32));
    ASSERT_TRUE(Setup::SetupGUISettings(Variant(error), Variant(warning), Variant(info), 500));
    EXPECT_EQ(VizuGUIConstUtil_UI::g_Icon_Error, error);
    EXPECT_EQ(VizuGUIConstUtil_UI::g_Icon_Warning, warning);
    EXPECT_EQ(VizuGUIConstUtil_UI::g_Icon_Info, info);
    EXPECT_EQ(VizuGUIConstUtil_UI::g_AlertWidth, 500);

    // An empty value, a text, a number and an object that is not a picture. With the widths 0 and
    // -20 this makes eight calls, none of which may replace the icons or the 500 stored above.
    const Variant notPictures[] = {Variant(), Variant(QStringLiteral("icon")), Variant(7),
                                   Variant(std::make_shared<Dictionary>())};
    for (const Variant& value : notPictures)
        for (const int32_t width : {0, -20})
            Setup::SetupGUISettings(value, value, value, width);
    EXPECT_EQ(VizuGUIConstUtil_UI::g_Icon_Error, error);
    EXPECT_EQ(VizuGUIConstUtil_UI::g_Icon_Warning, warning);
    EXPECT_EQ(VizuGUIConstUtil_UI::g_Icon_Info, info);
    EXPECT_EQ(VizuGUIConstUtil_UI::g_AlertWidth, 500);
}

TEST(SetupMessages, ApplicationFolderMessageByLanguage)
{
    // The function returns the text with its placeholders still in it; the title and the line
    // breaks are filled in elsewhere, so the checks expect the raw marks.
    const QString english = Setup::k_ErrMsg_CannotAccessApplicationFolder(QStringLiteral("en_US"));
    EXPECT_TRUE(
        english.startsWith(QStringLiteral("%PROGRAM_TITLE% cannot access its own folder.%EOL%%EOL%")));
    // The alert shows the text as it stands: no doubled ampersand, no misspelt word.
    for (const char* wrong : {"it's", "&&", "wite", "ready only"})
        EXPECT_FALSE(english.contains(QLatin1String(wrong))) << wrong;
    // A language without its own text gets the English one, so the result is never empty for
    // fr_FR.
    EXPECT_EQ(Setup::k_ErrMsg_CannotAccessApplicationFolder(QStringLiteral("fr_FR")), english);
    EXPECT_TRUE(Setup::k_ErrMsg_CannotAccessApplicationFolder(QStringLiteral("de_DE"))
                    .startsWith(QStringLiteral("%PROGRAM_TITLE% kann nicht")));
}

} // namespace
