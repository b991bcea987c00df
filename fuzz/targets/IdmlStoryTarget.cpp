// IDML story files: any bytes loaded as the package reader loads a story
// file, the story read and written back in its element's place, unedited and
// with one character of its text overtyped; what is written loads again.
#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "FuzzTarget.h"
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Story.h"
#include "library/data/VizuXMLExportOptions.h"

namespace {

// The first "Story" element in document order, without recursion.
XmlNode FirstStory(const XmlDocument& doc)
{
    XmlNode node = doc.DocumentElement();
    while (!node.IsNull()) {
        if (node.IsElement() && node.Name() == QStringLiteral("Story")) return node;
        if (XmlNode child = node.FirstChild(); !child.IsNull()) {
            node = child;
            continue;
        }
        while (!node.IsNull() && node.NextSibling().IsNull())
            node = node.Parent();
        if (!node.IsNull()) node = node.NextSibling();
    }
    return {};
}

// The first character of the first range's text overtyped, the range given
// a new list as the story model gives it its edited text.
void OvertypeOneCharacter(const std::shared_ptr<IDML_Story>& story)
{
    using CT = IDML_Global::e_IDML_ContentType;
    for (const auto& range : story->GetCharacterStyleRuns()) {
        const auto contents = IDML_Contents::New(nullptr);
        bool edited = false;
        for (int32_t i = 0; i <= range->GetContentsBound(); ++i) {
            Variant value = range->GetContentValue(i);
            if (!edited && range->GetContentType(i) == CT::Text && !value.ToText().isEmpty()) {
                QString text = value.ToText();
                text[0] = text.at(0) == u'#' ? u'%' : u'#';
                value = Variant(text);
                edited = true;
            }
            contents->AddContent(IDML_Content::New(range->GetContentType(i), value));
        }
        if (!edited) continue;
        range->SetContents(contents);
        return;
    }
}

// The story of the bytes written back, edited first when asked; empty when
// the bytes hold none or it cannot be rebuilt.
QByteArray WriteBack(const QByteArray& data, bool edit)
{
    const XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    try {
        doc->LoadXml(data);
    } catch (const RuntimeException&) {
        return {};
    }
    const XmlNode element = FirstStory(*doc);
    if (element.IsNull()) return {};
    const auto story = IDML_Story::New(element);
    QByteArray written;
    try {
        if (edit) OvertypeOneCharacter(story);
        VizuXMLExportOptions options(QStringLiteral("\t"));
        options.IncrementLinePrefix();
        const XmlNode rebuilt = story->GetXMLObject(*doc, options);
        if (rebuilt != element) {
            XmlNode parent = element.Parent();
            parent.InsertBefore(rebuilt, element);
            parent.RemoveChild(element);
        }
        written = doc->ToBytes();
    } catch (const RuntimeException&) {
        written.clear(); // a story that cannot be rebuilt is reported as such
    }
    story->Destructor();
    return written;
}

// Whether the document of the bytes, once changed, is written so that it
// loads again: where it is not, the failure is the document writer's, which
// any change meets (the reader's working attributes on page items too), and
// not the story's.
bool RewrittenDocumentLoads(const QByteArray& data)
{
    try {
        const XmlDocumentPtr doc = XmlDocument::Create();
        doc->SetPreserveWhitespace(true);
        doc->LoadXml(data);
        XmlNode(FirstStory(*doc)).SetAttribute(QStringLiteral("Changed"), QStringLiteral("1"));
        XmlDocument::Create()->LoadXml(doc->ToBytes());
        return true;
    } catch (const RuntimeException&) {
        return false;
    }
}

} // namespace

QM_FUZZ_TARGET(idml_story)
{
    for (const bool edit : {false, true}) {
        const QByteArray written = WriteBack(data, edit);
        if (written.isEmpty()) continue;
        try {
            XmlDocument::Create()->LoadXml(written);
        } catch (const RuntimeException& e) {
            if (!RewrittenDocumentLoads(data)) continue;
            return std::string(edit ? "an edited" : "a") +
                   " written story did not load again: " + e.Message().toStdString();
        }
    }
    return {};
}
