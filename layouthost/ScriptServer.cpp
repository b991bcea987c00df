#include "layouthost/ScriptServer.h"

#include "layouthost/HostTestRequest.h"
#include "layouthost/ScriptHost.h"
#include "layouthost/ScriptProtocol.h"

#include <QLocalSocket>

namespace layouthost {

ScriptServer::ScriptServer(ScriptHost& host, QObject* parent) : QObject(parent), m_host(host)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &ScriptServer::OnNewConnection);
}

ScriptServer::~ScriptServer()
{
    m_server.close();
}

bool ScriptServer::Listen(const QString& name, QString* error)
{
    QLocalServer::removeServer(name);
    if (m_server.listen(name)) return true;
    if (error) *error = m_server.errorString();
    return false;
}

void ScriptServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        m_buffers[socket];
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_buffers.erase(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

void ScriptServer::OnReadyRead(QLocalSocket* socket)
{
    const auto found = m_buffers.find(socket);
    if (found == m_buffers.end()) return;
    found->second += socket->readAll();
    QByteArray payload;
    while (true) {
        const ScriptProtocol::FrameState state = ScriptProtocol::TakeFrame(found->second, payload);
        if (state == ScriptProtocol::FrameState::Incomplete) return;
        if (state == ScriptProtocol::FrameState::TooLarge) {
            qWarning("layouthost: refused a request above the size limit");
            found->second.clear();
            socket->disconnectFromServer();
            return;
        }
        const ScriptResult result = HostTestRequest::IsTestRequest(payload)
                                        ? HostTestRequest::Handle(m_host, payload)
                                        : m_host.Run(QString::fromUtf8(payload));
        socket->write(ScriptProtocol::Frame(ScriptProtocol::EncodeReply(result)));
        socket->flush();
    }
}

} // namespace layouthost
