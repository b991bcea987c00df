#pragma once

// Lock files another session leaves in a folder, written as Qt's lock files
// are (process id, process name, host name, machine id, boot id, a line
// each): one held by a program on another computer, and one left on this
// computer by a process that is gone.

#include "library/files/VizuFolderLock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

namespace qmtest {

inline bool WriteLockFile(const QString& folder, qint64 pid, const QByteArray& process,
                          const QByteArray& host, const QByteArray& machine, const QByteArray& boot)
{
    QFile file(QDir(folder).filePath(VizuFolderLock::FileName()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray text =
        QByteArray::number(pid) + '\n' + process + '\n' + host + '\n' + machine + '\n' + boot + '\n';
    return file.write(text) == text.size();
}

// Held by "Quillmate" on the computer "drafting-mac", which this one cannot ask.
inline bool WriteLockFromAnotherComputer(const QString& folder, const QByteArray& process = "quillmate")
{
    return WriteLockFile(folder, 4711, process, "drafting-mac", "0123456789abcdef0123456789abcdef",
                         "fedcba98-7654-3210-fedc-ba9876543210");
}

// Left on this computer by a session whose process has ended.
inline bool WriteLockOfAGoneProcess(const QString& folder)
{
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    if (!gone.waitForStarted()) return false;
    const qint64 pid = gone.processId();
    gone.kill();
    gone.waitForFinished();
    return WriteLockFile(folder, pid, "parcelmate", QSysInfo::machineHostName().toUtf8(),
                         QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId());
}

} // namespace qmtest
