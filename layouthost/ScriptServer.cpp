#include "layouthost/ScriptServer.h"

#include "framework/ScriptClient.h"
#include "framework/ScriptSocket.h"
#include "layouthost/EngineProcess.h"

#include <algorithm>
#include <QFile>
#include <QLocalSocket>
#include <vector>

namespace layouthost {

namespace {

ScriptResult Busy(int64_t timeLimitMs)
{
    return ScriptResult::Failure(
        QStringLiteral("The layout host is busy with another script; this script waited its whole "
                       "time limit of %1 ms and was not run.")
            .arg(timeLimitMs));
}

} // namespace

ScriptServer::ScriptServer(const QString& engineProgram, const QStringList& engineArguments, QObject* parent)
    : QObject(parent),
      m_engine(std::make_unique<EngineProcess>(
          engineProgram, engineArguments, [this](const ScriptResult& result) { OnEngineFinished(result); }))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &ScriptServer::OnNewConnection);
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, [this] {
        ExpireWaiting();
        ArmExpiry();
    });
}

ScriptServer::~ScriptServer()
{
    m_server.close();
    m_engine.reset();
}

bool ScriptServer::Listen(const QString& name, QString* error)
{
    const QString path = ScriptSocket::PathFor(name, error);
    if (path.isEmpty()) return false;
    const ScriptSocket::Status status = ScriptSocket::StatusOf(path);
    if (status.exists) {
        if (ScriptClient::IsListening(path)) {
            if (error) *error = QStringLiteral("Another layout host listens on %1.").arg(path);
            return false;
        }
        // Only a socket of this user is taken for one left behind; anything else stays.
        if (status.isLink || !status.isSocket || status.owner != ScriptSocket::CurrentUser()) {
            if (error) *error = ScriptSocket::SocketProblem(path, status, ScriptSocket::CurrentUser());
            return false;
        }
        QFile::remove(path);
    }
    if (!m_server.listen(path)) {
        if (error) *error = m_server.errorString();
        return false;
    }
    // The first script need not wait for the engine to start.
    QString engineError;
    if (!m_engine->Start(&engineError))
        qWarning("layouthost: the script engine cannot start: %s", qPrintable(engineError));
    return true;
}

void ScriptServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        const uint64_t id = m_nextConnection++;
        m_connections[id].socket = socket;
        connect(socket, &QLocalSocket::readyRead, this, [this, id] { OnReadyRead(id); });
        // Queued: a write to a client that left must not drop it under the caller.
        connect(
            socket, &QLocalSocket::disconnected, this, [this, id] { Drop(id); }, Qt::QueuedConnection);
        if (socket->bytesAvailable() > 0) OnReadyRead(id);
    }
}

void ScriptServer::OnReadyRead(uint64_t id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end()) return;
    Connection& connection = found->second;
    std::vector<RequestReader::Item> items;
    const bool readable = connection.reader.Feed(connection.socket->readAll(), items);
    for (RequestReader::Item& item : items) {
        const uint64_t sequence = connection.nextRequest++;
        if (!item.ok) {
            Answer(id, sequence,
                   ScriptResult::Failure(QStringLiteral("The request was refused: ") + item.error));
            continue;
        }
        // A hold only keeps its connection open: the host ends once no connection is left.
        if (item.request.hold != ScriptProtocol::Hold::None) {
            if (item.request.hold == ScriptProtocol::Hold::Launcher) m_endsWithHolders = true;
            Answer(id, sequence, ScriptResult());
            continue;
        }
        const auto deadline = Clock::now() + std::chrono::milliseconds(item.request.timeLimitMs);
        m_waiting.push_back({id, sequence, std::move(item.request), deadline});
    }
    if (!readable) {
        qWarning("layouthost: refused a request above the size limit");
        connection.socket->disconnectFromServer();
        Drop(id);
    }
    Dispatch();
    ArmExpiry();
}

void ScriptServer::Drop(uint64_t id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end()) return;
    // Scripts of a client that left are not started; a running one goes on.
    std::erase_if(m_waiting, [id](const Item& item) { return item.connection == id; });
    found->second.socket->disconnect(this);
    found->second.socket->deleteLater();
    m_connections.erase(found);
    ArmExpiry();
    EndIfUnheld();
}

void ScriptServer::Answer(uint64_t id, uint64_t sequence, const ScriptResult& result)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end()) return;
    Connection& connection = found->second;
    connection.replies[sequence] = ScriptProtocol::Frame(ScriptProtocol::EncodeReply(result));
    for (auto next = connection.replies.find(connection.nextReply); next != connection.replies.end();
         next = connection.replies.find(connection.nextReply)) {
        connection.socket->write(next->second);
        connection.replies.erase(next);
        ++connection.nextReply;
    }
    connection.socket->flush();
}

void ScriptServer::Dispatch()
{
    while (!m_engine->IsBusy() && !m_running && !m_waiting.empty()) {
        Item item = std::move(m_waiting.front());
        m_waiting.pop_front();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(item.deadline - Clock::now());
        if (left.count() <= 0) {
            Answer(item.connection, item.sequence, Busy(item.request.timeLimitMs));
            continue;
        }
        ScriptProtocol::Request request = item.request;
        request.timeLimitMs = left.count();
        m_running = std::move(item);
        m_engine->Run(request);
    }
}

void ScriptServer::OnEngineFinished(const ScriptResult& result)
{
    if (m_running) Answer(m_running->connection, m_running->sequence, result);
    m_running.reset();
    Dispatch();
    ArmExpiry();
    EndIfUnheld();
}

void ScriptServer::ExpireWaiting()
{
    const Clock::time_point now = Clock::now();
    std::deque<Item> expired;
    for (auto item = m_waiting.begin(); item != m_waiting.end();) {
        if (item->deadline > now) {
            ++item;
            continue;
        }
        expired.push_back(std::move(*item));
        item = m_waiting.erase(item);
    }
    for (const Item& item : expired)
        Answer(item.connection, item.sequence, Busy(item.request.timeLimitMs));
}

void ScriptServer::EndIfUnheld()
{
    // Any connection left may still send or wait for a reply.
    if (!m_endsWithHolders || !m_connections.empty() || m_running || !m_waiting.empty()) return;
    m_server.close();
    emit Unheld();
}

void ScriptServer::ArmExpiry()
{
    if (m_waiting.empty()) {
        m_expiry.stop();
        return;
    }
    const auto first = std::min_element(m_waiting.begin(), m_waiting.end(),
                                        [](const Item& a, const Item& b) { return a.deadline < b.deadline; });
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(first->deadline - Clock::now());
    m_expiry.start(static_cast<int>(std::clamp<int64_t>(wait.count() + 1, 0, INT32_MAX)));
}

} // namespace layouthost
