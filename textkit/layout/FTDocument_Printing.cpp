// Printing: the document laid out again on the printer's printable area, the
// pages sent one sheet each, and the screen layout put back on every path.

#include "library/files/VizuModule_Log.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/lines/FTPage.h"

#include <cmath>
#include <exception>
#include <QPageLayout>
#include <QPrinter>

namespace {

constexpr double kPixelsPerInch = 72.0;

// The printer's figures in its dots: the printable area, the paper, and the
// corner of the paper relative to the printable area (0 or negative).
struct PrinterSetup
{
    double resolution = 72.0;
    double width = 0.0;
    double height = 0.0;
    double pageWidth = 0.0;
    double pageHeight = 0.0;
    double pageLeft = 0.0;
    double pageTop = 0.0;
};

// Both rectangles are taken at the printer's resolution, so their differences are in dots. At 600
// dots per inch with an unprintable quarter inch on the left, paint.left() is 150 and full.left()
// is 0, which gives a pageLeft of -150.
PrinterSetup SetupOf(const QPrinter& printer)
{
    PrinterSetup setup;
    const int resolution = printer.resolution();
    setup.resolution = resolution > 0 ? resolution : kPixelsPerInch;
    const QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    setup.width = paint.width();
    setup.height = paint.height();
    setup.pageWidth = full.width();
    setup.pageHeight = full.height();
    setup.pageLeft = full.left() - paint.left();
    setup.pageTop = full.top() - paint.top();
    return setup;
}

// What printing changes, put back when it ends however it ends.
class PrintRestore
{
public:
    // Members are initialised in the order they are declared, so updates are switched off last,
    // after the old figures are read. The result of that call is what the destructor hands back to
    // setInhibitUpdates.
    PrintRestore(FTDocument& document, FormattedText& control, std::shared_ptr<QPrinter>& slot)
        : document(document), control(control), slot(slot), width(document.getPageWidth()),
          height(document.getPageHeight()), margins(document.getDisplayMargins()), scale(control.getScale()),
          inhibited(control.setInhibitUpdates(true))
    {
    }
    ~PrintRestore()
    {
        // A destructor must not let an exception out: while another one unwinds print, that would
        // end the program. The failure is logged instead.
        try {
            document.setPageSize(width, height);
            document.setMargins(margins);
            control.setInhibitUpdates(inhibited);
            control.setScale(scale, true);
        } catch (const std::exception& e) {
            VizuModule_Log::Print(e, QStringLiteral("FTDocument.print"));
        }
        slot.reset();
    }
    PrintRestore(const PrintRestore&) = delete;
    PrintRestore& operator=(const PrintRestore&) = delete;

private:
    FTDocument& document;
    FormattedText& control;
    std::shared_ptr<QPrinter>& slot;
    double width;
    double height;
    FTUtilities::DisplayMargins margins;
    double scale;
    bool inhibited;
};

} // namespace

void FTDocument::print(const std::shared_ptr<QPrinter>& setup, int32_t first, int32_t last)
{
    FormattedText& control = requireControl();
    QPrinter& device = FTRequire(setup, QStringLiteral("FTDocument.print: the printer"));
    const PrinterSetup figures = SetupOf(device);
    printer = setup;
    const PrintRestore restore(*this, control, printer);
    const double res = figures.resolution;
    const FTUtilities::DisplayMargins kept = margins;

    control.setScale(1.0, false);
    setPageSize(figures.width / res, figures.height / res);
    const double left = std::abs(figures.pageLeft);
    const double top = std::abs(figures.pageTop);
    // The border the printer cannot reach already counts towards the margin, so it is taken off: a
    // left margin of 1 inch with 150 lost dots at 600 per inch leaves 0.75. The right and bottom
    // borders are what remains of the paper beside the printable area and the left or top border.
    setMargins(printOffset.left + (kept.left - left / res),
               printOffset.right + (kept.right - ((figures.pageWidth - figures.width) - left) / res),
               printOffset.top + (kept.top - top / res),
               printOffset.bottom + (kept.bottom - ((figures.pageHeight - figures.height) - top) / res));
    const double factor = res / kPixelsPerInch;
    markAllParagraphsDirty();
    compose(0);

    // The range counts from 0 and is clamped only now, since the new layout decides the number of
    // pages: 0 to 99 becomes 0 to 2 for three pages. With no pages last is -1 and nothing is sent.
    first = std::max(first, 0);
    last = std::min(last, getNumberOfPages() - 1);
    if (first > last) return;
    // Declared after the guard and so destroyed before it: drawing ends before the screen layout
    // comes back and the printer is let go.
    FTGraphics g(device);
    if (!g.IsActive()) throw FTException(QStringLiteral("FTDocument.print: the printer cannot print."));
    for (int32_t index = first; index <= last; ++index) {
        // Painting starts on a first sheet, so a new one is asked for only between pages and no
        // blank sheet follows the last.
        if (index != first && !device.newPage())
            throw FTException(QStringLiteral("FTDocument.print: the printer gives no next sheet."));
        pages.at(static_cast<size_t>(index))
            ->drawPageViewMode(g, *this, static_cast<int32_t>(figures.pageLeft),
                               static_cast<int32_t>(figures.pageTop), nullptr, true, factor);
    }
}
