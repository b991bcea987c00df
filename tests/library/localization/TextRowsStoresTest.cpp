/*
 * Pins down the row groups behind the English and German stores: how many keys each group gives,
 * which keys German lacks, what placeholders and shortcuts the rows hold, and what a lookup
 * finally answers. The first tests work on the row groups alone; one then builds both stores and
 * compares their keys with the same lists. The rest register the stores with the localization
 * module in the RegisteredStores fixture and ask it by key and language code. The counts depend on
 * each other, so a new or removed row means changing the group tables and the totals of the built
 * stores together.
 */
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuKeyboardShortcut.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/localization/VizuTextRows.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "LocalizationTestSupport.h"
#include "TextRowsTestSupport.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QRegularExpression>

using VizuTextRows::Language;

namespace {

// A group of rows with the number of keys it must give in each language. The numbers count keys,
// not rows, as one menu row can give more than one.
struct StoreGroup
{
    const char* name;
    QStringList (*keys)(Language);
    qsizetype english;
    qsizetype german;
};

// Rows is a template argument so that each instance is a plain function and fits the keys pointer
// of StoreGroup, which a lambda with captures wouldn't.
template <std::span<const VizuTextRow> (*Rows)()> QStringList Keys(Language language)
{
    return qmtest::RowKeys(Rows(), language);
}
template <std::span<const VizuMenuRow> (*Rows)()> QStringList MenuKeys(Language language)
{
    return qmtest::MenuKeys(Rows(), language);
}
// German asks the automatic-update question among its dialogs, English with the update rows.
QStringList LibraryDialogKeys(Language language)
{
    QStringList keys = qmtest::RowKeys(VizuTextRows::LibraryDialogControls(), language);
    if (language == Language::German)
        keys = qmtest::RowKeys(VizuTextRows::LibraryUpdateAutoDialogControls(), language) + keys;
    return keys;
}
// The automatic-update rows are added here for English alone, so that AllKeys holds them once in
// each language; adding them for both would make NoKeyIsDefinedTwice fail for German.
QStringList LibraryUpdatingKeys(Language language)
{
    QStringList keys = qmtest::RowKeys(VizuTextRows::LibraryUpdatingControls(), language);
    if (language == Language::English)
        keys += qmtest::RowKeys(VizuTextRows::LibraryUpdateAutoDialogControls(), language);
    return keys;
}

// Dialog and Updating differ by where the automatic-update rows are counted. German lacks two of
// the 16 dialog keys and gains the 3 update keys, 16 - 2 + 3 = 17; English has 8 updating keys and
// the same 3, which makes 11. Label and Menu are lower in German by two keys and one.
const StoreGroup kLibraryGroups[] = {
    {"Caption", Keys<VizuTextRows::LibraryCaptionControls>, 28, 28},
    {"Dialog", LibraryDialogKeys, 16, 17},
    {"Label", Keys<VizuTextRows::LibraryLabelControls>, 13, 11},
    {"Logging", Keys<VizuTextRows::LibraryLoggingControls>, 10, 10},
    {"Menu", MenuKeys<VizuTextRows::LibraryMenuControls>, 33, 32},
    {"Message", Keys<VizuTextRows::LibraryMessageControls>, 5, 5},
    {"Updating", LibraryUpdatingKeys, 11, 8},
    {"Window", Keys<VizuTextRows::LibraryWindowControls>, 6, 6},
};
// The 177 menu keys come from 94 rows: 11 menus with a title each and 83 items with a title and a
// shortcut each, 11 + 2 * 83. An empty German shortcut still counts as a key, hence the same
// number in both languages. A 0 means that the group has no German text.
const StoreGroup kProgramGroups[] = {
    {"Caption", Keys<VizuTextRows::ProgramCaptionControls>, 114, 114},
    {"Dialog", Keys<VizuTextRows::ProgramDialogControls>, 118, 0},
    {"Menu", MenuKeys<VizuTextRows::ProgramMenuControls>, 177, 177},
    {"Script", Keys<VizuTextRows::ProgramScriptControls>, 37, 0},
    {"Window", Keys<VizuTextRows::ProgramWindowControls>, 27, 27},
};

QStringList AllKeys(Language language)
{
    // Repeats are kept, within a group and across groups, because NoKeyIsDefinedTwice looks for
    // them in this list.
    QStringList keys;
    for (const auto groups :
         {std::span<const StoreGroup>(kLibraryGroups), std::span<const StoreGroup>(kProgramGroups)})
        for (const auto& group : groups)
            keys += group.keys(language);
    return keys;
}

// Takes a copy, so the caller's list keeps its order. Sorting makes the comparisons independent of
// row order, which differs between the languages because LibraryDialogKeys puts the German update
// rows first.
QStringList Sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

TEST(TextRowsStoresTest, EachGroupHasItsRowCountsInBothLanguages)
{
    for (const auto groups :
         {std::span<const StoreGroup>(kLibraryGroups), std::span<const StoreGroup>(kProgramGroups)}) {
        for (const auto& group : groups) {
            SCOPED_TRACE(group.name);
            EXPECT_EQ(group.keys(Language::English).size(), group.english);
            EXPECT_EQ(group.keys(Language::German).size(), group.german);
        }
    }
}

TEST(TextRowsStoresTest, GermanHasTheEnglishKeysExceptWhereItHasNoRow)
{
    // Compared in both directions: English keys without a German row are collected and matched
    // against an exact list, while a German key that English lacks is a failure by itself.
    const QStringList english = AllKeys(Language::English);
    const QStringList german = AllKeys(Language::German);
    QStringList missing;
    for (const auto& key : english)
        if (!german.contains(key)) missing << key;
    for (const auto& key : german)
        EXPECT_TRUE(english.contains(key)) << key.toStdString();

    // These five library keys are the gap between 122 and 117. With the 118 dialog and 37 script
    // keys of the program that makes 160, the same as 595 - 435 in the built stores. A library key
    // that gets a German text has to leave this list, and the German counts go up with it.
    QStringList expected = {"Dialog>>GeneralError>>Title", "Dialog>>OpenFile>>OKButton", "AdminMode>>Label",
                            "LogTraceMode>>Label", "HelpSetupWizard>>MenuItemTitle"};
    expected += Keys<VizuTextRows::ProgramDialogControls>(Language::English);
    expected += Keys<VizuTextRows::ProgramScriptControls>(Language::English);
    EXPECT_EQ(Sorted(missing), Sorted(expected));
}

TEST(TextRowsStoresTest, NoKeyIsDefinedTwice)
{
    for (const auto language : {Language::English, Language::German})
        EXPECT_EQ(qmtest::Duplicates(AllKeys(language)), QStringList());
}

TEST(TextRowsStoresTest, MenusHaveTheirTitlesItemsAndShortcuts)
{
    int menus = 0;
    int items = 0;
    int germanWithout = 0;
    for (const auto& row : VizuTextRows::ProgramMenuControls()) {
        (row.isMenu ? menus : items) += 1;
        // A null shortcut marks a menu and a non-null one an item; an item without a shortcut
        // holds an empty string instead.
        EXPECT_EQ(row.isMenu, row.englishShortcut == nullptr) << row.name;
        // Counts items with a shortcut in English and an empty one in German. germanShortcut is
        // read without a null test, so a row with an English shortcut needs at least an empty
        // German string.
        if (row.englishShortcut && *row.englishShortcut && !*row.germanShortcut) ++germanWithout;
        // German marks a menu's letter where English does.
        EXPECT_EQ(QString::fromUtf8(row.german).contains(QLatin1Char('&')),
                  QString::fromUtf8(row.english).contains(QLatin1Char('&')))
            << row.name;
    }
    EXPECT_EQ(menus, 11);
    EXPECT_EQ(items, 83);
    // The invisible characters' item has its English shortcut in German too.
    EXPECT_EQ(germanWithout, 15);
}

TEST(TextRowsStoresTest, EveryShortcutIsAKeySequence)
{
    for (const auto& rows : {VizuTextRows::LibraryMenuControls(), VizuTextRows::ProgramMenuControls()}) {
        for (const auto& row : rows) {
            for (const char* shortcut : {row.englishShortcut, row.germanShortcut}) {
                // Null and empty both mean that there is nothing to parse, so neither is a
                // failure.
                if (!shortcut || !*shortcut) continue;
                EXPECT_FALSE(VizuKeyboardShortcut::ToKeySequence(QString::fromUtf8(shortcut)).isEmpty())
                    << row.name << " " << shortcut;
            }
        }
    }
}

TEST(TextRowsStoresTest, PlaceholdersAreKnownAndGermanProgramRowsUseCapitalisedTerms)
{
    const std::span<const VizuTextRow> groups[] = {VizuTextRows::LibraryCaptionControls(),
                                                   VizuTextRows::LibraryDialogControls(),
                                                   VizuTextRows::LibraryLabelControls(),
                                                   VizuTextRows::LibraryLoggingControls(),
                                                   VizuTextRows::LibraryMessageControls(),
                                                   VizuTextRows::LibraryUpdatingControls(),
                                                   VizuTextRows::LibraryUpdateAutoDialogControls(),
                                                   VizuTextRows::LibraryWindowControls(),
                                                   VizuTextRows::ProgramCaptionControls(),
                                                   VizuTextRows::ProgramDialogControls(),
                                                   VizuTextRows::ProgramScriptControls(),
                                                   VizuTextRows::ProgramWindowControls()};
    for (const auto& rows : groups) {
        for (const auto& row : rows) {
            EXPECT_EQ(qmtest::UnknownPlaceholders(QString::fromUtf8(row.english)), QStringList()) << row.key;
            // A null German text becomes an empty string in fromUtf8 and so passes both checks
            // below.
            const QString german = QString::fromUtf8(row.german);
            EXPECT_EQ(qmtest::UnknownPlaceholders(german), QStringList()) << row.key;
            // No German text in these groups may use a placeholder ending in _LO. Library groups
            // are held to this as well as the program rows in the test's name; the menu rows
            // further down aren't.
            EXPECT_FALSE(german.contains(QStringLiteral("_LO%"))) << row.key;
        }
    }
    for (const auto& rows : {VizuTextRows::LibraryMenuControls(), VizuTextRows::ProgramMenuControls()}) {
        for (const auto& row : rows) {
            EXPECT_EQ(qmtest::UnknownPlaceholders(QString::fromUtf8(row.english)), QStringList()) << row.name;
            EXPECT_EQ(qmtest::UnknownPlaceholders(QString::fromUtf8(row.german)), QStringList()) << row.name;
        }
    }
}

TEST(TextRowsStoresTest, BuiltStoresHoldEveryRowWithoutRedefinitions)
{
    // Has to exist before the stores do. The counts below are read after construction and after
    // GetKeys, so a redefinition logged at either point is seen.
    qmtest::LocalizationLogCapture log;
    QMLocalization_English english;
    QMLocalization_German german;
    EXPECT_EQ(Sorted(english.GetKeys()), Sorted(AllKeys(Language::English)));
    EXPECT_EQ(Sorted(german.GetKeys()), Sorted(AllKeys(Language::German)));
    // Library keys plus program keys, the column sums of the two group tables: 28 + 16 + 13 + 10 +
    // 33 + 5 + 11 + 6 = 122 and 114 + 118 + 177 + 37 + 27 = 473.
    EXPECT_EQ(english.GetKeys().size(), 122 + 473);
    EXPECT_EQ(german.GetKeys().size(), 117 + 318);
    EXPECT_EQ(log.Count(QStringLiteral("Already defined")), 0);
    EXPECT_EQ(log.Count(QStringLiteral("Duplicate key")), 0);
    for (auto* store :
         {static_cast<VizuLocalizationDataObj*>(&english), static_cast<VizuLocalizationDataObj*>(&german)}) {
        for (const auto& key : store->GetKeys()) {
            // A shortcut may be empty, while the other keys must have a text.
            if (key.endsWith(QStringLiteral(">>KeyboardShortcut"))) continue;
            EXPECT_FALSE(store->GetString(key).isEmpty()) << key.toStdString();
        }
    }

    EXPECT_EQ(english.GetLanguageCode(), "en_US");
    EXPECT_EQ(english.GetLanguageName(), "English (US)");
    EXPECT_EQ(german.GetLanguageCode(), "de_DE");
    EXPECT_EQ(german.GetLanguageName(), "Deutsch (Beta)");

    // The store puts its terms in; the module the library placeholders.
    EXPECT_EQ(english.GetString(QStringLiteral("SaveAssignment>>Caption")), "Save%EOL%Assignment");
    // One row in its stages: stored as "Save%EOL%%ASSIGNMENT%", it leaves GetString with the term
    // filled in and %EOL% untouched. Only a lookup through the module makes a line feed of %EOL%,
    // as "Add\nAssignment" in kLookups shows.
    EXPECT_EQ(english.GetUnresolvedString(QStringLiteral("SaveAssignment>>Caption")),
              "Save%EOL%%ASSIGNMENT%");
    // Both names answer an empty shortcut in kShortcuts, but for different reasons:
    // AssignmentsEdit has a key with an empty value, HelpAbout has no such key at all.
    EXPECT_TRUE(english.HasKey(QStringLiteral("AssignmentsEdit>>KeyboardShortcut")));
    EXPECT_FALSE(english.HasKey(QStringLiteral("HelpAbout>>KeyboardShortcut")));
}

struct StoreLookup
{
    const char* language;
    const char* key;
    // Compared after the module has resolved terms and placeholders, so line ends are real line
    // feeds here and not %EOL%.
    const char* expected;
};

// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const StoreLookup& c, std::ostream* os)
{
    *os << c.language << ' ' << c.key;
}

// Quillmate's words; Parcelmate's are checked by the recipient tests. German
// dialogs, script texts and the few library rows German lacks come from English.
const StoreLookup kLookups[] = {
    {"en_US", "AddAssignment>>Caption", "Add\nAssignment"},
    {"en_US", "ToggleStoryOverlays>>Caption", "Outline \nStories"},
    {"en_US", "ToggleStoryOverlays>>Caption>>Long", "Outline Stories in the Preview Window"},
    {"en_US", "ZoomToFit>>HelpTag", "Click to zoom to fit."},
    {"en_US", "IncludeParcelmate>>Caption", "Include Parcelmate application for:"},
    {"en_US", "Quit>>Caption", "&Quit"},
    {"en_US", "FileQuit>>MenuItemTitle", "&Quit"},
    {"en_US", "FileSaveAssignment>>MenuItemTitle", "&Save Assignment"},
    {"en_US", "InDesignLoadQuillmateAssignment>>MenuItemTitle", "Open Quillmate Assignment..."},
    {"en_US", "InsertOtherCharMenu>>MenuTitle", "Other "},
    {"en_US", "ViewStoryListWindow>>MenuItemTitle", "Stories List Window"},
    {"en_US", "PreviewWindow>>Spread>>Normal>>Label", "Preview - Spread: "},
    {"en_US", "SpreadListWindow>>HelpTag", "Select a spread to jump to it."},
    {"en_US", "SendLog>>Caption", "Send Log to Kelderan"},
    {"en_US", "Dialog>>UpdateAuto>>Explanation",
     "To manually check, select \"Check for Updates...\" from the help menu."},
    {"en_US", "Dialog>>RevertAssignment>>Message", "Revert to the last saved version of this Assignment?"},
    {"en_US", "Dialog>>SaveAssignmentForFirstTime>>Message",
     "All the changes you make to this document are stored in the\n\"3) Send this file back\" file."},
    {"en_US", "Dialog>>AssignmentCreatedInNewerInDesign>>Message",
     "The Assignment you selected was created in InDesign® %1%. "},
    {"en_US", "Dialog>>AssignmentCreatedInOlderInDesign>>Message",
     "The Assignment you selected was created in InDesign® %1%."},
    {"en_US", "Dialog>>RemoveAssignment_Multi>>Message",
     "Are you sure you want to remove the selected Assignments"},
    {"en_US", "ScriptStatus>>Warn_NoStories", "There are no stories in this document."},
    {"en_US", "ScriptStatus>>Info_LoadingAssignment>>Message", "Loading Assignment..."},
    {"en_US", "ScriptObjectName>>NotesLayer", "Quillmate Notes"},
    {"de_DE", "AddAssignment>>Caption", "Zuordnung\nHinzufügen"},
    {"de_DE", "Stories>>Caption", "Artikel-Optionen:"},
    {"de_DE", "NextStory>>HelpTag", "Gehen Sie zum nächsten Artikel."},
    {"de_DE", "SaveAssignment>>Caption", "Zuordnung\nSpeichern"},
    {"de_DE", "AssignmentsImport>>MenuItemTitle", "Zuordnung importieren..."},
    {"de_DE", "AssignmentsRemove>>MenuItemTitle", "Ausgewählte Zuordnungen entfernen"},
    {"de_DE", "HelpAbout>>MenuItemTitle", "&Über Quillmate..."},
    {"de_DE", "ViewMenu>>MenuTitle", "&Fenster"},
    {"de_DE", "Quit>>Caption", "Beenden"},
    {"de_DE", "SendLog>>HelpTag", "Senden, um Kelderan einloggen"},
    {"de_DE", "Dialog>>GeneralError>>Message",
     "Ein Fehler ist aufgetreten, bitte kontaktieren Sie support@kelderan.com.\n"},
    {"de_DE", "Dialog>>RestartRequiredForPreferences>>Message",
     "Bitte starten Sie neu um die gewünschten Änderungen anzuwenden."},
    {"de_DE", "Dialog>>SelectFolder>>Title", "Quillmate : Ordner wählen"},
    {"de_DE", "PreviewWindow>>Spread>>NoSelection>>Label", "Keine Seite ausgewählt"},
    {"de_DE", "Dialog>>LockStory>>Title", "Save Changes and Lock Story?"},
    {"de_DE", "ScriptObjectName>>NotesLayer", "Quillmate Notes"},
    {"de_DE", "Dialog>>GeneralError>>Title", "An error occurred."},
    {"de_DE", "AdminMode>>Label", "[Admin Mode]"},
    {"de_DE", "HelpSetupWizard>>MenuItemTitle", "Open Quillmate Setup Wizard..."},
};

struct ShortcutLookup
{
    const char* language;
    const char* name;
    const char* expected;
};

// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const ShortcutLookup& c, std::ostream* os)
{
    *os << c.language << ' ' << c.name;
}

// InsertIndentToHere shows how shortcuts differ from texts: English has one, and the German lookup
// answers an empty string instead of falling back to it. A text that German lacks, such as
// Dialog>>LockStory>>Title, does come from English.
const ShortcutLookup kShortcuts[] = {
    {"en_US", "FileOpen", "Cmd+O"},
    {"en_US", "FileOpenFrettleSet", "Cmd+O"},
    {"en_US", "FileClose", "Cmd+W"},
    {"en_US", "FileCloseWindow", "Cmd+W"},
    {"en_US", "AssignmentsImport", "Cmd+I"},
    {"en_US", "InsertIndentToHere", "Cmd+\\"},
    {"en_US", "InsertStraightDoubleQuotationMarks", "Ctrl+Shift+'"},
    {"en_US", "InsertThinSpace", "Opt+Shift+Cmd+M"},
    {"en_US", "EditPreferences", "Cmd+,"},
    {"en_US", "AssignmentsEdit", ""},
    {"en_US", "HelpAbout", ""},
    {"de_DE", "FileOpen", "Cmd+O"},
    {"de_DE", "EditLock", "Cmd+L"},
    {"de_DE", "AssignmentsImport", "Cmd+I"},
    {"de_DE", "InsertIndentToHere", ""},
    {"de_DE", "InsertColumnBreak", ""},
};

// Registers both stores anew for each test. No preferred language is chosen, so the tests name the
// language in each call.
class RegisteredStores : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before anything is registered, so an alert raised during setup already lands in this
        // function, which does nothing.
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuModule_Localization::Setup();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
    }
    void TearDown() override
    {
        // The module and the alert presenter outlive the fixture, so both are put back here; the
        // empty function takes the silent presenter away again.
        VizuModule_Localization::Takedown();
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuLocalizationAlert::SetPresenter({});
    }
};

// Uses WithParamInterface rather than TestWithParam because RegisteredStores already derives from
// ::testing::Test, and a second copy of that base would be ambiguous.
class TextRowsStoreLookupTest : public RegisteredStores, public ::testing::WithParamInterface<StoreLookup>
{
};

TEST_P(TextRowsStoreLookupTest, AnswersWithTermsAndPlaceholdersResolved)
{
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString(QString::fromUtf8(GetParam().key),
                                                          QString::fromUtf8(GetParam().language)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, TextRowsStoreLookupTest, ::testing::ValuesIn(kLookups),
                         [](const ::testing::TestParamInfo<StoreLookup>& info) {
                             // GoogleTest wants case names that are unique and made of letters,
                             // digits and underscores. A raw key has ">>" in it and can occur for
                             // both languages, as AddAssignment>>Caption does, so it can't serve
                             // as the name by itself.
                             return qmtest::CaseName(info.index, info.param.language, info.param.key);
                         });

class TextRowsShortcutLookupTest : public RegisteredStores,
                                   public ::testing::WithParamInterface<ShortcutLookup>
{
};

TEST_P(TextRowsShortcutLookupTest, ShowsOnlyTheShortcutOfTheLanguage)
{
    EXPECT_EQ(VizuModule_Localization::GetLocalizedKeyboardShortcut(QString::fromUtf8(GetParam().name),
                                                                    QString::fromUtf8(GetParam().language)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, TextRowsShortcutLookupTest, ::testing::ValuesIn(kShortcuts),
                         [](const ::testing::TestParamInfo<ShortcutLookup>& info) {
                             return qmtest::CaseName(info.index, info.param.language, info.param.name);
                         });

TEST_F(RegisteredStores, CaptionsPreferTheLongRowAndFoldLineEnds)
{
    // The Caption row of this key reads "Outline \nStories"; the answer comes from its
    // Caption>>Long row instead.
    EXPECT_EQ(VizuModule_Localization::GetLocalizedCaption(QStringLiteral("ToggleStoryOverlays"), "en_US"),
              "Outline Stories in the Preview Window");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedCaption(QStringLiteral("ZoomIn"), "en_US"), "Zoom In");
    // With true the line end stays for a button of two lines; GetLocalizedCaption above turned the
    // same one into a space.
    EXPECT_EQ(VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("ZoomIn"), true, "en_US"),
              "Zoom\nIn");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedCaption(QStringLiteral("ToggleStoryOverlays"), "de_DE"),
              "Artikel im Vorschaufenster umranden");
    // A button takes the short caption even where a long one exists, as the answer just above
    // shows, and false asks for it on one line.
    EXPECT_EQ(VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("ToggleStoryOverlays"), false,
                                                                 "de_DE"),
              "Artikel Umranden");
}

TEST_F(RegisteredStores, GermanDialogsComeFromEnglishWithAWarning)
{
    // Created after SetUp has registered the stores, so the count below covers the lookup alone.
    qmtest::LocalizationLogCapture log;
    EXPECT_EQ(
        VizuModule_Localization::GetLocalizedString(QStringLiteral("Dialog>>LockStory>>Title"), "de_DE"),
        "Save Changes and Lock Story?");
    // ProgramDialogControls has no German rows, so the module answers from the English store and
    // logs the key once for this one lookup.
    EXPECT_EQ(log.Count(QStringLiteral("Preferred language doesn't have key: Dialog>>LockStory>>Title")), 1);
}

} // namespace
