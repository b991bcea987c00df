#include "library/files/VizuFolderLock.h"

#include "library/files/VizuModule_Log.h"

#include <mutex>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSysInfo>
#include <utility>

namespace {

const QString kMethod = QStringLiteral("VizuFolderLock.Lock");

// The lock file names the holder's process by its executable; the user reads
// the program's name.
QString ProgramNamed(const QString& process)
{
    for (const QString& program : {QStringLiteral("Quillmate"), QStringLiteral("Parcelmate")})
        if (process.compare(program, Qt::CaseInsensitive) == 0) return program;
    return process;
}

// The folders this process holds, by their canonical paths.
struct Held
{
    std::mutex mutex;
    QSet<QString> folders;
};

Held& HeldFolders()
{
    static Held held;
    return held;
}

QString Canonical(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

bool HeldHere(const QString& folder)
{
    Held& held = HeldFolders();
    const std::lock_guard lock(held.mutex);
    return held.folders.contains(Canonical(folder));
}

void SetHeldHere(const QString& key, bool held)
{
    Held& all = HeldFolders();
    const std::lock_guard lock(all.mutex);
    if (held)
        all.folders.insert(key);
    else
        all.folders.remove(key);
}

// A lock naming this very process on a folder it does not hold came with a
// copy of a folder it has open: nobody holds the copy.
bool IsCopiedFromThisProcess(QLockFile& file, const QString& folder)
{
    qint64 pid = 0;
    QString host;
    QString process;
    return file.getLockInfo(&pid, &host, &process) && pid == QCoreApplication::applicationPid() &&
           host == QSysInfo::machineHostName() && !HeldHere(folder);
}

} // namespace

VizuFolderLock::VizuFolderLock(QString folderPath) : m_FolderPath(std::move(folderPath)) {}

VizuFolderLock::~VizuFolderLock()
{
    Unlock();
}

QString VizuFolderLock::FileName()
{
    return QStringLiteral(".lock");
}

bool VizuFolderLock::IsLockEntry(const QString& name)
{
    return name == FileName() || name.startsWith(FileName() + QLatin1Char('.'));
}

VizuFolderLock::e_Result VizuFolderLock::Lock()
{
    if (IsLocked()) return e_Result::Locked;
    m_Holder = {};
    const QString path = QDir(m_FolderPath).filePath(FileName());
    auto file = std::make_unique<QLockFile>(path);
    // A session stays open for hours: age never makes its lock stale.
    file->setStaleLockTime(0);
    bool locked = file->tryLock(0);
    if (!locked && file->error() == QLockFile::LockFailedError &&
        IsCopiedFromThisProcess(*file, m_FolderPath))
        locked = file->removeStaleLockFile() && file->tryLock(0);
    if (locked) {
        m_File = std::move(file);
        m_HeldKey = Canonical(m_FolderPath);
        SetHeldHere(m_HeldKey, true);
        return e_Result::Locked;
    }
    switch (file->error()) {
    case QLockFile::LockFailedError: {
        QString host;
        QString process;
        file->getLockInfo(&m_Holder.pid, &host, &process);
        m_Holder.host = host;
        m_Holder.program = ProgramNamed(process);
        const QFileInfo info(path);
        m_Holder.user = info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner();
        VizuModule_Log::LogWarning(
            kMethod + QStringLiteral(" : ") + m_FolderPath + QStringLiteral(" is held by ") + m_Holder.user +
            QStringLiteral(" (") + m_Holder.program + QStringLiteral(", process ") +
            QString::number(m_Holder.pid) + QStringLiteral(" on ") + host + QStringLiteral(")."));
        return e_Result::HeldByOther;
    }
    case QLockFile::PermissionError:
        VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : No lock file can be made in ") +
                                   m_FolderPath + QStringLiteral("."));
        return e_Result::NotWritable;
    default:
        VizuModule_Log::LogError(kMethod + QStringLiteral(" : The lock file in ") + m_FolderPath +
                                 QStringLiteral(" cannot be made or read."));
        return e_Result::Failed;
    }
}

DictionaryPtr VizuFolderLock::HolderValues(const QString& name) const
{
    auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(m_Holder.user));
    values->SetValue(QStringLiteral("%2%"), Variant(m_Holder.program));
    values->SetValue(QStringLiteral("%3%"), Variant(m_Holder.host));
    values->SetValue(QStringLiteral("%4%"), Variant(name));
    return values;
}

void VizuFolderLock::Unlock()
{
    if (!m_File) return;
    m_File.reset();
    SetHeldHere(std::exchange(m_HeldKey, QString()), false);
}

bool VizuFolderLock::IsLocked() const
{
    return m_File && m_File->isLocked();
}
