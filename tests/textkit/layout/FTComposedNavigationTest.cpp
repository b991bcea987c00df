// Hit tests, caret moves and line-wise selection on a document laid out by
// its own composition and drawing, in page and normal view at zooms below,
// at and above 100 %, and again after edits and their recomposition. The
// points are worked out from the composed lines and pages, not from the
// positions that drawing leaves on the slices.

#include "../lines/LineTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"

#include <algorithm>
#include <functional>

namespace {

using kittest::LineFixture;
using ViewMode = FormattedText::ViewMode;

struct View
{
    ViewMode mode;
    double zoom;
};

const View kViews[] = {{ViewMode::Page, 0.5},   {ViewMode::Page, 1.0},   {ViewMode::Page, 2.0},
                       {ViewMode::Normal, 0.5}, {ViewMode::Normal, 1.0}, {ViewMode::Normal, 2.0}};

QString Name(const View& view)
{
    return QStringLiteral("%1 view at %2")
        .arg(view.mode == ViewMode::Page ? "page" : "normal")
        .arg(view.zoom);
}

int32_t Whole(double value)
{
    return static_cast<int32_t>(value);
}

// Pages 3 by 3.25 inches, margins 0.5 left and right and 1 at the top and
// bottom: a text area 24 characters of the fake measurer wide and six lines
// of 15 high, so that P3 is split over pages 0 and 1.
//
//   P0 "The quick brown fox " / "jumps over the lazy dog"
//   P1 "" (empty)
//   P2 "one two"
//   P3 "alpha beta gamma delta " / "epsilon zeta eta theta " /
//      "iota kappa lambda mu nu " / "xi omicron pi rho"
//   P4 "en", a picture 30 by 12, "d"
class FTComposedNavigationTest : public LineFixture
{
protected:
    static constexpr int32_t kLeft = 36;
    static constexpr int32_t kTop = 72;
    static constexpr int32_t kPageHeight = 234;
    static constexpr int32_t kGap = 10;

    void SetUp() override
    {
        document->setPageWidth(3.0);
        document->setPageHeight(3.25);
        document->setLeftMargin(0.5);
        document->setRightMargin(0.5);
        document->setTopMargin(1.0);
        document->setBottomMargin(1.0);
        control.getVScrollbar().setMaximum(100000);
        control.setInitialized(true);
    }

    void Start(const View& view)
    {
        const auto built = Build(QStringLiteral("The quick brown fox jumps over the lazy dog\n\none two\n"
                                                "alpha beta gamma delta epsilon zeta eta theta iota kappa "
                                                "lambda mu nu xi omicron pi rho\nend"));
        picture = PictureOf(30, 12);
        built[4]->insertPicture(FTParagraphOffset(2), picture);
        for (const FTParagraphPtr& paragraph : built)
            Plain(*paragraph);
        Show(view);
    }

    // A new view or zoom: the zoom set through the control, then
    // everything composed again and drawn.
    void Show(const View& view)
    {
        shown = view;
        control.Mode = static_cast<int32_t>(view.mode);
        control.setScale(view.zoom, true);
        Update();
    }

    // As the control's update does: a changed number of paragraphs
    // repaginates to the end; then composed and drawn on a display that
    // holds every page.
    void Update()
    {
        if (document->getParagraphCount() != paragraphCount) {
            document->scanForDirtyParagraphs();
            document->markAllPagesDirty();
            paragraphCount = document->getParagraphCount();
        }
        document->compose(0);
        const int32_t height = document->getNumberOfPages() * Pitch() + 200;
        control.setDisplayPosition(0, 0);
        control.setDisplaySize(Whole(300 * shown.zoom), height);
        document->adjustClippingPage();
        document->draw(0, 0, height);
    }

    int32_t Pitch() const { return Whole(kPageHeight * shown.zoom + kGap); }

    QString Pages() const { return kittest::PagesText(*document); }

    // The line's page and its top on that page (pixels at scale 1), from the
    // composed slices in page view and from the heights of the lines above
    // in normal view.
    void LinePlace(int32_t paragraph, int32_t line, int32_t& page, double& top) const
    {
        const FTParagraphPtr held = document->getParagraph(paragraph);
        page = 0;
        top = kTop;
        if (shown.mode == ViewMode::Page) {
            for (int32_t index = 0; index < held->getProxyItemCount(); ++index) {
                const auto slice = held->getProxyItem(index);
                if (line < slice->getLineStart() || line > slice->getLineEnd()) continue;
                page = slice->getPage();
                top += slice->getComposePosition();
                for (int32_t above = slice->getLineStart(); above < line; ++above)
                    top += held->getLine(above)->getHeight(1.0);
                return;
            }
            ADD_FAILURE() << "no slice holds line " << line << " of " << paragraph;
            return;
        }
        for (int32_t index = 0; index < paragraph; ++index) {
            const FTParagraphPtr before = document->getParagraph(index);
            for (int32_t above = 0; above < before->getLineCount(); ++above)
                top += before->getLine(above)->getHeight(1.0);
        }
        for (int32_t above = 0; above < line; ++above)
            top += held->getLine(above)->getHeight(1.0);
    }

    // The control point at (x, dy) on the line, both pixels at scale 1 from
    // the page's left edge and the line's top.
    void PointOn(int32_t paragraph, int32_t line, double x, double dy, int32_t& px, int32_t& py) const
    {
        int32_t page = 0;
        double top = 0.0;
        LinePlace(paragraph, line, page, top);
        const int32_t pageTop = shown.mode == ViewMode::Page ? page * Pitch() : 0;
        px = Whole(x * shown.zoom);
        py = pageTop + Whole((top + dy) * shown.zoom);
    }

    // The control point in the middle of the line's height, two characters
    // and two pixels into it.
    void PointInLine(int32_t paragraph, int32_t line, int32_t& px, int32_t& py) const
    {
        const double height = document->getParagraph(paragraph)->getLine(line)->getHeight(1.0);
        PointOn(paragraph, line, kLeft + 2 * kCharacter + 2, height / 2, px, py);
    }

    // Two characters into the line (fewer on a shorter one).
    QString TwoIn(int32_t paragraph, int32_t line) const
    {
        const auto found = document->getParagraph(paragraph)->getLine(line);
        return QStringLiteral("(%1, %2, False)")
            .arg(paragraph)
            .arg(found->getLineStart() + std::min(found->getLength(), 2));
    }

    QString At(int32_t x, int32_t y)
    {
        const FTInsertionOffsetPtr found = document->findXYOffset(x, y);
        return found ? found->dump() : QStringLiteral("none");
    }
    QString Caret() const { return document->getInsertionOffset()->dump(); }

    // Every composed line that the hit tests, or placing the caret, do not
    // find under a point in it.
    QStringList Misses()
    {
        QStringList misses;
        for (int32_t paragraph = 0; paragraph < document->getParagraphCount(); ++paragraph) {
            for (int32_t line = 0; line < document->getParagraph(paragraph)->getLineCount(); ++line) {
                int32_t x = 0;
                int32_t y = 0;
                PointInLine(paragraph, line, x, y);
                const QString expected = TwoIn(paragraph, line);
                bool bias = true;
                const bool placed = document->findInsertionPoint(x, y, bias);
                const QString found = At(x, y);
                if (found != expected || !placed || Caret() != expected)
                    misses << QStringLiteral("%1 line %2 at %3, %4: %5, caret %6")
                                  .arg(paragraph)
                                  .arg(line)
                                  .arg(x)
                                  .arg(y)
                                  .arg(found, Caret());
            }
        }
        return misses;
    }

    // Down from two characters into the first line through every composed
    // line, then up again, at the remembered column: the places that differ
    // from two characters into each line.
    QString Walk()
    {
        QStringList expected;
        for (int32_t paragraph = 0; paragraph < document->getParagraphCount(); ++paragraph)
            for (int32_t line = 0; line < document->getParagraph(paragraph)->getLineCount(); ++line)
                expected << TwoIn(paragraph, line);
        document->setInsertionPoint(0, 2, true);
        const int32_t column = document->getInsertionPoint()->getCaretOffset(false);
        QStringList down{Caret()};
        for (qsizetype step = 1; step < expected.size(); ++step) {
            document->moveInsertionPointByLine(1, column, control.getDisplayScale());
            down << Caret();
        }
        QStringList up{Caret()};
        for (qsizetype step = 1; step < expected.size(); ++step) {
            document->moveInsertionPointByLine(-1, column, control.getDisplayScale());
            up.prepend(Caret());
        }
        QStringList differences;
        for (qsizetype index = 0; index < expected.size(); ++index)
            if (down.at(index) != expected.at(index) || up.at(index) != expected.at(index))
                differences << QStringLiteral("%1 down %2 up %3")
                                   .arg(expected.at(index), down.at(index), up.at(index));
        return differences.join(QStringLiteral("; "));
    }

    QString Range() const
    {
        if (!document->isSelected(false)) return QStringLiteral("none");
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document->getSelectionRange(start, end);
        return QStringLiteral("%1,%2-%3,%4")
            .arg(start->paragraph)
            .arg(start->offset)
            .arg(end->paragraph)
            .arg(end->offset);
    }

    std::shared_ptr<FTPicture> picture;
    View shown{ViewMode::Page, 1.0};
    int32_t paragraphCount = 0;
};

TEST_F(FTComposedNavigationTest, EveryComposedLineIsFoundUnderItsPoints)
{
    // One document shown in every view in turn, and back.
    Start(kViews[0]);
    for (const View& view : {kViews[0], kViews[1], kViews[2], kViews[3], kViews[4], kViews[5], kViews[0]}) {
        SCOPED_TRACE(Name(view).toStdString());
        Show(view);
        ASSERT_EQ(Lines(*document->getParagraph(3)),
                  QStringLiteral("alpha beta gamma delta /epsilon zeta eta theta /iota kappa lambda mu nu /"
                                 "xi omicron pi rho"));
        if (view.mode == ViewMode::Page)
            EXPECT_EQ(Pages(), QStringLiteral("0[0-1]@0 1[0-0]@30 2[0-0]@45 3[0-1]@60 | 3[2-3]@0 4[0-0]@30"));
        else
            EXPECT_EQ(document->getNumberOfPages(), 1);
        EXPECT_EQ(Misses(), QStringList{});
    }
}

TEST_F(FTComposedNavigationTest, PointsOffTheLinesOfComposedPages)
{
    // Page 0 ends inside P3 (its second line, 23 to 46); page 1 goes on
    // with P3's third line and ends with P4.
    struct Case
    {
        const char* where;
        int32_t paragraph, line; // the line the point is measured from
        double x, dy;            // from the page's left edge and the line's top, scale 1
        const char* found;
        const char* caret; // where placing the caret at the point puts it
    };
    const Case cases[] = {
        {"right of a wrapped line", 0, 0, 200, 7, "(0, 20, False)", "(0, 20, False)"},
        {"right of a paragraph's last line", 0, 1, 200, 7, "(0, 44, False)", "(0, 44, False)"},
        {"left of the text", 0, 1, 10, 7, "(0, 20, True)", "(0, 20, True)"},
        {"the bottom margin under a paragraph that goes on", 3, 1, 60, 25, "none", "(3, 45, False)"},
        {"the top margin over a paragraph's continuation", 3, 2, 60, -10, "none", "(3, 46, False)"},
        {"the bottom margin of the last page", 4, 0, 60, 60, "none", "(4, 4, False)"},
    };
    for (const double zoom : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        Start({ViewMode::Page, zoom});
        for (const Case& c : cases) {
            int32_t x = 0;
            int32_t y = 0;
            PointOn(c.paragraph, c.line, c.x, c.dy, x, y);
            EXPECT_EQ(At(x, y), QLatin1String(c.found)) << c.where;
            bool bias = false;
            EXPECT_TRUE(document->findInsertionPoint(x, y, bias)) << c.where;
            EXPECT_EQ(Caret(), QLatin1String(c.caret)) << c.where;
        }
    }
}

TEST_F(FTComposedNavigationTest, TheCaretWalksTheComposedLinesAndPages)
{
    for (const View& view : kViews) {
        SCOPED_TRACE(Name(view).toStdString());
        Start(view);
        EXPECT_EQ(Walk(), QString());
        EXPECT_EQ(document->getInsertionPoint()->getCaretOffset(false),
                  Whole(2 * kCharacter * std::max(view.zoom, 1.0)));

        if (view.mode != ViewMode::Page) continue;
        // To each page: the display's top line is the page's first.
        const struct
        {
            int32_t page, paragraph, line;
        } firsts[] = {{0, 0, 0}, {1, 3, 2}};
        for (const auto& first : firsts) {
            document->moveToPage(first.page);
            EXPECT_EQ(control.getYDisplayPosition(), -first.page * Pitch());
            int32_t x = 0;
            int32_t y = 0;
            PointInLine(first.paragraph, first.line, x, y);
            EXPECT_EQ(At(x, y + control.getYDisplayPosition()), TwoIn(first.paragraph, first.line))
                << "page " << first.page;
            EXPECT_TRUE(document->isPageVisible(first.page, control.getYDisplayPosition(), Pitch() / 2));
            EXPECT_EQ(document->isPageVisible(1 - first.page, control.getYDisplayPosition(), Pitch() / 2),
                      false);
        }
        control.setDisplayPosition(0, 0);
    }
}

TEST_F(FTComposedNavigationTest, VisiblePagesAtEachZoom)
{
    // A display half a page pitch high, scrolled by a part of the pitch.
    struct Case
    {
        int32_t page;
        double scrolled;
        bool visible;
    };
    const Case cases[] = {{0, 0.0, true}, {1, 0.0, false}, {0, 0.6, true},
                          {1, 0.6, true}, {0, 1.0, false}, {1, 1.0, true}};
    for (const double zoom : {0.5, 1.0, 2.0}) {
        Start({ViewMode::Page, zoom});
        for (const Case& c : cases)
            EXPECT_EQ(document->isPageVisible(c.page, -Whole(c.scrolled * Pitch()), Pitch() / 2), c.visible)
                << "page " << c.page << " scrolled " << c.scrolled << " at " << zoom;
    }
    Start({ViewMode::Normal, 2.0});
    EXPECT_TRUE(document->isPageVisible(0, -5000, 300)) << "one endless page";
}

TEST_F(FTComposedNavigationTest, ThePictureOnAComposedPage)
{
    Start(kViews[0]);
    for (const View& view : kViews) {
        SCOPED_TRACE(Name(view).toStdString());
        Show(view);
        // The picture stands on the line's baseline after "en".
        const FTParagraphPtr holder = document->getParagraph(4);
        EXPECT_EQ(picture->getPicture().width(), Whole(30 * control.getDisplayScale())) << "the image shown";
        const double ascent = holder->getLine(0)->getAscent(1.0);
        struct Case
        {
            const char* where;
            double x, dy;
            bool hit;
        };
        const Case cases[] = {
            {"on the picture", kLeft + 2 * kCharacter + 15, ascent - 6, true},
            {"on the text beside it", kLeft + 3, ascent - 6, false},
            {"right of it", kLeft + 2 * kCharacter + 40, ascent - 6, false},
        };
        for (const Case& c : cases) {
            int32_t x = 0;
            int32_t y = 0;
            PointOn(4, 0, c.x, c.dy, x, y);
            FTParagraphPtr paragraph;
            FTPicturePtr found;
            EXPECT_EQ(document->isPointInPicture(x, y, 0, control.getDisplayHeight(), paragraph, found),
                      c.hit)
                << c.where;
            EXPECT_EQ(found, c.hit ? picture : nullptr) << c.where;
            EXPECT_EQ(paragraph, c.hit ? holder : nullptr) << c.where;
        }
    }
}

TEST_F(FTComposedNavigationTest, SelectingByLinesAcrossAPageBreak)
{
    for (const View& view : kViews) {
        SCOPED_TRACE(Name(view).toStdString());
        Start(view);
        const QString pages = Pages();
        // From P3's second line, the last on page 0 in page view.
        document->setInsertionPoint(3, 25, true);
        struct Step
        {
            int32_t lines;
            const char* range;
            const char* caret;
            const char* selectedLines;
        };
        const Step steps[] = {
            {1, "3,25-3,48", "(3, 48, False)", "3:1-3:2"},
            {1, "3,25-3,72", "(3, 72, False)", "3:1-3:3"},
            {-3, "3,2-3,25", "(3, 2, False)", "3:0-3:1"},
            {2, "3,25-3,48", "(3, 48, False)", "3:1-3:2"},
        };
        for (const Step& step : steps) {
            document->addToSelectionByLine(step.lines);
            // The marks made the paragraph dirty: composed and drawn again.
            Update();
            EXPECT_EQ(Range(), QLatin1String(step.range)) << step.lines;
            EXPECT_EQ(Caret(), QLatin1String(step.caret)) << step.lines;
            int32_t startParagraph = -1;
            int32_t startLine = -1;
            int32_t endParagraph = -1;
            int32_t endLine = -1;
            document->findSelectionLines(startParagraph, startLine, endParagraph, endLine);
            EXPECT_EQ(QStringLiteral("%1:%2-%3:%4")
                          .arg(startParagraph)
                          .arg(startLine)
                          .arg(endParagraph)
                          .arg(endLine),
                      QLatin1String(step.selectedLines))
                << step.lines;
            EXPECT_EQ(Pages(), pages) << "selecting moves no line";
        }
        EXPECT_EQ(document->findParagraphPage(*document->getParagraph(3), 48, false, -1),
                  view.mode == ViewMode::Page ? 1 : 0);
        int32_t x = 0;
        int32_t y = 0;
        PointInLine(3, 2, x, y);
        EXPECT_EQ(At(x, y), QStringLiteral("(3, 48, False)")) << "the selected line under its point";
        document->deselectAll();
    }
}

TEST_F(FTComposedNavigationTest, EditsAndTheirRecompositionKeepTheHitTestsRight)
{
    struct Edit
    {
        const char* what;
        std::function<void(FTDocument&)> apply;
        const char* pages; // in page view
    };
    const Edit edits[] = {
        {"a third line for P0",
         [](FTDocument& d) {
             d.getParagraph(0)->insertString(FTParagraphOffset(43), QStringLiteral(" again"));
         },
         "0[0-2]@0 1[0-0]@45 2[0-0]@60 3[0-0]@75 | 3[1-3]@0 4[0-0]@45"},
        {"P3 split in two at its second line",
         [](FTDocument& d) { d.insertNewParagraph(*d.getParagraph(3), 23); },
         "0[0-2]@0 1[0-0]@45 2[0-0]@60 3[0-0]@75 | 4[0-2]@0 5[0-0]@45"},
        {"P0 back to two lines",
         [](FTDocument& d) {
             d.getParagraph(0)->deleteSegment(FTItemPosition(44), FTItemPosition(49));
             d.getParagraph(0)->makeDirty();
         },
         "0[0-1]@0 1[0-0]@30 2[0-0]@45 3[0-0]@60 4[0-0]@75 | 4[1-2]@0 5[0-0]@30"},
        {"the picture taken out",
         [](FTDocument& d) { d.getParagraph(5)->deleteCharacter(FTItemPosition(3)); },
         "0[0-1]@0 1[0-0]@30 2[0-0]@45 3[0-0]@60 4[0-0]@75 | 4[1-2]@0 5[0-0]@30"},
    };
    for (const View& view : kViews) {
        SCOPED_TRACE(Name(view).toStdString());
        Start(view);
        for (const Edit& edit : edits) {
            edit.apply(*document);
            Update();
            if (view.mode == ViewMode::Page) {
                EXPECT_EQ(Pages(), QLatin1String(edit.pages)) << edit.what;
            }
            EXPECT_EQ(Misses(), QStringList{}) << edit.what;
            EXPECT_EQ(Walk(), QString()) << edit.what;
        }
        EXPECT_EQ(Lines(*document->getParagraph(0)),
                  QStringLiteral("The quick brown fox /jumps over the lazy dog"));
        EXPECT_EQ(Lines(*document->getParagraph(5)), QStringLiteral("end"));
    }
}

TEST_F(FTComposedNavigationTest, ScrolledDisplaysDrawAndHitAlike)
{
    // The display scrolled by 30 across and 20 down and drawn there. Below
    // 100 % the normal view scrolls by page pixels, so its content moves by
    // the scroll × the zoom.
    const int32_t across = 30;
    const int32_t down = 20;
    for (const View& view : kViews) {
        SCOPED_TRACE(Name(view).toStdString());
        Start(view);
        control.setDisplayPosition(-across, -down);
        document->draw(-across, -down, control.getDisplayHeight());
        const double shift = view.mode == ViewMode::Normal ? std::min(view.zoom, 1.0) : 1.0;
        const auto scrolled = [&](int32_t& x, int32_t& y) {
            x -= Whole(across * shift);
            y -= Whole(down * shift);
        };
        for (const auto& [paragraph, line] : {std::pair{0, 0}, std::pair{3, 2}, std::pair{4, 0}}) {
            int32_t x = 0;
            int32_t y = 0;
            PointInLine(paragraph, line, x, y);
            scrolled(x, y);
            EXPECT_EQ(At(x, y), TwoIn(paragraph, line));
        }
        int32_t x = 0;
        int32_t y = 0;
        PointOn(4, 0, kLeft + 2 * kCharacter + 15, document->getParagraph(4)->getLine(0)->getAscent(1.0) - 6,
                x, y);
        scrolled(x, y);
        FTParagraphPtr paragraph;
        FTPicturePtr found;
        EXPECT_TRUE(document->isPointInPicture(x, y, -down, control.getDisplayHeight(), paragraph, found));
        EXPECT_EQ(found, picture);
    }
}

} // namespace
