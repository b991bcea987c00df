/*
 * Decides at launch whether this process runs the program or hands its items to one already
 * running. Settle checks what stands at the socket's path, tries Forward, and falls back to Listen
 * when nothing is there or nothing answers. On the listening side Receive gathers a request, has
 * Decode check it, acknowledges it and emits launched. Encode and Decode have to agree on the
 * format, and Forward and Receive on the acknowledgement. The listening side needs a running event
 * loop, while Forward blocks with timed waits.
 */
#include "app/application/QMSingleInstance.h"

#include "framework/ScriptSocket.h"
#include "library/files/VizuModule_Log.h"

#include <QDataStream>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaObject>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

const QString kMethod = QStringLiteral("QMSingleInstance");
const QByteArray kMagic = QByteArrayLiteral("QMLAUNCH1");
const QByteArray kAck = QByteArrayLiteral("OK\n");
// In milliseconds and per wait, not for the whole exchange: connecting, writing and each wait for
// an answer may take up to five seconds.
constexpr int kTimeout = 5000;

void LogError(const QString& text)
{
    VizuModule_Log::LogError(kMethod + QStringLiteral(" : ") + text);
}

} // namespace

QMSingleInstance::QMSingleInstance(QString socketName) : m_SocketName(std::move(socketName)) {}

// Defined here, where QLocalServer is a complete type, as the unique_ptr needs that to delete it.
QMSingleInstance::~QMSingleInstance() = default;

// The request is the nine magic bytes, a four-byte body length and the body, a count followed by
// the strings. An empty list has a four-byte body and makes 17 bytes; the single item "/a" has a
// body of 4 + 4 + 4 = 12 and makes 25.
QByteArray QMSingleInstance::Encode(const QStringList& items)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    // Decode sets the same version, so programs built with different Qt releases still read each
    // other's lists.
    out.setVersion(QDataStream::Qt_6_0);
    out << items;
    QByteArray data = kMagic;
    // Append keeps the magic already in data; plain WriteOnly would write over it from the start.
    QDataStream header(&data, QIODevice::Append);
    header << quint32(body.size());
    return data + body;
}

bool QMSingleInstance::Decode(const QByteArray& data, QStringList& items)
{
    const qsizetype headerSize = kMagic.size() + qsizetype(sizeof(quint32));
    if (data.size() < headerSize || data.size() > kMaxBytes || !data.startsWith(kMagic)) return false;
    QDataStream header(data.mid(kMagic.size(), sizeof(quint32)));
    quint32 size = 0;
    header >> size;
    // The length has to match exactly, so both a cut-off request and one with extra bytes fail.
    if (qsizetype(size) != data.size() - headerSize) return false;
    const QByteArray body = data.mid(headerSize);
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_0);
    // Read the count first, so a hostile count allocates nothing.
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(kMaxItems)) return false;
    QStringList read;
    for (quint32 i = 0; i < count; ++i) {
        QString item;
        in >> item;
        // One bad item rejects the whole request. A relative path would be resolved against this
        // process's working directory, not the sender's.
        if (in.status() != QDataStream::Ok || item.isEmpty() || !item.startsWith(QLatin1Char('/')))
            return false;
        read << item;
    }
    // The length check can't see bytes left over inside the body: a count of 0 in a 12-byte body
    // passes it and fails here.
    if (!in.atEnd()) return false;
    // Assigned only now, so the caller's list is untouched when decoding fails.
    items = read;
    return true;
}

// Asks the Linux kernel for the peer's credentials instead of believing anything the peer sends.
// User ids are unsigned, so in 64 bits the -1 for failure can't equal one.
qint64 QMSingleInstance::PeerUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return -1;
    return qint64(credentials.uid);
}

QMSingleInstance::e_Role QMSingleInstance::Settle(const QStringList& items)
{
    QString error;
    m_Path = ScriptSocket::PathFor(m_SocketName, &error);
    if (m_Path.isEmpty()) {
        LogError(QStringLiteral("No private socket folder, running alone: ") + error);
        return e_Role::Alone;
    }
    if (!ScriptSocket::StatusOf(m_Path).exists) return Listen() ? e_Role::First : e_Role::Alone;
    if (NoSocketInPlace()) return e_Role::InTheWay;
    if (!OurOwnSocket()) return e_Role::Alone;
    bool refused = false;
    // A false result with refused unset means that the connection failed, so the socket counts as
    // stale. With refused set, something did accept the connection, and its socket must stay where
    // it is.
    if (Forward(items, &refused)) return e_Role::Forwarded;
    if (refused) return e_Role::Alone;
    // Asked again right before it goes: only a socket of the user's own is removed.
    if (NoSocketInPlace()) return e_Role::InTheWay;
    if (!OurOwnSocket()) return e_Role::Alone;
    VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : Replacing the stale socket ") + m_Path);
    ::unlink(QFile::encodeName(m_Path).constData());
    return Listen() ? e_Role::First : e_Role::Alone;
}

bool QMSingleInstance::NoSocketInPlace() const
{
    const ScriptSocket::Status status = ScriptSocket::StatusOf(m_Path);
    // A symbolic link counts as no socket, even if it leads to one. An empty path gives false as
    // well, so false alone doesn't prove that a socket is there.
    if (!status.exists || (status.isSocket && !status.isLink)) return false;
    // A running program listening there would go unfound; what stands there is not ours.
    LogError(QStringLiteral("No socket stands at ") + m_Path +
             QStringLiteral(", left in place; a running program cannot be found through it."));
    return true;
}

bool QMSingleInstance::OurOwnSocket() const
{
    const QString problem = ScriptSocket::SocketProblem(m_Path);
    if (problem.isEmpty()) return true;
    // Not ours to use, and not ours to replace.
    LogError(QStringLiteral("Refused the socket, running alone: ") + problem);
    return false;
}

// Leaves refused alone only when connecting fails or the items were taken; each failure after the
// connection sets it, which keeps Settle from removing the socket.
bool QMSingleInstance::Forward(const QStringList& items, bool* refused)
{
    QLocalSocket socket;
    socket.connectToServer(m_Path);
    if (!socket.waitForConnected(kTimeout)) return false;
    if (PeerUser(socket) != qint64(ScriptSocket::CurrentUser())) {
        LogError(QStringLiteral("The running program belongs to another user; not forwarding."));
        *refused = true;
        return false;
    }
    socket.write(Encode(items));
    if (!socket.waitForBytesWritten(kTimeout)) {
        *refused = true;
        return false;
    }
    QByteArray answer;
    // The answer may come in pieces, so reading goes on until three bytes are there or a wait
    // fails. The comparison below is with the whole answer, so anything extra also counts as a
    // refusal.
    while (answer.size() < kAck.size() && socket.waitForReadyRead(kTimeout))
        answer += socket.readAll();
    if (answer != kAck) {
        LogError(QStringLiteral("The running program did not take the items."));
        *refused = true;
        return false;
    }
    VizuModule_Log::LogInfo(kMethod + QStringLiteral(" : Handed the launch to the running program."));
    return true;
}

bool QMSingleInstance::Listen()
{
    m_Server = std::make_unique<QLocalServer>();
    // Has to be set before listen, which applies it when it creates the socket: only the same user
    // may connect.
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_Server->listen(m_Path)) {
        LogError(QStringLiteral("Cannot listen on ") + m_Path + QStringLiteral(": ") +
                 m_Server->errorString());
        m_Server.reset();
        return false;
    }
    connect(m_Server.get(), &QLocalServer::newConnection, this, [this] {
        // Takes all pending connections at once, so none is left waiting for another signal.
        while (QLocalSocket* socket = m_Server->nextPendingConnection())
            Receive(socket);
    });
    return true;
}

void QMSingleInstance::Receive(QLocalSocket* socket)
{
    // Frees the socket once the connection ends, which also covers the abort calls below.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (PeerUser(*socket) != qint64(ScriptSocket::CurrentUser())) {
        LogError(QStringLiteral("Dropped a launch from another user."));
        socket->abort();
        return;
    }
    // Shared with the handler, so the bytes gathered so far survive between its calls; a request
    // may arrive in several pieces.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype headerSize = kMagic.size() + qsizetype(sizeof(quint32));
        // The magic is checked as soon as nine bytes are in, and the size on each call, so a wrong
        // sender is dropped without waiting for a complete request.
        if (buffer->size() > kMaxBytes || (buffer->size() >= kMagic.size() && !buffer->startsWith(kMagic))) {
            LogError(QStringLiteral("Dropped a malformed launch request."));
            socket->abort();
            return;
        }
        if (buffer->size() < headerSize) return;
        QDataStream header(buffer->mid(kMagic.size(), sizeof(quint32)));
        quint32 size = 0;
        header >> size;
        // Too few bytes means waiting for the next readyRead: of a 25-byte request, 20 bytes are
        // not enough. Too many go on to Decode, which refuses them.
        if (buffer->size() < headerSize + qsizetype(size)) return;
        QStringList items;
        if (!Decode(*buffer, items)) {
            LogError(QStringLiteral("Dropped a malformed launch request."));
            socket->abort();
            return;
        }
        // Sent once the items are decoded, before the launch is acted on, so the sender doesn't
        // wait for the program's own work.
        socket->write(kAck);
        socket->flush();
        // The launch runs the program's own steps, which may wait on events;
        // the socket's handler must not be under them.
        QMetaObject::invokeMethod(
            this, [this, items] { emit launched(items); }, Qt::QueuedConnection);
    });
}
