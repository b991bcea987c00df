// Which stories the user reaches, how the current story changes, the spread
// it brings along, the back and forward history, and a click on a footnote
// marker in the editor.
#include "model/StoriesTestSupport.h"

using namespace storiestest;

namespace {

class StoriesSelectionTest : public StoriesFixture
{
protected:
    void SetUp() override
    {
        StoriesFixture::SetUp();
        Load({TextStory("u1", "one"), TextStory("u2", "two"), TextStory("u3", "three"),
              TextStory("u4", "four"), TextStory("um", "master"), TextStory("up", "pasteboard")});
    }
    void Select(const char* id) { Stories()->SelectStoryByID(Variant(QString::fromLatin1(id))); }
    QString Current()
    {
        return Stories()->HasCurrent() ? Stories()->GetCurrentID().ToText() : QStringLiteral("-");
    }
    static QStringList Texts(const std::vector<Variant>& ids)
    {
        QStringList texts;
        for (const Variant& id : ids)
            texts << id.ToText();
        return texts;
    }
    QStringList Previous() const { return Texts(Stories()->GetPreviousIDs()); }
    QStringList Next() const { return Texts(Stories()->GetNextIDs()); }
};

} // namespace

TEST_F(StoriesSelectionTest, TheHistoryWalksBackAndForward)
{
    Select("u1");
    Select("u2");
    Select("u3");
    EXPECT_EQ(Previous(), QStringList({"u1", "u2"}));
    Stories()->GoBack();
    EXPECT_EQ(Current(), QStringLiteral("u2"));
    EXPECT_EQ(Next(), QStringList({"u3"}));
    Stories()->GoBack();
    EXPECT_EQ(Current(), QStringLiteral("u1"));
    EXPECT_EQ(Next(), QStringList({"u3", "u2"}));
    EXPECT_FALSE(Stories()->CanGoBack());
    Stories()->GoForward();
    EXPECT_EQ(Current(), QStringLiteral("u2"));
    EXPECT_EQ(Previous(), QStringList({"u1"}));
    Select("u4");
    EXPECT_EQ(Previous(), QStringList({"u1", "u2"}));
    EXPECT_FALSE(Stories()->CanGoFoward());

    // Selecting the current story again leaves everything as it was.
    session->messages.clear();
    Select("u4");
    EXPECT_EQ(Previous(), QStringList({"u1", "u2"}));
    EXPECT_TRUE(session->messages.isEmpty());

    VizuModule_Log::TestCapture log;
    Stories()->ClearSelectionHistory();
    Stories()->GoBack();
    Stories()->GoForward();
    EXPECT_EQ(log.Messages(e_Level::Warning),
              QStringList({"QMStories.GoBack : There are no more previous IDs.",
                           "QMStories.GoForward : There are no more next IDs."}));
}

TEST_F(StoriesSelectionTest, NothingSelectedIsPartOfTheHistory)
{
    Select("u1");
    Stories()->SelectNothing();
    EXPECT_EQ(Current(), QStringLiteral("-"));
    EXPECT_EQ(session->messages.last(), QStringLiteral("Selected Invalid Story"));
    Stories()->GoBack();
    EXPECT_EQ(Current(), QStringLiteral("u1"));
    EXPECT_EQ(Next(), QStringList({"-1"}));
    session->messages.clear();
    Stories()->GoForward();
    EXPECT_EQ(Current(), QStringLiteral("-"));
    EXPECT_EQ(session->messages, QStringList({"Selected Invalid Story"}));
    EXPECT_EQ(Previous(), QStringList({"u1"}));
    // With nothing current, selecting nothing changes no history.
    Stories()->SelectNothing();
    EXPECT_EQ(Previous(), QStringList({"u1"}));
}

TEST_F(StoriesSelectionTest, FiltersDecideWhatTheUserReaches)
{
    // By default a locked and an empty story are reached, a master-spread and a pasteboard story not.
    Story("u2")->SetLocked(true);
    VizuModule_Log::TestCapture log;
    Select("u2");
    EXPECT_EQ(Current(), QStringLiteral("u2"));
    Select("um");
    Select("up");
    EXPECT_EQ(Current(), QStringLiteral("u2"));
    EXPECT_EQ(Previous(), QStringList());
    EXPECT_TRUE(log.Messages().filter("QMStories").isEmpty());
    StoryPreferences::Set("QM1.2.2_IncludePasteBoardStories", true);
    Select("up");
    EXPECT_EQ(Current(), QStringLiteral("up"));

    // Hidden locked stories are still selected by ID, but stepping leaves them out.
    StoryPreferences::Set("QM1.9.0_ShowLockedStories", false);
    Stories()->CalculateIndexes();
    Select("u2");
    EXPECT_EQ(Current(), QStringLiteral("u2"));
    EXPECT_FALSE(Stories()->CanSelectNextStory());
    EXPECT_FALSE(Stories()->CanSelectPreviousStory());

    // An ID not held leaves no story current.
    Select("u99");
    EXPECT_EQ(Current(), QStringLiteral("-"));
    EXPECT_FALSE(Stories()->IsCurrentStoryACell());
    EXPECT_FALSE(Stories()->IsCurrentStoryAFootnote());
    EXPECT_FALSE(Stories()->GetCurrentStory());
}

TEST_F(StoriesSelectionTest, ASelectionBringsASpreadOfTheStoryAlong)
{
    Spreads()->SelectCurrentByIdx(1);
    session->messages.clear();
    // "u4" lies on spread 2 only.
    Select("u4");
    EXPECT_EQ(Spreads()->GetCurrentIdx(), 2);
    EXPECT_EQ(session->messages, QStringList({"Set Spread uc0"}));
    for (const int code : {0, 1, 2, 3})
        EXPECT_TRUE(assignment->HasChangedFor(code)) << code;
    // "u1" lies on spreads 1 and 2: the current one stays.
    session->messages.clear();
    Select("u1");
    EXPECT_EQ(Spreads()->GetCurrentIdx(), 2);
    // The third story in the left-top order.
    EXPECT_EQ(session->messages, QStringList({"Set Story #3"}));
}

TEST_F(StoriesSelectionTest, AClickOnAFootnoteMarkerMakesItsStoryCurrent)
{
    const QString noted = storytest::StoryFile(Paragraph(Content("See") + FootnoteXml("the note")), "u7");
    Load({noted});
    const QMStoryPtr story = Story("u7");
    ASSERT_TRUE(story);
    StoryEditor editor;
    editor.Open(story, assignment->cp_CombStyles());
    ASSERT_EQ(story->GetSpecialChars().size(), 1U);
    const std::shared_ptr<FTSpecialChar> marker = story->GetSpecialChars().front();
    ASSERT_EQ(marker->GetType(), QMTypes::e_SpecialCharType::FOOTNOTE);
    FTSpecialChar::Setup(Stories());
    Stories()->SelectStoryByID(Variant(QStringLiteral("u7")));
    marker->callMouseDown(2, 2);
    EXPECT_EQ(Current(), QStringLiteral("u7_0"));
    EXPECT_TRUE(Stories()->IsCurrentStoryAFootnote());
    EXPECT_EQ(Previous(), QStringList({"u7"}));
}
