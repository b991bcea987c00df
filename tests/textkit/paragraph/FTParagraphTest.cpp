/*
 * Checks what a paragraph holds apart from its lines: items and their positions, the attribute
 * record, the paragraph style, tab stops and the owning control. The tests build paragraphs from a
 * notation, change them and read the values back. Two side effects are followed throughout:
 * whether a change registers the paragraph for composition, and whether it drops the cached
 * length. The second is made visible by reading the length, emptying the items with clearItems,
 * which keeps the cache, and reading it again after the change: the old length means the cache was
 * kept, 0 that it was dropped.
 */
#include "../document/DocumentTestSupport.h"
#include "textkit/paragraph/FTTabStop.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Google Test makes a new fixture for each test, so a changed view mode or a removed default style
// does not reach the next one.
class FTParagraphTest : public kittest::DocumentFixture
{
protected:
    // Whether the action registers the paragraph with the document for composition.
    bool MarksDirty(const FTParagraphPtr& paragraph, const std::function<void(FTParagraph&)>& action)
    {
        // Building a paragraph and earlier steps leave entries of their own, so the list is
        // emptied right before the action. The answer covers the whole document, not just this
        // paragraph.
        document->clearDirtyParagraphs();
        action(*paragraph);
        return document->hasDirtyParagraphs();
    }
    QList<double> Stops(FTParagraph& paragraph)
    {
        QList<double> positions;
        // Reading the stops is not neutral: getTabStops also merges the document's default stops
        // into the paragraph, so the result can hold more than its own.
        for (const FTTabStopPtr& stop : paragraph.getTabStops())
            positions << stop->getTabStop();
        return positions;
    }
    FTParagraphStylePtr StoredStyle(const QString& name, int32_t id)
    {
        // The id is set before the style is added, as setParagraphStyle finds it by that id. The
        // document keeps this same object, so a test can go on setting values through the returned
        // pointer.
        auto style = std::make_shared<FTParagraphStyle>(&control, name);
        style->setId(id);
        document->addParagraphStyle(style);
        return style;
    }
    FTStyleRun& RunAt(const FTParagraphPtr& paragraph, int32_t index)
    {
        // The index must name an existing item, since getItem gives null outside the list. An item
        // that is not a style run makes the cast throw, which fails the test.
        return dynamic_cast<FTStyleRun&>(*paragraph->getItem(index));
    }
};

TEST_F(FTParagraphTest, ANewParagraphHoldsOneEmptyRunAndIsDirty)
{
    // Six paragraphs give the document an index 5, the one the new paragraph is made with. The
    // dirty list then names 5 although the paragraph is not inserted here.
    Build(QStringLiteral("a\nb\nc\nd\ne\nf"));
    document->clearDirtyParagraphs();
    const auto made = std::make_shared<FTParagraph>(&control, 5, 0);
    EXPECT_EQ(made->getAbsoluteIndex(), 5);
    EXPECT_GT(made->getId(), 0);
    ASSERT_EQ(made->getItemCount(), 1);
    EXPECT_EQ(Describe(*made), QString());
    EXPECT_GT(RunAt(made, 0).getId(), 0) << "the run has an id of its own";
    EXPECT_TRUE(made->isDirty());
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{5}));
    EXPECT_EQ(made->getAlignment(), 1);
    EXPECT_EQ(made->getLineSpacing(), 1.0);
    EXPECT_EQ(made->getBackgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(made->getAfterParagraphSpace(), 0.15) << "the default paragraph style's space after";

    const auto next = std::make_shared<FTParagraph>(&control, 0, *made);
    EXPECT_NE(next->getId(), made->getId());
    EXPECT_EQ(next->getItemCount(), 1);
}

TEST_F(FTParagraphTest, CloneIsADetachedCopyWithANewId)
{
    const FTParagraphPtr original = Build(QStringLiteral("ab|→|cd")).front();
    original->setAlignment(2);
    original->addTabStop(1, 1.25);
    const auto copy = original->cloneAs<FTParagraph>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->getId(), original->getId());
    // A clone has no place in the document: its index is -1 and the paragraph count below stays 1.
    EXPECT_EQ(copy->getAbsoluteIndex(), -1);
    EXPECT_EQ(Describe(*copy), QStringLiteral("ab|→|cd"));
    EXPECT_EQ(copy->getParagraphAttributes(), original->getParagraphAttributes());
    EXPECT_EQ(copy->getTabStops().front()->getTabStop(), 1.25);
    EXPECT_NE(copy->getItem(0), original->getItem(0)) << "items are copied";
    EXPECT_EQ(copy->getLength(), 5);
    EXPECT_EQ(document->getParagraphCount(), 1);
}

TEST_F(FTParagraphTest, SettersCorrectOutOfRangeValues)
{
    // NaN fails every ordered comparison, so a plain test for zero or less would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void(FTParagraph&)> set;
        std::function<double(const FTParagraph&)> get;
        double expected;
        bool dirty;
    };
    // Getters give a double so that one column can hold numbers, colours and flags alike.
    const auto alignment = [](const FTParagraph& p) { return double(p.getAlignment()); };
    const auto spacing = [](const FTParagraph& p) { return p.getLineSpacing(); };
    // An alignment outside 1 to 3 becomes 1, a line spacing that is not above zero becomes 1.0,
    // and negative side margins become 0, while the first indent and the space before may be
    // negative. The corrected value need not differ to mark the paragraph: "alignment 4" finds 1,
    // stores 1 and still marks it. Background and page break are stored without marking.
    const Case cases[] = {
        {"alignment 0", [](FTParagraph& p) { p.setAlignment(0); }, alignment, 1, true},
        {"alignment 4", [](FTParagraph& p) { p.setAlignment(4); }, alignment, 1, true},
        {"alignment 3", [](FTParagraph& p) { p.setAlignment(3); }, alignment, 3, true},
        {"spacing 0", [](FTParagraph& p) { p.setLineSpacing(0.0); }, spacing, 1.0, true},
        {"spacing -1.5", [](FTParagraph& p) { p.setLineSpacing(-1.5); }, spacing, 1.0, true},
        {"spacing NaN", [nan](FTParagraph& p) { p.setLineSpacing(nan); }, spacing, 1.0, true},
        {"spacing 1.5", [](FTParagraph& p) { p.setLineSpacing(1.5); }, spacing, 1.5, true},
        {"left -0.25", [](FTParagraph& p) { p.setLeftMargin(-0.25); },
         [](auto& p) { return p.getLeftMargin(); }, 0.0, true},
        {"right -1", [](FTParagraph& p) { p.setRightMargin(-1.0); },
         [](auto& p) { return p.getRightMargin(); }, 0.0, true},
        {"first indent -0.25", [](FTParagraph& p) { p.setFirstIndent(-0.25); },
         [](auto& p) { return p.getFirstIndent(); }, -0.25, true},
        {"before -0.5", [](FTParagraph& p) { p.setBeforeSpace(-0.5); },
         [](auto& p) { return p.getBeforeParagraphSpace(); }, -0.5, true},
        {"after 2", [](FTParagraph& p) { p.setAfterSpace(2.0); },
         [](auto& p) { return p.getAfterParagraphSpace(); }, 2.0, true},
        {"no background", [](FTParagraph& p) { p.setBackgroundColor(); },
         [](auto& p) { return double(p.getBackgroundColor()); }, double(0xFFFFFF), false},
        {"background", [](FTParagraph& p) { p.setBackgroundColor(0x123456); },
         [](auto& p) { return double(p.getBackgroundColor()); }, double(0x123456), false},
        {"page break", [](FTParagraph& p) { p.setPageBreak(true); },
         [](auto& p) { return double(p.getPageBreak()); }, 1.0, false},
    };
    const FTParagraphPtr paragraph = Build(QStringLiteral("abcd")).front();
    for (const Case& c : cases) {
        // The cases share one paragraph. Black is set before each so that the "no background" row
        // has to change the colour to reach white.
        paragraph->setBackgroundColor(0);
        EXPECT_EQ(MarksDirty(paragraph, c.set), c.dirty) << c.what;
        EXPECT_EQ(c.get(*paragraph), c.expected) << c.what;
    }

    // In this mode side margins are still stored but no longer call for composition.
    control.Mode = static_cast<int32_t>(FormattedText::ViewMode::Single);
    EXPECT_FALSE(MarksDirty(paragraph, [](FTParagraph& p) { p.setLeftMargin(0.5); }));
    EXPECT_FALSE(MarksDirty(paragraph, [](FTParagraph& p) { p.setRightMargin(0.5); }));
    EXPECT_EQ(paragraph->getLeftMargin() + paragraph->getRightMargin(), 1.0);
}

TEST_F(FTParagraphTest, WholeAttributeRecordsAreStoredAsGivenAndKeepTheCaches)
{
    const FTParagraphPtr paragraph = Build(QStringLiteral("abcd")).front();
    ASSERT_EQ(paragraph->getLength(), 4);
    paragraph->clearItems(-1);
    EXPECT_EQ(paragraph->getItemCount(), 0);
    EXPECT_EQ(paragraph->getLength(), 4) << "clearItems keeps the cached length";

    // A whole record goes around the corrections the single setters make: alignment 7, margin -2
    // and spacing 0 are kept as they are, and a style made from the paragraph takes them over too.
    FTUtilities::ParagraphAttributes record = paragraph->getParagraphAttributes();
    record.alignment = 7;
    record.leftMargin = -2.0;
    record.lineSpacing = 0.0;
    EXPECT_FALSE(MarksDirty(paragraph, [&](FTParagraph& p) { p.setParagraphAttributes(record); }));
    EXPECT_EQ(paragraph->getParagraphAttributes(), record);
    EXPECT_EQ(paragraph->getLength(), 4) << "no cache dropped";
    // reset drops the caches, so the length is counted again from the emptied list.
    paragraph->reset();
    EXPECT_EQ(paragraph->getLength(), 0);

    const FTParagraphStyle asStyle(*paragraph);
    EXPECT_EQ(asStyle.getAlignment(), 7);
    EXPECT_EQ(asStyle.getLeftMargin(), -2.0);
}

TEST_F(FTParagraphTest, ItemsAndTheirPositions)
{
    const FTParagraphPtr paragraph = Build(QStringLiteral("ab||cd|→")).front();
    EXPECT_FALSE(paragraph->getItem(-1) || paragraph->getItem(4));
    // Start and end count from 1, both included. After "ab" at 1 to 2 the empty item gets 3 to 2,
    // "cd" 3 to 4 and the tab 5 to 5, so a length is end minus start plus 1, also for the empty
    // one.
    const std::pair<int32_t, int32_t> expected[] = {{1, 2}, {3, 2}, {3, 4}, {5, 5}};
    for (int32_t index = 0; index < 4; ++index) {
        const FTObjectPtr item = paragraph->getItem(index);
        EXPECT_EQ(std::make_pair(item->getStartPosition(), item->getEndPosition()),
                  expected[static_cast<size_t>(index)])
            << "item " << index << ": an empty item ends before its start, the next starts there too";
    }
    EXPECT_EQ(paragraph->getLength(), 5);
    EXPECT_EQ(paragraph->getText(true), QStringLiteral("abcd\t"));

    // The argument is the last index to keep: 1 keeps items 0 and 1, and -1, used in other tests,
    // keeps none.
    paragraph->clearItems(1);
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("ab|"));
    paragraph->clearItems(5);
    EXPECT_EQ(paragraph->getItemCount(), 2) << "a last beyond the list keeps every item";
}

TEST_F(FTParagraphTest, SpellingIsMarkedOnlyWhileCheckingAsYouType)
{
    const std::vector<FTParagraphPtr> paragraphs = Build(QStringLiteral("ab\n"));
    paragraphs[0]->makeSpellingDirty();
    EXPECT_FALSE(paragraphs[0]->isSpellingDirty());
    control.SpellCheckWhileTyping = true;
    paragraphs[0]->makeSpellingDirty();
    paragraphs[1]->makeSpellingDirty();
    EXPECT_TRUE(paragraphs[0]->isSpellingDirty());
    EXPECT_FALSE(paragraphs[1]->isSpellingDirty()) << "an empty paragraph is never marked";
}

TEST_F(FTParagraphTest, MarginsThatLeaveNoRoomAreRepairedByTheAlignment)
{
    struct Case
    {
        double left;
        double right;
        int32_t alignment;
        double leftAfter;
        double rightAfter;
    };
    // The default page leaves a text width of 6.5 inches.
    const Case cases[] = {
        {4, 3, 1, 4, 0}, {4, 3, 2, 0, 0}, {4, 3, 3, 0, 3}, {3.25, 3.25, 1, 3.25, 0},
        {7, 0, 1, 0, 0}, {0, 7, 3, 0, 0}, {4, 3, 9, 0, 0}, {2, 2, 1, 2, 2},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Build(QStringLiteral("abcd")).front();
        FTUtilities::ParagraphAttributes record = paragraph->getParagraphAttributes();
        record.leftMargin = c.left;
        record.rightMargin = c.right;
        record.alignment = c.alignment;
        // Set as a record because setAlignment would turn 9 into 1 and that row would test nothing
        // new.
        paragraph->setParagraphAttributes(record);
        paragraph->getLength();
        paragraph->clearItems(-1);

        EXPECT_FALSE(MarksDirty(paragraph, [](FTParagraph& p) { p.verifyAttibutes(); }));
        EXPECT_EQ(paragraph->getLeftMargin(), c.leftAfter) << c.left << " " << c.right << " " << c.alignment;
        EXPECT_EQ(paragraph->getRightMargin(), c.rightAfter)
            << c.left << " " << c.right << " " << c.alignment;
        // 3.25 and 6.5 are exact in binary, so the row that meets the limit compares reliably.
        const bool kept = c.left + c.right < 6.5;
        EXPECT_EQ(paragraph->getLength(), kept ? 4 : 0) << "the caches are dropped only after a repair";
    }
}

TEST_F(FTParagraphTest, ApplyingAParagraphStyle)
{
    const FTParagraphStylePtr centred = StoredStyle(QStringLiteral("Centred"), 8);
    centred->setAlignment(2);
    const FTParagraphPtr paragraph = Build(QStringLiteral("ab|→")).front();
    FTStyleRun& run = RunAt(paragraph, 0);
    run.changeColor(0xFF0000);
    run.bold = true;
    paragraph->getItem(1)->changeBackgroundColor(0x00FF00);
    // The record's order is alignment, line spacing, style id, space after, space before, first
    // indent, left margin, right margin, background, page break. These values differ from what an
    // unset style gives, so the next check shows that applying one resets them: spacing to 1.0,
    // spaces, indent and margins to 0.
    paragraph->setParagraphAttributes({3, 2.0, 0, 1.0, 1.0, 0.5, 0.5, 0.5, 0xFFFFFF, false});

    EXPECT_TRUE(MarksDirty(paragraph, [](FTParagraph& p) { p.setParagraphStyle(8, false); }));
    const FTUtilities::ParagraphAttributes taken = paragraph->getParagraphAttributes();
    EXPECT_EQ(taken, (FTUtilities::ParagraphAttributes{2, 1.0, 8, 0, 0, 0, 0, 0, 0xFFFFFF, false}));
    EXPECT_EQ(run.textColor, 0xFF0000u) << "without the items they keep their look";

    paragraph->setParagraphStyle(8, true);
    EXPECT_EQ(run.textColor, 0u) << "a style without a text colour makes the text black";
    EXPECT_TRUE(run.bold) << "what the style leaves undefined stays";
    EXPECT_EQ(paragraph->getItem(1)->getBackgroundColor(), 0x00FF00u)
        << "a tab takes only a defined background";

    // An unknown id is recorded and takes the default style.
    paragraph->setParagraphStyle(99, false);
    // The space after tells which style was used: 0.15 comes from the default style, while style 8
    // had left 0.
    EXPECT_EQ(paragraph->getParagraphStyle(), 99);
    EXPECT_EQ(paragraph->getAfterParagraphSpace(), 0.15);
    EXPECT_EQ(paragraph->getAlignment(), 1);

    // Defined values are taken; an alignment outside 1 to 3 as left, as the paragraph stores it.
    const FTParagraphStylePtr indented = StoredStyle(QStringLiteral("Indented"), 9);
    indented->setAlignment(5);
    indented->setFirstIndent(-0.25);
    indented->setLeftMargin(0.75);
    indented->setRightMargin(0.5);
    indented->setBeforeSpace(0.1);
    indented->setLineSpacing(1.5);
    // Applied with the items, this colour goes to them: the tab turns blue while the paragraph's
    // own background stays white. updateSettings, by contrast, stores a style's background in the
    // paragraph.
    indented->setBackgroundColor(0x0000FF);
    paragraph->setParagraphStyle(9, true);
    EXPECT_EQ(paragraph->getParagraphAttributes(),
              (FTUtilities::ParagraphAttributes{1, 1.5, 9, 0, 0.1, -0.25, 0.75, 0.5, 0xFFFFFF, false}));
    EXPECT_EQ(paragraph->getItem(1)->getBackgroundColor(), 0x0000FFu);

    // Without any style only the id is recorded.
    document->setDefaultParagraphStyle(nullptr);
    // No style has the id 42 and there is no default to fall back on, so nothing else changes and
    // no composition is asked for.
    EXPECT_FALSE(MarksDirty(paragraph, [](FTParagraph& p) { p.setParagraphStyle(42, true); }));
    EXPECT_EQ(paragraph->getParagraphStyle(), 42);
    EXPECT_EQ(paragraph->getAlignment(), 1);
}

TEST_F(FTParagraphTest, CopyingAnotherParagraphsSettings)
{
    const std::vector<FTParagraphPtr> paragraphs = Build(QStringLiteral("source\ntarget\nplain"));
    FTParagraph& source = *paragraphs[0];
    FTParagraph& target = *paragraphs[1];
    source.setParagraphAttributes({2, 1.5, 0, 0.2, 0.1, 0.3, 0.4, 0.6, 0xFFFF00, true});
    for (const double position : {1.0, 2.0, 3.0})
        source.addTabStop(1, position);
    // Both paragraphs get an ending and an ending style. Copying takes the source's ending, 101,
    // but not its ending style: the target's 3 becomes -1, not 6.
    QMModule_FTC::SetLineEnding(source, 101, 6);
    QMModule_FTC::SetLineEnding(target, 104, 3);

    EXPECT_FALSE(MarksDirty(paragraphs[1], [&](FTParagraph& p) { p.copyParagraphStyle(source, false); }));
    EXPECT_EQ(target.getParagraphAttributes(), source.getParagraphAttributes());
    EXPECT_EQ(QMModule_FTC::GetLineEnding(target), 101);
    EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(target), -1);
    ASSERT_EQ(Stops(target), (QList<double>{1.0, 2.0, 3.0}));
    EXPECT_NE(target.getTabStops().front(), source.getTabStops().front()) << "new stop objects";

    // A source without a line ending leaves the paragraph's own.
    FTParagraph& plain = *paragraphs[2];
    QMModule_FTC::SetLineEnding(target, 104, 3);
    // The plain paragraph has no ending, so 104 and 3 survive, but its empty list of stops still
    // replaces the target's three.
    target.copyParagraphStyle(plain, true);
    EXPECT_EQ(QMModule_FTC::GetLineEnding(target), 104);
    EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(target), 3);
    EXPECT_TRUE(Stops(target).isEmpty());
}

TEST_F(FTParagraphTest, ParagraphsWithTheSameSettingsChangeApart)
{
    // Paragraphs that took their settings from one another, and new ones,
    // hold equal settings; changing one paragraph leaves every other as it was.
    const std::vector<FTParagraphPtr> paragraphs = Build(QStringLiteral("source\ntarget"));
    FTParagraph& source = *paragraphs[0];
    FTParagraph& target = *paragraphs[1];
    // Each value here differs from the one its change sets below, so a change that was not stored
    // shows as an unchanged target.
    source.setParagraphAttributes({2, 1.5, 0, 0.2, 0.1, 0.3, 0.4, 0.6, 0xFFFF00, false});
    const FTUtilities::ParagraphAttributes kept = source.getParagraphAttributes();
    const auto made = [this] { return std::make_shared<FTParagraph>(&control, 0, 0); };
    const FTUtilities::ParagraphAttributes fresh = made()->getParagraphAttributes();
    const struct
    {
        const char* name;
        std::function<void(FTParagraph&)> change;
    } cases[] = {
        {"alignment", [](FTParagraph& p) { p.setAlignment(3); }},
        {"line spacing", [](FTParagraph& p) { p.setLineSpacing(2.0); }},
        {"space after", [](FTParagraph& p) { p.setAfterSpace(0.5); }},
        {"space before", [](FTParagraph& p) { p.setBeforeSpace(0.5); }},
        {"first indent", [](FTParagraph& p) { p.setFirstIndent(0.5); }},
        {"left margin", [](FTParagraph& p) { p.setLeftMargin(0.5); }},
        {"right margin", [](FTParagraph& p) { p.setRightMargin(0.5); }},
        {"background", [](FTParagraph& p) { p.setBackgroundColor(0x112233); }},
        {"page break", [](FTParagraph& p) { p.setPageBreak(true); }},
        {"paragraph style", [](FTParagraph& p) { p.setParagraphStyle(7, false); }},
    };
    for (const auto& c : cases) {
        // Copying again before each change makes both paragraphs equal once more. A record shared
        // between them and changed in place would then show in the source.
        target.copyParagraphStyle(source, false);
        c.change(target);
        EXPECT_NE(target.getParagraphAttributes(), kept) << c.name;
        EXPECT_EQ(source.getParagraphAttributes(), kept) << c.name;

        // One new paragraph is changed and a second one made afterwards; the second must still
        // have the original defaults.
        c.change(*made());
        EXPECT_EQ(made()->getParagraphAttributes(), fresh) << c.name;
    }

    // A value equal to the one held but not the same (-0 beside 0) is stored.
    target.copyParagraphStyle(source, false);
    target.setFirstIndent(-0.0);
    EXPECT_TRUE(std::signbit(target.getFirstIndent()));
    EXPECT_FALSE(std::signbit(source.getFirstIndent()));
    // The target holds -0.0 here, which compares equal to 0.0. A setter that skipped equal values
    // would leave the minus sign.
    target.setFirstIndent(0.0);
    EXPECT_FALSE(std::signbit(target.getFirstIndent()));
}

TEST_F(FTParagraphTest, TakingAStylesSettingsDirectly)
{
    const FTParagraphPtr paragraph = Build(QStringLiteral("ab")).front();
    // This style is not added to the document; updateSettings reads it directly and needs no id.
    // Its negative left margin becomes 0, as in the paragraph's own setter.
    FTParagraphStyle style(&control, QStringLiteral("Loose"));
    style.setLeftMargin(-1.0);
    style.setLineSpacing(2.0);
    paragraph->setBackgroundColor(0x111111);
    paragraph->updateSettings(style);
    EXPECT_EQ(paragraph->getParagraphAttributes(),
              (FTUtilities::ParagraphAttributes{1, 2.0, 0, 0, 0, 0, 0, 0, 0x111111, false}))
        << "an undefined alignment (-1) becomes 1; the id and background stay";
    style.setBackgroundColor(0x222222);
    paragraph->updateSettings(style);
    EXPECT_EQ(paragraph->getBackgroundColor(), 0x222222u);
}

TEST_F(FTParagraphTest, OwnTabStopsAndTheDocumentsDefaults)
{
    document->addDefaultTabStops(1, 0.5);
    const FTParagraphPtr paragraph = Build(QStringLiteral("ab")).front();
    EXPECT_EQ(Stops(*paragraph).mid(0, 3), (QList<double>{0.5, 1.0, 1.5}));
    // The paragraph and the document hold the same stop object, so changing it through one would
    // show in the other. copyParagraphStyle makes new stops instead.
    EXPECT_EQ(paragraph->getTabStops().front(), document->getDefaultTabStops().front())
        << "merged, not copied";

    // An own stop discards the merged ones. At the next reading the defaults come back only above
    // the last own stop, so after 2.0 follows 2.5.
    paragraph->addTabStop(1, 2.0);
    EXPECT_EQ(Stops(*paragraph).mid(0, 3), (QList<double>{2.0, 2.5, 3.0}));
    paragraph->addTabStop(1, 1.0);
    paragraph->addTabStop(1, 3.0);
    paragraph->addTabStop(2, 0.5);
    // Own stops are kept in ascending order whatever the order of adding, and a second 2.0 is kept
    // beside the first. The defaults now continue above 3.0.
    paragraph->addTabStop(1, 2.0);
    EXPECT_EQ(Stops(*paragraph).mid(0, 7), (QList<double>{0.5, 1.0, 2.0, 2.0, 3.0, 3.5, 4.0}));

    // Clearing removes own and merged stops alike. The next reading merges the defaults anew: 0.5
    // to 11 inches in steps of 0.5 makes 22. The bare paragraph's stops were not read before, so
    // it has nothing to clear and is not marked.
    EXPECT_TRUE(MarksDirty(paragraph, [](FTParagraph& p) { p.clearTabStops(); }));
    EXPECT_EQ(Stops(*paragraph).size(), 22) << "the defaults alone";
    const FTParagraphPtr bare = Build(QStringLiteral("cd")).front();
    EXPECT_FALSE(MarksDirty(bare, [](FTParagraph& p) { p.clearTabStops(); }));
}

TEST_F(FTParagraphTest, MovingToAnotherControl)
{
    // Both calls must move the paragraph together with its items, or an item would go on using the
    // old control and document.
    for (const bool viaItems : {true, false}) {
        const FTParagraphPtr paragraph = Build(QStringLiteral("ab|→")).front();
        FTHeadlessControl other;
        const FTDocumentPtr otherDocument = FTDocument::create(&other, other.BackgroundColor);
        other.setDoc(otherDocument);
        if (viaItems)
            paragraph->setParent(&other);
        else
            paragraph->changeParent(&other);
        EXPECT_EQ(paragraph->parentControl(), &other);
        EXPECT_EQ(paragraph->doc(), otherDocument);
        for (int32_t index = 0; index < paragraph->getItemCount(); ++index) {
            EXPECT_EQ(paragraph->getItem(index)->parentControl(), &other);
            EXPECT_EQ(paragraph->getItem(index)->doc(), otherDocument);
        }
        // The other control ends with this pass of the loop, before the paragraph, which was
        // declared first. Moving the paragraph back keeps it from pointing at a destroyed control.
        paragraph->setParent(&control);
    }
}

} // namespace
