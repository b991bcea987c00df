// Zipping a folder and unzipping it again: the input cut at NUL bytes into
// file names (with "/" for subfolders) and contents. Whatever Zip reports as
// zipped unzips to the same files with the same names and contents.
#include "FuzzTarget.h"
#include "library/files/VizuModule_FolderItem_Zip.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <QDir>

namespace {

namespace fs = std::filesystem;

// Regular files below the folder: path relative to it (raw bytes) to content.
std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        files[it->path().lexically_relative(root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// Writes a file under its raw byte name; false when the name cannot be one.
bool Place(const fs::path& root, const QByteArray& name, const QByteArray& content)
{
    if (name.isEmpty() || name.startsWith('/') || name.contains("//") || name.endsWith('/')) return false;
    for (const QByteArray& part : name.split('/'))
        if (part == "." || part == ".." || part.size() > 200) return false;
    const fs::path path = root / fs::path(name.toStdString());
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec || fs::exists(fs::symlink_status(path, ec))) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(content.constData(), content.size());
    return static_cast<bool>(out);
}

} // namespace

QM_FUZZ_TARGET(zip)
{
    const qmfuzz::ScratchFolder folder;
    const fs::path in = folder.Child(QStringLiteral("in")).toStdString();
    const fs::path out = folder.Child(QStringLiteral("out")).toStdString();
    fs::create_directories(in);
    fs::create_directories(out);
    const std::vector<QByteArray> parts = qmfuzz::Split(data, '\0');
    for (size_t i = 0; i + 1 < parts.size() && i < 40; i += 2)
        Place(in, parts[i], parts[i + 1]);
    const auto expected = Tree(in);
    if (expected.empty()) return {};

    const QString archive = folder.Child(QStringLiteral("in.zip"));
    if (!VizuModule_FolderItem::Zip(FolderItem::FromPath(archive), FolderItem::FromPath(in))) return {};
    if (!VizuModule_FolderItem::Unzip(FolderItem::FromPath(archive), FolderItem::FromPath(out)))
        return "a zipped folder did not unzip";
    if (Tree(out) != expected) return "a folder came back with other names or contents";
    return {};
}
