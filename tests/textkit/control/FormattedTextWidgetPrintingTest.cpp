// Printing a five-page document to PDF files: the page ranges, the right
// pages' text, and the control's page size and view as they were after.

#include "common/TestHome.h"
#include "ControlTestSupport.h"
#include "KeyTestSupport.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace {

using namespace controltest;

// Returns the tool's standard output, or a null string if it cannot start, takes longer than 30
// seconds or exits with an error. Callers see a failure as missing text, so their expectations
// fail instead of the test hanging.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the count from the "Pages:" line, so "Pages:   5" gives 5. The -1 for no match equals no
// expected count, so a missing tool or file fails the test.
int PdfPages(const QString& file)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(RunTool(QStringLiteral("pdfinfo"), {file}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

class FormattedTextWidgetPrintingTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        control = Open(400, 300);
        // Five pages, each one short paragraph ended by a page break.
        Load(*control, QStringLiteral("|"));
        // The break follows pages 1 to 4 but not 5, as a break after the last one would add a
        // sixth, empty page.
        for (int page = 1; page <= 5; ++page) {
            control->insertText(QStringLiteral("Page%1 text").arg(page));
            if (page < 5) control->insertPageBreak();
        }
        folder = qmtest::MakeTempFolder(QStringLiteral("print"));
    }
    // With from left at 0 the printer carries no page range of its own.
    std::shared_ptr<QPrinter> Printer(const QString& name, int from = 0, int to = 0)
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QDir(folder).filePath(name));
        if (from > 0) printer->setFromTo(from, to);
        return printer;
    }

    std::unique_ptr<TestControl> control;
    QString folder;
};

TEST_F(FormattedTextWidgetPrintingTest, RangesGiveTheRightPages)
{
    struct Case
    {
        int first, last;
        int pages;
        const char* firstText;
        const char* lastText;
    };
    // A first page of -1 takes the printer's own range, here 2 to 9, which the document cuts to 2
    // to 5, so 4 pages. A first page of 0 counts as 1, so 0 to 2 prints two pages, and 4 to 99
    // ends at page 5.
    const Case cases[] = {
        {-1, -1, 4, "Page2", "Page5"}, // the dialog's 2 to 9, cut at the end
        {1, -1, 5, "Page1", "Page5"},  {2, 3, 2, "Page2", "Page3"},
        {0, 2, 2, "Page1", "Page2"},   {4, 99, 2, "Page4", "Page5"},
    };
    ASSERT_EQ(control->getDoc()->getParagraphCount(), 5);
    for (const Case& c : cases) {
        const QString name = QStringLiteral("range_%1_%2.pdf").arg(c.first).arg(c.last);
        // The printer carries the range 2 to 9 in every case, so the explicit ranges also show
        // that they win over it.
        const auto printer = Printer(name, 2, 9);
        control->print(printer, c.first, c.last);
        const QString file = QDir(folder).filePath(name);
        EXPECT_EQ(PdfPages(file), c.pages) << name.toStdString();
        const QString text =
            RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        // pdftotext ends each page with a form feed, so splitting there gives one piece per page;
        // skipping empty parts drops the piece after the last feed.
        const QStringList pages = text.split(QChar(0x0C), Qt::SkipEmptyParts);
        ASSERT_GE(pages.size(), 1) << name.toStdString();
        EXPECT_TRUE(pages.first().contains(QLatin1String(c.firstText))) << name.toStdString();
        EXPECT_TRUE(pages.last().contains(QLatin1String(c.lastText))) << name.toStdString();
        // Each page holds the word "text" once, so the count catches pages printed twice or with a
        // neighbour's text.
        EXPECT_EQ(text.count(QStringLiteral("text")), c.pages) << "one page of text per sheet";
    }
}

TEST_F(FormattedTextWidgetPrintingTest, PageSizeViewAndMarginsComeBack)
{
    using Mode = FormattedText::ViewMode;
    // One control goes through all the modes in turn, so state that a print fails to restore can
    // also disturb the next pass.
    for (const Mode mode : {Mode::Page, Mode::Normal, Mode::Edit, Mode::Single}) {
        switch (mode) {
        case Mode::Page:
            control->setPageViewMode();
            break;
        case Mode::Normal:
            control->setNormalViewMode();
            break;
        case Mode::Edit:
            // Four different values, so that margins restored to the wrong side would show.
            control->setEditViewMode(0.2, 0.3, 0.4, 0.5);
            break;
        case Mode::Single:
            control->setSingleViewMode(0.25);
            break;
        }
        control->setPageSize(6.5, 9.25);
        // Read after the mode and page size are set and before the print, as the values to come
        // back to.
        const FTUtilities::DisplayMargins margins = control->getDoc()->getDisplayMargins();
        control->EditViewPrintMargin = 0.5;
        control->print(Printer(QStringLiteral("view.pdf")), 1, 1);
        EXPECT_EQ(control->getViewMode(), mode) << static_cast<int>(mode);
        // Holds for edit view too, where the page size set above must survive the printing.
        EXPECT_DOUBLE_EQ(control->getDoc()->getPageWidth(), 6.5);
        EXPECT_DOUBLE_EQ(control->getDoc()->getPageHeight(), 9.25);
        const FTUtilities::DisplayMargins now = control->getDoc()->getDisplayMargins();
        EXPECT_DOUBLE_EQ(now.left, margins.left) << static_cast<int>(mode);
        EXPECT_DOUBLE_EQ(now.top, margins.top) << static_cast<int>(mode);
        EXPECT_DOUBLE_EQ(now.bottom, margins.bottom) << static_cast<int>(mode);
        EXPECT_FALSE(control->isUpdateInhibited());
        EXPECT_EQ(PdfPages(QDir(folder).filePath(QStringLiteral("view.pdf"))), 1);
    }
    // The loop ended in single view, so that is the mode a call without a printer must leave in
    // place.
    control->print(nullptr, 1, 1);
    EXPECT_EQ(control->getViewMode(), Mode::Single) << "no printer, no effect";
}

} // namespace
