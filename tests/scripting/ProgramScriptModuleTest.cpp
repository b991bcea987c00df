// The program's script module: signal messages and names, its registrations,
// the constants block and the texts of the four main scripts.
#include "framework/Dictionary.h"
#include "framework/EndOfLine.h"
#include "framework/FolderItem.h"
#include "GoldenText.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuLanguage.h"
#include "ProgramScriptSupport.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/TestHome.h"
#include "tests/common/TestPaths.h"
#include "TextPrinters.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <utility>
#include <vector>

namespace QM = QMModule_Extendscript;
namespace VE = VizuModule_Extendscript;
using VizuModule_Log::e_Level;

namespace {

const QString kPrefix = QStringLiteral("Kelderan_Quillmate_");

// The constant pair the block holds for a signal.
QString ConstantPair(const QString& name, int code)
{
    return QStringLiteral("\nif (eval(\"") + kPrefix + name + QStringLiteral("\") == null)\n  const ") +
           kPrefix + name + QStringLiteral(" = ") + QString::number(code) + QLatin1Char(';');
}

class ProgramScriptModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qmtest::UseProgramLanguages(false);
        m_logFolder.emplace(FolderItem::FromPath(m_folder + QStringLiteral("/Logs")));
        QDir().mkpath(m_folder + QStringLiteral("/Logs"));
    }
    void TearDown() override
    {
        QM::Takedown();
        m_logFolder.reset();
        qmtest::DropProgramLanguages();
    }

    FolderItemPtr Item(const QString& name) const
    {
        return FolderItem::FromPath(m_folder + QLatin1Char('/') + name);
    }
    // The test's folder written as "$DIR", so texts compare on any machine.
    QString Portable(const QString& text) const
    {
        return QString(text).replace(m_folder, QStringLiteral("$DIR"));
    }

    QString m_folder = qmtest::MakeTempFolder(QStringLiteral("programscripts"));
    std::optional<qmtest::LogFolderScope> m_logFolder;
    qmtest::AppFileScope m_appFile{FolderItem::FromPath(qmtest::paths::LayoutHost())};
    VizuModule_Log::TestCapture log;
};

TEST_F(ProgramScriptModuleTest, MessagesAndNamesOfEverySignalInBothLanguages)
{
    for (const bool german : {false, true}) {
        qmtest::UseProgramLanguages(german);
        QM::Setup();
        const auto messages = QM::GetScriptMessages();
        ASSERT_TRUE(messages);
        EXPECT_EQ(messages->Count(), 18);
        const QString constants = QM::GetScriptConstants();
        for (const qmtest::SignalRow& row : qmtest::ProgramSignals()) {
            EXPECT_EQ(messages->Value(row.code).ToText(),
                      QString::fromUtf8(german ? row.german : row.english))
                << row.name << (german ? " (German)" : " (English)");
            EXPECT_TRUE(constants.contains(ConstantPair(QString::fromLatin1(row.name), row.code)))
                << row.name;
        }
        // The codes a task shows without a message of the table, and one nobody reports.
        for (const int code : {0, 1, -10000, -1023})
            EXPECT_FALSE(messages->HasKey(code)) << code;
    }
    EXPECT_TRUE(log.Messages(e_Level::Error).isEmpty());
    EXPECT_TRUE(log.Messages(e_Level::Warning).isEmpty());
}

class PartialTable : public VizuLanguage
{
public:
    PartialTable(QString code, QString name) : m_code(std::move(code)), m_name(std::move(name)) {}
    QString GetCode() const override { return m_code; }
    QString GetName() const override { return m_name; }

private:
    QString m_code;
    QString m_name;
};

TEST_F(ProgramScriptModuleTest, AMessageMissingInTheLanguageComesFromTheBaseLanguageOrIsEmpty)
{
    VizuLanguages::Clear();
    VizuLanguages::Setup();
    auto base = std::make_shared<PartialTable>(QStringLiteral("en_US"), QStringLiteral("English"));
    base->SetText(QStringLiteral("#Text>>Message>>Script>>Err_General"), QStringLiteral("Base error: "));
    base->SetText(QStringLiteral("#Text>>Message>>Script>>Info_SavingDoc"), QStringLiteral("Base saving"));
    auto current = std::make_shared<PartialTable>(QStringLiteral("de_DE"), QStringLiteral("Deutsch"));
    current->SetText(QStringLiteral("#Text>>Message>>Script>>Info_SavingDoc"), QStringLiteral("Speichern"));
    VizuLanguages::AddLanguage(base);
    VizuLanguages::AddLanguage(current);
    VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
    VizuLanguages::SetLanguage(QStringLiteral("de_DE"));

    QM::Setup();
    const auto messages = QM::GetScriptMessages();
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->Value(1025).ToText(), QStringLiteral("Speichern"));
    EXPECT_EQ(messages->Value(-1).ToText(), QStringLiteral("Base error: "));
    ASSERT_TRUE(messages->HasKey(-1004));
    EXPECT_TRUE(messages->Value(-1004).ToText().isEmpty());
    // Names do not depend on texts: every constant is still declared.
    EXPECT_TRUE(QM::GetScriptConstants().contains(
        ConstantPair(QStringLiteral("Err_CouldNotCreateNotesLayer"), -1004)));
}

// The program's script functions by registered name, with their parameters.
const std::vector<std::pair<const char*, const char*>> kProgramFunctions{
    {"AddQuillmateMenus", "in_removeScript"},
    {"CreateFrettleSetAction", "in_folder, in_prefs"},
    {"GenerateDocument_Action", "in_importFile, in_notesFile, in_destFile, in_NoteShadows, in_NoteOpacity"},
    {"GetOrCreateColor", "in_Document, in_Name, in_RGBValues"},
    {"GetOrCreateNotesLayer", "in_Document, in_LockLayer"},
    {"GetOrCreateNotesObjectStyle", "in_Document, in_NoteShadows, in_NoteOpacity"},
    {"GetOrCreateNotesObjectStyleGroup", "in_Document"},
    {"GetOrCreateNotesParagraphStyle", "in_Document"},
    {"GetOrCreateNotesParagraphStyleGroup", "in_Document"},
    {"LoadAssignment_Action", "in_importFile, in_notesFile, in_showDoc, in_NoteShadows, in_NoteOpacity"},
    {"LoadAssignment_Display", "in_ev"},
    {"LoadAssignment_Invoke", ""},
    {"LoadNote", "in_noteXML, in_Document, in_NoteShadows, in_NoteOpacity"},
    {"LoadNotes", "in_notesXML, in_Document, in_NoteShadows, in_NoteOpacity"},
    {"RemoveQuillmateMenus", "in_removeScript"},
    {"SaveAssignment_Action", "in_folder, in_prefs"},
    {"SaveAssignment_Display", "in_ev"},
    {"SaveAssignment_Invoke", ""},
    {"SaveExportFiles", "in_exportFolder, in_prefs"},
    {"SavePDF", "in_app, in_Document, in_file"},
    {"SavePreviews", "in_Document, in_folder, in_progress"},
};

TEST_F(ProgramScriptModuleTest, SetupRegistersTheProgramFunctionsBesideTheLibrarys)
{
    QM::Setup();
    const QString E = EndOfLine();
    for (const auto& [name, parameters] : kProgramFunctions) {
        const QString text = VE::GetExtendscriptFunction(QString::fromLatin1(name));
        EXPECT_TRUE(text.startsWith(E + QStringLiteral("function ") + kPrefix + QString::fromLatin1(name) +
                                    QLatin1Char('(') + QString::fromLatin1(parameters) + QStringLiteral(")") +
                                    E + QStringLiteral("{") + E))
            << name;
        EXPECT_TRUE(text.endsWith(E + QStringLiteral("}"))) << name;
        // Every function a text names is registered.
        QStringList names;
        VE::GetRequiredFunctionNames(names, text);
        for (const QString& referenced : names)
            EXPECT_FALSE(VE::GetExtendscriptFunction(referenced).isEmpty())
                << name << " -> " << referenced.toStdString();
    }
    EXPECT_FALSE(VE::GetExtendscriptFunction(QStringLiteral("Report")).isEmpty());
    EXPECT_TRUE(log.Messages(e_Level::Error).isEmpty());

    // A second set-up starts over: nothing is refused as registered twice.
    const auto firstMessages = QM::GetScriptMessages();
    QM::Setup();
    EXPECT_TRUE(log.Messages(e_Level::Error).isEmpty());
    EXPECT_NE(QM::GetScriptMessages(), firstMessages);
    for (const auto& [name, parameters] : kProgramFunctions)
        EXPECT_FALSE(VE::GetExtendscriptFunction(QString::fromLatin1(name)).isEmpty()) << name;
}

TEST_F(ProgramScriptModuleTest, TakedownDropsTheRegistryButKeepsTheTables)
{
    QM::Setup();
    const auto messages = QM::GetScriptMessages();
    QM::Takedown();
    EXPECT_EQ(QM::GetScriptMessages(), messages);
    EXPECT_EQ(messages->Count(), 18);
    EXPECT_TRUE(QM::GetScriptConstants().contains(ConstantPair(QStringLiteral("Info_SettingUpDoc"), 1030)));
    log.Clear();
    EXPECT_TRUE(VE::GetExtendscriptFunction(QStringLiteral("CreateFrettleSetAction")).isEmpty());
    EXPECT_FALSE(log.Messages(e_Level::Error).isEmpty());
}

TEST_F(ProgramScriptModuleTest, ConstantsBlockLayout)
{
    QM::Setup();
    const QString E = EndOfLine();
    const QString block = QM::GetScriptConstants();
    qmtest::ExpectGolden(QStringLiteral("ProgramConstants.js"), block);
    EXPECT_TRUE(block.startsWith(E + VE::GetScriptConstants()));
    EXPECT_TRUE(block.endsWith(QStringLiteral(";\n\n// ******************************\n")));
    EXPECT_EQ(block.count(QStringLiteral("\n  const ")), 3 + 18);
}

// The frame part of each main script, with a small preference dictionary.
TEST_F(ProgramScriptModuleTest, MainScriptFrames)
{
    QM::Setup();
    const auto prefs =
        std::make_shared<Dictionary>(Dictionary{{"Name", "Brochure"}, {"PDFFile", "Brochure.pdf"}});
    const FolderItemPtr report = Item(QStringLiteral("Test.rep"));
    const std::vector<std::pair<const char*, QString>> scripts{
        {"MainCreateFrettleSet.js",
         QM::GetExtendscript_CreateFrettleSet(Item(QStringLiteral("Brochure.indd")),
                                              Item(QStringLiteral("Brochure.qmts")), prefs, report)},
        {"MainSaveAssignment.js",
         QM::GetExtendscript_SaveAssignment(Item(QStringLiteral("Brochure")), prefs, report)},
        {"MainLoadAssignment.js",
         QM::GetExtendscript_LoadAssignment(QStringLiteral("Brochure"), Item(QStringLiteral("Frettled.idml")),
                                            Item(QStringLiteral("Notes.xml")), report, true, 60)},
        {"MainGenerateDocument.js",
         QM::GetExtendscript_GenerateDocument(
             QStringLiteral("Brochure"), Item(QStringLiteral("Frettled.idml")),
             Item(QStringLiteral("Notes.xml")), Item(QStringLiteral("New.indd")), report, false, 100)},
    };
    // The constants block, indented with the body, has its own golden text.
    const QString constants = QM::GetScriptConstants().replace(QLatin1Char('\n'), QStringLiteral("\n  "));
    for (const auto& [golden, script] : scripts) {
        QString frame = qmtest::FramePart(script);
        ASSERT_FALSE(frame.isEmpty()) << golden;
        ASSERT_EQ(frame.count(constants), 1) << golden;
        frame.replace(constants, QStringLiteral("\n  $CONSTANTS\n  "));
        qmtest::ExpectGolden(QString::fromLatin1(golden), Portable(frame));
        // Nothing is left between percent signs.
        EXPECT_FALSE(script.contains(QLatin1Char('%'))) << golden;
    }
    EXPECT_TRUE(log.Messages(e_Level::Error).isEmpty());
}

TEST_F(ProgramScriptModuleTest, EmptyPreferencesLeaveOnlyTheObjectLine)
{
    QM::Setup();
    const auto none = std::make_shared<Dictionary>();
    EXPECT_TRUE(
        QM::GetExtendscript_CreateFrettleSet(Item(QStringLiteral("a.indd")), Item(QStringLiteral("a.qmts")),
                                             none, Item(QStringLiteral("r.rep")))
            .contains(QStringLiteral("\n    var frettleSetPrefs = {};\n    \n    \n    var oldUILevel")));
    EXPECT_TRUE(
        QM::GetExtendscript_SaveAssignment(Item(QStringLiteral("a")), none, Item(QStringLiteral("r.rep")))
            .contains(QStringLiteral("\n    var saveAssignmentPrefs = {};\n    \n    var oldUILevel")));
}

TEST_F(ProgramScriptModuleTest, ValuesAreWrittenAsCompleteLiterals)
{
    QM::Setup();
    const QString value =
        QStringLiteral("say \"hi\" \\ 50% off\r\n") + QChar(0x2028) + QStringLiteral("%AddQuillmateMenus%");
    const QString literal =
        QStringLiteral("\"say \\\"hi\\\" \\\\ 50\\u0025 off\\r\\n\\u2028\\u0025AddQuillmateMenus\\u0025\"");
    const auto prefs = std::make_shared<Dictionary>(Dictionary{{"Name", value}});
    const QString create = QM::GetExtendscript_CreateFrettleSet(
        Item(QStringLiteral("a.indd")), Item(QStringLiteral("a.qmts")), prefs, Item(QStringLiteral("r.rep")));
    EXPECT_TRUE(
        create.contains(QStringLiteral("\n    frettleSetPrefs.Name = ") + literal + QStringLiteral(";\n")));
    const QString load = QM::GetExtendscript_LoadAssignment(value, Item(QStringLiteral("F.idml")),
                                                            Item(QStringLiteral("N.xml")), nullptr, true, 50);
    EXPECT_TRUE(load.contains(QStringLiteral("\n  var g_name = ") + literal + QStringLiteral(";\n")));
    // A reference inside a value never pulls a function in (neither script names the menus).
    for (const QString& script : {create, load})
        EXPECT_FALSE(
            script.contains(QStringLiteral("function ") + kPrefix + QStringLiteral("AddQuillmateMenus(")));
}

TEST_F(ProgramScriptModuleTest, NoteOpacityAndShadowsLines)
{
    QM::Setup();
    struct OpacityCase
    {
        int32_t given;
        bool shadows;
        const char* lines;
    };
    const std::vector<OpacityCase> cases{
        {-20, true, "var noteShadows = true;\n    var noteOpacity = 0;"},
        {0, false, "var noteShadows = false;\n    var noteOpacity = 0;"},
        {35, true, "var noteShadows = true;\n    var noteOpacity = 35;"},
        {100, false, "var noteShadows = false;\n    var noteOpacity = 100;"},
        {250, true, "var noteShadows = true;\n    var noteOpacity = 100;"},
    };
    const FolderItemPtr file = Item(QStringLiteral("F.idml"));
    for (const OpacityCase& c : cases) {
        const QString lines = QString::fromLatin1(c.lines);
        EXPECT_TRUE(QM::GetExtendscript_LoadAssignment(QString(), file, file, file, c.shadows, c.given)
                        .contains(lines))
            << c.given;
        EXPECT_TRUE(
            QM::GetExtendscript_GenerateDocument(QString(), file, file, file, file, c.shadows, c.given)
                .contains(lines))
            << c.given;
    }
}

TEST_F(ProgramScriptModuleTest, OnlyTheLoadScriptShowsTheDocumentAndReportsGenerating)
{
    QM::Setup();
    const auto prefs = std::make_shared<Dictionary>();
    const FolderItemPtr file = Item(QStringLiteral("F.idml"));
    const QString report = QStringLiteral("\n    ") + kPrefix + QStringLiteral("Report(1005, \"\", 1);\n");
    const std::vector<std::pair<const char*, QString>> scripts{
        {"create", QM::GetExtendscript_CreateFrettleSet(file, Item(QStringLiteral("S.qmts")), prefs, file)},
        {"save", QM::GetExtendscript_SaveAssignment(Item(QStringLiteral("A")), prefs, file)},
        {"load", QM::GetExtendscript_LoadAssignment(QString(), file, file, file, true, 100)},
        {"generate", QM::GetExtendscript_GenerateDocument(QString(), file, file, file, file, true, 100)},
    };
    // The generate action reports 1005 itself; its main function does not.
    for (const auto& [label, script] : scripts) {
        const bool load = QString::fromLatin1(label) == QStringLiteral("load");
        const QString frame = qmtest::FramePart(script);
        EXPECT_EQ(script.contains(QStringLiteral("var showDoc = true;")), load) << label;
        EXPECT_EQ(frame.contains(report), load) << label;
        EXPECT_EQ(frame.contains(QStringLiteral("(1005")), load) << label;
    }
}

enum class Blocker { None, Nil, Missing, File, UnderAFile, ReadOnly };

struct CheckCase
{
    const char* label;
    bool save;
    bool document;
    Blocker folder;
    bool prefs;
    // Empty: a complete script and nothing logged.
    const char* logged;
};

TEST_F(ProgramScriptModuleTest, ArgumentChecksGiveEmptyText)
{
    QM::Setup();
    QFile(m_folder + QStringLiteral("/Plain")).open(QIODevice::WriteOnly);
    QDir().mkpath(m_folder + QStringLiteral("/Set.qmts"));
    QDir().mkpath(m_folder + QStringLiteral("/Locked"));
    QFile::setPermissions(m_folder + QStringLiteral("/Locked"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const std::vector<CheckCase> cases{
        {"create: every argument set", false, true, Blocker::None, true, ""},
        {"create: a set folder still to be made", false, true, Blocker::Missing, true, ""},
        {"create: no document", false, false, Blocker::None, true,
         "QMModule_Extendscript.GetExtendscript_CreateFrettleSet : Document Is nil."},
        {"create: no folder", false, true, Blocker::Nil, true,
         "QMModule_Extendscript.GetExtendscript_CreateFrettleSet : \"Folder\" folder is nil."},
        {"create: a file where the folder should be", false, true, Blocker::File, true,
         "QMModule_Extendscript.GetExtendscript_CreateFrettleSet : \"Folder\" folder is not a folder."},
        {"create: a folder that cannot be made", false, true, Blocker::UnderAFile, true,
         "QMModule_Extendscript.GetExtendscript_CreateFrettleSet : \"Folder\" folder is not creatable "
         "because "
         "the parent is not writable."},
        {"create: a folder that cannot be written", false, true, Blocker::ReadOnly, true,
         "QMModule_Extendscript.GetExtendscript_CreateFrettleSet : \"Folder\" folder is not writable, "
         "permissions:"},
        {"create: no preferences", false, true, Blocker::None, false,
         "QMModule_Extendscript.GetExtendscript_CreateFrettleSet : Preferences Is nil."},
        {"save: every argument set", true, true, Blocker::None, true, ""},
        {"save: a folder still to be made", true, true, Blocker::Missing, true, ""},
        {"save: a file where the folder should be", true, true, Blocker::File, true,
         "QMModule_Extendscript.GetExtendscript_SaveAssignment : \"Folder\" folder is not a folder."},
        {"save: a folder that cannot be written", true, true, Blocker::ReadOnly, true,
         "QMModule_Extendscript.GetExtendscript_SaveAssignment : \"Folder\" folder is not writable, "
         "permissions:"},
        {"save: no preferences", true, true, Blocker::None, false,
         "QMModule_Extendscript.GetExtendscript_SaveAssignment : Preferences Is nil."},
    };
    for (const CheckCase& c : cases) {
        if (c.folder == Blocker::ReadOnly && ::geteuid() == 0) continue; // root writes anywhere
        FolderItemPtr folder;
        switch (c.folder) {
        case Blocker::None:
            folder = Item(QStringLiteral("Set.qmts"));
            break;
        case Blocker::Missing:
            folder = Item(QStringLiteral("Fresh.qmts"));
            break;
        case Blocker::File:
            folder = Item(QStringLiteral("Plain"));
            break;
        case Blocker::UnderAFile:
            folder = Item(QStringLiteral("Plain/Set.qmts"));
            break;
        case Blocker::ReadOnly:
            folder = Item(QStringLiteral("Locked"));
            break;
        case Blocker::Nil:
            break;
        }
        const DictionaryPtr prefs = c.prefs ? std::make_shared<Dictionary>() : nullptr;
        const FolderItemPtr report = Item(QStringLiteral("r.rep"));
        log.Clear();
        const QString script =
            c.save ? QM::GetExtendscript_SaveAssignment(folder, prefs, report)
                   : QM::GetExtendscript_CreateFrettleSet(
                         c.document ? Item(QStringLiteral("a.indd")) : nullptr, folder, prefs, report);
        const QString logged = QString::fromUtf8(c.logged);
        EXPECT_EQ(script.isEmpty(), !logged.isEmpty()) << c.label;
        const QStringList lines = log.Messages();
        if (logged.isEmpty()) {
            EXPECT_TRUE(lines.isEmpty())
                << c.label << ": " << lines.join(QStringLiteral(" / ")).toStdString();
        } else {
            ASSERT_EQ(lines.size(), 1) << c.label << ": " << lines.join(QStringLiteral(" / ")).toStdString();
            EXPECT_TRUE(lines.first().startsWith(logged)) << c.label << ": " << lines.first().toStdString();
        }
    }
    // The missing set folder is not made by the check.
    EXPECT_FALSE(QFileInfo::exists(m_folder + QStringLiteral("/Fresh.qmts")));
}

TEST_F(ProgramScriptModuleTest, MissingFilesAndLogFolderLeaveEmptyDeclarationLines)
{
    QM::Setup();
    const FolderItemPtr file = Item(QStringLiteral("F.idml"));
    const QString load =
        QM::GetExtendscript_LoadAssignment(QStringLiteral("A"), file, file, nullptr, true, 100);
    EXPECT_TRUE(load.contains(QStringLiteral("\n  var g_name = \"A\";\n  \n  var g_logFile = ")));
    EXPECT_FALSE(qmtest::FramePart(load).contains(QStringLiteral("g_reportFile")));

    VizuModule_FolderItem::g_LogFolder = nullptr;
    const QString generate =
        QM::GetExtendscript_GenerateDocument(QStringLiteral("A"), file, file, file, file, true, 100);
    EXPECT_TRUE(generate.contains(QStringLiteral(");\n  \n  \n  ") + kPrefix +
                                  QStringLiteral("GenerateDocument();")));
    EXPECT_FALSE(qmtest::FramePart(generate).contains(QStringLiteral("g_logFile")));
}

} // namespace
