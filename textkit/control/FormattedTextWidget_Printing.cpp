// Printing a range of pages: page view laid out on the printer's printable
// area for the count, then the document's own printing, and every setting
// put back however it ends.

#include "FormattedTextWidget.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"

#include <algorithm>
#include <exception>
#include <QPageLayout>
#include <QPrinter>

namespace {

// The view, page size and update state as they were, put back on every path.
class PrintSettingsKept
{
public:
    explicit PrintSettingsKept(FormattedTextWidget& control, FTDocument& document)
        : m_control(control), m_document(document), m_mode(control.getViewMode()),
          m_margins(document.getDisplayMargins()), m_width(document.getPageWidth()),
          m_height(document.getPageHeight()), m_inhibited(control.isUpdateInhibited())
    {
    }
    ~PrintSettingsKept()
    {
        try {
            restore();
        } catch (const std::exception& e) {
            VizuModule_Log::Print(e, QStringLiteral("FormattedText.print"));
        }
    }
    PrintSettingsKept(const PrintSettingsKept&) = delete;
    PrintSettingsKept& operator=(const PrintSettingsKept&) = delete;

private:
    void restore()
    {
        switch (m_mode) {
        case FormattedText::ViewMode::Page:
            m_control.setPageViewMode();
            break;
        case FormattedText::ViewMode::Normal:
            m_control.setNormalViewMode();
            break;
        case FormattedText::ViewMode::Edit:
            m_control.setEditViewMode(m_margins.left, m_margins.right, m_margins.top, m_margins.bottom);
            break;
        case FormattedText::ViewMode::Single:
            // Not edit view as the document alone would leave it.
            m_control.setSingleViewMode(m_margins.left, m_margins.right, m_margins.top, m_margins.bottom);
            break;
        }
        // After the view, whose setters may fit the page to the display.
        m_document.setPageSize(m_width, m_height);
        m_control.setInhibitUpdates(m_inhibited);
        m_control.updateFull();
    }

    FormattedTextWidget& m_control;
    FTDocument& m_document;
    const FormattedText::ViewMode m_mode;
    const FTUtilities::DisplayMargins m_margins;
    const double m_width;
    const double m_height;
    const bool m_inhibited;
};

} // namespace

void FormattedTextWidget::print(const std::shared_ptr<QPrinter>& printer, int32_t firstPage, int32_t lastPage)
{
    if (!printer) return;
    FTDocument& document = FTRequire(getDoc(), QStringLiteral("FormattedText.print: the document"));
    const PrintSettingsKept kept(*this, document);
    if (!isPageViewMode() && !isNormalViewMode())
        document.setMargins(EditViewPrintMargin, EditViewPrintMargin, EditViewPrintMargin,
                            EditViewPrintMargin);
    setInhibitUpdates(true);
    setPageViewMode();
    document.markAllParagraphsDirty();
    document.compose(0);
    const int32_t pages = document.getNumberOfPages();

    const int resolution = std::max(printer->resolution(), 1);
    const QRect printable = printer->pageLayout().paintRectPixels(resolution);
    document.setPageSize(static_cast<double>(printable.width()) / resolution,
                         static_cast<double>(printable.height()) / resolution);

    if (firstPage < 0) {
        firstPage = printer->fromPage();
        lastPage = printer->toPage();
    } else if (lastPage < 0) {
        lastPage = pages;
    }
    int32_t first = firstPage - 1;
    int32_t last = std::min(lastPage - 1, pages - 1);
    if (first < 0) first = 0;
    if (last < 0) last = pages - 1;
    document.print(printer, first, last);
}
