// Every sample package as a lone assignment: its Base files written by the
// program's create script in the running layout host, loaded, checked, saved
// unchanged and after one typed character, and the saved package opened
// again in the host by the program's load script, the edit there.
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Table.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentPackage.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/base/QMSessionObj.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "model/StoryPreferences.h"
#include "model/styles/QMColors.h"
#include "scripting/ExportRunSupport.h"
#include "tests/common/QuietGUISession.h"
#include "tests/common/TestPaths.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTFakeTextMeasurer.h"

#include <QDir>
#include <QFileInfo>
#include <set>

namespace {

// A session that keeps listener messages in the order they arrive and passes them on to nobody, so
// an assignment can be given a session without a program around it.
class HostSession : public QMSessionObj
{
public:
    void NotifyAllListeners(const QString& message) override { messages << message; }
    QStringList messages;
};

struct Entry
{
    QString name;
    QByteArray bytes;
};

std::vector<Entry> Entries(const QString& package)
{
    // The order of the package is kept, because ChangedEntries compares entries by position.
    std::vector<Entry> entries;
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(package))
        entries.push_back({entry.name, entry.bytes});
    return entries;
}

QStringList ChangedEntries(const QString& before, const QString& after)
{
    // Entries are compared by position, so a renamed, altered or moved entry counts as changed.
    // With A, B, C before and A, C after, C stands where B was and is listed, and the lengths
    // differ, so "(entry count)" follows. An entry lost from the end shows by the count alone.
    const std::vector<Entry> a = Entries(before);
    const std::vector<Entry> b = Entries(after);
    QStringList changed;
    for (size_t i = 0; i < b.size(); ++i)
        if (i >= a.size() || a[i].name != b[i].name || a[i].bytes != b[i].bytes) changed << b[i].name;
    if (a.size() != b.size()) changed << QStringLiteral("(entry count)");
    return changed;
}

// The story's edited text in an editor document, as the Frettling window holds it.
class Editor
{
public:
    // Installing the fake measurer hands back the one in use until then, which the destructor puts
    // back. Text measurement is shared by the process, so an editor that kept its fake would
    // change the layout of whatever runs after it.
    Editor()
        : m_measurer(
              FTUtilities::setMeasurer(std::make_shared<FTFakeTextMeasurer>(FTFakeTextMeasurer::Settings{})))
    {
        control.setDefaultFontSize(12);
    }
    ~Editor() { FTUtilities::setMeasurer(m_measurer); }
    // A copy would put the old measurer back a second time, while the first editor may still need
    // the fake.
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    void Open(const QMStoryPtr& story, const std::shared_ptr<QMCombStyles>& combStyles)
    {
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        // The story fills the document first and is handed it afterwards; from then on the story
        // and the control share one document, and text typed into it is the story's text.
        story->Populate_FrettledDocument(combStyles, document, true, -1, false);
        story->cp_Document(document);
    }
    void Type(const QString& text)
    {
        // Paragraph 0, offset 0: the text lands in front of the story's first character.
        document->setInsertionPoint(0, 0, false);
        document->insertString(text, nullptr);
    }

    // Declared first, so it is initialised first: the fake measurer is in place before the control
    // and the document come into being.
    std::shared_ptr<const FTTextMeasurer> m_measurer;
    FTHeadlessControl control;
    FTDocumentPtr document;
};

class AssignmentHostTest : public qmtest::ExportRunTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first here and last in TearDown; the registrations between them
        // are static state, which would otherwise reach the next test of the process.
        ExportRunTest::SetUp();
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        QMStories::SetSortingType(QMStories::LeftTop);
        VizuModule_WindowManager::Setup();
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());
    }
    void TearDown() override
    {
        FTSpecialChar::Setup(nullptr);
        VizuModule_WindowManager::Takedown();
        VizuGUIConstUtil_UI::Takedown();
        IDML_NestedObjects::ResetKinds();
        IDML_Global::Takedown();
        ExportRunTest::TearDown();
    }

    // The Base folder the create script wrote for the sample.
    QString CreateBase(const QString& sample, const QString& title)
    {
        // The sample keeps its bytes and gets an .indd name, the name the create script is then
        // told to open.
        EXPECT_TRUE(QFile::copy(sample, Path(title + QStringLiteral(".indd"))));
        const QString set = title + QStringLiteral(".qmts");
        TakeReports();
        RunScript(CreateScript(title + QStringLiteral(".indd"), set, Prefs(title)));
        // The path is put together, not looked up. Whether the script did its work shows when the
        // caller asks for Original.idml in it.
        return Path(set + QStringLiteral("/Base"));
    }

    // The texts of every story of the documents open in the host.
    QString HostStoryTexts()
    {
        // The value of the script's last expression is its result: the texts of the stories joined
        // by line breaks, across all open documents. A document left open by an earlier sample
        // would mix in here.
        return Value(QStringLiteral("var t = [];\n"
                                    "for (var d = 0; d < app.documents.length; d++)\n"
                                    "  for (var s = 0; s < app.documents[d].stories.length; s++)\n"
                                    "    t.push(app.documents[d].stories[s].contents);\n"
                                    "t.join(\"\\n\");"));
    }

    storiestest::StoryPreferences preferences;
};

} // namespace

TEST_F(AssignmentHostTest, EverySampleLoadsSavesAndOpensAgainInTheHostWithItsEdit)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    // Sorted by name, so that the samples run in the same order each time.
    const QStringList packages = samples.entryList({QStringLiteral("*.idml")}, QDir::Files, QDir::Name);
    if (packages.isEmpty()) GTEST_SKIP() << "no samples here";
    for (const QString& package : packages) {
        SCOPED_TRACE(package.toStdString());
        const QString title = QFileInfo(package).completeBaseName();
        const QString base = CreateBase(samples.filePath(package), title);
        // Original.idml stays as the reference; the saves go to Frettled.idml, and the two are
        // compared after each save.
        const QString original = base + QStringLiteral("/Original.idml");
        const QString edited = base + QStringLiteral("/Frettled.idml");
        ASSERT_TRUE(QFileInfo::exists(original));

        auto session = std::make_shared<HostSession>();
        const auto assignment = QMAssignment::New(session);
        assignment->SetID(5);
        // The load information is static, so it is emptied before each sample lest the last one's
        // entries be taken for this one's.
        QMModule_LoadInfo::Clear();
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(assignment->OpenAssignmentFolder(FolderItem::FromPath(base), nullptr, true));
            ASSERT_TRUE(assignment->Load_Action()) << quiet.Messages().join("\n").toStdString();
        }

        // Counts against the package itself.
        std::set<QString> storyIDs;
        int spreadFiles = 0;
        int colours = 0;
        for (const Entry& entry : Entries(original)) {
            // The ID is read from the entry's XML, independently of the loaded model, so the two
            // can be checked against each other.
            if (entry.name.startsWith(QLatin1String("Stories/")))
                storyIDs.insert(QMAssignmentPackage::StoryID(entry.bytes));
            if (entry.name.startsWith(QLatin1String("Spreads/")) ||
                entry.name.startsWith(QLatin1String("MasterSpreads/")))
                ++spreadFiles;
            // The blank after the name keeps longer element names that begin the same way out of
            // the count.
            if (entry.name == QLatin1String("Resources/Graphic.xml")) colours = entry.bytes.count("<Color ");
        }
        // GetDataBound is the last index, so one more is the count, and -1 stands for none. Master
        // spreads count along with the ordinary ones.
        EXPECT_EQ(assignment->cp_Spreads()->GetDataBound() + 1, spreadFiles);
        // Colours are checked for presence, not number: with 12 in the package at least one must
        // load, with none nothing is asked.
        EXPECT_GE(assignment->cp_Colors()->GetDataBound() + 1, colours > 0 ? 1 : 0);
        int ordinary = 0;
        QMStoryPtr first;
        for (const VizuDataObjPtr& data : assignment->cp_Stories()->GetDataValues()) {
            const auto story = std::dynamic_pointer_cast<QMStory>(data);
            // Footnotes and table cells are stories of the model too, but have no entry under
            // Stories/ to compare with.
            if (story->cp_Type() != IDML_Global::e_IDML_StoryType::Story) continue;
            ++ordinary;
            EXPECT_TRUE(storyIDs.contains(story->GetID().ToText())) << story->GetID().ToText().toStdString();
            // The first story with text becomes the one edited further down.
            if (!first && !story->GetContents(false).isEmpty()) first = story;
        }
        EXPECT_GT(ordinary, 0);
        // An upper bound and not an equality: the package may hold stories that the assignment
        // does not list.
        EXPECT_LE(ordinary, static_cast<int>(storyIDs.size()));
        bool pictures = false;
        // One spread with a picture is enough; once it is found the others are not asked.
        for (int32_t i = 0; i <= assignment->cp_Spreads()->GetDataBound(); ++i)
            pictures = pictures || !assignment->cp_Spreads()->GetSpreadByIdx(i)->GetSpreadPicture().isNull();
        EXPECT_TRUE(pictures);

        // Windows in their order, and the codes the preview's showing set.
        QStringList names;
        for (const int id : {101, 102, 106, 103, 104, 105})
            if (VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), id))
                names << VizuModule_WindowManager::GetWindowName(id, assignment.get());
        // The leading 5 is the ID given to the assignment above. The order checked is that of the
        // IDs in the loop, where 106 comes third.
        EXPECT_EQ(names, QStringList({"5_Preview", "5_Properties", "5_Frettling", "5_StoryList",
                                      "5_StyleList", "5_SpreadList"}));
        for (const int code : {3, 4, 5, 6, 7, 8, 9, 1000})
            EXPECT_TRUE(assignment->HasChangedFor(code)) << code;
        // No asterisk in front: nothing is unsaved yet. After the typed character the same title
        // must begin with one.
        EXPECT_EQ(assignment->GetTitle(), QStringLiteral("Assignment")) << "the default preferences";

        // Saved unchanged: every entry as it was.
        {
            VizuModule_Log::TestCapture log;
            ASSERT_TRUE(assignment->Save_Action()) << log.Messages().join("\n").toStdString();
        }
        // An empty list means the same entries in the same order with the same bytes, since a move
        // or a differing count would be listed too.
        EXPECT_TRUE(ChangedEntries(original, edited).isEmpty());
        EXPECT_TRUE(qmtest::UnzipTestProblem(edited).isEmpty());
        EXPECT_TRUE(qmtest::MimetypeHeaderProblem(edited).isEmpty());

        // One typed character: only that story's entry differs.
        ASSERT_TRUE(first);
        const QString id = first->GetID().ToText();
        Editor editor;
        // The story has to be the current one before it is edited, because SetCurrentDirty below
        // marks whichever story is current.
        assignment->cp_Stories()->SelectStoryByID(Variant(id));
        editor.Open(first, assignment->cp_CombStyles());
        editor.Type(QStringLiteral("Q"));
        // The text went straight into the document, so the stories are told of the edit by hand;
        // the title and the save depend on it.
        assignment->cp_Stories()->SetCurrentDirty(true);
        // Taken after the typing, so it begins with the Q that the host must show.
        const QString expected = first->GetContents(false);
        EXPECT_EQ(assignment->GetTitle(), QStringLiteral("*Assignment"));
        {
            VizuModule_Log::TestCapture log;
            ASSERT_TRUE(assignment->Save_Action()) << log.Messages().join("\n").toStdString();
        }
        const QStringList changed = ChangedEntries(original, edited);
        // Exactly one also rules out an added or lost entry, which would put "(entry count)" in
        // the list.
        ASSERT_EQ(changed.size(), 1) << changed.join(", ").toStdString();
        EXPECT_EQ(QMAssignmentPackage::StoryID(qmtest::PackageEntryBytes(edited, changed.first())), id);
        EXPECT_TRUE(qmtest::UnzipTestProblem(edited).isEmpty());
        EXPECT_TRUE(qmtest::MimetypeHeaderProblem(edited).isEmpty());

        // Kept for a look by hand.
        QDir().mkpath(qmtest::paths::Screenshots(u"/../assignments"));
        // QFile::copy does not overwrite, so the package kept by an earlier run has to go first.
        QFile::remove(qmtest::paths::Screenshots(u"/../assignments/") + title +
                      QStringLiteral("-Frettled.idml"));
        QFile::copy(edited, qmtest::paths::Screenshots(u"/../assignments/") + title +
                                QStringLiteral("-Frettled.idml"));

        // The saved package in the host: the story holds the edit.
        const QString copy = title + QStringLiteral("-saved.idml");
        ASSERT_TRUE(QFile::copy(edited, Path(copy)));
        TakeReports();
        RunScript(QMModule_Extendscript::GetExtendscript_LoadAssignment(
            title, Item(copy), Item(QStringLiteral("Notes.xml")), FolderItem::FromPath(m_reportPath), false,
            100));
        const QString texts = HostStoryTexts();
        // The first twelve characters reach past the typed one: "Lorem ipsum dolor" is looked for
        // as "QLorem ipsum". A shorter story is looked for whole.
        EXPECT_TRUE(texts.contains(expected.left(12))) << expected.left(12).toStdString();
        // The list shrinks with each close, so the loop takes the first document until none is
        // left. The next sample then finds a host without documents.
        Value(QStringLiteral("while (app.documents.length) app.documents[0].close(SaveOptions.NO);"));

        assignment->Close(true);
        assignment->Destructor();
    }
}
