// Parcelmate builds the same rows; its English speaks of documents, text and
// pages, its German uses the same words as Quillmate.
#include "library/core/VizuConstUtil_Language.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuLocalizationAlert.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// One row of a lookup test, shared by both suites below. The pointers refer to string literals, so
// a copied row stays valid for the whole run.
struct Lookup
{
    // A locale name such as "de_DE". The first suite makes it the current language, the second
    // passes it along with the key.
    const char* language;
    const char* key;
    // UTF-8 text, decoded before the comparison so that the umlauts match; line breaks count too.
    const char* expected;
};

// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const Lookup& c, std::ostream* os)
{
    *os << c.language << ' ' << c.key;
}

// GoogleTest takes only ASCII letters, digits and underscores in a case name and wants each name
// once per suite. The leading index keeps names apart even when two keys shrink to the same
// letters.
std::string CaseName(size_t index, const Lookup& lookup)
{
    std::string name = std::to_string(index) + "_" + lookup.language + "_";
    // Drops everything but letters and digits, underscores in the key included: row 6 of the first
    // table, "Message>>RemoveAssignment_Multi", becomes "6_en_US_MessageRemoveAssignmentMulti".
    for (const char* c = lookup.key; *c; ++c)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')) name += *c;
    return name;
}

// Rows for VizuConstUtil_Language. A row's position is part of its test name, so inserting one in
// the middle renames those after it.
const Lookup kTableLookups[] = {
    {"en_US", "Action>>AddAssignment", "Add\nDocument"},
    {"en_US", "Message>>LoadingApp", "Loading Parcelmate..."},
    {"en_US", "Caption>>Stories", "Text Options:"},
    {"en_US", "HelpTag>>GoBackStory", "Go back to the text you had selected before."},
    {"en_US", "HelpTag>>IgnoreEmptyStories", "Don't show empty text."},
    {"en_US", "HelpTag>>ShowMasterStories", "Show text on master pages."},
    {"en_US", "Message>>RemoveAssignment_Multi", "Are you sure you want to remove the selected Documents"},
    {"en_US", "Title>>Script>>NotesLayerName", "Parcelmate Notes"},
    // "Text" takes a verb in the singular.
    {"en_US", "Message>>StoriesUnreadable", "The file holds damaged Text, shown as unreadable: %1%."},
    {"de_DE", "Action>>AddAssignment", "Zuordnung\nHinzufügen"},
    {"de_DE", "Caption>>Stories", "Artikel-Optionen:"},
    {"de_DE", "Title>>Script>>NotesLayerName", "Parcelmate Notizen"},
};

// Rows for VizuModule_Localization, whose keys are laid out differently: the add button's text is
// "AddAssignment>>Caption" here and "Action>>AddAssignment" above.
const Lookup kStoreLookups[] = {
    {"en_US", "AddAssignment>>Caption", "Add\nDocument"},
    {"en_US", "Dialog>>RevertAssignment>>Message", "Revert to the last saved version of this Document?"},
    {"en_US", "InDesignSaveQuillmateAssignment>>MenuItemTitle", "Save As Parcelmate Document..."},
    {"en_US", "SpreadListWindow>>Title", "Pages"},
    {"en_US", "ToggleMasterStories>>HelpTag", "Show text on master pages."},
    {"en_US", "MainWindow>>Title", "Parcelmate"},
    {"de_DE", "AddAssignment>>Caption", "Zuordnung\nHinzufügen"},
    {"de_DE", "AssignmentsImport>>MenuItemTitle", "Zuordnung importieren..."},
    {"de_DE", "HelpAbout>>MenuItemTitle", "&Über Parcelmate..."},
    // German has no dialog rows: the English row comes with Parcelmate's words.
    {"de_DE", "Dialog>>LockStory>>Title", "Save Changes and Lock Text?"},
};

// Registers the languages afresh for each row, because the current language is static state that
// would otherwise carry over to the next row.
class ParcelmateTableLookup : public ::testing::TestWithParam<Lookup>
{
protected:
    void SetUp() override
    {
        // A presenter that does nothing, in place before the languages are registered.
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuLanguages::Setup();
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_German>());
        VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
        // Chosen last, once both languages are registered and English is the base.
        VizuLanguages::SetLanguage(QString::fromUtf8(GetParam().language));
    }
    void TearDown() override
    {
        // The languages are cleared while the silent presenter is still set.
        VizuLanguages::Clear();
        VizuLocalizationAlert::SetPresenter({});
    }
};

TEST_P(ParcelmateTableLookup, UsesParcelmateWords)
{
    EXPECT_EQ(VizuConstUtil_Language::GetText(QString::fromUtf8(GetParam().key), false),
              QString::fromUtf8(GetParam().expected));
}

// Makes one test per row, for example
// "Rows/ParcelmateTableLookup.UsesParcelmateWords/0_en_US_ActionAddAssignment".
INSTANTIATE_TEST_SUITE_P(Rows, ParcelmateTableLookup, ::testing::ValuesIn(kTableLookups),
                         [](const ::testing::TestParamInfo<Lookup>& info) {
                             return CaseName(info.index, info.param);
                         });

// Needs no current language, unlike the fixture above: the lookup names its language itself, so
// registering the data is enough.
class ParcelmateStoreLookup : public ::testing::TestWithParam<Lookup>
{
protected:
    void SetUp() override
    {
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuModule_Localization::Setup();
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
    }
    void TearDown() override
    {
        VizuModule_Localization::Takedown();
        VizuLocalizationAlert::SetPresenter({});
    }
};

TEST_P(ParcelmateStoreLookup, UsesParcelmateWords)
{
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString(QString::fromUtf8(GetParam().key),
                                                          QString::fromUtf8(GetParam().language)),
              QString::fromUtf8(GetParam().expected));
}

// The prefix "Rows" can serve twice because the fixture's name is part of the full test name; the
// index starts at 0 again.
INSTANTIATE_TEST_SUITE_P(Rows, ParcelmateStoreLookup, ::testing::ValuesIn(kStoreLookups),
                         [](const ::testing::TestParamInfo<Lookup>& info) {
                             return CaseName(info.index, info.param);
                         });

// Works on the two language objects directly, without registering them, so it needs no fixture.
// Each gets the same text under a key of the test's own and must give it back with its own words
// filled in.
TEST(ParcelmateTerms, EveryTermFormHasItsWord)
{
    QMLanguage_English english;
    QMLanguage_German german;
    const QString key = QStringLiteral("#Text>>Message>>AllTerms");
    // Three terms in four forms each: plural and singular in lower case, then both capitalised.
    // One placeholder is itself written in small letters and must be replaced like the others. A
    // placeholder left standing would fail the comparison.
    const QString text =
        QStringLiteral("%ASSIGNMENTS_LO% %assignment_lo% %ASSIGNMENTS% %ASSIGNMENT% %STORIES_LO% "
                       "%STORY_LO% %STORIES% %STORY% %SPREADS_LO% %SPREAD_LO% %SPREADS% %SPREAD%");
    english.SetText(key, text);
    german.SetText(key, text);
    // "Text" is the same in singular and plural, so the four story forms give only two spellings;
    // German "Artikel" behaves alike.
    EXPECT_EQ(english.GetText(key, false),
              "documents document Documents Document text text Text Text pages page "
              "Pages Page");
    EXPECT_EQ(german.GetText(key, false),
              "zuordnungen zuordnung Zuordnungen Zuordnung artikel artikel Artikel "
              "Artikel seiten seite Seiten Seite");
}

} // namespace
