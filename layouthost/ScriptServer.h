#pragma once

#include <map>
#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace layouthost {

class ScriptHost;

// Serves script runs over a local socket (ScriptProtocol): every complete
// request frame runs its script in the host and is answered with one reply
// frame. Only the user who started the server may connect.
class ScriptServer : public QObject
{
    Q_OBJECT

public:
    explicit ScriptServer(ScriptHost& host, QObject* parent = nullptr);
    ~ScriptServer() override;

    // Replaces a socket left behind by an earlier server of the same name.
    bool Listen(const QString& name, QString* error);
    QString FullServerName() const { return m_server.fullServerName(); }

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    ScriptHost& m_host;
    QLocalServer m_server;
    std::map<QLocalSocket*, QByteArray> m_buffers;
};

} // namespace layouthost
