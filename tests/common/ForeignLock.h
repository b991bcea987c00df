#pragma once

// Lock files another session leaves in a folder, written as the program's
// lock files are (process id, process name, host name, machine id, boot id,
// a line each): one held by a program on another computer, one left on this
// computer by a process that is gone, and whatever else may stand in a
// lock's place and names no one.

#include "library/files/VizuFolderLock.h"

#include <functional>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <vector>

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

// Makes the entry look left long ago, so that no program can be writing it now.
inline void LeftLongAgo(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
}

// What may stand in a lock's place and names no running holder, made in the
// folder; `outside` is a folder of files a link may point into (holding
// "Notes.xml"), which nothing may write.
struct AbandonedLock
{
    const char* what;
    std::function<bool(const QString& folder, const QString& outside)> leave;
};

inline std::vector<AbandonedLock> AbandonedLocks()
{
    const auto lockIn = [](const QString& folder) {
        return QDir(folder).filePath(VizuFolderLock::FileName());
    };
    const auto written = [lockIn](const QByteArray& bytes) {
        return [lockIn, bytes](const QString& folder, const QString&) {
            QFile file(lockIn(folder));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
    };
    return {
        {"an empty file (a kill between making and writing it)", written({})},
        {"garbage", written("\x01\xffno lock\nat all")},
        {"a process id line alone", written("4711\n")},
        {"a folder",
         [lockIn](const QString& folder, const QString&) { return QDir().mkdir(lockIn(folder)); }},
        {"a folder holding a file",
         [lockIn](const QString& folder, const QString&) {
             QFile file(lockIn(folder) + QStringLiteral("/kept"));
             return QDir().mkdir(lockIn(folder)) && file.open(QIODevice::WriteOnly) &&
                    file.write("kept") == 4;
         }},
        {"a dangling link",
         [lockIn](const QString& folder, const QString& outside) {
             return QFile::link(QDir(outside).filePath(QStringLiteral("nothing")), lockIn(folder));
         }},
        {"a link to a file that is no lock",
         [lockIn](const QString& folder, const QString& outside) {
             return QFile::link(QDir(outside).filePath(QStringLiteral("Notes.xml")), lockIn(folder));
         }},
        {"a link to a lock of a gone process",
         [lockIn](const QString& folder, const QString& outside) {
             return WriteLockOfAGoneProcess(outside) && QFile::link(lockIn(outside), lockIn(folder));
         }},
        {"a lock of this process from before this computer started",
         [](const QString& folder, const QString&) {
             return WriteLockFile(folder, QCoreApplication::applicationPid(), "quillmate",
                                  QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId(),
                                  "00000000-0000-0000-0000-000000000000");
         }},
        {"a lock of a gone process",
         [](const QString& folder, const QString&) { return WriteLockOfAGoneProcess(folder); }},
    };
}

// Leaves the case in the folder's lock's place, long ago, with the outside
// folder made afresh holding "Notes.xml" ("<notes/>"); whatever stood in the
// lock's place before goes.
inline bool LeaveAbandonedLock(const AbandonedLock& lock, const QString& folder, const QString& outside)
{
    const QString lockFile = QDir(folder).filePath(VizuFolderLock::FileName());
    QDir(lockFile).removeRecursively();
    QFile::remove(lockFile);
    QDir(outside).removeRecursively();
    QFile notes(QDir(outside).filePath(QStringLiteral("Notes.xml")));
    if (!QDir().mkpath(outside) || !notes.open(QIODevice::WriteOnly) || notes.write("<notes/>") != 8)
        return false;
    notes.close();
    if (!lock.leave(folder, outside)) return false;
    LeftLongAgo(lockFile);
    return true;
}

} // namespace qmtest
