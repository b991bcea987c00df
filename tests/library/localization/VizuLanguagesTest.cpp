#include "library/localization/VizuLanguages.h"

#include "library/localization/VizuLanguage.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "LocalizationTestSupport.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>
#include <thread>

namespace {

class TestTable : public VizuLanguage
{
public:
    TestTable(QString code, QString name) : m_code(std::move(code)), m_name(std::move(name)) {}
    QString GetCode() const override { return m_code; }
    QString GetName() const override { return m_name; }

private:
    QString m_code;
    QString m_name;
};

std::shared_ptr<TestTable> MakeTable(const QString& code, const QString& name,
                                     std::initializer_list<std::pair<const char*, const char*>> rows)
{
    auto table = std::make_shared<TestTable>(code, name);
    for (const auto& [key, text] : rows)
        table->SetText(QString::fromUtf8(key), QString::fromUtf8(text));
    return table;
}

class VizuLanguagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuLocalizationAlert::SetPresenter([this](const QString&, const QString& message) {
            alerts.append(message);
            alertThreads.append(QThread::currentThread());
        });
        VizuLanguages::Setup();
        english = MakeTable("en_US", "English",
                            {{"#Text>>Message>>Hello", "Hello from %PROGRAM_TITLE%"},
                             {"#Text>>Message>>OnlyEnglish", "English only"},
                             {"#Text>>Caption>>Shared", "Shared"}});
        german = MakeTable(
            "de_DE", "Deutsch (Beta)",
            {{"#Text>>Message>>Hello", "Hallo von %PROGRAM_TITLE%"}, {"#Text>>Caption>>Shared", "Geteilt"}});
    }
    void TearDown() override
    {
        VizuLanguages::Clear();
        VizuLocalizationAlert::SetPresenter({});
    }
    void RegisterBoth()
    {
        VizuLanguages::AddLanguage(english);
        VizuLanguages::AddLanguage(german);
        VizuLanguages::SetBaseLanguage("en_US");
    }

    qmtest::LocalizationLogCapture log;
    QStringList alerts;
    QList<QThread*> alertThreads;
    std::shared_ptr<TestTable> english;
    std::shared_ptr<TestTable> german;
};

TEST_F(VizuLanguagesTest, LanguageInEffectStaysUntilRestart)
{
    RegisterBoth();
    VizuLanguages::SetLanguage("de_DE");
    VizuLanguages::SetLanguage("English");
    EXPECT_TRUE(VizuLanguages::HasLanguage());
    EXPECT_EQ(VizuLanguages::GetLanguageCode(), "en_US");
    EXPECT_EQ(VizuLanguages::GetLanguageName(), "English");
    EXPECT_EQ(VizuLanguages::GetLanguageText("#Text>>Message>>Hello"), "Hallo von Quillmate");
}

TEST_F(VizuLanguagesTest, SetLanguageByNameAndUnknownKey)
{
    RegisterBoth();
    VizuLanguages::SetLanguage("Deutsch (Beta)");
    EXPECT_EQ(VizuLanguages::GetLanguageCode(), "de_DE");
    VizuLanguages::SetLanguage("fr_FR");
    EXPECT_EQ(log.Count("VizuLanguages.SetLanguage : Could not find the language with the key: fr_FR"), 1);
    EXPECT_EQ(VizuLanguages::GetLanguageCode(), "de_DE");
}

TEST_F(VizuLanguagesTest, BaseLanguageFallback)
{
    RegisterBoth();
    VizuLanguages::SetLanguage("de_DE");
    EXPECT_EQ(VizuLanguages::GetLanguageText("#Text>>Message>>OnlyEnglish"), "English only");
    EXPECT_EQ(
        log.Count("VizuLanguages.GetLanguageText : Checking base language for: #Text>>Message>>OnlyEnglish"),
        1);
    EXPECT_EQ(VizuLanguages::GetLanguageText("#Text>>Message>>Nowhere"), "");
    EXPECT_EQ(log.Count("Checking base language for: #Text>>Message>>Nowhere"), 1);
}

TEST_F(VizuLanguagesTest, BaseLanguageAskedAgainWhenItIsTheLanguageInEffect)
{
    RegisterBoth();
    VizuLanguages::SetLanguage("en_US");
    EXPECT_EQ(VizuLanguages::GetLanguageText("#Text>>Message>>Nowhere"), "");
    EXPECT_EQ(log.Count("Checking base language for: #Text>>Message>>Nowhere"), 1);
}

TEST_F(VizuLanguagesTest, EnglishTextWhateverTheLanguage)
{
    RegisterBoth();
    VizuLanguages::SetLanguage("de_DE");
    EXPECT_EQ(VizuLanguages::GetEnglishText("#Text>>Message>>Hello"), "Hello from Quillmate");
    EXPECT_EQ(VizuLanguages::GetEnglishText("#Text>>Caption>>Shared>>Deeper"), "Shared");
}

TEST_F(VizuLanguagesTest, NoLanguageRaisesAlertAndGivesEmptyText)
{
    RegisterBoth();
    EXPECT_FALSE(VizuLanguages::HasLanguage());
    EXPECT_EQ(VizuLanguages::GetLanguageText("#Text>>Message>>Hello"), "");
    ASSERT_EQ(alerts, QStringList{"No language has been set"});
    EXPECT_EQ(log.Count("VizuLanguages.GetLanguageText : Set Language Is nil."), 1);
    EXPECT_EQ(VizuLanguages::GetLanguageCode(), "");
    EXPECT_EQ(alerts.last(), "No Language has been set");
    EXPECT_EQ(log.Count("VizuLanguages.GetCurrentLanguage : No language has been set."), 1);
}

TEST_F(VizuLanguagesTest, NoEnglishTableRaisesAlert)
{
    VizuLanguages::AddLanguage(german);
    EXPECT_EQ(VizuLanguages::GetEnglishText("#Text>>Message>>Hello"), "");
    EXPECT_EQ(alerts, QStringList{"No English language has been set"});
    EXPECT_EQ(log.Count("VizuLanguages.GetLanguage : Could not find language with the code or name: en_US"),
              1);
    EXPECT_EQ(log.Count("VizuLanguages.GetEnglishText : English Language Is nil."), 1);
}

TEST_F(VizuLanguagesTest, AlertFromTaskThreadIsShownOnMainThread)
{
    RegisterBoth();
    QString result = "unset";
    // The main thread is busy waiting for the task here, as at quit: the alert must not block it.
    std::thread task([&] { result = VizuLanguages::GetLanguageText("#Text>>Message>>Hello"); });
    task.join();
    EXPECT_EQ(result, "");
    EXPECT_TRUE(alertThreads.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(alertThreads.size(), 1);
    EXPECT_EQ(alertThreads.first(), QCoreApplication::instance()->thread());
}

TEST_F(VizuLanguagesTest, AddLanguageReplacesByCodeAndRebuildsNames)
{
    RegisterBoth();
    EXPECT_EQ(VizuLanguages::GetNames(), (QStringList{"English", "Deutsch (Beta)"}));
    auto other = MakeTable("de_DE", "Deutsch", {{"#Text>>Message>>Hello", "Servus"}});
    VizuLanguages::AddLanguage(other);
    EXPECT_EQ(VizuLanguages::GetLanguage("de_DE", false), other);
    EXPECT_EQ(VizuLanguages::GetNames(), (QStringList{"English", "Deutsch (Beta)", "Deutsch"}));
    EXPECT_EQ(VizuLanguages::GetLanguage("de_DE", true), nullptr);
    EXPECT_EQ(log.Count("VizuLanguages.GetLanguage : Could not find language with the code or name: de_DE"),
              1);
}

TEST_F(VizuLanguagesTest, SetBaseLanguageUnknownKeyKeepsBase)
{
    RegisterBoth();
    VizuLanguages::SetBaseLanguage("xx");
    EXPECT_EQ(log.Count("VizuLanguages.SetBaseLanguage : Could not find the language with the key: xx"), 1);
    VizuLanguages::SetLanguage("de_DE");
    EXPECT_EQ(VizuLanguages::GetLanguageText("#Text>>Message>>OnlyEnglish"), "English only");
}

TEST_F(VizuLanguagesTest, ClearForgetsEverything)
{
    RegisterBoth();
    VizuLanguages::SetLanguage("de_DE");
    VizuLanguages::Clear();
    EXPECT_FALSE(VizuLanguages::HasLanguage());
    EXPECT_TRUE(VizuLanguages::GetNames().isEmpty());
    VizuLanguages::AddLanguage(english);
    EXPECT_EQ(log.Count("VizuLanguages.AddLanguage : Languages Is nil."), 1);
    VizuLanguages::Setup();
    RegisterBoth();
    VizuLanguages::SetLanguage("en_US");
    EXPECT_EQ(VizuLanguages::GetLanguageText("#Text>>Message>>Hello"), "Hello from Quillmate");
}

} // namespace
