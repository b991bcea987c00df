// The exact texts of the frame, the constants block and every library function
// (golden files), and the common form that every registered text keeps.
#include "framework/EndOfLine.h"
#include "GoldenText.h"
#include "library/files/VizuModule_Log.h"
#include "scripting/VizuModule_Extendscript.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStringList>
#include <utility>
#include <vector>

namespace VE = VizuModule_Extendscript;

namespace {

using qmtest::ExpectGolden;

// Checks the generated script texts, first against golden files and then by the form they share.
// The table here pairs names with the functions that generate their texts and is handed to the
// golden-file helper, while the name list further down drives lookups in the registry. Both hold
// the same 63 names in different order, so a new library function needs an entry in each. The
// frame and the constants block have golden files of their own.
const qmtest::NamedGenerators& OwnFunctions()
{
    // The entries are the functions themselves, not their results, so building the table generates
    // no text. It is built on first use and kept for the whole run.
    static const qmtest::NamedGenerators functions{
        {"Report", VE::GetFunction_Report},
        {"ReportMessage", VE::GetFunction_ReportMessage},
        {"ReportCode", VE::GetFunction_ReportCode},
        {"ReportProgress", VE::GetFunction_ReportProgress},
        {"GetRoundedValue", VE::GetFunction_GetRoundedValue},
        {"Log", VE::GetFunction_Log},
        {"LogWarning", VE::GetFunction_LogWarning},
        {"LogError", VE::GetFunction_LogError},
        {"LogInfo", VE::GetFunction_LogInfo},
        {"CheckIsValid", VE::GetFunction_CheckIsValid},
        {"IsValid", VE::GetFunction_IsValid},
        {"CollectionToArray", VE::GetFunction_CollectionToArray},
        {"KeepValueInRange", VE::GetFunction_KeepValueInRange},
        {"ForceAlert", VE::GetFunction_ForceAlert},
        {"GetDocumentTitle", VE::GetFunction_GetDocumentTitle},
        {"HasActiveDocument", VE::GetFunction_HasActiveDocument},
        {"OpenDocument", VE::GetFunction_OpenDocument},
        {"CloseInvisibleDocuments", VE::GetFunction_CloseInvisibleDocuments},
        {"GetUILevel", VE::GetFunction_GetUILevel},
        {"SetUILevel", VE::GetFunction_SetUILevel},
        {"SaveDocumentCopy", VE::GetFunction_SaveDocumentCopy},
        {"GetDocumentExtension", VE::GetFunction_GetDocumentExtension},
        {"IsValidDocument", VE::GetFunction_IsValidDocument},
        {"CheckInDesignVersion", VE::GetFunction_CheckInDesignVersion},
        {"GetDefaultCharacterStyle", VE::GetFunction_GetDefaultCharacterStyle},
        {"GetDefaultParagraphStyle", VE::GetFunction_GetDefaultParagraphStyle},
        {"GetMeasurementUnitsHorizontal", VE::GetFunction_GetMeasurementUnitsHorizontal},
        {"GetMeasurementUnitsVertical", VE::GetFunction_GetMeasurementUnitsVertical},
        {"SetMeasurementUnits", VE::GetFunction_SetMeasurementUnits},
        {"GetRulerOrigin", VE::GetFunction_GetRulerOrigin},
        {"SetRulerOrigin", VE::GetFunction_SetRulerOrigin},
        {"GetScriptVersion", VE::GetFunction_GetScriptVersion},
        {"SetScriptVersion", VE::GetFunction_SetScriptVersion},
        {"SetScriptVersionToAppVersion", VE::GetFunction_SetScriptVersionToAppVersion},
        {"IsRedrawEnabled", VE::GetFunction_IsRedrawEnabled},
        {"EnableRedraw", VE::GetFunction_EnableRedraw},
        {"AppendString", VE::GetFunction_AppendString},
        {"PadString", VE::GetFunction_PadString},
        {"StringStartsWith", VE::GetFunction_StringStartsWith},
        {"GetXMLNodeContent", VE::GetFunction_GetXMLNodeContent},
        {"GetXMLNodeName", VE::GetFunction_GetXMLNodeName},
        {"GetXMLNodeAttribute", VE::GetFunction_GetXMLNodeAttribute},
        {"GetFileContents", VE::GetFunction_GetFileContents},
        {"SetFileContents", VE::GetFunction_SetFileContents},
        {"AppendFileContents", VE::GetFunction_AppendFileContents},
        {"GetFilePath", VE::GetFunction_GetFilePath},
        {"RemoveFile", VE::GetFunction_RemoveFile},
        {"RunScript", VE::GetFunction_RunScript},
        {"OpenApp", VE::GetFunction_OpenApp},
        {"NewFile", VE::GetFunction_NewFile},
        {"NewFolder", VE::GetFunction_NewFolder},
        {"GetTempFolder", VE::GetFunction_GetTempFolder},
        {"GetRandomTempFolder", VE::GetFunction_GetRandomTempFolder},
        {"GetRandomString", VE::GetFunction_GetRandomString},
        {"GetMenu", VE::GetFunction_GetMenu},
        {"AddMenu", VE::GetFunction_AddMenu},
        {"RemoveMenu", VE::GetFunction_RemoveMenu},
        {"GetMenuItem", VE::GetFunction_GetMenuItem},
        {"AddMenuItem", VE::GetFunction_AddMenuItem},
        {"RemoveMenuItem", VE::GetFunction_RemoveMenuItem},
        {"AddMenuAction", VE::GetFunction_AddMenuAction},
        {"GetMenuAction", VE::GetFunction_GetMenuAction},
        {"RemoveMenuAction", VE::GetFunction_RemoveMenuAction},
    };
    // The table is static, so the reference stays valid after the return.
    return functions;
}

// Every registered name of the library, in registration order.
const QStringList kLibraryNames{
    "AddMenu",
    "AddMenuAction",
    "AddMenuItem",
    "AppendFileContents",
    "AppendString",
    "CheckInDesignVersion",
    "CheckIsValid",
    "CloseInvisibleDocuments",
    "CollectionToArray",
    "EnableRedraw",
    "ForceAlert",
    "GetDefaultCharacterStyle",
    "GetDefaultParagraphStyle",
    "GetDocumentExtension",
    "GetDocumentTitle",
    "GetFileContents",
    "GetFilePath",
    "GetMeasurementUnitsHorizontal",
    "GetMeasurementUnitsVertical",
    "GetMenu",
    "GetMenuAction",
    "GetMenuItem",
    "GetRandomString",
    "GetRandomTempFolder",
    "GetRoundedValue",
    "GetRulerOrigin",
    "GetScriptVersion",
    "GetTempFolder",
    "GetUILevel",
    "GetXMLNodeAttribute",
    "GetXMLNodeContent",
    "GetXMLNodeName",
    "HasActiveDocument",
    "IsRedrawEnabled",
    "IsValid",
    "IsValidDocument",
    "KeepValueInRange",
    "Log",
    "LogError",
    "LogInfo",
    "LogWarning",
    "NewFile",
    "NewFolder",
    "OpenDocument",
    "OpenApp",
    "PadString",
    "RemoveFile",
    "RemoveMenu",
    "RemoveMenuAction",
    "RemoveMenuItem",
    "Report",
    "ReportCode",
    "ReportMessage",
    "ReportProgress",
    "RunScript",
    "SaveDocumentCopy",
    "SetFileContents",
    "SetMeasurementUnits",
    "SetRulerOrigin",
    "SetScriptVersion",
    "SetScriptVersionToAppVersion",
    "SetUILevel",
    "StringStartsWith",
};

// The registry is built anew for a test, because the lookups by name and the reference scan below
// read from it.
class ExtendscriptTextsTest : public ::testing::Test
{
protected:
    void SetUp() override { VE::Setup(); }
    void TearDown() override { VE::Takedown(); }
};

TEST_F(ExtendscriptTextsTest, FrameOfABodyWithoutReferences)
{
    // The body refers to nothing, so no function text is appended and the golden file holds the
    // frame around this one line.
    ExpectGolden(QStringLiteral("Frame.js"), VE::GetExtendscript(QStringLiteral("var x = 1;")));
}

TEST_F(ExtendscriptTextsTest, ConstantsBlock)
{
    // The block is generated in one piece, apart from the registry and from the frame.
    const QString block = VE::GetScriptConstants();
    ExpectGolden(QStringLiteral("Constants.js"), block);
    EXPECT_TRUE(block.startsWith(QStringLiteral("// ******************************\n")));
    // The line end in front of the pattern makes sure that the closing separator stands on a line
    // of its own.
    EXPECT_TRUE(block.endsWith(QStringLiteral("\n// ******************************\n")));
    // The pattern begins with a line end and two spaces, so it counts declarations indented by one
    // step and not later uses of the names. The next count is for the variables declared at the
    // very start of a line.
    EXPECT_EQ(block.count(QStringLiteral("\n  const Kelderan_Quillmate_")), 3);
    EXPECT_EQ(block.count(QStringLiteral("\nvar Kelderan_Quillmate_")), 2);
}

TEST_F(ExtendscriptTextsTest, LibraryFunctionTexts)
{
    // Passes the whole table, so a text that changes on purpose needs its golden file changed with
    // it.
    qmtest::ExpectGoldenAndRegistered(OwnFunctions());
}

TEST_F(ExtendscriptTextsTest, EveryRegisteredTextHasTheCommonFormAndKnownReferences)
{
    // Texts are taken apart with the same line end that they are built with.
    const QString E = EndOfLine();
    static const QRegularExpression tab(QStringLiteral("\t"));
    // Created after SetUp, so it gathers just the errors that the lookups and scans of this test
    // cause.
    VizuModule_Log::TestCapture log;
    for (const QString& name : kLibraryNames) {
        const QString text = VE::GetExtendscriptFunction(name);
        // The bracket at the end makes the name complete: without it, the header of GetMenuItem
        // would also pass for GetMenu.
        const QString header =
            E + QStringLiteral("function ") + VE::GetExtendscriptTitle(name) + QLatin1Char('(');
        EXPECT_TRUE(text.startsWith(header)) << name.toStdString();
        // A text begins with a line end, so the first piece is empty, the header is lines[1] and
        // the opening brace lines[2].
        const QStringList lines = text.split(E);
        // Four pieces are the least a text can have: the empty one, the header and the two braces.
        // The index below relies on it.
        ASSERT_GE(lines.size(), 4) << name.toStdString();
        EXPECT_EQ(lines[2], QStringLiteral("{")) << name.toStdString();
        // A line end after the brace would make the last piece empty. The assembly counts on there
        // being none, as the separator adds its own.
        EXPECT_EQ(lines.last(), QStringLiteral("}")) << name.toStdString();
        // Runs over the body, from the line after "{" up to the one before the final "}".
        for (qsizetype i = 3; i + 1 < lines.size(); ++i) {
            const QString& line = lines[i];
            // The number of leading spaces is the length lost when they are stripped: "    x" has
            // 5 characters and 1 after stripping, which gives 4. The copy is needed because
            // remove() changes the string it is called on.
            const qsizetype indent =
                line.size() - QString(line).remove(QRegularExpression(QStringLiteral("^ +"))).size();
            // Indentation goes in steps of two and is at least one step, so an empty line inside a
            // body fails as well.
            EXPECT_TRUE(indent >= 2 && indent % 2 == 0) << name.toStdString() << ": " << line.toStdString();
            EXPECT_FALSE(line.contains(tab)) << name.toStdString();
        }
        // A percent sign stands only in references to registered functions.
        QStringList names;
        // The scan also follows the functions referred to. Two stray signs, such as remainder
        // operators, would pair up and yield a name that is not in the list.
        VE::GetRequiredFunctionNames(names, text);
        // This comparison heeds letter case, unlike the registry, so a reference has to use the
        // registered spelling to pass.
        for (const QString& referenced : names)
            EXPECT_TRUE(kLibraryNames.contains(referenced))
                << name.toStdString() << " -> " << referenced.toStdString();
    }
    // Counts the list above, so adding or dropping a name there means changing this number too.
    EXPECT_EQ(kLibraryNames.size(), 63);
    // An unknown name or reference in any round of the loop would have left an error line.
    EXPECT_TRUE(log.Messages(VizuModule_Log::e_Level::Error).isEmpty());
}

} // namespace
