#include "ScriptProtocol.h"

#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QtEndian>

namespace ScriptProtocol {

namespace {

const QString kScript = QStringLiteral("script");
const QString kTimeLimit = QStringLiteral("timeLimit");
const QString kTest = QStringLiteral("test");
const QString kHold = QStringLiteral("hold");
const QString kLauncher = QStringLiteral("launcher");
const QString kUser = QStringLiteral("user");

bool Refuse(QString* error, const QString& reason)
{
    if (error) *error = reason;
    return false;
}

} // namespace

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

QByteArray EncodeRequest(const Request& request)
{
    QJsonObject object = request.test;
    if (request.hold != Hold::None)
        object = {{kHold, request.hold == Hold::Launcher ? kLauncher : kUser}};
    else if (object.isEmpty())
        object.insert(kScript, request.script);
    object.insert(kTimeLimit, static_cast<double>(request.timeLimitMs));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool DecodeRequest(const QByteArray& payload, Request& request, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &parse);
    if (parse.error != QJsonParseError::NoError)
        return Refuse(error, QStringLiteral("The request is not readable: ") + parse.errorString());
    if (!document.isObject()) return Refuse(error, QStringLiteral("The request is not an object."));
    const QJsonObject object = document.object();
    const QJsonValue script = object.value(kScript);
    const bool isTest = object.value(kTest).isString();
    const QJsonValue hold = object.value(kHold);
    Hold held = Hold::None;
    if (!hold.isUndefined()) {
        if (hold.toString() == kLauncher)
            held = Hold::Launcher;
        else if (hold.toString() == kUser)
            held = Hold::User;
        else
            return Refuse(error, QStringLiteral("The request's hold is neither \"launcher\" nor \"user\"."));
    }
    if (!script.isString() && !isTest && held == Hold::None)
        return Refuse(error, QStringLiteral("The request holds no script text."));
    const QJsonValue limit = object.value(kTimeLimit);
    const double milliseconds = limit.isDouble() ? limit.toDouble() : NAN;
    if (!(milliseconds >= 1 && milliseconds <= static_cast<double>(kMaxTimeLimit)))
        return Refuse(error, QStringLiteral("The request's time limit is not a number of milliseconds from 1 "
                                            "to %1.")
                                 .arg(kMaxTimeLimit));
    request.hold = held;
    request.script = isTest || held != Hold::None ? QString() : script.toString();
    request.timeLimitMs = static_cast<int64_t>(milliseconds);
    request.test = QJsonObject();
    if (isTest && held == Hold::None) {
        request.test = object;
        request.test.remove(kTimeLimit);
    }
    return true;
}

namespace {

QByteArray ReplyJson(const ScriptResult& result)
{
    const QJsonObject reply{{QStringLiteral("ok"), result.ok},
                            {QStringLiteral("result"), result.result},
                            {QStringLiteral("error"), result.error},
                            {QStringLiteral("alerts"), QJsonArray::fromStringList(result.alerts)}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace

QByteArray EncodeReply(const ScriptResult& result)
{
    // Each UTF-16 unit takes at least one byte of UTF-8: above the limit in
    // units, the reply cannot fit, and is not built.
    qsizetype units = result.result.size() + result.error.size();
    for (const QString& alert : result.alerts)
        units += alert.size();
    QByteArray reply;
    if (units <= static_cast<qsizetype>(kMaxPayload)) {
        reply = ReplyJson(result);
        if (reply.size() <= static_cast<qsizetype>(kMaxPayload)) return reply;
    }
    // A reply no frame can carry would be refused by every reader: say so instead.
    return ReplyJson(ScriptResult::Failure(
        QStringLiteral("The script's result and alerts are too large to send back (more than %1 bytes).")
            .arg(kMaxPayload)));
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

} // namespace ScriptProtocol
