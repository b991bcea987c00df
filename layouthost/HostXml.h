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
    explicit HostXml(QObject* parent = nullptr);

    // {"ok": true, "node": root} or {"ok": false, "error": text}. A text that
    // does not begin with "<" (blanks aside) is one text node.
    Q_INVOKABLE QVariantMap parse(const QString& text, bool ignoreWhitespace, bool ignoreComments,
                                  bool ignoreProcessingInstructions) const;
};

} // namespace layouthost
