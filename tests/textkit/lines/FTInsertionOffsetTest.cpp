#include "textkit/lines/FTInsertionOffset.h"

#include "../document/DocumentTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/lines/FTInsertionPoint.h"

#include <gtest/gtest.h>

namespace {

// Paragraph lengths 5, 0, 4 and 3.
const QString kLengths5043 = QStringLiteral("abcde\n\nabcd\nabc");

class FTInsertionOffsetTest : public kittest::DocumentFixture
{
protected:
    void SetUp() override { Build(kLengths5043); }

    FTInsertionOffset At(int32_t paragraph, int32_t offset, bool bias = false)
    {
        FTInsertionOffset position(document, 0, 0, bias);
        position.paragraph = paragraph;
        position.offset = offset;
        return position;
    }
    FTInsertionOffset Unset()
    {
        FTInsertionOffset position(document);
        position.clear();
        return position;
    }
    static QString Dump(const FTInsertionOffsetPtr& position)
    {
        return position ? position->dump() : QStringLiteral("none");
    }
};

TEST_F(FTInsertionOffsetTest, SettingClampsIntoTheDocument)
{
    struct Case
    {
        int32_t paragraph;
        int32_t offset;
        QString after;
    };
    const Case cases[] = {
        {7, 2, QStringLiteral("(3, 3, False)")}, {2, 9, QStringLiteral("(2, 5, False)")},
        {1, 3, QStringLiteral("(1, 0, True)")},  {2, -4, QStringLiteral("(2, 0, True)")},
        {2, 4, QStringLiteral("(2, 4, False)")}, {2, 5, QStringLiteral("(2, 5, False)")},
        {0, 0, QStringLiteral("(0, 0, True)")},  {0, 3, QStringLiteral("(0, 3, False)")},
    };
    for (const Case& c : cases) {
        FTInsertionOffset position(document);
        position.set(c.paragraph, c.offset);
        EXPECT_EQ(position.dump(), c.after) << c.paragraph << ", " << c.offset;
    }
    FTInsertionOffset position(document, 2, 2, false);
    EXPECT_THROW(position.set(-1, 2), FTException) << "a negative paragraph names no paragraph";

    // From another position: none is the start; the document stays.
    position.set(nullptr);
    EXPECT_EQ(position.dump(), QStringLiteral("(0, 0, True)"));
    FTInsertionOffset far = At(3, 9, true);
    position.set(&far);
    EXPECT_EQ(position.dump(), QStringLiteral("(3, 4, False)"));
    position.copy(far);
    EXPECT_EQ(position.dump(), QStringLiteral("(3, 9, True)")) << "copy checks nothing";

    const FTInsertionOffset unset = Unset();
    position.copy(unset);
    EXPECT_FALSE(position.isSet());
    EXPECT_EQ(unset.clone()->dump(), QStringLiteral("(0, 0, False)"));
    EXPECT_EQ(FTInsertionOffset(document).dump(), QStringLiteral("(0, 0, True)"));

    document->clearParagraphs();
    FTInsertionOffset alone(document, 4, 4, true);
    alone.checkOffset();
    EXPECT_EQ(alone.dump(), QStringLiteral("(4, 4, True)")) << "nothing to clamp into";
}

TEST_F(FTInsertionOffsetTest, ComparisonPutsUnsetPositionsBelowEverything)
{
    struct Case
    {
        FTInsertionOffset first;
        FTInsertionOffset second;
        int32_t result;
    };
    const Case cases[] = {
        {At(2, 5, true), At(2, 5, false), 0},
        {At(1, 9), At(2, 0), -1},
        {At(2, 3), At(2, 1), 1},
        {At(2, 0), At(1, 9), 1},
        {Unset(), At(0, 0), -1},
        {At(0, 0), Unset(), -1},
        {Unset(), Unset(), -1},
    };
    for (const Case& c : cases) {
        const QString label = c.first.dump() + c.second.dump();
        EXPECT_EQ(c.first.compare(&c.second), c.result) << label.toStdString();
        EXPECT_EQ(c.first == c.second, c.result == 0) << label.toStdString();
        EXPECT_EQ(c.first != c.second, c.result != 0) << label.toStdString();
        EXPECT_EQ(c.first < c.second, c.result < 0) << label.toStdString();
        EXPECT_EQ(c.first > c.second, c.result > 0) << label.toStdString();
        EXPECT_EQ(c.first <= c.second, c.result <= 0) << label.toStdString();
        EXPECT_EQ(c.first >= c.second, c.result >= 0) << label.toStdString();
    }
    const FTInsertionOffset unset = Unset();
    EXPECT_FALSE(unset == unset) << "never equal, not even to itself";
    EXPECT_EQ(At(0, 0).compare(nullptr), -1);
}

TEST_F(FTInsertionOffsetTest, DistanceCountsNoBoundaryAndOneForAnEmptyParagraph)
{
    struct Case
    {
        FTInsertionOffset later;
        FTInsertionOffset earlier;
        int32_t distance;
    };
    const Case cases[] = {
        {At(3, 0), At(0, 5), 5}, {At(0, 5), At(3, 0), -5}, {At(2, 0), At(0, 5), 1},
        {At(1, 0), At(0, 5), 0}, {At(2, 1), At(2, 3), -2}, {At(3, 3), At(0, 0), 13},
        {At(9, 4), At(9, 1), 3}, {Unset(), Unset(), 0},    {At(3, 0, true), At(0, 5, true), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.later - c.earlier, c.distance) << (c.later.dump() + c.earlier.dump()).toStdString();
    EXPECT_THROW(At(9, 0) - At(0, 0), FTException) << "a paragraph on the way is missing";
}

TEST_F(FTInsertionOffsetTest, MovingByACountAcrossParagraphs)
{
    struct Case
    {
        QString notation;
        int32_t paragraph;
        int32_t offset;
        int32_t count;
        QString after;
    };
    const Case cases[] = {
        {kLengths5043, 0, 5, 1, QStringLiteral("(1, 0, True)")},
        {kLengths5043, 1, 0, 1, QStringLiteral("(2, 0, True)")},
        {kLengths5043, 0, 4, 2, QStringLiteral("(1, 0, True)")},
        {kLengths5043, 2, 0, -1, QStringLiteral("(1, 0, True)")},
        {kLengths5043, 1, 0, -1, QStringLiteral("(0, 5, False)")},
        {kLengths5043, 0, 0, -1, QStringLiteral("(0, 0, True)")},
        {kLengths5043, 0, 3, -7, QStringLiteral("(0, 0, True)")},
        {kLengths5043, 3, 3, 1, QStringLiteral("(3, 3, False)")},
        {kLengths5043, 3, 1, 5, QStringLiteral("(3, 3, False)")},
        {kLengths5043, 0, 2, 3, QStringLiteral("(0, 5, False)")},
        {kLengths5043, 2, 3, -3, QStringLiteral("(2, 0, True)")},
        {kLengths5043, 2, 1, 0, QStringLiteral("(2, 1, False)")},
        // Longer moves walk on, a boundary counting one character.
        {kLengths5043, 0, 3, 9, QStringLiteral("(3, 0, True)")},
        {kLengths5043, 3, 2, -9, QStringLiteral("(0, 5, False)")},
        {kLengths5043, 0, 1, 40, QStringLiteral("(3, 3, False)")},
        // An empty last paragraph: its single offset, bias True.
        {QStringLiteral("ab\n"), 0, 1, 4, QStringLiteral("(1, 0, True)")},
        // A surrogate pair is passed whole.
        {QStringLiteral("a\U0001F600b"), 0, 1, 1, QStringLiteral("(0, 3, False)")},
        {QStringLiteral("a\U0001F600b"), 0, 3, -1, QStringLiteral("(0, 1, False)")},
        {QStringLiteral("a\U0001F600b"), 0, 0, 2, QStringLiteral("(0, 3, False)")},
        {QStringLiteral("a\U0001F600b"), 0, 4, -2, QStringLiteral("(0, 1, False)")},
    };
    for (const Case& c : cases) {
        Build(c.notation);
        const FTInsertionOffset from = At(c.paragraph, c.offset, true);
        EXPECT_EQ(Dump(from + c.count), c.after) << from.dump().toStdString() << " + " << c.count;
        EXPECT_EQ(from.dump(), At(c.paragraph, c.offset, true).dump()) << "the operand stays";
    }
    Build(kLengths5043);
    EXPECT_EQ(Dump(2 + At(0, 4)), QStringLiteral("(1, 0, True)"));
    EXPECT_EQ(Dump(At(1, 0) - 1), QStringLiteral("(0, 5, False)"));
    EXPECT_EQ(Dump(1 - At(1, 0)), QStringLiteral("(0, 5, False)"))
        << "a count before the position moves it back too";
    EXPECT_EQ(Dump(At(4, 0) + 1), QStringLiteral("none")) << "no paragraph to move in";
    EXPECT_EQ(Dump(Unset() - 1), QStringLiteral("none"));
}

TEST_F(FTInsertionOffsetTest, BoundaryTests)
{
    struct Case
    {
        FTInsertionOffset position;
        bool beginning, end, paragraphStart, paragraphEnd;
    };
    const Case cases[] = {
        {At(0, 0, false), true, false, true, false},  {At(3, 3, true), false, true, false, true},
        {At(3, 3, false), false, true, false, true},  {At(3, 4, false), false, true, false, true},
        {At(0, 5, false), false, false, false, true}, {At(1, 0, true), false, false, true, false},
        {At(1, 0, false), false, false, false, true}, {At(2, 2, true), false, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string label = c.position.dump().toStdString();
        EXPECT_EQ(c.position.isBeginning(), c.beginning) << label;
        EXPECT_EQ(c.position.isEnd(), c.end) << label;
        EXPECT_EQ(c.position.isBeginningOfParagraph(), c.paragraphStart) << label;
        EXPECT_EQ(c.position.isEndOfParagraph(), c.paragraphEnd) << label;
    }
    EXPECT_THROW(At(7, 0).isEndOfParagraph(), FTException);
    bool atStart = false;
    EXPECT_TRUE(At(2, 2).isBetweenLines(atStart)) << "nothing composed: at the start of a line";
    EXPECT_TRUE(atStart);
}

TEST_F(FTInsertionOffsetTest, MovingToParagraphEnds)
{
    FTInsertionOffset position = At(0, 2);
    position.moveToNextParagraph();
    EXPECT_EQ(position.dump(), QStringLiteral("(1, 0, True)"));
    position.moveToPreviousParagraph();
    EXPECT_EQ(position.dump(), QStringLiteral("(0, 5, False)"));
    position.moveToPreviousParagraph();
    EXPECT_EQ(position.dump(), QStringLiteral("(0, 5, False)")) << "nothing in the first";
    FTInsertionOffset last = At(3, 1);
    last.moveToNextParagraph();
    EXPECT_EQ(last.dump(), QStringLiteral("(3, 1, False)")) << "nothing in the last";
    last.moveToEndOfParagraph();
    EXPECT_EQ(last.dump(), QStringLiteral("(3, 3, False)"));
    last.moveToBeginningOfParagraph();
    EXPECT_EQ(last.dump(), QStringLiteral("(3, 0, True)"));
    last.moveToBeginning();
    EXPECT_EQ(last.dump(), QStringLiteral("(0, 0, True)"));

    FTInsertionOffset unset = Unset();
    unset.moveToPreviousParagraph();
    unset.moveToBeginningOfParagraph();
    EXPECT_FALSE(unset.isSet());
    unset.moveToNextParagraph();
    EXPECT_EQ(unset.dump(), QStringLiteral("(0, 0, True)"));
}

TEST_F(FTInsertionOffsetTest, RangeEndsTakeTheBiasOfTheirParagraphEnds)
{
    struct Case
    {
        FTInsertionOffset start;
        FTInsertionOffset end;
        QString after;
    };
    const Case cases[] = {
        {At(0, 5, true), At(1, 0, true), QStringLiteral("(0, 5, False)(1, 0, False)")},
        {At(1, 0, false), At(1, 0, true), QStringLiteral("(1, 0, True)(1, 0, False)")},
        {At(2, 0, false), At(2, 4, true), QStringLiteral("(2, 0, True)(2, 4, False)")},
        {At(2, 1, true), At(3, 0, false), QStringLiteral("(2, 1, True)(3, 0, True)")},
    };
    for (Case c : cases) {
        FTInsertionOffset::setRelativeEndBias(&c.start, &c.end);
        EXPECT_EQ(c.start.dump() + c.end.dump(), c.after);
    }

    VizuModule_Log::TestCapture capture;
    FTInsertionOffset start = At(0, 0, false);
    FTInsertionOffset dangling = At(8, 2, true);
    FTInsertionOffset::setRelativeEndBias(&start, &dangling);
    EXPECT_TRUE(start.bias) << "kept what was set before the failure";
    EXPECT_TRUE(dangling.bias);
    ASSERT_FALSE(capture.Messages(VizuModule_Log::e_Level::Error).isEmpty());
    EXPECT_TRUE(capture.Messages(VizuModule_Log::e_Level::Error)
                    .first()
                    .startsWith(QStringLiteral("FTInsertionOffset.setRelativeEndBias")));
}

class FTInsertionPointTest : public kittest::DocumentFixture
{
protected:
    void SetUp() override
    {
        Build(kLengths5043);
        control.setInitialized(true);
        control.clearRaisedEvents();
    }
    FTInsertionPoint& caret() { return *document->getInsertionPoint(); }
    QString Caret() { return caret().getOffset()->dump(); }
    int Reports() const
    {
        return static_cast<int>(control.raisedEventNames().count(QStringLiteral("InsertionPointChanged")));
    }
};

TEST_F(FTInsertionPointTest, RequestsAreCorrectedIntoTheDocument)
{
    struct Case
    {
        int32_t paragraph;
        int32_t offset;
        bool bias;
        QString after;
    };
    const Case cases[] = {
        {-3, 7, false, QStringLiteral("(0, 0, True)")},  {9, 1, true, QStringLiteral("(3, 3, False)")},
        {2, -1, false, QStringLiteral("(2, 0, False)")}, {2, 9, true, QStringLiteral("(2, 5, True)")},
        {1, 4, false, QStringLiteral("(1, 0, False)")},  {0, 0, false, QStringLiteral("(0, 0, True)")},
    };
    for (const Case& c : cases) {
        caret().setInsertionPoint(c.paragraph, c.offset, true, c.bias);
        EXPECT_EQ(Caret(), c.after) << c.paragraph << ", " << c.offset;
    }
    document->clearParagraphs();
    caret().setInsertionPoint(2, 2, false, false);
    EXPECT_EQ(Caret(), QStringLiteral("(0, 0, True)"));
}

TEST_F(FTInsertionPointTest, ChangesOfParagraphOrOffsetAreReported)
{
    caret().setInsertionPoint(0, 0, true, false);
    EXPECT_EQ(Reports(), 0) << "the new caret's own place";
    caret().setInsertionPoint(2, 1, false, false);
    EXPECT_EQ(Reports(), 1);
    caret().setInsertionPoint(2, 1, false, true);
    EXPECT_EQ(Reports(), 1) << "a change of bias alone";
    EXPECT_TRUE(caret().getBias());
    const FTParagraphPtr paragraph = document->getParagraph(3);
    document->setInsertionPoint(paragraph.get(), 2, false);
    EXPECT_EQ(Caret(), QStringLiteral("(3, 2, False)"));
    EXPECT_EQ(Reports(), 2);
    EXPECT_EQ(caret().getCurrentParagraph(), paragraph);

    document->removeParagraph(3);
    EXPECT_FALSE(caret().getCurrentParagraph());
    EXPECT_FALSE(caret().getCurrentParagraph()) << "a caret whose paragraph is gone stays unset";
    document->resetInsertionCaret();
    EXPECT_EQ(Caret(), QStringLiteral("(0, 0, True)"));
}

} // namespace
