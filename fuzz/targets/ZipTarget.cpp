// Zipping a folder and unzipping it again: the input cut at NUL bytes into
// file names (with "/" for subfolders) and contents. Whatever Zip reports as
// zipped unzips to the same files with the same names and contents.
#include "FuzzTarget.h"
#include "library/files/VizuModule_FolderItem_Zip.h"

#include <filesystem>

namespace fs = std::filesystem;

QM_FUZZ_TARGET(zip)
{
    const qmfuzz::ScratchFolder folder;
    const fs::path in = folder.Child(QStringLiteral("in")).toStdString();
    const fs::path out = folder.Child(QStringLiteral("out")).toStdString();
    fs::create_directories(in);
    fs::create_directories(out);
    qmfuzz::PlaceFiles(in, data, 20);
    const auto expected = qmfuzz::ReadTree(in);
    if (expected.empty()) return {};

    const QString archive = folder.Child(QStringLiteral("in.zip"));
    if (!VizuModule_FolderItem::Zip(FolderItem::FromPath(archive), FolderItem::FromPath(in))) return {};
    if (!VizuModule_FolderItem::Unzip(FolderItem::FromPath(archive), FolderItem::FromPath(out)))
        return "a zipped folder did not unzip";
    if (qmfuzz::ReadTree(out) != expected) return "a folder came back with other names or contents";
    return {};
}
