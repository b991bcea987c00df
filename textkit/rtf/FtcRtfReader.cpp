#include "FtcRtfReader.h"

#include "library/files/VizuModule_Log.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/base/FTKitXml.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/rtf/RTFCharacterStyle.h"
#include "textkit/rtf/RTFParagraphStyle.h"
#include "textkit/runs/FTCharacterStyle.h"
#include "textkit/runs/FTParagraphStyle.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>
#include <cmath>
#include <QStringList>
#include <unistd.h>

namespace {

// What a run and a paragraph with its first run hold in the document, text
// aside, as measured on this build with its allocator's overhead; a little
// above, not below (a paragraph whose attributes differ from its
// neighbour's holds its own copy of them).
constexpr qint64 kRunCost = 260;
constexpr qint64 kParagraphCost = 560;

// Whether runs made with the two attribute sets would look the same.
bool SameRunAttributes(const RTFStyleAttributes& a, const RTFStyleAttributes& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.strikeThrough == b.strikeThrough && a.characterStyle == b.characterStyle &&
           a.font.font == b.font.font && a.fontSize == b.fontSize && a.scriptLevel == b.scriptLevel &&
           a.useForegroundColor == b.useForegroundColor &&
           (!a.useForegroundColor || a.textColor == b.textColor) &&
           a.useBackgroundColor == b.useBackgroundColor &&
           (!a.useBackgroundColor || a.backgroundColor == b.backgroundColor);
}

// A paragraph length from twips in inches; lengths beyond any page become 0,
// so that no layout is asked for a line without room or without end.
double ParagraphLength(double twips)
{
    const double inches = twips / 1440.0;
    return std::isfinite(inches) && std::abs(inches) <= FTKitXml::maxLength ? inches : 0.0;
}

// The attributes with a size beyond any run's (the kit XML's bound) read as
// no size, as lengths beyond any page read as 0.
RTFStyleAttributes BoundedAttributes(const RTFStyleAttributes& attributes)
{
    RTFStyleAttributes bounded(&attributes);
    if (bounded.fontSize < 0 || bounded.fontSize > FTKitXml::maxFontSize) bounded.fontSize = 0;
    return bounded;
}

int32_t EditorAlignment(RTFUtilities::RTFAlignment alignment)
{
    switch (alignment) {
    case RTFUtilities::RTFAlignment::Center:
        return 2;
    case RTFUtilities::RTFAlignment::Right:
        return 3;
    default:
        return 1;
    }
}

// Page sizes are inches within (0, maxLength]; none for anything else.
std::optional<double> PageExtent(int32_t twips)
{
    const double inches = RTFUtilities::TWIPSToInches(twips);
    if (inches <= 0.0 || inches > FTKitXml::maxLength) return std::nullopt;
    return inches;
}

// Two margins of one page extent, negative ones as 0, reduced in proportion
// when they would leave less than the smaller of minTextExtent and half the extent.
void FitMargins(double extent, double& first, double& second)
{
    first = std::max(first, 0.0);
    second = std::max(second, 0.0);
    const double room = extent - std::min(FtcRtfReader::minTextExtent, extent / 2.0);
    const double sum = first + second;
    if (sum <= room) return;
    first = first / sum * room;
    second = second / sum * room;
}

} // namespace

FtcRtfReader::FtcRtfReader(const FTDocumentPtr& document, bool useDocumentAttributes, bool applyStyles)
    : RTFReader(applyStyles), doc(document), useDocumentAttributes(useDocumentAttributes)
{
    FTRequire(doc, QStringLiteral("The document"));
    currentParagraph = doc->getInsertionPoint()->getCurrentParagraph();
}

FtcRtfReader::~FtcRtfReader()
{
    currentParagraph.reset();
    doc.reset();
    items.clear();
}

namespace {

// Set by a test's scoped limit; 0: none.
qint64 g_limitForTests = 0;

} // namespace

qint64 FtcRtfReader::memoryLimit()
{
    if (g_limitForTests > 0) return g_limitForTests;
    static const qint64 limit = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        constexpr qint64 kLeast = qint64{1} << 30;
        if (pages <= 0 || pageSize <= 0) return kLeast;
        return std::max(static_cast<qint64>(pages) * pageSize / 2, kLeast);
    }();
    return limit;
}

FtcRtfReader::ScopedMemoryLimit::ScopedMemoryLimit(qint64 bytes) : previous(g_limitForTests)
{
    g_limitForTests = bytes;
}

FtcRtfReader::ScopedMemoryLimit::~ScopedMemoryLimit()
{
    g_limitForTests = previous;
}

bool FtcRtfReader::parse(const QByteArray& text)
{
    budget = memoryLimit();
    spent = 0;
    return RTFReader::parse(text);
}

bool FtcRtfReader::spend(qint64 bytes)
{
    spent += bytes;
    if (spent <= budget) return true;
    if (spent - bytes <= budget)
        VizuModule_Log::LogError(
            QStringLiteral("FtcRtfReader.parse : The RTF text would take more than %1 MB of memory; "
                           "the rest of it is not read.")
                .arg(budget >> 20));
    stopParsing();
    return false;
}

FormattedText* FtcRtfReader::control() const
{
    return doc->parentControl();
}

// ---- Events ---------------------------------------------------------------------------

void FtcRtfReader::Event_TextSegment(const QString& text)
{
    if (!getPictureFlag()) addString(text);
}

void FtcRtfReader::Event_EscapedCharacter(const QString& text)
{
    // The reader hands escapes over already decoded from their character set.
    addString(text);
}

void FtcRtfReader::Event_NonbreakingSpace()
{
    addString(QStringLiteral(" "));
}

void FtcRtfReader::Event_NonbreakingHyphen()
{
    addString(QStringLiteral("-"));
}

void FtcRtfReader::Event_NewParagraph()
{
    createNewParagraph(false);
}

void FtcRtfReader::Event_AddPicture(const PicturePtr& picture)
{
    if (!picture || picture->Image().isNull()) return;
    flushText();
    // The picture keeps its image and the one it shows.
    if (!spend(kRunCost + 2 * picture->Image().sizeInBytes())) return;
    items.push_back(std::make_shared<FTPicture>(control(), picture->Image(), true, false));
}

void FtcRtfReader::Event_EndOfParsing(const RTFDocumentAttributes& attributes)
{
    flushText();
    if (!items.empty()) createNewParagraph(true);
    items.clear();
    if (useDocumentAttributes) applyDocumentAttributes(attributes);
    addStyles();
    if (FormattedText* owner = control()) owner->update(true, true, 0);
}

// ---- Runs ---------------------------------------------------------------------------------

void FtcRtfReader::addString(const QString& text)
{
    const RTFStyleAttributes& current = getCurrentStyle();
    if (pending && SameRunAttributes(pending->attributes, BoundedAttributes(current))) {
        pending->text += text;
        return;
    }
    flushText();
    pending = PendingText{text, BoundedAttributes(current)};
}

void FtcRtfReader::flushText()
{
    if (!pending) return;
    // A paragraph's first run takes the place of the empty one it was made with.
    const qint64 cost =
        items.empty() && currentParagraph && currentParagraph->getLength() == 0 ? 0 : kRunCost;
    if (!spend(cost + 2 * pending->text.size())) {
        pending.reset();
        return;
    }
    auto run = std::make_shared<FTStyleRun>(control(), pending->text, true, -1);
    run->copyStyleData(pending->attributes);
    pending.reset();
    for (const FTObjectPtr& piece : FTStyleRun::piecesOnTabs(std::move(run)))
        items.push_back(piece);
}

// ---- Paragraphs ---------------------------------------------------------------------------

void FtcRtfReader::createNewParagraph(bool atEnd)
{
    flushText();
    if (!atEnd && !spend(kParagraphCost)) return;
    FTParagraph& paragraph = FTRequire(currentParagraph, QStringLiteral("The paragraph to fill"));
    const int32_t lengthBefore = paragraph.getLength();
    const int32_t offset = std::clamp(doc->getInsertionPoint()->getOffset()->offset, 0, lengthBefore);
    if (!items.empty()) paragraph.insertObjects(FTParagraphOffset(offset), items);
    const int32_t caret = offset + getInsertionLength(lengthBefore);
    doc->setInsertionPoint(&paragraph, caret, false);
    items.clear();

    if (!firstParagraph || lengthBefore == 0 || offset == 0) updateParagraphAttributes();
    firstParagraph = false;
    if (atEnd) return;
    currentParagraph = doc->insertNewParagraph(paragraph, caret);
    // The split left the paragraph's whole text in its caches; over a long
    // text that is a second copy of everything read.
    paragraph.reset();
}

int32_t FtcRtfReader::getInsertionLength(int32_t lengthBefore) const
{
    // Measured rather than summed over the items: pictures the control does
    // not take are left out of the paragraph.
    return currentParagraph->getLength() - lengthBefore;
}

void FtcRtfReader::updateParagraphAttributes()
{
    const RTFParagraphAttributes& attributes = getCurrentParagraphAttributes();
    FTParagraph& paragraph = *currentParagraph;
    paragraph.setBeforeSpace(ParagraphLength(attributes.beforeSpace));
    paragraph.setAfterSpace(ParagraphLength(attributes.afterspace));
    paragraph.setLineSpacing(std::min(attributes.lineSpacing / 240.0, FTKitXml::maxLineSpacing));
    paragraph.setFirstIndent(ParagraphLength(attributes.firstIndent));
    paragraph.setLeftMargin(ParagraphLength(attributes.leftMargin));
    paragraph.setRightMargin(ParagraphLength(attributes.rightMargin));
    paragraph.setBackgroundColor(attributes.backgroundColor);
    paragraph.setAlignment(EditorAlignment(attributes.alignment));
    paragraph.setPageBreak(attributes.pageBreak);
    paragraph.clearTabStops();
    const size_t stops = std::min(attributes.tabStops.size(), static_cast<size_t>(FTKitXml::maxTabStops));
    for (size_t i = 0; i < stops; ++i)
        paragraph.addTabStop(1, ParagraphLength(attributes.tabStops[i]));
    paragraph.verifyAttibutes();
    paragraph.reset();
    updateStyleAttributes();
}

void FtcRtfReader::updateStyleAttributes()
{
    if (currentParagraph->getLength() != 0) return;
    const RTFCharacterStyle description(BoundedAttributes(getCurrentStyle()));
    const FTCharacterStyle style(control(), description);
    // The caret's paragraph may be laid out, its line showing the empty run.
    currentParagraph->detachLineRuns();
    for (int32_t index = 0; index < currentParagraph->getItemCount(); ++index)
        currentParagraph->getItem(index)->updateWithStyle(&style);
}

// ---- The document ----------------------------------------------------------------------------

void FtcRtfReader::applyDocumentAttributes(const RTFDocumentAttributes& attributes)
{
    const std::optional<double> width = PageExtent(attributes.pageWidth);
    const std::optional<double> height = PageExtent(attributes.pageHeight);
    const bool pageTaken = width && height;
    if (!pageTaken)
        VizuModule_Log::LogWarning(
            QStringLiteral("FtcRtfReader.Event_EndOfParsing : A page size of %1 x %2 twips is ignored.")
                .arg(attributes.pageWidth)
                .arg(attributes.pageHeight));
    // The margins fit the page the document keeps: a size ignored is ignored whole.
    const double pageWidth = pageTaken ? *width : doc->getPageWidth();
    const double pageHeight = pageTaken ? *height : doc->getPageHeight();

    double left = RTFUtilities::TWIPSToInches(attributes.leftMargin);
    double right = RTFUtilities::TWIPSToInches(attributes.rightMargin);
    double top = RTFUtilities::TWIPSToInches(attributes.topMargin);
    double bottom = RTFUtilities::TWIPSToInches(attributes.bottomMargin);
    FitMargins(pageWidth, left, right);
    FitMargins(pageHeight, top, bottom);
    doc->setLeftMargin(left);
    doc->setRightMargin(right);
    doc->setTopMargin(top);
    doc->setBottomMargin(bottom);
    if (pageTaken) doc->setPageSize(pageWidth, pageHeight);
}

void FtcRtfReader::addStyles()
{
    const auto bound = [](RTFCharacterStyle& style) {
        if (style.getFontSize() < 0 || style.getFontSize() > FTKitXml::maxFontSize) style.setFontSize(0);
    };
    for (const auto& style : getParagraphStyles()) {
        bound(*style);
        doc->addParagraphStyle(std::make_shared<FTParagraphStyle>(control(), *style));
    }
    for (const auto& style : getCharacterStyles()) {
        bound(*style);
        doc->addCharacterStyle(std::make_shared<FTCharacterStyle>(control(), *style));
    }
}
