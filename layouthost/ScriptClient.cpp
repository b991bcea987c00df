/*
 * Sends one script over a local socket as a single frame and blocks until one complete reply frame
 * has been decoded or a step fails.
 */
#include "layouthost/ScriptClient.h"

#include "layouthost/ScriptProtocol.h"

#include <QElapsedTimer>
#include <QLocalSocket>

namespace layouthost {

namespace {

ScriptResult Failure(const QString& reason)
{
    ScriptResult result;
    result.ok = false;
    result.error = reason;
    return result;
}

} // namespace

ScriptResult ScriptClient::Run(const QString& serverName, const QString& script, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return Failure(QStringLiteral("Cannot connect: ") + socket.errorString());
    socket.write(ScriptProtocol::Frame(script.toUtf8()));
    if (!socket.waitForBytesWritten(timeoutMs))
        return Failure(QStringLiteral("Cannot send: ") + socket.errorString());

    // The clock covers only the wait for the reply. Connecting and sending each have their own
    // limit of timeoutMs, so a whole run may take about three times that long.
    QElapsedTimer clock;
    clock.start();
    QByteArray buffer;
    QByteArray payload;
    while (true) {
        const auto state = ScriptProtocol::TakeFrame(buffer, payload);
        if (state == ScriptProtocol::FrameState::TooLarge) return Failure(QStringLiteral("Reply too large"));
        if (state == ScriptProtocol::FrameState::Complete) break;
        // A reply may arrive in pieces, so each wait gets only what remains: with a limit of 5000
        // and 1200 elapsed, 3800.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(static_cast<int>(left)))
            return Failure(QStringLiteral("No reply: ") + socket.errorString());
        buffer += socket.readAll();
    }
    ScriptResult result;
    if (!ScriptProtocol::DecodeReply(payload, result)) return Failure(QStringLiteral("Malformed reply"));
    return result;
}

} // namespace layouthost
