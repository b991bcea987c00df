#include "layouthost/ScriptProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>
#include <unistd.h>

namespace layouthost::ScriptProtocol {

QByteArray Frame(const QByteArray& payload)
{
    QByteArray frame(4, '\0');
    qToBigEndian(static_cast<quint32>(payload.size()), frame.data());
    return frame + payload;
}

FrameState TakeFrame(QByteArray& buffer, QByteArray& payload)
{
    if (buffer.size() < 4) return FrameState::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > kMaxPayload) return FrameState::TooLarge;
    if (static_cast<quint64>(buffer.size()) < 4u + static_cast<quint64>(length))
        return FrameState::Incomplete;
    payload = buffer.mid(4, length);
    buffer.remove(0, 4 + static_cast<qsizetype>(length));
    return FrameState::Complete;
}

QByteArray EncodeReply(const ScriptResult& result)
{
    const QJsonObject reply{{QStringLiteral("ok"), result.ok},
                            {QStringLiteral("result"), result.result},
                            {QStringLiteral("error"), result.error},
                            {QStringLiteral("alerts"), QJsonArray::fromStringList(result.alerts)}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

bool DecodeReply(const QByteArray& payload, ScriptResult& result)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject()) return false;
    const QJsonObject reply = document.object();
    if (!reply.value(QStringLiteral("ok")).isBool()) return false;
    result.ok = reply.value(QStringLiteral("ok")).toBool();
    result.result = reply.value(QStringLiteral("result")).toString();
    result.error = reply.value(QStringLiteral("error")).toString();
    result.alerts.clear();
    for (const QJsonValue& alert : reply.value(QStringLiteral("alerts")).toArray())
        result.alerts.append(alert.toString());
    return true;
}

QString DefaultServerName()
{
    return QStringLiteral("layouthost-%1").arg(getuid());
}

} // namespace layouthost::ScriptProtocol
