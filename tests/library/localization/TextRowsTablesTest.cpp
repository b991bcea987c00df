#include "library/core/VizuConstUtil_Language.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/VizuLanguage_English.h"
#include "library/localization/VizuLanguage_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuTextRows.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "LocalizationTestSupport.h"
#include "TextRowsTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>

using VizuTextRows::Language;

namespace {

struct TableGroup
{
    const char* name;
    std::span<const VizuTextRow> (*rows)();
    qsizetype count;
};

const TableGroup kLibraryGroups[] = {
    // With the texts of a spelling menu that has no suggestion or is still looking for them,
    // the titles of the three kinds of alert, the caption of the update alert's link and the
    // message of a file that is no ordinary file.
    {"LibraryTexts", VizuTextRows::LibraryTexts, 110},
    // With the update alert's message.
    {"LibraryDialogTexts", VizuTextRows::LibraryDialogTexts, 9},
    // With the alert of a log that could not be sent.
    {"LibraryLoggingTexts", VizuTextRows::LibraryLoggingTexts, 9},
};
const TableGroup kProgramGroups[] = {
    // With the two messages of damaged returned notes, the buttons to delete or keep a returned file,
    // the three of a damaged document (in a return, and at a load in each program) and the message
    // of a start that finds no socket where later starts find a running program.
    {"ProgramTexts", VizuTextRows::ProgramTexts, 274},
    // With the three rows of the send-back's "saved" message, and three each of
    // a read-only edited document, a read-only Frettle Set and members left out,
    // of the two ways the layout host's socket folder cannot serve, of a set and
    // an assignment that took no lock or found another user's in the way, of a
    // save dropped or left unfinished, of a returned file no trash takes or
    // that changed while it was imported, and of a save whose edited document
    // no longer reads, in each program.
    {"ProgramDialogTexts", VizuTextRows::ProgramDialogTexts, 236},
    {"ProgramScriptTexts", VizuTextRows::ProgramScriptTexts, 26},
};

// Every table row of the library and the program, as the tables store them.
std::vector<std::span<const VizuTextRow>> AllTableGroups()
{
    std::vector<std::span<const VizuTextRow>> groups;
    for (const auto& group : kLibraryGroups)
        groups.push_back(group.rows());
    for (const auto& group : kProgramGroups)
        groups.push_back(group.rows());
    return groups;
}

TEST(TextRowsTablesTest, EachGroupHasItsRowCountAndTheSameKeysInBothLanguages)
{
    for (const auto* groups : {&kLibraryGroups, &kProgramGroups}) {
        for (const auto& group : *groups) {
            SCOPED_TRACE(group.name);
            const auto english = qmtest::RowKeys(group.rows(), Language::English);
            const auto german = qmtest::RowKeys(group.rows(), Language::German);
            EXPECT_EQ(english.size(), group.count);
            EXPECT_EQ(german, english);
            EXPECT_EQ(qmtest::Duplicates(english), QStringList());
        }
    }
}

TEST(TextRowsTablesTest, NoKeyIsDefinedTwiceAcrossGroupsAndEveryKeyIsATableKey)
{
    QStringList all;
    for (const auto& rows : AllTableGroups())
        all += qmtest::RowKeys(rows, Language::English);
    EXPECT_EQ(all.size(), 664);
    EXPECT_EQ(qmtest::Duplicates(all), QStringList());
    for (const auto& key : all)
        EXPECT_TRUE(key.startsWith(QStringLiteral("#Text>>"))) << key.toStdString();
}

TEST(TextRowsTablesTest, PlaceholdersAreKnownAndScriptTextsAreSafeToQuote)
{
    for (const auto& rows : AllTableGroups()) {
        for (const auto& row : rows) {
            for (const auto language : {Language::English, Language::German}) {
                const QString text = QString::fromUtf8(VizuTextRows::TextOf(row, language));
                EXPECT_EQ(qmtest::UnknownPlaceholders(text), QStringList()) << row.key;
            }
        }
    }
    // Put between the quotes of generated menu scripts as it is.
    for (const char* key : {"#Text>>Message>>Script>>ReinstallMenus"}) {
        for (const auto language : {Language::English, Language::German}) {
            const QString text = qmtest::RowText(VizuTextRows::ProgramTexts(), key, language);
            ASSERT_FALSE(text.isEmpty());
            EXPECT_FALSE(text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\\')) ||
                         text.contains(QStringLiteral("%EOL%"), Qt::CaseInsensitive));
        }
    }
}

TEST(TextRowsTablesTest, BuiltTablesHoldEveryRowWithoutRedefinitions)
{
    qmtest::LocalizationLogCapture log;
    const VizuLanguage_English libraryEnglish;
    const VizuLanguage_German libraryGerman;
    QMLanguage_English english;
    QMLanguage_German german;

    EXPECT_EQ(libraryEnglish.GetSize(), 128);
    EXPECT_EQ(libraryGerman.GetSize(), 128);
    EXPECT_EQ(english.GetSize(), 664);
    EXPECT_EQ(german.GetSize(), 664);
    EXPECT_EQ(german.GetKeys(), english.GetKeys());
    EXPECT_EQ(log.Count(QStringLiteral("Already defined")), 0);
    for (const auto& rows : AllTableGroups()) {
        for (const auto& row : rows) {
            const QString key = QString::fromUtf8(row.key);
            EXPECT_FALSE(english.GetText(key, true).isEmpty()) << row.key;
            EXPECT_FALSE(german.GetText(key, true).isEmpty()) << row.key;
        }
    }

    EXPECT_EQ(english.GetCode(), "en_US");
    EXPECT_EQ(english.GetName(), "English");
    EXPECT_EQ(german.GetCode(), "de_DE");
    EXPECT_EQ(german.GetName(), "Deutsch (Beta)");
}

TEST(TextRowsTablesTest, TermPlaceholdersAreReplacedWhetherOrNotLibraryPlaceholdersAre)
{
    const QMLanguage_English english;
    const QString key = QStringLiteral("#Text>>Action>>AddAssignment");
    EXPECT_EQ(english.GetTextAsStored(key), "Add%EOL%%ASSIGNMENT%");
    EXPECT_EQ(english.GetText(key, false), "Add%EOL%Assignment");
    EXPECT_EQ(english.GetText(key, true), "Add\nAssignment");
    EXPECT_EQ(english.GetText(QStringLiteral("#Text>>Message>>NoSuchMessage"), true), "");
    EXPECT_EQ(english.GetText(QStringLiteral("#Text>>NoSuchKind>>NoSuchName"), true), "");
}

struct TableLookup
{
    const char* language;
    const char* key;
    const char* expected;
};

// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const TableLookup& c, std::ostream* os)
{
    *os << c.language << ' ' << c.key;
}

// Quillmate's words; Parcelmate's are checked by the recipient tests.
const TableLookup kLookups[] = {
    {"en_US", "Action>>AddAssignment", "Add\nAssignment"},
    {"en_US", "Action>>GoBack", "Go\nBack"},
    {"en_US", "Action>>Open", "&Open"},
    {"en_US", "Title>>Preferences", "Quillmate : Preferences"},
    {"en_US", "Title>>Preferences>>Advanced", "Advanced"},
    {"en_US", "Title>>Preferences>>NoSuchPane", "Quillmate : Preferences"},
    {"en_US", "Message>>UpdateAuto_Explanation",
     "To manually check, select \"Check for Updates...\" from the help menu."},
    {"en_US", "Message>>GeneralError", "An error occurred, please contact support@kelderan.com.\n"},
    {"en_US", "Caption>>SendLog", "Send Log to Kelderan"},
    {"en_US", "Caption>>Stories", "Story Options:"},
    {"en_US", "HelpTag>>ShowMasterStories", "Show stories on master spreads."},
    {"en_US", "NewAssignment", "New Assignment"},
    {"en_US", "FileName>>ReadMe", "Read me first"},
    {"en_US", "Message>>NoAssignmentsForFrettleSet", "No Assignments for Frettle Set: "},
    {"en_US", "Message>>RemoveAssignment_Multi", "Are you sure you want to remove the selected Assignments"},
    {"en_US", "Message>>UsingInDesignVersionInstead",
     "Quillmate cannot use your preferred InDesign %1% with this document so instead it will use InDesign "
     "%2%."},
    {"en_US", "Message>>InDesignMenusFirstTime_Explanation",
     "Once the menus are installed you can save and load Quillmate Assignments from within InDesign.\n\nTo "
     "create "
     "an Assignment, open a document, then select \"Save as Quillmate Assignment\" from the \"File\" "
     "menu.\n\nThis "
     "will create an Assignment at the location of your choice, you can open && edit the Assignment with the "
     "bundled Parcelmate application.\n\nThen to open the Assignment as an InDesign document again choose "
     "\"Load "
     "Quillmate Assignment\" from the \"File\" menu.\n\nDo you want to install the Quillmate menus?"},
    {"en_US", "Message>>Script>>Warn_NoStories", "There are no stories in this document."},
    {"en_US", "Message>>Script>>Err_General", "The Quillmate script encountered an error: "},
    {"en_US", "Title>>Script>>NotesLayerName", "Quillmate Notes"},
    {"en_US", "Title>>CannotDeleteCharacter", "Cannot delete this character."},
    {"en_US", "Message>>SendLogFailed",
     "Quillmate couldn't send the log to Kelderan.\n\nThe log has been kept, please try again later."},
    {"en_US", "Message>>UpdateAvailable", "Quillmate has an update available."},
    {"en_US", "Caption>>GoToWebPage", "Go to webpage..."},
    {"en_US", "Message>>CannotDeleteSelection",
     "This text selection contains one or more characters representing special characters in InDesign® and "
     "cannot "
     "be deleted."},
    {"de_DE", "Action>>AddAssignment", "Zuordnung\nHinzufügen"},
    {"de_DE", "Action>>NextStory", "Nächste\nArtikel"},
    {"de_DE", "Action>>GoBack", "Zurück\ngehen"},
    {"de_DE", "Title>>Preferences", "Quillmate : Einstellungen"},
    {"de_DE", "Message>>GeneralError",
     "Ein Fehler ist aufgetreten, bitte kontaktieren Sie support@kelderan.com.\n"},
    {"de_DE", "Caption>>Stories", "Artikel-Optionen:"},
    {"de_DE", "FileName>>AssignmentPackage", "Assignment"},
    {"de_DE", "FileName>>OriginalDocuments", "Zusatz - Originaldokumente"},
    {"de_DE", "Title>>Script>>NotesLayerName", "Quillmate Notizen"},
    {"de_DE", "Title>>Script>>NotesBackgroundColorName", "Quillmate merkt Hintergrundfarbe"},
    {"de_DE", "Title>>CannotDeleteCharacter", "Kann nicht gelöscht werden diesen Charakter."},
    {"de_DE", "Message>>SendLogFailed",
     "Quillmate konnte das Log nicht an Kelderan senden.\n\nDas Log wurde aufbewahrt, bitte versuchen Sie es "
     "später noch einmal."},
    {"de_DE", "Message>>UpdateAvailable", "Für Quillmate ist ein Update verfügbar."},
    {"de_DE", "Caption>>GoToWebPage", "Zur Webseite..."},
    // The titles of the menus offer and of the first save and send-back, as German users meet them.
    {"de_DE", "Title>>InDesignMenusFirstTime", "Quillmate-Menüs installieren."},
    {"de_DE", "Title>>InDesignMenusInstalledOnLaunch", "Abschluss der Installation in den Menüs."},
    {"de_DE", "Title>>SaveAssignmentForFirstTime", "Ihre Änderungen werden gespeichert."},
    {"de_DE", "Title>>SendBackAssignmentForFirstTime", "Ihre Zuordnung verpacken."},
    {"de_DE", "Message>>CannotDeleteCharacter",
     "Dieses Zeichen steht für einen besonderen Charakter in InDesign und können nicht gelöscht werden."},
};

class RegisteredTables : public ::testing::Test
{
protected:
    void Register(const QString& language)
    {
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuLanguages::Setup();
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_German>());
        VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
        VizuLanguages::SetLanguage(language);
    }
    void TearDown() override
    {
        VizuLanguages::Clear();
        VizuLocalizationAlert::SetPresenter({});
    }
};

TEST_F(RegisteredTables, EnglishTextCarriesEnglishTermsWhileGermanIsInEffect)
{
    Register(QStringLiteral("de_DE"));
    EXPECT_EQ(VizuConstUtil_Language::GetTextAction(QStringLiteral("AddAssignment"), false),
              "Zuordnung\nHinzufügen");
    EXPECT_EQ(VizuConstUtil_Language::GetTextAction(QStringLiteral("AddAssignment"), true),
              "Add\nAssignment");
}

class TextRowsTableLookupTest : public RegisteredTables, public ::testing::WithParamInterface<TableLookup>
{
};

TEST_P(TextRowsTableLookupTest, AnswersWithTermsAndPlaceholdersResolved)
{
    Register(QString::fromUtf8(GetParam().language));
    EXPECT_EQ(VizuConstUtil_Language::GetText(QString::fromUtf8(GetParam().key), false),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, TextRowsTableLookupTest, ::testing::ValuesIn(kLookups),
                         [](const ::testing::TestParamInfo<TableLookup>& info) {
                             return qmtest::CaseName(info.index, info.param.language, info.param.key);
                         });

} // namespace
