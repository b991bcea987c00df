// The XML layer: any bytes loaded as every XML file is loaded, then written
// by the writer. What the writer writes, loaded and written again, comes out
// the same.
#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "FuzzTarget.h"

namespace {

// The document as the writer writes it, not as it was loaded.
QByteArray Rewritten(const QByteArray& bytes, bool preserveWhitespace)
{
    const XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(preserveWhitespace);
    doc->LoadXml(bytes);
    XmlNode root = doc->DocumentElement();
    if (root.IsNull()) return doc->ToBytes();
    root.SetAttribute(QStringLiteral("qmfuzz"), QString());
    root.RemoveAttribute(QStringLiteral("qmfuzz"));
    return doc->ToBytes();
}

} // namespace

QM_FUZZ_TARGET(xml)
{
    for (const bool preserve : {true, false}) {
        QByteArray first;
        try {
            first = Rewritten(data, preserve);
        } catch (const RuntimeException&) {
            continue; // refused with its reason
        }
        try {
            if (Rewritten(first, preserve) != first) return "the writer's output changed when written again";
        } catch (const RuntimeException& e) {
            return "the writer's output did not load again: " + e.Message().toStdString();
        }
    }
    return {};
}
