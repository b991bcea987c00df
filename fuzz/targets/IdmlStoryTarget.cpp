// IDML story files: any bytes loaded as the package reader loads a story
// file, the story read and written back in its element's place; what is
// written loads again.
#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "FuzzTarget.h"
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

} // namespace

QM_FUZZ_TARGET(idml_story)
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
        VizuXMLExportOptions options(QStringLiteral("\t"));
        options.IncrementLinePrefix();
        const XmlNode rebuilt = story->GetXMLObject(*doc, options);
        XmlNode parent = element.Parent();
        parent.InsertBefore(rebuilt, element);
        parent.RemoveChild(element);
        written = doc->ToBytes();
    } catch (const RuntimeException&) {
        story->Destructor();
        return {}; // a story that cannot be rebuilt is reported as such
    }
    story->Destructor();
    try {
        XmlDocument::Create()->LoadXml(written);
    } catch (const RuntimeException& e) {
        return "a written story did not load again: " + e.Message().toStdString();
    }
    return {};
}
