#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace layouthost {

// Reads XML text into a plain tree for the scripts' XML objects. A node is a
// map with "kind" ("element", "text", "comment", "processing-instruction"),
// "name", "value", "attributes" (list of maps with "name" and "value") and
// "children". Names keep their prefixes as written.
class HostXml : public QObject
{
    Q_OBJECT

public:
    // Deeper documents are refused, so that the scripts' recursive walks of
    // the tree (reading, writing it out) stay within the engine's call depth.
    static constexpr int kMaxDepth = 512;
    // Each node read costs the script engine about two kilobytes; a text of
    // more nodes, or longer, than a script's notes ever come near is refused
    // before it takes the engine's memory.
    static constexpr int kMaxNodes = 200000;
    static constexpr qsizetype kMaxLength = qsizetype{64} * 1024 * 1024;

    explicit HostXml(QObject* parent = nullptr);

    // {"ok": true, "node": root} or {"ok": false, "error": text}. A text that
    // does not begin with "<" (blanks aside) is one text node. Elements nested
    // deeper than kMaxDepth are an error, and so is a document type
    // declaration: no DTD and no entity it declares is ever read, and so is
    // an element of more attributes than XmlLimits allows. A text longer than
    // kMaxLength, or of more than kMaxNodes elements, attributes, texts,
    // comments and processing instructions is refused with "memory": true
    // beside the error.
    Q_INVOKABLE QVariantMap parse(const QString& text, bool ignoreWhitespace, bool ignoreComments,
                                  bool ignoreProcessingInstructions) const;
};

} // namespace layouthost
