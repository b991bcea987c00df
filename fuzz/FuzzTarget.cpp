/*
 * Holds the table of fuzz targets and the file helpers they share. Targets enter the table through
 * Register, which the macro calls during static initialisation, and a runner then fetches them
 * through Find or Targets. SetUpEnvironment has to run before the first ScratchFolder is made,
 * because it sets the root that scratch paths are built from. The tree helpers take names as raw
 * bytes, so an input can name files that are not valid UTF-8.
 */
#include "FuzzTarget.h"

#include "framework/FolderItem.h"
#include "framework/SysLog.h"
#include "library/files/VizuModule_FolderItem.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <QDir>
#include <QFile>

namespace qmfuzz {

namespace {

// Being local to the function, the table is built on the first call, so targets in other source
// files can register in whatever order their static initialisers run.
std::vector<Target>& Registry()
{
    static std::vector<Target> targets;
    return targets;
}

QString& TempRoot()
{
    static QString root;
    return root;
}

} // namespace

// The constant result gives the macro's static bool an initialiser, which is what makes the call
// happen.
bool Register(const char* name, Function run)
{
    Registry().push_back({name, run});
    return true;
}

const std::vector<Target>& Targets()
{
    return Registry();
}

// The pointer leads into the vector, so a later Register may leave it dangling: look targets up
// once registration is over. With duplicate names the first one registered wins.
const Target* Find(const std::string& name)
{
    for (const Target& target : Registry())
        if (target.name == name) return &target;
    return nullptr;
}

void SetUpEnvironment()
{
    // A root that is already set marks the work as done, so a repeated call changes nothing.
    if (!TempRoot().isEmpty()) return;
    // Millions of inputs would flood the system log with the errors they provoke.
    SysLog::SetSink([](SysLog::Level, const QString&) {});
    // The home is read here, so HOME must point to the private folder before this call.
    TempRoot() = QDir::homePath() + QStringLiteral("/fuzz-temp");
    QDir().mkpath(TempRoot());
    VizuModule_FolderItem::g_TempFolder = FolderItem::FromPath(TempRoot());
}

ScratchFolder::ScratchFolder()
{
    static std::atomic<int> counter{0};
    m_path = TempRoot() + QStringLiteral("/scratch-") + QString::number(++counter);
    std::error_code ec;
    // The counter starts again at 1 in each process, so an earlier run with the same home may have
    // left a folder of this name.
    std::filesystem::remove_all(m_path.toStdString(), ec);
    QDir().mkpath(m_path);
}

ScratchFolder::~ScratchFolder()
{
    // By its bytes: an input may have made names that are not UTF-8.
    std::error_code ec;
    std::filesystem::remove_all(m_path.toStdString(), ec);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<QByteArray> Split(const QByteArray& data, char separator)
{
    std::vector<QByteArray> parts;
    for (const QByteArray& part : data.split(separator))
        parts.push_back(part);
    return parts;
}

std::map<std::string, std::string> ReadTree(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    std::error_code ec;
    // A folder that cannot be read ends the walk without throwing, and the files gathered up to
    // then are returned.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        files[it->path().lexically_relative(root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

bool PlaceFile(const std::filesystem::path& root, const QByteArray& name, const QByteArray& content)
{
    namespace fs = std::filesystem;
    if (name.isEmpty() || name.startsWith('/') || name.contains("//") || name.endsWith('/')) return false;
    // Refusing "." and ".." as parts keeps a name such as "a/../../b" from climbing out of the
    // root.
    for (const QByteArray& part : name.split('/'))
        if (part == "." || part == ".." || part.size() > 200) return false;
    const fs::path path = root / fs::path(name.toStdString());
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // The status is taken without following links, so a dangling link also counts as taken. If "a"
    // is already a file, "a/b" fails because its parent folder cannot be made.
    if (ec || fs::exists(fs::symlink_status(path, ec))) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(content.constData(), content.size());
    return static_cast<bool>(out);
}

void PlaceFiles(const std::filesystem::path& root, const QByteArray& data, size_t files)
{
    const std::vector<QByteArray> parts = Split(data, '\0');
    // A last name without contents is dropped, and a refused name still uses up its place: with
    // files = 2, six parts give two attempts, at parts 0 and 2.
    for (size_t i = 0; i + 1 < parts.size() && i < 2 * files; i += 2)
        PlaceFile(root, parts[i], parts[i + 1]);
}

} // namespace qmfuzz
