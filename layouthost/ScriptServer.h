#pragma once

#include "framework/ScriptProtocol.h"
#include "layouthost/RequestReader.h"
#include "layouthost/ScriptResult.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QLocalSocket;

namespace layouthost {

class EngineProcess;

// Serves script runs over a local socket (ScriptProtocol). Scripts run one at
// a time, in arrival order, in the engine process; the server itself stays
// free to take connections. A request waits its turn for at most its own time
// limit and is then answered that the host is busy; a script that starts runs
// for what is left of that limit. Each connection gets its replies in the
// order of its requests. Only the user who started the server may connect.
// Programs hold a connection open while they use the host; once the program
// that started it has held one, the host ends when no program holds it any
// more and nothing is left to answer, so it never outlives its programs.
class ScriptServer : public QObject
{
    Q_OBJECT

public:
    // The engine process is started from the program and arguments (EngineLoop).
    ScriptServer(const QString& engineProgram, const QStringList& engineArguments, QObject* parent = nullptr);
    ~ScriptServer() override;

    // Listens on the socket of the name (ScriptSocket::PathFor). Refused when
    // the socket's folder is not private, when another host listens there, or
    // when something other than a socket of this user lies there; a socket
    // left behind by an earlier host is replaced.
    bool Listen(const QString& name, QString* error);
    QString FullServerName() const { return m_server.fullServerName(); }

signals:
    // No program holds the host any more and nothing is left to answer.
    void Unheld();

private:
    using Clock = std::chrono::steady_clock;

    struct Connection
    {
        QLocalSocket* socket = nullptr;
        RequestReader reader;
        uint64_t nextRequest = 0;
        uint64_t nextReply = 0;
        std::map<uint64_t, QByteArray> replies;
    };
    struct Item
    {
        uint64_t connection = 0;
        uint64_t sequence = 0;
        ScriptProtocol::Request request;
        Clock::time_point deadline;
    };

    void OnNewConnection();
    void OnReadyRead(uint64_t id);
    void Drop(uint64_t id);
    void Answer(uint64_t id, uint64_t sequence, const ScriptResult& result);
    void Dispatch();
    void OnEngineFinished(const ScriptResult& result);
    void ExpireWaiting();
    void ArmExpiry();
    void EndIfUnheld();

    QLocalServer m_server;
    std::unique_ptr<EngineProcess> m_engine;
    std::map<uint64_t, Connection> m_connections;
    uint64_t m_nextConnection = 1;
    std::deque<Item> m_waiting;
    std::optional<Item> m_running;
    QTimer m_expiry;
    bool m_endsWithHolders = false;
};

} // namespace layouthost
