// Binary property lists, as the installation scan finds them in bundles: the
// bytes converted to XML text, which the line parser then reads.
#include "framework/BinaryPlist.h"
#include "FuzzTarget.h"
#include "library/plist/VizuPListDict.h"

#include <QIODevice>
#include <QTextStream>

QM_FUZZ_TARGET(binary_plist)
{
    QString error;
    QByteArray xml = BinaryPlist::ToXml(data, &error);
    if (xml.isEmpty()) return error.isEmpty() ? "a refused list gave no reason" : "";
    QString text = QString::fromUtf8(xml);
    QTextStream stream(&text, QIODevice::ReadOnly);
    while (!stream.atEnd() && stream.readLine() != QStringLiteral("<dict>")) {
    }
    auto root = std::make_shared<VizuPListDict>();
    root->Load(stream, QStringLiteral("root"), false, {}, {}, true);
    root->Destructor();
    return {};
}
