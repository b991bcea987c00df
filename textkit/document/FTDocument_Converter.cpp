// Paragraphs taken out of a document inserted again by way of kit XML.

#include "FTDocument.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/paragraph/FTSegment.h"

namespace {

constexpr FTColor kBlack = 0x000000;
constexpr int32_t kConverterFontSize = 12;
constexpr double kConverterTabStop = 0.5;

} // namespace

void FTDocument::insertSegment(FTSegment& segment)
{
    FormattedText& home = requireControl();
    // The paragraphs write themselves through a control of their own, as a
    // field of a window would; this one is made and gone with the call.
    FTHeadlessControl converter;
    converter.setRecordingEvents(false);
    converter.AllowPictures = true;
    converter.setDefaultFont(QString());
    converter.setDefaultFontSize(kConverterFontSize);
    const FTDocumentPtr scratch = create(&converter, kBlack);
    converter.setDoc(scratch);
    converter.setDefaultTabStop(kConverterTabStop);

    segment.setParent(&converter);
    if (segment.getNumberOfParagraphs() == 0) scratch->addNewParagraph(nullptr);
    for (int32_t index = 0; index < segment.getNumberOfParagraphs(); ++index) {
        auto copy = segment.getParagraph(index)->cloneAs<FTParagraph>();
        copy->setAbsoluteIndex(scratch->getParagraphCount());
        scratch->paragraphs.push_back(std::move(copy));
    }
    markDirtyParagraphsForSpellCheck();
    scratch->compose(0);
    const QString xml = scratch->getXML();
    // The fragment must not keep links to a control that is about to go.
    segment.setParent(&home);
    scratch->releaseThreads();
    insertXmlString(xml, false, false);
}
