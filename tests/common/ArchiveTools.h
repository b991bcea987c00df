#pragma once

// The archive tools a user unpacks our archives with: the system's unzip,
// bsdtar and Python's zipfile module. Each unpacks the archive into a folder
// of its own, as on a desktop with a UTF-8 locale, and the files it gives
// back are compared with the names they should bear.

#include "common/TestHome.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <vector>

namespace qmtest {

struct ArchiveTool
{
    const char* name;
    QString program;
    // The arguments that unpack the archive into the folder.
    QStringList (*arguments)(const QString& archive, const QString& folder);
};

inline const std::vector<ArchiveTool>& ArchiveTools()
{
    static const std::vector<ArchiveTool> tools = {
        {"unzip", QStringLiteral("unzip"),
         [](const QString& archive, const QString& folder) {
             return QStringList{QStringLiteral("-q"), archive, QStringLiteral("-d"), folder};
         }},
        {"bsdtar", QStringLiteral("bsdtar"),
         [](const QString& archive, const QString& folder) {
             return QStringList{QStringLiteral("-x"), QStringLiteral("-f"), archive, QStringLiteral("-C"),
                                folder};
         }},
        {"python zipfile", QStringLiteral("python3"),
         [](const QString& archive, const QString& folder) {
             return QStringList{
                 QStringLiteral("-c"),
                 QStringLiteral("import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])"),
                 archive, folder};
         }},
    };
    return tools;
}

// The files below the folder, relative, sorted.
inline QStringList FilesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// What went wrong when the tool unpacked the archive into a new folder under
// scratch; empty when it gave back exactly the files named.
inline QString ToolUnpackProblem(const ArchiveTool& tool, const QString& archive, QStringList expected,
                                 QString* folderOut = nullptr)
{
    const QString folder = MakeTempFolder(QStringLiteral("unpacked"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool.program, tool.arguments(archive, folder));
    if (!process.waitForFinished(120000)) return QStringLiteral("did not finish");
    const QString output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("failed: ") + output;
    expected.sort();
    const QStringList files = FilesIn(folder);
    if (folderOut) *folderOut = folder;
    if (files == expected) return {};
    return QStringLiteral("gave back\n  ") + files.join(QStringLiteral("\n  ")) +
           QStringLiteral("\ninstead of\n  ") + expected.join(QStringLiteral("\n  "));
}

} // namespace qmtest
