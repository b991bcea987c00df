/*
 * Checks what all items of a paragraph share: selection, positions, colours, XML attributes, the
 * record of the last drawing, and what a copy or a restored snapshot takes over. A probe item with
 * a chosen length and fixed measures isolates the base class, while tabs and text runs serve where
 * XML, cloning or real text is needed. Selections and positions count characters from 1, and a
 * range of -1..-1 means none. Many tests are tables whose cases each build a fresh item, apply one
 * step and compare the resulting state.
 */
#include "textkit/runs/FTObject.h"

#include "framework/Dictionary.h"
#include "RunTestSupport.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QGuiApplication>
#include <QPalette>
#include <string>
#include <utility>

namespace {

// An item of any length whose measuring hooks answer fixed values and that
// counts its paint events.
class ProbeItem : public FTObject
{
public:
    // The true passed to the base gives the probe an id of its own. The length never changes
    // afterwards, so cutting a probe moves its selection only.
    ProbeItem(FormattedText* control, int32_t length) : FTObject(control, true), m_length(length) {}
    int32_t getLength() const override { return m_length; }
    int backgroundPaints = 0;
    int foregroundPaints = 0;

protected:
    // Height and ascent grow with the scale, so a test can tell whether the scale was passed on.
    double Event_Height(double scale) override { return 15.0 * scale; }
    double Event_Ascent(double scale) override { return 11.0 * scale; }
    void Event_PaintBackground(FTGraphics&, int32_t, int32_t, int32_t, int32_t, double, double, bool,
                               double) override
    {
        // Counts the call and paints nothing; what matters is whether the base reaches the hook at
        // all.
        ++backgroundPaints;
    }
    void Event_PaintForeground(FTGraphics&, int32_t, int32_t, int32_t, int32_t, double, double, bool,
                               double) override
    {
        ++foregroundPaints;
    }

private:
    int32_t m_length;
};

class FTObjectTest : public kittest::RunFixture
{
};

struct Selection
{
    int32_t start;
    int32_t end;
    bool operator==(const Selection&) const = default;
};

void PrintTo(const Selection& s, std::ostream* os)
{
    *os << s.start << ".." << s.end;
}

Selection SelectionOf(const FTObject& item)
{
    Selection s{};
    item.getSelection(s.start, s.end);
    return s;
}

TEST_F(FTObjectTest, BareItemIsOneCharacterThatMeasuresNothing)
{
    const auto item = std::make_shared<FTObject>(&control, false);
    const auto numbered = std::make_shared<FTObject>(&control, true);
    EXPECT_EQ(item->getId(), 0);
    EXPECT_GT(numbered->getId(), 0);

    EXPECT_FALSE(item->isSelected());
    // This is the empty range that the other tests compare with as well.
    EXPECT_EQ(SelectionOf(*item), (Selection{-1, -1}));
    // Starting from 1 shows that all three values are really written.
    int32_t page = 1, x = 1, y = 1;
    item->getLastDrawnCoordinates(page, x, y);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(x, -11);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(item->getBackgroundColor(), 0xFFFFFFu);
    EXPECT_FALSE(item->useBackgroundColor());

    EXPECT_EQ(item->getLength(), 1);
    // The raw text is one NUL character, not an empty string, so it agrees with the length of 1;
    // the other form gives a blank.
    EXPECT_EQ(item->getText(true), QString(QChar(0)));
    EXPECT_EQ(item->getText(false), QStringLiteral(" "));
    EXPECT_EQ(item->getCharacter(1), QStringLiteral("@"));
    // The answer is the last character that fits, and 0 means that not even the first one does,
    // whatever the room.
    EXPECT_EQ(item->seekEndPosition(1, 500), 0) << "a bare item never fits";
    EXPECT_TRUE(item->isMonolithic());
    EXPECT_EQ(item->getWidth(1.0, 0.0) + item->getWidth(1, 1, 1.0, 0.0) + item->getHeight(1.0) +
                  item->getAscent(1.0) + item->getDescent(1.0),
              0.0);
    EXPECT_FALSE(item->callConstructContextualMenu(nullptr, 0, 0));
    EXPECT_FALSE(item->callContextualMenuAction(nullptr));
    EXPECT_EQ(item->clone(), nullptr) << "every item kind makes its own copy; the bare base makes none";
}

TEST_F(FTObjectTest, DescentIsHeightLessAscent)
{
    ProbeItem item(&control, 1);
    // At scale 2 the probe is 30 high with an ascent of 22, which leaves 8.
    EXPECT_EQ(item.getDescent(2.0), 8.0);
}

TEST_F(FTObjectTest, SelectSegmentStoresOnlyRangesInsideTheItem)
{
    // A range is dropped when it is reversed (3..2), starts below 1 (0..0) or starts past the end
    // (5..6 of 4). An end past the item is stored as given, so 2..9 of 4 stays 2..9, and readers
    // of a selection must not take its end for a valid character.
    const struct
    {
        int32_t length, from, to;
        Selection expected;
        bool empty;
    } cases[] = {
        {4, 3, 2, {-1, -1}, false}, {4, 0, 0, {-1, -1}, false}, {4, 5, 6, {-1, -1}, false},
        {4, 2, 9, {2, 9}, false},   {0, 1, 1, {-1, -1}, true},
    };
    for (const auto& c : cases) {
        ProbeItem item(&control, c.length);
        item.selectSegment(c.from, c.to);
        EXPECT_EQ(SelectionOf(item), c.expected) << c.from << ".." << c.to << " of " << c.length;
        // An item of length 0 stores no range for 1..1 and yet counts as selected, so a range of
        // -1..-1 alone does not prove that an item is unselected.
        EXPECT_EQ(item.isSelected(), c.empty || c.expected.end != -1);
    }

    ProbeItem empty(&control, 0);
    empty.selectAll();
    // Selecting all gives 1..length, which for length 0 is the reversed range 1..0. Clearing then
    // has to remove both this range and the mark of an empty selection.
    EXPECT_EQ(SelectionOf(empty), (Selection{1, 0}));
    EXPECT_TRUE(empty.isSelected()) << "an empty item counts as selected";
    empty.clearSelection();
    EXPECT_EQ(SelectionOf(empty), (Selection{-1, -1}));
    EXPECT_FALSE(empty.isSelected());
}

TEST_F(FTObjectTest, CuttingAnItemKeepsItsSelectionOnTheSurvivingCharacters)
{
    // deleteLeft(n) makes character n the first, deleteRight(n) keeps the first n, and
    // deleteMid(a, b) removes a to b inclusive. Left 3 turns 2..6 into 0..4: the start of 0 says
    // the selection began before the item. Right 4 turns 2..9 into 2..5, one past the four
    // characters kept, so it runs on beyond the item. Mid 3-5 takes 3 off positions after the gap,
    // 9 becoming 6, and moves a start inside the gap to 3 and an end inside it to 2.
    const struct
    {
        const char* cut;
        Selection before;
        std::function<void(FTObject&)> apply;
        Selection after;
    } cases[] = {
        {"left 3", {2, 6}, [](FTObject& o) { o.deleteLeft(3); }, {0, 4}},
        {"left 1", {2, 6}, [](FTObject& o) { o.deleteLeft(1); }, {2, 6}},
        {"left 3, all gone", {1, 2}, [](FTObject& o) { o.deleteLeft(3); }, {-1, -1}},
        {"right 4", {2, 9}, [](FTObject& o) { o.deleteRight(4); }, {2, 5}},
        {"right 4, all gone", {5, 9}, [](FTObject& o) { o.deleteRight(4); }, {-1, -1}},
        {"right 4, all kept", {1, 3}, [](FTObject& o) { o.deleteRight(4); }, {1, 3}},
        {"mid 3-5 around", {1, 9}, [](FTObject& o) { o.deleteMid(3, 5); }, {1, 6}},
        {"mid 3-5 from inside", {4, 9}, [](FTObject& o) { o.deleteMid(3, 5); }, {3, 6}},
        {"mid 3-5 after", {6, 9}, [](FTObject& o) { o.deleteMid(3, 5); }, {3, 6}},
        {"mid 3-5 at its start", {3, 9}, [](FTObject& o) { o.deleteMid(3, 5); }, {3, 6}},
        {"mid 3-5 end inside", {1, 4}, [](FTObject& o) { o.deleteMid(3, 5); }, {1, 2}},
        {"mid 3-5 end at its end", {1, 5}, [](FTObject& o) { o.deleteMid(3, 5); }, {1, 2}},
        {"mid 3-5 before", {1, 2}, [](FTObject& o) { o.deleteMid(3, 5); }, {1, 2}},
        {"mid 3-5 all gone", {3, 5}, [](FTObject& o) { o.deleteMid(3, 5); }, {-1, -1}},
    };
    for (const auto& c : cases) {
        ProbeItem item(&control, 10);
        item.selectSegment(c.before.start, c.before.end);
        c.apply(item);
        EXPECT_EQ(SelectionOf(item), c.after) << c.cut;
    }

    // Selected by the empty mark alone, without a range. Shifting the -1 values as if they were
    // characters would produce a false range, so the cuts must recognise them.
    ProbeItem unselected(&control, 10);
    unselected.setEmptySelect(true);
    unselected.deleteLeft(3);
    unselected.deleteRight(2);
    EXPECT_EQ(SelectionOf(unselected), (Selection{-1, -1})) << "cuts leave an item without a range alone";
    EXPECT_TRUE(unselected.isSelected());
}

TEST_F(FTObjectTest, BaseStyleKindsTouchOnlyLinesAndTextColour)
{
    // Every item starts with both lines on and a text colour, so what a kind clears becomes
    // visible. Kind 0 clears all three whether switched on or off, kind 3 rules the underline,
    // kind 4 the strikethrough, and kind 1 changes nothing in the base.
    const struct
    {
        int32_t kind;
        bool on;
        bool underline, strikeThrough;
        FTColor textColor;
    } cases[] = {
        {0, true, false, false, 0},        {0, false, false, false, 0},     {3, false, false, true, 0x123456},
        {4, false, true, false, 0x123456}, {1, true, true, true, 0x123456},
    };
    for (const auto& c : cases) {
        FTObject item(&control, false);
        item.underline = true;
        item.strikeThrough = true;
        item.textColor = 0x123456;
        item.changeStyle(c.kind, c.on);
        EXPECT_EQ(item.underline, c.underline) << c.kind;
        EXPECT_EQ(item.strikeThrough, c.strikeThrough) << c.kind;
        EXPECT_EQ(item.textColor, c.textColor) << c.kind;
    }
}

TEST_F(FTObjectTest, PositionsFollowTheLengthWhenNumbered)
{
    ProbeItem item(&control, 4);
    item.setPosition(3);
    item.setLinePosition(0);
    EXPECT_EQ(item.getStartPosition(), 3);
    // The end is inclusive: 3 + 4 - 1 = 6 in the paragraph, and 0 + 4 - 1 = 3 on the line.
    EXPECT_EQ(item.getEndPosition(), 6);
    EXPECT_EQ(item.getEndLinePosition(), 3);
}

TEST_F(FTObjectTest, EndsFollowTheLengthAfterTheTextChanged)
{
    // A run numbered in its paragraph and on its line whose text changes
    // before anything numbers it again: its ends are those of the characters
    // it holds now, and so are its copy's.
    const struct
    {
        const char* what;
        // insertText and deleteText take positions in the paragraph, where the run covers 5 to 8,
        // while keepRange and deleteRight count within the run itself.
        std::function<void(FTStyleRun&)> edit;
        int32_t length;
    } cases[] = {
        {"text appended", [](FTStyleRun& r) { r.appendText(QStringLiteral("xyz")); }, 7},
        {"text typed inside", [](FTStyleRun& r) { r.insertText(6, QStringLiteral("xy")); }, 6},
        {"a character deleted", [](FTStyleRun& r) { r.deleteText(5); }, 3},
        {"cut to a range", [](FTStyleRun& r) { r.keepRange(2, 3); }, 2},
        {"emptied", [](FTStyleRun& r) { r.deleteRight(0); }, 0},
    };
    for (const auto& c : cases) {
        auto run = Run(QStringLiteral("abcd"));
        // Both numbers are set before the edit and not again after it, so the ends below can be
        // right only if they follow the present length.
        run->setPosition(5);
        run->setLinePosition(2);
        c.edit(*run);
        ASSERT_EQ(run->getLength(), c.length) << c.what;
        // For the emptied run this is 5 + 0 - 1 = 4, one before its start. An empty item therefore
        // ends before it begins, which code comparing the two positions has to expect.
        EXPECT_EQ(run->getEndPosition(), 5 + c.length - 1) << c.what;
        EXPECT_EQ(run->getEndLinePosition(), 2 + c.length - 1) << c.what;
        EXPECT_EQ(run->cloneAs<FTObject>()->getEndPosition(), 5 + c.length - 1) << c.what << ": the copy";
    }
}

TEST_F(FTObjectTest, ALookupAfterAMergeThatNumberedNothingFindsTheGrownRun)
{
    // Text of the same look joins the last run without numbering the items
    // again: the characters it brought are still found in that run.
    const auto paragraph = std::make_shared<FTParagraph>(&control, 0, 0);
    // The paragraph is emptied first so that the count of 1 below speaks only of the runs added
    // here.
    paragraph->clearItems(-1);
    paragraph->addObjects({Run(QStringLiteral("ab"))});
    // The run looks like the one before it, so its text is appended there and no second item
    // appears.
    paragraph->addObject(Run(QStringLiteral("cd")));
    ASSERT_EQ(paragraph->getItemCount(), 1);
    ASSERT_EQ(paragraph->getItem(0)->getText(false), QStringLiteral("abcd"));
    // Character 4 is the "d" that came with the merge. A lookup relying on an end of 2 from the
    // earlier numbering would not find it.
    EXPECT_EQ(paragraph->findItem(FTParagraphOffset(4), false), 0);
    int32_t index = -1;
    int32_t inItem = -1;
    paragraph->findRunItem(FTItemPosition(4), index, inItem);
    // The item index counts from 0 and the character in the item from 1, hence 0 and 4 for the
    // last character of the first item.
    EXPECT_EQ(std::make_pair(index, inItem), std::make_pair(0, 4));
}

TEST_F(FTObjectTest, ColoursStayWhateverElseTheItemComesToHold)
{
    // The background and mark colours stand beside the selection and the
    // drawing state, made when one of them is first needed: every colour,
    // the white an element without one reads and the black of a new item
    // among them, stays through what makes that record, a copy, and a copy
    // onto an item that holds other colours and a record of its own.
    const struct
    {
        const char* what;
        // The two ways of making a tab differ in the mark colour they start with: black for a new
        // item, white for an element that names none.
        const char* element; // none: a new tab
        FTColor background;
        FTColor mark;
    } cases[] = {
        {"a new item", nullptr, 0xFFFFFF, 0x000000},
        {"an element without colours", "<FTTab/>", 0xFFFFFF, 0xFFFFFF},
        {"a black mark read", "<FTTab m=\"true\" mc=\"0 0 0\"/>", 0xFFFFFF, 0x000000},
        {"a mark colour", "<FTTab m=\"true\" mc=\"255 0 0\"/>", 0xFFFFFF, 0xFF0000},
        {"a mark colour with the mark off", "<FTTab mc=\"1 2 3\"/>", 0xFFFFFF, 0x010203},
        {"a background", "<FTTab bc=\"16 32 48\" bcd=\"true\"/>", 0x102030, 0xFFFFFF},
        {"a background out of force", "<FTTab bc=\"1 2 3\"/>", 0x010203, 0xFFFFFF},
    };
    // Besides the control case that does nothing, each step gives the item state of another kind:
    // a selection, a trim side or a drawing position. Every colour case runs through every step, 7
    // * 4 = 28 combinations, because the order in which state arises must not matter.
    const struct
    {
        const char* what;
        std::function<void(FTObject&)> step;
    } steps[] = {
        {"left alone", [](FTObject&) {}},
        {"selected", [](FTObject& item) { item.selectAll(); }},
        {"trimmed", [](FTObject& item) { item.setTrimSide(1); }},
        {"drawn",
         [](FTObject& item) {
             kittest::RunFixture::Drawn(10, 10, [&](FTGraphics& g) {
                 item.drawForeground(g, 1, 3, 4, 0, 100, 0.0, 0.0, false, 1.0);
             });
         }},
    };
    const auto colours = [](const FTObject& item) {
        return std::make_pair(item.getBackgroundColor(), item.getMarkColor());
    };
    for (const auto& c : cases) {
        for (const auto& s : steps) {
            const std::string what = std::string(c.what) + ", " + s.what;
            const auto item =
                c.element ? std::make_shared<FTTab>(&control, Element(QString::fromLatin1(c.element)), true)
                          : Tab();
            // Taken before the step, so the comparison below also catches a colour or flag that
            // starts to be written, or stops being written, because of the step.
            const QString xml = ItemXml(*item);
            s.step(*item);
            EXPECT_EQ(colours(*item), std::make_pair(c.background, c.mark)) << what;
            EXPECT_EQ(ItemXml(*item), xml) << what;

            const auto copy = item->cloneAs<FTObject>();
            EXPECT_EQ(colours(*copy), colours(*item)) << what << ": the copy";

            // The target holds both colours and a selection of its own beforehand. Restoring must
            // overwrite these with the source's values, even where the source has only defaults,
            // or the old colours would shine through.
            auto other = Tab();
            other->changeBackgroundColor(0x445566);
            other->changeMark(0x00FF00);
            other->selectAll();
            other->restoreFrom(*item);
            EXPECT_EQ(colours(*other), colours(*item)) << what << ": onto an item with colours";
            EXPECT_EQ(ItemXml(*other), ItemXml(*item)) << what << ": onto an item with colours";
        }
    }
}

TEST_F(FTObjectTest, BaseAttributesAreWrittenOnlyWhenSetInTheirOrder)
{
    // The handler supplies the text for the tag, which is written in Base64 as tg. It has to be in
    // place before the item is turned into XML.
    control.hostEvents().XmlEncodeTag = [](FTBase&) { return QStringLiteral("host"); };
    auto tab = Tab();
    QMModule_FTC::SetStyleID(*tab, 3);
    tab->changeBackgroundColor(0x102030);
    tab->changeMark(0xFF0000);
    tab->strikeThrough = true;
    tab->textColor = 0x0000FF;
    tab->underline = true;
    EXPECT_EQ(ItemXml(*tab),
              QStringLiteral("<FTTab bc=\"16 32 48\" bcd=\"true\" m=\"true\" mc=\"255 0 0\" "
                             "st=\"true\" tc=\"0 0 255\" u=\"true\" tg=\"aG9zdA==\" style=\"3\" />"));

    // Without a handler no tg is written. The style number is written even for a tab whose style
    // was never set, here as 1.
    control.hostEvents().XmlEncodeTag = nullptr;
    auto plain = Tab();
    plain->underline = true;
    EXPECT_EQ(ItemXml(*plain), QStringLiteral("<FTTab u=\"true\" style=\"1\" />"))
        << "false flags and black text are left out";
}

TEST_F(FTObjectTest, BaseAttributesReadBackWithTheirDefaults)
{
    QString decodedTag;
    // Set before the items are built, because the elements are read in the constructor. It
    // receives the text already decoded and keeps it for the checks below.
    control.hostEvents().XmlDecodeTag = [&](const QString& text, FTBase&) { decodedTag = text; };

    const FTObject bare(&control, Element(QStringLiteral("<FTTab/>")), true);
    EXPECT_EQ(bare.getBackgroundColor(), 0xFFFFFFu);
    EXPECT_FALSE(bare.useBackgroundColor());
    EXPECT_EQ(bare.getMarkColor(), 0xFFFFFFu) << "an element without a mark colour reads white";
    EXPECT_EQ(bare.textColor, 0u);
    EXPECT_FALSE(bare.marked || bare.strikeThrough || bare.underline);
    EXPECT_TRUE(decodedTag.isEmpty());

    // The colour and its flag are read independently: without bcd the value is kept for reading
    // but is not used as a background.
    const FTObject outOfForce(&control, Element(QStringLiteral("<FTTab bc=\"1 2 3\"/>")), true);
    EXPECT_EQ(outOfForce.getBackgroundColor(), 0x010203u);
    EXPECT_FALSE(outOfForce.useBackgroundColor()) << "a colour without bcd stays out of force";

    // Carries all the base attributes at once. The capital "TRUE" shows that flags are read
    // without regard to case.
    const FTObject full(
        &control,
        Element(QStringLiteral("<FTTab bc=\"16 32 48\" bcd=\"TRUE\" m=\"true\" mc=\"255 0 0\" "
                               "st=\"true\" tc=\"0 0 255\" u=\"true\" tg=\"aG9zdA==\"/>")),
        true);
    EXPECT_TRUE(full.useBackgroundColor());
    EXPECT_EQ(full.getBackgroundColor(), 0x102030u);
    EXPECT_TRUE(full.marked && full.strikeThrough && full.underline);
    EXPECT_EQ(full.getMarkColor(), 0xFF0000u);
    EXPECT_EQ(full.textColor, 0x0000FFu);
    EXPECT_EQ(decodedTag, QStringLiteral("host"));
}

TEST_F(FTObjectTest, DrawingRecordsWhereAndPaintsOnlyItemsWithCharacters)
{
    ProbeItem item(&control, 3);
    ProbeItem empty(&control, 0);
    // Foreground and background get different y values, 17 and 5. The 17 read back below shows
    // that the foreground call sets the record and the later background call leaves it alone.
    kittest::RunFixture::Drawn(10, 10, [&](FTGraphics& g) {
        item.drawForeground(g, 2, 40, 17, 0, 100, 0.0, 0.0, false, 1.0);
        item.drawBackground(g, 40, 5, 0, 100, 5.0, 15.0, false, 1.0);
        empty.drawBackground(g, 40, 5, 0, 100, 5.0, 15.0, false, 1.0);
    });
    int32_t page = 0, x = 0, y = 0;
    item.getLastDrawnCoordinates(page, x, y);
    EXPECT_EQ(page, 2);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 17);
    EXPECT_EQ(item.backgroundPaints, 1);
    EXPECT_EQ(empty.backgroundPaints, 0) << "an item of length 0 paints no background";

    // A plain base item, whose class adds no paint hooks of its own; the position must be kept by
    // the drawing call itself and not by a hook.
    FTObject bare(&control, false);
    kittest::RunFixture::Drawn(
        10, 10, [&](FTGraphics& g) { bare.drawForeground(g, 1, 7, 9, 0, 100, 0.0, 0.0, false, 1.0); });
    bare.getLastDrawnCoordinates(page, x, y);
    EXPECT_EQ(x, 7) << "recorded without a paint handler too";
}

TEST_F(FTObjectTest, CopyGivesValuesAndTagButNotLineOrDrawingState)
{
    // Each property gets a value other than that of a new tab, so whatever the copy lacks is seen
    // to have been left behind and not merely to be equal by chance.
    auto source = Tab();
    source->setTag(std::make_shared<Dictionary>());
    source->setPosition(5);
    source->setLinePosition(8);
    source->selectAll();
    source->changeMark(0x00FF00);
    source->setTrimSide(2);
    kittest::RunFixture::Drawn(
        10, 10, [&](FTGraphics& g) { source->drawForeground(g, 1, 30, 12, 0, 100, 0.0, 0.0, false, 1.0); });

    const auto copy = source->cloneAs<FTObject>();
    ASSERT_TRUE(copy);
    // A copied item keeps its id, unlike a cloned character style, and the tag is the same object
    // rather than a duplicate.
    EXPECT_EQ(copy->getId(), source->getId());
    EXPECT_EQ(copy->tag().ToObject(), source->tag().ToObject());
    EXPECT_EQ(copy->getStartPosition(), 5);
    // A tab is one character long, so selecting all of it gives 1..1.
    EXPECT_EQ(SelectionOf(*copy), (Selection{1, 1}));
    EXPECT_TRUE(copy->marked);
    EXPECT_EQ(copy->getMarkColor(), 0x00FF00u);
    EXPECT_EQ(copy->getTrimSide(), 2);
    EXPECT_EQ(copy->getStartLinePosition(), 0) << "line positions are the copy's own";
    int32_t page = 0, x = 0, y = 0;
    copy->getLastDrawnCoordinates(page, x, y);
    // -11 is the position a new item reports before it was ever drawn.
    EXPECT_EQ(x, -11) << "so is the last drawing";
}

TEST_F(FTObjectTest, RestoringASnapshotTakesBackItsSelectionAndTrimSideAlone)
{
    // The snapshot taken with or without a selection; the item then changed
    // the other way and drawn, so each side holds state the other lacks.
    const struct
    {
        const char* what;
        bool selectedBefore;
        bool emptyRun;
    } cases[] = {
        {"unselected snapshot of a tab", false, false},
        {"selected snapshot of a tab", true, false},
        {"unselected snapshot of an empty run", false, true},
        {"selected snapshot of an empty run", true, true},
    };
    for (const auto& c : cases) {
        // The empty run covers the other form of selection: it has no characters, so its being
        // selected rests on the empty mark and not on a valid range.
        const FTObjectPtr item =
            c.emptyRun ? FTObjectPtr(std::make_shared<FTStyleRun>(&control, true)) : Tab();
        if (c.selectedBefore) {
            item->selectAll();
            item->setTrimSide(3);
        }
        const auto snapshot = item->cloneAs<FTObject>();
        ASSERT_TRUE(snapshot) << c.what;
        if (c.selectedBefore) {
            item->clearSelection();
            item->setTrimSide(0);
        } else {
            // The reverse direction: the snapshot holds no selection and no trim side, and
            // restoring has to remove those the item gained since. Copying only what the snapshot
            // has would leave them in place.
            item->selectAll();
            item->setTrimSide(4);
        }
        // Drawn after the snapshot was taken, so the x of 30 exists only in the item. Restoring
        // must not reset it to the snapshot's value.
        kittest::RunFixture::Drawn(
            10, 10, [&](FTGraphics& g) { item->drawForeground(g, 2, 30, 12, 0, 100, 0.0, 0.0, false, 1.0); });
        // Makes sure the two really differ at this point; otherwise the checks after restoring
        // would pass without restoring anything.
        EXPECT_NE(item->isSelected(), snapshot->isSelected())
            << c.what << ": the snapshot is a copy of its own";

        item->restoreFrom(*snapshot);
        EXPECT_EQ(item->isSelected(), c.selectedBefore) << c.what;
        // The empty mark comes back only for a selected run without characters; a selected tab has
        // a real range and no such mark.
        EXPECT_EQ(item->isEmptySelect(), c.selectedBefore && c.emptyRun) << c.what;
        EXPECT_EQ(SelectionOf(*item), SelectionOf(*snapshot)) << c.what;
        EXPECT_EQ(item->getTrimSide(), c.selectedBefore ? 3 : 0) << c.what;
        int32_t page = 0, x = 0, y = 0;
        item->getLastDrawnCoordinates(page, x, y);
        EXPECT_EQ(x, 30) << c.what << ": the item keeps where it was drawn";
    }
}

TEST_F(FTObjectTest, SelectionColourDependsOnFocusAndOwnBackground)
{
    FTObject item(&control, false);
    control.setFocusState(false);
    EXPECT_EQ(item.getObjectColor(), 0xDADADAu);
    // Even white counts as an own background once it is set, so the highlight darkens by 50 in
    // each channel: 218 - 50 = 168, or 0xA8.
    item.changeBackgroundColor(0xFFFFFF);
    EXPECT_EQ(item.getObjectColor(), 0xA8A8A8u);

    control.setFocusState(true);
    // The palette belongs to the whole application, so it is saved here and put back at the end;
    // otherwise later tests would see the changed highlight colour.
    const QPalette original = QGuiApplication::palette();
    QPalette palette = original;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(0x1E, 0x90, 0xFF));
    QGuiApplication::setPalette(palette);
    // Channel by channel: 30 - 50 stops at 0, 144 - 50 = 94 is 0x5E, and 255 - 50 = 205 is 0xCD.
    // Without the stop, red would wrap around or spoil the other channels.
    EXPECT_EQ(item.getObjectColor(), 0x005ECDu) << "a channel below 50 stops at 0";
    // Without an argument the own background is removed, and the highlight returns to the
    // palette's colour unchanged.
    item.changeBackgroundColor();
    EXPECT_EQ(item.getObjectColor(), 0x1E90FFu);
    QGuiApplication::setPalette(original);
}

TEST_F(FTObjectTest, DumpListsPositionsAndSelection)
{
    ProbeItem item(&control, 3);
    // Positions count in the paragraph and the selection within the item, so the dump shows 4 to 4
    // + 3 - 1 = 6 beside 1 to 2.
    item.setPosition(4);
    item.selectSegment(1, 2);
    QStringList lines;
    item.dump(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Start Position: 4"), QStringLiteral("End Position: 6"),
                                  QStringLiteral("Select Start: 1"), QStringLiteral("Select End: 2")}));
}

} // namespace
