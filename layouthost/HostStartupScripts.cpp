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

ScriptResult Failure(const QString& error)
{
    ScriptResult result;
    result.ok = false;
    result.error = error;
    return result;
}

} // namespace

QString FolderFor(const QString& executable)
{
    // Only the path's shape counts: "<folder>/<name>.app/Contents/MacOS/<program>".
    const QStringList parts =
        QDir::cleanPath(QFileInfo(executable).absoluteFilePath()).split(QLatin1Char('/'));
    const qsizetype n = parts.size();
    const bool inBundle = n >= 5 && parts[n - 2] == QLatin1String("MacOS") &&
                          parts[n - 3] == QLatin1String("Contents") &&
                          parts[n - 4].endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
    const QStringList folder = parts.mid(0, inBundle ? n - 4 : n - 1);
    return folder.join(QLatin1Char('/')) + QStringLiteral("/Scripts/Startup Scripts");
}

std::vector<Outcome> Run(ScriptHost& host, const QString& folder)
{
    QStringList paths;
    QDirIterator entries(folder, {QStringLiteral("*.jsx"), QStringLiteral("*.js")},
                         QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (entries.hasNext())
        paths << entries.next();
    std::sort(paths.begin(), paths.end());

    std::vector<Outcome> outcomes;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.size() > kMaxScriptBytes) {
            outcomes.push_back({path, Failure(QStringLiteral("The script is larger than 64 MiB."))});
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            outcomes.push_back(
                {path, Failure(QStringLiteral("Cannot read the script: ") + file.errorString())});
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        outcomes.push_back({path, host.Run(text)});
    }
    return outcomes;
}

} // namespace layouthost::HostStartupScripts
