#pragma once

// What the story collection's tests share: the user preferences with the
// defaults the session will declare for the stories, small story and spread
// files, and an assignment of a recording session whose stories load from
// them, in English or German, with the display dialogs answered by a script.

#include "framework/Graphics.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Table.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "ModelTestSupport.h"
#include "SpreadFixtures.h"
#include "StoryPreferences.h"
#include "StoryTestSupport.h"
#include "tests/common/QuietGUISession.h"
#include "tests/common/RecordingScript.h"

#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <QWidget>
#include <vector>

namespace storiestest {

using namespace modeltest;
using VizuConstUtil_Dialog::e_DialogResult;
using VizuGUIConstUtil_UI::DialogAnswer;
using VizuGUIConstUtil_UI::DialogRequest;
using e_Level = VizuModule_Log::e_Level;

// A paragraph range of one character range around the given content lines
// (indented for their depth below the story element).
inline QString Paragraph(const QString& content, const QString& paragraphStyle = "$ID/NormalParagraphStyle",
                         const QString& rangeAttributes = {})
{
    return QStringLiteral(
               "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/%1\">\n"
               "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character "
               "style]\"%2>\n%3\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n")
        .arg(paragraphStyle, rangeAttributes.isEmpty() ? QString() : QLatin1Char(' ') + rangeAttributes,
             content);
}

inline QString Content(const QString& text)
{
    return QStringLiteral("\t\t\t\t<Content>%1</Content>\n").arg(text);
}

// A story file of one paragraph of text.
inline QString TextStory(const QString& self, const QString& text)
{
    return storytest::StoryFile(Paragraph(text.isEmpty() ? QString() : Content(text)), self);
}

// A table of the given number of columns, its cells row by row, a cell per
// content (lines of Content, Footnote ...); an empty one gives an empty cell.
// A cell's ID is the table's, "i", its column and "i", its row.
inline QString TableXml(const QString& self, const QStringList& cells, int columns = -1)
{
    if (columns <= 0) columns = static_cast<int>(cells.size());
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    QString xml = QStringLiteral("\t\t\t\t<Table Self=\"%1\" BodyRowCount=\"%2\" ColumnCount=\"%3\">\n")
                      .arg(self)
                      .arg(rows)
                      .arg(columns);
    for (int r = 0; r < rows; ++r)
        xml += QStringLiteral("\t\t\t\t\t<Row Self=\"%1r%2\" Name=\"%2\" SingleRowHeight=\"12\"/>\n")
                   .arg(self)
                   .arg(r);
    for (int c = 0; c < columns; ++c)
        xml += QStringLiteral("\t\t\t\t\t<Column Self=\"%1c%2\" Name=\"%2\" SingleColumnWidth=\"40\"/>\n")
                   .arg(self)
                   .arg(c);
    for (int i = 0; i < cells.size(); ++i) {
        const int column = i % columns;
        const int row = i / columns;
        const QString cell = QStringLiteral("\t\t\t\t\t<Cell Self=\"%1i%2i%3\" Name=\"%2:%3\" RowSpan=\"1\" "
                                            "ColumnSpan=\"1\"")
                                 .arg(self)
                                 .arg(column)
                                 .arg(row);
        xml += cells[i].isEmpty() ? cell + QStringLiteral("/>\n")
                                  : cell + QStringLiteral(">\n") + Paragraph(cells[i]) +
                                        QStringLiteral("\t\t\t\t\t</Cell>\n");
    }
    return xml + QStringLiteral("\t\t\t\t</Table>\n");
}

// An anchored text frame showing the story.
inline QString AnchoredFrameXml(const QString& self, const QString& shown)
{
    return QStringLiteral("\t\t\t\t") + FrameXml(self, shown, 0, 0, 60, 20);
}

inline QString FootnoteXml(const QString& text)
{
    return QStringLiteral("\t\t\t\t<Footnote>\n") + Paragraph(Content(text)) +
           QStringLiteral("\t\t\t\t</Footnote>\n");
}

// The collection's stories by ID, in its order.
inline QStringList StoryIDs(QMStories& stories)
{
    QStringList ids;
    for (const Variant& key : stories.GetDataKeys())
        ids << key.ToText();
    return ids;
}

// Spreads: 0 master "A" with a frame of story "um"; 1 page "1" with frames
// of "u1" (left top), "u2" (right of it), "u3" (below "u1") and "up" (on the
// pasteboard only); 2 pages "2" and "3" with frames of "u4" and of "u1" again.
inline QStringList FixtureSpreads()
{
    return {
        LetterSpreadXml("ub0", {"1"},
                        FrameXml("f1", "u1", 0, 0, 200, 100, "1 0 0 1 50 -300") +
                            FrameXml("f2", "u2", 0, 0, 200, 100, "1 0 0 1 300 -300") +
                            FrameXml("f3", "u3", 0, 0, 200, 100, "1 0 0 1 50 0") +
                            FrameXml("fp", "up", 0, 0, 100, 100, "1 0 0 1 -400 -300")),
        LetterSpreadXml("uc0", {"2", "3"},
                        FrameXml("f4", "u4", 0, 0, 200, 100, "1 0 0 1 -500 -300") +
                            FrameXml("f5", "u1", 0, 0, 200, 100, "1 0 0 1 100 -300")),
        LetterSpreadXml("ua0", {"A"}, FrameXml("fm", "um", 0, 0, 300, 50, "1 0 0 1 100 200"), true),
    };
}

// A control and the edited document it shows, as the Frettling window holds them.
class StoryEditor
{
public:
    StoryEditor()
        : m_measurer(
              FTUtilities::setMeasurer(std::make_shared<FTFakeTextMeasurer>(FTFakeTextMeasurer::Settings{})))
    {
        control.AllowPictures = true;
        control.setDefaultFontSize(12);
    }
    ~StoryEditor() { FTUtilities::setMeasurer(m_measurer); }
    StoryEditor(const StoryEditor&) = delete;
    StoryEditor& operator=(const StoryEditor&) = delete;

    // A new document filled from the story's edited text and attached to it.
    void Open(const QMStoryPtr& story, const std::shared_ptr<QMCombStyles>& combStyles)
    {
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        story->Populate_FrettledDocument(combStyles, document, true, -1, false);
        story->cp_Document(document);
    }
    void Type(int32_t paragraph, int32_t offset, const QString& text)
    {
        document->setInsertionPoint(paragraph, offset, false);
        document->insertString(text, nullptr);
    }

    std::shared_ptr<const FTTextMeasurer> m_measurer;
    FTHeadlessControl control;
    FTDocumentPtr document;
};

// An assignment of a recording session with the fixture's swatches and
// styles, the spreads given, in English, the Frettling window registered and
// showing, and the display dialogs answered by `answer` (recorded in `asked`).
class StoriesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        UseLanguage(false);
        QMStories::SetSortingType(QMStories::LeftTop);
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            qmtest::RecordingScript(asked, m_askedLock, [this](const DialogRequest&) { return answer; }));
        {
            VizuModule_Log::TestCapture quiet;
            assignment->cp_Colors()->Load(ReadFixture(QStringLiteral("Graphic.xml")));
            assignment->cp_Styles()->Load(ReadFixture(QStringLiteral("Styles.xml")));
        }
        VizuModule_WindowManager::Setup();
        frettling = std::make_unique<QWidget>();
        VizuModule_WindowManager::RegisterWindow(assignment.get(), QMStories::kFrettlingWindowID,
                                                 frettling.get());
        VizuModule_WindowManager::ShowWindow(assignment.get(), QMStories::kFrettlingWindowID, true);
    }
    void TearDown() override
    {
        FTSpecialChar::Setup(nullptr);
        VizuModule_WindowManager::ShowWindow(assignment.get(), QMStories::kFrettlingWindowID, false);
        VizuModule_WindowManager::Takedown();
        frettling.reset();
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuGUIConstUtil_UI::Takedown();
        assignment->Destructor();
        VizuLanguages::Clear();
        IDML_NestedObjects::ResetKinds();
        IDML_Global::Takedown();
    }

public:
    std::shared_ptr<QMStories> Stories() const { return assignment->cp_Stories(); }
    std::shared_ptr<QMSpreads> Spreads() const { return assignment->cp_Spreads(); }
    QMStoryPtr Story(const QString& id) const { return Stories()->GetStoryByID(Variant(id)); }

    // The spreads, then the stories (each file once as original, once as edited copy).
    void Load(const QStringList& stories, const QStringList& spreads = FixtureSpreads())
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(Spreads()->LoadArray(spreads));
        ASSERT_TRUE(Stories()->LoadArray(stories + stories));
        session->messages.clear();
    }

    LetterDocument letter;
    StoryPreferences preferences;
    std::shared_ptr<RecordingSession> session = std::make_shared<RecordingSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
    std::unique_ptr<QWidget> frettling;
    DialogAnswer answer{e_DialogResult::Alternate, false, true};
    std::vector<DialogRequest> asked;

private:
    std::mutex m_askedLock;
};

} // namespace storiestest
