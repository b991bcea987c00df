#pragma once

#include "common/TestHome.h"
#include "library/plist/VizuPList.h"
#include "library/plist/VizuPListDict.h"

#include <memory>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace plisttest {

// The node's entries in one line: "key:type=value;" for a leaf ("key:type;"
// when it has no value) and "key:type{...};" for a container.
inline QString Flat(VizuPListDict& node)
{
    QString out;
    for (const auto& [k, t] : node.types) {
        const QString key = k.ToText();
        const QString type = t.ToText();
        out += key + QLatin1Char(':') + type;
        if (type.compare(QStringLiteral("dict"), Qt::CaseInsensitive) == 0 ||
            type.compare(QStringLiteral("array"), Qt::CaseInsensitive) == 0) {
            const auto child = node.child(key);
            out += QLatin1Char('{') + (child ? Flat(*child) : QStringLiteral("?")) + QLatin1Char('}');
        } else if (node.values.HasKey(key)) {
            out += QLatin1Char('=') + node.values.Value(key).ToText();
        }
        out += QLatin1Char(';');
    }
    return out;
}

// The lines of a dictionary body (what follows its "<dict>" line), parsed into
// a fresh top node that belongs to no file object.
inline std::shared_ptr<VizuPListDict> Parse(const QStringList& lines)
{
    QString text = lines.join(QLatin1Char('\n'));
    QTextStream stream(&text, QIODevice::ReadOnly);
    auto root = std::make_shared<VizuPListDict>();
    root->Load(stream, QStringLiteral("root"), false, {}, {}, true);
    return root;
}

// Writes the bytes to a new file in a fresh temporary folder.
inline FolderItemPtr WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = qmtest::MakeTempFolder(QStringLiteral("plist")) + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return nullptr;
    return FolderItem::FromPath(path);
}

// A file object read from an XML list whose top dictionary holds the lines.
inline VizuPListPtr LoadList(const QStringList& bodyLines)
{
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
                            bodyLines.join(QLatin1Char('\n')).toUtf8() + "\n</dict>\n</plist>\n";
    return VizuPList::Create(WriteFile(QStringLiteral("List.plist"), text));
}

} // namespace plisttest
