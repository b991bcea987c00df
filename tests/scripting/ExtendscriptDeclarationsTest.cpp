// Declaration lines and the library's two complete scripts.
#include "framework/FolderItem.h"
#include "framework/VirtualVolume.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuLanguage.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace VE = VizuModule_Extendscript;
using VizuModule_Log::e_Level;

namespace {

// The tests compare generated script text with exact expected strings and do not run it.
// Declaration lines still carry %Name% markers for library functions; in the two complete scripts
// the markers have become prefixed function names and the functions themselves are added. The
// fixture sets the script module up before each test and takes it down afterwards, together with
// the global languages and alert presenter, and captures log messages and alerts for checking.
// Table is a bare language with a code and a name, filled with a text by UseTexts for the lines
// that depend on the language.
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

class ExtendscriptDeclarationsTest : public ::testing::Test
{
protected:
    void SetUp() override { VE::Setup(); }
    void TearDown() override
    {
        VE::Takedown();
        VizuLanguages::Clear();
        // The presenter set by UseTexts holds a pointer to this fixture, so it must be gone before
        // the fixture is destroyed.
        VizuLocalizationAlert::SetPresenter({});
    }

    // Stores one key in two languages, with English as the base language and German as the current
    // one, so that a result shows which of the two was asked for.
    void UseTexts(const QString& key, const QString& english, const QString& german)
    {
        VizuLocalizationAlert::SetPresenter(
            [this](const QString&, const QString& message) { alerts << message; });
        VizuLanguages::Setup();
        auto en = std::make_shared<Table>(QStringLiteral("en_US"), QStringLiteral("English"));
        // Callers pass the key without this prefix: "Title>>Script>>NotesLayerName" is stored as
        // "#Text>>Title>>Script>>NotesLayerName".
        en->SetText(QStringLiteral("#Text>>") + key, english);
        auto de = std::make_shared<Table>(QStringLiteral("de_DE"), QStringLiteral("Deutsch"));
        de->SetText(QStringLiteral("#Text>>") + key, german);
        VizuLanguages::AddLanguage(en);
        VizuLanguages::AddLanguage(de);
        VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
        VizuLanguages::SetLanguage(QStringLiteral("de_DE"));
    }

    // Messages handed to the presenter; they are collected only after UseTexts has been called.
    QStringList alerts;
    VizuModule_Log::TestCapture log;
};

// A raw path and the script literal expected for it, with the surrounding quotes included.
struct PathCase
{
    const char* label;
    QString path;
    QString argument;
};

TEST_F(ExtendscriptDeclarationsTest, FileAndFolderLinesQuoteThePathCompletely)
{
    const std::vector<PathCase> cases{
        {"plain", QStringLiteral("/tmp/a b/c.rep"), QStringLiteral("\"/tmp/a b/c.rep\"")},
        {"quote and backslash", QStringLiteral("/tmp/say \"hi\"\\x"),
         QStringLiteral("\"/tmp/say \\\"hi\\\"\\\\x\"")},
        {"line breaks", QStringLiteral("/tmp/a\nb\rc"), QStringLiteral("\"/tmp/a\\nb\\rc\"")},
        {"line and paragraph separators", QStringLiteral("/tmp/a") + QChar(0x2028) + QChar(0x2029),
         QStringLiteral("\"/tmp/a\\u2028\\u2029\"")},
        {"percent sign", QStringLiteral("/tmp/100%/%NewFile%"),
         QStringLiteral("\"/tmp/100\\u0025/\\u0025NewFile\\u0025\"")},
        {"control character", QStringLiteral("/tmp/a") + QChar(0x01), QStringLiteral("\"/tmp/a\\u0001\"")},
    };
    for (const PathCase& c : cases) {
        // With false as the last argument the path is data and gets quoted and escaped.
        EXPECT_EQ(VE::GetExtendscriptFile(QStringLiteral("g_reportFile"), c.path, false),
                  QStringLiteral("var g_reportFile = %NewFile%(") + c.argument + QStringLiteral(");"))
            << c.label;
        EXPECT_EQ(VE::GetExtendscriptFolder(QStringLiteral("outFolder"), c.path, false),
                  QStringLiteral("var outFolder = %NewFolder%(") + c.argument + QStringLiteral(");"))
            << c.label;
        // Data brings no percent sign of its own into the script.
        QStringList names;
        // The path "/tmp/100%/%NewFile%" contains text that looks like a marker. Since its percent
        // signs are escaped, the search finds just the marker of the declaration itself.
        VE::GetRequiredFunctionNames(names, VE::GetExtendscriptFile(QStringLiteral("f"), c.path, false));
        EXPECT_EQ(names, QStringList{QStringLiteral("NewFile")}) << c.label;
    }
}

TEST_F(ExtendscriptDeclarationsTest, ExpressionFormIsWrittenAsItStands)
{
    // With true the text is a script expression, here a parameter name, so it gets neither quotes
    // nor escapes. The caller has to pass valid script.
    EXPECT_EQ(VE::GetExtendscriptFile(QStringLiteral("docFile"), QStringLiteral("in_path"), true),
              QStringLiteral("var docFile = %NewFile%(in_path);"));
    EXPECT_EQ(VE::GetExtendscriptFolder(QStringLiteral("f"), QStringLiteral("Folder.temp"), true),
              QStringLiteral("var f = %NewFolder%(Folder.temp);"));
    // Empty input is not refused: the empty name leaves two spaces after "var" and the empty path
    // becomes an empty literal.
    EXPECT_EQ(VE::GetExtendscriptFile(QString(), QString(), false),
              QStringLiteral("var  = %NewFile%(\"\");"));
}

TEST_F(ExtendscriptDeclarationsTest, ItemFormsUseTheScriptPath)
{
    const QString folder = qmtest::MakeTempFolder();
    // The file is never created; the declaration needs only its path. The quotes in the name show
    // that the item form escapes like the text form.
    const FolderItemPtr file = FolderItem::FromPath(folder + QStringLiteral("/Report \"1\".rep"));
    EXPECT_EQ(VE::GetExtendscriptFile(QStringLiteral("g_reportFile"), file),
              QStringLiteral("var g_reportFile = %NewFile%(\"") + folder +
                  QStringLiteral("/Report \\\"1\\\".rep\");"));
    EXPECT_EQ(VE::GetExtendscriptFolder(QStringLiteral("outFolder"), FolderItem::FromPath(folder)),
              QStringLiteral("var outFolder = %NewFolder%(\"") + folder + QStringLiteral("\");"));
    EXPECT_TRUE(log.Messages().isEmpty());
}

TEST_F(ExtendscriptDeclarationsTest, NilItemsAndVirtualVolumeItemsGiveEmptyText)
{
    EXPECT_TRUE(VE::GetExtendscriptFile(QStringLiteral("f"), FolderItemPtr()).isEmpty());
    EXPECT_TRUE(VE::GetExtendscriptFolder(QStringLiteral("f"), FolderItemPtr()).isEmpty());
    // Each function logs one error under its own name, in the order of the calls, and returns
    // empty text instead of a broken declaration.
    EXPECT_EQ(log.Messages(e_Level::Error),
              (QStringList{"VizuModule_Extendscript.GetExtendscriptFile : in_File Is nil.",
                           "VizuModule_Extendscript.GetExtendscriptFolder : in_Folder Is nil."}));

    const VirtualVolumePtr volume =
        VirtualVolume::Create(FolderItem::FromPath(qmtest::MakeTempFolder() + QStringLiteral("/v.vol")));
    // The volume is used on the next line, so the test has to stop here if it could not be
    // created.
    ASSERT_TRUE(volume);
    const FolderItemPtr root = volume->Root();
    ASSERT_TRUE(root);
    // Removes the two messages about nil items, which would otherwise show up in the next
    // comparison.
    log.Clear();
    // An item inside a volume is refused whether it is a file or, as in the next call, the root
    // folder.
    EXPECT_TRUE(VE::GetExtendscriptFile(QStringLiteral("f"), root->Child(QStringLiteral("x.txt"))).isEmpty());
    EXPECT_TRUE(VE::GetExtendscriptFolder(QStringLiteral("f"), root).isEmpty());
    EXPECT_EQ(
        log.Messages(e_Level::Error),
        (QStringList{"VizuModule_Extendscript.GetExtendscriptFile : Cannot use a virtual volume file in "
                     "extendscript!",
                     "VizuModule_Extendscript.GetExtendscriptFolder : Cannot use a virtual volume folder in "
                     "extendscript!"}));
}

TEST_F(ExtendscriptDeclarationsTest, BooleanLines)
{
    // Unlike the text lines, a boolean line ends at the semicolon without a line break.
    EXPECT_EQ(VE::GetExtendscriptBoolean(QStringLiteral("noteShadows"), true),
              QStringLiteral("var noteShadows = true;"));
    EXPECT_EQ(VE::GetExtendscriptBoolean(QStringLiteral("noteShadows"), false),
              QStringLiteral("var noteShadows = false;"));
}

TEST_F(ExtendscriptDeclarationsTest, TextLinesAreOneEscapedLineInTheWantedLanguage)
{
    // The two texts differ in what needs care: quotes, a backslash and a single line feed in
    // English, a percent sign and a two-character line break in German.
    UseTexts(QStringLiteral("Title>>Script>>NotesLayerName"), QStringLiteral("Notes \"A\"\\B\nline 2"),
             QStringLiteral("Notizen 100%\r\nZeile"));
    // True asks for the base language, hence the English text. This form puts "Title>>" before the
    // key itself, and the line feed becomes a space.
    EXPECT_EQ(VE::GetExtendscriptTextTitle(QStringLiteral("layerName"),
                                           QStringLiteral("Script>>NotesLayerName"), true),
              QStringLiteral("var layerName = \"Notes \\\"A\\\"\\\\B line 2\";\n"));
    // False asks for the current language, and the key is given in full. The pair \r\n becomes one
    // space, not two.
    EXPECT_EQ(VE::GetExtendscriptText(QStringLiteral("layerName"),
                                      QStringLiteral("Title>>Script>>NotesLayerName"), false),
              QStringLiteral("var layerName = \"Notizen 100\\u0025 Zeile\";\n"));
    // Both lookups found their text without showing a message to the user.
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ExtendscriptDeclarationsTest, OpenDocumentScript)
{
    const QString script = VE::GetExtendscript_OpenDocument(QStringLiteral("/Docs/Plan \"A\" 50%.indd"));
    // The marker has become the prefixed function name, and the path stands escaped inside the
    // call.
    EXPECT_TRUE(script.contains(QStringLiteral(
        "{\n  Kelderan_Quillmate_OpenDocument(\"/Docs/Plan \\\"A\\\" 50\\u0025.indd\");\n}\n")));
    EXPECT_TRUE(script.contains(QStringLiteral("\nfunction Kelderan_Quillmate_OpenDocument(in_path)\n")));
    // NewFile is added too, although the calling block names only OpenDocument.
    EXPECT_TRUE(script.contains(QStringLiteral("\nfunction Kelderan_Quillmate_NewFile(in_path)\n")));
    // A percent sign left anywhere would be either an unresolved marker or an unescaped character
    // of the path.
    EXPECT_FALSE(script.contains(QStringLiteral("%")));
}

TEST_F(ExtendscriptDeclarationsTest, VersionScript)
{
    const QString folder = qmtest::MakeTempFolder();
    const QString script = VE::GetExtendscript_WriteInDesignVersionToFile(
        FolderItem::FromPath(folder + QStringLiteral("/InDesignVersion")));
    // The call stands before the function it calls, which works because function declarations are
    // hoisted. The path is fixed when the script is generated, whereas app.version is read when it
    // runs. The temporary folder's path is put in without escaping, so it must hold no character
    // that needs it.
    const QString body = QStringLiteral("{\n"
                                        "  \n"
                                        "  Kelderan_Quillmate_WriteInDesignVersionToFile();\n"
                                        "  function Kelderan_Quillmate_WriteInDesignVersionToFile()\n"
                                        "  {\n"
                                        "    \n"
                                        "    var versionFile = Kelderan_Quillmate_NewFile(\"") +
                         folder +
                         QStringLiteral("/InDesignVersion\");\n"
                                        "    Kelderan_Quillmate_SetFileContents(versionFile, app.version);\n"
                                        "    \n"
                                        "  }\n"
                                        "}\n"
                                        "catch (g_err)\n");
    EXPECT_TRUE(script.contains(body)) << script.toStdString();
    // The helper that writes the file has to be defined in the same script, since the body calls
    // it.
    EXPECT_TRUE(script.contains(
        QStringLiteral("\nfunction Kelderan_Quillmate_SetFileContents(in_file, in_contents)\n")));
    EXPECT_TRUE(log.Messages().isEmpty());
}

TEST_F(ExtendscriptDeclarationsTest, VersionScriptForAPlaceThatCannotBeWrittenIsEmpty)
{
    const QString folder = qmtest::MakeTempFolder();
    // Three places that cannot take the file: one in a folder that does not exist, one that is
    // itself a folder, and no item at all.
    for (const FolderItemPtr& file : {FolderItem::FromPath(folder + QStringLiteral("/missing/Version")),
                                      FolderItem::FromPath(folder), FolderItemPtr()}) {
        // The capture lasts for the whole test, so without this the second case would count two
        // messages.
        log.Clear();
        EXPECT_TRUE(VE::GetExtendscript_WriteInDesignVersionToFile(file).isEmpty());
        // The count covers every level, so a refusal logs exactly one message and nothing beside
        // it.
        EXPECT_EQ(log.Messages().size(), 1);
    }
}

} // namespace
