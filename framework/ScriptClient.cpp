#include "ScriptClient.h"

#include "ScriptProtocol.h"
#include "ScriptSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <QFile>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Waits on the socket in pauses of this length when a pause is given.
constexpr int32_t kPauseMs = 10;

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

class Connection
{
public:
    Connection(QString path, Clock::time_point deadline, ScriptClient::Pause pause)
        : m_path(std::move(path)), m_deadline(deadline), m_pause(std::move(pause))
    {
    }
    ~Connection()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& Error() const { return m_error; }
    int64_t PeerProcess() const { return m_peerProcess; }
    // The open socket, now the caller's to close.
    int Release() { return std::exchange(m_fd, -1); }

    bool Open()
    {
        const QString problem = ScriptSocket::SocketProblem(m_path);
        if (!problem.isEmpty()) return Fail(problem);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_fd < 0) return Fail(QStringLiteral("Cannot make a socket: ") + SystemError());
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(m_path);
        if (static_cast<size_t>(encoded.size()) >= sizeof(address.sun_path))
            return Fail(QStringLiteral("The socket path %1 is too long for a local socket.").arg(m_path));
        std::memcpy(address.sun_path, encoded.constData(), static_cast<size_t>(encoded.size()));
        while (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            // A full backlog: the host is there but busy accepting; try again.
            if (errno == EAGAIN || errno == EINTR) {
                if (!Wait(0, QStringLiteral("connect"))) return false;
                continue;
            }
            return Fail(
                QStringLiteral("Cannot connect to the layout host at %1: %2").arg(m_path, SystemError()));
        }
        return CheckPeer();
    }

    bool Send(const QByteArray& bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t written = ::send(m_fd, bytes.constData() + sent,
                                           static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (written > 0) {
                sent += written;
                continue;
            }
            if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
                if (!Wait(POLLOUT, QStringLiteral("send the script"))) return false;
                continue;
            }
            return Fail(
                QStringLiteral("The layout host at %1 closed the connection: %2").arg(m_path, SystemError()));
        }
        return true;
    }

    bool Receive(QByteArray& payload)
    {
        QByteArray buffer;
        char chunk[65536];
        while (true) {
            const auto state = ScriptProtocol::TakeFrame(buffer, payload);
            if (state == ScriptProtocol::FrameState::Complete) return true;
            if (state == ScriptProtocol::FrameState::TooLarge)
                return Fail(QStringLiteral("The reply of the layout host at %1 is too large.").arg(m_path));
            const ssize_t read = ::recv(m_fd, chunk, sizeof(chunk), 0);
            if (read > 0) {
                buffer.append(chunk, static_cast<qsizetype>(read));
                continue;
            }
            if (read < 0 && (errno == EAGAIN || errno == EINTR)) {
                if (!Wait(POLLIN, QStringLiteral("reply"))) return false;
                continue;
            }
            return Fail(
                QStringLiteral("The layout host at %1 closed the connection without a reply.").arg(m_path));
        }
    }

private:
    bool Fail(const QString& reason)
    {
        m_error = reason;
        return false;
    }

    bool CheckPeer()
    {
        ucred peer = {};
        socklen_t length = sizeof(peer);
        if (::getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
            return Fail(QStringLiteral("Cannot tell who listens on %1: %2").arg(m_path, SystemError()));
        if (peer.uid != ScriptSocket::CurrentUser())
            return Fail(QStringLiteral("The process listening on %1 runs as user %2, not as this user (%3); "
                                       "nothing was sent.")
                            .arg(m_path)
                            .arg(peer.uid)
                            .arg(ScriptSocket::CurrentUser()));
        m_peerProcess = peer.pid;
        return true;
    }

    // Until the socket is ready for the events (0: only a pause), or the deadline.
    bool Wait(short events, const QString& step)
    {
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
        if (remaining.count() <= 0)
            return Fail(QStringLiteral("No %1 from the layout host at %2 in time.").arg(step, m_path));
        const int32_t slice =
            static_cast<int32_t>(std::min<int64_t>(remaining.count(), m_pause ? kPauseMs : 1000));
        if (m_pause) {
            if (events != 0) {
                pollfd ready = {m_fd, events, 0};
                if (::poll(&ready, 1, 0) > 0) return true;
            }
            m_pause(slice);
            return true;
        }
        if (events == 0) {
            ::usleep(static_cast<useconds_t>(slice) * 1000);
            return true;
        }
        pollfd ready = {m_fd, events, 0};
        ::poll(&ready, 1, slice);
        return true;
    }

    QString m_path;
    Clock::time_point m_deadline;
    ScriptClient::Pause m_pause;
    int m_fd = -1;
    int64_t m_peerProcess = 0;
    QString m_error;
};

// The held connections, by socket path; they stay open until the program ends.
std::mutex g_heldLock;
std::map<QString, int> g_held;

// Whether the host has closed a held connection (it sends nothing after the
// hold's reply, so anything readable is its end).
bool HoldEnded(int fd)
{
    pollfd ready = {fd, POLLIN | POLLRDHUP, 0};
    return ::poll(&ready, 1, 0) != 0;
}

} // namespace

ScriptResult ScriptClient::Run(const QString& socketName, const QString& script, int64_t timeLimitMs,
                               int64_t replyWaitMs, const Pause& pause)
{
    return Send(socketName, {script, timeLimitMs}, replyWaitMs, pause);
}

ScriptResult ScriptClient::Send(const QString& socketName, const ScriptProtocol::Request& sent,
                                int64_t replyWaitMs, const Pause& pause)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max<int64_t>(replyWaitMs, 0));
    QString error;
    const QString path = ScriptSocket::PathFor(socketName, &error);
    if (path.isEmpty()) return ScriptResult::Failure(error);

    const QByteArray request = ScriptProtocol::EncodeRequest(sent);
    if (request.size() > static_cast<qsizetype>(ScriptProtocol::kMaxPayload))
        return ScriptResult::Failure(
            QStringLiteral("The script is too large to send (%1 bytes).").arg(request.size()));

    Connection connection(path, deadline, pause);
    QByteArray payload;
    if (!connection.Open() || !connection.Send(ScriptProtocol::Frame(request)) ||
        !connection.Receive(payload))
        return ScriptResult::Failure(connection.Error());
    ScriptResult result;
    if (!ScriptProtocol::DecodeReply(payload, result))
        return ScriptResult::Failure(
            QStringLiteral("The reply of the layout host at %1 is not readable.").arg(path));
    return result;
}

bool ScriptClient::IsListening(const QString& socketName, QString* error)
{
    const QString path = ScriptSocket::PathFor(socketName, error);
    if (path.isEmpty()) return false;
    Connection connection(path, Clock::now() + std::chrono::seconds(2), {});
    if (connection.Open()) return true;
    if (error) *error = connection.Error();
    return false;
}

bool ScriptClient::Hold(const QString& socketName, int64_t launchedProcess, QString* error)
{
    const QString path = ScriptSocket::PathFor(socketName, error);
    if (path.isEmpty()) return false;
    const std::lock_guard guard(g_heldLock);
    if (const auto held = g_held.find(path); held != g_held.end()) {
        if (!HoldEnded(held->second)) return true;
        ::close(held->second);
        g_held.erase(held);
    }
    Connection connection(path, Clock::now() + std::chrono::seconds(5), {});
    QByteArray payload;
    ScriptProtocol::Request request;
    request.timeLimitMs = 1;
    const bool opened = connection.Open();
    if (opened)
        request.hold = launchedProcess > 0 && connection.PeerProcess() == launchedProcess
                           ? ScriptProtocol::Hold::Launcher
                           : ScriptProtocol::Hold::User;
    ScriptResult reply;
    if (!opened || !connection.Send(ScriptProtocol::Frame(ScriptProtocol::EncodeRequest(request))) ||
        !connection.Receive(payload)) {
        if (error) *error = connection.Error();
        return false;
    }
    if (!ScriptProtocol::DecodeReply(payload, reply) || !reply.ok) {
        if (error)
            *error = QStringLiteral("The layout host at %1 did not take the hold: %2").arg(path, reply.error);
        return false;
    }
    g_held[path] = connection.Release();
    return true;
}

void ScriptClient::ReleaseHolds()
{
    const std::lock_guard guard(g_heldLock);
    for (const auto& [path, fd] : g_held)
        ::close(fd);
    g_held.clear();
}
