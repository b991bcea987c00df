/*
 * Carries live objects through an undo when their XML could be read back only by the host. collect
 * walks a range and keeps, in document order, the custom objects whose element is not one the kit
 * reads. insertXmlString later puts those same objects back by standing in for the control's
 * element reader during the insertion. Matching goes by order and element name, so the XML must
 * list the elements in the order collect met them.
 */
#include "FTCUndoKeptObjects.h"

#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTCustom.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace {

// The element the item writes, when only the host could read it back.
QString HostElementName(FTObject& item)
{
    // An empty name means the object need not be kept: it is not custom, writes no element, or
    // writes one the kit reads. The scratch document serves only to learn the name.
    auto* custom = dynamic_cast<FTCustom*>(&item);
    if (!custom) return {};
    const XmlDocumentPtr scratch = XmlDocument::Create();
    const XmlNode element = custom->callSaveXML(*scratch);
    if (element.IsNull()) return {};
    const QString name = element.Name();
    static const QStringList readByTheKit = {QStringLiteral("FTStyleRun"), QStringLiteral("FTTab"),
                                             QStringLiteral("FTPicture")};
    return readByTheKit.contains(name) ? QString() : name;
}

// Puts the control's element reader back however the insertion ends.
class ReaderSwap
{
public:
    using Reader = std::function<FTObjectPtr(const XmlNode&)>;
    ReaderSwap(FormattedText& control, Reader reader)
        : m_control(control), m_previous(std::move(control.hostEvents().XmlObjectCreate))
    {
        // The initialiser list has already moved the old reader into m_previous, so overwriting it
        // here loses nothing.
        control.hostEvents().XmlObjectCreate = std::move(reader);
    }
    ~ReaderSwap() { m_control.hostEvents().XmlObjectCreate = std::move(m_previous); }
    // A copy would put the reader back a second time, so the guard cannot be copied.
    ReaderSwap(const ReaderSwap&) = delete;
    ReaderSwap& operator=(const ReaderSwap&) = delete;
    const Reader& previous() const { return m_previous; }

private:
    FormattedText& m_control;
    Reader m_previous;
};

} // namespace

FTCUndoKeptObjects FTCUndoKeptObjects::collect(const FTDocument& document, const FTInsertionOffset& from,
                                               const FTInsertionOffset& to)
{
    FTCUndoKeptObjects result;
    // Clamped to the paragraphs that exist, so a range reaching past the document's end is cut
    // short.
    const int32_t last = std::min(to.paragraph, document.getParagraphCount() - 1);
    for (int32_t index = std::max(from.paragraph, 0); index <= last; ++index) {
        const FTParagraphPtr paragraph = document.getParagraph(index);
        // Offsets limit only the first and last paragraphs. From paragraph 1 offset 4 to paragraph
        // 3 offset 2, paragraph 2 is walked whole.
        const int32_t begin = index == from.paragraph ? from.offset : 0;
        const int32_t end = index == to.paragraph ? to.offset : paragraph->getLength();
        int32_t position = 0;
        for (int32_t item = 0; item < paragraph->getItemCount() && position < end; ++item) {
            const FTObjectPtr object = paragraph->getItem(item);
            // An item belongs to the range if it begins inside it. Items of lengths 3, 1 and 5
            // begin at 0, 3 and 4, so a range from 3 to 4 takes only the second.
            if (position >= begin) {
                const QString name = HostElementName(*object);
                if (!name.isEmpty()) {
                    // Stores the object itself, not a clone, so a later insertion returns the same
                    // instance.
                    result.kept.push_back({name, object});
                    result.plain.push_back(object);
                }
            }
            position += object->getLength();
        }
    }
    return result;
}

const std::vector<FTObjectPtr>& FTCUndoKeptObjects::objects() const
{
    return plain;
}

void FTCUndoKeptObjects::insertXmlString(FTDocument& document, const QString& xml,
                                         bool applySingleParagraphAttributes,
                                         bool forceFirstParagraphAttributes) const
{
    insertKept(document, xml, applySingleParagraphAttributes, forceFirstParagraphAttributes);
}

void FTCUndoKeptObjects::insertXmlString(FTDocument& document, const QByteArray& utf8,
                                         bool applySingleParagraphAttributes,
                                         bool forceFirstParagraphAttributes) const
{
    insertKept(document, utf8, applySingleParagraphAttributes, forceFirstParagraphAttributes);
}

template <typename Text>
void FTCUndoKeptObjects::insertKept(FTDocument& document, const Text& xml,
                                    bool applySingleParagraphAttributes,
                                    bool forceFirstParagraphAttributes) const
{
    // With nothing kept, the control's reader is left alone and not even the control is required.
    if (kept.empty()) {
        document.insertXmlString(xml, applySingleParagraphAttributes, forceFirstParagraphAttributes);
        return;
    }
    FormattedText& control = document.requireControl();
    // Starts at zero on each call, so the same set can serve repeated undos and redos.
    size_t next = 0;
    ReaderSwap* swap = nullptr;
    ReaderSwap guard(control, [this, &next, &swap](const XmlNode& element) -> FTObjectPtr {
        // Only the next kept object in line can match. With A and B kept and elements A, X, B
        // read, A and B yield their objects while X goes to the control's previous reader.
        if (next < kept.size() && element.Name() == kept.at(next).elementName) return kept.at(next++).object;
        return swap && swap->previous() ? swap->previous()(element) : nullptr;
    });
    // The lambda has to exist before the guard that holds the previous reader, so it reaches the
    // guard through this pointer, set before the insertion can call it.
    swap = &guard;
    document.insertXmlString(xml, applySingleParagraphAttributes, forceFirstParagraphAttributes);
}
