// The record of what composition must redo, and the background passes over
// the paragraphs, ticked by hand.

#include "../lines/LineTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/layout/FTBaseTimer.h"

namespace {

using kittest::LineFixture;

class FTDocumentTimersTest : public LineFixture
{
protected:
    FTDocumentTimersTest() { control.setInitialized(true); }

    void ComposeAll()
    {
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            Plain(*document->getParagraph(index));
        document->markAllParagraphsDirty();
        document->markAllPagesDirty();
        document->compose(0);
    }

    // The texts the host was asked to check, in order.
    QStringList Checked() const
    {
        QStringList texts;
        for (const auto& event : control.raisedEvents())
            if (event.name == QStringLiteral("SpellCheckParagraph")) texts << event.arguments.value(0);
        return texts;
    }

    static int Ticks(FTBaseTimer& timer)
    {
        int ticks = 0;
        while (timer.isRunning() && ticks < 100) {
            timer.Event_Action();
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(FTDocumentTimersTest, TheDirtySet)
{
    Build(QStringLiteral("a\nb\nc"));
    for (const int32_t index : {-1, 3, 1, 1})
        document->setDirtyParagraph(index);
    EXPECT_EQ(document->getDirtyIndexes(), std::vector<int32_t>{1}) << "outside ignored, twice once";
    EXPECT_TRUE(document->hasDirtyParagraphs());
    document->setCleanParagraph(1);
    EXPECT_FALSE(document->hasDirtyParagraphs());

    document->setDirtyParagraph(2);
    document->removeParagraph(2);
    document->markAllParagraphsDirty();
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{0, 1})) << "exactly the paragraphs";

    ComposeAll();
    EXPECT_FALSE(document->hasDirtyParagraphs()) << "composition empties the set";
    EXPECT_FALSE(document->areAllPagesDirty());
    document->getParagraph(1)->makeDirty();
    document->clearDirtyParagraphs();
    document->scanForDirtyParagraphs();
    EXPECT_EQ(document->getDirtyIndexes(), std::vector<int32_t>{1}) << "rebuilt from the flags";
}

TEST_F(FTDocumentTimersTest, MarkingTheParagraphsInView)
{
    // Ten one-line paragraphs, four lines on a page of 72 without margins,
    // a pitch of 82 with the gap.
    SetTextArea(1.0, 1.0);
    Build(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj"));
    ComposeAll();
    ASSERT_EQ(document->getNumberOfPages(), 3);
    control.setDisplaySize(100, 50);
    struct Case
    {
        int32_t y, before, after;
        std::vector<int32_t> dirty;
    };
    const Case cases[] = {
        {0, 0, 0, {0, 1, 2, 3}},    {-82, 5, 0, {0, 1, 2, 3, 4, 5, 6, 7}}, {-82, 0, 9, {4, 5, 6, 7, 8, 9}},
        {-100, 0, 0, {4, 5, 6, 7}}, {-120, 0, 0, {4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        control.setDisplayPosition(0, c.y);
        document->clearDirtyParagraphs();
        document->markAllVisibleParagraphsDirty(c.before, c.after);
        EXPECT_EQ(document->getDirtyIndexes(), c.dirty) << c.y << " " << c.before << " " << c.after;
    }
}

TEST_F(FTDocumentTimersTest, MarkingTheSlicesLastDrawnInNormalView)
{
    control.Mode = 1;
    Build(QStringLiteral("a\nb\nc\nd\ne\nf"));
    ComposeAll();
    document->getPage(0)->setNormalModeRange(2, 3);
    document->clearDirtyParagraphs();
    document->markAllVisibleParagraphsDirty(5, 5);
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{2, 3})) << "the pages around do not count";
}

TEST_F(FTDocumentTimersTest, ASpellingPassAsksTheHostForEveryParagraphWithText)
{
    Build(QStringLiteral("ab\n\n   \ncd"));
    FTSpellCheckTimer& timer = *document->getSpellCheckTimer();
    document->checkSpelling(true);
    EXPECT_EQ(timer.getMode(), FTBaseTimer::ModeMultiple);
    EXPECT_EQ(Ticks(timer), 5) << "one tick a paragraph and one that ends the pass";
    EXPECT_EQ(Checked(), (QStringList{QStringLiteral("ab"), QStringLiteral("cd")}));
    EXPECT_EQ(timer.getMode(), FTBaseTimer::ModeOff);

    control.clearRaisedEvents();
    document->checkSpelling(false);
    EXPECT_EQ(Checked(), (QStringList{QStringLiteral("ab"), QStringLiteral("cd")})) << "all at once";
}

TEST_F(FTDocumentTimersTest, ARestartDuringAPassGivesOneMorePass)
{
    Build(QStringLiteral("a\nb\nc"));
    for (FTBaseTimer* timer : {static_cast<FTBaseTimer*>(document->getSpellCheckTimer()),
                               static_cast<FTBaseTimer*>(document->getUpdateDataTimer())}) {
        timer->restart();
        timer->Event_Action();
        EXPECT_FALSE(timer->getNeedsRestart()) << "a pass begins";
        for (int asked = 0; asked < 3; ++asked)
            timer->restart();
        EXPECT_EQ(Ticks(*timer), 3 + 4) << "the rest of this pass and one more";
        EXPECT_EQ(timer->getIndex(), 0);
    }
}

TEST_F(FTDocumentTimersTest, AFailingParagraphIsLoggedOnceAndThePassGoesOn)
{
    Build(QStringLiteral("ok\nbad\nfine"));
    control.hostEvents().SpellCheckParagraph = [](const QString& text) -> std::vector<FTSpellCheckWord> {
        if (text == QStringLiteral("bad")) throw std::runtime_error("the checker failed");
        return {};
    };
    VizuModule_Log::TestCapture log;
    document->checkSpelling(true);
    FTSpellCheckTimer& timer = *document->getSpellCheckTimer();
    EXPECT_EQ(Ticks(timer), 4);
    EXPECT_EQ(Checked(), (QStringList{QStringLiteral("ok"), QStringLiteral("bad"), QStringLiteral("fine")}));
    const QStringList errors = log.Messages(VizuModule_Log::e_Level::Error);
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.front().contains(QStringLiteral("FTSpellCheckTimer.Event_Action")));
}

TEST_F(FTDocumentTimersTest, KilledAndReleasedTimersDoNothing)
{
    Build(QStringLiteral("a\nb"));
    FTSpellCheckTimer& timer = *document->getSpellCheckTimer();
    timer.restart();
    timer.kill();
    EXPECT_EQ(timer.getMode(), FTBaseTimer::ModeOff);
    timer.restart();
    timer.Event_Action();
    EXPECT_FALSE(timer.isRunning()) << "without its document a tick stops the timer";
    EXPECT_TRUE(Checked().isEmpty());

    document->releaseThreads();
    document->restartUpdateData();
    document->checkSpelling(true);
    EXPECT_FALSE(document->getSpellCheckTimer());
}

TEST_F(FTDocumentTimersTest, TheDataPassWalksEveryParagraphWhateverThePictures)
{
    Build(QStringLiteral("a\n▣\nb"));
    control.AllowBackgroundUpdates = false;
    const auto picture = std::dynamic_pointer_cast<FTPicture>(document->getParagraph(1)->getItem(0));
    ASSERT_TRUE(picture);
    picture->markForUpdate();
    EXPECT_EQ(Ticks(*document->getUpdateDataTimer()), 4);
    EXPECT_TRUE(picture->needsDataUpdate()) << "background updates are off";
}

} // namespace
