// Drawing the document onto the control's display (pages in view, their
// shades, margin guides, the clipping page at each zoom, the normal view's
// one page) and printing it to a PDF file.

#include "../lines/LineTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using kittest::LineFixture;

// Only slightly off white, but enough for a pixel to tell the page from the white display around
// it.
constexpr FTColor kPageColour = 0xFFFFF0;

// Splits the colour into its bytes, red highest: 0xFFFFF0 gives 255, 255, 240. qRgb adds full
// opacity, so the result can be compared with an opaque pixel of an image.
QRgb Rgb(FTColor colour)
{
    return qRgb((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// Draws onto the control's display image and checks single pixels, while a handler on the
// control's page event writes down which pages were drawn and the layout in force at that moment.
class FTDocumentDrawingTest : public LineFixture
{
protected:
    FTDocumentDrawingTest()
    {
        document->setPageBackgroundColor(kPageColour);
        control.hostEvents().PrePageDraw = [this](FTGraphics&, const FTPagePtr& page, bool printing,
                                                  double scale) {
            drawn << QStringLiteral("%1%2@%3")
                         .arg(printing ? "print " : "")
                         .arg(page->getAbsolutePage())
                         .arg(scale);
            // Left, right, top and bottom margin, then width by height, in inches. Taken while the
            // page is being drawn, because printing changes these values and puts them back before
            // it returns.
            during << QStringLiteral("%1 %2 %3 %4 %5x%6")
                          .arg(document->getLeftMargin())
                          .arg(document->getRightMargin())
                          .arg(document->getTopMargin())
                          .arg(document->getBottomMargin())
                          .arg(document->getPageWidth())
                          .arg(document->getPageHeight());
        };
    }

    // Paragraphs on pages of their own.
    void OnePagePerParagraph(const QString& notation)
    {
        const auto built = Build(notation);
        // Starts at 1: a page break on the first paragraph would make composing put an empty
        // paragraph, and so a page, before it.
        for (size_t index = 1; index < built.size(); ++index)
            built[index]->setPageBreak(true);
        document->markAllParagraphsDirty();
        document->markAllPagesDirty();
        document->compose(0);
    }

    QImage Display() { return control.displayImage(); }

    QStringList drawn;
    QStringList during;
};

TEST_F(FTDocumentDrawingTest, TheVisiblePagesAreDrawnWhereTheyStand)
{
    // A page is 792 pixels high at scale 1. Drawn from -700, page 0 ends with row 91, the gap
    // takes rows 92 to 101, and page 1 starts at 102.
    OnePagePerParagraph(QStringLiteral("a\nb\nc"));
    ASSERT_EQ(document->getNumberOfPages(), 3);
    control.setDisplaySize(700, 500);

    // Pages 0 and 1 at -700 and 102, a gap of 10 between them.
    document->draw(0, -700, 500);
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("0@1"), QStringLiteral("1@1")}));
    const QImage shown = Display();
    EXPECT_EQ(shown.pixel(300, 91), Rgb(kPageColour));
    EXPECT_EQ(shown.pixel(300, 92), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(300, 101), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(300, 102), Rgb(kPageColour));
    EXPECT_EQ(shown.pixel(612, 300), qRgb(255, 255, 255)) << "no shade while the display stays";

    drawn.clear();
    // Page 0 now ends above the display. Page 1 reaches from -198 to row 593, past the 500 rows,
    // so it is the only one drawn.
    document->draw(0, -1000, 500);
    EXPECT_EQ(drawn, QStringList{QStringLiteral("1@1")});
    // Page 1 at -198 (the remainder of -1000 by the step of 802), page 2 below.
    control.setDisplaySize(700, 700);
    drawn.clear();
    document->draw(0, -1000, 700);
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("1@1"), QStringLiteral("2@1")}));
    const QImage lower = Display();
    // Row 593 is the last of page 1, and page 2 starts ten rows after its end, at 604.
    EXPECT_EQ(lower.pixel(300, 593), Rgb(kPageColour));
    EXPECT_EQ(lower.pixel(300, 594), qRgb(255, 255, 255));
    EXPECT_EQ(lower.pixel(300, 604), Rgb(kPageColour));
    drawn.clear();
    // High enough for more than six pages at a step of 802, though the document has three.
    control.setDisplaySize(700, 5000);
    document->draw(0, 0, 5000);
    EXPECT_EQ(drawn, (QStringList{QStringLiteral("0@1"), QStringLiteral("1@1"), QStringLiteral("2@1")}))
        << "cut to the last page";
}

TEST_F(FTDocumentDrawingTest, ShadesGuidesAndTheClippingPageAtEachZoom)
{
    OnePagePerParagraph(QStringLiteral("a"));
    control.ShowMarginGuides = true;
    // Asks for the shade around the page, which the test above, without this call, expects to be
    // missing.
    control.setDisplayMoved(true);
    for (const double zoom : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        control.setScale(zoom, false);
        // Comes after the zoom is set, because the clipping page depends on it.
        document->adjustClippingPage();
        control.setDisplaySize(1400, 1700);
        document->draw(0, 0, 1700);

        // The guides frame the text area 2 pixels outside it, on the clipping
        // page at the display scale.
        const double d = std::max(zoom, 1.0);
        const QImage& clipping = document->getClippingPage();
        // The left margin of 72 less 2 gives 70 at d = 1. The frame is the text width of 468 plus
        // 2 on each side, so its last column is 70 + 472 - 1 = 541.
        const int left = static_cast<int>(72 * d) - 2;
        const int right = static_cast<int>(72 * d - 2 + 6.5 * 72 * d + 4) - 1;
        const int middle = static_cast<int>(396 * d);
        EXPECT_EQ(clipping.pixel(left, middle), Rgb(control.MarginGuideColor));
        EXPECT_EQ(clipping.pixel(right, middle), Rgb(control.MarginGuideColor));
        // The page colour on both sides of the guide shows that it is one pixel wide at every
        // zoom.
        EXPECT_EQ(clipping.pixel(left + 1, middle), Rgb(kPageColour));
        EXPECT_EQ(clipping.pixel(left - 1, middle), Rgb(kPageColour));

        // Right of the page the rings step out from dark to light.
        const QImage shown = Display();
        const int edge = static_cast<int>(612 * zoom);
        // Six columns with the border colours 2, 3, 4, 5, 6 and 6: the index stops at 6, so the
        // last two are alike. The seventh column is background again.
        for (int step = 0; step < 6; ++step)
            EXPECT_EQ(shown.pixel(edge + step, 100), Rgb(document->getPageBorderColor(std::min(step + 2, 6))))
                << step;
        EXPECT_EQ(shown.pixel(edge + 6, 100), qRgb(255, 255, 255));
        EXPECT_EQ(shown.pixel(edge - 1, 100), Rgb(kPageColour)) << "the page, copied at the zoom";
        // From zoom 1 up, d equals the zoom and the clipping page is copied pixel for pixel, so
        // the guide has the same coordinates on the display. At 0.5 the one-pixel line is scaled
        // down and has no exact place or colour to check.
        if (zoom >= 1.0) {
            EXPECT_EQ(shown.pixel(left, middle), Rgb(control.MarginGuideColor));
        }
    }
}

TEST_F(FTDocumentDrawingTest, NormalViewDrawsTheSlicesInViewOnOnePage)
{
    control.Mode = 1;
    control.ShowMarginGuides = true;
    control.setDisplaySize(500, 200);
    // Called once the mode and the display size are set, so that the clipping page is made for
    // this view.
    document->adjustClippingPage();
    QStringList lines;
    for (int index = 0; index < 40; ++index)
        lines << QStringLiteral("line");
    Build(lines.join(QLatin1Char('\n')));
    document->markAllParagraphsDirty();
    document->compose(0);

    document->draw(0, 0, 200);
    const FTPagePtr page = document->getPage(0);
    // Drawing notes the range of paragraphs it found in view on the page, so these are read after
    // draw.
    EXPECT_EQ(page->getStartParagraphNormalMode(), 0);
    EXPECT_GT(page->getEndParagraphNormalMode(), 0);
    EXPECT_LT(page->getEndParagraphNormalMode(), 39) << "only what is in view";
    const QImage top = Display();
    EXPECT_EQ(top.pixel(70, 150), Rgb(control.MarginGuideColor)) << "the left guide";
    EXPECT_EQ(top.pixel(200, 70), Rgb(control.MarginGuideColor)) << "the top guide";
    EXPECT_TRUE(drawn.isEmpty()) << "no page events in normal view";

    // Scrolled into the middle: the guide's top and bottom lie outside.
    control.setDisplayPosition(0, -400);
    document->draw(0, -400, 200);
    const QImage middle = Display();
    EXPECT_EQ(middle.pixel(70, 0), Rgb(control.MarginGuideColor));
    EXPECT_EQ(middle.pixel(70, 199), Rgb(control.MarginGuideColor));
    // The frame's top and bottom edges must not be pulled in to the borders of the display, where
    // they would show as lines across the text.
    for (const int row : {0, 1, 198, 199})
        EXPECT_NE(middle.pixel(200, row), Rgb(control.MarginGuideColor)) << row;

    // At the end: the last slice in range, drawn with the paragraph break.
    control.setDisplayPosition(0, -1000);
    document->draw(0, -1000, 200);
    EXPECT_EQ(page->getEndParagraphNormalMode(), 39);
    EXPECT_EQ(QMModule_FTC::g_CurrentLineEnding, 101);
}

TEST_F(FTDocumentDrawingTest, APrintedPageHasNoShadeOrGuides)
{
    OnePagePerParagraph(QStringLiteral("a"));
    // Guides and shade are both switched on, so that their absence below is due to printing alone.
    control.ShowMarginGuides = true;
    control.setDisplayMoved(true);
    QImage sheet(612, 792, QImage::Format_ARGB32);
    // Black differs from the page colour, so a spot the page doesn't cover would show.
    sheet.fill(Qt::black);
    {
        // The braces end the graphics object, and with it the painting, before the sheet's pixels
        // are read.
        FTGraphics g(sheet);
        document->getPage(0)->drawPageViewMode(g, *document, -18, -18, nullptr, true, 1.0);
    }
    EXPECT_EQ(control.raisedEventNames().filter(QStringLiteral("PageDraw")),
              (QStringList{QStringLiteral("PrePageDraw"), QStringLiteral("PostPageDraw")}));
    EXPECT_EQ(drawn, QStringList{QStringLiteral("print 0@1")});
    EXPECT_EQ(sheet.pixel(0, 0), Rgb(kPageColour)) << "from the origin, whatever x and y";
    EXPECT_EQ(sheet.pixel(70, 300), Rgb(kPageColour)) << "no guide";
    EXPECT_EQ(sheet.pixel(611, 791), Rgb(kPageColour)) << "no shade";
}

TEST_F(FTDocumentDrawingTest, DrawingLogsWhatGoesWrong)
{
    OnePagePerParagraph(QStringLiteral("a"));
    control.setDisplaySize(300, 300);
    // Replaces the handler of the fixture, so nothing is added to drawn or during here.
    control.hostEvents().PrePageDraw = [](FTGraphics&, const FTPagePtr&, bool, double) {
        throw std::runtime_error("the host failed");
    };
    VizuModule_Log::TestCapture log;
    // Drawing on the display catches the host's exception and logs it; printing, tested further
    // down, lets it through to the caller.
    EXPECT_NO_THROW(document->draw(0, 0, 300));
    const QStringList errors = log.Messages(VizuModule_Log::e_Level::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("FTDocument.draw")));
}

// Prints to a PDF in a temporary folder, reads its text back, and checks after each print, failed
// or not, that the document has its screen layout again.
class FTDocumentPrintingTest : public FTDocumentDrawingTest
{
protected:
    // A letter sheet at 72 dots per inch whose printable area is 576 by 756,
    // a quarter inch in from every edge.
    std::shared_ptr<QPrinter> Printer()
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        // One device unit is then one point, so the 18-point margins leave 612 - 36 = 576 by 792 -
        // 36 = 756 units.
        printer->setResolution(72);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        printer->setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
        return printer;
    }

    // Needs the pdftotext program. If it can't be started the text comes out empty, and the check
    // on the number of sheets fails.
    QString PdfText() const
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Compares with fixed values, so a test must set the zoom to 1.5 before it prints; a zoom
    // other than 1 is what makes a missing restore visible.
    void ExpectScreenLayoutBack()
    {
        EXPECT_EQ(document->getPageWidth(), 8.5);
        EXPECT_EQ(document->getPageHeight(), 11.0);
        const FTUtilities::DisplayMargins margins = document->getDisplayMargins();
        EXPECT_EQ(margins, (FTUtilities::DisplayMargins{1.0, 1.0, 1.0, 1.0}));
        EXPECT_EQ(control.getScale(), 1.5);
        EXPECT_FALSE(control.isUpdateInhibited());
        EXPECT_FALSE(document->getPrinterSetup());
        EXPECT_TRUE(document->hasDirtyParagraphs()) << "to be composed for the screen again";
    }

    // Declared before pdf, whose initial value is made from it: members are initialised in the
    // order of their declaration. The folder and what was printed into it go away with the
    // fixture.
    QTemporaryDir folder;
    QString pdf = folder.filePath(QStringLiteral("printed.pdf"));
};

TEST_F(FTDocumentPrintingTest, TwoPagesOnTwoSheets)
{
    control.setScale(1.5, false);
    OnePagePerParagraph(QStringLiteral("Firstpage\nSecondpage"));
    // Both ends lie outside the document and are cut to its pages 0 and 1.
    document->print(Printer(), -3, 99);

    EXPECT_EQ(drawn, (QStringList{QStringLiteral("print 0@1"), QStringLiteral("print 1@1")}));
    // Each margin of 1 inch loses the 0.25 inch the printer can't reach, and 576 by 756 points are
    // 8 by 10.5 inches. The pages are drawn at scale 1 in spite of the zoom of 1.5.
    EXPECT_EQ(during.value(0), QStringLiteral("0.75 0.75 0.75 0.75 8x10.5"))
        << "the printable area, the margins less the unprintable borders";
    ExpectScreenLayoutBack();

    // pdftotext puts a form feed after each page, so the empty part behind the last one is
    // skipped.
    const QStringList sheets = PdfText().split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_TRUE(sheets[0].contains(QStringLiteral("Firstpage")));
    EXPECT_FALSE(sheets[0].contains(QStringLiteral("Secondpage")));
    EXPECT_TRUE(sheets[1].contains(QStringLiteral("Secondpage")));
}

TEST_F(FTDocumentPrintingTest, TheScreenLayoutComesBackWhenPrintingFails)
{
    control.setScale(1.5, false);
    OnePagePerParagraph(QStringLiteral("a\nb"));
    control.hostEvents().PrePageDraw = [](FTGraphics&, const FTPagePtr&, bool, double) {
        throw std::runtime_error("the host failed");
    };
    EXPECT_THROW(document->print(Printer(), 0, 1), std::runtime_error);
    // The exception left print halfway through a page, so the layout must be put back on that way
    // out too.
    ExpectScreenLayoutBack();

    // A printer that cannot print is an error, not a quiet success.
    const auto unwritable = Printer();
    unwritable->setOutputFileName(folder.filePath(QStringLiteral("missing/folder/printed.pdf")));
    // The handler that throws a runtime_error is still in place. Getting an FTException instead
    // shows that the printer's failure is noticed before a page is drawn.
    EXPECT_THROW(document->print(unwritable, 0, 1), FTException);
    ExpectScreenLayoutBack();

    // Nothing to print: laid out for the printer and back all the same.
    control.hostEvents().PrePageDraw = nullptr;
    // Clears away what an earlier print may have left, so that the check at the end speaks for
    // this print alone.
    QFile::remove(pdf);
    // The range begins past the last page, 1. It is not moved back onto that page, so no file is
    // written.
    document->print(Printer(), 5, 9);
    ExpectScreenLayoutBack();
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
