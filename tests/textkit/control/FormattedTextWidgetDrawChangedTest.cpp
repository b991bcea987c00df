// Drawing only what keys and caret blinks changed: in every view, after each
// step of seeded random typing, deleting, caret moves, line breaks and
// blinks, the display the update timer's tick drew equals that of a twin
// control that draws everything at every tick; and a key that keeps its
// paragraph's lines in place leaves the rest of the display as it was.
//
// QM_DRAW_SEEDS in the environment runs more seeds than the default 12,
// QM_DRAW_FIRST_SEED starts elsewhere.

#include "ControlTestSupport.h"
#include "KeyTestSupport.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <functional>
#include <QRandomGenerator>

namespace {

using namespace controltest;
using kittest::RgbAt;

constexpr uint32_t kScribble = 0xFF0000;

struct View
{
    const char* name;
    std::function<void(TestControl&)> set;
};

const View kViews[] = {
    {"page view", [](TestControl& control) { control.setPageViewMode(); }},
    {"page view at twice the size",
     [](TestControl& control) {
         control.setPageViewMode();
         control.setScale(2.0, true);
     }},
    {"page view at half the size",
     [](TestControl& control) {
         control.setPageViewMode();
         control.setScale(0.5, true);
     }},
    {"text unwrapped", [](TestControl& control) { control.setNormalViewMode(); }},
    {"text unwrapped at twice the size",
     [](TestControl& control) {
         control.setNormalViewMode();
         control.setScale(2.0, true);
     }},
    {"text wrapped to the control", [](TestControl& control) { control.setEditViewMode(0.1); }},
};

const char* const kSteps[] = {"a",    "b",      "Space",    "ä",     "BS",    "Del",    "Left", "Right", "Up",
                              "Down", "Return", "S-Return", "blink", "blink", "C-Left", "End",  "PgDn"};

class FormattedTextWidgetDrawChangedTest : public ControlFixture
{
protected:
    // The caret in the short second paragraph, the first lines in view.
    std::unique_ptr<TestControl> Shown(const View& view)
    {
        auto control = Open(420, 260);
        control->callGotFocus();
        view.set(*control);
        Load(*control,
             QStringLiteral("The ferry left the harbour at a quarter past eight.\nand the gulls|\n") +
                 Lines(120));
        control->update(true, true, 0);
        return control;
    }

    static void Step(TestControl& control, const QString& step, bool& shown)
    {
        if (step == QLatin1String("blink")) {
            shown = !shown;
            control.blinkCaret(shown);
            return;
        }
        // The Edit menu's commands and the look of the selection, or of the
        // word at the caret.
        const std::pair<const char*, std::function<void(TestControl&)>> commands[] = {
            {"undo", [](TestControl& c) { c.editUndoAction(); }},
            {"redo", [](TestControl& c) { c.editRedoAction(); }},
            {"large", [](TestControl& c) { c.changeSize(30); }},
            {"small", [](TestControl& c) { c.changeSize(9); }},
            {"bold", [](TestControl& c) { c.changeBoldStyle(); }},
        };
        for (const auto& [name, command] : commands)
            if (step == QLatin1String(name)) {
                command(control);
                shown = true;
                return;
            }
        Press(control, step);
        shown = true;
    }

    // The tick, then everything drawn again where the tick left the display
    // (the tick itself may move it and draw only what was uncovered).
    static void DrawEverything(TestControl& twin)
    {
        twin.update();
        twin.updateDraw();
        twin.update();
        twin.updateDraw();
    }

    // The first step after which the display of the control that draws what
    // changed differs from that of a twin that draws everything at every
    // tick, with the steps up to it; empty when none does.
    static QString FirstMismatch(TestControl& control, TestControl& twin, const QStringList& steps)
    {
        bool shown = true;
        bool twinShown = true;
        QStringList ran;
        for (const QString& step : steps) {
            ran << step;
            Step(control, step, shown);
            Step(twin, step, twinShown);
            // Home and End move the caret and leave the redraw to the next
            // blink: a blink that keeps the caret as it is comes first here.
            control.blinkCaret(shown);
            twin.blinkCaret(twinShown);
            control.updateDraw();
            DrawEverything(twin);
            if (control.getDisplayPicture() != twin.getDisplayPicture()) return ran.join(QLatin1Char(' '));
        }
        return {};
    }

    // Seeded walks of steps of the kinds, in every view: each ends as the
    // twin's display.
    template <size_t N> void EverySeedMatchesItsTwin(const char* const (&kinds)[N])
    {
        const int seeds = std::max(qEnvironmentVariableIntValue("QM_DRAW_SEEDS"), 12);
        const int first = std::max(qEnvironmentVariableIntValue("QM_DRAW_FIRST_SEED"), 1);
        for (const View& view : kViews) {
            for (int seed = first; seed < first + seeds; ++seed) {
                QRandomGenerator random(static_cast<quint32>(seed));
                QStringList steps;
                for (int i = 0; i < 40; ++i)
                    steps << QString::fromUtf8(kinds[random.bounded(static_cast<int>(N))]);
                auto control = Shown(view);
                auto twin = Shown(view);
                const QString mismatch = FirstMismatch(*control, *twin, steps);
                EXPECT_TRUE(mismatch.isEmpty())
                    << view.name << ", seed " << seed << ": " << mismatch.toStdString();
            }
        }
    }

    // Each sequence of keys in every view ends as the twin's display.
    template <size_t N> void EveryViewMatchesItsTwin(const QStringList (&cases)[N])
    {
        for (const View& view : kViews) {
            for (const QStringList& steps : cases) {
                auto control = Shown(view);
                auto twin = Shown(view);
                const QString mismatch = FirstMismatch(*control, *twin, steps);
                EXPECT_TRUE(mismatch.isEmpty()) << view.name << ": " << mismatch.toStdString();
            }
        }
    }
};

TEST_F(FormattedTextWidgetDrawChangedTest, EveryTickDrawsWhatDrawingEverythingDraws)
{
    EverySeedMatchesItsTwin(kSteps);
}

// Changes of look over a selection or the word at the caret, undone and redone
// in any order, with the changed text selected or not: after each tick the
// display equals the twin's that draws everything.
TEST_F(FormattedTextWidgetDrawChangedTest, UndoAndRedoOfLooksDrawWhatDrawingEverythingDraws)
{
    static const char* const kLookSteps[] = {"S-Left", "S-Right", "S-Up",  "Left",  "Right",
                                             "End",    "a",       "large", "small", "bold",
                                             "undo",   "undo",    "redo",  "redo",  "blink"};
    EverySeedMatchesItsTwin(kLookSteps);
}

// Keys that give the caret's paragraph more or fewer lines move the rows below
// it on the display instead of drawing them again; the display still equals
// the twin's that draws everything.
TEST_F(FormattedTextWidgetDrawChangedTest, KeysThatMoveTheLinesBelowDrawWhatDrawingEverythingDraws)
{
    const QStringList cases[] = {
        {QStringLiteral("S-Return")},
        {QStringLiteral("S-Return"), QStringLiteral("BS")},
        {QStringLiteral("S-Return"), QStringLiteral("S-Return"), QStringLiteral("Up"), QStringLiteral("BS")},
        {QStringLiteral("Up"), QStringLiteral("S-Return"), QStringLiteral("a"), QStringLiteral("Del")},
        QStringList(60, QStringLiteral("a")) << QStringLiteral("BS") << QStringLiteral("BS"),
    };
    EveryViewMatchesItsTwin(cases);
}

// Keys whose new line at the bottom of the view scrolls it by a line, and
// keys that scroll it back up: the display still equals the twin's that
// draws everything.
TEST_F(FormattedTextWidgetDrawChangedTest, KeysThatScrollByLessThanTheViewDrawWhatDrawingEverythingDraws)
{
    const QStringList toBottom = {QStringLiteral("PgDn"), QStringLiteral("End")};
    const QStringList cases[] = {
        toBottom + QStringList(3, QStringLiteral("Return")),
        toBottom + QStringList{QStringLiteral("S-Return"), QStringLiteral("a"), QStringLiteral("S-Return")},
        toBottom + QStringList(60, QStringLiteral("a")),
        toBottom + QStringList(4, QStringLiteral("Down")),
        toBottom + QStringList(2, QStringLiteral("Return")) + QStringList(24, QStringLiteral("Up")),
        QStringList(2, QStringLiteral("PgDn")) + QStringList(24, QStringLiteral("Up")) << QStringLiteral("a"),
        toBottom + QStringList{QStringLiteral("Return"), QStringLiteral("BS"), QStringLiteral("Return"),
                               QStringLiteral("blink"), QStringLiteral("a")},
        QStringList(3, QStringLiteral("PgDn")) + QStringList(30, QStringLiteral("Up"))
            << QStringLiteral("Return") << QStringLiteral("BS"),
    };
    EveryViewMatchesItsTwin(cases);
}

// The same with the style-run tags shown beside the text.
TEST_F(FormattedTextWidgetDrawChangedTest, KeysThatScrollWithTheTagsShownDrawWhatDrawingEverythingDraws)
{
    struct TagsShown
    {
        TagsShown() { QMModule_FTC::g_EnableStyleRunTags = true; }
        ~TagsShown() { QMModule_FTC::g_EnableStyleRunTags = false; }
        TagsShown(const TagsShown&) = delete;
        TagsShown& operator=(const TagsShown&) = delete;
    } shown;
    const QStringList toBottom = {QStringLiteral("PgDn"), QStringLiteral("End")};
    const QStringList cases[] = {
        toBottom + QStringList(3, QStringLiteral("Return")),
        toBottom + QStringList(2, QStringLiteral("Return")) + QStringList(24, QStringLiteral("Up")),
    };
    EveryViewMatchesItsTwin(cases);
}

// Lines that a key moves over the end of a page in page view, pages that
// come or go at the end of the document in view and out of it.
TEST_F(FormattedTextWidgetDrawChangedTest, KeysThatMoveLinesOverPagesDrawWhatDrawingEverythingDraws)
{
    // The caret a few lines above the end of the first page in view.
    const QStringList abovePageEnd =
        QStringList(3, QStringLiteral("PgDn")) + QStringList(6, QStringLiteral("Up"));
    const QStringList cases[] = {
        abovePageEnd + QStringList(4, QStringLiteral("S-Return")) + QStringList(4, QStringLiteral("BS")),
        abovePageEnd + QStringList(70, QStringLiteral("a")),
        abovePageEnd + QStringList(4, QStringLiteral("Return")) + QStringList(4, QStringLiteral("BS")),
        QStringList(6, QStringLiteral("PgDn")) + QStringList(24, QStringLiteral("Return")) +
            QStringList(24, QStringLiteral("BS")),
        QStringList(40, QStringLiteral("Return")) + QStringList(40, QStringLiteral("BS")),
    };
    EveryViewMatchesItsTwin(cases);
}

// Keys that scroll the text across a few columns at a time, to the right
// and back, and far: the display still equals the twin's that draws
// everything, also with the style-run tags shown. Letters, margins and a bold
// word at fractions of a pixel make items, the paragraphs' edges and the
// caret cross the left edge between whole pixels.
TEST_F(FormattedTextWidgetDrawChangedTest, KeysThatScrollAcrossDrawWhatDrawingEverythingDraws)
{
    const QStringList across = QStringList(90, QStringLiteral("a"));
    const QStringList cases[] = {
        across,
        across + QStringList(70, QStringLiteral("Left")),
        across + QStringList{QStringLiteral("Home"), QStringLiteral("End"), QStringLiteral("Up"),
                             QStringLiteral("Down"), QStringLiteral("BS"), QStringLiteral("blink")},
    };
    const struct
    {
        double advance;
        bool tags;
    } settings[] = {{0.5, false}, {0.55, false}, {0.55, true}};
    for (const auto& [advance, tags] : settings) {
        const kittest::FakeMeasurerScope letters({.advancePerPoint = advance});
        QMModule_FTC::g_EnableStyleRunTags = tags;
        // The views that scroll across.
        for (const View& view : {kViews[0], kViews[3], kViews[4]}) {
            for (const QStringList& steps : cases) {
                std::unique_ptr<TestControl> shown[2] = {Shown(view), Shown(view)};
                for (const auto& control : shown) {
                    control->setMargins(0.13, 0.13, 0.25, 0.25);
                    control->getDoc()->selectSegment(1, 4, 1, 7);
                    control->changeBoldStyle();
                    control->getDoc()->setInsertionPoint(1, 13, true);
                    control->update(true, true, 0);
                }
                const QString mismatch = FirstMismatch(*shown[0], *shown[1], steps);
                EXPECT_TRUE(mismatch.isEmpty()) << view.name << ", letters " << advance << " of a point"
                                                << (tags ? ", tags shown: " : ": ") << mismatch.toStdString();
            }
        }
        QMModule_FTC::g_EnableStyleRunTags = false;
    }
}

// Long unwrapped lines, drawn a few words at a time: typing at the end of
// one scrolls the text across, and the columns uncovered are drawn as
// drawing everything draws them, with the fake measurer's letters and with
// the platform's (whose glyphs stand where the shaping puts them), with the
// paragraph marks hidden and shown.
TEST_F(FormattedTextWidgetDrawChangedTest, LongLinesScrolledAcrossDrawWhatDrawingEverythingDraws)
{
    const QString sentence =
        QStringLiteral("The ferry left the harbour at a quarter past eight, and the gulls "
                       "followed it out past the breakwater. ");
    const auto words = [&sentence](int length) {
        return sentence.repeated(length / sentence.size() + 1).left(length);
    };
    QString text = words(420) + QStringLiteral("|\n");
    for (int i = 0; i < 30; ++i)
        text += words(200 + (i * 53) % 400) + QLatin1Char('\n');
    QStringList steps;
    for (const QChar key : QStringLiteral("ab cd efg hij klm nop qrs tuv wxy z"))
        steps << (key == QLatin1Char(' ') ? QStringLiteral("Space") : QString(key));
    const QStringList cases[] = {
        steps + steps,
        steps + QStringList(40, QStringLiteral("Left")) +
            QStringList{QStringLiteral("End"), QStringLiteral("BS")},
    };
    const std::shared_ptr<const FTTextMeasurer> measurers[] = {FTUtilities::getMeasurer(),
                                                               std::make_shared<FTQtTextMeasurer>()};
    for (const auto& measurer : measurers) {
        const auto previous = FTUtilities::setMeasurer(measurer);
        for (const View& view : {kViews[3], kViews[4]}) {
            for (const QStringList& keys : cases) {
                std::unique_ptr<TestControl> shown[2] = {Open(420, 260), Open(420, 260)};
                for (const auto& control : shown) {
                    // The paragraph marks after the lines' ends too.
                    control->ShowInvisibles = &keys == &cases[1];
                    control->ShowPilcrows = control->ShowInvisibles;
                    control->callGotFocus();
                    view.set(*control);
                    // As the story field unwrapped: a page of 100 inches.
                    control->adjustPageSize();
                    Load(*control, text);
                    control->update(true, true, 0);
                }
                const QString mismatch = FirstMismatch(*shown[0], *shown[1], keys);
                EXPECT_TRUE(mismatch.isEmpty())
                    << view.name << (measurer == measurers[1] ? ", platform letters: " : ": ")
                    << mismatch.toStdString();
                EXPECT_LT(shown[0]->getXDisplayPosition(), 0) << view.name << ": the keys scrolled across";
            }
        }
        FTUtilities::setMeasurer(previous);
    }
}

// Typing at the right edge of the unwrapped text scrolls it across by a
// letter: the display moves by the letter and only the columns it uncovers
// are drawn, so a mark far from the caret's paragraph moves with it.
TEST_F(FormattedTextWidgetDrawChangedTest, AScrollAcrossMovesTheDisplayAndDrawsOnlyTheUncoveredColumns)
{
    auto control = Shown(kViews[3]);
    Press(*control, QStringLiteral("a"));
    control->updateDraw();
    int32_t across = control->getXDisplayPosition();
    for (int key = 0; key < 100 && control->getXDisplayPosition() == across; ++key) {
        Press(*control, QStringLiteral("a"));
        control->updateDraw();
    }
    ASSERT_LT(control->getXDisplayPosition(), across) << "the keys scrolled across";
    const int y = control->getDisplayHeight() - 8;
    const int x = 200;
    FTGraphics* g = control->getDisplay();
    g->SetForeColor(kScribble);
    g->FillRect(x, y, 2, 2);
    across = control->getXDisplayPosition();
    Press(*control, QStringLiteral("a"));
    control->updateDraw();
    const int32_t by = control->getXDisplayPosition() - across;
    ASSERT_LT(by, 0) << "the key scrolled across";
    EXPECT_EQ(RgbAt(control->getDisplayPicture(), x + by, y), kScribble);
    EXPECT_NE(RgbAt(control->getDisplayPicture(), x, y), kScribble);
}

// Letters that wrap the caret's line at the bottom of the text wrapped to
// the control scroll it down: the display moves up by the rows scrolled and
// only the rows it uncovers are drawn, so a mark far from the caret's
// paragraph moves with it.
TEST_F(FormattedTextWidgetDrawChangedTest, AScrollDownByALineMovesTheDisplayAndDrawsOnlyTheUncoveredRows)
{
    const View& view = kViews[5];
    auto control = Shown(view);
    const auto pressUntilScrolled = [&control](const QString& key) {
        const int32_t before = control->getYDisplayPosition();
        for (int count = 0; count < 200 && control->getYDisplayPosition() == before; ++count) {
            Press(*control, key);
            control->updateDraw();
        }
        return control->getYDisplayPosition() - before;
    };
    // The caret on the bottom line.
    ASSERT_LT(pressUntilScrolled(QStringLiteral("Down")), 0) << view.name;
    ASSERT_LT(pressUntilScrolled(QStringLiteral("a")), 0) << view.name << ": the letters scrolled down";
    const int y = 40;
    const int x = 200;
    FTGraphics* g = control->getDisplay();
    g->SetForeColor(kScribble);
    g->FillRect(x, y, 2, 2);
    const int32_t by = pressUntilScrolled(QStringLiteral("a"));
    ASSERT_LT(by, 0) << view.name << ": the letters scrolled down";
    EXPECT_EQ(RgbAt(control->getDisplayPicture(), x, y + by), kScribble) << view.name;
    EXPECT_NE(RgbAt(control->getDisplayPicture(), x, y), kScribble) << view.name;
}

// Page view: lines added at the top of the document while the caret stays in
// view, until the last page overflows onto a new page far below the view.
TEST_F(FormattedTextWidgetDrawChangedTest, KeysThatAddAPageBelowTheViewDrawWhatDrawingEverythingDraws)
{
    QStringList steps;
    for (int i = 0; i < 50; ++i)
        steps << QStringLiteral("S-Return") << QStringLiteral("Up");
    auto control = Shown(kViews[0]);
    auto twin = Shown(kViews[0]);
    const int32_t pages = control->getDoc()->getNumberOfPages();
    const QString mismatch = FirstMismatch(*control, *twin, steps);
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
    EXPECT_GT(control->getDoc()->getNumberOfPages(), pages);
    EXPECT_EQ(control->getYDisplayPosition(), 0);
}

// A mark in a row far below the caret's paragraph stays through a key and a
// blink there, unless the pages are copied shrunk.
TEST_F(FormattedTextWidgetDrawChangedTest, AKeyRedrawsOnlyTheRowsOfItsParagraph)
{
    for (const View& view : kViews) {
        auto control = Shown(view);
        const bool shrunk = control->getScale() < 1.0;
        const int y = control->getDisplayHeight() - 8;
        const int x = 40;
        FTGraphics* g = control->getDisplay();
        g->SetForeColor(kScribble);
        g->FillRect(x, y, 2, 2);

        Press(*control, QStringLiteral("x"));
        control->updateDraw();
        if (shrunk) {
            EXPECT_NE(RgbAt(control->getDisplayPicture(), x, y), kScribble)
                << view.name << ": pages copied shrunk are drawn whole";
        } else {
            EXPECT_EQ(RgbAt(control->getDisplayPicture(), x, y), kScribble) << view.name;
        }

        control->blinkCaret(false);
        control->updateDraw();
        if (!shrunk) {
            EXPECT_EQ(RgbAt(control->getDisplayPicture(), x, y), kScribble) << view.name;
        }

        control->update();
        control->updateDraw();
        EXPECT_NE(RgbAt(control->getDisplayPicture(), x, y), kScribble)
            << view.name << ": a host's update asks for everything";
    }
}

} // namespace
