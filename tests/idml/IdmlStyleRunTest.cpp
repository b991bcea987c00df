/*
 * Checks how style runs form a tree: links between parents and children, tear-down, the attribute
 * store, gathering of text and nested objects, release of memory, and the preparation of an editor
 * paragraph. Small trees are built by hand from a subclass that opens the protected operations,
 * and two cases read a fixture story instead. Logged messages count as results: a capture is
 * started right before the calls under test, and its texts are then compared whole, so an extra
 * message fails a case just as a missing one does.
 */
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_HyperlinkStyleRun.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "IdmlTestSupport.h"
#include "library/files/VizuModule_Log.h"

#include <vector>

using namespace idmltest;
using VizuModule_Log::e_Level;

namespace {

// A run that declares one key and reaches the protected operations.
class TestRun : public IDML_StyleRun
{
public:
    QStringList AttribKeys() override
    {
        // The list is filled on the first call; without the check each further call would append
        // "Declared" again.
        if (p_AttributesKeys.isEmpty()) p_AttributesKeys << QStringLiteral("Declared");
        return p_AttributesKeys;
    }
    // Lets a test run Setup again on a run that New has already built.
    void CallSetup(const QString& id, const IDML_StyleRunPtr& parent) { Setup(id, parent); }
    template <typename StyleRun, typename Paragraph> void CallSetupParagraph(Paragraph* paragraph)
    {
        SetupParagraph<StyleRun>(paragraph);
    }
    // Tells which children a parent's tear-down took down with it and which it left alone.
    bool Destroyed() const { return p_AttributesDropped; }
};

std::shared_ptr<TestRun> NewRun(const QString& id, const IDML_StyleRunPtr& parent = {})
{
    return IDML_StyleRun::New<TestRun>(id, parent);
}

// These texts are compared as whole strings, so they have to match what is logged to the letter.
const QString kStillHasParent = QStringLiteral("IDML_StyleRun.Destructor : Still has a parent.");
const QString kCouldNotRemove = QStringLiteral("IDML_StyleRun.RemoveParent : Could't remove parent.");
const QString kMoreThanOne =
    QStringLiteral("IDML_StyleRun.GetCurrentParent : Style run has more than one parent.");

} // namespace

TEST(IDML_StyleRun, RunWithoutParentOrChildren)
{
    const auto run = NewRun(QStringLiteral("lonely"));
    VizuModule_Log::TestCapture capture;
    EXPECT_FALSE(run->HasParent());
    EXPECT_FALSE(run->GetCurrentParent());
    EXPECT_FALSE(run->GetStory());
    EXPECT_TRUE(run->GetStoryID().isEmpty());
    // The capture has run since before HasParent, so this list also shows that the three queries
    // ahead of GetStoryID log no error for a run without parents.
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("IDML_StyleRun.GetStoryID : Story Is nil.")});
    EXPECT_TRUE(run->ToString().isEmpty());
    EXPECT_EQ(run->GetLength(), 0);
    EXPECT_TRUE(run->IsEmpty());
    // The bound is the highest valid index, not a count: -1 without children, 0 with one.
    EXPECT_EQ(run->GetStyleRunsUbound(), -1);
    EXPECT_TRUE(run->GetParargaphStyleRuns().isEmpty());
    EXPECT_TRUE(run->GetCharacterStyleRuns().isEmpty());
    EXPECT_TRUE(run->GetNestedStoryObjects().isEmpty());
    EXPECT_TRUE(run->GetNestedPageItemXMLStrings().isEmpty());
    EXPECT_TRUE(run->GetNestedTextVariableXMLStrings().isEmpty());
    EXPECT_THROW(run->GetStyleRun(0), OutOfBoundsException);
}

TEST(IDML_StyleRun, LinksStayInStepOnBothSides)
{
    const auto parent = NewRun(QStringLiteral("p"));
    const auto child = NewRun(QStringLiteral("c"));
    child->AddParent(parent);
    child->AddParent(parent);
    EXPECT_EQ(child->GetCurrentParent(), parent); // one back-link: no warning

    const auto other = NewRun(QStringLiteral("o"));
    // Adding from the parent's side sets the child's back-link too, so the child now has two
    // parents, "p" and "o".
    other->AddStyleRun(child);
    other->AddStyleRun(NewRun(QStringLiteral("d")));
    EXPECT_EQ(other->GetStyleRunIDs(), (QStringList{QStringLiteral("c"), QStringLiteral("d")}));

    VizuModule_Log::TestCapture capture;
    EXPECT_EQ(child->GetCurrentParent(), other); // the one added last
    EXPECT_EQ(capture.Messages(e_Level::Warning), QStringList{kMoreThanOne});

    // From here one warning is expected in all. Had the repeated AddParent left two links to "p",
    // GetCurrentParent would add kMoreThanOne to the list checked at the end.
    capture.Clear();
    other->RemoveStyleRun(5); // outside: nothing, no message
    other->RemoveStyleRun(0);
    EXPECT_EQ(other->GetStyleRunIDs(), QStringList{QStringLiteral("d")});
    EXPECT_EQ(child->GetCurrentParent(), parent);
    // RemoveStyleRun(0) has already taken this back-link away, so there is nothing left to remove,
    // which is worth a warning.
    child->RemoveParent(other.get());
    EXPECT_EQ(capture.Messages(e_Level::Warning), QStringList{kCouldNotRemove});
}

TEST(IDML_StyleRun, ChildListedTwiceIsTornDownHarmlessly)
{
    const auto parent = NewRun(QStringLiteral("p"));
    const auto child = NewRun(QStringLiteral("c"));
    parent->AddStyleRun(child);
    parent->AddStyleRun(child);
    // The list keeps both entries, bound 1 for two, while the child holds a single back-link: the
    // query below names its parent either way.
    EXPECT_EQ(parent->GetStyleRunsUbound(), 1);
    EXPECT_EQ(child->GetCurrentParent(), parent);

    VizuModule_Log::TestCapture capture;
    parent->Destructor();
    // Tear-down goes through both entries. The first takes the child's one back-link, the second
    // finds none and warns, and the child is still destroyed.
    EXPECT_EQ(capture.Messages(e_Level::Warning), QStringList{kCouldNotRemove});
    EXPECT_TRUE(child->Destroyed());
    EXPECT_EQ(parent->GetStyleRunsUbound(), -1);
}

TEST(IDML_StyleRun, TearDownSparesChildrenWithAnotherParent)
{
    const auto a = NewRun(QStringLiteral("a"));
    const auto b = NewRun(QStringLiteral("b"));
    const auto shared = NewRun(QStringLiteral("shared"));
    const auto own = NewRun(QStringLiteral("own"));
    a->AddStyleRun(shared);
    a->AddStyleRun(own);
    // "shared" now counts two parents, "a" and "b", while "own" has "a" alone.
    b->AddStyleRun(shared);

    VizuModule_Log::TestCapture capture;
    // Each child loses its link to "a", and one left without a parent is torn down as well: "own"
    // goes from one parent to none, "shared" from two to one.
    a->Destructor();
    EXPECT_TRUE(capture.Messages().isEmpty());
    EXPECT_TRUE(own->Destroyed());
    EXPECT_FALSE(shared->Destroyed());
    EXPECT_EQ(shared->GetCurrentParent(), b);

    // A run torn down while still under a parent says so, and keeps its back-link.
    shared->Destructor();
    EXPECT_EQ(capture.Messages(e_Level::Warning), QStringList{kStillHasParent});
    EXPECT_TRUE(shared->HasParent());
    shared->Destructor(); // a second pass only repeats the warning
    EXPECT_EQ(capture.Messages(e_Level::Warning).size(), 2);
}

TEST(IDML_StyleRun, ClearDropsChildrenWithoutTellingThem)
{
    const auto parent = NewRun(QStringLiteral("p"));
    const auto child = NewRun(QStringLiteral("c"));
    parent->AddStyleRun(child);
    // Clear empties the list but leaves the children's back-links, so the Destructor after it
    // finds no child to tear down.
    parent->Clear();
    parent->Destructor();
    EXPECT_FALSE(child->Destroyed());
    EXPECT_TRUE(child->HasParent());
}

TEST(IDML_StyleRun, AttributesStoreOnlyDeclaredKeys)
{
    const auto run = NewRun(QStringLiteral("r"));
    // Keys are matched without regard to case, and the boolean is kept as the text "True".
    run->Attrib(QStringLiteral("declared"), Variant(true));
    EXPECT_EQ(run->Attrib(QStringLiteral("Declared")).ToText(), QStringLiteral("True"));
    EXPECT_TRUE(run->Attrib(QStringLiteral("Declared")).IsText());

    VizuModule_Log::TestCapture capture;
    // Storing under an undeclared key is dropped in silence; it is the later read that logs the
    // error and gives an empty text.
    run->Attrib(QStringLiteral("Other"), Variant(1));
    EXPECT_TRUE(capture.Messages().isEmpty());
    EXPECT_TRUE(run->Attrib(QStringLiteral("Other")).ToText().isEmpty());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("IDML_StyleRun.Attrib : Invalid IDML_StyleRun attribute: Other")});

    // A second Setup: a new, empty store; the lists stay; the new parent is added.
    const auto child = NewRun(QStringLiteral("c"));
    run->AddStyleRun(child);
    const auto parent = NewRun(QStringLiteral("p"));
    run->CallSetup(QStringLiteral("again"), parent);
    capture.Clear();
    EXPECT_TRUE(run->Attrib(QStringLiteral("Declared")).ToText().isEmpty());
    // Even a declared key logs an error when the new store holds no value for it.
    EXPECT_EQ(capture.Messages(e_Level::Error).size(), 1);
    EXPECT_EQ(run->cp_ID(), QStringLiteral("again"));
    EXPECT_EQ(run->GetStyleRunsUbound(), 0);
    EXPECT_EQ(run->GetCurrentParent(), parent);

    run->Destructor();
    // After tear-down there is no store at all, so a read throws instead of logging.
    EXPECT_THROW(run->Attrib(QStringLiteral("Declared")), NilObjectException);
}

TEST(IDML_StyleRun, GatheringAndTextFollowTheTree)
{
    const RoundTrip trip = LoadAndWriteBack(ReadFixture(QStringLiteral("Story_u1a2.xml")));
    const auto story = trip.story;
    const auto paragraphs = story->GetParargaphStyleRuns();
    ASSERT_EQ(paragraphs.size(), 2);
    // A paragraph run gathers itself, so asking it for paragraphs gives a list of one.
    EXPECT_EQ(paragraphs.at(0)->GetParargaphStyleRuns(),
              QList<std::shared_ptr<IDML_ParagraphStyleRun>>{paragraphs.at(0)});

    // Depth first, the range inside the hyperlink source included.
    const auto characters = story->GetCharacterStyleRuns();
    QStringList ids;
    for (const auto& run : characters)
        ids << run->cp_ID();
    EXPECT_EQ(ids.size(), 7);
    EXPECT_EQ(ids.at(1), QStringLiteral("CharacterStyle/Link"));

    // A hyperlink source is a run among the paragraph's children. It holds character runs but no
    // paragraphs, hence the empty list below.
    const auto hyperlinkRun = paragraphs.at(0)->GetStyleRun(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<IDML_HyperlinkStyleRun>(hyperlinkRun));
    EXPECT_TRUE(hyperlinkRun->GetParargaphStyleRuns().isEmpty());
    EXPECT_EQ(characters.at(1)->GetStory(), story); // three levels up
    EXPECT_EQ(characters.at(1)->GetStoryID(), QStringLiteral("u1a2"));
    EXPECT_EQ(story->GetStory(), story);

    EXPECT_EQ(story->ToString(), paragraphs.at(0)->ToString() + paragraphs.at(1)->ToString());
    EXPECT_EQ(hyperlinkRun->ToString(), QStringLiteral("our site"));
    EXPECT_EQ(hyperlinkRun->GetLength(), 8);
    EXPECT_EQ(story->GetNestedTextVariableXMLStrings().size(), 1);
    EXPECT_EQ(story->GetNestedPageItemXMLStrings().size(), 1);
}

// The tree is released with its last owner, torn down or not: nothing keeps it alive.
TEST(IDML_StyleRun, TreesAreReleasedWithTheirOwner)
{
    for (const bool tearDown : {false, true}) {
        // Weak pointers watch the objects without keeping them alive.
        std::vector<std::weak_ptr<Object>> watched;
        {
            // Declared in the inner block, so the tree's owner is gone before the pointers are
            // checked.
            const RoundTrip trip = LoadAndWriteBack(ReadFixture(QStringLiteral("Story_u1a2.xml")));
            watched.push_back(trip.story);
            for (const auto& paragraph : trip.story->GetParargaphStyleRuns())
                watched.push_back(paragraph);
            for (const auto& run : trip.story->GetCharacterStyleRuns()) {
                watched.push_back(run);
                // The bound is the last valid index, hence "<=".
                for (int32_t i = 0; i <= run->GetContentsBound(); ++i)
                    if (const ObjectPtr value = run->GetContentValue(i).ToObject()) watched.push_back(value);
            }
            if (tearDown) {
                // The story's own tear-down leaves its runs; the tree's takes them apart.
                trip.story->Destructor();
                // The qualified name bypasses the virtual call and runs the base tear-down on the
                // story.
                trip.story->IDML_StyleRun::Destructor();
            }
        }
        // A parent and child owning each other through shared pointers would leave these
        // unexpired.
        for (const auto& object : watched)
            EXPECT_TRUE(object.expired()) << "torn down: " << tearDown;
    }
}

namespace {

// The virtual destructor makes the type polymorphic, so a run-time cast can tell a FakeStyleRun
// from a plain item.
struct FakeItem
{
    virtual ~FakeItem() = default;
};
struct FakeStyleRun : FakeItem
{
    int32_t style = 0;
    void changeCharacterStyle(int32_t id) { style = id; }
};
// Offers the calls SetupParagraph needs from its template argument. Both spaces start at -1, since
// 0 is the value a setup writes and could not be told from an untouched field.
struct FakeParagraph
{
    std::vector<std::shared_ptr<FakeItem>> items;
    double before = -1;
    double after = -1;
    int32_t getItemCount() const { return static_cast<int32_t>(items.size()); }
    std::shared_ptr<FakeItem> getItem(int32_t index) const
    {
        // Null outside the range, so an empty paragraph has a null first item.
        return index >= 0 && index < getItemCount() ? items.at(index) : nullptr;
    }
    void setAfterSpace(double space) { after = space; }
    void setBeforeSpace(double space) { before = space; }
};

} // namespace

TEST(IDML_StyleRun, SetupParagraphPreparesAnEditorParagraph)
{
    const auto run = NewRun(QStringLiteral("r"));
    VizuModule_Log::TestCapture capture;

    FakeParagraph styled;
    const auto styledRun = std::make_shared<FakeStyleRun>();
    styled.items.push_back(styledRun);
    run->CallSetupParagraph<FakeStyleRun>(&styled);
    EXPECT_EQ(styled.before, 0.0);
    EXPECT_EQ(styled.after, 0.0);
    EXPECT_EQ(styledRun->style, 1);

    FakeParagraph other;
    other.items.push_back(std::make_shared<FakeItem>());
    run->CallSetupParagraph<FakeStyleRun>(&other);
    // An item of another type is no error: the spaces are set and the item is left as it is.
    EXPECT_EQ(other.before, 0.0);
    EXPECT_TRUE(capture.Messages().isEmpty());

    FakeParagraph full;
    full.items = {std::make_shared<FakeStyleRun>(), std::make_shared<FakeStyleRun>()};
    run->CallSetupParagraph<FakeStyleRun>(&full);
    // With two items the call gives up before touching the spaces, which stay at -1.
    EXPECT_EQ(full.before, -1.0);

    FakeParagraph empty;
    run->CallSetupParagraph<FakeStyleRun>(&empty);
    // The spaces are set although the missing first item is reported as an error.
    EXPECT_EQ(empty.after, 0.0);

    // The cast gives the template a paragraph type to deduce; a bare nullptr has none.
    run->CallSetupParagraph<FakeStyleRun>(static_cast<FakeParagraph*>(nullptr));
    EXPECT_EQ(
        capture.Messages(e_Level::Error),
        (QStringList{QStringLiteral("IDML_StyleRun.SetupParagraph : Paragraph already contains style runs."),
                     QStringLiteral("IDML_StyleRun.SetupParagraph : First paragraph object Is nil."),
                     QStringLiteral("IDML_StyleRun.SetupParagraph : FTParagraph Is nil.")}));
}
