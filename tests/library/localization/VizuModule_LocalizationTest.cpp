#include "library/localization/VizuModule_Localization.h"

#include "common/TestHome.h"
#include "library/localization/VizuLocalizationStore.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "LocalizationTestSupport.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

class TestStore : public VizuLocalizationStore
{
public:
    TestStore(const QString& code, std::initializer_list<std::pair<const char*, const char*>> rows)
        : VizuLocalizationStore(QStringLiteral("TestStore"), code, code)
    {
        for (const auto& [key, text] : rows)
            SetString(QString::fromUtf8(key), QString::fromUtf8(text));
    }
};

class LocalizationModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuLocalizationAlert::SetPresenter(
            [this](const QString&, const QString& message) { alerts.append(message); });
        VizuModule_Localization::Setup();
    }
    void TearDown() override
    {
        VizuModule_Localization::Takedown();
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuLocalizationAlert::SetPresenter({});
    }
    void AddBoth()
    {
        VizuModule_Localization::AddLocalizationData(
            std::make_shared<TestStore>("en_US", std::initializer_list<std::pair<const char*, const char*>>{
                                                     {"Save>>Caption", "Save to %PROGRAM_TITLE%"},
                                                     {"OnlyEnglish>>Caption", "English text"},
                                                     {"Wide>>Caption", "Short"},
                                                     {"Wide>>Caption>>Long", "Long caption"},
                                                     {"Two>>Caption", "Two%EOL%Lines"},
                                                     {"FileOpen>>KeyboardShortcut", "Cmd+O"},
                                                     {"FileClose>>KeyboardShortcut", "Cmd+W"},
                                                 }));
        VizuModule_Localization::AddLocalizationData(
            std::make_shared<TestStore>("de_DE", std::initializer_list<std::pair<const char*, const char*>>{
                                                     {"Save>>Caption", "In %program_title% sichern"},
                                                     {"Wide>>Caption", "Kurz"},
                                                     {"Wrap>>Caption", "Text-%EOL%umbruch"},
                                                     {"Set>>Caption", "Frettle-%EOL%Set"},
                                                     {"FileOpen>>KeyboardShortcut", ""},
                                                 }));
    }

    qmtest::LocalizationLogCapture log;
    QStringList alerts;
};

TEST_F(LocalizationModuleTest, PreferredLanguageMissingKeyFallsBackToEnglish)
{
    AddBoth();
    VizuModule_Localization::SetPreferredLanguage("de_DE");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Save>>Caption", ""), "In Quillmate sichern");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("OnlyEnglish>>Caption", ""), "English text");
    EXPECT_EQ(log.Count("VizuModule_Localization.GetLocalizedString : Preferred language doesn't have key: "
                        "OnlyEnglish>>Caption"),
              1);
}

TEST_F(LocalizationModuleTest, LookupsFollowChangesToTheStores)
{
    auto english = std::make_shared<TestStore>(
        "en_US", std::initializer_list<std::pair<const char*, const char*>>{{"Save>>Caption", "Save"}});
    VizuModule_Localization::AddLocalizationData(english);
    VizuModule_Localization::SetPreferredLanguage("en_US");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Save>>Caption", ""), "Save");
    english->Clear();
    english->SetString("Save>>Caption", "Save to %PROGRAM_TITLE%");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Save>>Caption", ""), "Save to Quillmate");

    // A store added later serves its own language at once.
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Save>>Caption", "de_DE"), "");
    VizuModule_Localization::AddLocalizationData(std::make_shared<TestStore>(
        "de_DE", std::initializer_list<std::pair<const char*, const char*>>{{"Save>>Caption", "Sichern"}}));
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Save>>Caption", "de_DE"), "Sichern");

    // Once the stores are gone, nothing is answered from before.
    VizuModule_Localization::Takedown();
    VizuModule_Localization::Setup();
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Save>>Caption", "en_US"), "");
}

TEST_F(LocalizationModuleTest, AFallBackToEnglishIsLoggedAtEveryLookup)
{
    AddBoth();
    VizuModule_Localization::SetPreferredLanguage("de_DE");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(VizuModule_Localization::GetLocalizedString("OnlyEnglish>>Caption", ""), "English text");
    EXPECT_EQ(log.Count("VizuModule_Localization.GetLocalizedString : Preferred language doesn't have key: "
                        "OnlyEnglish>>Caption"),
              2);
}

TEST_F(LocalizationModuleTest, MissingEverywhere)
{
    AddBoth();
    VizuModule_Localization::SetPreferredLanguage("en_US");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Nowhere", ""), "");
    EXPECT_EQ(log.Count("Preferred language doesn't have key: Nowhere"), 1);
    EXPECT_EQ(log.Count("Preferred language and default language don't have key: Nowhere"), 1);

    log.Reset();
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Nowhere", "en_US"), "");
    EXPECT_EQ(
        log.Count("VizuModule_Localization.GetLocalizedString : Default language doesn't have key: Nowhere"),
        1);
    EXPECT_EQ(log.Lines().size(), 1);
}

TEST_F(LocalizationModuleTest, UnknownCodeDoesNotFallBack)
{
    AddBoth();
    VizuModule_Localization::SetPreferredLanguage("en_US");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Save>>Caption", "fr_FR"), "");
    EXPECT_EQ(log.Count("VizuModule_Localization.GetLocalizationData : Dictionary does not have key: fr_FR"),
              1);
    EXPECT_EQ(log.Count("VizuModule_Localization.GetLocalizedString : Localization Data: fr_FR Is nil."), 1);
    EXPECT_EQ(log.Count("Preferred language doesn't have key"), 0);
}

TEST_F(LocalizationModuleTest, PreferredLanguageOfThisRunIsTheFirstChoice)
{
    AddBoth();
    VizuModule_Localization::SetPreferredLanguage("de_DE");
    VizuModule_Localization::SetPreferredLanguage("en_US");
    EXPECT_EQ(VizuModule_Localization::GetPreferredLanguageCode(), "en_US");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Save>>Caption", ""), "In Quillmate sichern");
    VizuModule_Localization::SetPreferredLanguage("xx_XX");
    EXPECT_EQ(
        log.Count(
            "VizuModule_Localization.SetPreferredLanguage : Preferred Localization Data: xx_XX Is nil."),
        1);
    EXPECT_EQ(VizuModule_Localization::GetPreferredLanguageCode(), "en_US");
}

TEST_F(LocalizationModuleTest, SecondStoreWithSameCodeIsRefused)
{
    AddBoth();
    VizuModule_Localization::AddLocalizationData(std::make_shared<TestStore>(
        "en_US", std::initializer_list<std::pair<const char*, const char*>>{{"Save>>Caption", "Other"}}));
    EXPECT_EQ(log.Count("VizuModule_Localization.AddLocalizationData : Adding localization data: en_US"), 2);
    EXPECT_EQ(
        log.Count("VizuModule_Localization.AddLocalizationData : Already added localization data: en_US"), 1);
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Save>>Caption", "en_US"), "Save to Quillmate");
}

TEST_F(LocalizationModuleTest, CaptionsAndShortcuts)
{
    AddBoth();
    VizuModule_Localization::SetPreferredLanguage("de_DE");
    // The long caption exists only in English: German keeps its short one.
    EXPECT_EQ(VizuModule_Localization::GetLocalizedCaption("Wide", ""), "Kurz");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedCaption("Wide", "en_US"), "Long caption");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedCaption("Two", ""), "Two Lines");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedButtonCaption("Two", true, ""), "Two\nLines");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedButtonCaption("Two", false, ""), "Two Lines");
    // On one line a word hyphenated at the break reads whole, a compound keeps its hyphen.
    EXPECT_EQ(VizuModule_Localization::GetLocalizedButtonCaption("Wrap", false, ""), "Textumbruch");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedButtonCaption("Set", false, ""), "Frettle-Set");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedButtonCaption("Wrap", true, ""), "Text-\numbruch");
    // Shortcuts never fall back to English.
    EXPECT_EQ(VizuModule_Localization::GetLocalizedKeyboardShortcut("FileOpen", ""), "");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedKeyboardShortcut("FileClose", ""), "");
    EXPECT_EQ(VizuModule_Localization::GetLocalizedKeyboardShortcut("FileOpen", "en_US"), "Cmd+O");
    EXPECT_TRUE(VizuModule_Localization::HasLocalizedString("FileOpen>>KeyboardShortcut", ""));
    EXPECT_FALSE(VizuModule_Localization::HasLocalizedString("OnlyEnglish>>Caption", ""));
}

TEST_F(LocalizationModuleTest, ResolvesLibraryVariables)
{
    EXPECT_EQ(
        VizuModule_Localization::ResolveLocalizationStringVariables("%Company% / %PROGRAM_TITLE%%eol%x"),
        "Kelderan / Quillmate\nx");
    EXPECT_EQ(VizuModule_Localization::ResolveLocalizationStringVariables("50% of %1%"), "50% of %1%");
}

class LanguageFileTest : public LocalizationModuleTest
{
protected:
    FolderItemPtr LanguageFile(const QByteArray* content)
    {
        const auto file = FolderItem::FromPath(qmtest::MakeTempFolder() + "/Quillmate.Language");
        if (content) {
            QFile out(file->NativePath());
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(*content);
        }
        return file;
    }
    static QByteArray Read(const FolderItemPtr& file)
    {
        QFile in(file->NativePath());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }
};

TEST_F(LanguageFileTest, ReadsCodeWithSurroundingWhiteSpace)
{
    AddBoth();
    const QByteArray content = " de_DE\n";
    ASSERT_TRUE(VizuModule_Localization::LoadPreferredLanguage(LanguageFile(&content)));
    EXPECT_EQ(VizuModule_Localization::GetPreferredLanguageCode(), "de_DE");
}

TEST_F(LanguageFileTest, FallsBackWhenFileIsMissingOrNamesNoStore)
{
    AddBoth();
    const QByteArray content = "fr_FR";
    ASSERT_TRUE(VizuModule_Localization::LoadPreferredLanguage(LanguageFile(&content)));
    EXPECT_TRUE(VizuModule_Localization::HasPreferredLanguage());
    EXPECT_EQ(VizuModule_Localization::GetPreferredLanguageCode(), "en_US");
}

TEST_F(LanguageFileTest, NoStoreAtAllFailsWithAlert)
{
    ASSERT_FALSE(VizuModule_Localization::LoadPreferredLanguage(LanguageFile(nullptr)));
    EXPECT_EQ(alerts, QStringList{"Language not set."});
}

TEST_F(LanguageFileTest, SaveWritesTheLatestChoiceWithoutLineEnd)
{
    AddBoth();
    const QByteArray content = "de_DE";
    const auto file = LanguageFile(&content);
    ASSERT_TRUE(VizuModule_Localization::LoadPreferredLanguage(file));
    VizuModule_Localization::SetPreferredLanguage("en_US");
    VizuModule_Localization::SavePreferredLanguage(file);
    EXPECT_EQ(Read(file), "en_US");
    EXPECT_EQ(
        log.Count("VizuModule_Localization.SavePreferredLanguage : Saved preferred lanuage preferences."), 1);
    // The language of this run is still the first choice.
    EXPECT_EQ(VizuModule_Localization::GetLocalizedString("Wide>>Caption", ""), "Kurz");
}

TEST_F(LanguageFileTest, SaveWithoutPreferredLanguageWritesNothing)
{
    AddBoth();
    const auto file = LanguageFile(nullptr);
    VizuModule_Localization::SavePreferredLanguage(file);
    EXPECT_FALSE(file->Exists());
}

} // namespace
