/*
 * Collects the script paths first, then puts each file through a size check, a read and the given
 * host, one after another. A file that is refused or unreadable yields a failure outcome and the
 * loop goes on, so the result holds one outcome for each path found.
 */
#include "layouthost/HostStartupScripts.h"

#include "layouthost/ScriptHost.h"

#include <algorithm>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace layouthost::HostStartupScripts {

namespace {

// No startup script of any use comes near this; a larger file is refused unread.
constexpr qint64 kMaxScriptBytes = 64 * 1024 * 1024;

} // namespace

QString FolderFor(const QString& bundle, const QString& executable)
{
    // absolutePath drops the last component: "/Apps/Layout.app" gives "/Apps/Scripts/Startup
    // Scripts".
    const QFileInfo beside(bundle.isEmpty() ? executable : bundle);
    return beside.absolutePath() + QStringLiteral("/Scripts/Startup Scripts");
}

std::vector<Outcome> Run(ScriptHost& host, const QString& folder)
{
    QStringList paths;
    QDirIterator entries(folder, {QStringLiteral("*.jsx"), QStringLiteral("*.js")},
                         QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (entries.hasNext())
        paths << entries.next();
    // QDirIterator promises no order, so sorting makes the runs repeatable. The list is complete
    // before the first script runs: a file that a script adds is not picked up in this pass.
    std::sort(paths.begin(), paths.end());

    std::vector<Outcome> outcomes;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.size() > kMaxScriptBytes) {
            outcomes.push_back(
                {path, ScriptResult::Failure(QStringLiteral("The script is larger than 64 MiB."))});
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            outcomes.push_back({path, ScriptResult::Failure(QStringLiteral("Cannot read the script: ") +
                                                            file.errorString())});
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        outcomes.push_back({path, host.Run(text)});
    }
    return outcomes;
}

} // namespace layouthost::HostStartupScripts
