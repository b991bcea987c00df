#pragma once

// What the assignment's tests share: a lone assignment's folder with a small
// package of three spreads, six stories, the fixture's swatches and styles,
// a session that records what it is told, the user preferences, the window
// registry and the dialogs answered by a script.

#include "framework/MenuItem.h"
#include "framework/VariantArray.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/files/VizuFolderLock.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentPackage.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/notes/QMNotes.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "StoriesTestSupport.h"
#include "tests/common/FileContents.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/QuietGUISession.h"
#include "tests/common/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <vector>

namespace assignmenttest {

using namespace storiestest;

// The session's side: notifications, change codes and a quit request.
class AssignmentSession : public QMSessionObj
{
public:
    void NotifyAllListeners(const QString& message) override { messages << message; }
    void SetChanged(const Variant& code, bool changed) override
    {
        if (changed) codes << code.ToInt32();
    }
    QString GetWindowName(const Variant& id) override { return QStringLiteral("Session") + id.ToText(); }
    void Quit() override { quit = true; }
    int32_t ShowOptionalExportDialog(const QString& key, bool) override
    {
        exportKeys << key;
        return exportAnswer;
    }
    QStringList messages;
    QList<int> codes;
    bool quit = false;
    QStringList exportKeys;
    int32_t exportAnswer = 2;
};

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The data of the export task: the members of those IDs, packaged for the
// program's own system into the folder.
inline DictionaryPtr ExportTaskData(const QString& folder, const std::vector<Variant>& ids)
{
    const auto data = std::make_shared<Dictionary>();
    data->SetValue(QStringLiteral("ExportFolder"), Variant(FolderItem::FromPath(folder)));
    data->SetValue(QStringLiteral("AssignmentIDs"), VariantArray::Wrap(ids));
    data->SetValue(QStringLiteral("ExportForMac"), Variant(true));
    data->SetValue(QStringLiteral("ExportForWin"), Variant(false));
    return data;
}

// Empty when "unzip -t" finds the archive sound, else what it said.
inline QString UnzipProblem(const QString& archive)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    if (!unzip.waitForFinished(60000)) return QStringLiteral("unzip did not finish");
    const QString output = QString::fromUtf8(unzip.readAll());
    return unzip.exitCode() == 0 && output.contains(QStringLiteral("No errors detected")) ? QString()
                                                                                          : output;
}

// The hidden files and folders in the folder: a save leaves none behind. A
// session's lock on the folder is no leftover.
inline QStringList HiddenEntries(const QString& folder)
{
    QStringList hidden = QDir(folder)
                             .entryList(QDir::Hidden | QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                             .filter(QRegularExpression(QStringLiteral("^\\.")));
    hidden.removeIf([](const QString& name) { return VizuFolderLock::IsLockEntry(name); });
    return hidden;
}

inline QByteArray
DocumentPreferences(const char* documentPreference = "<DocumentPreference PageWidth=\"612\" "
                                                     "PageHeight=\"792\" FacingPages=\"true\"/>")
{
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:Preferences "
               "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"8.0\">\n") +
           documentPreference + "\n<ViewPreference/>\n</idPkg:Preferences>\n";
}

inline const QStringList& StoryIDsOfPackage()
{
    static const QStringList ids{"u1", "u2", "u3", "u4", "um", "up"};
    return ids;
}

// The small package: mimetype first, the design map listing the master
// spread first, document preferences, swatches, styles, spreads, stories.
inline std::vector<qmtest::PackageEntry> PackageEntries()
{
    std::vector<qmtest::PackageEntry> entries{
        {"mimetype", "application/vnd.adobe.indesign-idml-package"},
        {"designmap.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Document "
         "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" Self=\"d\">\n"
         "<idPkg:MasterSpread src=\"MasterSpreads/MasterSpread_ua0.xml\"/>\n"
         "<idPkg:Spread src=\"Spreads/Spread_ub0.xml\"/>\n<idPkg:Spread src=\"Spreads/Spread_uc0.xml\"/>\n"
         "</Document>\n"},
        {"Resources/Preferences.xml", DocumentPreferences()},
        {"Resources/Graphic.xml", ReadFixture(QStringLiteral("Graphic.xml")).toUtf8()},
        {"Resources/Styles.xml", ReadFixture(QStringLiteral("Styles.xml")).toUtf8()},
    };
    const QStringList spreads = FixtureSpreads();
    entries.push_back({"Spreads/Spread_ub0.xml", spreads[0].toUtf8()});
    entries.push_back({"Spreads/Spread_uc0.xml", spreads[1].toUtf8()});
    entries.push_back({"MasterSpreads/MasterSpread_ua0.xml", spreads[2].toUtf8()});
    for (const QString& id : StoryIDsOfPackage())
        entries.push_back({QStringLiteral("Stories/Story_") + id + QStringLiteral(".xml"),
                           TextStory(id, QStringLiteral("Text of ") + id).toUtf8()});
    return entries;
}

// A lone assignment in a folder of its own, in English, with the user
// preferences, the window registry and a dialog script that answers `answer`.
class LoneAssignment : public ::testing::Test
{
public:
    void SetUp() override
    {
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        UseLanguage(false);
        QMStories::SetSortingType(QMStories::LeftTop);
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](const DialogRequest& request) {
            asked.push_back(request);
            return answer;
        });
        VizuModule_WindowManager::Setup();
        QMModule_LoadInfo::Clear();
        folder = qmtest::MakeTempFolder(QStringLiteral("lone"));
        QDir(folder).mkpath(QStringLiteral("Previews"));
        ASSERT_TRUE(qmtest::WritePackage(Path("Original.idml"), PackageEntries()));
    }
    void TearDown() override
    {
        assignment->Destructor();
        QMAssignmentPackage::Testing::SetMaxEntryBytes(0);
        FTSpecialChar::Setup(nullptr);
        VizuModule_WindowManager::Takedown();
        // No main loop runs in a test: the closed windows go now, not in a
        // later test whose nested loops would hold them past its end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // What the test left to be told goes to its own script, not to a later test's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuGUIConstUtil_UI::Takedown();
        VizuLanguages::Clear();
        IDML_NestedObjects::ResetKinds();
        IDML_Global::Takedown();
    }

    QString Path(const QString& name) const { return folder + QLatin1Char('/') + name; }
    bool Open(bool frettlable = true)
    {
        return assignment->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, frettlable);
    }
    // Opened and loaded; the logs of both kept out of the test's own capture.
    void OpenAndLoad()
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(Open());
        ASSERT_TRUE(assignment->Load_Action());
        session->messages.clear();
    }
    std::shared_ptr<QMStories> Stories() const { return assignment->cp_Stories(); }
    QMStoryPtr Story(const QString& id) const { return Stories()->GetStoryByID(Variant(id)); }

    // Types the text at the start of the story's first paragraph, as the
    // Frettling window would, and marks the story dirty.
    void Type(const QString& id, const QString& text)
    {
        Stories()->SelectStoryByID(Variant(id));
        ASSERT_EQ(Stories()->GetCurrentID().ToText(), id);
        editor.Open(Story(id), assignment->cp_CombStyles());
        editor.Type(0, 0, text);
        Stories()->SetCurrentDirty(true);
    }

    QByteArray Bytes(const QString& name) const { return qmtest::ReadBytes(Path(name)); }

    LetterDocument letter;
    StoryPreferences preferences;
    StoryEditor editor;
    std::shared_ptr<AssignmentSession> session = std::make_shared<AssignmentSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
    QString folder;
    DialogAnswer answer{e_DialogResult::OK, false, true};
    std::vector<DialogRequest> asked;
};

// A Frettle Set's Base and one member, each in its folder.
class MemberAssignment : public LoneAssignment
{
public:
    void SetUp() override
    {
        LoneAssignment::SetUp();
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(base.assignment->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, false));
        memberFolder = qmtest::MakeTempFolder(QStringLiteral("member"));
        ASSERT_TRUE(
            assignment->OpenAssignmentFolder(FolderItem::FromPath(memberFolder), base.assignment, true));
        // As the Frettle Set writes every member's preferences.
        ASSERT_TRUE(assignment->SavePrefs());
        packageFolder = qmtest::MakeTempFolder(QStringLiteral("package")) + QStringLiteral("/Package");
    }
    void TearDown() override
    {
        LoneAssignment::TearDown();
        base.assignment->Destructor();
    }
    QString Exported(const QString& name) const
    {
        return packageFolder + QStringLiteral("/Assignment/") + name;
    }

    AssignmentOfSession base;
    QString memberFolder;
    QString packageFolder;
};

} // namespace assignmenttest
