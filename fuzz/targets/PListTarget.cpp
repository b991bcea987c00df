// A property-list file of any content (XML or binary) read as the library
// reads Info.plist and version.plist, then written and read again.
#include "FuzzTarget.h"
#include "library/plist/VizuPList.h"
#include "library/plist/VizuPListDict.h"

#include <QIODevice>
#include <QTextStream>

QM_FUZZ_TARGET(plist)
{
    const qmfuzz::ScratchFolder folder;
    const QString path = folder.Child(QStringLiteral("Info.plist"));
    if (!qmfuzz::WriteFile(path, data)) return {};
    const auto list = VizuPList::Create(FolderItem::FromPath(path));
    const auto root = list ? list->GetDictionary() : nullptr;
    if (!root) return "a list gave no root";
    QString written;
    {
        QTextStream out(&written);
        root->Write(out, 0);
    }
    written += QStringLiteral("</dict>\n");
    QTextStream in(&written, QIODevice::ReadOnly);
    auto again = std::make_shared<VizuPListDict>();
    again->Load(in, QStringLiteral("root"), false, {}, {}, true);
    again->Destructor();
    list->Destructor();
    return {};
}
