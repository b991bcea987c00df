// The edit cycle of the current story: dirty, stored, reverted, a store that
// fails and the change of story it refuses, locking, and the display
// dialogs a story with light or small fonts brings up.
#include "model/assignment/QMAssignment.h"
#include "model/StoriesTestSupport.h"

using namespace storiestest;

namespace {

// A story in a pale colour and a style without a size, which counts as small.
QString PaleSmallStory(const QString& id)
{
    // The fill colour supplies the light font and the style without a size the small one; the
    // dialog test asserts both before it relies on them.
    return storytest::StoryFile(Paragraph(Content("pale and small"), "Heading", "FillColor=\"Color/Paper\""),
                                id);
}

// Loads three short stories for each test and pairs them with a text editor. Typing in the editor
// and marking the story dirty are separate steps, so a test can also type without reporting it.
class StoriesEditTest : public StoriesFixture
{
protected:
    void SetUp() override
    {
        StoriesFixture::SetUp();
        Load({TextStory("u1", "one"), TextStory("u2", "two"), TextStory("u3", "three")});
    }
    // Goes through the collection's normal selection, which refuses to move while the current
    // story cannot be stored. Tests that expect a refusal therefore check the current ID
    // afterwards.
    void Select(const char* id) { Stories()->SelectStoryByID(Variant(QString::fromLatin1(id))); }
    // The story current and open in the editor, with a word typed and reported.
    void Edit(const char* id, const QString& typed = QStringLiteral("new "))
    {
        // Selection comes first because the editor opens whatever story is current; opened
        // earlier, it would take the text of the previous one.
        Select(id);
        editor.Open(Stories()->GetCurrentStory(), assignment->cp_CombStyles());
        editor.Type(0, 0, typed);
        // The typed text alone does not make the story dirty. Without this mark SaveChanges would
        // pass over the edit.
        Stories()->SetCurrentDirty(true);
    }

    StoryEditor editor;
};

} // namespace

TEST_F(StoriesEditTest, AnEditMarkedDirtyAndStoredChangesTheEditedStory)
{
    Edit("u1");
    // The dirty mark shows in three places at once: the assignment, the story and the collection.
    // The contents stay "one" and HaveBeenEdited stays false until a store succeeds.
    EXPECT_TRUE(assignment->IsDirty());
    EXPECT_TRUE(Story("u1")->IsFrettled());
    EXPECT_TRUE(Stories()->IsCurrentStoryDirty());
    EXPECT_FALSE(Stories()->HaveBeenEdited());
    EXPECT_EQ(Story("u1")->GetContents(false), QStringLiteral("one"));

    // Reset just before the store, so that the change asked for afterwards is not one left over
    // from the load.
    assignment->SetChanged(QMAssignment::kChangedStoryList, false);
    EXPECT_TRUE(Stories()->StoreCurrent());
    EXPECT_EQ(Story("u1")->GetContents(false), QStringLiteral("new one"));
    // The original length still counts "one", 3 characters, although the stored contents "new one"
    // now have 7.
    EXPECT_EQ(Story("u1")->GetOriginalLength(), 3);
    EXPECT_FALSE(Stories()->IsCurrentStoryDirty());
    EXPECT_TRUE(Stories()->HaveBeenEdited());
    EXPECT_TRUE(assignment->HasChangedFor(6));

    // A clean story stores nothing through SaveChanges, but StoreCurrent still stores it.
    editor.Type(0, 0, QStringLiteral("unreported "));
    Stories()->SaveChanges();
    EXPECT_EQ(Story("u1")->GetContents(false), QStringLiteral("new one"));
    EXPECT_TRUE(Stories()->StoreCurrent());
    EXPECT_EQ(Story("u1")->GetContents(false), QStringLiteral("unreported new one"));

    // The edited mark outlives a Clear.
    Stories()->Clear();
    EXPECT_TRUE(Stories()->HaveBeenEdited());
}

// Every way of leaving the story has to store it first. With the document gone that store fails,
// so the test tries each way in turn and checks that selection, history, dirty mark and lock stay
// untouched, then makes the story storable again.
TEST_F(StoriesEditTest, AStoreThatFailsKeepsTheStoryDirtyAndCurrent)
{
    // Selecting u1, then u2, then u1 again through Edit leaves u1 and u2 behind in the history, in
    // that order, which gives GoBack somewhere to go.
    Select("u1");
    Select("u2");
    Edit("u1");
    // The document goes, as when its fill failed: nothing can be stored.
    Story("u1")->cp_Document(nullptr);
    const QStringList previous{"u1", "u2"};
    // Emptied here so that the check after the lock attempt covers everything in between: neither
    // the refused selections nor the refused lock may notify.
    session->messages.clear();
    VizuModule_Log::TestCapture log;

    // StoreCurrent reports the failure through its result; ApplyCurrent and SaveChanges are
    // checked through the errors they log.
    EXPECT_FALSE(Stories()->StoreCurrent());
    EXPECT_TRUE(Stories()->IsCurrentStoryDirty());
    EXPECT_FALSE(Stories()->HaveBeenEdited());
    Stories()->ApplyCurrent();
    Stories()->SaveChanges();
    EXPECT_TRUE(
        log.Messages(e_Level::Error).contains("QMStories.ApplyCurrent : Current story didn't store."));
    EXPECT_TRUE(log.Messages(e_Level::Error).contains("QMStories.SaveChanges : Story didn't save."));

    // Another story does not become current, and the history stays as it was.
    log.Clear();
    // Four ways out of the story: by ID, by step, through the history and to no story at all. Each
    // is refused and logs one error, hence the count of 4 below. The log is cleared first so that
    // earlier errors do not add to it.
    Select("u3");
    Stories()->SelectNextStory();
    Stories()->GoBack();
    Stories()->SelectNothing();
    EXPECT_EQ(Stories()->GetCurrentID().ToText(), QStringLiteral("u1"));
    EXPECT_TRUE(Stories()->IsCurrentStoryDirty());
    EXPECT_TRUE(assignment->IsDirty());
    // An assertion rather than an expectation, because the next lines index the first two entries.
    ASSERT_EQ(Stories()->GetPreviousIDs().size(), 2U);
    EXPECT_EQ(Stories()->GetPreviousIDs()[0].ToText(), previous[0]);
    EXPECT_EQ(Stories()->GetPreviousIDs()[1].ToText(), previous[1]);
    // A refused GoBack must not leave u1 behind as a story to go forward to.
    EXPECT_TRUE(Stories()->GetNextIDs().empty());
    EXPECT_EQ(log.Messages(e_Level::Error)
                  .filter("QMStories.CancelSelectData : The edits of story #u1 could not be stored")
                  .size(),
              4);

    // Nor is it locked.
    Stories()->Notify_SetCurrentLocked(true);
    EXPECT_FALSE(Story("u1")->IsLocked());
    EXPECT_TRUE(session->messages.isEmpty());

    // Once it stores, the change of story goes through.
    editor.Open(Story("u1"), assignment->cp_CombStyles());
    editor.Type(0, 0, QStringLiteral("new "));
    Select("u3");
    EXPECT_EQ(Stories()->GetCurrentID().ToText(), QStringLiteral("u3"));
    EXPECT_EQ(Story("u1")->GetContents(false), QStringLiteral("new one"));
    EXPECT_TRUE(Stories()->HaveBeenEdited());
}

// A revert notifies only when there was something to revert: the second call leaves the message
// count at 1. Applying notifies even on a clean story, but the word typed before the revert must
// not reach the contents, which stay "two".
TEST_F(StoriesEditTest, RevertingForgetsTheDirtyMarkAndNotifies)
{
    Edit("u2");
    session->messages.clear();
    Stories()->Notify_RevertCurrentChanges();
    EXPECT_FALSE(Stories()->IsCurrentStoryDirty());
    EXPECT_EQ(session->messages, QStringList({"Reverted current story"}));
    Stories()->Notify_RevertCurrentChanges();
    EXPECT_EQ(session->messages.size(), 1);
    Stories()->Notify_ApplyCurrentChanges();
    EXPECT_EQ(session->messages.last(), QStringLiteral("Applied current story"));
    EXPECT_EQ(Story("u2")->GetContents(false), QStringLiteral("two"));
    // With no story current there is nothing to revert, and RevertCurrent answers false.
    Stories()->SelectNothing();
    EXPECT_FALSE(Stories()->RevertCurrent());
}

TEST_F(StoriesEditTest, AStoreMovesAStoryWhoseTextNowSortsElsewhere)
{
    // The sorting type is static and outlives this test's collection, so it is put back to LeftTop
    // at the end. Setting it is followed by an explicit Sort.
    QMStories::SetSortingType(QMStories::Alphabetical);
    ASSERT_TRUE(Stories()->Sort());
    // Alphabetical by text, not by ID: "one", "three", "two".
    ASSERT_EQ(StoryIDs(*Stories()), QStringList({"u1", "u3", "u2"}));
    Edit("u1", QStringLiteral("zz "));
    ASSERT_TRUE(Stories()->StoreCurrent());
    // With "zz " in front, u1 reads "zz one" and sorts after "two", so it moves from index 0 to 2.
    // The current index has to follow the story; kept at 0, it would point to u3.
    EXPECT_EQ(StoryIDs(*Stories()), QStringList({"u3", "u2", "u1"}));
    EXPECT_EQ(Stories()->GetCurrentIdx(), 2);
    EXPECT_TRUE(Stories()->CanSelectPreviousStory());
    EXPECT_FALSE(Stories()->CanSelectNextStory());
    QMStories::SetSortingType(QMStories::LeftTop);
}

TEST_F(StoriesEditTest, LockingWhileLockedStoriesAreHiddenTakesTheStoryOutOfTheSteps)
{
    StoryPreferences::Set("QM1.9.0_ShowLockedStories", false);
    // This story has a next one to step to, so the loss of that step after locking is visible.
    Select("u3");
    editor.Open(Story("u3"), assignment->cp_CombStyles());
    ASSERT_TRUE(Stories()->CanSelectNextStory());
    session->messages.clear();
    Stories()->Notify_SetCurrentLocked(true);
    EXPECT_TRUE(Stories()->IsCurrentStoryLocked());
    // Hidden from the steps, the locked story still stays current; it only loses its neighbours.
    EXPECT_EQ(Stories()->GetCurrentID().ToText(), QStringLiteral("u3"));
    EXPECT_FALSE(Stories()->CanSelectNextStory());
    EXPECT_FALSE(Stories()->CanSelectPreviousStory());
    // The two unlocked stories, u1 and u2, remain linked to each other, which makes one forward
    // step.
    EXPECT_EQ(Stories()->GetNextIndexMap().size(), 1U);
    EXPECT_TRUE(assignment->IsDirty());
    EXPECT_EQ(session->messages, QStringList({"Set current story locked status to: True"}));
    for (const int code : {2, 3, 6, 7})
        EXPECT_TRUE(assignment->HasChangedFor(code)) << code;

    // Locked again: the lock changes nothing, the entry still stores and notifies.
    EXPECT_TRUE(Stories()->HaveBeenEdited());
    Stories()->Notify_SetCurrentLocked(true);
    EXPECT_EQ(session->messages.size(), 2);
    Stories()->Notify_SetCurrentLocked(false);
    EXPECT_FALSE(Stories()->IsCurrentStoryLocked());
    EXPECT_TRUE(Stories()->CanSelectNextStory());
    EXPECT_EQ(session->messages.last(), QStringLiteral("Set current story locked status to: False"));
}

// ---- Display dialogs ------------------------------------------------------------------------

namespace {

// One combination of language, button and "never show again" tick. The description also becomes
// the test's name, so it must be unique and hold only letters, digits and spaces.
struct DialogCase
{
    const char* what;
    bool german;
    e_DialogResult result;
    bool neverShow;
};

class StoriesDisplayDialogs : public StoriesFixture, public ::testing::WithParamInterface<DialogCase>
{
};

// Two languages, two buttons and two states of the check box give 2 x 2 x 2 = 8 cases.
const DialogCase kDialogCases[] = {
    {"Yes in English", false, e_DialogResult::OK, false},
    {"No in English", false, e_DialogResult::Alternate, false},
    {"Yes never shown again in English", false, e_DialogResult::OK, true},
    {"No never shown again in English", false, e_DialogResult::Alternate, true},
    {"Yes in German", true, e_DialogResult::OK, false},
    {"No in German", true, e_DialogResult::Alternate, false},
    {"Yes never shown again in German", true, e_DialogResult::OK, true},
    {"No never shown again in German", true, e_DialogResult::Alternate, true},
};

} // namespace

TEST_P(StoriesDisplayDialogs, LightAndSmallFontsAreOfferedALargerDarkerDisplay)
{
    const DialogCase& c = GetParam();
    UseLanguage(c.german);
    Load({PaleSmallStory("u5"), TextStory("u1", "plain")});
    ASSERT_TRUE(Story("u5")->HasLightColoredFonts(assignment->cp_CombStyles()));
    ASSERT_TRUE(Story("u5")->HasSmallFontSize(assignment->cp_CombStyles()));
    // The same prepared answer serves both dialogs, the one for the light colour and the one for
    // the small size.
    answer = DialogAnswer{c.result, c.neverShow, true};
    const bool yes = c.result == e_DialogResult::OK;

    // A plain story asks nothing; the pale one asks twice, without notice.
    Stories()->SelectStoryByID(Variant(QStringLiteral("u1")));
    EXPECT_TRUE(asked.empty());
    Stories()->SelectStoryByID(Variant(QStringLiteral("u5")));
    ASSERT_EQ(asked.size(), 2U);
    const QString story = c.german ? QStringLiteral("Artikel") : QStringLiteral("Story");
    EXPECT_EQ(asked[0].title,
              c.german ? QStringLiteral("Dieser %1 enthält eine Schrift mit heller Farbe.").arg(story)
                       : QStringLiteral("This %1 contains a font with a light color.").arg(story));
    EXPECT_EQ(asked[1].title, c.german ? QStringLiteral("Dieser %1 enthält eine kleine Schrift.").arg(story)
                                       : QStringLiteral("This %1 contains a small font.").arg(story));
    EXPECT_EQ(asked[0].okCaption, c.german ? QStringLiteral("Ja") : QStringLiteral("Yes"));
    EXPECT_EQ(asked[0].alternateCaption, c.german ? QStringLiteral("Nein") : QStringLiteral("No"));
    EXPECT_EQ(asked[0].width, 550);
    EXPECT_TRUE(asked[0].showCheckBox);
    EXPECT_FALSE(asked[0].explanation.isEmpty());
    // The answer decides both preferences: yes switches them on and gives a minimum size of 12, no
    // leaves them off with a size of 10.
    EXPECT_EQ(StoryPreferences::Get("QM1.9.0_DisplayLightColoredFontsDarker").ToBool(), yes);
    EXPECT_EQ(StoryPreferences::Get("QM1.2.2_UseMinFontSize").ToBool(), yes);
    EXPECT_EQ(StoryPreferences::Get("QM1.2.2_MinFontSize").ToInt32(), yes ? 12 : 10);
    EXPECT_FALSE(session->messages.contains(QStringLiteral("Updated Display Preferences")));

    // Switched off again and shown from the preview: a remembered answer comes back without a dialog.
    StoryPreferences::Set("QM1.9.0_DisplayLightColoredFontsDarker", false);
    // Both preferences are off again, so whatever is on afterwards was set by the following call.
    StoryPreferences::Set("QM1.2.2_UseMinFontSize", false);
    asked.clear();
    session->messages.clear();
    Stories()->UpdateDisplayPreferences(true);
    // The tick decides whether the dialogs return, 0 or 2 of them; the button decides the outcome
    // either way. After a no, the preferences stay as they are and no update is announced.
    EXPECT_EQ(asked.size(), c.neverShow ? 0U : 2U);
    EXPECT_EQ(StoryPreferences::Get("QM1.9.0_DisplayLightColoredFontsDarker").ToBool(), yes);
    EXPECT_EQ(session->messages.contains(QStringLiteral("Updated Display Preferences")), yes);

    // Without style details, or with the Frettling window hidden, nothing is asked.
    StoryPreferences::Set("QM1.9.0_DisplayLightColoredFontsDarker", false);
    // Switched off once more so that the pale story would bring up its dialogs again if nothing
    // held them back.
    StoryPreferences::Set("QM1.2.2_UseMinFontSize", false);
    asked.clear();
    StoryPreferences::Set("QM1.2.2_ShowStyleDetails", false);
    Stories()->UpdateDisplayPreferences(true);
    // Style details are turned back on before the window is hidden, so the second call is held
    // back by the window alone. The list of dialogs is not cleared in between, and the check at
    // the end covers both calls.
    StoryPreferences::Set("QM1.2.2_ShowStyleDetails", true);
    VizuModule_WindowManager::ShowWindow(assignment.get(), QMStories::kFrettlingWindowID, false);
    Stories()->UpdateDisplayPreferences(true);
    EXPECT_TRUE(asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Stories, StoriesDisplayDialogs, ::testing::ValuesIn(kDialogCases),
                         [](const ::testing::TestParamInfo<DialogCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Yes in English" becomes "Yes_in_English".
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });
