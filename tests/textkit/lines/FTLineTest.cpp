// One composed line: its items, metrics, trimming of decorated blanks,
// drawing with the paragraph mark, and the offset under an x.

#include "LineTestSupport.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

using kittest::LineFixture;

// Pins the layout arithmetic of FTLine to exact numbers, which works because a default run here
// measures 6 pixels a character and 15 in height, and an inch is 72 pixels. Most tests build a
// line from runs, tabs or pictures through Line(), which adds, types and trims it, and then query
// or draw it. Expected values sit in case tables, so one loop covers the edges of a rule. Some
// tests switch process-wide or control settings, which have to be set before the line is measured
// or drawn and put back at the end.
class FTLineTest : public LineFixture
{
protected:
    // Types as the tests use them: 1 is a paragraph's first line, 2 a middle one, 3 the last, and
    // 4 a line that is both first and last. The items go in as they are, not as copies, so a test
    // can keep a pointer and compare it with what the line returns.
    std::shared_ptr<FTLine> Line(const std::vector<FTObjectPtr>& items, int32_t type = 2,
                                 double lineSpacing = 1.0)
    {
        auto line = std::make_shared<FTLine>(&control, lineSpacing);
        for (const FTObjectPtr& item : items)
            line->addObject(item);
        // Both spaces are zero here; a test that needs space before or after calls setLineType
        // again with values in inches.
        line->setLineType(type, 0.0, 0.0);
        line->trim(0);
        return line;
    }

    std::shared_ptr<FTStyleRun> Underlined(const QString& text)
    {
        auto run = Run(text);
        run->underline = true;
        return run;
    }

    // The items as "_text" (underlined), "text", "→" or "▣".
    static QString Items(const FTLine& line)
    {
        // Splits made by trimming show up as extra separators, and a lost underline as a missing
        // underscore, so one string comparison covers both.
        QStringList texts;
        for (int32_t index = 0; index < line.getItemCount(); ++index) {
            const FTObject& item = *line.getItem(index);
            QString text = dynamic_cast<const FTTab*>(&item) ? kTab : item.getText(false);
            if (item.hasLines()) text.prepend(QLatin1Char('_'));
            texts << text;
        }
        return texts.join(QLatin1Char('|'));
    }

    // Pixels in the blue of the invisibles (text is drawn black).
    static int InvisiblePixels(const QImage& image, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // White, black and the grey 0xDADADA all have equal blue and red, so the
                // difference test rejects them, and only a distinctly blue pixel counts.
                if (colour.blue() > 150 && colour.blue() - colour.red() > 60) ++count;
            }
        return count;
    }
};

TEST_F(FTLineTest, ANewLineHoldsOneEmptyRunThatTheFirstItemReplaces)
{
    FTLine line(&control, 1.0);
    EXPECT_EQ(line.getItemCount(), 1);
    EXPECT_EQ(line.getLength(), 0);
    EXPECT_EQ(line.getLineType(), 2);
    EXPECT_TRUE(line.isEmpty(true) && line.isEmpty(false));
    const auto first = Run(QString());
    // The line's own empty run is replaced, not joined, so the count stays at 1. The same happens
    // to this empty run when "ab" arrives; from then on items accumulate.
    line.addObject(first);
    EXPECT_EQ(line.getItemCount(), 1);
    EXPECT_EQ(line.getItem(0), first);
    line.addObject(Run(QStringLiteral("ab")));
    line.addObject(Run(QStringLiteral("  ")));
    EXPECT_EQ(line.getItemCount(), 2) << "a lone empty run gives way once more";
    EXPECT_EQ(line.getLength(), 4);
    EXPECT_FALSE(line.isEmpty(true));
    EXPECT_FALSE(line.isEmpty(false));
    line.addObject(Run(QString()));
    EXPECT_EQ(line.getItemCount(), 3) << "never removed with two or more items";
    EXPECT_NE(FTLine(&control, 1.0).getId(), line.getId());
}

TEST_F(FTLineTest, HeightCarriesTheTagBandAndTheLineSpacing)
{
    // The run is 15 high with an ascent of 10; the tag band is 15, unscaled.
    struct Case
    {
        bool tags;
        double spacing, scale, height, descent;
    };
    // Height is (15 * scale + tag band) * spacing, and descent is whatever remains below the
    // ascent. With tags at spacing 1.5 that is (15 + 15) * 1.5 = 45, less 10 gives 35; at scale 2
    // it is 30 + 15 = 45, less 20 gives 25. Extra spacing therefore goes below the baseline.
    const Case cases[] = {
        {false, 1.0, 1.0, 15, 5}, {false, 1.5, 1.0, 22.5, 12.5}, {true, 1.0, 1.0, 30, 20},
        {true, 1.5, 1.0, 45, 35}, {true, 1.0, 2.0, 45, 25},
    };
    for (const Case& c : cases) {
        QMModule_FTC::g_EnableStyleRunTags = c.tags;
        const auto line = Line({Run(QStringLiteral("ab"))}, 2, c.spacing);
        EXPECT_EQ(line->getHeight(c.scale), c.height) << c.tags << " " << c.spacing << " " << c.scale;
        EXPECT_EQ(line->getDescent(c.scale), c.descent) << c.tags << " " << c.spacing << " " << c.scale;
        EXPECT_EQ(line->getAscent(c.scale), 10 * c.scale);
    }
    // The flag is static and would change the heights measured by whatever runs next. The checks
    // above are EXPECTs, so a failure still reaches this line; an ASSERT would return before it.
    QMModule_FTC::g_EnableStyleRunTags = false;

    const auto line = Line({Run(QStringLiteral("ab"))}, 4);
    // A quarter inch before is 18 pixels and half an inch after is 36. The first argument of
    // getLineHeight decides only about the space before; the space after counts either way on this
    // type of line.
    line->setLineType(4, 0.25, 0.5);
    EXPECT_EQ(line->getLineHeight(false, 1.0), 15 + 36);
    EXPECT_EQ(line->getLineHeight(true, 1.0), 18 + 15 + 36);
    EXPECT_EQ(line->getLineHeight(true, 2.0), 36 + 30 + 72);
}

TEST_F(FTLineTest, WidthsAndTheWidthUpToAnOffset)
{
    // A tab reaches its stop (1 inch) from where it stands.
    auto tab = Tab();
    tab->setTabPosition(1.0);
    // The stop lies at 72 pixels and "abc" fills 18, so the tab is 54 wide. Its width depends on
    // what precedes it, and so has to be worked out in item order.
    const auto line = Line({Run(QStringLiteral("abc")), tab, Run(QStringLiteral("d"))});
    EXPECT_EQ(line->getWidth(1.0), 18 + 54 + 6);
    EXPECT_EQ(line->getWidth(2.0), 36 + 108 + 12);
    EXPECT_EQ(line->getWidth(1.0), 78.0) << "another scale leaves the width at scale 1";

    const auto runs = Line({Run(QStringLiteral("ab")), Run(QStringLiteral("cde"))});
    struct Case
    {
        int32_t offset;
        double width;
    };
    // Offsets outside the line are clamped: -1 gives 0 and 9 gives the full 30. Offset 3 falls
    // inside the second run, so it adds that run's first character to the whole first run.
    const Case cases[] = {{-1, 0}, {0, 0}, {1, 6}, {2, 12}, {3, 18}, {5, 30}, {9, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(runs->getOffsetWidth(c.offset, 1.0), c.width) << c.offset;
    EXPECT_EQ(runs->getOffsetWidth(3, 2.0), 36.0);
}

TEST_F(FTLineTest, TheItemAtAnOffsetAndItsAscent)
{
    auto big = Run(QStringLiteral("cd"));
    big->setFontSize(24); // ascent 19
    const auto first = Run(QStringLiteral("ab"));
    const auto line = Line({first, big});
    EXPECT_EQ(line->getItemFromOffset(0), first);
    EXPECT_EQ(line->getItemFromOffset(1), first);
    EXPECT_EQ(line->getItemFromOffset(2), big) << "the later item at a boundary";
    EXPECT_FALSE(line->getItemFromOffset(4));
    struct Case
    {
        int32_t offset;
        double ascent;
    };
    // At the boundary, offset 2, the ascent comes from the earlier run, while getItemFromOffset
    // picks the later one. Offset 4, behind the last character, still has the ascent of 19
    // although no item is found there; 9 is out of range and gives 10, not the line's maximum.
    const Case cases[] = {{0, 10}, {2, 10}, {3, 19}, {4, 19}, {9, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(line->getOffsetAscent(c.offset, 1.0), c.ascent) << c.offset;
    EXPECT_EQ(line->getAscent(1.0), 19.0);
}

TEST_F(FTLineTest, TrimmingTakesDecorationOffTheBlanksAtBothEnds)
{
    struct Case
    {
        const char* name;
        std::vector<FTObjectPtr> items;
        QString trimmed;
    };
    // Each tab case has an object of its own, so that trimming one line cannot alter the input of
    // another.
    auto underlinedTab = Tab();
    underlinedTab->underline = true;
    auto leadingTab = Tab();
    leadingTab->underline = true;
    // A run is split where its blanks meet its text, and only the blank part loses the underline:
    // "  ab" becomes two plain blanks and an underlined "ab". A run of blanks alone needs no split
    // and stays one item. Plain text does not stop the search from the front, which is why the
    // blank of " cd" is split off behind "ab".
    const Case cases[] = {
        {"leading blanks of a word", {Underlined(QStringLiteral("  ab"))}, QStringLiteral("  |_ab")},
        {"only blanks", {Underlined(QStringLiteral("   "))}, QStringLiteral("   ")},
        {"trailing blanks and a tab",
         {Underlined(QStringLiteral("ab  ")), underlinedTab},
         QStringLiteral("_ab|  |") + kTab},
        {"past a plain run",
         {Run(QStringLiteral("ab")), Underlined(QStringLiteral(" cd"))},
         QStringLiteral("ab| |_cd")},
        {"a leading tab", {leadingTab, Underlined(QStringLiteral("ab"))}, kTab + QStringLiteral("|_ab")},
        {"blanks inside stay", {Underlined(QStringLiteral("a b"))}, QStringLiteral("_a b")},
    };
    for (const Case& c : cases) {
        const auto line = Line(c.items);
        EXPECT_EQ(Items(*line), c.trimmed) << c.name;
        const int32_t length = line->getLength();
        // A second trim must find nothing left to do, and splitting must neither add nor drop
        // characters.
        line->trim(0);
        EXPECT_EQ(Items(*line), c.trimmed) << c.name << ", trimmed twice";
        EXPECT_EQ(line->getLength(), length) << c.name;
        // Line positions run on without gaps.
        int32_t next = 0;
        for (int32_t index = 0; index < line->getItemCount(); ++index) {
            EXPECT_EQ(line->getItem(index)->getStartLinePosition(), next) << c.name;
            // End positions are inclusive, so the next item starts one further on, and after the
            // last item the running value equals the line's length.
            next = line->getItem(index)->getEndLinePosition() + 1;
        }
        EXPECT_EQ(next, length) << c.name;
    }
}

TEST_F(FTLineTest, PicturesTakeTheDescentOfTheText)
{
    auto picture = PictureOf(8, 40);
    Line({picture})->computeDecent();
    EXPECT_EQ(picture->getDescent(1.0), 2.0) << "5 % of the picture without text";
    auto second = PictureOf(8, 20);
    // The first picture still carries the 2.0 from the line above, so reading 5.0 shows that
    // computeDecent replaces an earlier value. Text after a picture counts as much as text before
    // it.
    Line({picture, Run(QStringLiteral("ab")), second})->computeDecent();
    EXPECT_EQ(picture->getDescent(1.0), 5.0) << "the run's descent";
    EXPECT_EQ(second->getDescent(1.0), 5.0);
}

TEST_F(FTLineTest, TheOffsetUnderAnX)
{
    // Five characters of 7 pixels.
    auto run = Run(QStringLiteral("abcde"));
    run->setFontSize(14);
    struct Case
    {
        double x;
        int32_t type, offset;
    };
    // The offset changes at the middle of a character: 10.4 / 7 is just under 1.5 and gives 1,
    // while 10.5 gives 2. Left of the line the result is -1. At or beyond the end, types 3 and 4
    // return one more than the length, 6 here, while a middle line stops at 5.
    const Case cases[] = {
        {3, 2, 0},  {3.5, 2, 1}, {-0.5, 2, -1}, {0, 2, 0},  {10.4, 2, 1}, {10.5, 2, 2},
        {34, 2, 5}, {35, 2, 5},  {35, 3, 6},    {50, 4, 6}, {31, 3, 4},   {24.5, 1, 4},
    };
    for (const Case& c : cases) {
        // Every line gets a fresh clone, so no case sees positions or splits left in the run by an
        // earlier one.
        const auto line = Line({run->cloneAs<FTStyleRun>()}, c.type);
        EXPECT_EQ(line->findOffset(c.x, 1.0), c.offset) << c.x << " on a line of type " << c.type;
    }
    EXPECT_EQ(Line({run->cloneAs<FTStyleRun>()})->findOffset(7.0, 2.0), 1) << "14 pixels each at zoom 2";
    for (const double x : {0.0, 20.0}) {
        // With a width of 0, even x 0 is already at the end, so the rule for last lines gives
        // length + 1 = 1.
        EXPECT_EQ(Line({Run(QString())}, 3)->findOffset(x, 1.0), 1) << "an empty last line at " << x;
        EXPECT_EQ(Line({Run(QString())}, 2)->findOffset(x, 1.0), 0) << "an empty middle line at " << x;
    }
}

// Shaping as the platform does it: the advance to a place inside a flag is
// no measure of anything (12.3, 9, 21.3, 18 pixels for its four units),
// combining marks take no room, the rest 6 pixels a unit.
class ShapingMeasurer final : public FTTextMeasurer
{
public:
    int textAscent(const FTFont&) const override { return 10; }
    int textHeight(const FTFont&) const override { return 15; }
    double stringWidth(const FTFont&, const QString& text) const override
    {
        // Indexed by how many surrogate units the text starts with. The widths go up and down, so
        // a prefix that cuts the flag can measure wider than a longer one; a search that trusted
        // prefix widths to grow would stop inside it.
        static const double flag[] = {0.0, 12.3, 9.0, 21.3, 18.0};
        int inFlag = 0;
        // Only surrogates at the very start count as the flag, so test strings must begin with it.
        while (inFlag < 4 && inFlag < text.size() && text.at(inFlag).isSurrogate())
            ++inFlag;
        double width = flag[inFlag];
        for (qsizetype n = inFlag; n < text.size(); ++n)
            width += text.at(n).category() == QChar::Mark_NonSpacing ? 0.0 : 6.0;
        return width;
    }
    FTTextAdvances advances(const FTFont& font, const QString& text) const override
    {
        FTTextAdvances result;
        // Each advance is the difference between two prefix widths, so their sum matches
        // stringWidth. Inside the flag some are negative: 12.3, then 9 - 12.3 = -3.3.
        for (qsizetype n = 1; n <= text.size(); ++n)
            result.advance.push_back(stringWidth(font, text.left(n)) - stringWidth(font, text.left(n - 1)));
        result.adjustment.assign(result.advance.size(), 0.0);
        return result;
    }
};

TEST_F(FTLineTest, TheOffsetUnderAnXIsAWholeCharactersEdge)
{
    // The measurer is shared by all text measuring, so the old one is kept and set again after the
    // loop.
    const auto previous = FTUtilities::setMeasurer(std::make_shared<ShapingMeasurer>());
    struct Case
    {
        QString text;
        double x;
        int32_t offset;
    };
    // A flag of four units (18 pixels); a letter with its accent; a lone
    // accent at the start.
    const QString flag = QString::fromUtf8("🇩🇪 den");
    const QString marks = QString::fromUtf8("e\u0301x");
    const QString lone = QString::fromUtf8("\u0301x");
    // Offsets count UTF-16 units, and halves are taken over whole characters. The flag spans 0 to
    // 18, so 8.9 gives 0 and 9 jumps to 4; the blank after it turns at 21. An accented "e" is 6
    // wide and turns at 3, going straight to 2. The lone accent has no width, so x 1 is already
    // behind it.
    const Case cases[] = {
        {flag, 0, 0},    {flag, 8.9, 0}, {flag, 9, 4},  {flag, 12, 4}, {flag, 17, 4}, {flag, 18, 4},
        {flag, 20.9, 4}, {flag, 21, 5},  {flag, 26, 5}, {flag, 27, 6}, {marks, 2, 0}, {marks, 3, 2},
        {marks, 8, 2},   {marks, 9, 3},  {lone, 0, 0},  {lone, 1, 1},  {lone, 3, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line({Run(c.text)})->findOffset(c.x, 1.0), c.offset)
            << "x " << c.x << " on '" << c.text.toStdString() << "'";
    FTUtilities::setMeasurer(previous);
}

TEST_F(FTLineTest, DrawingPlacesTheLineAndReportsItsHeight)
{
    struct Case
    {
        const char* name;
        int32_t type, alignment;
        bool beforeSpace;
        int32_t x, baseline, height;
    };
    // Drawn at x 100, top 50, with an indent of 20; the line carries 0.25
    // inch (18 pixels) before.
    const Case cases[] = {
        {"a left-aligned first line", 1, 1, false, 120, 60, 15},
        {"a middle line", 2, 1, false, 100, 60, 15},
        {"a centred first line", 1, 2, false, 100, 60, 15},
        {"with the before space", 1, 1, true, 120, 78, 33},
    };
    for (const Case& c : cases) {
        const auto line = Line({Run(QStringLiteral("abc"))});
        line->setLineType(c.type, 0.25, 0.0);
        int32_t height = 0;
        Drawn(200, 120, [&](FTGraphics& g) {
            height = line->draw(g, c.beforeSpace, 20, 0, 100.0, 50.0, 90, 190, c.alignment, false, 1.0, false,
                                false);
        });
        int32_t x = 0;
        int32_t y = 0;
        // The drawn position is a result of draw and is read only after it.
        line->getDrawnPosition(x, y);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.baseline) << c.name;
        EXPECT_EQ(line->getYPos(), c.baseline) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        int32_t page = 0;
        int32_t itemX = 0;
        int32_t itemY = 0;
        line->getItem(0)->getLastDrawnCoordinates(page, itemX, itemY);
        EXPECT_EQ(itemX, c.x) << c.name;
    }
}

TEST_F(FTLineTest, TheParagraphMarkAndItsSelection)
{
    // "abc" ends at x 18 + 10; the mark's band is the line: top 20, 15 high.
    control.ShowPilcrows = true;
    QMModule_FTC::g_CurrentLineEnding = 101;
    struct Case
    {
        const char* name;
        int32_t type;
        bool invisibles, selected, focused, lastParagraph, printing;
        bool glyph;
        FTColor box; // 0: no box
    };
    // QColor::rgb() sets the top byte to the alpha value; the mask removes it so the colour
    // compares equal to the 24-bit pixel values.
    const FTColor highlight =
        QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb() & 0xFFFFFF;
    // A selected mark is drawn even with invisibles off, and selection also puts a box behind it,
    // whose colour depends on the focus. Three conditions suppress both glyph and box: a line that
    // doesn't end its paragraph, the document's last paragraph, and printing.
    const Case cases[] = {
        {"marks hidden", 3, false, false, false, false, false, false, 0},
        {"invisibles shown", 3, true, false, false, false, false, true, 0},
        {"the mark selected, no focus", 3, false, true, false, false, false, true, 0xDADADA},
        {"the mark selected with the focus", 4, false, true, true, false, false, true, highlight},
        {"not the paragraph's last line", 2, true, true, false, false, false, false, 0},
        {"the document's last paragraph", 3, true, true, false, true, false, false, 0},
        {"printing", 3, true, true, false, false, true, false, 0},
    };
    for (const Case& c : cases) {
        control.ShowInvisibles = c.invisibles;
        control.setFocusState(c.focused);
        const auto line = Line({Run(QStringLiteral("abc"))}, c.type);
        const QImage image = Drawn(80, 50, [&](FTGraphics& g) {
            line->draw(g, false, 0, 0, 10.0, 20.0, 0, 80, 1, c.printing, 1.0, c.lastParagraph, c.selected);
        });
        EXPECT_EQ(InvisiblePixels(image, QRect(28, 20, 20, 15)) > 0, c.glyph) << c.name;
        const uint32_t atBox = kittest::RgbAt(image, 29, 20);
        if (c.box != 0) {
            EXPECT_EQ(atBox, c.box) << c.name;
            // The band covers rows 20 to 34, so row 34 is its last and row 35 must be free of it.
            // Likewise column 28 is the first behind the text and column 27 still belongs to the
            // text.
            EXPECT_EQ(kittest::RgbAt(image, 28, 34), c.box) << c.name << ": the whole line high";
            EXPECT_NE(kittest::RgbAt(image, 28, 35), c.box) << c.name;
            EXPECT_NE(kittest::RgbAt(image, 27, 20), c.box) << c.name << ": from the end of the text";
        } else {
            EXPECT_EQ(atBox, 0xFFFFFFu) << c.name;
        }
        // On type 3 the selected mark alone makes the line report itself selected, even when
        // printing or the last paragraph keeps the mark from being drawn. On type 4 it does not,
        // as none of the text is selected.
        EXPECT_EQ(line->isLineSelected(), c.selected && c.type == 3) << c.name;
    }
    control.ShowPilcrows = false;
    control.ShowInvisibles = false;
    QMModule_FTC::g_CurrentLineEnding = 0;
}

TEST_F(FTLineTest, SelectionOfTheItems)
{
    auto first = Run(QStringLiteral("abc"));
    auto second = Run(QStringLiteral("def"));
    const auto line = Line({first, second}, 4);
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_FALSE(line->getSelectionDimensions(x, y, width, height));
    // With nothing selected, x comes back as the largest integer, not 0, so callers must check the
    // return value before using the rectangle.
    EXPECT_EQ(x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(width, 0);
    first->selectSegment(2, 3);
    second->selectSegment(1, 3);
    // The rectangles are handed in directly, without drawing. The result is their union: left 10,
    // top 3, right edge 40 + 20 = 60 and bottom 17, hence 50 by 14.
    first->saveSelectDimensions(10, 5, 30, 12);
    second->saveSelectDimensions(40, 3, 20, 14);
    EXPECT_TRUE(line->getSelectionDimensions(x, y, width, height));
    EXPECT_EQ(QRect(x, y, width, height), QRect(10, 3, 50, 14));
    // The first run is selected only from offset 2, so the line's start is free, while the second
    // is selected up to its end. A partial selection is enough for isLineSelected.
    EXPECT_FALSE(line->isFirstPositionSelected());
    EXPECT_TRUE(line->isLastPositionSelected());
    EXPECT_TRUE(line->isLineSelected());
    line->deselectAll();
    EXPECT_FALSE(line->isLineSelected());
    line->selectAll();
    EXPECT_TRUE(line->isFirstPositionSelected());
}

TEST_F(FTLineTest, TextAndDebuggingForm)
{
    auto tab = Tab();
    tab->setTabPosition(0.5);
    const auto line = Line({Run(QStringLiteral("ab")), tab, Picture(), Run(QStringLiteral("c"))});
    // The tab and the picture each stand for one character, the picture as a blank, which keeps
    // text positions in step with line offsets.
    EXPECT_EQ(line->getText(), QStringLiteral("ab\t c"));
    // The number in the tab's form is its stop, 0.5 * 72 = 36, not the 24 pixels it would span
    // after "ab".
    EXPECT_EQ(line->dump(), QStringLiteral("ab<tab-36><picture>c"));
    EXPECT_TRUE(line->hasTabs());
    EXPECT_FALSE(Line({Run(QStringLiteral("ab"))})->hasTabs());
}

} // namespace
