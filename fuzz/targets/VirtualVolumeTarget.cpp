// Virtual volumes from outside: any bytes opened as a volume and extracted
// into a fresh folder.
#include "FuzzTarget.h"
#include "library/files/VizuModule_FolderItem_Zip.h"

#include <QDir>

QM_FUZZ_TARGET(virtual_volume)
{
    const qmfuzz::ScratchFolder folder;
    const QString volume = folder.Child(QStringLiteral("in.vol"));
    if (!qmfuzz::WriteFile(volume, data)) return {};
    QDir().mkpath(folder.Child(QStringLiteral("out")));
    VizuModule_FolderItem::ExtractVirtualVolume(FolderItem::FromPath(volume),
                                                FolderItem::FromPath(folder.Child(QStringLiteral("out"))));
    return {};
}
