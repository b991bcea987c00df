#pragma once

#include <deque>
#include <optional>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace layouthost {

// The host has no windows: a file or folder dialog takes the next answer from
// a queue that a test request fills, and with none queued it is cancelled.
// Each dialog shown is kept (its kind, prompt and, for a save dialog, the file
// it proposed) until a test request takes the list.
class HostDialogs : public QObject
{
    Q_OBJECT

public:
    explicit HostDialogs(QObject* parent = nullptr);

    // A path, or nothing for a dialog that is to be cancelled.
    void Queue(std::optional<QString> answer) { m_answers.push_back(std::move(answer)); }
    int Queued() const { return static_cast<int>(m_answers.size()); }
    // The dialogs shown since the last call.
    QJsonArray TakeShown();

    // kind "openDialog", "selectDialog" or "saveDlg"; proposed is the file a save
    // dialog starts from. {"path": clean absolute path} or {"cancelled": true}.
    Q_INVOKABLE QVariantMap answer(const QString& kind, const QString& prompt, const QString& proposed);
    // The user's desktop folder.
    Q_INVOKABLE QString desktopPath() const;

private:
    std::deque<std::optional<QString>> m_answers;
    QJsonArray m_shown;
};

} // namespace layouthost
