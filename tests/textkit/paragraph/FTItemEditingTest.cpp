/*
 * Checks how a paragraph keeps its list of items (text runs, tabs, pictures, markers) through
 * lookups, appends, insertions, deletions, splits and partial copies. Most tests walk a table: a
 * row builds a paragraph from a short notation in which | parts the items, makes one edit and
 * compares the notation that Describe reads back. Insertions name a gap between characters,
 * counted from 0, while deletions and copies name characters, counted from 1. Many rows also check
 * whether the edit registered the paragraph for composition. The last test makes random edits and
 * compares the cached texts and the length with the items themselves.
 */
#include "../document/DocumentTestSupport.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Names a character, counted from 1: position 2 in abcd is the b, so deleting it leaves acd.
FTItemPosition Position(int32_t value)
{
    return FTItemPosition(value);
}

// Names a gap between characters, counted from 0: x inserted at offset 2 in abcd gives abxcd, and
// an offset equal to the length is the end of the text.
FTParagraphOffset Offset(int32_t value)
{
    return FTParagraphOffset(value);
}

class FTItemEditingTest : public kittest::DocumentFixture
{
protected:
    // Whether the action registers the paragraph with the document for composition.
    bool MarksDirty(const std::function<void()>& action)
    {
        // Cleared first, so that a paragraph registered before the action doesn't count. The
        // answer covers any paragraph of the document, not one in particular.
        document->clearDirtyParagraphs();
        action();
        return document->hasDirtyParagraphs();
    }

    // The text the items give now, built afresh.
    static QString FreshText(const FTParagraph& paragraph, bool withPictures)
    {
        QString text;
        // Asks the items one by one and not the paragraph, so the result doesn't depend on a text
        // the paragraph has cached.
        for (int32_t index = 0; index < paragraph.getItemCount(); ++index)
            text += paragraph.getItem(index)->getText(withPictures);
        return text;
    }

    // A default paragraph style in bold, so that runs made in the paragraph
    // style show it in the notation.
    void BoldDefaultStyle()
    {
        auto style = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Body"));
        style->setBold(true);
        document->setDefaultParagraphStyle(style);
    }
};

// The same number goes to findItem as a gap and to findRunItem as a character. In ab|→|cd the
// number 3 gives item 1 both ways: the tab is the third character, and the gap behind it still
// belongs to it and not to cd.
TEST_F(FTItemEditingTest, FindingTheItemsAtTheirEdges)
{
    struct Case
    {
        QString notation;
        int32_t at;
        int32_t item;         // findItem(at, false)
        int32_t preferEmpty;  // findItem(at, true)
        // Gives -1 for a position beyond the last character, where findItem gives the item count.
        int32_t runItem;      // findRunItem(at)
        int32_t positionInIt; // and its place in the item
    };
    const Case cases[] = {
        {QStringLiteral("ab|cd"), 0, 0, 0, 0, 0},   {QStringLiteral("ab|cd"), 1, 0, 0, 0, 1},
        {QStringLiteral("ab|cd"), 2, 0, 0, 0, 2},   {QStringLiteral("ab|cd"), 3, 1, 1, 1, 1},
        {QStringLiteral("ab|cd"), 4, 1, 1, 1, 2},   // the end: the last run
        {QStringLiteral("ab|cd"), 5, 2, 2, -1, -1}, // one past: the count, none
        {QStringLiteral("ab|∅|cd"), 2, 0, 1, 0, 2}, // the parked run wins the gap
        {QStringLiteral("ab|→|cd"), 3, 1, 1, 1, 1}, {QStringLiteral("ab|▣|cd"), 4, 2, 2, 2, 1},
        {QStringLiteral(""), 1, 1, 1, -1, -1}, // one empty run
        {QStringLiteral(""), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        const std::string label = c.notation.toStdString() + " at " + std::to_string(c.at);
        EXPECT_EQ(paragraph->findItem(Offset(c.at), false), c.item) << label;
        EXPECT_EQ(paragraph->findItem(Offset(c.at), true), c.preferEmpty) << label;
        int32_t index = 0;
        int32_t inItem = 0;
        paragraph->findRunItem(Position(c.at), index, inItem);
        EXPECT_EQ(index, c.runItem) << label;
        EXPECT_EQ(inItem, c.positionInIt) << label;
    }
    const FTParagraphPtr empty = Paragraph(QStringLiteral(""));
    // A paragraph built from the empty notation still holds one empty run, so its items must be
    // cleared by hand to reach the state where findItem answers -1.
    empty->clearItems(-1);
    EXPECT_EQ(empty->findItem(Offset(0), false), -1) << "no items";
}

// An added item is merged into the last run, appended or dropped, and in these rows only an append
// registers the paragraph: cd merged into ab doesn't, although the text grows to abcd.
TEST_F(FTItemEditingTest, AppendingItems)
{
    struct Case
    {
        const char* what;
        QString notation;
        // A function, so the item is made only when its row runs, after the paragraph of that row
        // has been built.
        std::function<FTObjectPtr()> item;
        QString after;
        bool dirty;
    };
    const Case cases[] = {
        {"a run like the last merges into it", QStringLiteral("ab"),
         [&] { return Item(QStringLiteral("cd")); }, QStringLiteral("abcd"), false},
        {"a run of another look is appended", QStringLiteral("ab"),
         [&] { return Item(QStringLiteral("*cd")); }, QStringLiteral("ab|*cd"), true},
        {"line breaks are dropped", QStringLiteral("ab"), [&] { return Item(QStringLiteral("*c\nd\r\n")); },
         QStringLiteral("ab|*cd"), true},
        {"an empty item once there are two", QStringLiteral("ab|→"), [&] { return Item(QString()); },
         QStringLiteral("ab|→"), false},
        {"an empty run after a lone tab", QStringLiteral("→"), [&] { return Item(QStringLiteral("*")); },
         QStringLiteral("→|*"), true},
        {"a picture", QStringLiteral("ab"), [&] { return Picture(); }, QStringLiteral("ab|▣"), true},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        const int32_t before = paragraph->getLength();
        const FTObjectPtr item = c.item();
        EXPECT_EQ(MarksDirty([&] { paragraph->addObject(item); }), c.dirty) << c.what;
        EXPECT_EQ(Describe(*paragraph), c.after) << c.what;
        // The item's length is read after the append. In the row with line breaks it then counts
        // just c and d, so the paragraph has 2 + 2 = 4 characters.
        EXPECT_EQ(paragraph->getLength(), before + item->getLength())
            << c.what << ": the length is counted again";
    }

    control.AllowPictures = false;
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab"));
    EXPECT_FALSE(MarksDirty([&] { paragraph->addObject(Picture()); }));
    // The marker is refused along with the picture, so the switch governs both kinds of item.
    paragraph->addObjects({Picture(), Marker()});
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("ab")) << "no picture while the control takes none";
}

TEST_F(FTItemEditingTest, JoiningAnotherParagraph)
{
    const std::vector<FTParagraphPtr> built = Build(QStringLiteral("ab\ncd|→|*e"));
    // Set on the second paragraph, so that finding 104 and 7 on the first shows that a joined
    // paragraph passes on its line ending.
    QMModule_FTC::SetLineEnding(*built[1], 104, 7);
    built[0]->addParagraph(*built[1]);
    EXPECT_EQ(Describe(*built[0]), QStringLiteral("abcd|→|*e"));
    // Only cd disappears, merged into ab. The tab stays the same object in both paragraphs, so a
    // change made to it through one shows in the other.
    EXPECT_EQ(built[0]->getItem(1), built[1]->getItem(1)) << "the items themselves";
    EXPECT_EQ(QMModule_FTC::GetLineEnding(*built[0]), 104);
    EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(*built[0]), 7);
    // The run abcd fills positions 1 to 4 and the tab 5, so *e starts at 6; in its own paragraph
    // it started at 4.
    EXPECT_EQ(built[0]->getItem(2)->getStartPosition(), 6) << "numbered";
}

TEST_F(FTItemEditingTest, AppendingPlainTextInTheParagraphStyle)
{
    BoldDefaultStyle();
    const FTParagraphPtr paragraph = document->addNewParagraph(nullptr);
    // The tab becomes an item of its own, while the line break is dropped without a trace, which
    // lets b and c share one run.
    paragraph->addText(QStringLiteral("a\tb\r\nc"), -1);
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("*a|→|*bc"));

    paragraph->addTestItems(true, QStringLiteral("Serif Face"), 14);
    // Only the sample sentence is left, so this call replaced the a, the tab and the bc added
    // before it.
    EXPECT_EQ(paragraph->getText(false), QStringLiteral("The quick brown fox jumps over the lazy dog."));
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("The quick |*brown fox |/jumps over |the lazy dog."));
    // The notation has no sign for underline, so the last run reads as plain there and is looked
    // at directly. A cast to a reference throws if the item is no FTStyleRun, so a wrong item
    // can't pass unnoticed.
    EXPECT_TRUE(dynamic_cast<FTStyleRun&>(*paragraph->getItem(3)).underline);
    EXPECT_EQ(dynamic_cast<FTStyleRun&>(*paragraph->getItem(0)).fontSize(), 14);
}

// Typing goes to an empty run at the gap if there is one, else to the run that ends there, else to
// the run that starts there, else to a new run. In ab|◆|▣|cd offset 3 lies between the marker and
// the picture, which take no text, so x becomes an item of its own.
TEST_F(FTItemEditingTest, InsertingText)
{
    struct Case
    {
        QString notation;
        int32_t offset;
        QString after;
    };
    const Case cases[] = {
        {QStringLiteral("abcd"), 2, QStringLiteral("abxcd")},
        {QStringLiteral("abcd"), 0, QStringLiteral("xabcd")},
        {QStringLiteral("abcd"), 4, QStringLiteral("abcdx")},
        {QStringLiteral("abcd"), 9, QStringLiteral("abcdx")},        // beyond: the last run
        {QStringLiteral("ab|*cd"), 2, QStringLiteral("abx|*cd")},    // the run before the gap
        {QStringLiteral("ab|*∅|cd"), 2, QStringLiteral("ab|*x|cd")}, // the parked run
        {QStringLiteral("→|cd"), 0, QStringLiteral("x|→|cd")},       // before a tab at the start
        {QStringLiteral("▣|cd"), 0, QStringLiteral("x|▣|cd")},       // before a picture at the start
        {QStringLiteral("ab|→|cd"), 3, QStringLiteral("ab|→|xcd")},  // after a tab: the next run
        {QStringLiteral("ab|→"), 3, QStringLiteral("ab|→|x")},       // nothing after the tab
        {QStringLiteral("ab|▣"), 3, QStringLiteral("ab|▣|x")},       // nothing after the picture
        {QStringLiteral("ab|◆|cd"), 3, QStringLiteral("ab|◆|xcd")},  // after a marker, not before it
        {QStringLiteral("ab|◆|▣|cd"), 3, QStringLiteral("ab|◆|x|▣|cd")},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        EXPECT_TRUE(MarksDirty([&] { paragraph->insertString(Offset(c.offset), QStringLiteral("x")); }));
        EXPECT_EQ(Describe(*paragraph), c.after) << c.notation.toStdString() << " at " << c.offset;
    }
}

// The run is cut at the gap and the items go between its halves. A tab put at the end gets an
// empty run behind it, which is the trailing | in abcd|→|.
TEST_F(FTItemEditingTest, InsertingItems)
{
    struct Case
    {
        QString notation;
        int32_t offset;
        QString inserted; // one item
        QString after;    // runs merged
    };
    const Case cases[] = {
        {QStringLiteral("abcd"), 2, QStringLiteral("→"), QStringLiteral("ab|→|cd")},
        {QStringLiteral("abcd"), 4, QStringLiteral("→"), QStringLiteral("abcd|→|")}, // no cut at the end
        {QStringLiteral("abcd"), 0, QStringLiteral("*x"), QStringLiteral("*x|abcd")},
        // Text brings its own look: the run the picture ended with gives way.
        {QStringLiteral("ab|▣"), 3, QStringLiteral("*x"), QStringLiteral("ab|▣|*x")},
        {QStringLiteral("▣|cd"), 0, QStringLiteral("*x"),
         QStringLiteral("*x|▣|cd")}, // before it at the start
        // After a marker, not before it; no empty run stays between the
        // marker and the tab, as between any two items that are no runs.
        {QStringLiteral("ab|◆|cd"), 3, QStringLiteral("→"), QStringLiteral("ab|◆|→|cd")},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        paragraph->insertObjects(Offset(c.offset), {Item(c.inserted)});
        EXPECT_EQ(Describe(*paragraph), c.after) << c.notation.toStdString() << " at " << c.offset;
        // The last item's end is right only if the numbering reached it after the insertion:
        // ab|→|cd must end at 5.
        EXPECT_EQ(paragraph->getItem(paragraph->getItemCount() - 1)->getEndPosition(), paragraph->getLength())
            << "numbered";
    }

    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("abcd"));
    // The run is cut once, at offset 2, and all three items go into that one gap.
    paragraph->insertObjects(Offset(2), {Item(QStringLiteral("*x")), Tab(), Item(QStringLiteral("/y"))});
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("ab|*x|→|/y|cd")) << "in their order";

    paragraph->makeDirty();
    paragraph->insertObject(0, Tab(), true);
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("→|ab|*x|→|/y|cd"));
    // The new tab takes position 1, so ab moves from 1 to 2.
    EXPECT_EQ(paragraph->getItem(1)->getStartPosition(), 2) << "stale positions numbered when asked";
    control.AllowPictures = false;
    paragraph->insertObjects(Offset(1), {Picture(), Marker()});
    EXPECT_FALSE(MarksDirty([&] { paragraph->insertObject(2, Picture(), true); }));
    // The leading | is an empty run that now stands before the first tab, though neither the
    // picture nor the marker got in. A refused insertion can therefore still alter the item list.
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("|→|ab|*x|→|/y|cd"))
        << "no picture while the control takes none";
}

// Cutting a run before its first character leaves an empty run in front of the picture, hence
// |▣|abcd at offset 0 and the double | behind the marker. In ab|→ no run follows the tab, so there
// is nothing to cut and the picture stands right behind it.
TEST_F(FTItemEditingTest, InsertingPictures)
{
    // With a bold default, the closing run shows as *, which proves that it takes the paragraph
    // style and not the plain look of ab.
    BoldDefaultStyle();
    struct Case
    {
        QString notation;
        int32_t offset;
        QString after;
    };
    const Case cases[] = {
        {QStringLiteral("abcd"), 2, QStringLiteral("ab|▣|cd")},
        {QStringLiteral("abcd"), 0, QStringLiteral("|▣|abcd")},
        {QStringLiteral("abcd"), 9, QStringLiteral("abcd|▣")},
        {QStringLiteral("ab|→"), 3, QStringLiteral("ab|→|▣|*")},      // a run in the paragraph style closes
        {QStringLiteral("ab|◆|cd"), 3, QStringLiteral("ab|◆||▣|cd")}, // after the marker
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        EXPECT_TRUE(MarksDirty(
            [&] { paragraph->insertPicture(Offset(c.offset), kittest::MarkerItem::SmallImage()); }));
        EXPECT_EQ(Describe(*paragraph), c.after) << c.notation.toStdString() << " at " << c.offset;
    }
    control.AllowPictures = false;
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("abcd"));
    // Refused before the run is cut: abcd stays one item and the paragraph isn't registered.
    EXPECT_FALSE(MarksDirty([&] { paragraph->insertPicture(Offset(2), Picture()); }));
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("abcd"));
}

// Deleting a character merges nothing. Without its tab a|→|b stays two runs, a|b, although they
// look alike.
TEST_F(FTItemEditingTest, DeletingACharacter)
{
    struct Case
    {
        QString notation;
        int32_t position;
        QString after;
    };
    const Case cases[] = {
        {QStringLiteral("abcd"), 2, QStringLiteral("acd")},
        {QStringLiteral("abcd"), 4, QStringLiteral("abc")},
        {QStringLiteral("a|→|b"), 2, QStringLiteral("a|b")}, // the tab item goes
        {QStringLiteral("ab|◆"), 3, QStringLiteral("ab")},
        {QStringLiteral("a|b"), 1, QStringLiteral("|b")}, // an emptied run stays
        // Nothing outside the text: Backspace with the caret one past the end
        // must not take a marker there.
        {QStringLiteral("ab|◆"), 4, QStringLiteral("ab|◆")},
        {QStringLiteral("abcd"), 9, QStringLiteral("abcd")},
        {QStringLiteral("→|ab"), 0, QStringLiteral("→|ab")},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        // The expected registration follows from the row itself: an edit that leaves the notation
        // as it was must not register the paragraph.
        const bool changes = c.after != c.notation;
        EXPECT_EQ(MarksDirty([&] { paragraph->deleteCharacter(Position(c.position)); }), changes);
        EXPECT_EQ(Describe(*paragraph), c.after) << c.notation.toStdString() << " at " << c.position;
    }
}

// Both ends belong to the range, so 2-3 in abcd leaves ad, and a reversed range such as 3-2
// deletes nothing. Runs emptied at the ends stay: ab|cd cut from 0 to 9 becomes two empty runs,
// written as a single |.
TEST_F(FTItemEditingTest, DeletingARange)
{
    control.SpellCheckWhileTyping = true;
    struct Case
    {
        QString notation;
        int32_t from;
        int32_t to;
        QString after;
    };
    const Case cases[] = {
        {QStringLiteral("abcd"), 2, 3, QStringLiteral("ad")},
        {QStringLiteral("ab|→|cd"), 2, 4, QStringLiteral("a|d")},
        {QStringLiteral("ab|→|cd"), 3, 3, QStringLiteral("ab|cd")},
        {QStringLiteral("a|▣|b"), 2, 2, QStringLiteral("a|b")},
        {QStringLiteral("a|▣|b|▣|c"), 2, 4, QStringLiteral("a|c")}, // picture ends go whole, leaving no run
        {QStringLiteral("abcd"), 3, 2, QStringLiteral("abcd")},
        {QStringLiteral("▣"), 1, 1, QStringLiteral("")},
        {QStringLiteral("ab|▣|cd"), 1, 5, QStringLiteral("|")},
        {QStringLiteral("ab|cd"), 0, 9, QStringLiteral("|")},
        {QStringLiteral("ab|cd"), 7, 9, QStringLiteral("ab|cd")},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        const std::string label =
            c.notation.toStdString() + " " + std::to_string(c.from) + "-" + std::to_string(c.to);
        // Unlike deleteCharacter, deleting a range doesn't register the paragraph, even when text
        // goes, so the calling code has to mark it for composition itself.
        EXPECT_FALSE(MarksDirty([&] { paragraph->deleteSegment(Position(c.from), Position(c.to)); }))
            << label;
        EXPECT_EQ(Describe(*paragraph), c.after) << label;
        // Spelling is due again only if something was deleted and characters remain: abcd cut to
        // ad is marked, while ab|▣|cd cut to two empty runs has length 0 and is not.
        EXPECT_EQ(paragraph->isSpellingDirty(), c.after != c.notation && paragraph->getLength() > 0) << label;
    }
    // The empty notation stands both for no items and for one empty run, so the row with a lone
    // picture can't tell them apart; the item count can.
    const FTParagraphPtr empty = Paragraph(QStringLiteral("▣"));
    empty->deleteSegment(Position(1), Position(1));
    EXPECT_EQ(empty->getItemCount(), 0) << "until run merging adds a run";
}

// The cut falls before the given character of the item: 3 in abcd gives ab|cd, and 1 leaves an
// empty run in front. Both halves keep the look, as *a|*b shows. A place beyond the run or an
// index without an item changes nothing.
TEST_F(FTItemEditingTest, SplittingRuns)
{
    struct Case
    {
        QString notation;
        int32_t index;
        int32_t positionInItem;
        QString after;
    };
    const Case cases[] = {
        {QStringLiteral("abcd"), 0, 1, QStringLiteral("|abcd")},
        {QStringLiteral("abcd"), 0, 3, QStringLiteral("ab|cd")},
        {QStringLiteral("abcd"), 0, 5, QStringLiteral("abcd")},
        {QStringLiteral("abcd"), 1, 1, QStringLiteral("abcd")},
        {QStringLiteral("*ab|cd"), 0, 2, QStringLiteral("*a|*b|cd")},
        // A tab or marker is never doubled.
        {QStringLiteral("a|→|b"), 1, 1, QStringLiteral("a|→|b")},
        {QStringLiteral("a|◆|b"), 1, 1, QStringLiteral("a|◆|b")},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        EXPECT_FALSE(MarksDirty([&] { paragraph->splitItem(c.index, c.positionInItem); }));
        EXPECT_EQ(Describe(*paragraph), c.after) << c.notation.toStdString() << " " << c.index;
    }

    struct Found
    {
        QString notation;
        int32_t position;
        // The index of the item that starts at the position once the cut is made: position 3 in
        // abcd gives ab|cd and 1, the run cd.
        int32_t index;
        QString after;
    };
    const Found found[] = {
        {QStringLiteral("abcd"), 3, 1, QStringLiteral("ab|cd")},
        {QStringLiteral("a|→|b"), 2, 1, QStringLiteral("a|→|b")}, // the tab starts with it
        {QStringLiteral("abcd"), 9, 1, QStringLiteral("abcd")},   // the count beyond the text
    };
    for (const Found& f : found) {
        const FTParagraphPtr paragraph = Paragraph(f.notation);
        EXPECT_EQ(paragraph->findAndSplitSegment(Position(f.position)), f.index) << f.notation.toStdString();
        EXPECT_EQ(Describe(*paragraph), f.after) << f.notation.toStdString();
    }
}

// The range is cut out so that items first to last hold it and nothing else: 2-3 in abcd gives
// a|bc|d with first and last both 1. Within a single run, a range from its first character also
// cuts off an empty run in front, so 1-2 gives |ab|cd and index 1, not 0.
TEST_F(FTItemEditingTest, PreparingARangeCutsItIntoWholeItems)
{
    struct Case
    {
        QString notation;
        int32_t from;
        int32_t to;
        // Stands for both the returned flag and the registration, not for a changed notation: 3-3
        // in ab|→|cd is true although the tab already stood alone and nothing was cut.
        bool changes;
        QString after;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {
        {QStringLiteral("abcd"), 2, 3, true, QStringLiteral("a|bc|d"), 1, 1},
        {QStringLiteral("ab|cd"), 2, 3, true, QStringLiteral("a|b|c|d"), 1, 2},
        {QStringLiteral("ab|cd"), 1, 3, true, QStringLiteral("ab|c|d"), 0,
         1}, // no cut before the first character
        {QStringLiteral("abcd"), 1, 2, true, QStringLiteral("|ab|cd"), 1, 1},
        {QStringLiteral("abcd"), 0, 4, true, QStringLiteral("|abcd"), 1, 1},
        {QStringLiteral("ab|→|cd"), 3, 3, true, QStringLiteral("ab|→|cd"), 1, 1},
        {QStringLiteral("ab|→|cd"), 2, 4, true, QStringLiteral("a|b|→|c|d"), 1, 3},
        {QStringLiteral(""), 5, 9, true, QStringLiteral(""), 0, 0}, // the one empty run takes it
        {QStringLiteral("abcd"), 0, 0, false, QStringLiteral("abcd"), -9, -9},
        {QStringLiteral("abcd"), 7, 9, false, QStringLiteral("abcd"), -9, -9},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        // No item has the index -9, so finding it afterwards shows that a refused range leaves
        // first and last untouched.
        int32_t first = -9;
        int32_t last = -9;
        bool changes = false;
        const std::string label =
            c.notation.toStdString() + " " + std::to_string(c.from) + "-" + std::to_string(c.to);
        EXPECT_EQ(MarksDirty([&] {
                      changes = FTParagraphInternals::setupChange(*paragraph, c.from, c.to, first, last);
                  }),
                  c.changes)
            << label;
        EXPECT_EQ(changes, c.changes) << label;
        EXPECT_EQ(Describe(*paragraph), c.after) << label;
        EXPECT_EQ(first, c.first) << label;
        EXPECT_EQ(last, c.last) << label;
    }
}

// Both ends belong to the copy, so 3-5 in abcdefg gives cde. A reversed range still gives a
// paragraph, one with two empty runs, and not null.
TEST_F(FTItemEditingTest, PartialCopies)
{
    struct Case
    {
        QString notation;
        int32_t from;
        int32_t to;
        QString copy;
    };
    const Case cases[] = {
        {QStringLiteral("abcdefg"), 3, 5, QStringLiteral("cde")},
        {QStringLiteral("abcdefg"), 1, 7, QStringLiteral("abcdefg")},
        {QStringLiteral("ab|→|cd"), 2, 4, QStringLiteral("b|→|c")},
        {QStringLiteral("ab|→|cd"), 4, 5, QStringLiteral("|cd")},
        {QStringLiteral("ab|cd"), 3, 2, QStringLiteral("|")},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        paragraph->setAlignment(3);
        const FTParagraphPtr copy = paragraph->clone(Position(c.from), Position(c.to));
        EXPECT_EQ(Describe(*copy), c.copy) << c.notation.toStdString();
        EXPECT_EQ(Describe(*paragraph), c.notation) << "the source is unchanged";
        // The copy carries the alignment over but not the identity: it has no index, shown by -1,
        // and an id of its own.
        EXPECT_EQ(copy->getAbsoluteIndex(), -1);
        EXPECT_NE(copy->getId(), paragraph->getId());
        EXPECT_EQ(copy->getAlignment(), 3);
    }
}

// Every edit leaves the cached texts as a fresh build would give them. The
// caches are built before each edit, so typing and deleting go through the
// path that keeps them instead of building them again.
TEST_F(FTItemEditingTest, CachedTextsFollowEveryEdit)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab|→|cd|▣|ef|◆|gh|∅|ij"));
    // The fixed seed repeats the same edits on each run with the same standard library, so a step
    // named in a failure can be reached again. Another library may spread the numbers differently.
    std::mt19937 random(37);
    // Both 0 and most can come up. A negative bound is raised to 0, because the distribution
    // requires its lower bound not to exceed the upper one.
    const auto upTo = [&random](int32_t most) {
        return std::uniform_int_distribution<int32_t>(0, std::max(most, 0))(random);
    };
    const QStringList texts = {QStringLiteral("x"), QStringLiteral("yz"), QString(QChar(0x00E9))};
    for (int step = 0; step < 3000; ++step) {
        paragraph->getText(false);
        paragraph->getText(true);
        const int32_t length = paragraph->getLength();
        // Three of the ten kinds type and two delete a character, so about half the steps are of
        // these sorts. The default branch below is reached by 9 alone.
        const int32_t kind = upTo(9);
        switch (kind) {
        case 0:
        case 1:
        case 2:
            paragraph->insertString(Offset(upTo(length)), texts.at(upTo(2)));
            break;
        case 3:
        case 4:
            // Reaches from 0 to one past the end, so both positions just outside the text come up
            // and must leave it alone.
            paragraph->deleteCharacter(Position(upTo(length + 1)));
            break;
        case 5:
            paragraph->insertTabCharacter(Offset(upTo(length)));
            break;
        case 6:
            paragraph->insertObjects(Offset(upTo(length)), {upTo(1) ? Tab() : FTObjectPtr(Marker())});
            break;
        case 7: {
            const int32_t from = upTo(length);
            // The end may lie up to three characters behind the start and so beyond the text.
            paragraph->deleteSegment(Position(from), Position(from + upTo(3)));
            break;
        }
        case 8:
            // Can also name the index one past the last item and places outside the run, which
            // must change nothing.
            paragraph->splitItem(upTo(paragraph->getItemCount()), upTo(4));
            break;
        default:
            paragraph->optimizeParagraph();
            break;
        }
        paragraph->updatePositions(false);
        // Stops at the first difference, since each later step builds on the same paragraph and
        // would only repeat the error.
        ASSERT_EQ(paragraph->getText(false), FreshText(*paragraph, false))
            << "step " << step << " kind " << kind;
        ASSERT_EQ(paragraph->getText(true), FreshText(*paragraph, true))
            << "step " << step << " kind " << kind;
        int32_t characters = 0;
        for (int32_t index = 0; index < paragraph->getItemCount(); ++index)
            characters += paragraph->getItem(index)->getLength();
        // The length is compared with the sum over the items, so a count kept wrongly by one edit
        // shows at that step.
        ASSERT_EQ(paragraph->getLength(), characters) << "step " << step;
    }
}

} // namespace
