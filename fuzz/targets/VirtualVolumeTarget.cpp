// Virtual volumes: any bytes opened as a volume from outside and extracted
// into a fresh folder; and the same bytes cut at NUL bytes into file names
// (with "/" for subfolders, any bytes but "/" and NUL in a name) and contents,
// saved as a volume: whatever SaveVirtualVolume reports as saved extracts to
// the same files with the same names and contents.
#include "FuzzTarget.h"
#include "library/files/VizuModule_FolderItem_Zip.h"

#include <filesystem>
#include <QDir>

namespace fs = std::filesystem;

namespace {

std::string RoundTrip(const qmfuzz::ScratchFolder& folder, const QByteArray& data)
{
    const fs::path in = folder.Child(QStringLiteral("tree")).toStdString();
    const fs::path out = folder.Child(QStringLiteral("back")).toStdString();
    fs::create_directories(in);
    qmfuzz::PlaceFiles(in, data, 20);
    const auto expected = qmfuzz::ReadTree(in);
    if (expected.empty()) return {};

    const FolderItemPtr volume = FolderItem::FromPath(folder.Child(QStringLiteral("saved.vol")));
    if (!VizuModule_FolderItem::SaveVirtualVolume(volume, FolderItem::FromPath(in))) return {};
    if (!VizuModule_FolderItem::ExtractVirtualVolume(volume, FolderItem::FromPath(out)))
        return "a saved volume did not extract";
    if (qmfuzz::ReadTree(out) != expected) return "a volume gave back other names or contents";
    return {};
}

} // namespace

QM_FUZZ_TARGET(virtual_volume)
{
    const qmfuzz::ScratchFolder folder;
    const QString volume = folder.Child(QStringLiteral("in.vol"));
    if (!qmfuzz::WriteFile(volume, data)) return {};
    QDir().mkpath(folder.Child(QStringLiteral("out")));
    VizuModule_FolderItem::ExtractVirtualVolume(FolderItem::FromPath(volume),
                                                FolderItem::FromPath(folder.Child(QStringLiteral("out"))));
    return RoundTrip(folder, data);
}
