#include "FuzzTarget.h"

#include "framework/FolderItem.h"
#include "framework/SysLog.h"
#include "library/files/VizuModule_FolderItem.h"

#include <atomic>
#include <filesystem>
#include <QDir>
#include <QFile>

namespace qmfuzz {

namespace {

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

bool Register(const char* name, Function run)
{
    Registry().push_back({name, run});
    return true;
}

const std::vector<Target>& Targets()
{
    return Registry();
}

const Target* Find(const std::string& name)
{
    for (const Target& target : Registry())
        if (target.name == name) return &target;
    return nullptr;
}

void SetUpEnvironment()
{
    if (!TempRoot().isEmpty()) return;
    // Millions of inputs would flood the system log with the errors they provoke.
    SysLog::SetSink([](SysLog::Level, const QString&) {});
    TempRoot() = QDir::homePath() + QStringLiteral("/fuzz-temp");
    QDir().mkpath(TempRoot());
    VizuModule_FolderItem::g_TempFolder = FolderItem::FromPath(TempRoot());
}

ScratchFolder::ScratchFolder()
{
    static std::atomic<int> counter{0};
    m_path = TempRoot() + QStringLiteral("/scratch-") + QString::number(++counter);
    std::error_code ec;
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

} // namespace qmfuzz
