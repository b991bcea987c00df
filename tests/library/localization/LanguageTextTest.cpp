/*
 * Checks the lookup of interface texts by kind and name in language tables, and the choice of a
 * language code. A lookup builds a key from kind and name, then reads it from the chosen language
 * or, when asked for English only, from the base language. Tables, choices and the alert presenter
 * are static state shared by the tests, so the fixture sets them up and clears them around each
 * test that uses it.
 */
#include "library/core/VizuConstUtil_Language.h"
#include "library/localization/VizuLanguage.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuLocalizationAlert.h"

#include <functional>
#include <gtest/gtest.h>
#include <QRegularExpression>

namespace {

class Table : public VizuLanguage
{
public:
    Table(QString code, QString name) : m_code(std::move(code)), m_name(std::move(name)) {}
    QString GetCode() const override { return m_code; }
    QString GetName() const override { return m_name; }

private:
    QString m_code;
    QString m_name;
};

std::shared_ptr<Table> MakeTable(const QString& code, const QString& name, const QString& suffix)
{
    auto table = std::make_shared<Table>(code, name);
    // Each key maps to itself plus the suffix, so one returned text shows which key was asked for
    // and which table answered, as in "#Text>>Title>>Save de".
    for (const char* key :
         {"#Text>>Action>>Save", "#Text>>Caption>>Save", "#Text>>FileName>>Save", "#Text>>HelpTag>>Save",
          "#Text>>Message>>Save", "#Text>>Title>>Save", "#Text>>Save", "#Text>>Title>>"})
        table->SetText(QString::fromUtf8(key), QString::fromUtf8(key) + suffix);
    return table;
}

class LanguageTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The presenter keeps a pointer to this fixture, so TearDown must replace it before the
        // fixture is destroyed.
        VizuLocalizationAlert::SetPresenter(
            [this](const QString&, const QString& message) { alerts << message; });
        VizuLanguages::Setup();
    }
    void TearDown() override
    {
        VizuLanguages::Clear();
        VizuLocalizationAlert::SetPresenter({});
    }
    void UseGerman()
    {
        VizuLanguages::AddLanguage(
            MakeTable(QStringLiteral("en_US"), QStringLiteral("English"), QStringLiteral(" en")));
        VizuLanguages::AddLanguage(
            MakeTable(QStringLiteral("de_DE"), QStringLiteral("Deutsch"), QStringLiteral(" de")));
        VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
        VizuLanguages::SetLanguage(QStringLiteral("de_DE"));
    }

    QStringList alerts;
};

using Lookup = std::function<QString(const QString&, bool)>;

struct KindCase
{
    const char* label;
    Lookup lookup;
    const char* key;
};

TEST_F(LanguageTextTest, EachKindAsksForItsOwnKey)
{
    UseGerman();
    const std::vector<KindCase> cases{
        {"GetTextAction", VizuConstUtil_Language::GetTextAction, "#Text>>Action>>Save"},
        {"GetTextCaption", VizuConstUtil_Language::GetTextCaption, "#Text>>Caption>>Save"},
        {"GetTextFileName", VizuConstUtil_Language::GetTextFileName, "#Text>>FileName>>Save"},
        {"GetTextHelpTag", VizuConstUtil_Language::GetTextHelpTag, "#Text>>HelpTag>>Save"},
        {"GetTextMessage", VizuConstUtil_Language::GetTextMessage, "#Text>>Message>>Save"},
        {"GetTextTitle", VizuConstUtil_Language::GetTextTitle, "#Text>>Title>>Save"},
        {"GetText", VizuConstUtil_Language::GetText, "#Text>>Save"},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(c.lookup(QStringLiteral("Save"), false), QString::fromUtf8(c.key) + QStringLiteral(" de"))
            << c.label;
        // English only reads the English table whatever language is chosen.
        EXPECT_EQ(c.lookup(QStringLiteral("Save"), true), QString::fromUtf8(c.key) + QStringLiteral(" en"))
            << c.label;
    }
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(LanguageTextTest, EmptyNameAsksForTheKindAlone)
{
    UseGerman();
    // The key keeps its trailing separator, "#Text>>Title>>", which the table holds as an entry of
    // its own.
    EXPECT_EQ(VizuConstUtil_Language::GetTextTitle(QString(), false), QStringLiteral("#Text>>Title>> de"));
}

TEST_F(LanguageTextTest, MissingNameGivesEmptyText)
{
    UseGerman();
    // Neither table has this caption, and the answer is an empty text rather than the key itself.
    EXPECT_EQ(VizuConstUtil_Language::GetTextCaption(QStringLiteral("NoSuchCaption"), false), QString());
    EXPECT_EQ(VizuConstUtil_Language::GetTextCaption(QStringLiteral("NoSuchCaption"), true), QString());
}

TEST_F(LanguageTextTest, NoLanguageSetGivesEmptyTextAndAnAlert)
{
    // No table has been added here. Each lookup raises one alert, and the flag decides which
    // message appears.
    EXPECT_EQ(VizuConstUtil_Language::GetTextMessage(QStringLiteral("Save"), false), QString());
    EXPECT_EQ(VizuConstUtil_Language::GetTextMessage(QStringLiteral("Save"), true), QString());
    EXPECT_EQ(alerts, (QStringList{QStringLiteral("No language has been set"),
                                   QStringLiteral("No English language has been set")}));
}

TEST(LanguageSystemTest, FallbackCodeHasTheFullForm)
{
    EXPECT_EQ(VizuConstUtil_Language::k_Language_System(QStringLiteral("de_DE")), QStringLiteral("de_DE"));
    EXPECT_EQ(VizuConstUtil_Language::k_Language_System(QStringLiteral("not a language")),
              QStringLiteral("en_US"));
    // The answer for an empty code is checked only by its form, two or three small letters, an
    // underscore and two capitals; en_US fits, a bare en does not.
    const QString system = VizuConstUtil_Language::k_Language_System(QString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]{2,3}_[A-Z]{2}$")).match(system).hasMatch())
        << system.toStdString();
}

} // namespace
