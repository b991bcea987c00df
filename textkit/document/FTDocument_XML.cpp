// The document's kit XML: the whole document written and read, and kit XML
// pasted, dropped or restored at the caret.

#include "framework/XmlDocument.h"
#include "FTDocument.h"
#include "idml/IDML_Global.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/base/FTKitXml.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTCharacterStyle.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr FTColor kWhite = 0xFFFFFF;
// Where the paragraphs written as text go in the written tree: a processing
// instruction no kit XML holds.
constexpr const char* kParagraphsMark = "kit-paragraphs-here";
// What a taker of the text in pieces gets at a time, about.
constexpr qsizetype kXmlPiece = qsizetype{1} << 20;

QString Name(const char* name)
{
    return QString::fromLatin1(name);
}

XmlNode AppendElement(XmlDocument& xml, const XmlNode& parent, const char* name)
{
    return XmlNode(parent).AppendChild(xml.CreateElement(Name(name)));
}

// The element children in order; text and comments between them are skipped.
std::vector<XmlNode> ChildElements(const XmlNode& parent)
{
    std::vector<XmlNode> elements;
    for (XmlNode child = parent.FirstChild(); child; child.MoveToNextSibling())
        if (child.IsElement()) elements.push_back(child);
    return elements;
}

} // namespace

// ---- Writing ------------------------------------------------------------------------

QString FTDocument::getXML()
{
    return QString::fromUtf8(xmlText(paragraphs, true));
}

QByteArray FTDocument::xmlText(const std::vector<FTParagraphPtr>& source, bool wholeDocument,
                               const XmlPieces* take)
{
    const auto walk = [&source](const std::function<void(FTParagraph&)>& visit) {
        for (const FTParagraphPtr& paragraph : source)
            visit(*paragraph);
    };
    return xmlText(walk, wholeDocument, take);
}

QByteArray FTDocument::xmlText(const ParagraphWalk& walk, bool wholeDocument, const XmlPieces* take)
{
    XmlDocumentPtr xml;
    XmlNode root;
    createXmlDocument(xml, root);
    // The paragraphs, nearly all of the text, are written straight as text
    // and take the place of a mark the tree writes where their element stands.
    XmlNode container = AppendElement(*xml, root, "Paragraphs");
    const XmlNode mark =
        container.AppendChild(xml->CreateProcessingInstruction(Name(kParagraphsMark), QString()));
    getXMLTagData(root);
    if (wholeDocument) Event_SaveXML(*xml, root);
    const QByteArray text = xml->ToBytes();
    const QByteArray marked = QByteArrayLiteral("<Paragraphs><?") + kParagraphsMark + "?></Paragraphs>";
    const qsizetype at = text.indexOf(marked);
    if (at < 0) {
        // The host changed the element around the mark: the tree writes the paragraphs.
        container.RemoveChild(mark);
        walk([&](FTParagraph& paragraph) {
            paragraph.getXML(*xml, AppendElement(*xml, container, "FTParagraph"));
        });
        QByteArray whole = FTKitXml::text(*xml).toUtf8();
        if (!take) return whole;
        (*take)(std::move(whole));
        return {};
    }
    // One buffer from the first byte to the last: a long range is never held
    // twice while its text is put together.
    static constexpr QByteArrayView opening("<Paragraphs>");
    QByteArray out(text.constData(), at);
    out.append(opening);
    bool written = false;
    {
        FTKitXml::Writer writer(out);
        walk([&](FTParagraph& paragraph) {
            paragraph.writeXML(writer);
            written = true;
            if (!take || out.size() < kXmlPiece) return;
            writer.flush();
            (*take)(std::exchange(out, QByteArray()));
        });
    }
    if (!written) {
        out.chop(opening.size());
        out.append("<Paragraphs />");
    } else {
        out.append("</Paragraphs>");
    }
    out.append(text.constData() + at + marked.size(), text.size() - at - marked.size());
    if (take) {
        (*take)(std::move(out));
        return {};
    }
    // What the buffer grew by beyond the text is not kept with it.
    out.squeeze();
    return out;
}

void FTDocument::createXmlDocument(XmlDocumentPtr& xml, XmlNode& root)
{
    xml = XmlDocument::Create();
    root = xml->AppendChild(xml->CreateElement(Name("root")));
    getXMLVersionAttributes(AppendElement(*xml, root, "version"));
    getXMLDocumentAttributes(AppendElement(*xml, root, "FTDocument"));
    getXMLParagraphStyleAttributes(*xml, AppendElement(*xml, root, "ParagraphStyles"));
    getXMLCharacterStyleAttributes(*xml, AppendElement(*xml, root, "CharacterStyles"));
}

void FTDocument::getXMLVersionAttributes(const XmlNode& element) const
{
    XmlNode target = element;
    target.SetAttribute(Name("c"), xmlCreator);
    target.SetAttribute(Name("ft"), xmlFileType);
    target.SetAttribute(Name("fv"), xmlFileVersion);
    target.SetAttribute(Name("dt"), xmlDocumentTag);
}

void FTDocument::getXMLDocumentAttributes(const XmlNode& element) const
{
    XmlNode target = element;
    target.SetAttribute(Name("bm"), FTKitXml::numberText(getBottomMargin()));
    target.SetAttribute(Name("lm"), FTKitXml::numberText(getLeftMargin()));
    target.SetAttribute(Name("pbc"), FTUtilities::colorToString(getPageBackgroundColor()));
    target.SetAttribute(Name("ph"), FTKitXml::numberText(getPageHeight()));
    target.SetAttribute(Name("pw"), FTKitXml::numberText(getPageWidth()));
    target.SetAttribute(Name("rm"), FTKitXml::numberText(getRightMargin()));
    target.SetAttribute(Name("tm"), FTKitXml::numberText(getTopMargin()));
}

void FTDocument::getXMLParagraphStyleAttributes(XmlDocument& xml, const XmlNode& container) const
{
    const auto write = [&](const FTParagraphStylePtr& style) {
        const XmlNode element = AppendElement(xml, container, "FTParagraphStyle");
        style->getXML(element);
        style->getXMLTagData(element);
    };
    if (defaultParagraphStyle) write(defaultParagraphStyle);
    paragraphStyles.forEach(write);
}

void FTDocument::getXMLCharacterStyleAttributes(XmlDocument& xml, const XmlNode& container) const
{
    characterStyles.forEach([&](const FTCharacterStylePtr& style) {
        const XmlNode element = AppendElement(xml, container, "FTCharacterStyle");
        style->getXML(element);
        style->getXMLTagData(element);
    });
}

// ---- Whole-document load --------------------------------------------------------------

void FTDocument::setXML(const QString& text)
{
    clearParagraphs();
    try {
        // Asked without trimming: a copy of the whole text for one answer.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); })) {
            addNewParagraph(nullptr);
        } else {
            readXml(text);
        }
    } catch (const RuntimeException&) {
        clearParagraphs();
        addNewParagraph(nullptr);
        setInsertionPoint(0, 0, false);
        throw;
    }
    setInsertionPoint(0, 0, false);
}

void FTDocument::readXml(const QString& text)
{
    const XmlDocumentPtr xml = FTKitXml::parse(text);
    for (const XmlNode& child : ChildElements(xml->DocumentElement())) {
        if (child.NameIs(QLatin1StringView("version")))
            xmlHandleVersion(child);
        else if (child.NameIs(QLatin1StringView("FTDocument")))
            xmlHandleDocument(child);
        else if (child.NameIs(QLatin1StringView("ParagraphStyles")))
            xmlHandleParagraphStyle(child);
        else if (child.NameIs(QLatin1StringView("CharacterStyles")))
            xmlHandleCharacterStyle(child);
        else if (child.NameIs(QLatin1StringView("Paragraphs")))
            xmlHandleAddParagraphs(child);
        else
            Event_LoadXMLItem(child);
    }
    // A document always holds a paragraph, whatever the text held.
    if (paragraphs.empty()) addNewParagraph(nullptr);
    Event_EndXMLLoad();
}

void FTDocument::xmlHandleVersion(const XmlNode& element)
{
    setXMLCreator(element.GetAttribute(Name("c")));
    setXMLFileType(element.GetAttribute(Name("ft")));
    setXMLFileVersion(element.GetAttribute(Name("fv")));
    setXMLDocumentTag(element.GetAttribute(Name("dt")));
}

void FTDocument::xmlHandleDocument(const XmlNode& element)
{
    const QString reader = QStringLiteral("FTDocument.xmlHandleDocument");
    const auto read = [&](const char* name, double current) {
        return FTKitXml::length(element, Name(name), reader).value_or(current);
    };
    setBottomMargin(read("bm", getBottomMargin()));
    setLeftMargin(read("lm", getLeftMargin()));
    setPageBackgroundColor(FTUtilities::stringToColor(element.GetAttribute(Name("pbc")), kWhite));
    setPageSize(read("pw", getPageWidth()), read("ph", getPageHeight()));
    setRightMargin(read("rm", getRightMargin()));
    setTopMargin(read("tm", getTopMargin()));
    requireControl().callXmlDecodeTag(element.Parent().GetAttribute(Name("tg")), *this);
}

void FTDocument::xmlHandleParagraphStyle(const XmlNode& container)
{
    const std::vector<XmlNode> elements = ChildElements(container);
    // Without a default style no paragraph could be made: the load fails
    // while the document still has the style it had.
    if (elements.empty())
        throw FTException(
            QStringLiteral("FTDocument.xmlHandleParagraphStyle : \"%1\" holds no default style.")
                .arg(container.Name()));
    FormattedText& control = requireControl();
    clearParagraphStyles();
    setDefaultParagraphStyle(std::make_shared<FTParagraphStyle>(&control, elements.front()));
    for (size_t index = 1; index < elements.size(); ++index) {
        const auto style = std::make_shared<FTParagraphStyle>(&control, elements.at(index));
        addParagraphStyle(style);
        control.callXmlDecodeTag(elements.at(index).GetAttribute(Name("tg")), *style);
    }
}

void FTDocument::xmlHandleCharacterStyle(const XmlNode& container)
{
    FormattedText& control = requireControl();
    clearCharacterStyles();
    for (const XmlNode& element : ChildElements(container)) {
        const auto style = std::make_shared<FTCharacterStyle>(&control, element);
        addCharacterStyle(style);
        control.callXmlDecodeTag(element.GetAttribute(Name("tg")), *style);
    }
}

void FTDocument::xmlHandleAddParagraphs(const XmlNode& container)
{
    for (const XmlNode& element : ChildElements(container))
        addNewParagraph(nullptr)->addXmlNode(element);
}

// ---- Insertion at the caret ----------------------------------------------------------------

bool FTDocument::insertXmlString(const QString& text, bool applySingleParagraphAttributes,
                                 bool forceFirstParagraphAttributes)
{
    if (text.isEmpty()) return false;
    return insertParsedXml([&text] { return FTKitXml::parse(text); }, applySingleParagraphAttributes,
                           forceFirstParagraphAttributes);
}

void FTDocument::insertXmlString(const QByteArray& utf8, bool applySingleParagraphAttributes,
                                 bool forceFirstParagraphAttributes)
{
    if (utf8.isEmpty()) return;
    insertParsedXml([&utf8] { return FTKitXml::parse(utf8); }, applySingleParagraphAttributes,
                    forceFirstParagraphAttributes);
}

bool FTDocument::insertParsedXml(const std::function<XmlDocumentPtr()>& parse,
                                 bool applySingleParagraphAttributes, bool forceFirstParagraphAttributes)
{
    if (!insertionPoint->getCurrentParagraph()) return false;
    // Parsed first: text that is not kit XML must not cost the user the selection.
    const bool changed =
        insertXmlParagraphs(*parse(), applySingleParagraphAttributes, forceFirstParagraphAttributes);
    if (changed) markDirtyParagraphsForSpellCheck();
    return changed;
}

bool FTDocument::insertXmlParagraphs(const XmlDocument& xml, bool applySingleParagraphAttributes,
                                     bool forceFirstParagraphAttributes)
{
    const XmlNode root = xml.DocumentElement();
    std::vector<XmlNode> containers;
    size_t elements = 0;
    for (const XmlNode& child : ChildElements(root))
        if (child.NameIs(QLatin1StringView("Paragraphs"))) {
            containers.push_back(child);
            elements += ChildElements(child).size();
        }
    // Nor must kit XML that brings no character: no paragraph, or a lone one
    // that keeps the caret paragraph's attributes and whose items hold none
    // (markers the host does not make from a copy, a look, pictures where
    // none are taken). A lone paragraph's items are read once, before the
    // selection goes.
    std::vector<FTObjectPtr> loneItems;
    std::vector<FTObjectPtr>* lone = nullptr;
    if (isSelected(false)) {
        if (elements == 0) return false;
        if (elements == 1 && !applySingleParagraphAttributes && !forceFirstParagraphAttributes) {
            FTParagraph& paragraph = *insertionPoint->getCurrentParagraph();
            for (const XmlNode& container : containers)
                for (const XmlNode& element : ChildElements(container))
                    loneItems = paragraph.readXmlItems(element);
            if (paragraph.takenLength(loneItems) == 0) return false;
            lone = &loneItems;
        }
        if (!deleteSelectionForInsert()) return false;
    }
    requireControl().callXmlDecodeTag(root.GetAttribute(Name("tg")), *this);
    for (const XmlNode& container : containers)
        xmlHandleInsertParagraphs(container, applySingleParagraphAttributes, forceFirstParagraphAttributes,
                                  lone);
    return true;
}

bool FTDocument::deleteSelectionForInsert()
{
    replaceSelection();
    return true;
}

void FTDocument::xmlHandleInsertParagraphs(const XmlNode& container, bool applySingleParagraphAttributes,
                                           bool forceFirstParagraphAttributes,
                                           std::vector<FTObjectPtr>* firstItems)
{
    const std::vector<XmlNode> elements = ChildElements(container);
    if (elements.empty()) return;
    FTParagraphPtr paragraph = insertionPoint->getCurrentParagraph();
    if (!paragraph) return;
    int32_t offset = insertionPoint->getOffset()->offset;
    bool applied = applySingleParagraphAttributes;
    if (forceFirstParagraphAttributes)
        applied = true;
    else if (elements.size() > 1)
        applied = offset == 0;
    // A paragraph's break stands at its end: the first element's comes in
    // only when more follow, the last element's never (the paragraph's own
    // break ends what the insertion leaves behind it).
    const int32_t ownBreak = QMModule_FTC::GetLineEnding(*paragraph);
    const int32_t ownBreakStyle = QMModule_FTC::GetLineEndingStyle(*paragraph);
    offset += paragraph->insertXmlNode(elements.front(), FTParagraphOffset(offset), applied, firstItems);
    if (elements.size() == 1) {
        QMModule_FTC::SetLineEnding(*paragraph, ownBreak, ownBreakStyle);
    } else if (const XmlNode& first = elements.front(); first.HasAttribute(Name("eol"))) {
        QMModule_FTC::SetLineEnding(
            *paragraph,
            static_cast<int32_t>(IDML_Global::StringToLineEnding(first.GetAttribute(Name("eol")))),
            FTKitXml::integer(first, Name("eol_style")));
    } else if (QMModule_FTC::HasLineEnding(*paragraph)) {
        // An element without a break stored none; the paragraph's own moves to the last.
        QMModule_FTC::SetLineEnding(*paragraph, 0, -1);
    }
    // The caret goes behind what was inserted, whole characters included.
    const auto behind = [](FTParagraph& inserted, int32_t end) {
        return inserted.wholeCharacterOffset(FTParagraphOffset(end), 1).value;
    };
    setInsertionPoint(paragraph.get(), behind(*paragraph, offset), false);
    for (size_t index = 1; index < elements.size(); ++index) {
        const FTParagraphPtr before = paragraph;
        paragraph = insertNewParagraph(*paragraph, offset);
        before->takeEmptyLook(elements.at(index - 1));
        offset = paragraph->insertXmlNode(elements.at(index), FTParagraphOffset(0), true);
        setInsertionPoint(paragraph.get(), behind(*paragraph, offset), false);
    }
    if (elements.size() > 1) QMModule_FTC::SetLineEnding(*paragraph, ownBreak, ownBreakStyle);
}
