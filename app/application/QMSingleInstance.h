#pragma once

#include <memory>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running program per user: the first process listens on a local socket
// in the user's private socket folder, and a later launch hands it its items
// and ends. Both ends check that the other runs as the same user; a request
// is bounded data, and a malformed one is logged and dropped.
class QMSingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class e_Role {
        First,     // this process listens; it runs the program
        Forwarded, // a running program took the items; this process ends
        Alone,     // no channel could be settled; this process runs unreachable
        InTheWay   // what stands at the socket's path is no socket: left as it is, and
                   // this process must not run where a running program cannot be found
    };

    // The most items and bytes one request may carry.
    static constexpr int kMaxItems = 1000;
    static constexpr qint64 kMaxBytes = 1 << 20;

    // socketName: a name in the private socket folder, or a path in a private folder.
    explicit QMSingleInstance(QString socketName);
    ~QMSingleInstance() override;

    // Forwards the items (none for a plain launch) to a running program, or
    // starts listening. A stale socket is replaced only after a failed connect,
    // and only while it is still the user's own socket.
    e_Role Settle(const QStringList& items);
    // Where the socket lies once Settle has run.
    const QString& SocketPath() const { return m_Path; }

    // The request as sent: a bounded, versioned list of item paths.
    static QByteArray Encode(const QStringList& items);
    // False for anything but one whole, well-formed request.
    static bool Decode(const QByteArray& data, QStringList& items);
    // The user id of the process at the socket's other end; -1 when unknown.
    static qint64 PeerUser(const QLocalSocket& socket);

signals:
    // A later launch's items; empty for a plain launch.
    void launched(const QStringList& items);

private:
    bool Forward(const QStringList& items, bool* refused);
    bool Listen();
    // Whether something else than a socket stands at the socket's path (logged).
    bool NoSocketInPlace() const;
    // Whether the socket there is the user's own, to use or to replace (logged when not).
    bool OurOwnSocket() const;
    void Receive(QLocalSocket* socket);

    QString m_SocketName;
    QString m_Path;
    std::unique_ptr<QLocalServer> m_Server;
};
