/*
 * Plays the part of file and folder dialogs without windows. Each call to answer first records the
 * dialog, then takes the front reply of a queue filled beforehand, so replies must be queued in
 * the order the dialogs will open.
 */
#include "layouthost/HostDialogs.h"

#include <QDir>
#include <QJsonObject>
#include <QStandardPaths>
#include <utility>

namespace layouthost {

HostDialogs::HostDialogs(QObject* parent) : QObject(parent) {}

QJsonArray HostDialogs::TakeShown()
{
    return std::exchange(m_shown, {});
}

QVariantMap HostDialogs::answer(const QString& kind, const QString& prompt, const QString& proposed)
{
    QJsonObject shown{{QStringLiteral("dialog"), kind}, {QStringLiteral("prompt"), prompt}};
    if (!proposed.isEmpty()) shown.insert(QStringLiteral("proposed"), proposed);
    m_shown.append(shown);
    const QVariantMap cancelled{{QStringLiteral("cancelled"), true}};
    if (m_answers.empty()) return cancelled;
    const std::optional<QString> answer = std::move(m_answers.front());
    // Taken off before the path is checked, so a relative path is used up too and the next dialog
    // gets the next reply.
    m_answers.pop_front();
    // Only an absolute path is an answer a dialog could give.
    if (!answer || !QDir::isAbsolutePath(*answer)) return cancelled;
    return {{QStringLiteral("path"), QDir::cleanPath(*answer)}};
}

QString HostDialogs::desktopPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace layouthost
