#include "FTCUndoDeletionSteps.h"

#include "framework/XmlDocument.h"
#include "textkit/base/FTException.h"
#include "textkit/base/FTKitXml.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/undo/FTCUndoDocumentSteps.h"

namespace Steps = FTCUndoDocumentSteps;

namespace {

// A removed character held as a copy of its paragraph cut down to it: text
// and tabs come back through kit XML with the empty runs beside them. A
// picture or inline object at an end of the copy is put back itself, as an
// undo of its insertion does (written alone it would get runs beside it).
bool PictureAtAnEnd(const FTParagraph& copy)
{
    const auto picture = [&copy](int32_t index) {
        return dynamic_cast<const FTPicture*>(copy.getItem(index).get()) != nullptr;
    };
    return copy.getItemCount() > 0 && (picture(0) || picture(copy.getItemCount() - 1));
}

void InsertCopy(FTDocument& document, FTParagraph& copy)
{
    if (PictureAtAnEnd(copy)) {
        for (int32_t index = 0; index < copy.getItemCount(); ++index) {
            if (copy.getItem(index)->getLength() == 0) continue;
            const auto object = std::dynamic_pointer_cast<FTObject>(copy.getItem(index)->clone());
            if (const auto picture = std::dynamic_pointer_cast<FTPicture>(object))
                picture->setResizeMode(false);
            Steps::insertObject(document, object);
        }
        return;
    }
    const XmlDocumentPtr xml = XmlDocument::Create();
    XmlNode root = xml->AppendChild(xml->CreateElement(QStringLiteral("root")));
    XmlNode container = root.AppendChild(xml->CreateElement(QStringLiteral("Paragraphs")));
    copy.getXML(*xml, container.AppendChild(xml->CreateElement(QStringLiteral("FTParagraph"))));
    document.insertXmlString(FTKitXml::text(*xml), false, false);
}

// The look typing took at the gap goes back in place of the one there.
void restoreLook(FTParagraph& paragraph, int32_t gap, const FTObjectPtr& look)
{
    if (!look) return;
    const auto copy = std::dynamic_pointer_cast<FTObject>(look->clone());
    if (paragraph.getLength() == 0) {
        paragraph.clearItems(-1);
        paragraph.addObjectFast(copy);
        paragraph.makeDirty();
        paragraph.updatePositions(true);
        return;
    }
    paragraph.insertObjects(FTParagraphOffset(gap), {copy});
}

} // namespace

namespace FTCUndoDeletionSteps {

void restoreEntry(FTDocument& document, const FTBasePtr& entry)
{
    FTRequire(entry, QStringLiteral("the removed entry"));
    FTInsertionPoint& caret = FTRequire(document.getInsertionPoint(), QStringLiteral("the caret"));
    const auto removed = std::dynamic_pointer_cast<FTParagraph>(entry);
    if (removed && removed->getLength() > 0) {
        InsertCopy(document, *removed);
        return;
    }
    if (removed) {
        const FTInsertionOffsetPtr at = caret.getOffset();
        FTParagraph& first =
            FTRequire(document.getParagraph(FTRequire(at, QStringLiteral("the caret")).paragraph),
                      QStringLiteral("the caret's paragraph"));
        // The joined paragraph ends with the second one's break; the stored
        // paragraph holds the break the join took out.
        const int32_t secondBreak = QMModule_FTC::GetLineEnding(first);
        const int32_t secondBreakStyle = QMModule_FTC::GetLineEndingStyle(first);
        const FTParagraphPtr second = document.insertNewParagraph(*at);
        FTRequire(second, QStringLiteral("the caret's paragraph")).copyParagraphStyle(*removed, false);
        QMModule_FTC::SetLineEnding(*second, secondBreak, secondBreakStyle);
        QMModule_FTC::SetLineEnding(first, QMModule_FTC::GetLineEnding(*removed),
                                    QMModule_FTC::GetLineEndingStyle(*removed));
        // Each half gets the look typing took at its end of the joint.
        restoreLook(first, first.getLength(), removed->getItem(0));
        restoreLook(*second, 0, removed->getItem(1));
        caret.setInsertionPoint(second.get(), 0, false, false);
        return;
    }
    // The stored entries stay untouched for later cycles.
    const auto copy = std::dynamic_pointer_cast<FTObject>(entry->clone());
    if (const auto picture = std::dynamic_pointer_cast<FTPicture>(copy)) picture->setResizeMode(false);
    FTRequire(copy, QStringLiteral("the removed object"));
    Steps::insertObject(document, copy);
}

void deleteAgain(FTDocument& document, const FTInsertionOffset& position, size_t count, bool forward,
                 bool endResizing)
{
    Steps::deselectAll(document);
    document.setInsertionPoint(&position, false);
    if (endResizing) Steps::setResizePicture(document);
    for (size_t step = 0; step < count; ++step) {
        Steps::deleteCharacter(document, forward);
        document.markDirtyParagraphsForSpellCheck();
        document.compose(0);
    }
}

FTInsertionOffset rightEnd(const FTDocument& document, const FTInsertionOffset& left,
                           const std::vector<FTBasePtr>& entries)
{
    FTInsertionOffset end = left;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (const auto paragraph = std::dynamic_pointer_cast<FTParagraph>(*entry);
            paragraph && paragraph->getLength() == 0) {
            ++end.paragraph;
            end.offset = 0;
        } else if (paragraph) {
            end.offset += paragraph->getLength();
        } else if (const auto object = std::dynamic_pointer_cast<FTObject>(*entry)) {
            end.offset += object->getLength();
        }
    }
    end.bias = false;
    (void)document;
    return end;
}

} // namespace FTCUndoDeletionSteps
