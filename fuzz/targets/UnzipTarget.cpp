// Zip archives from outside (returned assignments, IDML packages): any bytes
// unzipped into a fresh folder, with small limits so an input cannot fill the
// disk.
#include "FuzzTarget.h"
#include "library/files/VizuModule_FolderItem_Zip.h"

#include <QDir>

QM_FUZZ_TARGET(unzip)
{
    const qmfuzz::ScratchFolder folder;
    const QString archive = folder.Child(QStringLiteral("in.zip"));
    if (!qmfuzz::WriteFile(archive, data)) return {};
    QDir().mkpath(folder.Child(QStringLiteral("out")));
    VizuModule_FolderItem::UnzipLimits limits;
    limits.maxEntries = 200;
    limits.maxUnpackedBytes = 4 * 1024 * 1024;
    VizuModule_FolderItem::Unzip(FolderItem::FromPath(archive),
                                 FolderItem::FromPath(folder.Child(QStringLiteral("out"))), limits);
    return {};
}
