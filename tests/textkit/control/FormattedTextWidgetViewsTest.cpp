// The control's views, zoom, page, editing state and content: what each
// setter changes, records for undo, raises and redraws.

#include "ControlTestSupport.h"
#include "framework/Exceptions.h"
#include "tests/common/TestPaths.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/undo/FTCUndoManager.h"

#include <optional>
#include <QFile>
#include <QRandomGenerator>
#include <string>

namespace {

using namespace controltest;

// Each test gets a freshly opened control, with its redraws counted in drawn and its raised events
// listed in control->events. Both are running totals, so a test that checks one step on its own
// resets them just before that step.
class FormattedTextWidgetViewsTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        control = Open(400, 300);
        control->hostEvents().PostDisplayDraw = [this](FTGraphics&) { ++drawn; };
        // Drops whatever opening the control raised, so that TextChanges() starts at zero in each
        // test.
        control->events.clear();
    }
    QString Paragraphs() const { return ParagraphTexts(*control->getDoc()); }
    int TextChanges() const { return control->Count(QStringLiteral("TextChanged")); }
    FTCUndoManager& undo() const { return *control->getUndoManager(); }

    std::unique_ptr<TestControl> control;
    int drawn = 0;
};

TEST_F(FormattedTextWidgetViewsTest, PageAndNormalViewScrollToTheTopAndOnlyPageViewChangesTheText)
{
    // Long enough that vScrollTo(500) has somewhere to go in a control 300 pixels high; otherwise
    // the check for position 0 would prove nothing.
    control->setText(Lines(200));
    const struct
    {
        std::function<void()> set;
        int32_t mode;
        int textChanges;
    } cases[] = {{[&] { control->setNormalViewMode(); }, 1, 0}, {[&] { control->setPageViewMode(); }, 0, 1}};
    // The normal view comes first, so that the page view is entered from another mode and not from
    // the one the control opens in.
    for (const auto& c : cases) {
        control->vScrollTo(500);
        // Hidden on purpose: the check after the setter then shows that the setter itself brings
        // the bar back.
        control->showHorizontalScrollbar(false);
        control->events.clear();
        c.set();
        EXPECT_EQ(control->Mode, c.mode);
        EXPECT_EQ(TextChanges(), c.textChanges) << c.mode;
        EXPECT_EQ(control->getYDisplayPosition(), 0) << c.mode;
        EXPECT_FALSE(control->getHScrollbar()->isHidden()) << c.mode;
    }
}

TEST_F(FormattedTextWidgetViewsTest, EditViewResetsTheZoomOnceAndHidesTheHorizontalBar)
{
    control->setScale(2.0, true);
    EXPECT_EQ(TextChanges(), 1);
    control->events.clear();
    // The zoom goes from 2.0 back to 1.0 here, and that reset accounts for the single TextChanged.
    control->setEditViewMode(0.06);
    EXPECT_EQ(control->getScale(), 1.0);
    EXPECT_EQ(control->getDisplayScale(), 1.0);
    EXPECT_EQ(TextChanges(), 1) << "from the zoom, still in page view";
    EXPECT_TRUE(control->getHScrollbar()->isHidden());
    EXPECT_FALSE(control->getVerticalScrollbar()->isHidden());
    EXPECT_EQ(control->getDoc()->getTopMargin(), 0.06);
    EXPECT_FALSE(control->isUpdateInhibited());

    control->events.clear();
    // The zoom is already 1.0, so no TextChanged is raised although the margins change. The
    // arguments are left, right, top and bottom, while the form with one argument above sets the
    // top margin.
    control->setEditViewMode(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(TextChanges(), 0);
    const FTDocument& document = *control->getDoc();
    EXPECT_EQ(std::make_tuple(document.getLeftMargin(), document.getRightMargin(), document.getTopMargin(),
                              document.getBottomMargin()),
              std::make_tuple(0.1, 0.2, 0.3, 0.4));

    control->setSingleViewMode(0.5);
    EXPECT_TRUE(control->isSingleViewMode());
    EXPECT_FALSE(control->getHScrollbar()->isHidden()) << "single view scrolls across";
}

TEST_F(FormattedTextWidgetViewsTest, TheZoomIsRefusedAtZeroAndBelowAndInEditView)
{
    // Each row gives a preparation, the zoom asked for and whether to update, then the expected
    // scale, display scale and number of redraws. The row with 0.5 and no update shows the two
    // scales parting: the scale becomes 0.5 while the display stays at 1.0 and nothing is drawn.
    const struct
    {
        std::function<void()> before;
        double zoom;
        bool update;
        double scale;
        double displayScale;
        int draws;
    } cases[] = {
        {[] {}, 0.0, true, 1.0, 1.0, 0},
        {[] {}, -2.0, true, 1.0, 1.0, 0},
        {[] {}, 0.5, false, 0.5, 1.0, 0},
        {[] {}, 1.5, true, 1.5, 1.5, 1},
        {[&] { control->setEditViewMode(0.06); }, 2.0, true, 1.0, 1.0, 0},
    };
    for (const auto& c : cases) {
        // Page view has to come before the reset, because in edit view a zoom is refused.
        control->setPageViewMode();
        control->setScale(1.0, false);
        c.before();
        // Zeroed after the preparation, so that redraws caused by switching the view are not
        // counted against the zoom.
        drawn = 0;
        control->setScale(c.zoom, c.update);
        EXPECT_EQ(control->getScale(), c.scale) << c.zoom;
        EXPECT_EQ(control->getDisplayScale(), c.displayScale) << c.zoom;
        EXPECT_EQ(drawn, c.draws) << c.zoom;
    }
}

TEST_F(FormattedTextWidgetViewsTest, MarginsAreAnUndoStepOnlyWhenOneChanges)
{
    // Gives the margins known values. The check below also relies on at least one of the opening
    // margins differing from 1, since equal margins would record no step.
    control->setMargins(1, 1, 1, 1);
    ASSERT_EQ(undo().getUndoName(), QStringLiteral("Margins"));
    undo().clear();
    control->events.clear();

    control->setMargins(1, 1, 1, 1);
    EXPECT_FALSE(undo().isUndoable());
    EXPECT_EQ(TextChanges(), 0);

    // One differing margin is enough: only the bottom goes from 1 to 0.5, and the undo brings it
    // back to 1.0.
    control->setMargins(1, 1, 1, 0.5);
    EXPECT_EQ(undo().getUndoName(), QStringLiteral("Margins"));
    EXPECT_EQ(TextChanges(), 1);
    undo().undo();
    EXPECT_EQ(control->getDoc()->getBottomMargin(), 1.0);
}

TEST_F(FormattedTextWidgetViewsTest, APageSizeChangeRedrawsButIsNoUndoStep)
{
    // This is the size the page already has, so the call must neither raise an event nor redraw.
    control->setPageSize(8.5, 11.0);
    EXPECT_EQ(TextChanges(), 0);
    EXPECT_EQ(drawn, 0);

    control->setPageSize(8.27, 11.69);
    EXPECT_EQ(TextChanges(), 1);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(control->getDoc()->getPageWidth(), 8.27);
    EXPECT_FALSE(undo().isUndoable());
}

TEST_F(FormattedTextWidgetViewsTest, ParagraphIndentsMustLeaveTheColumnOnThePage)
{
    control->setMargins(1, 1, 1, 1);
    // With margins of 1 on a page 8.5 wide, the left edge must stay strictly below the right one.
    // Indents of 0.5 and 0.5 give 1.5 and 7.0, which is valid; 6.0 and 0.5 give 7.0 on both sides,
    // which is not. A first indent of -1.5 starts the line at -0.5, off the page, and 6.5 starts
    // it at 7.5, right on the right margin.
    const struct
    {
        double left;
        double right;
        double firstIndent;
        bool valid;
    } cases[] = {
        {0.5, 0.5, 0.0, true},   {6.0, 0.5, 0.0, false}, // 1 + 6 is not below 8.5 - 1 - 0.5
        {0.0, 0.0, -1.0, true},                          // the first line starts at the page's edge
        {0.0, 0.0, -1.5, false}, {0.0, 0.0, 6.5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(control->isValidParagraphMargins(c.left, c.right, c.firstIndent), c.valid)
            << c.left << " " << c.right << " " << c.firstIndent;
}

TEST_F(FormattedTextWidgetViewsTest, TheLockMakesTheControlReadOnlyOnlyWhenItChanges)
{
    control->setLocked(true);
    EXPECT_TRUE(control->isLocked());
    EXPECT_TRUE(control->ReadOnly);
    // Makes the control editable while it is still locked, so that a repeated setLocked(true)
    // would show if it set ReadOnly again.
    control->setReadOnly(false);
    control->setLocked(true);
    EXPECT_FALSE(control->ReadOnly) << "an unchanged lock leaves the editing state";

    control->setReadOnly(true);
    control->setParagraphStyle(0);
    EXPECT_FALSE(undo().isUndoable()) << "a read-only control takes no paragraph style";
    // The lock is still on here, so the step recorded next shows that ReadOnly, and not the lock,
    // decides whether a paragraph style is taken.
    control->setReadOnly(false);
    control->setParagraphStyle(0);
    EXPECT_EQ(undo().getUndoName(), QStringLiteral("Paragraph Style"));
}

TEST_F(FormattedTextWidgetViewsTest, NewContentLeavesNothingToUndoAndIsOneTextChange)
{
    // The closing \par ends the only paragraph and must not leave an empty second one, which would
    // show as a trailing "|" in the expected text.
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 from {\\b RTF}\\par}");
    // A second control writes the XML, so the test follows the kit's own format without a copy of
    // it here.
    const auto source = Open(300, 200);
    source->setText(QStringLiteral("from\nkit XML"));
    const QString xml = source->getDoc()->getXML();
    const struct
    {
        const char* name;
        std::function<void()> set;
        QString text;
    } cases[] = {
        {"text", [&] { control->setText(QStringLiteral("plain\ntext")); }, QStringLiteral("plain|text")},
        {"RTF", [&] { control->setRTF(rtf); }, QStringLiteral("from RTF")},
        {"kit XML", [&] { control->setXML(xml); }, QStringLiteral("from|kit XML")},
    };
    for (const auto& c : cases) {
        // Two steps followed by one undo leave one step on each side of the history, so that both
        // the undo and the redo check below can fail.
        control->setMargins(2, 2, 2, 2); // something to undo
        control->setMargins(1, 1, 1, 1);
        undo().undo(); // and something to redo
        // The margin steps raise events and redraw as well, so the counts start again just before
        // the content is set.
        control->events.clear();
        drawn = 0;
        c.set();
        EXPECT_EQ(Paragraphs(), c.text) << c.name;
        EXPECT_FALSE(undo().isUndoable()) << c.name;
        EXPECT_FALSE(undo().isRedoable()) << c.name;
        EXPECT_EQ(TextChanges(), 1) << c.name;
        // The number of redraws is left open, while the text change above must be raised exactly
        // once.
        EXPECT_GE(drawn, 1) << c.name;
        EXPECT_FALSE(control->isUpdateInhibited()) << c.name;
    }
}

TEST_F(FormattedTextWidgetViewsTest, RtfThatOtherProgramsWroteLoads)
{
    for (const char* file : {"story-libreoffice.rtf", "story-pandoc.rtf"}) {
        QFile source(qmtest::paths::TestData(u"/textkit/") + QLatin1String(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file;
        // Latin-1 turns each byte into the character of the same value, so the reader gets the
        // file's bytes unaltered, and decoding the umlauts is left to it.
        control->setRTF(QString::fromLatin1(source.readAll()));
        EXPECT_EQ(Paragraphs(), QStringLiteral("The harbour lay quiet, bold words and italic words.|"
                                               "Die Fähre legte um Viertel nach acht ab; Grüße an Jürgen."))
            << file;
        QStringList bold;
        const FTParagraph& first = *control->getDoc()->getParagraph(0);
        // Items that are not style runs make the cast return null and are skipped. The comparison
        // expects a single entry, so bold text split over two runs, or a run that takes in a
        // neighbouring blank, fails too.
        for (int32_t i = 0; i < first.getItemCount(); ++i)
            if (const auto run = std::dynamic_pointer_cast<FTStyleRun>(first.getItem(i)); run && run->bold)
                bold << run->getText(false);
        EXPECT_EQ(bold, QStringList{QStringLiteral("bold words")}) << file;
        EXPECT_FALSE(undo().isUndoable()) << file;
    }
}

TEST_F(FormattedTextWidgetViewsTest, ContentThatFailsToLoadLeavesTheUpdatesAsTheyWere)
{
    EXPECT_THROW(control->setXML(QStringLiteral("<not kit")), XmlException);
    EXPECT_FALSE(control->isUpdateInhibited());
    // The second round starts with updates inhibited, which tells restoring the earlier state
    // apart from simply switching updates on again.
    control->setInhibitUpdates(true);
    EXPECT_THROW(control->setXML(QStringLiteral("<not kit")), XmlException);
    EXPECT_TRUE(control->isUpdateInhibited());
    control->setInhibitUpdates(false);
    EXPECT_EQ(control->getDoc()->getParagraphCount(), 1);
}

TEST_F(FormattedTextWidgetViewsTest, AnUpdateComposesAgainEveryPageOnceTheParagraphCountChanged)
{
    // Make gives a control that has not been set up, unlike Open; its update must return early and
    // leave updateFlag as it was.
    auto unopened = Make(300, 200);
    unopened->updateFlag = true;
    unopened->update(true, true, 0);
    EXPECT_TRUE(unopened->updateFlag) << "nothing before the set-up";

    FTDocument& document = *control->getDoc();
    // Composes the pages and lets the control note the present paragraph count, which the later
    // updates are compared with.
    control->update(true, true, 0);
    ASSERT_FALSE(document.areAllPagesDirty());
    // Goes straight to the document, so the control learns of the new paragraph only from the
    // count at its next update.
    document.addNewParagraph(document.getParagraph(0).get());
    // This update notices the changed count and marks the pages dirty without composing them; the
    // next one, with its first argument true, composes them.
    control->update(false, false, 0);
    EXPECT_TRUE(document.areAllPagesDirty());
    control->update(true, false, 0);
    EXPECT_FALSE(document.areAllPagesDirty());
    control->update(false, false, 0);
    EXPECT_FALSE(document.areAllPagesDirty()) << "the count is the same as last time";
}

// Random runs of view, zoom, margin, page and scroll changes keep the control
// consistent, and undoing every step gives back the margins from before the
// first "Margins" step (the views set margins of their own, without undo).
TEST_F(FormattedTextWidgetViewsTest, RandomViewChangesKeepTheControlConsistent)
{
    // Fixed seeds make a failing run repeatable, and the message names the seed, step and action
    // to look at.
    for (const quint32 seed : {73u, 1234u, 99991u}) {
        QRandomGenerator random(seed);
        // Replaces the fixture's control, so the drawing hook from SetUp is gone and drawn says
        // nothing in this test.
        control = Open(400, 300);
        control->setText(Lines(120));
        const FTDocument& document = *control->getDoc();
        const auto margins = [&] {
            return std::make_tuple(document.getLeftMargin(), document.getRightMargin(),
                                   document.getTopMargin(), document.getBottomMargin());
        };
        std::optional<std::tuple<double, double, double, double>> beforeFirstStep;
        // Quarter steps from 0 to 2.0, because the upper bound of bounded() is exclusive.
        const auto inches = [&] { return random.bounded(0, 9) * 0.25; };
        for (int step = 0; step < 120; ++step) {
            // Gives 0 to 8; the 8 falls to the default branch, which scrolls across.
            const int action = random.bounded(0, 9);
            switch (action) {
            case 0:
                control->setPageViewMode();
                break;
            case 1:
                control->setNormalViewMode();
                break;
            case 2:
                control->setEditViewMode(inches());
                break;
            case 3:
                control->setSingleViewMode(inches());
                break;
            case 4:
                // The zoom runs from 0.25 to 3.0, so it is never refused for being zero or below.
                control->setScale(0.25 + random.bounded(0, 12) * 0.25, random.bounded(0, 2) == 1);
                break;
            case 5: {
                // Read before the call, as the margins are overwritten by it. It is kept only when
                // this call gives the history its first step; margins equal to the present ones
                // record nothing, and a later call then supplies the value.
                const auto before = margins();
                control->setMargins(inches(), inches(), inches(), inches());
                if (!beforeFirstStep && undo().isUndoable()) beforeFirstStep = before;
                break;
            }
            case 6:
                // Widths from 4 to 11 and heights from 5 to 12. The smallest width with margins of
                // 2 on both sides leaves a column of no width, which the control has to survive.
                control->setPageSize(4.0 + random.bounded(0, 8), 5.0 + random.bounded(0, 8));
                break;
            case 7:
                // Reaches past both ends on purpose; the check on the bars below requires the
                // value to be held between 0 and the maximum.
                control->vScrollTo(random.bounded(-50, 5000));
                break;
            default:
                control->hScrollTo(random.bounded(-50, 500));
                break;
            }
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) +
                                      " action " + std::to_string(action);
            ASSERT_FALSE(control->isUpdateInhibited()) << where;
            for (const FTScrollbar* bar : {control->getHScrollbar(), control->getVerticalScrollbar()})
                ASSERT_TRUE(bar->value() >= 0 && bar->value() <= bar->maximum()) << where;
            // The display moves against the bar: a bar at 40 puts the content at -40.
            ASSERT_EQ(control->getXDisplayPosition(), -control->getHScrollbar()->value()) << where;
            ASSERT_EQ(control->getHScrollbar()->isHidden(), control->isEditViewMode()) << where;
            if (control->isEditViewMode() || control->isSingleViewMode()) {
                ASSERT_EQ(control->getScale(), 1.0) << where;
            }
            // The display fills what the bars leave (a hidden bar keeps a pixel).
            const int right = control->getVerticalScrollbar()->isHidden() ? 1 : kBarThickness;
            // In edit view, for example, the horizontal bar is hidden, so the height is 300 - 1 -
            // 1 = 298.
            const int bottom = control->getHScrollbar()->isHidden() ? 1 : kBarThickness + 1;
            ASSERT_EQ(QSize(control->getDisplayWidth(), control->getDisplayHeight()),
                      QSize(400 - right - 1, 300 - bottom - 1))
                << where;
        }
        // Stops here if no margin step was recorded, since the optional read below would then be
        // empty.
        ASSERT_TRUE(beforeFirstStep) << "seed " << seed;
        while (undo().isUndoable())
            undo().undo();
        EXPECT_EQ(margins(), *beforeFirstStep) << "seed " << seed;
    }
}

} // namespace
