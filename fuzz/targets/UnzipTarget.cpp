// Zip archives from outside (returned assignments, IDML packages): any bytes
// unzipped into a fresh folder, with small limits so an input cannot fill the
// disk. What Unzip reports as unpacked holds the bytes its entry states.
#include "framework/ZipArchive.h"
#include "FuzzTarget.h"
#include "library/files/VizuModule_FolderItem_Zip.h"

#include <QDir>
#include <QHash>

QM_FUZZ_TARGET(unzip)
{
    const qmfuzz::ScratchFolder folder;
    const QString archive = folder.Child(QStringLiteral("in.zip"));
    if (!qmfuzz::WriteFile(archive, data)) return {};
    const QString out = folder.Child(QStringLiteral("out"));
    QDir().mkpath(out);
    VizuModule_FolderItem::UnzipLimits limits;
    limits.maxEntries = 200;
    limits.maxUnpackedBytes = 4 * 1024 * 1024;
    if (!VizuModule_FolderItem::Unzip(FolderItem::FromPath(archive), FolderItem::FromPath(out), limits))
        return {};

    QHash<QString, int64_t> stated;
    const auto reader = ZipReader::OpenBytes(data);
    for (int64_t i = 0; i < reader->Count(); ++i) {
        const ZipReader::Entry entry = reader->EntryAt(i);
        stated.insert(entry.name, entry.size);
    }
    for (const auto& [name, contents] : qmfuzz::ReadTree(out.toStdString())) {
        const auto it = stated.constFind(QString::fromStdString(name));
        if (it != stated.constEnd() && *it != static_cast<int64_t>(contents.size()))
            return "unzipped \"" + name + "\" with " + std::to_string(contents.size()) + " of its " +
                   std::to_string(*it) + " bytes";
    }
    return {};
}
